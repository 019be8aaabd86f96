// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace GripGeometry;

// A point on the control and the handle expected there. GripHandleBody is also the answer for
// points that hit no handle, even those outside the control.
struct HitCase {
    int x, y;
    int expected;
};

// The cases sit on both sides of the square borders. With the centre at 6, a square covers 1 to
// 12, so 12 hits and 13 and 0 miss. With the centre at 95 it reaches 101, so a point just beyond
// the width of 100 still hits. In the bottom row 75 + 6 = 81 hits and 82 misses.
TEST(GripGeometryTest, HitTestHandleOn100x80)
{
    // Centres for hit testing: x = 6, 50, 95; y = 6, 40, 75. Squares reach
    // from centre - 5 to centre + 6.
    const HitCase cases[] = {
        {50, 6, GripHandleTop},           {50, 75, GripHandleBottom},   {6, 40, GripHandleLeft},
        {95, 40, GripHandleRight},        {1, 1, GripHandleTopLeft},    {12, 12, GripHandleTopLeft},
        {13, 12, GripHandleBody},         {0, 0, GripHandleBody},       {1, 82, GripHandleBody},
        {1, 70, GripHandleBottomLeft},    {101, 1, GripHandleTopRight}, {90, 81, GripHandleBottomRight},
        {101, 70, GripHandleBottomRight}, {50, 40, GripHandleBody},     {45, 1, GripHandleTop},
        {44, 1, GripHandleBody},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HitTestHandle(c.x, c.y, 100, 80), c.expected) << c.x << "," << c.y;
}

// The drawn squares are 10 x 10 and lie wholly inside the control, unlike the hit squares above,
// which are larger and shifted. Keep the two apart when changing either.
TEST(GripGeometryTest, HandleDrawRectsSitAtEdgesAndMiddles)
{
    EXPECT_EQ(HandleDrawRect(GripHandleTopLeft, 100, 80), (GripRect{0, 0, 10, 10}));
    EXPECT_EQ(HandleDrawRect(GripHandleBottomRight, 100, 80), (GripRect{90, 70, 10, 10}));
    // Centred on the edge: 100 / 2 - 5 = 45.
    EXPECT_EQ(HandleDrawRect(GripHandleTop, 100, 80), (GripRect{45, 0, 10, 10}));
    EXPECT_EQ(HandleDrawRect(GripHandleLeft, 100, 80), (GripRect{0, 35, 10, 10}));
    // The body has no square, so the result is an empty rectangle.
    EXPECT_EQ(HandleDrawRect(GripHandleBody, 100, 80), GripRect{});
}

TEST(GripGeometryTest, DragThresholdIsMoreThanTenPixels)
{
    // Each axis is compared alone. Here both differ by exactly 10, and although the diagonal is
    // about 14 pixels, it is not a drag.
    EXPECT_FALSE(DragStarted(50, 50, 60, 40));
    EXPECT_FALSE(DragStarted(50, 50, 40, 60));
    EXPECT_TRUE(DragStarted(50, 50, 61, 50));
    EXPECT_TRUE(DragStarted(50, 50, 50, 39));
}

// A pointer going from (downX, downY) to (x, y) while holding a handle. An aspect of 0 leaves the
// ratio free, and an expected rectangle equal to current means that the drag is refused.
struct TrackCase {
    const char* what;
    GripRect current;
    int downX, downY, x, y, handle;
    double aspect;
    GripRect expected;
};

