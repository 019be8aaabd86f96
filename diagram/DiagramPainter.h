// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagDataObj.h"
#include "diagram/DiagramSurface.h"
#include "diagram/FunkMenueObj.h"
#include "diagram/KVDiagObj.h"

class ParserObj;

/// Lays out and draws a whole diagram record onto a surface of a given
/// size: the legend (above the plots, or in a column at the right), one or
/// two diagrams with their axes, and every graph in the diagrams it is shown
/// in. The crosshairs are not part of this picture: they are decorations
/// that KVDiagObj::DrawDecorations puts over it.
class DiagramPainter {
public:
    /// evaluator applies the diagram's post-processing and formats the
    /// readouts; it may be null (no post-processing).
    explicit DiagramPainter(ParserObj* evaluator = nullptr);

    /// zoom scales line widths, distances and fonts (fonts are size × 13 ×
    /// zoom points). Leaves the settings' graph cursor where it was. Without
    /// withLegend the legend is laid out but left to DrawLegend.
    void Paint(DiagDataObj& data, DiagramSurface& surface, int width, int height, double zoom, bool printing,
               bool withLegend = true);
    /// The legend as laid out by the last Paint, with its current highlight.
    void DrawLegend(DiagramSurface& surface, DiagramColour background, bool printing);

    KVDiagObj& Diagram(int index) { return m_diagrams[index == 1 ? 1 : 0]; }
    FunkMenueObj& Legend() { return m_legend; }

private:
    void LayoutLegend(DiagDataObj& data, DiagramSurface& surface, int width, int height);
    void DrawGraphs(DiagDataObj& data, KVDiagObj& diagram, int plotIndex, DiagramSurface& surface);

    ParserObj* m_evaluator;
    KVDiagObj m_diagrams[2];
    FunkMenueObj m_legend;
    DiagramFont m_legendFont;
};
