// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The zoom-dependent line widths and distances of a diagram's drawing
/// objects, in drawing units. Each is a fixed length at zoom 1 times the
/// zoom, cut toward zero, with a floor so that nothing vanishes on a small
/// screen. At zoom 1: 30, 30, 100, 150, 250, 38, 15.
struct ScaleSizes {
    static ScaleSizes ForZoom(double zoom);

    int wideLineWidth = 30; // zero line of a linear axis, bold graph lines
    int frameWidth = 30; // the frame around the plot area
    int labelDistance = 100; // axis to tick labels; long ticks; crosshair overhang
    int dashLength = 150; // one dash of a crosshair line
    int dashPeriod = 250; // start of one dash to the start of the next
    int crosshairWidth = 38;
    int thinLineWidth = 15; // the legend frame
};
