// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"

#include <cstdint>

/// A font as the documents and settings store it: face name, size in points,
/// style bits and colour. A new record is "Arial", 12 points, plain, black:
/// readers of a font element without children start from it.
struct FontRec {
    enum Style : int { kBold = 1, kItalic = 2, kUnderline = 4 };

    FixedText100 m_face{u"Arial"}; // at most 99 characters
    int m_size = 12; // points
    int m_style = 0; // Style bits
    std::uint32_t m_colour = 0; // 0x00BBGGRR
};
