// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Where a segment crosses the edge of a rectangle.
struct ClipResult {
    bool newInside = false; // the new point lies inside, bounds included
    double x = 0.0; // the crossing; the old point (entering) or the new point
    double y = 0.0; // (leaving) when the segment does not cross
};

/// The crossing of the segment from the old point (cx, cy) to the new point
/// (ax, ay) with the edge of the rectangle left..right × top..bottom (bounds
/// inside), given whether the old point lies inside. Near-vertical segments
/// use a slope of ±1e10 and crossings with a horizontal edge more than a
/// million units from the line's reach are ignored, so every value stays
/// finite for finite input. Edges are tried in the order bottom, top, left,
/// right, each only in the direction the segment runs through it.
ClipResult ClipSegment(double ax, double ay, double cx, double cy, int left, int right, int top, int bottom,
                       bool oldInside);
