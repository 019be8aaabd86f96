// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchCalcScanning.h"

#include "base/BruchRec.h"
#include "base/ZahlFormatObj.h"
#include "eval/TextScanners.h"

namespace BruchCalcScanning {

int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    return ::SkipBlanksAndComments(text, pos);
}

bool SkipToken(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    (void)format;
    // The tokenizer calls this only at a letter, "[" or "'": a label or quoted
    // name runs to its closing character, anything else must be a name of
    // the function table.
    const char16_t open = text[pos];
    if (open == u'[' || open == u'\'') {
        const char16_t close = open == u'[' ? u']' : u'\'';
        int end = pos + 1;
        while (text[end] && text[end] != close)
            ++end;
        if (!text[end])
            return false;
        pos = end + 1;
        return true;
    }
    return LookupFunctionName(pos, text) != kNoFunction;
}

bool ReadNumber(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    const int start = pos;
    int error = 0;
    BruchRec fraction;
    if (format->ScanFraction(text, pos, error, fraction) && error == 0 && fraction.m_IsFraction)
        return true;
    pos = start;
    error = 0;
    format->ScanDecimal(text, pos, error);
    return error == 0 && pos > start;
}

const char16_t* ListSeparator(const ZahlFormatObj* format)
{
    return format->ListSeparator();
}

const char16_t* DecimalSeparator(const ZahlFormatObj* format)
{
    return format->DecimalSeparator();
}

bool StartsWith(const char16_t* text, const char16_t* prefix)
{
    if (!prefix || !*prefix)
        return false;
    for (int i = 0; prefix[i]; ++i) {
        if (text[i] != prefix[i])
            return false;
    }
    return true;
}

} // namespace BruchCalcScanning
