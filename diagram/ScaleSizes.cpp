// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/ScaleSizes.h"

#include "diagram/PixelMath.h"

namespace {

// Scales lengths to whole drawing units; a NaN or negative zoom gives the floor.
int Size(double length, double zoom, int floor)
{
    return TruncClamped(length * zoom, floor, kPixelLimit, floor);
}

} // namespace

ScaleSizes ScaleSizes::ForZoom(double zoom)
{
    ScaleSizes s;
    s.wideLineWidth = Size(30, zoom, 2);
    s.frameWidth = s.wideLineWidth;
    s.labelDistance = Size(100, zoom, 2);
    s.dashLength = Size(150, zoom, 2);
    // At zoom 0.01 the period 2.5 becomes 6 and the dash 1.5 becomes 2, so gaps remain.
    s.dashPeriod = Size(250, zoom, 6);
    s.crosshairWidth = Size(38, zoom, 2);
    s.thinLineWidth = Size(15, zoom, 1);
    return s;
}
