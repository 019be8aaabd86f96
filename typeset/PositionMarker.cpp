// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/PositionMarker.h"

#include "base/RVPStr.h"

namespace PositionMarker {

namespace {

// The 8-bit value v (1..128) widened with sign, as the stored format has it.
char16_t WidenSigned(int v)
{
    return static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(v))));
}

bool IsMarkerAt(const char16_t* text, int length, int pos)
{
    return text[pos] == kMarkerUnit && pos + kUnits <= length;
}

} // namespace

void Append(RVPStr& text, int n)
{
    // Marker 300 gives 45 and 3. Adding 1 keeps both units from being zero, which would read as
    // the end of a NUL-terminated text.
    const char16_t units[kUnits + 1] = {kMarkerUnit, WidenSigned(n % 128 + 1), WidenSigned(n / 128 + 1), 0};
    text.Append(units, kUnits);
}

int Decode(const char16_t* at)
{
    // The mask undoes the sign widening, so 0xFF80 counts as 128 again. For 45 and 3: 45 + 384 -
    // 129 = 300.
    const int lo = at[1] & 0xFF;
    const int hi = at[2] & 0xFF;
    return lo + 128 * hi - 129;
}

Item ReadItem(const char16_t* text, int length, int pos)
{
    Item item;
    if (text[pos] != kMarkerUnit) {
        item.ch = text[pos];
        item.next = pos + 1;
        return item;
    }
    item.kind = Item::Kind::Marker;
    if (!IsMarkerAt(text, length, pos)) {
        item.next = length;
        return item;
    }
    item.marker = Decode(text + pos);
    item.next = pos + kUnits;
    // A bar needs its whole second marker; otherwise the first marker is returned alone and the
    // bar unit is read next as a character.
    if (item.next < length && text[item.next] == kBarUnit && IsMarkerAt(text, length, item.next + 1)) {
        item.kind = Item::Kind::Bar;
        item.barEnd = Decode(text + item.next + 1);
        item.next += 1 + kUnits;
    }
    return item;
}

int SkipMarkersAndBlanks(const char16_t* text, int length, int pos)
{
    while (pos < length) {
        // Markers are tested first and stepped over whole, since a number unit can equal a blank.
        // A cut-short marker ends the skip.
        if (IsMarkerAt(text, length, pos))
            pos += kUnits;
        else if (text[pos] == u' ')
            ++pos;
        else
            break;
    }
    return pos;
}

} // namespace PositionMarker
