// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "diagram/AxisTicks.h"
#include "diagram/CurvePlotter.h"
#include "diagram/DiagramSurface.h"
#include "diagram/SkalObj.h"
#include "diagram/TextAlignObj.h"

#include <vector>

/// One diagram's axis system. From a plot's settings it lays out the
/// caption, the tick-label columns of up to five Y axes on either side, the
/// X labels and the axis titles inside a rectangle, leaving the plot area as
/// its scaling rectangle; and it draws background, ticks, grid and help
/// lines, tick labels, frame, caption and axis titles. The same code runs as
/// a measuring pass (texts and label sizes only) and a drawing pass with the
/// geometry found. It also carries the clipped curve of the graph drawing.
///
/// Only X axis 0 gets ticks, labels and a title; the other X axes serve the
/// scaling of graphs alone.
class DiagObj : public SkalObj, public ZahlFormatObj {
public:
    DiagObj();

    /// Lays the diagram out in area (left, right, top, bottom) and replaces
    /// area by the plot area. The format's separators and leading-zero mode
    /// are copied for the tick labels.
    void Layout(int (&area)[4], PlotRec* plot, const FontRec& tickFont, const FontRec& captionFont,
                const FontRec& titleFont, DiagramColour background, const ZahlFormatObj& format, unsigned mode,
                int digits, DiagramSurface& surface);
    /// draw false: the measuring pass; true: the drawing pass. Leaves no font
    /// selected and the text colour as it found it.
    void DrawAxes(DiagramSurface& surface, bool draw);

    /// Width of the current Y axis's label column: 0 when it is hidden.
    int YLabelColumnWidth() const;
    /// The shown Y axis whose label column contains the point, 0 for none.
    int HitTestYAxis(int x, int y);
    /// Change of the plot-area width that gives X and Y axis 0 the same scale, or 0.
    int GetEqualScaleCorrection();

    /// The clipped curve in world values on the current axes.
    void MoveTo(double x, double y, bool spline);
    void LineTo(DiagramSurface& surface, double x, double y);
    void FlushCurve(DiagramSurface& surface);
    /// The same with points already mapped to drawing coordinates.
    void MoveToPixel(DiagramPoint p, bool spline) { m_curve.Start(p, spline); }
    void LineToPixel(DiagramSurface& surface, DiagramPoint p) { m_curve.LineTo(surface, p); }

    void SetArea(int left, int right, int top, int bottom) override;

    void SetCaption(const char16_t* text) { m_captionText = text; }
    const RVPStr& GetCaption() const { return m_captionText; }
    const TextAlignObj& CaptionPiece() const { return m_caption; }
    /// The rectangle given to the last Layout, before the margins were taken off.
    const int (&OuterRect() const)[4] { return m_outer; }

private:
    TickFrame Frame() const;
    TickAxis Tick(AchsenRec& axis, bool yDirection, int offset) const;
    void RunTicks(AxisTicks& ticks, AchsenRec& axis, bool yDirection, int offset);
    void DrawTitles(DiagramSurface& surface);

    int m_outer[4] = {0, 0, 0, 0};
    CurvePlotter m_curve;
    TextAlignObj m_caption;
    std::vector<TextAlignObj> m_xTitles;
    std::vector<TextAlignObj> m_yTitles;
    FontRec m_tickFont;
    FontRec m_captionFont;
    FontRec m_titleFont;
    unsigned m_mode = 0;
    int m_digits = 3;
    int m_columnWidths[PlotRec::kAxes] = {};
    DiagramColour m_background = 0xFFFFFF;
    RVPStr m_captionText;
};
