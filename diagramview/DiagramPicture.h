// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagDataObj.h"
#include "diagram/DiagramPainter.h"

#include <wx/bitmap.h>
#include <wx/dc.h>

class ParserObj;

/// The cached picture of a diagram and the decorations over it. Render
/// draws axes and graphs into a bitmap once; Paint puts that bitmap on a
/// device context and then draws the legend (with its highlight) and the
/// shown crosshairs over it, in copy mode. Moving a crosshair or changing
/// the highlighted graph therefore needs only Paint, never Render.
class DiagramPicture {
public:
    explicit DiagramPicture(ParserObj* evaluator = nullptr);

    /// Lays out and draws data into a new picture of width × height.
    void Render(DiagDataObj& data, int width, int height, double zoom);
    /// The picture at (0, 0), then the decorations.
    void Paint(wxDC& dc);

    DiagramPainter& Painter() { return m_painter; }
    const wxBitmap& Bitmap() const { return m_bitmap; }
    int RenderCount() const { return m_renders; }

private:
    DiagramPainter m_painter;
    wxBitmap m_bitmap;
    DiagramColour m_background = 0xFFFFFF;
    DiagramColour m_legendText = 0;
    bool m_secondPlot = false;
    int m_renders = 0;
};
