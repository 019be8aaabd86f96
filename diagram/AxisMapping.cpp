// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisMapping.h"

#include "diagram/PixelMath.h"

#include <cmath>

namespace AxisMapping {

namespace {

// Converts world values of one axis to drawing coordinates and back. Derive must run before any
// mapping, because both directions read the scale and log offset it stores. XToPixel and YToPixel
// share Offset, which measures from the minimum end; X adds that distance to left, while Y
// subtracts it from bottom.
constexpr double kLogFloor = 1e-150;

// Distance from the minimum end along the axis, in drawing units, or
// outside = true with the pinned distance. span is the area size.
int Offset(const AxisView& axis, int span, double v)
{
    const double far = 3.0 * span;
    if (axis.log) {
        if (!(v > kLogFloor))
            return -10;
        const double d = std::log(v) * axis.scale - axis.logOffset + 0.5;
        return TruncClamped(d, -3 * span, 4 * span, 4 * span);
    }
    const double r = axis.max - axis.min;
    // The negated comparison also catches NaN, which is then pinned beyond the maximum end.
    if (!(v <= axis.max + 3.0 * r))
        return span + static_cast<int>(far);
    if (v < axis.min - 3.0 * r)
        return -static_cast<int>(far);
    // With min 0 and scale 20, the value 5.03 lies 100.6 units in; the added half makes truncation
    // give 101 instead of 100.
    const double d = (v - axis.min) * axis.scale + 0.5;
    return TruncClamped(d, -3 * span, 4 * span, 4 * span);
}

int Span(int low, int high)
{
    return TruncClamped(static_cast<double>(high) - low, 0, kPixelLimit);
}

} // namespace

void Derive(AxisView& axis, int span)
{
    // The two ends must differ, and be positive on a logarithmic axis, because the scale divides
    // by their distance.
    if (axis.log) {
        axis.scale = span / (std::log(axis.max) - std::log(axis.min));
        axis.logOffset = std::log(axis.min) * axis.scale;
        if (std::fabs(axis.logOffset) < 1e-30)
            axis.logOffset = 0.0;
    } else {
        axis.scale = span / (axis.max - axis.min);
    }
}

int XToPixel(const AxisView& axis, int left, int right, double x)
{
    return left + Offset(axis, Span(left, right), x);
}

int YToPixel(const AxisView& axis, int top, int bottom, double y)
{
    return bottom - Offset(axis, Span(top, bottom), y);
}

double PixelToX(const AxisView& axis, int left, int px)
{
    const double d = static_cast<double>(px) - left;
    return axis.log ? std::exp((d + axis.logOffset) / axis.scale) : d / axis.scale + axis.min;
}

double PixelToY(const AxisView& axis, int bottom, int py)
{
    const double d = static_cast<double>(bottom) - py;
    return axis.log ? std::exp((d + axis.logOffset) / axis.scale) : d / axis.scale + axis.min;
}

} // namespace AxisMapping
