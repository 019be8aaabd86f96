// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchCalcScanning.h"

#include "base/BruchRec.h"
#include "base/ZahlFormatObj.h"
#include "eval/OperandReader.h"
#include "eval/TextScanners.h"

namespace BruchCalcScanning {

int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    return ::SkipBlanksAndComments(text, pos);
}

bool SkipToken(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    return ::SkipToken(*format, text, pos);
}

bool ReadNumber(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    const int start = pos;
    int error = 0;
    BruchRec fraction;
    if (format->ScanFraction(text, pos, error, fraction) && error == 0 && fraction.m_IsFraction) {
        // The number scanner also takes "a b\c" as a mixed number, but the
        // stroke is the typesetter's fraction: there only "a" is the number
        // and "b\c" is stacked after it.
        bool stroke = false;
        for (int i = start; i < pos; ++i)
            stroke = stroke || text[i] == u'\\';
        if (!stroke)
            return true;
    }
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
