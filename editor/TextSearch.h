// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

/// Plain-text search of the find command. Positions are offsets into text;
/// without matchCase both sides are compared in upper case (the fixed case
/// mapping of base/RVPStr.h). An empty pattern is never found.
namespace TextSearch {

/// First occurrence starting at or after start; -1 when none.
int FindForward(std::u16string_view text, int start, std::u16string_view pattern, bool matchCase);
/// Last occurrence that ends at or before end; -1 when none.
int FindBackward(std::u16string_view text, int end, std::u16string_view pattern, bool matchCase);
/// A letter or digit (whole-word searches reject matches next to one).
bool IsWordUnit(char16_t c);
/// The occurrence at pos (of length length) stands alone: the units before
/// and after it are not letters or digits.
bool IsWholeWord(std::u16string_view text, int pos, int length);

} // namespace TextSearch
