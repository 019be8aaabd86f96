// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/KVDiagObj.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

std::string Utf8(const RVPStr& text)
{
    return RecordingSurface::Utf8(text.View());
}

std::string Number(double v)
{
    RVPStr text;
    ZahlFormatObj().FormatNumber(text, v, 0, 0);
    return Utf8(text);
}

class DiagramFixture : public testing::Test {
protected:
    DiagramFixture()
    {
        SetDefaultAxes(m_plot);
        m_plot.m_XAxes[0].m_Min = 0;
        m_plot.m_XAxes[0].m_Max = 29;
        m_plot.m_YAxes[0].m_Min = 0;
        m_plot.m_YAxes[0].m_Max = 100;
    }

    void AddGraph(unsigned n, const std::function<double(unsigned)>& x, const std::function<double(unsigned)>& y,
                  int style = 1, int symbol = 1)
    {
        GraphDataObj graph;
        graph.SetCount(n);
        for (unsigned i = 0; i < n; ++i) {
            graph.XData()[i] = x(i);
            graph.YData()[i] = Cpx(y(i));
        }
        graph.m_Style = static_cast<int16_t>(style);
        graph.m_Symbol = static_cast<int16_t>(symbol);
        graph.m_Options = GraphDataObj::kOptDiagram1;
        m_graphs.AddGraph(graph, false);
        m_graphs.SelectGraph(m_graphs.GraphCount());
    }

    void SetUpDiagram()
    {
        int area[4] = {0, 1000, 0, 800};
        m_diagram.Setup(area, &m_graphs, &m_legend, &m_plot, FontRec{}, FontRec{}, FontRec{}, 0xFFFFFF, nullptr,
                        m_surface, u"", 0);
        m_surface.m_calls.clear();
        m_plot.m_XCursor = m_plot.m_YCursor = 0;
    }

    PlotRec m_plot;
    GraphManagerObj m_graphs;
    FunkMenueObj m_legend;
    KVDiagObj m_diagram;
    RecordingSurface m_surface;
};

// A peak at index 12 over 30 points.
double Peak(unsigned i)
{
    return 50.0 - std::fabs(12.0 - i);
}

struct MoveCase {
    int code;
    int px;
    unsigned expected;
    bool changed;
};

TEST_F(DiagramFixture, MarkerMovesByEveryCode)
{
    AddGraph(
        30, [](unsigned i) { return i; }, Peak);
    SetUpDiagram();
    const MoveCase steps[] = {
        {KVDiagObj::kPreviousPoint, 0, 0, false}, // nothing before the first point
        {KVDiagObj::kNextPoint, 0, 1, true},
        {KVDiagObj::kLastPoint, 0, 29, true},
        {KVDiagObj::kNextPoint, 0, 29, false}, // nothing after the last
        {KVDiagObj::kTenBack, 0, 19, true},
        {KVDiagObj::kTenOn, 0, 29, true}, // fewer than ten follow
        {KVDiagObj::kFirstPoint, 0, 0, true},
        {KVDiagObj::kTenBack, 0, 0, false},
        {KVDiagObj::kMaximum, 0, 12, true},
        {KVDiagObj::kMinimum, 0, 29, true},
        {KVDiagObj::kFirstPoint, 0, 0, true},
        {KVDiagObj::kTenOn, 0, 10, true},
        {KVDiagObj::kTenBack, 0, 0, true}, // index 10 goes to 0
        {KVDiagObj::kNextExtremum, 0, 12, true},
        {KVDiagObj::kNextExtremum, 0, 12, false}, // from the peak the search starts again and finds it
        {KVDiagObj::kAtPixel, -50, 0, true}, // left of the area: the axis minimum
        {KVDiagObj::kAtPixel, 5000, 29, true}, // right of it: the maximum, else the last point
        {KVDiagObj::kRefresh, 0, 29, true},
        {11, 0, 29, false}, // no such code
        {-1, 0, 29, false},
    };
    for (const MoveCase& s : steps) {
        EXPECT_EQ(m_diagram.MoveMarker(s.code, s.px), s.changed) << "code " << s.code;
        EXPECT_EQ(m_diagram.MarkerIndex(), s.expected) << "code " << s.code;
    }
    // A pixel inside the area: the first point at or beyond its X.
    m_plot.m_XCursor = 0;
    EXPECT_TRUE(m_diagram.MoveMarker(KVDiagObj::kAtPixel, m_diagram.XToPixel(6.5)));
    EXPECT_EQ(m_diagram.MarkerIndex(), 7u);
    // The same point again redraws only when the crosshair was hidden.
    EXPECT_FALSE(m_diagram.MoveMarker(KVDiagObj::kAtPixel, m_diagram.XToPixel(6.5)));
    m_diagram.PositionMarker().Erase();
    EXPECT_TRUE(m_diagram.MoveMarker(KVDiagObj::kAtPixel, m_diagram.XToPixel(6.5)));
}

