// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/FractionLayout.h"

#include "base/RVPStr.h"

#include <string>

namespace FractionLayout {

void PutNumeratorFirst(RVPStr& display, int denStart, int denEnd, int numStart)
{
    // The pieces are cut from a copy, so assigning to display cannot disturb them. Markers move
    // with their text and keep their numbers, so the marker-indexed arrays stay valid.
    const std::u16string all(display.View());
    std::u16string reordered = all.substr(0, denStart);
    // With denStart 4, denEnd 9 and numStart 16, the order becomes 0-4, 16-end, 9-16, 4-9.
    reordered += all.substr(numStart);
    reordered += all.substr(denEnd, numStart - denEnd);
    reordered += all.substr(denStart, denEnd - denStart);
    display.Assign(reordered.data(), static_cast<uint32_t>(reordered.size()));
}

int CentreNarrowerPart(LongArrObj& markerX, const FractionPart& numerator, const FractionPart& denominator)
{
    const bool numeratorWider = denominator.width < numerator.width;
    const FractionPart& narrower = numeratorWider ? denominator : numerator;
    const int wide = numeratorWider ? numerator.width : denominator.width;
    // Widths 30 and 17 move each marker by 6; a part without markers skips the loop.
    for (int m = narrower.first; m <= narrower.last; ++m)
        markerX.SetAt(m, markerX.GetAt(m) + (wide - narrower.width) / 2);
    return wide;
}

} // namespace FractionLayout
