// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <vector>

/// The diagram drawing surface on a toolkit device context (window, memory
/// bitmap, printer or metafile). The context must outlive the surface; the
/// surface keeps the pen, brush, font and text colour it was given, so that
/// GetPen and friends answer what the diagram objects set, in their terms.
class WxDiagramSurface : public DiagramSurface {
public:
    explicit WxDiagramSurface(wxDC& dc);

    static wxColour ToColour(DiagramColour colour);

    void SetPen(const DiagramPen& pen) override;
    DiagramPen GetPen() const override { return m_pen; }
    void SetBrush(const DiagramBrush& brush) override;
    DiagramBrush GetBrush() const override { return m_brush; }
    void SetFont(const DiagramFont* font) override;
    void SetTextColour(DiagramColour colour) override;
    DiagramColour GetTextColour() const override { return m_textColour; }
    void SetTransparentText(bool transparent) override;
    bool GetTransparentText() const override { return m_transparentText; }

    DiagramTextSize GetTextExtent(std::u16string_view text) override;
    void DrawText(std::u16string_view text, int x, int y) override;
    void DrawVerticalText(std::u16string_view text, int x, int y) override;

    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawLines(const DiagramPoint* points, std::size_t count) override;
    void DrawSpline(const DiagramPoint* points, std::size_t count) override;
    void DrawRectangle(int x, int y, int width, int height) override;
    void DrawPolygon(const DiagramPoint* points, std::size_t count) override;

    DiagramColour WindowColour() const override;
    int PixelWidth() const override { return m_pixelWidth; }
    void SetPixelWidth(int width) { m_pixelWidth = width < 1 ? 1 : width; }

private:
    const std::vector<wxPoint>& ToPoints(const DiagramPoint* points, std::size_t count);

    wxDC& m_dc;
    DiagramPen m_pen;
    DiagramBrush m_brush;
    DiagramColour m_textColour = 0;
    bool m_transparentText = false;
    int m_pixelWidth = 1;
    // The last font made, so that selecting the same font again makes none.
    DiagramFont m_fontSpec;
    wxFont m_font;
    std::vector<wxPoint> m_points; // reused by DrawLines and DrawSpline
};