TEST_F(DiagramFixture, ExtremumSearchOnAMonotonicGraphEndsAtTheFirstPoint)
{
    AddGraph(
        30, [](unsigned i) { return i; }, [](unsigned i) { return 2.0 * i; });
    SetUpDiagram();
    m_diagram.MoveMarker(KVDiagObj::kLastPoint, 0);
    EXPECT_TRUE(m_diagram.MoveMarker(KVDiagObj::kNextExtremum, 0));
    EXPECT_EQ(m_diagram.MarkerIndex(), 0u);
}

TEST_F(DiagramFixture, ReadoutsShowThePointAndTheDifferences)
{
    AddGraph(
        30, [](unsigned i) { return i; }, Peak);
    SetUpDiagram();
    m_diagram.MoveMarker(KVDiagObj::kNextPoint, 0);
    EXPECT_EQ(Utf8(m_diagram.PositionReadout()), " X:" + Number(1) + ", Y:" + Number(39));
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "");
    // The crosshair sits on the point's pixel, in the graph's colour.
    EXPECT_EQ(m_diagram.PositionMarker().GetX(), m_diagram.XToPixel(1));
    EXPECT_EQ(m_diagram.PositionMarker().GetColour(), m_graphs.CurrentGraph().m_Color);

    m_diagram.SetHelperMarker(true);
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "dX:" + Number(0) + ", dY:" + Number(0));
    m_diagram.MoveMarker(KVDiagObj::kTenOn, 0);
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "dX:" + Number(10) + ", dY:" + Number(10) + ", dY/dX:" + Number(1));
    m_diagram.UpdateMarkerText(true);
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "");

    // Both crosshairs are decorations drawn over the picture, nothing else.
    m_diagram.UpdateMarkerText(false);
    m_diagram.DrawDecorations(m_surface);
    EXPECT_FALSE(m_surface.Calls("line ").empty());
    EXPECT_TRUE(m_surface.Calls("lines ").empty());

    m_diagram.SetHelperMarker(false);
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "");
    EXPECT_EQ(Utf8(m_diagram.PositionReadout()), " X:" + Number(11) + ", Y:" + Number(49));
}

TEST_F(DiagramFixture, AReferenceOutsideTheAreaCountsAsHidden)
{
    AddGraph(
        30, [](unsigned i) { return i; }, [](unsigned i) { return i == 0 ? 1e6 : 10.0; });
    m_plot.m_XAxes[0].m_Min = 1; // point 0 lies left of the area and far above it
    SetUpDiagram();
    m_diagram.SetHelperMarker(true);
    EXPECT_FALSE(m_diagram.DifferenceMarker().IsShown());
    EXPECT_EQ(Utf8(m_diagram.DifferenceReadout()), "");
    EXPECT_NE(Utf8(m_diagram.PositionReadout()), "");
}