TEST(GripGeometryTest, TrackRect)
{
    const GripRect parent{0, 0, 1000, 800};
    const GripRect r{100, 100, 200, 100};
    // Only the edges named by the handle move, by the pointer's offset. With an aspect, a corner
    // drag enlarges whichever side is too short for the ratio: 100 x 30 becomes 100 x 50, and 200
    // x 150 becomes 300 x 150. A side of 19 is refused and one of 20 accepted. Moving the body up
    // by 170 would leave 30 rows inside the parent and is refused, while 169 leaves 31 and passes.
    const TrackCase cases[] = {
        {"top", r, 0, 0, 5, 10, GripHandleTop, 0, {100, 110, 200, 90}},
        {"bottom", r, 0, 0, 5, 10, GripHandleBottom, 0, {100, 100, 200, 110}},
        {"left", r, 0, 0, 10, 5, GripHandleLeft, 0, {110, 100, 190, 100}},
        {"right", r, 0, 0, 10, 5, GripHandleRight, 0, {100, 100, 210, 100}},
        {"top-left", r, 0, 0, 10, 20, GripHandleTopLeft, 0, {110, 120, 190, 80}},
        {"bottom-left", r, 0, 0, 10, 20, GripHandleBottomLeft, 0, {110, 100, 190, 120}},
        {"top-right", r, 0, 0, 10, 20, GripHandleTopRight, 0, {100, 120, 210, 80}},
        {"bottom-right", r, 0, 0, 10, 20, GripHandleBottomRight, 0, {100, 100, 210, 120}},
        {"body", r, 50, 50, 20, 70, GripHandleBody, 0, {70, 120, 200, 100}},
        {"side ignores aspect", r, 0, 0, 50, 0, GripHandleRight, 2.0, {100, 100, 250, 100}},
        // Dragged to 100 x 30: height follows the width (100 / 2), bottom-right stays.
        {"top-left aspect", {100, 100, 200, 100}, 0, 0, 100, 70, GripHandleTopLeft, 2.0, {200, 150, 100, 50}},
        // Dragged to 200 x 150: width follows the height (150 * 2), top-left stays.
        {"bottom-right aspect", r, 0, 0, 0, 50, GripHandleBottomRight, 2.0, {100, 100, 300, 150}},
        {"bottom-left aspect", r, 0, 0, 100, -50, GripHandleBottomLeft, 2.0, {200, 100, 100, 50}},
        {"top-right aspect", r, 0, 0, 0, -50, GripHandleTopRight, 2.0, {100, 50, 300, 150}},
        {"too narrow", r, 0, 0, 181, 0, GripHandleLeft, 0, r},
        {"exactly 20 wide", r, 0, 0, 180, 0, GripHandleLeft, 0, {280, 100, 20, 100}},
        {"too low", r, 0, 0, 0, -81, GripHandleBottom, 0, r},
        {"outside the margin", r, 0, 0, 0, -170, GripHandleBody, 0, r},
        {"one pixel inside the margin", r, 0, 0, 0, -169, GripHandleBody, 0, {100, -69, 200, 100}},
        {"bad handle", r, 0, 0, 10, 10, 9, 0, r},
        {"far drag does not overflow", r, 0, 0, std::numeric_limits<int>::max(), 0, GripHandleRight, 0, r},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackRect(c.current, c.downX, c.downY, c.x, c.y, c.handle, c.aspect, parent), c.expected) << c.what;
}

