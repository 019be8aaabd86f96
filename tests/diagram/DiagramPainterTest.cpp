// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramPainter.h"

#include "RecordingSurface.h"
#include "diagram/AxisRanges.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fifty points on a straight line: X runs from 1 to 10 and Y from 1 to 9, both ends included.
// shownIn replaces the graph's options, so it alone decides which diagrams show the graph.
void AddLine(DiagDataObj& data, const char16_t* name, uint16_t shownIn)
{
    GraphDataObj graph;
    graph.SetCount(50);
    for (int i = 0; i < 50; ++i) {
        graph.XData()[i] = 1.0 + 9.0 * i / 49;
        graph.YData()[i] = Cpx(1.0 + 8.0 * i / 49);
    }
    graph.SetName(name);
    graph.m_Options = shownIn;
    graph.m_Symbol = 1;
    data.m_Graphs.AddGraph(graph, false);
}

// The y of every point of a "lines" call.
std::vector<int> Ys(const std::string& call)
{
    // Reads the "x,y" pairs after the first colon, separated by blanks. Without a colon find
    // returns npos, npos + 1 wraps to 0, and the whole text is read.
    std::vector<int> ys;
    std::istringstream in(call.substr(call.find(':') + 1));
    std::string point;
    while (in >> point)
        ys.push_back(std::stoi(point.substr(point.find(',') + 1)));
    return ys;
}

TEST(DiagramPainterTest, EachGraphGoesIntoTheDiagramsItIsShownIn)
{
    DiagDataObj data;
    data.m_Plot1.m_Conversion = PlotRec::kRealPart; // the second diagram on
    AddLine(data, u"upper", GraphDataObj::kOptDiagram1);
    AddLine(data, u"lower", GraphDataObj::kOptDiagram2);
    // SelectGraph counts from 1 while Index() below counts from 0, so graph 2 is index 1. Painting
    // has to leave this selection as it was.
    data.m_Graphs.SelectGraph(2);
    RecordingSurface surface;
    DiagramPainter painter;
    painter.Paint(data, surface, 1000, 800, 0.05, true);

    // The two diagrams share the height of 800, so the border between them lies at 400.
    const KVDiagObj& upper = painter.Diagram(0);
    const KVDiagObj& lower = painter.Diagram(1);
    EXPECT_LT(upper.m_bottom, 400);
    EXPECT_GE(lower.m_top, 400);
    const std::vector<std::string> lines = surface.Calls("lines ");
    // Must hold before the two calls are indexed; the upper diagram's line is expected first.
    ASSERT_EQ(lines.size(), 2u);
    for (int y : Ys(lines[0]))
        EXPECT_TRUE(upper.m_top <= y && y <= upper.m_bottom) << y;
    for (int y : Ys(lines[1]))
        EXPECT_TRUE(lower.m_top <= y && y <= lower.m_bottom) << y;
    // The legend at the right of the plots lists both; the current graph stays.
    EXPECT_EQ(painter.Legend().Entries().size(), 2u);
    EXPECT_GT(painter.Legend().m_left, upper.m_right);
    EXPECT_EQ(data.m_Graphs.Graphs().Index(), 1);
    EXPECT_NE(surface.Texts().find("upper"), std::string::npos);
}

TEST(DiagramPainterTest, LegendOnTopPushesThePlotsDown)
{
    DiagDataObj data;
    data.m_AutoMode |= DiagDataBaseObj::kLegendOnTop;
    AddLine(data, u"a", GraphDataObj::kOptDiagram1);
    AddLine(data, u"b", GraphDataObj::kOptDiagram1);
    RecordingSurface surface;
    DiagramPainter painter;
    // Legend and plot are placed in the same call, so their positions can be compared directly.
    painter.Paint(data, surface, 1000, 800, 0.05, false);
    const FunkMenueObj& legend = painter.Legend();
    // Both entries in one row above the plot.
    EXPECT_EQ(legend.Entries()[0].m_top, legend.Entries()[1].m_top);
    EXPECT_GT(painter.Diagram(0).m_top, legend.m_bottom);
}

