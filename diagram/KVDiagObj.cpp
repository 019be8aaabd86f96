// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/KVDiagObj.h"

#include "diagram/AxisRanges.h"
#include "diagram/GraphSymbol.h"
#include "diagram/PixelMath.h"
#include "eval/ParserObj.h"

#include <cmath>

// Draws the current graph of a graph list into an axis system and keeps a marker index that both
// crosshairs and their readouts follow. Setup binds the window's data and lays out the plot area
// before drawing or marker moves make sense. Drawing, marker moves and readouts take their points
// through one conversion helper, so a crosshair sits on the curve as drawn. SelectGraphAxes points
// the plot's shared axis cursors at the graph before a marker is mapped to pixels, while DrawGraph
// relies on its caller for that. Marker moves end in UpdateMarkerText, which reads the index and
// the stored reference point.
KVDiagObj::KVDiagObj(ParserObj* evaluator, int readoutFormat)
    : m_evaluator(evaluator)
    , m_readoutFormat(readoutFormat)
{
    SetDiagramZoom(1.0);
}

void KVDiagObj::SetDiagramZoom(double zoom)
{
    SetZoom(zoom);
    m_position.SetZoom(zoom);
    m_difference.SetZoom(zoom);
    m_lineWidth = TruncClamped(20.0 * zoom, 1, kPixelLimit, 1);
    m_symbolSize = TruncClamped(70.0 * zoom, 1, kPixelLimit, 1);
}

void KVDiagObj::Setup(int (&area)[4], GraphManagerObj* graphs, FunkMenueObj* legend, PlotRec* plot,
                      const FontRec& axisFont, const FontRec& titleFont, const FontRec& axisLabelFont,
                      DiagramColour background, ParserObj* evaluator, DiagramSurface& surface, const char16_t* caption,
                      int plotIndex)
{
    m_plotIndex = plotIndex;
    m_graphs = graphs;
    m_legend = legend;
    m_markerIndex = 0;
    if (caption)
        SetCaption(caption);
    // The fallback only formats this layout. A null evaluator leaves the one bound earlier in
    // place, so the readouts go on using it.
    const ZahlFormatObj fallback;
    const ZahlFormatObj& format = evaluator ? static_cast<const ZahlFormatObj&>(*evaluator) : fallback;
    if (evaluator)
        m_evaluator = evaluator;
    Layout(area, plot, axisFont, titleFont, axisLabelFont, background, format,
           plot ? static_cast<unsigned>(plot->m_Mode) : 0u, plot ? plot->m_NumDigits : 3, surface);
    // This has to follow Layout, because the markers are bounded by the plot area that the layout
    // leaves, not by the area passed in.
    m_position.Setup(m_left, m_right, m_top, m_bottom, 0);
    m_difference.Setup(m_left, m_right, m_top, m_bottom, 0);
}

// The stored X goes in through x and the conversion may replace it, so callers must map x and the
// returned value together. There is no range check: i must be below Points().
double KVDiagObj::Displayed(const GraphDataObj& graph, unsigned i, double& x) const
{
    x = graph.XData()[i];
    return ConvertYValue(*m_plot, graph.YData()[i], x);
}

// A graph carries one pair of axis numbers for each plot, chosen here by m_plotIndex. A number
// outside the plot's axes leaves that cursor where it was. The mapping between pixels and values
// uses the cursors, so this comes before it.
void KVDiagObj::SelectGraphAxes(const GraphDataObj& graph)
{
    const unsigned xAxis = m_plotIndex == 1 ? graph.m_XAxisIndex1 : graph.m_XAxisIndex0;
    const unsigned yAxis = m_plotIndex == 1 ? graph.m_YAxisIndex1 : graph.m_YAxisIndex0;
    if (xAxis < PlotRec::kAxes)
        m_plot->m_XCursor = xAxis;
    if (yAxis < PlotRec::kAxes)
        m_plot->m_YCursor = yAxis;
}

