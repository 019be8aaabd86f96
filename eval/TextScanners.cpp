// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/TextScanners.h"

#include "eval/FunctionTable.h"

int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    while (text[pos] == u' ')
        ++pos;
    while (text[pos] == u'"') {
        const int open = pos;
        ++pos;
        while (text[pos] != 0 && text[pos] != u'"')
            ++pos;
        if (text[pos] == 0)
            return open;
        ++pos;
        while (text[pos] == u' ')
            ++pos;
    }
    return 0;
}

void SkipElement(const char16_t* text, int& pos)
{
    const char16_t c = text[pos];
    if (c == 0)
        return;
    ++pos;
    const char16_t close = c == u'"' ? u'"' : (c == u'[' ? u']' : 0);
    if (close == 0)
        return;
    while (text[pos] != 0 && text[pos] != close)
        ++pos;
    if (text[pos] != 0)
        ++pos;
}

bool SkipToDelimiter(const char16_t* text, int& pos, char16_t delimiter)
{
    int depth = 0;
    while (text[pos] != 0) {
        const char16_t c = text[pos];
        if (c == delimiter && depth == 0)
            return false;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0) {
                ++pos;
                return true;
            }
        }
        SkipElement(text, pos);
    }
    return depth != 0;
}

int FindTermSeparator(const char16_t* text, bool* bracketError)
{
    if (bracketError)
        *bracketError = false;
    int pos = 0;
    int last = -1;
    for (;;) {
        if (SkipToDelimiter(text, pos, u'=')) {
            if (bracketError)
                *bracketError = true;
            return last;
        }
        if (text[pos] != u'=')
            return last;
        last = pos;
        ++pos;
    }
}

int FindArgumentListStart(const char16_t* text)
{
    int depth = 0;
    for (int i = 0; text[i] != 0; ++i) {
        if (text[i] == u'[')
            ++depth;
        else if (text[i] == u']')
            --depth;
        else if (text[i] == u'(' && depth <= 0)
            return i;
    }
    return 0;
}

namespace {

char16_t ToUpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool MatchesNoCase(const char16_t* text, const char16_t* name, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] == 0 || ToUpperAscii(text[i]) != name[i])
            return false;
    }
    return true;
}

} // namespace

uint8_t LookupFunctionName(int& pos, const char16_t* text)
{
    const char16_t* at = text + pos;
    int found = kNoFunction;
    int foundLength = 0;
    for (int length = 1; length <= kMaxFunctionNameLength; ++length) {
        if (at[length - 1] == 0)
            break;
        const int first = kFunctionNameStart[length] + 1;
        for (int row = first; row < first + kFunctionNameCount[length]; ++row) {
            if (MatchesNoCase(at, FunctionTable[row].name, length)) {
                found = row;
                foundLength = length;
                break;
            }
        }
        // A longer name can only match while letters go on.
        if (!IsAsciiLetter(at[length]))
            break;
    }
    if (found != kNoFunction)
        pos += foundLength;
    return static_cast<uint8_t>(found);
}
