// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagObj.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using Area = std::array<int, 4>;

// Fixed metrics: 8-unit characters 12 high; zoom 1 (label distance 100).
class LayoutFixture : public testing::Test {
protected:
    LayoutFixture()
    {
        SetDefaultAxes(m_plot);
        SetAxis(m_plot.m_XAxes[0], 0, 10);
        SetAxis(m_plot.m_YAxes[0], 0, 10);
        m_diagram.SetZoom(1.0);
    }

    static void SetAxis(AchsenRec& axis, double min, double max, const char16_t* unit = u"")
    {
        axis.m_Min = min;
        axis.m_Max = max;
        axis.m_Unit = unit;
    }

    Area Layout(unsigned mode = 0)
    {
        int area[4] = {0, 1000, 0, 800};
        m_diagram.Layout(area, &m_plot, FontRec{}, FontRec{}, FontRec{}, 0xFFFFFF, ZahlFormatObj{}, mode, 3, m_surface);
        return {area[0], area[1], area[2], area[3]};
    }

    PlotRec m_plot;
    DiagObj m_diagram;
    RecordingSurface m_surface;
};

TEST_F(LayoutFixture, MarginsComeFromTheMeasuredLabels)
{
    // X labels "10.0" are 32 wide, 18 + 100 high; Y labels " 10.0 " 48 + 100 wide.
    EXPECT_EQ(Layout(), (Area{177, 976, 0, 659}));
    EXPECT_EQ(m_plot.m_XAxes[0].m_TickLabelWidth, 32);
    EXPECT_EQ(m_plot.m_XAxes[0].m_TickLabelHeight, 118);
    EXPECT_EQ(m_plot.m_YAxes[0].m_TickLabelWidth, 148);
    EXPECT_TRUE(m_surface.m_calls.empty());
    // The scales follow the plot area.
    m_plot.m_XCursor = 0;
    m_plot.m_YCursor = 0;
    EXPECT_EQ(m_diagram.XToPixel(10.0), 976);
    EXPECT_EQ(m_diagram.YToPixel(0.0), 659);
}

TEST_F(LayoutFixture, CaptionTitlesAndASecondLeftAxis)
{
    m_diagram.SetCaption(u"Title");
    SetAxis(m_plot.m_XAxes[0], 0, 10, u"t");
    m_plot.m_YAxes[2].m_Options |= AchsenRec::kShown;
    SetAxis(m_plot.m_YAxes[2], 0, 100, u"V");
    const Area plot = Layout();
    // Caption 1.5 rows above, the X title 1.2 rows below the labels.
    EXPECT_EQ(plot[2], 18);
    EXPECT_EQ(plot[3], 800 - 141 - 14);
    // Axis 0's column (148 × 1.2 + 12 × 1.2) next to the area, axis 2's outside it.
    EXPECT_EQ(m_diagram.HitTestYAxis(plot[0] - 1, 100), 0);
    EXPECT_EQ(m_diagram.HitTestYAxis(plot[0] - 191, 100), 0);
    EXPECT_EQ(m_diagram.HitTestYAxis(plot[0] - 192, 100), 2);
    EXPECT_EQ(m_diagram.HitTestYAxis(0, 100), 2);
    EXPECT_EQ(m_diagram.HitTestYAxis(plot[0] + 5, 100), 0);

    m_diagram.DrawAxes(m_surface, true);
    // The titles of both Y axes name their index.
    const std::string texts = m_surface.Texts();
    EXPECT_NE(texts.find("[0] "), std::string::npos);
    EXPECT_NE(texts.find("[2] V"), std::string::npos);
    EXPECT_NE(texts.find("Title"), std::string::npos);
    // The caption is centred above the area, its bottom a quarter row above it.
    EXPECT_EQ(m_surface.Calls("text T").front(),
              "text T " + RecordingSurface::Point(plot[0] + (plot[1] - plot[0]) / 2 - 20, 18 - 3 - 12));
    // Axis 2's title stands at the outer edge of its column, x = 12 / 5.
    EXPECT_EQ(m_surface.Calls("vtext [").back().substr(0, 10), "vtext [ 2,");
}

TEST_F(LayoutFixture, OppositeAxisKeepsTheRightMarginForItsColumn)
{
    m_plot.m_YAxes[1].m_Options |= AchsenRec::kShown | AchsenRec::kOpposite;
    SetAxis(m_plot.m_YAxes[1], 0, 10);
    const Area plot = Layout(PlotRec::kFrame);
    // No half label at the right: the right column (1.2 × 148 + 1.2 × 12,
    // both axes being titled "[i] ") takes its place.
    EXPECT_EQ(plot[0], 191);
    EXPECT_EQ(plot[1], 809);
    EXPECT_EQ(m_diagram.HitTestYAxis(plot[1] + 10, 100), 1);
    m_diagram.DrawAxes(m_surface, true);
    // The frame, and the axis line of the right axis.
    const std::vector<std::string> lines = m_surface.Calls("line ");
    EXPECT_NE(
        std::find(lines.begin(), lines.end(),
                  "line " + RecordingSurface::Point(plot[1], 0) + " " + RecordingSurface::Point(plot[1], plot[3])),
        lines.end());
    EXPECT_EQ(m_surface.GetPen(), DiagramPen{});
}

TEST_F(LayoutFixture, EqualScaleCorrection)
{
    m_diagram.m_left = 0;
    m_diagram.m_right = 400;
    m_diagram.m_top = 0;
    m_diagram.m_bottom = 300;
    m_diagram.SetAxes(0, 400, 0, 300, &m_plot);
    SetAxis(m_plot.m_YAxes[0], 0, 5);
    EXPECT_EQ(m_diagram.GetEqualScaleCorrection(), 200);
    SetAxis(m_plot.m_XAxes[0], 0, 100);
    EXPECT_EQ(m_diagram.GetEqualScaleCorrection(), 0);
    SetAxis(m_plot.m_XAxes[0], 0, 10);
    m_plot.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
    EXPECT_EQ(m_diagram.GetEqualScaleCorrection(), 0);
}

} // namespace
