// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FixedText100.h"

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
    int i = 0;
    if (text) {
        for (; i < FixedText100::kSize && text[i]; ++i)
            field.m_text[i] = text[i];
    }
    for (; i < FixedText100::kSize; ++i)
        field.m_text[i] = 0;
    field.m_text[FixedText100::kSize - 1] = 0;
}
