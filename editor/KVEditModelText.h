// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/FormatStrObj.h"

#include <string>
#include <string_view>

/// Length-based pieces of styled line text for the editor model: a size unit
/// of a style code may be 0, so nothing here stops at a zero unit.
namespace EditModelText {

inline constexpr char16_t kPageBreakCode[] = {u'\f', u'P'};
inline constexpr std::u16string_view kLineBreak = u"\r\n";

inline FormatStrObj Make(std::u16string_view units)
{
    FormatStrObj text;
    text.AssignUnits(units.data(), static_cast<uint32_t>(units.size()));
    return text;
}

inline void Append(FormatStrObj& text, std::u16string_view units)
{
    text.InsertUnits(text.Length(), units.data(), static_cast<uint32_t>(units.size()));
}

/// Units of text from raw index from, count units (to the end when npos).
inline std::u16string_view Part(const RVPStr& text, int from, size_t count = std::u16string_view::npos)
{
    return text.View().substr(static_cast<size_t>(from), count);
}

/// Appends the visible units of text (style codes left out) to out.
void StripStyleCodes(const RVPStr& text, std::u16string& out);

} // namespace EditModelText
