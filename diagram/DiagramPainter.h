// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagDataObj.h"
#include "diagram/DiagramSurface.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/KVDiagObj.h"

#include <string>

class ParserObj;

/// Lays out and draws a whole diagram record onto a surface of a given
/// size: the legend (above the plots, or at the right where LegX and LegY
/// put it), one or two stacked diagrams with their axes and equal plot
/// edges, and every graph in the diagrams it is shown in. The same code
/// serves the screen, bitmaps, metafiles and printer pages: a layout pass
/// (Layout) finds the geometry, drawing passes (DrawPicture, DrawLegend,
/// DrawMarkers) reuse it. The crosshairs and the legend highlight are state
/// drawn over the picture, so moving them never lays out again.
class DiagramPainter {
public:
    /// evaluator applies the diagram's post-processing and formats the
    /// readouts; it may be null (no post-processing).
    explicit DiagramPainter(ParserObj* evaluator = nullptr);

    /// Translates the fixed caption texts ("X: Linear " and the like); the
    /// English text stays without one.
    using Translator = std::u16string (*)(const char* text);
    void SetTranslator(Translator translate) { m_translate = translate; }
    /// Separates the two axis indices of a legend entry while the second
    /// diagram is on ("[0,1] name").
    void SetListSeparator(std::u16string separator) { m_listSeparator = std::move(separator); }

    /// Applies zoom to diagram 1 and its crosshairs, and to diagram 2 only
    /// while it is on (a diagram that is off keeps its sizes).
    void SetZoom(const DiagDataObj& data, double zoom);

    /// The layout pass over a drawing area of width × height: legend font,
    /// legend entries and place, the diagram rectangles and their set-up.
    /// With two diagrams both plot areas get the larger left and the smaller
    /// right edge. Leaves the graph list's current graph as it was. Without
    /// withDiagrams only the legend is laid out (axes that cannot be drawn).
    void Layout(DiagDataObj& data, DiagramSurface& surface, int width, int height, bool withDiagrams = true);
    /// The width change that gives diagram 1 equal X and Y scales, 0 when
    /// it asks for none (SameXAndYScale clear) or needs none.
    int EqualScaleCorrection(const DiagDataObj& data);

    /// The drawing pass with the last layout: axes of diagram 1 and 2, then
    /// every graph, each first in diagram 1, then in diagram 2. The current
    /// graph is the same before and after.
    void DrawPicture(DiagDataObj& data, DiagramSurface& surface);
    /// The legend as laid out, with its current highlight.
    void DrawLegend(DiagramSurface& surface, DiagramColour textColour, DiagramColour background, bool printing);
    /// The shown crosshairs of diagram 1 and, while it is on, diagram 2.
    void DrawMarkers(const DiagDataObj& data, DiagramSurface& surface) const;

    /// SetZoom, Layout, DrawPicture and, with withLegend, DrawLegend.
    void Paint(DiagDataObj& data, DiagramSurface& surface, int width, int height, double zoom, bool printing,
               bool withLegend = true);

    /// The caption of a diagram: the plot's title when it asks for it, else
    /// the kinds of its X and Y axis ("X: Linear Y: Real"). Without the
    /// title it puts both axis cursors on axis 0.
    std::u16string AxisCaption(PlotRec& plot) const;
    /// The legend text of a graph: its name, with the indices of its Y axes
    /// in brackets where more than one Y axis could be meant.
    std::u16string LegendText(const DiagDataObj& data, const GraphDataObj& graph, int shownY0, int shownY1) const;

    KVDiagObj& Diagram(int index) { return m_diagrams[index == 1 ? 1 : 0]; }
    FunkMenueObj& Legend() { return m_legend; }
    const DiagramFont& LegendFont() const { return m_legendFont; }

private:
    void LayoutLegend(DiagDataObj& data, DiagramSurface& surface, int width, int height, int& margin, int& top);
    std::u16string Translate(const char* text) const;

    ParserObj* m_evaluator;
    KVDiagObj m_diagrams[2];
    FunkMenueObj m_legend;
    DiagramFont m_legendFont;
    Translator m_translate = nullptr;
    std::u16string m_listSeparator = u",";
};
