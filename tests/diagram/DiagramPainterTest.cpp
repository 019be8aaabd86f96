// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramPainter.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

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
    data.m_Graphs.SelectGraph(2);
    RecordingSurface surface;
    DiagramPainter painter;
    painter.Paint(data, surface, 1000, 800, 0.05, true);

    const KVDiagObj& upper = painter.Diagram(0);
    const KVDiagObj& lower = painter.Diagram(1);
    EXPECT_LT(upper.m_bottom, 400);
    EXPECT_GE(lower.m_top, 400);
    const std::vector<std::string> lines = surface.Calls("lines ");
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
    painter.Paint(data, surface, 1000, 800, 0.05, false);
    const FunkMenueObj& legend = painter.Legend();
    // Both entries in one row above the plot.
    EXPECT_EQ(legend.Entries()[0].m_top, legend.Entries()[1].m_top);
    EXPECT_GT(painter.Diagram(0).m_top, legend.m_bottom);
}

} // namespace
