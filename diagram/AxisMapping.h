// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The range and derived scale of one axis, as the mappings read them.
struct AxisView {
    bool log = false;
    double min = 0.0;
    double max = 1.0;
    double scale = 1.0; // drawing units per unit (per unit of ln on a logarithmic axis)
    double logOffset = 0.0; // ln min × scale on a logarithmic axis
};

/// World values to drawing coordinates and back, for one axis over a span of
/// the plot area. Linear values beyond three ranges past either end are
/// pinned three area sizes outside the area, so that clipped lines keep their
/// direction; every result, NaN and infinity included, is a coordinate within
/// three area sizes of the area. Logarithmic values at or below 1e-150 (and
/// NaN) lie 10 units outside the minimum end.
namespace AxisMapping {

/// Scale and log offset for a span of span drawing units (right − left or
/// bottom − top). A logarithmic log offset below 1e-30 in magnitude is 0.
/// The log offset of a linear axis is left as it is.
void Derive(AxisView& axis, int span);

int XToPixel(const AxisView& axis, int left, int right, double x);
/// The Y axis grows upwards: its minimum is at bottom.
int YToPixel(const AxisView& axis, int top, int bottom, double y);
double PixelToX(const AxisView& axis, int left, int px);
double PixelToY(const AxisView& axis, int bottom, int py);

} // namespace AxisMapping