TEST(DiagramPainterTest, LegendAtTheRightTakesItsWidthWhereLegXPutsIt)
{
    // legX and legY are relative units, not pixels: legX counts in 10000ths of the width, and legY
    // is scaled by the height over 7070.
    struct Case {
        const char* what;
        int graphs;
        int32_t legX;
        int32_t legY;
        bool fullWidth; // the diagram takes the whole width
    };
    const int w = 1000, h = 700;
    // With a width of 1000, a legX of -9000 puts the legend's left edge at 1000 - 900 - 20 = 80.
    // So far left it no longer takes width from the diagram. A legY of 3535 moves it down by 3535
    // * 700 / 7070 = 350, half the height.
    for (const Case& c : {Case{"no graphs", 0, 0, 0, true}, Case{"beside", 1, 0, 0, false},
                          Case{"dragged far left", 1, -9000, 0, true}, Case{"lowered", 1, 0, 3535, false}}) {
        SCOPED_TRACE(c.what);
        DiagDataObj data;
        data.m_LegX = c.legX;
        data.m_LegY = c.legY;
        for (int g = 0; g < c.graphs; ++g)
            AddLine(data, u"line", GraphDataObj::kOptDiagram1);
        RecordingSurface surface;
        DiagramPainter painter;
        painter.SetZoom(data, 0.1);
        // Layout alone settles the positions that are checked here, without a Paint call.
        painter.Layout(data, surface, w, h);
        const FunkMenueObj& legend = painter.Legend();
        const int legendWidth = legend.m_right - legend.m_left;
        // In OuterRect, index 1 is the right edge, 2 the top and 3 the bottom.
        const int outerRight = painter.Diagram(0).OuterRect()[1];
        if (c.fullWidth) {
            EXPECT_EQ(outerRight, w);
        } else {
            // The legend's left edge is the diagrams' right one, 2 % from the edge.
            EXPECT_EQ(outerRight, w - legendWidth - w / 50);
            EXPECT_EQ(legend.m_left, outerRight);
        }
        // Without graphs there is no legend position to check.
        if (c.graphs) {
            const int legendHeight = legend.m_bottom - legend.m_top;
            // Centred vertically, then shifted. The product comes before the division, since 3535
            // / 7070 in whole numbers would be 0.
            EXPECT_EQ(legend.m_top, h / 2 - legendHeight / 2 + c.legY * h / 7070);
        }
        if (c.legX < 0) {
            EXPECT_EQ(legend.m_left, w - (-c.legX * w / 10000) - w / 50);
        }
    }
}

TEST(DiagramPainterTest, LegendOnTopStandsAtTheTopLeft)
{
    DiagDataObj data;
    data.m_AutoMode |= DiagDataBaseObj::kLegendOnTop;
    AddLine(data, u"a", GraphDataObj::kOptDiagram1);
    RecordingSurface surface;
    DiagramPainter painter;
    painter.SetZoom(data, 0.1);
    painter.Layout(data, surface, 1000, 800);
    const FunkMenueObj& legend = painter.Legend();
    // The margin is 2 % of each side: 1000 / 50 = 20 from the left and 800 / 50 = 16 from the top.
    EXPECT_EQ(legend.m_left, 20);
    EXPECT_EQ(legend.m_top, 16);
    // The diagram begins right where the legend ends, and it keeps the 20 pixel margin at the
    // right.
    EXPECT_EQ(painter.Diagram(0).OuterRect()[2], 16 + legend.m_bottom - legend.m_top);
    EXPECT_EQ(painter.Diagram(0).OuterRect()[1], 1000 - 20);
}