TEST(GripGeometryTest, ZoomStatePlacesAndDoesNotDrift)
{
    GripZoomState state;
    state.unscaledX = 10;
    state.unscaledY = 20;
    state.unscaledWidth = 100;
    state.unscaledHeight = 50;
    // The state remembers this result as the real rectangle, which the setters below compare with.
    EXPECT_EQ(state.ApplyZoom(2.0f, 0, 0, 0, 0), (GripRect{20, 40, 200, 100}));
    // The notices that follow report the applied rectangle: nothing changes.
    state.SetRealPosition(20, 40);
    state.SetRealSize(200, 100);
    EXPECT_EQ(state.unscaledWidth, 100);
    EXPECT_EQ(state.unscaledX, 10);
    // A user resize at zoom 2 stores half of it.
    state.SetRealSize(150, 100);
    EXPECT_EQ(state.unscaledWidth, 75);
    EXPECT_EQ(state.unscaledHeight, 50);

    // Zooming in and out at an awkward factor keeps the unscaled values.
    GripZoomState odd;
    odd.unscaledX = 33;
    odd.unscaledY = 17;
    odd.unscaledWidth = 101;
    odd.unscaledHeight = 77;
    // Even rounds zoom to 1.37, odd ones back to 1. The width 101 * 1.37 truncates to 138, and 138
    // / 1.37 would truncate to 100. Recomputing from the reported size would therefore lose a
    // pixel, so an unchanged report must leave the unscaled value alone.
    for (int i = 0; i < 5; ++i) {
        const GripRect rect = odd.ApplyZoom(i % 2 ? 1.0f : 1.37f, 0, 0, 0, 0);
        odd.SetRealPosition(rect.x, rect.y);
        odd.SetRealSize(rect.width, rect.height);
    }
    EXPECT_EQ(odd.unscaledX, 33);
    EXPECT_EQ(odd.unscaledWidth, 101);
    EXPECT_EQ(odd.unscaledHeight, 77);

    // Scroll offsets move the control by the scrolled distance times the zoom.
    GripZoomState scrolled;
    scrolled.unscaledX = 50;
    scrolled.unscaledY = 60;
    // (50 - 10) * 1.5 = 60 and (60 - 20) * 1.5 = 60. The size was never set and stays 0.
    EXPECT_EQ(scrolled.ApplyZoom(1.5f, 0, 0, 10, 20), (GripRect{60, 60, 0, 0}));

    // The products are floats: at 0.7f a double product would give 69 x 34 at (6, 20).
    GripZoomState seventy;
    seventy.unscaledX = 10;
    seventy.unscaledY = 30;
    seventy.unscaledWidth = 100;
    seventy.unscaledHeight = 50;
    // 0.7f lies slightly below 0.7, so the exact product with 100 is just under 70 and would
    // truncate to 69. Rounding to float first gives 70.
    EXPECT_EQ(seventy.ApplyZoom(0.7f, 0, 0, 0, 0), (GripRect{7, 21, 70, 35}));
    EXPECT_EQ(GripGeometry::ZoomScale(0.7f, 100), 70);

    // Zoom 0 and NaN are not used.
    EXPECT_EQ(scrolled.ApplyZoom(0.0f, 0, 0, 0, 0), (GripRect{60, 60, 0, 0}));
    scrolled.ApplyZoom(std::nanf(""), 0, 0, 0, 0);
    EXPECT_EQ(scrolled.zoom, 1.5f);
}

TEST(GripGeometryTest, PositionComparesBothCoordinates)
{
    GripZoomState state;
    state.realX = 5;
    state.realY = 9;
    state.unscaledX = 5;
    state.unscaledY = 9;
    // Only y changes, and its new value equals realX. A check that looked at x alone, or compared
    // y with realX, would see no change and leave 9.
    state.SetRealPosition(5, 5);
    EXPECT_EQ(state.unscaledY, 5);
}

TEST(GripGeometryTest, ArrowKeys)
{
    struct Case {
        ArrowKey key;
        bool ctrl, shift;
        ArrowKeyResult expected;
    };
    // An arrow without Ctrl is handled yet has no offset, so it is consumed without effect. Shift
    // alone does not turn it into a resize.
    const Case cases[] = {
        {ArrowKey::Right, true, false, {true, false, 1, 0}}, {ArrowKey::Left, true, false, {true, false, -1, 0}},
        {ArrowKey::Up, true, false, {true, false, 0, -1}},   {ArrowKey::Down, true, true, {true, true, 0, 1}},
        {ArrowKey::Right, true, true, {true, true, 1, 0}},   {ArrowKey::Right, false, false, {true, false, 0, 0}},
        {ArrowKey::Right, false, true, {true, false, 0, 0}}, {ArrowKey::None, true, false, {false, false, 0, 0}},
    };
    for (const auto& c : cases) {
        const ArrowKeyResult r = ArrowKeyAction(c.key, c.ctrl, c.shift);
        EXPECT_EQ(r.handled, c.expected.handled);
        EXPECT_EQ(r.resize, c.expected.resize);
        EXPECT_EQ(r.dx, c.expected.dx);
        EXPECT_EQ(r.dy, c.expected.dy);
    }
}

TEST(GripGeometryTest, TruncToIntClamps)
{
    // Truncation goes toward zero on both sides, not down to -3 for the negative value.
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    // Casting an out-of-range double or a NaN to int is undefined in C++, so the function has to
    // catch these before it converts.
    EXPECT_EQ(TruncToInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(TruncToInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
}

} // namespace
