// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/WxDiagramSurface.h"

#include "base/RVPStr.h"

#include <wx/brush.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <string>

namespace {

// Carries out the diagram's drawing calls on a wxDC, converting UTF-16 text, packed colours and
// point arrays on the way. The constructor brings the DC to a known state, and the setters then
// change it for the drawing calls that follow. Pen, brush, font and text settings are also
// remembered here.
wxString ToWx(std::u16string_view text)
{
    // A view need not end in a null character; the copy provides the one c_str() needs.
    return ToWxString(std::u16string(text).c_str());
}

} // namespace

WxDiagramSurface::WxDiagramSurface(wxDC& dc)
    : m_dc(dc)
{
    // The DC may come with pens and brushes from earlier drawing, as it does when a page is
    // printed.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    m_dc.SetTextForeground(*wxBLACK);
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

wxColour WxDiagramSurface::ToColour(DiagramColour colour)
{
    // Red is in the lowest byte: 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. Higher bits
    // are ignored.
    return wxColour(static_cast<unsigned char>(colour & 0xFF), static_cast<unsigned char>((colour >> 8) & 0xFF),
                    static_cast<unsigned char>((colour >> 16) & 0xFF));
}

void WxDiagramSurface::SetPen(const DiagramPen& pen)
{
    m_pen = pen;
    if (pen.style == DiagramPenStyle::Null) {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        return;
    }
    wxPen made(ToColour(pen.colour), pen.width, pen.style == DiagramPenStyle::Dot ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID);
    m_dc.SetPen(made);
}

void WxDiagramSurface::SetBrush(const DiagramBrush& brush)
{
    m_brush = brush;
    if (brush.style == DiagramBrushStyle::Transparent)
        m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
    else
        m_dc.SetBrush(wxBrush(ToColour(brush.colour)));
}

void WxDiagramSurface::SetFont(const DiagramFont* font)
{
    if (!font) {
        // The device's default font: text operations keep working.
        m_dc.SetFont(*wxNORMAL_FONT);
        // Dropping the kept font makes the next call with a font build it anew.
        m_font = wxFont();
        return;
    }
    // Rebuilt only when the description changes; m_fontSpec counts only while m_font is valid.
    if (!m_font.IsOk() || !(m_fontSpec == *font)) {
        wxFontInfo info(font->pointSize);
        info.FaceName(ToWx(font->face)).Bold(font->bold).Italic(font->italic).Underlined(font->underline);
        m_font = wxFont(info);
        m_fontSpec = *font;
    }
    m_dc.SetFont(m_font);
}

void WxDiagramSurface::SetTextColour(DiagramColour colour)
{
    m_textColour = colour;
    m_dc.SetTextForeground(ToColour(colour));
}

void WxDiagramSurface::SetTransparentText(bool transparent)
{
    m_transparentText = transparent;
    m_dc.SetBackgroundMode(transparent ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
}

DiagramTextSize WxDiagramSurface::GetTextExtent(std::u16string_view text)
{
    wxCoord w = 0;
    wxCoord h = 0;
    m_dc.GetTextExtent(ToWx(text), &w, &h);
    return {w, h};
}

void WxDiagramSurface::DrawText(std::u16string_view text, int x, int y)
{
    m_dc.DrawText(ToWx(text), x, y);
}

void WxDiagramSurface::DrawVerticalText(std::u16string_view text, int x, int y)
{
    // The angle runs counterclockwise, so the text reads from bottom to top.
    m_dc.DrawRotatedText(ToWx(text), x, y, 90.0);
}

void WxDiagramSurface::DrawLine(int x1, int y1, int x2, int y2)
{
    m_dc.DrawLine(x1, y1, x2, y2);
}

const std::vector<wxPoint>& WxDiagramSurface::ToPoints(const DiagramPoint* points, std::size_t count)
{
    // One buffer serves all calls, so the returned points last only until the next conversion.
    m_points.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_points[i] = wxPoint(points[i].x, points[i].y);
    return m_points;
}

void WxDiagramSurface::DrawLines(const DiagramPoint* points, std::size_t count)
{
    if (count < 2)
        return;
    const std::vector<wxPoint>& converted = ToPoints(points, count);
    m_dc.DrawLines(static_cast<int>(converted.size()), converted.data());
}

void WxDiagramSurface::DrawSpline(const DiagramPoint* points, std::size_t count)
{
    if (count < 2)
        return;
    const std::vector<wxPoint>& converted = ToPoints(points, count);
    m_dc.DrawSpline(static_cast<int>(converted.size()), converted.data());
}

void WxDiagramSurface::DrawRectangle(int x, int y, int width, int height)
{
    m_dc.DrawRectangle(x, y, width, height);
}

void WxDiagramSurface::DrawPolygon(const DiagramPoint* points, std::size_t count)
{
    // Fewer than three points enclose no area.
    if (count < 3)
        return;
    const std::vector<wxPoint>& converted = ToPoints(points, count);
    // wxDC joins the last point to the first. Under the odd-even rule, areas the outline encloses
    // twice, like the middle of a five-pointed star, stay unfilled.
    m_dc.DrawPolygon(static_cast<int>(converted.size()), converted.data(), 0, 0, wxODDEVEN_RULE);
}

DiagramColour WxDiagramSurface::WindowColour() const
{
    const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Packs the bytes in the order ToColour unpacks them.
    return static_cast<DiagramColour>(c.Red()) | (static_cast<DiagramColour>(c.Green()) << 8) |
        (static_cast<DiagramColour>(c.Blue()) << 16);
}
