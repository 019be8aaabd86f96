// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisMapping.h"
#include "diagram/GraphObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the conversion between axis values and pixel coordinates in both directions, then the hit
// test and font creation of GraphObj. Each mapping test builds an AxisView through Axis and passes
// it to AxisMapping together with the edges of the area. Much of the weight lies on values that
// cannot be drawn, such as NaN, infinities and far outliers, which must still give bounded
// integers.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Derive has to run last, because it works from the range and the log flag set before it. The span
// must equal the distance between the edges passed to the mapping later, or scale and edges
// disagree.
AxisView Axis(bool log, double min, double max, int span)
{
    AxisView axis;
    axis.log = log;
    axis.min = min;
    axis.max = max;
    AxisMapping::Derive(axis, span);
    return axis;
}

struct MapCase {
    double value;
    int expected;
};

TEST(AxisMappingTest, LinearXPinsFarValuesThreeAreasOut)
{
    // X axis 0..10 over left 100, right 1100: 100 units per unit.
    const AxisView axis = Axis(false, 0.0, 10.0, 1000);
    // The pins are 1100 + 3 * 1000 = 4100 and 100 - 3 * 1000 = -2900, and NaN goes to the upper
    // one. The other results fit adding a half and cutting toward zero: 0.005 gives 0.5 + 0.5 = 1,
    // so 101, while -30 gives -2999.5, cut to -2999, so -2899.
    const MapCase cases[] = {
        {5.0, 600},   {10.0, 1100},   {0.0, 100},   {41.0, 4100},  {-31.0, -2900},  {-30.0, -2899}, {40.0, 4100},
        {kInf, 4100}, {-kInf, -2900}, {kNaN, 4100}, {1e300, 4100}, {-1e300, -2900}, {0.004, 100},   {0.005, 101},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(AxisMapping::XToPixel(axis, 100, 1100, c.value), c.expected) << c.value;
}

TEST(AxisMappingTest, LogYFlipsAndPinsValuesAtOrBelowTheFloor)
{
    // Y axis 1..100 over top 0, bottom 200.
    const AxisView axis = Axis(true, 1.0, 100.0, 200);
    EXPECT_EQ(axis.logOffset, 0.0);
    // Two decades over 200 units make 100 per decade, with the maximum at the top. Zero, negative
    // values, NaN and 1e-151 land 10 units below the bottom edge, whereas 1e-149 is still mapped
    // and pinned at 200 + 3 * 200 = 800.
    const MapCase cases[] = {
        {10.0, 100},
        {100.0, 0},
        {1.0, 200},
        {0.0, 210},
        {-5.0, 210},
        {1e-151, 210},
        {kNaN, 210},
        // Far beyond the range a logarithmic value stays within three areas.
        {1e300, -600},
        {kInf, -600},
        {1e-149, 800},
    };
    for (const MapCase& c : cases)
        EXPECT_EQ(AxisMapping::YToPixel(axis, 0, 200, c.value), c.expected) << c.value;
}

TEST(AxisMappingTest, DegenerateScalesGiveCoordinatesNearTheArea)
{
    // An empty range (infinite scale) and a NaN range never reach an int conversion.
    const AxisView empty = Axis(false, 5.0, 5.0, 300);
    const AxisView broken = Axis(false, kNaN, 1.0, 300);
    // On this narrow range 1e308 would lie billions of units out, more than an int holds.
    // Converting such a double is undefined in C++, so the limit must apply before the cast.
    const AxisView huge = Axis(true, 1.0, 1.0001, 1000);
    for (double v : {4.0, 5.0, 6.0, kNaN, kInf, 1e308}) {
        for (const AxisView* axis : {&empty, &broken}) {
            const int px = AxisMapping::XToPixel(*axis, 0, 300, v);
            EXPECT_GE(px, -900) << v;
            EXPECT_LE(px, 1200) << v;
        }
        EXPECT_LE(AxisMapping::XToPixel(huge, 0, 1000, 1e308), 4000);
    }
}

TEST(AxisMappingTest, PixelToValueInvertsTheMapping)
{
    // 50 units per axis unit: pixel 300 is 250 away from either origin, which is 5 units above -2.
    // The origin passed is the left edge for X but the bottom edge for Y.
    const AxisView lin = Axis(false, -2.0, 8.0, 500);
    EXPECT_DOUBLE_EQ(AxisMapping::PixelToX(lin, 50, 300), 3.0);
    EXPECT_DOUBLE_EQ(AxisMapping::PixelToY(lin, 550, 300), 3.0);
    const AxisView log = Axis(true, 10.0, 1000.0, 400);
    EXPECT_NEAR(AxisMapping::PixelToX(log, 0, 200), 100.0, 1e-9);
    EXPECT_NEAR(AxisMapping::PixelToY(log, 400, 0), 1000.0, 1e-9);
    EXPECT_EQ(AxisMapping::XToPixel(log, 0, 400, 100.0), 200);
}

TEST(GraphObjTest, ContainsItsEdgesAndFontsFollowTheZoom)
{
    GraphObj object;
    object.m_left = 10;
    object.m_right = 20;
    object.m_top = 5;
    object.m_bottom = 15;
    for (auto [x, y] : {std::pair{10, 5}, {20, 15}, {10, 15}, {20, 5}})
        EXPECT_TRUE(object.Contains(x, y));
    EXPECT_FALSE(object.Contains(9, 10));
    EXPECT_FALSE(object.Contains(15, 16));

    object.m_zoom = 0.5;
    object.m_textSize = 6.5f;
    FontRec font;
    font.m_face = u"Liberation Sans";
    font.m_size = 15;
    font.m_style = FontRec::kBold | FontRec::kUnderline;
    const DiagramFont made = object.CreateFont(font);
    EXPECT_EQ(made.pointSize, 97); // 97.5 cut
    EXPECT_TRUE(made.bold);
    EXPECT_FALSE(made.italic);
    EXPECT_TRUE(made.underline);
    EXPECT_EQ(made.face, u"Liberation Sans");
    font.m_size = 0;
    EXPECT_EQ(object.CreateFont(font).pointSize, 1);
    // Scaled like the size above, this exceeds the int range. A result that wrapped to a negative
    // number would fail here; the exact upper limit is left open.
    font.m_size = 2000000000;
    EXPECT_GT(object.CreateFont(font).pointSize, 1);
}

} // namespace