void KVDiagObj::DrawGraph(DiagramColour colour, DiagramSurface& surface)
{
    if (!m_graphs || !m_plot)
        return;
    const GraphDataObj& graph = m_graphs->CurrentGraph();
    const unsigned n = graph.Points();
    const bool bold = (graph.m_Options & GraphDataObj::kOptBold) != 0;
    surface.SetPen({colour, bold ? m_sizes.wideLineWidth : m_lineWidth, DiagramPenStyle::Solid});
    const AchsenRec& xAxis = m_plot->CurrentX();
    const double r = xAxis.m_Max - xAxis.m_Min;
    // Points are kept up to three axis lengths beyond either end, so lines still leave the plot at
    // the right slope while far-off values stay out. An axis from 0 to 10 admits X between -30 and
    // 40.
    const double lo = xAxis.m_Min - 3.0 * r;
    const double hi = xAxis.m_Max + 3.0 * r;
    // Bit 4 asks for a spline and is masked off; the rest selects marks (0), lines (1) or both
    // (2). Style 6 therefore means marks joined by a spline.
    const int style = graph.m_Style & ~4;
    const bool marked = style == 0 || style == 2;
    const bool connected = style == 1 || style == 2;
    const bool spline = (graph.m_Style & 4) != 0;
    // At zoom 1 the mark starts 40 before the point and is 81 wide, which centres it on the
    // point's pixel.
    const int markOffset = TruncClamped(40.0 * m_zoom, 0, kPixelLimit);
    const int markSize = TruncClamped(80.0 * m_zoom + 1.0, 1, kPixelLimit);

    bool started = false;
    for (unsigned i = 0; i < n; ++i) {
        double x;
        const double y = Displayed(graph, i, x);
        // Written as a negated range test so that a NaN X is skipped too. A skipped point does not
        // break the line: its neighbours are joined directly.
        if (!(lo < x && x < hi))
            continue;
        // Mapped once for the mark and the line.
        const DiagramPoint p{XToPixel(x), YToPixel(y)};
        if (!started) {
            MoveToPixel(p, spline);
            started = true;
        }
        if (marked && m_left + 2 <= p.x && p.x <= m_right - 2 && m_top + 2 <= p.y && p.y <= m_bottom - 2)
            surface.DrawRectangle(p.x - markOffset, p.y - markOffset, markSize, markSize);
        if (connected)
            LineToPixel(surface, p);
    }
    // Without an accepted point no path was begun, so there is nothing to flush.
    if (started)
        FlushCurve(surface);
    if (graph.m_Symbol != 1)
        DrawSymbols(graph, surface, lo, hi);
    surface.SetPen({});
}

// Spreads identifying symbols along the curve at about a twentieth of its X span, measured in
// stored X and not in the displayed one. The window lo to hi is the one DrawGraph used for the
// line.
void KVDiagObj::DrawSymbols(const GraphDataObj& graph, DiagramSurface& surface, double lo, double hi)
{
    const unsigned n = graph.Points();
    // A single point has no spacing to go by; a zero-point graph nothing to mark.
    if (n < 2)
        return;
    const double* X = graph.XData();
    const bool logSpacing = m_plot->m_Conversion == PlotRec::kLocus || m_plot->CurrentX().IsLog();
    double step = 0.0;
    double logStep = 0.0;
    if (logSpacing) {
        // This is the mean ratio between neighbouring points, so log(X[i] / last) / logStep counts
        // point steps since the last symbol. With 101 points from 1 to 100, logStep is about 0.046
        // and twentieth is 5, giving a symbol about every sixth point. Falling X works as well,
        // since both logarithms are then negative. An end at or below zero leaves step 0, which
        // the test below rejects.
        if (X[n - 1] > 0.0 && X[0] > 0.0)
            step = std::exp(std::log(X[n - 1] / X[0]) / (n - 1));
        logStep = std::log(step);
        // First and last X equal (step 1) or a span lost in rounding: no
        // spacing can be told, so the graph gets no spaced symbols.
        if (!(step > 0.0) || !std::isfinite(logStep) || logStep == 0.0)
            return;
    } else {
        step = X[n - 1] - X[0];
    }
    // Counted from 1 like the number SelectGraph highlights in the legend, so the symbol and the
    // legend entry agree.
    const int graphNumber = m_graphs->Graphs().Index() + 1;
    const unsigned twentieth = n / 20;
    double last = X[0];
    for (unsigned i = 0; i < n; ++i) {
        double x;
        const double y = Displayed(graph, i, x);
        if (!(lo < x && x < hi))
            continue;
        bool spaced;
        if (logSpacing)
            spaced = last > 0.0 && X[i] > 0.0 && std::log(X[i] / last) / logStep > twentieth;
        else
            spaced = (X[i] - last) * 20.0 > step;
        if (!spaced)
            continue;
        const int px = XToPixel(x);
        const int py = YToPixel(y);
        if (m_left + m_symbolSize <= px && px <= m_right - m_symbolSize && m_top + m_symbolSize <= py &&
            py <= m_bottom - m_symbolSize)
            DrawSymbol(surface, px, py, graphNumber, m_symbolSize);
        // Moved on even when the symbol was left out for lying too near the border, so the spacing
        // does not depend on what fits.
        last = X[i];
    }
}