TEST_F(DiagramFixture, ZeroPointGraphsAreSkipped)
{
    AddGraph(
        0, [](unsigned) { return 0; }, [](unsigned) { return 0; }, 2, 0);
    SetUpDiagram();
    for (int code = 0; code <= 10; ++code)
        EXPECT_FALSE(m_diagram.MoveMarker(code, 100));
    m_diagram.SetHelperMarker(true);
    m_diagram.UpdateMarkerText(false);
    m_diagram.DrawGraph(0, m_surface);
    EXPECT_TRUE(m_surface.m_calls.empty());
    EXPECT_EQ(Utf8(m_diagram.PositionReadout()), "");
}

TEST_F(DiagramFixture, GraphLinesMarksAndSymbols)
{
    // 21 points on 0..20 over X 0..29: a thin line, marks, and symbols.
    AddGraph(
        21, [](unsigned i) { return i; }, [](unsigned i) { return 2.0 * i + 10; }, 2, 0);
    m_diagram.SetDiagramZoom(0.05); // line width 1, symbol size 3
    SetUpDiagram();
    m_diagram.DrawGraph(0x0000FF, m_surface);
    EXPECT_EQ(m_surface.Calls("lines ").size(), 1u);
    EXPECT_EQ(m_surface.Calls("lines 21:").size(), 1u);
    // No mark on the first point: it lies on the area's left edge.
    EXPECT_EQ(m_surface.Calls("rect ").size(), 20u);
    // Symbols more than a twentieth of the span apart: every second point
    // from the third on, 18 strokes each.
    EXPECT_EQ(m_surface.Calls("line ").size(), 10u * 18u);
    EXPECT_EQ(m_surface.GetPen(), DiagramPen{});
}

TEST_F(DiagramFixture, PointsFarBeyondTheAxisAreNotDrawn)
{
    AddGraph(
        5, [](unsigned i) { return 200.0 + i; }, [](unsigned) { return 5.0; }, 2, 0);
    SetUpDiagram();
    m_diagram.DrawGraph(0, m_surface);
    EXPECT_TRUE(m_surface.m_calls.empty());
}

TEST_F(DiagramFixture, ADegenerateLogarithmicGraphDrawsNoSpacedSymbols)
{
    // First and last X equal on a logarithmic X axis: the spacing step is 1.
    m_plot.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
    m_plot.m_XAxes[0].m_Min = 1;
    m_plot.m_XAxes[0].m_Max = 100;
    AddGraph(
        10, [](unsigned i) { return i == 5 ? 20.0 : 10.0; }, [](unsigned i) { return 10.0 + i; }, 1, 0);
    m_diagram.SetDiagramZoom(0.05); // a thin line: its segments go out as polylines
    SetUpDiagram();
    m_diagram.DrawGraph(0, m_surface);
    EXPECT_FALSE(m_surface.Calls("lines ").empty()); // the line is drawn
    EXPECT_TRUE(m_surface.Calls("line ").empty()); // no symbols
}

TEST_F(DiagramFixture, SelectingTheNextGraphWrapsAndHighlightsTheLegend)
{
    AddGraph(
        3, [](unsigned i) { return i; }, Peak);
    AddGraph(
        3, [](unsigned i) { return i; }, Peak);
    SetUpDiagram();
    EXPECT_FALSE(m_diagram.SelectGraph(-1, 0xFF)); // from the last graph to the first
    EXPECT_EQ(m_graphs.Graphs().Index(), 0);
    EXPECT_EQ(m_legend.GetHighlight(), 1);
    EXPECT_TRUE(m_diagram.SelectGraph(-1, 0xFF));
    EXPECT_EQ(m_legend.GetHighlight(), 2);
    EXPECT_TRUE(m_diagram.SelectGraph(0, 0xFF)); // 0 counts as 1
    EXPECT_EQ(m_legend.GetHighlight(), 1);
    EXPECT_TRUE(m_diagram.SelectGraph(9, 0xFF)); // beyond the count: nothing selected
    EXPECT_EQ(m_graphs.Graphs().Index(), 0);
    EXPECT_EQ(m_legend.GetHighlight(), 1);
}

} // namespace