TEST(DiagramPainterTest, LegendTextsNameTheYAxesWhereThereIsAChoice)
{
    struct Case {
        bool secondShownAxis;
        bool secondDiagram;
        unsigned y0;
        unsigned y1;
        const char16_t* text;
    };
    // The axis number appears when the graph uses an axis other than 0 or when the diagram shows
    // more than one. With two diagrams both numbers are given, joined by the list separator, as in
    // "[0;1] g".
    for (const Case& c :
         {Case{false, false, 0, 0, u"g"}, Case{false, false, 2, 0, u"[2] g"}, Case{true, false, 0, 0, u"[0] g"},
          Case{false, true, 0, 1, u"[0;1] g"}, Case{false, true, 0, 0, u"g"}}) {
        DiagDataObj data;
        if (c.secondDiagram)
            data.m_Plot1.m_Conversion = PlotRec::kRealPart;
        if (c.secondShownAxis)
            data.m_Plot0.m_YAxes[1].m_Options = AchsenRec::kShown;
        GraphDataObj graph;
        graph.SetName(u"g");
        // One axis index for each diagram; the second matters only while the second diagram is on.
        graph.m_YAxisIndex0 = c.y0;
        graph.m_YAxisIndex1 = c.y1;
        DiagramPainter painter;
        painter.SetListSeparator(u";");
        EXPECT_EQ(painter.LegendText(data, graph, CountShownYAxes(data.m_Plot0), CountShownYAxes(data.m_Plot1)),
                  c.text);
    }
}

TEST(DiagramPainterTest, CaptionsNameTheAxisKinds)
{
    struct Case {
        uint8_t conversion;
        bool logX;
        bool logY;
        const char16_t* caption;
    };
    // Conversion 7 names its X axis "Real" even with the logarithmic option set, whereas the
    // others choose between "Linear" and "Logarithmic".
    for (const Case& c :
         {Case{0, false, false, u"X: Linear Y: Real"}, Case{7, true, false, u"X: Real Y: Imaginary"},
          Case{4, true, true, u"X: Logarithmic Y: Absolute, dB, log."}, Case{6, false, false, u"X: Linear Y: Delay"}}) {
        PlotRec plot;
        plot.m_Conversion = c.conversion;
        plot.m_XAxes[0].m_Options = c.logX ? uint32_t{AchsenRec::kLogarithmic} : 0u;
        plot.m_YAxes[0].m_Options = c.logY ? uint32_t{AchsenRec::kLogarithmic} : 0u;
        plot.m_XCursor = 3;
        EXPECT_EQ(DiagramPainter().AxisCaption(plot), c.caption);
        // Building the caption from the axis kinds also resets the X cursor, so the call changes
        // the plot it is given.
        EXPECT_EQ(plot.m_XCursor, 0u);
    }
    // With the title as caption the axis kinds are not consulted, and the X cursor keeps its
    // value.
    PlotRec titled;
    titled.m_Mode = PlotRec::kTitleIsCaption;
    titled.m_Title = u"Bode plot";
    titled.m_XCursor = 3;
    EXPECT_EQ(DiagramPainter().AxisCaption(titled), u"Bode plot");
    EXPECT_EQ(titled.m_XCursor, 3u);
}

TEST(DiagramPainterTest, StackedPlotsShareTheirLeftAndRightEdges)
{
    DiagDataObj data;
    // The copy switches the second diagram on with the conversion of the first. It also takes over
    // the plot index, which therefore has to be set again.
    data.m_Plot1 = data.m_Plot0;
    data.m_Plot1.m_PlotIndex = 1;
    data.m_Plot1.m_YAxes[0].m_Min = -1234567; // wider tick labels below
    data.m_Plot1.m_YAxes[0].m_Max = 1234567;
    RecordingSurface surface;
    DiagramPainter painter;
    painter.SetZoom(data, 0.1);
    painter.Layout(data, surface, 800, 1000);
    KVDiagObj& upper = painter.Diagram(0);
    KVDiagObj& lower = painter.Diagram(1);
    // The wide labels of one diagram must move the left edge of both, or equal X values would not
    // stand above each other.
    EXPECT_EQ(upper.m_left, lower.m_left);
    EXPECT_EQ(upper.m_right, lower.m_right);
    // The height of 1000 is split at 500, with no gap between the outer rectangles.
    EXPECT_EQ(upper.OuterRect()[3], 500);
    EXPECT_EQ(lower.OuterRect()[2], 500);
    // The position marker has to follow the shared edge, not the one its diagram would have alone.
    EXPECT_EQ(upper.PositionMarker().m_left, upper.m_left);
}

} // namespace
