// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/MarkObj.h"
#include "diagram/GraphSymbol.h"
#include "diagram/ScaleSizes.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleSizesTest, FollowTheZoomWithFloors)
{
    const ScaleSizes one = ScaleSizes::ForZoom(1.0);
    EXPECT_EQ((std::vector<int>{one.wideLineWidth, one.frameWidth, one.labelDistance, one.dashLength, one.dashPeriod,
                                one.crosshairWidth, one.thinLineWidth}),
              (std::vector<int>{30, 30, 100, 150, 250, 38, 15}));
    // At this zoom the scaled values would fall below one unit (100 * 0.001 = 0.1), so each is
    // held at its own floor. The period's floor of 6 stays above the dash length's 2, which keeps
    // a gap between dashes.
    const ScaleSizes tiny = ScaleSizes::ForZoom(0.001);
    EXPECT_EQ((std::vector<int>{tiny.wideLineWidth, tiny.labelDistance, tiny.dashLength, tiny.dashPeriod,
                                tiny.crosshairWidth, tiny.thinLineWidth}),
              (std::vector<int>{2, 2, 2, 6, 2, 1}));
    EXPECT_EQ(ScaleSizes::ForZoom(0.1).labelDistance, 10);
}

class MarkFixture : public testing::Test {
protected:
    MarkFixture()
    {
        m_mark.SetZoom(1.0);
        m_mark.Setup(0, 1000, 100, 1000, 0x00FF00);
    }
    MarkObj m_mark;
    RecordingSurface m_surface;
};

TEST_F(MarkFixture, VerticalDashesReachBelowTheAreaAndEndShortAtTheTop)
{
    m_mark.SetPosition(500, 2000); // y outside: only the vertical line
    EXPECT_TRUE(m_mark.IsShown());
    m_mark.Draw(m_surface);
    // The first dash starts 200 below the area's bottom, at 1000 + 200, and each next one 250
    // higher. The fifth would run from 200 to 50 and is cut at the top edge, 100.
    EXPECT_EQ(m_surface.m_calls,
              (std::vector<std::string>{"line 500,1200 500,1050", "line 500,950 500,800", "line 500,700 500,550",
                                        "line 500,450 500,300", "line 500,200 500,100"}));
    EXPECT_EQ(m_surface.m_linePens.front(), (DiagramPen{0x00FF00, 38, DiagramPenStyle::Solid}));
    // Draw puts back the pen it found, here the surface's default one.
    EXPECT_EQ(m_surface.GetPen(), DiagramPen{});
}

TEST_F(MarkFixture, HorizontalDashesStartLeftOfTheArea)
{
    m_mark.SetArea(0, 400, 0, 500);
    m_mark.SetPosition(-5, 300);
    m_mark.Draw(m_surface);
    // The start is again 200 outside, at 0 - 200; the third dash, 300 to 450, is cut at the right
    // edge, 400.
    EXPECT_EQ(m_surface.m_calls,
              (std::vector<std::string>{"line -200,300 -50,300", "line 50,300 200,300", "line 300,300 400,300"}));
}

TEST_F(MarkFixture, ShowHideAndEraseAreStateOnly)
{
    m_mark.SetPosition(500, 500);
    m_mark.Show(false);
    EXPECT_FALSE(m_mark.IsVisible());
    m_mark.Draw(m_surface);
    EXPECT_TRUE(m_surface.m_calls.empty());
    m_mark.Show(true);
    EXPECT_TRUE(m_mark.IsVisible());
    m_mark.Erase();
    EXPECT_FALSE(m_mark.IsShown());
    // Erase takes the lines away but leaves the state set by Show, so the two queries differ here.
    EXPECT_TRUE(m_mark.IsShownState());
    m_mark.SetPosition(5000, -5); // outside in both directions: counts as hidden
    EXPECT_FALSE(m_mark.IsShown());
    m_mark.SetPosition(500, 500);
    m_mark.SetArea(0, 10, 0, 10); // a new area takes the lines away
    EXPECT_FALSE(m_mark.IsShown());
}

TEST(GraphSymbolTest, ShapesRepeatEveryElevenGraphs)
{
    RecordingSurface eleven, zero, twelve, one;
    DrawSymbol(eleven, 100, 100, 11, 30);
    DrawSymbol(zero, 100, 100, 0, 30);
    DrawSymbol(twelve, 100, 100, 12, 30);
    DrawSymbol(one, 100, 100, 1, 30);
    EXPECT_EQ(eleven.m_calls, zero.m_calls);
    EXPECT_EQ(twelve.m_calls, one.m_calls);
    // The last pass is the square at full size in the graph pen; the first
    // two paint its inside in the window colour.
    ASSERT_EQ(one.m_calls.size(), 18u);
    // Each pass makes six lines: a zero-length one at the first corner, the four sides, and the
    // first side once more. Calls 12 to 17 are thus the third pass; size 30 puts the corners at
    // 100 - 30 and 100 + 30.
    EXPECT_EQ((std::vector<std::string>(one.m_calls.begin() + 12, one.m_calls.end())),
              (std::vector<std::string>{"line 70,130 70,130", "line 70,130 130,130", "line 130,130 130,70",
                                        "line 130,70 70,70", "line 70,70 70,130", "line 70,130 130,130"}));
    EXPECT_EQ(one.m_linePens[0], (DiagramPen{0xFFFFFF, 30, DiagramPenStyle::Solid}));
    EXPECT_EQ(one.m_linePens[12], DiagramPen{});
    // The first pass reaches 10 from the centre, and its 30-wide pen adds 15, so the paint ends at
    // 25, inside the outline at 30.
    EXPECT_EQ(one.m_calls[1], "line 90,110 110,110");
}

} // namespace
