// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramPainter.h"

#include "diagram/AxisRanges.h"
#include "eval/ParserObj.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <wx/translation.h>

namespace {

// Draws a diagram record in two passes that share stored geometry. Layout measures the legend
// first, because its size decides how much of the area is left for the plots, then sets up one or
// two diagrams there. The drawing methods reuse that result, so zoom has to be applied before
// layout, and layout has to run before drawing. Both passes work through the graph list's current
// graph and each plot's axis cursors; the selected graph is noted at the start and selected again
// at the end.
constexpr int kLegendLeftOnTop = 20; // legend above the plots: its left edge

// An int from a 64-bit intermediate, clamped so that stored legend offsets
// far out of range cannot overflow the geometry.
int Clamped(int64_t v)
{
    // A quarter of the int maximum leaves headroom: sums of a few clamped values still fit in an
    // int.
    constexpr int64_t limit = std::numeric_limits<int>::max() / 4;
    return static_cast<int>(std::clamp<int64_t>(v, -limit, limit));
}

std::u16string Decimal(unsigned v)
{
    std::u16string text;
    // The loop runs at least once so that 0 gives "0" and not an empty text; 120 grows from the
    // right as "0", "20", "120".
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v);
    return text;
}

// Shifts the box by the given amounts. The legend's entries need no change, because their
// coordinates are relative to the legend's corner.
void Move(GraphObj& object, int left, int top)
{
    object.m_left += left;
    object.m_right += left;
    object.m_top += top;
    object.m_bottom += top;
}

} // namespace

DiagramPainter::DiagramPainter(ParserObj* evaluator)
    : m_evaluator(evaluator)
    , m_diagrams{KVDiagObj(evaluator), KVDiagObj(evaluator)}
{
}

std::u16string DiagramPainter::Translate(const char* text) const
{
    if (m_translate)
        return m_translate(text);
    std::u16string wide;
    // Widening byte by byte is right for ASCII, which the fixed captions are. The unsigned char
    // cast keeps a byte above 127 from being sign-extended.
    for (const char* p = text; *p; ++p)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return wide;
}

std::u16string DiagramPainter::AxisCaption(PlotRec& plot) const
{
    if (plot.m_Mode & PlotRec::kTitleIsCaption)
        return std::u16string(plot.m_Title.Text());
    plot.m_XCursor = 0;
    plot.m_YCursor = 0;
    std::u16string caption;
    if (plot.m_Conversion == PlotRec::kLocus)
        caption = Translate(wxTRANSLATE("X: Real "));
    else if (plot.m_XAxes[0].IsLog())
        caption = Translate(wxTRANSLATE("X: Logarithmic "));
    else
        caption = Translate(wxTRANSLATE("X: Linear "));
    static const char* const yParts[] = {wxTRANSLATE("Y: Real"),         wxTRANSLATE("Y: Imaginary"),
                                         wxTRANSLATE("Y: Absolute"),     wxTRANSLATE("Y: Absolute"),
                                         wxTRANSLATE("Y: Absolute, dB"), wxTRANSLATE("Y: Phase"),
                                         wxTRANSLATE("Y: Delay"),        wxTRANSLATE("Y: Imaginary")};
    // The table has entries for conversions 0 to 7; a higher value adds no Y kind to the caption
    // instead of reading past the end.
    if (plot.m_Conversion < 8)
        caption += Translate(yParts[plot.m_Conversion]);
    if (plot.m_YAxes[0].IsLog())
        caption += Translate(wxTRANSLATE(", log."));
    return caption;
}

std::u16string DiagramPainter::LegendText(const DiagDataObj& data, const GraphDataObj& graph, int shownY0,
                                          int shownY1) const
{
    // A lone Y axis 0 needs no index, so the entry is just "name". A graph on axis 1 gives "[1]
    // name", and with the second plot on and its axis 0 there, "[1,0] name".
    const bool second = data.HasSecondPlot();
    const bool bracket =
        shownY0 >= 2 || graph.m_YAxisIndex0 != 0 || (second && (shownY1 >= 2 || graph.m_YAxisIndex1 != 0));
    std::u16string text;
    if (bracket) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary.
        text = u"[";
        text += Decimal(graph.m_YAxisIndex0);
        if (second)
            text += m_listSeparator + Decimal(graph.m_YAxisIndex1);
        text += u"] ";
    }
    text += graph.Name();
    return text;
}

