// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlArrObj.h"

class RVPStr;

/// One operand of a stacked fraction as laid out: its width in pixels and the
/// range of position markers it added (last < first when it added none).
struct FractionPart {
    int width = 0;
    int first = 0;
    int last = -1;
};

/// The two steps of a stacked fraction that work on the line record alone,
/// after both operands are laid out.
namespace FractionLayout {

/// A fraction below the main row is laid out denominator first: the display
/// text holds the denominator in [denStart, denEnd), then the bar up to
/// numStart, then the numerator to its end. Rewrites that tail so that it
/// reads numerator, bar, denominator; the text before denStart is kept.
void PutNumeratorFirst(RVPStr& display, int denStart, int denEnd, int numStart);

/// Centres the narrower part under or over the wider one by moving its
/// markers right by half the difference (rounded down); equal widths move
/// nothing. Returns the fraction's width, that of the wider part.
int CentreNarrowerPart(LongArrObj& markerX, const FractionPart& numerator, const FractionPart& denominator);

} // namespace FractionLayout
