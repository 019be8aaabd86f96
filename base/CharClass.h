// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Character classes of formula and number text. Only ASCII counts: names of
// the function table, unit words and digits are ASCII, and the result must
// not depend on the process locale.

inline bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

inline bool IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