// With an explicit n the result is true even if the list refuses the number; only the legend
// highlight is then skipped. False means that there was no graph or that stepping on wrapped to
// the first.
bool KVDiagObj::SelectGraph(int n, DiagramColour legendColour)
{
    if (!m_graphs || !m_graphs->HasGraphs())
        return false;
    bool result = true;
    if (n == -1) {
        if (!m_graphs->SelectGraph(-1)) {
            m_graphs->SelectGraph(1);
            result = false;
        }
        if (m_legend)
            m_legend->Highlight(m_graphs->Graphs().Index() + 1, legendColour);
    } else {
        if (n <= 0)
            n = 1;
        if (m_graphs->SelectGraph(n) && m_legend)
            m_legend->Highlight(n, legendColour);
    }
    // Post-processing comes before the marker is placed again, because MoveMarker reads the
    // graph's values.
    if (m_evaluator)
        m_graphs->ApplyPostProcessing(*m_evaluator);
    if (m_position.IsShown())
        MoveMarker(kRefresh, 0);
    return result;
}

// The marker index is not adjusted here. A later refresh through MoveMarker, or SetHelperMarker,
// pulls it back into the new current graph's range.
bool KVDiagObj::DeleteCurrentGraph()
{
    if (m_graphs)
        m_graphs->DeleteCurrentGraph();
    return true;
}

bool KVDiagObj::MoveMarker(int code, int px)
{
    if (!m_graphs || !m_plot || !m_graphs->HasGraphs() || code < kNextPoint || code > kNextExtremum)
        return false;
    const GraphDataObj& graph = m_graphs->CurrentGraph();
    const unsigned n = graph.Points();
    // An empty graph must leave here, since the unsigned n - 1 used below would wrap around.
    if (n == 0)
        return false;
    SelectGraphAxes(graph);
    const unsigned old = m_markerIndex;
    unsigned& index = m_markerIndex;
    auto value = [&](unsigned i) {
        double x;
        return Displayed(graph, i, x);
    };
    switch (code) {
    case kNextPoint:
        if (index < n - 1)
            ++index;
        break;
    case kPreviousPoint:
        if (index > 0)
            --index;
        break;
    case kFirstPoint:
        index = 0;
        break;
    case kLastPoint:
        index = n - 1;
        break;
    case kMinimum:
    case kMaximum: {
        index = 0;
        double best = value(0);
        for (unsigned i = 1; i < n; ++i) {
            const double v = value(i);
            // The strict comparison keeps the first of several equal extremes.
            if (code == kMinimum ? v < best : v > best) {
                index = i;
                best = v;
            }
        }
        break;
    }
    case kTenOn:
        // Stops at the last point: with 15 points, index 3 goes to 13 and index 7 to 14.
        index = index + 10 < n ? index + 10 : n - 1;
        break;
    case kTenBack:
        index = index > 10 ? index - 10 : 0;
        break;
    case kAtPixel: {
        const AchsenRec& xAxis = m_plot->CurrentX();
        const double target = px > m_right ? xAxis.m_Max : px < m_left ? xAxis.m_Min : PixelToX(px);
        const bool locus = m_plot->m_Conversion == PlotRec::kLocus;
        // Falls back to the last point when none reaches the target. The search takes the first
        // point at or beyond it, not the nearest: for X 0, 1, 2, 3 and target 1.4 it picks index
        // 2. Under the locus conversion the real part of the stored value is compared instead, and
        // the first one at or below the target wins.
        index = n - 1;
        for (unsigned i = 0; i < n; ++i)
            if (locus ? graph.YData()[i].m_re <= target : graph.XData()[i] >= target) {
                index = i;
                break;
            }
        break;
    }
    case kNextExtremum: {
        if (n < 3)
            break;
        // The search goes from behind the marker to the end, then once more from point 1. For
        // values 1, 3, 2, 4, 0 repeated moves from index 0 visit 1, 2, 3 and then 1 again. Both
        // searches start at 1 or later, which keeps i - 1 valid. Flat tops do not count, and
        // without any extremum the marker goes to point 0.
        const unsigned start = index < n - 2 ? index : 0;
        index = 0;
        auto search = [&](unsigned from) {
            for (unsigned i = from; i + 1 < n; ++i) {
                const double a = value(i - 1), b = value(i), c = value(i + 1);
                if ((a < b && c < b) || (a > b && c > b)) {
                    index = i;
                    return true;
                }
            }
            return false;
        };
        if (!search(start + 1))
            search(1);
        break;
    }
    default: // kRefresh
        break;
    }
    // A refresh must place the crosshair even at an unchanged index, because the graph or its axes
    // may differ. A pixel move must do so while the crosshair is not visible, or a click on the
    // current point would not bring it up.
    if (index == old && code != kRefresh && !(code == kAtPixel && !m_position.IsVisible()))
        return false;
    // Needed for a refresh after a change to a graph with fewer points.
    if (index > n - 1)
        index = n - 1;
    double x;
    const double y = Displayed(graph, index, x);
    m_position.Erase();
    m_position.SetColour(graph.m_Color);
    m_position.SetPosition(XToPixel(x), YToPixel(y));
    UpdateMarkerText(false);
    return true;
}

