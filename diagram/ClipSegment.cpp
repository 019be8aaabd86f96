// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/ClipSegment.h"

#include <cmath>

// Treats the segment as the line y = slope * x + b and tests it against the edges. Ends on the
// same side return at once with the fallback point; otherwise the first edge hit within the
// rectangle's span and in the direction of travel replaces it.
ClipResult ClipSegment(double ax, double ay, double cx, double cy, int left, int right, int top, int bottom,
                       bool oldInside)
{
    ClipResult result;
    result.x = oldInside ? ax : cx;
    result.y = oldInside ? ay : cy;
    result.newInside = left <= ax && ax <= right && top <= ay && ay <= bottom;
    if (result.newInside == oldInside)
        return result;

    const double dx = ax - cx;
    const double dy = ay - cy;
    double slope;
    // A dx of 0 with a nonzero dy fails the next test, so dy / dx never divides by zero.
    if (dy == 0.0)
        slope = 0.0;
    else if (std::fabs(dy) <= std::fabs(dx) * 1e10)
        slope = dy / dx;
    else if ((dx > 0 && dy < 0) || (dx < 0 && dy > 0))
        slope = -1e10;
    else
        slope = 1e10; // vertical segments too
    const double b = ay - slope * ax;
    const bool entering = !oldInside;

    // A horizontal edge: the x where the line reaches it, when it does within reach.
    auto horizontalEdge = [&](int edge, double& x) {
        if (!(std::fabs(slope) >= 1e-10 && std::fabs(edge - b) <= std::fabs(slope) * 1000000.0))
            return false;
        x = (edge - b) / slope;
        return left <= x && x <= right;
    };
    auto verticalEdge = [&](int edge, double& y) {
        y = b + edge * slope;
        return top <= y && y <= bottom;
    };

    double x = 0.0;
    double y = 0.0;
    // The line runs on past both ends, hence the direction tests. In 0..10 × 0..10, going from (5,
    // 5) to (15, 10) gives slope 0.5 and b 2.5: the left edge is hit at y 2.5 but lies behind, the
    // right edge gives (10, 7.5).
    if (horizontalEdge(bottom, x) && ((entering && cy > ay) || (!entering && cy < ay))) {
        result.x = x;
        result.y = bottom;
    } else if (horizontalEdge(top, x) && ((entering && cy < ay) || (!entering && cy > ay))) {
        result.x = x;
        result.y = top;
    } else if (verticalEdge(left, y) && ((entering && cx < ax) || (!entering && cx > ax))) {
        result.x = left;
        result.y = y;
    } else if (verticalEdge(right, y) && ((entering && cx > ax) || (!entering && cx < ax))) {
        result.x = right;
        result.y = y;
    }
    return result;
}
