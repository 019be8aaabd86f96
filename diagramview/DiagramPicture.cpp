// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/DiagramPicture.h"

#include "diagramview/WxDiagramSurface.h"

#include <wx/dcmemory.h>

// Render keeps the background, legend colour and second-plot flag beside the bitmap, because Paint
// gets no diagram data. Before the first Render, Paint skips the bitmap and uses the defaults of
// these members.
DiagramPicture::DiagramPicture(ParserObj* evaluator)
    : m_painter(evaluator)
{
}

void DiagramPicture::Render(DiagDataObj& data, int width, int height, double zoom)
{
    // A bitmap needs at least one pixel each way, so a width or height of 0 becomes 1.
    m_bitmap = wxBitmap(std::max(width, 1), std::max(height, 1), 24);
    wxMemoryDC dc(m_bitmap);
    dc.SetBackground(wxBrush(WxDiagramSurface::ToColour(data.m_Colour)));
    dc.Clear();
    WxDiagramSurface surface(dc);
    m_painter.Paint(data, surface, width, height, zoom, false, false);
    // Releases the bitmap from the memory context before Paint draws it elsewhere.
    dc.SelectObject(wxNullBitmap);
    m_background = data.m_Colour;
    m_legendText = data.m_FontLegend.m_colour;
    m_secondPlot = data.HasSecondPlot();
    ++m_renders;
}

void DiagramPicture::Paint(wxDC& dc)
{
    if (m_bitmap.IsOk())
        dc.DrawBitmap(m_bitmap, 0, 0);
    WxDiagramSurface surface(dc);
    m_painter.DrawLegend(surface, m_legendText, m_background, false);
    m_painter.Diagram(0).DrawDecorations(surface);
    if (m_secondPlot)
        m_painter.Diagram(1).DrawDecorations(surface);
}
