// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "diagram/AxisMapping.h"
#include "diagram/DiagramSurface.h"
#include "diagram/PlotRec.h"
#include "diagram/TextAlignObj.h"

/// What the ticks of one diagram share: its plot area, sizes, mode and
/// number text. The diagram's axis object fills it for each pass.
struct TickFrame {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int labelDistance = 100; // gap between axis and labels, length of a long tick outside
    int wideLineWidth = 30; // the zero line
    unsigned mode = 0; // PlotRec::ModeBit bits
    int digits = 3; // significant digits of the tick labels
    const ZahlFormatObj* format = nullptr;
};

/// One axis as the ticks see it. The label sizes are those of the axis
/// record: the measuring pass grows them, the drawing pass reads them.
struct TickAxis {
    AxisView view;
    int* labelWidth = nullptr;
    int* labelHeight = nullptr;
    bool yDirection = false;
    bool opposite = false; // a Y axis right of the plot area
    int offset = 0; // distance of this Y axis's line from the plot area
};

/// Step of the major ticks of a linear axis and the number of parts each
/// step is divided into by help lines.
struct LinearStep {
    double step = 0.0;
    int subdivisions = 0;
};

/// Ticks, grid and help lines and tick labels of one axis, in the measuring
/// pass (draw false: only label texts are formatted and the axis label size
/// grows) or the drawing pass (the same ticks are chosen again and drawn).
/// An axis whose range is no range (min not below max, either end not
/// finite, min not above 0 on a logarithmic axis) gets no ticks at all.
class AxisTicks {
public:
    AxisTicks(const TickFrame& frame, DiagramSurface& surface, bool draw);

    /// Steps of 2, 5, 10 or 20 times a power of ten for about five to fifty
    /// ticks, coarsened when digits significant digits would not tell
    /// neighbouring ticks apart. Any digit count is safe (beyond 18 the
    /// coarsening stays that of 18).
    static LinearStep ChooseLinearStep(double min, double max, int digits);

    void LinearTicks(TickAxis& axis);
    void LogTicks(TickAxis& axis);

    /// The label text of a value: pad set appends a blank (or, with leading,
    /// puts one in front); pad clear trims blanks on both sides.
    RVPStr FormatTickValue(double value, bool pad, int mode, bool leading) const;
    void MeasureTickLabel(const RVPStr& text, TickAxis& axis);
    void DrawTickLabel(const TickAxis& axis, int position, const RVPStr& text, TextAlignObj& piece);
    void DrawXTick(int px, bool longLine);
    void DrawYTick(int py, bool longLine, int offset, bool opposite);

    /// Major ticks carry a label only every n-th time when labels would
    /// overlap: the spacing for a label size over the pixel distance of one step.
    static int LabelSpacing(int size, double pixelsPerStep);

private:
    int Map(const TickAxis& axis, double v) const;
    void PrepareLabelPiece(const TickAxis& axis, TextAlignObj& piece) const;
    void EndValues(TickAxis& axis, TextAlignObj& piece);
    bool NearEnd(const TickAxis& axis, int px) const;
    void Line(const DiagramPen& pen, const TickAxis& axis, int p, bool longLine);

    TickFrame m_frame;
    DiagramSurface& m_surface;
    bool m_draw;
};
