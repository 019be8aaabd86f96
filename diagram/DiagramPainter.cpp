// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramPainter.h"

#include "eval/ParserObj.h"

#include <algorithm>

namespace {

constexpr DiagramColour kBlack = 0;
constexpr int kLegendGap = 20; // between the legend and the drawing's edge

} // namespace

DiagramPainter::DiagramPainter(ParserObj* evaluator)
    : m_evaluator(evaluator)
    , m_diagrams{KVDiagObj(evaluator), KVDiagObj(evaluator)}
{
}

void DiagramPainter::LayoutLegend(DiagDataObj& data, DiagramSurface& surface, int width, int height)
{
    const bool onTop = (data.m_AutoMode & DiagDataBaseObj::kLegendOnTop) != 0;
    m_legendFont = m_diagrams[0].CreateFont(data.m_FontLegend);
    surface.SetFont(&m_legendFont);
    m_legend.Reset(width - 2 * kLegendGap, data.m_LegendFrame != 0, &m_diagrams[0], surface);
    GraphManagerObj& graphs = data.m_Graphs;
    int number = 1;
    for (const GraphDataObj& graph : graphs.Graphs())
        m_legend.AddItem(number++, graph.Name(), graph.m_Color, graph.m_Options, graph.m_Symbol, onTop, surface);
    // Place it: centred above the plots, or top right beside them.
    const int w = m_legend.m_right - m_legend.m_left;
    const int h = m_legend.m_bottom - m_legend.m_top;
    const int x = onTop ? std::max(0, (width - w) / 2) : std::max(0, width - w - kLegendGap);
    const int y = onTop ? kLegendGap / 2 : std::min(kLegendGap, std::max(0, height - h));
    m_legend.m_left += x;
    m_legend.m_right += x;
    m_legend.m_top += y;
    m_legend.m_bottom += y;
    surface.SetFont(nullptr);
}

void DiagramPainter::DrawGraphs(DiagDataObj& data, KVDiagObj& diagram, int plotIndex, DiagramSurface& surface)
{
    GraphManagerObj& graphs = data.m_Graphs;
    PlotRec& plot = data.Plot(plotIndex);
    const uint16_t visible = plotIndex == 1 ? GraphDataObj::kOptDiagram2 : GraphDataObj::kOptDiagram1;
    for (int n = 1; n <= graphs.GraphCount(); ++n) {
        graphs.SelectGraph(n);
        GraphDataObj& graph = graphs.CurrentGraph();
        if (!(graph.m_Options & visible))
            continue;
        const unsigned xAxis = plotIndex == 1 ? graph.m_XAxisIndex1 : graph.m_XAxisIndex0;
        const unsigned yAxis = plotIndex == 1 ? graph.m_YAxisIndex1 : graph.m_YAxisIndex0;
        if (xAxis < PlotRec::kAxes)
            plot.m_XCursor = xAxis;
        if (yAxis < PlotRec::kAxes)
            plot.m_YCursor = yAxis;
        if (m_evaluator)
            graphs.ApplyPostProcessing(*m_evaluator);
        diagram.DrawGraph(graph.m_Color, surface);
    }
}

void DiagramPainter::Paint(DiagDataObj& data, DiagramSurface& surface, int width, int height, double zoom,
                           bool printing, bool withLegend)
{
    GraphManagerObj& graphs = data.m_Graphs;
    const int current = graphs.HasGraphs() ? graphs.Graphs().Index() + 1 : 0;
    for (KVDiagObj& diagram : m_diagrams)
        diagram.SetDiagramZoom(zoom);
    LayoutLegend(data, surface, width, height);

    const bool onTop = (data.m_AutoMode & DiagDataBaseObj::kLegendOnTop) != 0;
    const bool hasLegend = !m_legend.Entries().empty();
    int top = onTop && hasLegend ? m_legend.m_bottom + kLegendGap / 2 : 0;
    const int right = !onTop && hasLegend ? m_legend.m_left - kLegendGap : width;
    const int plots = data.HasSecondPlot() ? 2 : 1;
    const int each = (height - top) / plots;
    for (int p = 0; p < plots; ++p) {
        KVDiagObj& diagram = m_diagrams[p];
        int area[4] = {0, right, top, top + each};
        PlotRec& plot = data.Plot(p);
        diagram.Setup(area, &graphs, &m_legend, &plot, data.m_FontAxis, data.m_FontTitle, data.m_FontAxisLabels,
                      data.m_Colour, m_evaluator, surface, plot.m_Title.Text(), p);
        diagram.DrawAxes(surface, true);
        DrawGraphs(data, diagram, p, surface);
        top += each;
    }
    if (current > 0)
        graphs.SelectGraph(current);
    if (withLegend)
        DrawLegend(surface, data.m_Colour, printing);
}

void DiagramPainter::DrawLegend(DiagramSurface& surface, DiagramColour background, bool printing)
{
    surface.SetFont(&m_legendFont);
    m_legend.Draw(surface, kBlack, background, printing);
    surface.SetFont(nullptr);
}
