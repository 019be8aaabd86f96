// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstdint>

/// The separators and the leading-zero rule with which numbers and formula
/// texts are shown to the user. Stored text always uses "," and "."; this
/// record says what the user sees instead. Copied by value.
class NumListFormat {
public:
    /// Both separators empty; the leading-zero mode is 2 (neither rule).
    NumListFormat() = default;
    NumListFormat(const char16_t* listSeparator, const char16_t* decimalSeparator, int16_t leadingZeroMode);
    /// A copy keeps its separators in the room of their units: every
    /// evaluator and number writer copies a format, and a separator is
    /// seldom changed once made (a change grows it by the usual rule).
    NumListFormat(const NumListFormat& other);
    NumListFormat& operator=(const NumListFormat& other);
    NumListFormat(NumListFormat&& other) noexcept = default;
    NumListFormat& operator=(NumListFormat&& other) noexcept = default;

    /// Separates arguments and list items.
    RVPStr m_ListSeparator;
    RVPStr m_DecimalSeparator;
    /// 0: the display form drops the "0" of "0." before a digit;
    /// 1: input adds a "0" before a bare decimal separator followed by a digit;
    /// 2: neither.
    int16_t m_LeadingZeroMode = 2;
};

/// The built-in format: list separator ",", decimal separator ".", mode 2.
/// It is the format of every stored number text. An inline variable, so it is
/// built before any ordinary global of a file that includes this header.
inline const NumListFormat DefaultNumListFormat{u",", u".", 2};
