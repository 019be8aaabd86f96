// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FixedText100.h"

#include <cstddef>
#include <cstring>

FixedText100::FixedText100()
{
    for (char16_t& c : m_text)
        c = 0;
}

FixedText100::FixedText100(const FixedText100& other)
{
    CopyFixedText(*this, other.m_text);
}

FixedText100& FixedText100::operator=(const FixedText100& other)
{
    if (this != &other)
        CopyFixedText(*this, other.m_text);
    return *this;
}

FixedText100::FixedText100(const char16_t* text)
{
    CopyFixedText(*this, text);
}

FixedText100& FixedText100::operator=(const char16_t* text)
{
    CopyFixedText(*this, text);
    return *this;
}

void CopyFixedText(FixedText100& field, const char16_t* text)
{
    // Copy up to the terminator, then pad with zeros; the source may be
    // another field without a terminator, so never read past 100 units.
    // The text may be the field's own. Records are copied often (every
    // value table copies its diagram's helper variable and axis): the
    // units go in two block operations.
    size_t n = 0;
    if (text) {
        while (n < FixedText100::kSize - 1 && text[n])
            ++n;
    }
    // NB: the empty asm hides the bound of n from the compiler. GCC 12 at
    // -O2/-O3 turns block operations of a bounded size into rep movs/stos,
    // slow to start, where the library's are quick for the few units of
    // most fields. (It changes nothing else; it may go with a compiler that
    // no longer does this.)
    asm("" : "+r"(n));
    if (n != 0)
        std::memmove(field.m_text, text, n * sizeof(char16_t));
    std::memset(field.m_text + n, 0, (FixedText100::kSize - n) * sizeof(char16_t));
}