// Both crosshairs are erased first, and the difference one is placed again only when switched on;
// UpdateMarkerText then picks the readout by whether it is shown.
void KVDiagObj::SetHelperMarker(bool on)
{
    m_position.Erase();
    m_difference.Erase();
    if (!m_graphs || !m_plot || !m_graphs->HasGraphs() || m_graphs->CurrentGraph().Points() == 0) {
        UpdateMarkerText(true);
        return;
    }
    const GraphDataObj& graph = m_graphs->CurrentGraph();
    SelectGraphAxes(graph);
    if (m_markerIndex >= graph.Points())
        m_markerIndex = graph.Points() - 1;
    double x;
    const double y = Displayed(graph, m_markerIndex, x);
    const int px = XToPixel(x);
    const int py = YToPixel(y);
    if (on) {
        // The reference keeps the stored X but the displayed Y, the same pair UpdateMarkerText
        // subtracts from.
        m_referenceX = graph.XData()[m_markerIndex];
        m_referenceY = y;
        m_difference.SetPosition(px, py);
    }
    m_position.SetPosition(px, py);
    UpdateMarkerText(false);
}

RVPStr KVDiagObj::Format(double v) const
{
    RVPStr text;
    const ZahlFormatObj fallback;
    const ZahlFormatObj& format = m_evaluator ? static_cast<const ZahlFormatObj&>(*m_evaluator) : fallback;
    format.FormatNumber(text, v, m_readoutFormat, 0);
    return text;
}

// Rebuilds one readout at a time. Without the difference crosshair the position text is made and
// the difference text emptied; with it only the difference text changes and the position text
// keeps its last content.
void KVDiagObj::UpdateMarkerText(bool clear)
{
    const bool haveGraph =
        m_graphs && m_plot && m_graphs->HasGraphs() && m_markerIndex < m_graphs->CurrentGraph().Points();
    const ZahlFormatObj fallback;
    const char16_t* sep = m_evaluator ? m_evaluator->ListSeparator() : fallback.ListSeparator();
    double y = 0.0;
    double pointX = 0.0;
    if (haveGraph) {
        const GraphDataObj& graph = m_graphs->CurrentGraph();
        double x;
        y = Displayed(graph, m_markerIndex, x);
        pointX = graph.XData()[m_markerIndex]; // the stored X, also under the locus conversion
    }
    if (!m_difference.IsShown()) {
        m_positionText = u"";
        if (!clear && haveGraph) {
            m_positionText.Append(u" X:");
            m_positionText.Append(Format(pointX).Buffer());
            m_positionText.Append(sep);
            m_positionText.Append(u" Y:");
            m_positionText.Append(Format(y).Buffer());
        }
        m_differenceText = u"";
        return;
    }
    m_differenceText = u"";
    if (clear || !haveGraph)
        return;
    const double dx = pointX - m_referenceX;
    const double dy = y - m_referenceY;
    m_differenceText.Append(u"dX:");
    m_differenceText.Append(Format(dx).Buffer());
    m_differenceText.Append(sep);
    m_differenceText.Append(u" dY:");
    m_differenceText.Append(Format(dy).Buffer());
    // Right after switching on, both crosshairs share a point and the quotient is left out instead
    // of dividing by zero. Going from (2, 1) to (5, 7) gives dX 3, dY 6 and dY/dX 2. A quotient
    // that overflows is dropped as well.
    if (pointX != m_referenceX) {
        const double quotient = dy / dx;
        if (std::isfinite(quotient)) {
            m_differenceText.Append(sep);
            m_differenceText.Append(u" dY/dX:");
            m_differenceText.Append(Format(quotient).Buffer());
        }
    }
}

// The position crosshair is drawn last and so lies on top where the two overlap.
void KVDiagObj::DrawDecorations(DiagramSurface& surface) const
{
    m_difference.Draw(surface);
    m_position.Draw(surface);
}