void DiagramPainter::SetZoom(const DiagDataObj& data, double zoom)
{
    m_diagrams[0].SetDiagramZoom(zoom);
    if (data.HasSecondPlot())
        m_diagrams[1].SetDiagramZoom(zoom);
}

void DiagramPainter::LayoutLegend(DiagDataObj& data, DiagramSurface& surface, int w, int h, int& margin, int& top)
{
    const bool onTop = (data.m_AutoMode & DiagDataBaseObj::kLegendOnTop) != 0;
    m_legendFont = m_diagrams[0].CreateFont(data.m_FontLegend);
    // Reset and AddItem measure text on the surface, so the legend font must be selected before
    // them. The font is a member because DrawLegend selects it again for drawing.
    surface.SetFont(&m_legendFont);
    const int shownY0 = CountShownYAxes(data.m_Plot0);
    const int shownY1 = CountShownYAxes(data.m_Plot1);
    m_legend.Reset(w - 2 * kLegendLeftOnTop, data.m_LegendFrame != 0, &m_diagrams[0], surface);
    // Entries are numbered from 1 in list order, which is the numbering the legend's highlight
    // compares with.
    int number = 1;
    for (const GraphDataObj& graph : data.m_Graphs.Graphs())
        m_legend.AddItem(number++, RVPStr(LegendText(data, graph, shownY0, shownY1).c_str()), graph.m_Color,
                         graph.m_Options, graph.m_Symbol, onTop, surface);

    const int gapX = static_cast<int>(0.02 * w);
    const int gapY = static_cast<int>(0.02 * h);
    if (onTop) {
        // Reset put the legend's top at 0, so its bottom is its height here. With h 1000 and a
        // legend 30 high the gap is 20: the legend takes 20 to 50 and the plots start at 50. This
        // must be read before Move shifts the box.
        top = gapY + m_legend.m_bottom;
        margin = gapX;
        Move(m_legend, kLegendLeftOnTop, gapY);
    } else {
        const int width = m_legend.m_right - m_legend.m_left;
        const int height = m_legend.m_bottom - m_legend.m_top;
        // LegX counts in 1/10000 of the width. Take w 1000, a legend 150 wide and gap 20: LegX 500
        // gives shift 50, the legend at 830 and a margin of 220, so the plots shrink. LegX -1000
        // keeps it at 830 but cuts the margin to 70, so the plots reach under it. LegX -3000 moves
        // it to 680 with margin 0.
        const int shift = Clamped(int64_t{data.m_LegX} * w / 10000);
        const int distance = std::max(width, -shift) + gapX;
        margin = width + shift <= 0 ? 0 : Clamped(int64_t{width} + shift + gapX);
        top = 0;
        // LegY moves the legend from its vertically centred place. The divisor doubles with two
        // plots, so with h 707 a LegY of 1000 shifts it by 100 for one plot and by 50 for two.
        const int64_t pageHeight = data.HasSecondPlot() ? 14140 : 7070;
        const int legendTop = Clamped(int64_t{h / 2 - height / 2} + int64_t{data.m_LegY} * h / pageHeight);
        Move(m_legend, w - distance, legendTop);
    }
    surface.SetFont(nullptr);
}

void DiagramPainter::Layout(DiagDataObj& data, DiagramSurface& surface, int width, int height, bool withDiagrams)
{
    GraphManagerObj& graphs = data.m_Graphs;
    // Index counts from 0 but SelectGraph from 1; 0 is kept to mean an empty list, for which
    // nothing is selected again at the end.
    const int current = graphs.HasGraphs() ? graphs.Graphs().Index() + 1 : 0;
    surface.SetTransparentText(true);
    int margin = 0;
    int top = 0;
    LayoutLegend(data, surface, width, height, margin, top);
    if (!withDiagrams)
        return;

    const bool second = data.HasSecondPlot();
    // A margin wider than the area gives the plots zero width, not a negative one.
    const int right = std::max(0, width - margin);
    // The strip above the plots is taken off before halving: height 600 with top 40 puts the split
    // at 320, so the plots take 40 to 320 and 320 to 600.
    const int split = top + (height - top) / 2;
    const int bottoms[2] = {second ? split : height, height};
    const int tops[2] = {top, split};
    for (int p = 0; p < (second ? 2 : 1); ++p) {
        KVDiagObj& diagram = m_diagrams[p];
        int area[4] = {0, right, tops[p], bottoms[p]};
        PlotRec& plot = data.Plot(p);
        const std::u16string caption = AxisCaption(plot);
        diagram.Setup(area, &graphs, &m_legend, &plot, data.m_FontAxis, data.m_FontTitle, data.m_FontAxisLabels,
                      data.m_Colour, m_evaluator, surface, caption.c_str(), p);
    }
    // The plot edges are known only after both diagrams are set up, so they are aligned in a
    // second step. Both crosshairs hold an area of their own and must get the same edges, or they
    // would no longer match the plot.
    if (second) {
        KVDiagObj& upper = m_diagrams[0];
        KVDiagObj& lower = m_diagrams[1];
        const int left = std::max(upper.m_left, lower.m_left);
        const int edge = std::min(upper.m_right, lower.m_right);
        for (KVDiagObj* diagram : {&upper, &lower}) {
            const int t = diagram->m_top;
            const int b = diagram->m_bottom;
            diagram->SetArea(left, edge, t, b);
            diagram->PositionMarker().SetArea(left, edge, t, b);
            diagram->DifferenceMarker().SetArea(left, edge, t, b);
        }
    }
    if (current > 0)
        graphs.SelectGraph(current);
}

