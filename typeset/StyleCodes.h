// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class RVPStr;
class FormatStrObj;

/// Inline style codes of editor text. A code is U+000C and a style char
/// ("0" plus bold 1, italic 2, underline 4); a style char with bit 0x40 other
/// than the page-break char "P" is followed by a size unit holding an explicit
/// point size 0..255 (0: the editor's size). A code applies up to the next one.
///
/// Every function works by the text's length, never by a terminating zero
/// unit: a size unit of 0 is part of its code. A U+000C that is the last unit,
/// or whose size unit is missing, ends the text.
/// Visible positions count the units outside codes; raw indexes count all.
namespace StyleCodes {

inline constexpr char16_t kCodeUnit = 0x000C;
inline constexpr char16_t kPlain = u'0';
inline constexpr char16_t kPageBreak = u'P';
inline constexpr char16_t kSizeBit = 0x40;

/// Units taken by the code that starts at raw index pos (text[pos] is
/// U+000C): 2 or 3; 0 when the code is cut short by the end of the text.
int CodeLength(const RVPStr& text, int pos);

int VisibleLength(const RVPStr& text);
/// Raw index just after the n-th visible unit, before any codes that follow;
/// 0 for n = 0; the raw length for n at or past the visible length.
int RawIndex(const RVPStr& text, int n);
/// RawIndex moved past the codes standing there: the raw index of visible unit n.
int RawIndexPastCodes(const RVPStr& text, int n);
/// Raw units from rawStart that hold the next n visible units, with the codes
/// among them but none after the last.
int RawSpan(const RVPStr& text, int rawStart, int n);
/// Replaces out with the visible units and returns the last code of the text:
/// style char in the low byte, size unit << 8 for a code with a size; 0 when
/// the text holds no code.
uint16_t StripStyleCodes(const RVPStr& text, RVPStr& out);

/// Removes every code between visible units visiblePos-1 and visiblePos;
/// returns the raw index of that position afterwards.
int RemoveStyleCodes(FormatStrObj& text, int visiblePos);
/// Puts exactly one code at visiblePos: styleChar and, when it has bit 0x40
/// and is not "P", a size unit with the low 8 bits of size.
void SetStyleCode(FormatStrObj& text, int visiblePos, char16_t styleChar, int size);

} // namespace StyleCodes
