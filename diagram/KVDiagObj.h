// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/RVPStr.h"
#include "diagram/DiagObj.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/GraphManagerObj.h"
#include "diagram/LegendMetrics.h"
#include "diagram/MarkObj.h"

class ParserObj;

/// One drawable diagram of a diagram window: the axis system of DiagObj
/// bound to the window's graph list, legend and plot, with the drawing of
/// the graphs (lines, point marks, identifying symbols), the choice of the
/// current graph, and the position and difference crosshairs with their
/// readouts. The plot, graph list, legend and evaluator belong to the
/// window and must outlive this object.
///
/// The crosshairs are decorations: the marker operations change their state
/// and report whether it changed; the window draws the picture of its
/// diagrams once and DrawDecorations over it, so moving a crosshair never
/// repaints the graphs.
class KVDiagObj : public DiagObj, public LegendMetrics {
public:
    /// What MoveMarker does.
    enum MarkerMove : int {
        kNextPoint = 0,
        kPreviousPoint = 1,
        kFirstPoint = 2,
        kLastPoint = 3,
        kMinimum = 4, // the smallest displayed value
        kMaximum = 5,
        kTenOn = 6,
        kTenBack = 7,
        kAtPixel = 8, // the point at a pixel x
        kRefresh = 9, // stay, place again (after a graph change)
        kNextExtremum = 10,
    };

    /// evaluator serves as number format of the readouts (and for post-processing).
    explicit KVDiagObj(ParserObj* evaluator = nullptr, int readoutFormat = 0);

    /// The number-format mode of the readouts (that of ZahlFormatObj::FormatNumber).
    void SetReadoutFormat(int mode) { m_readoutFormat = mode; }

    /// Applies the zoom to the diagram and both markers and derives line
    /// width (20 × zoom, at least 1) and symbol size (70 × zoom, at least 1).
    void SetDiagramZoom(double zoom);

    /// Binds the window's data, lays the diagram out in area (replaced by
    /// the plot area) and sets both markers up over the plot area. A null
    /// caption keeps the previous one. The marker index goes back to 0.
    void Setup(int (&area)[4], GraphManagerObj* graphs, FunkMenueObj* legend, PlotRec* plot, const FontRec& axisFont,
               const FontRec& titleFont, const FontRec& axisLabelFont, DiagramColour background, ParserObj* evaluator,
               DiagramSurface& surface, const char16_t* caption, int plotIndex);

    /// Draws the graph list's current graph; the caller has set this plot's
    /// axis cursors to the graph's axes.
    void DrawGraph(DiagramColour colour, DiagramSurface& surface);

    /// Makes graph n current (−1: the next one, wrapping to the first with
    /// the result false; n ≤ 0 counts as 1), highlights it in the legend,
    /// applies post-processing and places a shown position crosshair again.
    bool SelectGraph(int n, DiagramColour legendColour);
    bool DeleteCurrentGraph();

    /// Moves the position crosshair by code (px matters for kAtPixel only)
    /// and rebuilds the readouts; false when nothing changed on the screen.
    bool MoveMarker(int code, int px);
    /// Switches the difference crosshair on at the position crosshair's point, or off.
    void SetHelperMarker(bool on);
    /// Rebuilds the readouts, or empties them.
    void UpdateMarkerText(bool clear);
    /// The crosshairs that are shown, drawn over the cached picture.
    void DrawDecorations(DiagramSurface& surface) const;

    const RVPStr& PositionReadout() const { return m_positionText; }
    const RVPStr& DifferenceReadout() const { return m_differenceText; }
    unsigned MarkerIndex() const { return m_markerIndex; }
    MarkObj& PositionMarker() { return m_position; }
    MarkObj& DifferenceMarker() { return m_difference; }

    int SymbolSize() const override { return m_symbolSize; }
    int LineWidth() const override { return m_lineWidth; }
    int WideLineWidth() const override { return m_sizes.wideLineWidth; }
    int ThinLineWidth() const override { return m_sizes.thinLineWidth; }

private:
    /// The displayed value of point i; x becomes its displayed X.
    double Displayed(const GraphDataObj& graph, unsigned i, double& x) const;
    void SelectGraphAxes(const GraphDataObj& graph);
    void DrawSymbols(const GraphDataObj& graph, DiagramSurface& surface, double lo, double hi);
    RVPStr Format(double v) const;

    double m_referenceX = 0.0;
    double m_referenceY = 0.0;
    GraphManagerObj* m_graphs = nullptr;
    FunkMenueObj* m_legend = nullptr;
    RVPStr m_positionText;
    RVPStr m_differenceText;
    ParserObj* m_evaluator = nullptr;
    int m_readoutFormat = 0;
    unsigned m_markerIndex = 0;
    int m_plotIndex = 0;
    int m_lineWidth = 20;
    int m_symbolSize = 70;
    MarkObj m_position;
    MarkObj m_difference;
};