int DiagramPainter::EqualScaleCorrection(const DiagDataObj& data)
{
    if (!data.m_Plot0.m_SameXAndYScale)
        return 0;
    return m_diagrams[0].GetEqualScaleCorrection();
}

void DiagramPainter::DrawPicture(DiagDataObj& data, DiagramSurface& surface)
{
    const bool second = data.HasSecondPlot();
    surface.SetTransparentText(true);
    m_diagrams[0].DrawAxes(surface, true);
    if (second)
        m_diagrams[1].DrawAxes(surface, true);

    GraphManagerObj& graphs = data.m_Graphs;
    // Without graphs the picture is the axes alone.
    if (!graphs.HasGraphs())
        return;
    const int current = graphs.Graphs().Index() + 1;
    for (int n = 1; n <= graphs.GraphCount(); ++n) {
        graphs.SelectGraph(n);
        // Post-processing works on the selected graph, so it has to follow SelectGraph and come
        // before the drawing.
        if (m_evaluator)
            graphs.ApplyPostProcessing(*m_evaluator);
        const GraphDataObj& graph = graphs.CurrentGraph();
        for (int p = 0; p < (second ? 2 : 1); ++p) {
            const uint16_t shownIn = p == 1 ? GraphDataObj::kOptDiagram2 : GraphDataObj::kOptDiagram1;
            PlotRec& plot = data.Plot(p);
            const unsigned xAxis = p == 1 ? graph.m_XAxisIndex1 : graph.m_XAxisIndex0;
            const unsigned yAxis = p == 1 ? graph.m_YAxisIndex1 : graph.m_YAxisIndex0;
            // DrawGraph is given only a colour; the axes reach it through the plot's cursors, and
            // the graph through the list's current one. An index outside the axis array leaves the
            // cursor where it was.
            if (xAxis < PlotRec::kAxes)
                plot.m_XCursor = xAxis;
            if (yAxis < PlotRec::kAxes)
                plot.m_YCursor = yAxis;
            if (graph.m_Options & shownIn)
                m_diagrams[p].DrawGraph(graph.m_Color, surface);
        }
    }
    // The drawing walks the list; the graph the user chose stays current.
    graphs.SelectGraph(current);
    // The loop left the evaluator set for the last graph, so post-processing is applied once more
    // for the graph that is current again.
    if (m_evaluator)
        graphs.ApplyPostProcessing(*m_evaluator);
}

void DiagramPainter::DrawLegend(DiagramSurface& surface, DiagramColour textColour, DiagramColour background,
                                bool printing)
{
    // Layout deselected the font when it finished, so it is selected again here; the entries'
    // character offsets fit only the font they were measured with.
    surface.SetFont(&m_legendFont);
    m_legend.Draw(surface, textColour, background, printing);
    surface.SetFont(nullptr);
}

void DiagramPainter::DrawMarkers(const DiagDataObj& data, DiagramSurface& surface) const
{
    m_diagrams[0].DrawDecorations(surface);
    if (data.HasSecondPlot())
        m_diagrams[1].DrawDecorations(surface);
}

void DiagramPainter::Paint(DiagDataObj& data, DiagramSurface& surface, int width, int height, double zoom,
                           bool printing, bool withLegend)
{
    SetZoom(data, zoom);
    Layout(data, surface, width, height);
    DrawPicture(data, surface);
    if (withLegend)
        DrawLegend(surface, data.m_FontLegend.m_colour, data.m_Colour, printing);
}
