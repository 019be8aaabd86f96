// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/ClipSegment.h"

#include <gtest/gtest.h>

namespace {

// Area 100..400 × 100..300 throughout.
struct ClipCase {
    // Printed when an expectation fails, as the table's cases all run through the same three
    // checks.
    const char* what;
    // The segment runs from (cx, cy) to (ax, ay), so the end of the segment comes first, in the
    // order ClipSegment takes it.
    double ax, ay, cx, cy; // new point, old point
    bool oldInside;
    bool newInside;
    double x, y; // the crossing
};

// Each case crosses one edge or a corner, or has no crossing to find. A worked one: leaving from
// (200, 200) to (300, 0) meets the top, y = 100, halfway along, so x = 250. In the steep case x
// changes by 1 over about 1e9 units of y, so 50 units above the new point it is still 201 within
// the 1e-6 allowed.
TEST(ClipSegmentTest, CrossingsThroughEveryEdge)
{
    const ClipCase cases[] = {
        {"enter from the left, horizontal", 150, 200, 50, 200, false, true, 100, 200},
        {"enter from the right", 350, 200, 450, 200, false, true, 400, 200},
        {"enter through the bottom, vertical", 200, 250, 200, 500, false, true, 200, 300},
        {"enter through the top, vertical", 200, 150, 200, 0, false, true, 200, 100},
        {"leave through the bottom", 200, 500, 200, 250, true, false, 200, 300},
        {"leave through the top, diagonal", 300, 0, 200, 200, true, false, 250, 100},
        {"leave through the left, diagonal", 0, 300, 200, 200, true, false, 100, 250},
        {"leave through the right", 500, 200, 300, 200, true, false, 400, 200},
        {"enter through a corner", 150, 150, 50, 50, false, true, 100, 100},
        {"both inside: no crossing, new point", 300, 250, 200, 200, true, true, 300, 250},
        {"both outside: no crossing, old point", 500, 500, 0, 0, false, false, 0, 0},
        {"steep but not vertical", 201, 150, 200, -1e9, false, true, 201, 100},
        {"new point on the edge counts as inside", 100, 200, 50, 200, false, true, 100, 200},
    };
    for (const ClipCase& c : cases) {
        // The old point's state is handed in rather than worked out, so oldInside has to agree
        // with (cx, cy) in each row.
        const ClipResult r = ClipSegment(c.ax, c.ay, c.cx, c.cy, 100, 400, 100, 300, c.oldInside);
        EXPECT_EQ(r.newInside, c.newInside) << c.what;
        EXPECT_NEAR(r.x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(r.y, c.y, 1e-6) << c.what;
    }
}

TEST(ClipSegmentTest, PinnedFarPointsStayFinite)
{
    // Points pinned three area sizes out, as the mapping gives them.
    const ClipResult r = ClipSegment(-2900, 200, 250, 200, 100, 400, 100, 300, true);
    EXPECT_FALSE(r.newInside);
    EXPECT_DOUBLE_EQ(r.x, 100);
    EXPECT_DOUBLE_EQ(r.y, 200);
    const ClipResult v = ClipSegment(250, 900, 250, 150, 100, 400, 100, 300, true);
    // The crossing lies on the edge y = 300 exactly, while x gets a looser tolerance.
    EXPECT_NEAR(v.x, 250, 1e-3);
    EXPECT_DOUBLE_EQ(v.y, 300);
}

} // namespace
