// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchCalcScanning.h"

#include "base/ZahlFormatObj.h"
#include "eval/OperandReader.h"
#include "eval/TextScanners.h"

#include <string>
#include <string_view>

namespace BruchCalcScanning {

int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    return ::SkipBlanksAndComments(text, pos);
}

bool SkipToken(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    return ::SkipToken(*format, text, pos);
}

namespace {

// Whether text[i] can still belong to a number that began at start: digits,
// letters (exponent, unit prefix, a name the scanner then leaves alone),
// blanks, the separators of mixed numbers and decimals, and a sign only
// inside an exponent. Anything else ends the copy, so a line of many terms
// is not copied once per number.
bool MayContinueNumber(const char16_t* text, int start, int i, const char16_t* decimal)
{
    const char16_t c = text[i];
    if (c == u'+' || c == u'-') {
        const auto isE = [](char16_t e) { return e == u'e' || e == u'E'; };
        return (i - 1 >= start && isE(text[i - 1])) ||
            (i - 2 >= start && (text[i - 1] == u' ' || text[i - 1] == u'+') && isE(text[i - 2]));
    }
    if (c == u'\\')
        return false;
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'/' ||
        c == u'%' || c >= 0x80)
        return true;
    return decimal && std::u16string_view(decimal).find(c) != std::u16string_view::npos;
}

} // namespace

bool ReadNumber(const ZahlFormatObj* format, const char16_t* text, int& pos)
{
    // Numbers are read as the evaluator reads them (a name after a number is
    // not a unit word of it: "2sin(x)" is 2 and the call). The number scanner
    // also takes "a b\c" as a mixed number, but the stroke is the
    // typesetter's fraction: the copy ends before it, so only "a" is the
    // number and "b\c" is stacked after it.
    std::u16string copy;
    for (int i = pos; text[i] != 0 && MayContinueNumber(text, pos, i, format->DecimalSeparator()); ++i)
        copy += text[i];
    auto read = [&](const std::u16string& number) {
        int scanned = 0;
        int error = 0;
        ScanFormulaNumber(*format, number.c_str(), scanned, error);
        if (error != 0 || scanned <= 0)
            return false;
        pos += scanned;
        return true;
    };
    if (read(copy))
        return true;
    // A mixed number "a b/c" that does not scan falls back to its first number.
    const size_t slash = copy.find(u'/');
    return slash != std::u16string::npos && read(copy.substr(0, slash));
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
