// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/TextScanners.h"

#include "eval/FunctionTable.h"

int StepOverBlanksAndComments(const char16_t* text, int& pos)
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

// The names of rows 1-64 by a key of their letters, five bits a letter
// (A is 1), the first letter lowest: a name's key differs from every other
// name's, of any length. Looked up in an open table by a multiplicative
// hash, so a name costs a probe or two per length instead of a compare
// with every name of that length.
constexpr int kNameSlots = 256;

uint32_t NameHash(uint32_t key)
{
    return (key * 0x9E3779B1u) >> 24;
}

struct NameSlot {
    uint32_t key = 0; // 0: empty
    uint8_t row = 0;
};

struct NameTable {
    NameSlot slots[kNameSlots];

    NameTable()
    {
        for (int row = 1; row < kFirstOperatorRow; ++row) {
            uint32_t key = 0;
            int shift = 0;
            for (const char16_t* c = FunctionTable[row].name; *c; ++c, shift += 5)
                key |= static_cast<uint32_t>(*c - u'A' + 1) << shift;
            uint32_t slot = NameHash(key);
            while (slots[slot].key != 0)
                slot = (slot + 1) % kNameSlots;
            slots[slot] = {key, static_cast<uint8_t>(row)};
        }
    }

    int Find(uint32_t key) const
    {
        for (uint32_t slot = NameHash(key);; slot = (slot + 1) % kNameSlots) {
            if (slots[slot].key == key)
                return slots[slot].row;
            if (slots[slot].key == 0)
                return kNoFunction;
        }
    }
};

const NameTable& Names()
{
    static const NameTable table;
    return table;
}

} // namespace

uint8_t LookupFunctionName(int& pos, const char16_t* text)
{
    // Every name is letters only: the lengths to try are those of the run of
    // letters at pos, up to the longest name.
    const NameTable& names = Names();
    const char16_t* at = text + pos;
    int found = kNoFunction;
    int foundLength = 0;
    uint32_t key = 0;
    for (int length = 0; length < kMaxFunctionNameLength; ++length) {
        const char16_t c = at[length];
        if (c >= u'a' && c <= u'z')
            key |= static_cast<uint32_t>(c - u'a' + 1) << (5 * length);
        else if (c >= u'A' && c <= u'Z')
            key |= static_cast<uint32_t>(c - u'A' + 1) << (5 * length);
        else
            break;
        const int row = names.Find(key);
        if (row != kNoFunction) {
            found = row;
            foundLength = length + 1;
        }
    }
    if (found != kNoFunction)
        pos += foundLength;
    return static_cast<uint8_t>(found);
}
