// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class RVPStr;

/// The display text of a typeset line (see BruchType) mixes visible
/// characters with three-unit position markers: U+0001, lo, hi, where
/// lo = n mod 128 + 1 and hi = n div 128 + 1 (each 1..128, stored as its 8-bit
/// value widened with sign, so 128 is the unit 0xFF80). A fraction bar is a
/// marker, U+0002 and a second marker.
///
/// The units lo and hi can themselves be 1 or 2, so the display text must be
/// walked from its start, stepping over each marker as a whole: searching for
/// a single U+0001 or U+0002 finds pieces of markers.
namespace PositionMarker {

inline constexpr char16_t kMarkerUnit = 0x0001;
inline constexpr char16_t kBarUnit = 0x0002;
inline constexpr int kUnits = 3;
inline constexpr int kMaxNumber = 16383;

/// Appends the three units of marker n (1..kMaxNumber).
void Append(RVPStr& text, int n);
/// Number of the marker whose three units start at at (at[0] is U+0001);
/// only the low 8 bits of the two number units count.
int Decode(const char16_t* at);

/// One item of a display text: a visible character, a marker, or a
/// fraction bar (marker, U+0002, marker).
struct Item {
    enum class Kind { Char, Marker, Bar } kind = Kind::Char;
    char16_t ch = 0; // Kind::Char
    int marker = 0; // Kind::Marker: its number; Kind::Bar: the marker before U+0002
    int barEnd = 0; // Kind::Bar: the marker after U+0002
    int next = 0; // index of the next item
};

/// Reads the item at index pos (below length) of a display text.
/// A marker cut short by the end of the text reads as marker 0 that ends the text.
Item ReadItem(const char16_t* text, int length, int pos);

/// From pos, steps over every marker (three units) and every blank and
/// returns the first index holding anything else (or length).
int SkipMarkersAndBlanks(const char16_t* text, int length, int pos);

} // namespace PositionMarker
