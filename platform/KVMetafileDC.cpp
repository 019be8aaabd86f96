// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVMetafileDC.h"

#include "platform/KVEmfRecords.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace KVLittleEndian;

namespace {

// Reference device: 960 pixels on 254 mm, exactly 96 dots per inch.
constexpr int32_t kRefPixels = 960;
constexpr int32_t kRefMillimetres = 254;
// Object-table slots: 1 pen, 2 brush, 3 font.
constexpr uint32_t kPenSlot = 1;
constexpr uint32_t kBrushSlot = 2;
constexpr uint32_t kFontSlot = 3;
constexpr uint16_t kHandles = 4;

uint32_t ColourRef(const wxColour& c)
{
    return c.IsOk() ? KVEmf::Rgb(c.Red(), c.Green(), c.Blue()) : 0;
}

class KVMetafileDCImpl : public wxDCImpl {
public:
    KVMetafileDCImpl(wxDC* owner, int width, int height)
        : wxDCImpl(owner)
        , m_Width(std::max(width, 1))
        , m_Height(std::max(height, 1))
    {
        m_ok = true;
        m_out.resize(KVEmf::kWrittenHeaderSize, 0);
        m_records = 1;
        Simple(KVEmf::kSetBkMode, KVEmf::kTransparent);
        m_font = *wxNORMAL_FONT;
        m_pen = *wxBLACK_PEN;
        m_brush = *wxWHITE_BRUSH;
    }

    std::shared_ptr<const KVEnhMetaFile> Close()
    {
        if (!m_ok)
            return nullptr;
        m_ok = false;
        Begin(KVEmf::kEof);
        PutU32(m_out, 0);
        PutU32(m_out, 16);
        PutU32(m_out, 20);
        End();
        std::vector<uint8_t> header;
        PutU32(header, KVEmf::kHeader);
        PutU32(header, KVEmf::kWrittenHeaderSize);
        if (m_minX > m_maxX) {
            m_minX = m_minY = 0;
            m_maxX = m_maxY = -1;
        }
        PutI32(header, m_minX);
        PutI32(header, m_minY);
        PutI32(header, m_maxX);
        PutI32(header, m_maxY);
        // Frame in 0.01 mm: the natural size read back is the size given.
        PutI32(header, 0);
        PutI32(header, 0);
        PutI32(header, static_cast<int32_t>(std::lround(m_Width * 2540.0 / 96.0)));
        PutI32(header, static_cast<int32_t>(std::lround(m_Height * 2540.0 / 96.0)));
        PutU32(header, KVEmf::kSignature);
        PutU32(header, KVEmf::kVersion);
        PutU32(header, static_cast<uint32_t>(m_out.size()));
        PutU32(header, m_records);
        PutU16(header, kHandles);
        PutU16(header, 0);
        PutU32(header, 0); // no description
        PutU32(header, 0);
        PutU32(header, 0); // no palette
        PutI32(header, kRefPixels);
        PutI32(header, kRefPixels);
        PutI32(header, kRefMillimetres);
        PutI32(header, kRefMillimetres);
        PutU32(header, 0); // no pixel format
        PutU32(header, 0);
        PutU32(header, 0); // no OpenGL
        PutI32(header, kRefMillimetres * 1000);
        PutI32(header, kRefMillimetres * 1000);
        std::copy(header.begin(), header.end(), m_out.begin());
        return KVEnhMetaFile::FromBytes(m_out.data(), m_out.size());
    }

    bool CanDrawBitmap() const override { return true; }
    bool CanGetTextExtent() const override { return true; }
    void DoGetSize(int* width, int* height) const override
    {
        if (width)
            *width = m_Width;
        if (height)
            *height = m_Height;
    }
    void DoGetSizeMM(int* width, int* height) const override
    {
        if (width)
            *width = static_cast<int>(std::lround(m_Width * 25.4 / 96.0));
        if (height)
            *height = static_cast<int>(std::lround(m_Height * 25.4 / 96.0));
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return wxSize(96, 96); }

    void SetFont(const wxFont& font) override { m_font = font; }
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override {}
    void SetLogicalFunction(wxRasterOperationMode function) override { m_logicalFunction = function; }

    wxCoord GetCharHeight() const override
    {
        wxCoord w = 0, h = 0;
        DoGetTextExtent("x", &w, &h, nullptr, nullptr, nullptr);
        return h;
    }
    wxCoord GetCharWidth() const override
    {
        wxCoord w = 0, h = 0;
        DoGetTextExtent("x", &w, &h, nullptr, nullptr, nullptr);
        return w;
    }
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* theFont) const override
    {
        wxMemoryDC& dc = Measure();
        dc.SetFont(theFont && theFont->IsOk() ? *theFont : m_font);
        dc.GetTextExtent(string, x, y, descent, externalLeading);
    }
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        wxMemoryDC& dc = Measure();
        dc.SetFont(m_font);
        return dc.GetPartialTextExtents(text, widths);
    }

    void Clear() override
    {
        const wxPen pen = m_pen;
        const wxBrush brush = m_brush;
        m_pen = *wxTRANSPARENT_PEN;
        m_brush = m_backgroundBrush.IsOk() ? m_backgroundBrush : *wxWHITE_BRUSH;
        SyncObjects(true);
        Rect(KVEmf::kRectangle, 0, 0, m_Width + 1, m_Height + 1);
        m_pen = pen;
        m_brush = brush;
    }

    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override
    {
        wxDCImpl::DoSetClippingRegion(x, y, w, h);
    }
    void DoSetDeviceClippingRegion(const wxRegion&) override {}
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }

    void DoDrawPoint(wxCoord x, wxCoord y) override
    {
        if (!m_ok)
            return;
        Begin(KVEmf::kSetPixelV);
        PutI32(m_out, DevX(x));
        PutI32(m_out, DevY(y));
        PutU32(m_out, ColourRef(m_pen.GetColour()));
        End();
        Extend(DevX(x), DevY(y));
    }

    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        const wxPoint points[2] = {{x1, y1}, {x2, y2}};
        DoDrawLines(2, points, 0, 0);
    }

    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override
    {
        const double radius = std::hypot(x1 - xc, y1 - yc);
        double start = std::atan2(-(y1 - yc), x1 - xc) * 180.0 / M_PI;
        double end = std::atan2(-(y2 - yc), x2 - xc) * 180.0 / M_PI;
        if (x1 == x2 && y1 == y2)
            end = start + 360.0;
        const int r = static_cast<int>(std::lround(radius));
        DoDrawEllipticArc(xc - r, yc - r, 2 * r, 2 * r, start, end);
    }

    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override
    {
        if (!std::isfinite(sa) || !std::isfinite(ea))
            return;
        while (ea <= sa)
            ea += 360.0;
        if (ea - sa > 360.0)
            ea = sa + 360.0;
        const double cx = x + w / 2.0, cy = y + h / 2.0;
        const int steps = std::max(4, static_cast<int>((ea - sa) / 5.0));
        std::vector<wxPoint> arc;
        for (int i = 0; i <= steps; ++i) {
            const double a = (sa + (ea - sa) * i / steps) * M_PI / 180.0;
            arc.emplace_back(static_cast<int>(std::lround(cx + w / 2.0 * std::cos(a))),
                             static_cast<int>(std::lround(cy - h / 2.0 * std::sin(a))));
        }
        if (m_brush.IsOk() && m_brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT) {
            std::vector<wxPoint> pie = arc;
            pie.emplace_back(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
            const wxPen pen = m_pen;
            m_pen = *wxTRANSPARENT_PEN;
            DoDrawPolygon(static_cast<int>(pie.size()), pie.data(), 0, 0, wxODDEVEN_RULE);
            m_pen = pen;
        }
        DoDrawLines(static_cast<int>(arc.size()), arc.data(), 0, 0);
    }

    void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        SyncObjects(true);
        Rect(KVEmf::kRectangle, DevX(x), DevY(y), DevX(x + width), DevY(y + height));
    }

    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height,
                                double radius) override
    {
        if (radius < 0)
            radius = -radius * std::min(width, height);
        SyncObjects(true);
        const int corner = static_cast<int>(std::lround(2 * DevLen(radius)));
        Rect(KVEmf::kRoundRect, DevX(x), DevY(y), DevX(x + width), DevY(y + height), corner);
    }

    void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord width, wxCoord height) override
    {
        SyncObjects(true);
        Rect(KVEmf::kEllipse, DevX(x), DevY(y), DevX(x + width), DevY(y + height));
    }

    void DoCrossHair(wxCoord x, wxCoord y) override
    {
        DoDrawLine(DeviceToLogicalX(0), y, DeviceToLogicalX(m_Width), y);
        DoDrawLine(x, DeviceToLogicalY(0), x, DeviceToLogicalY(m_Height));
    }

    void DoDrawIcon(const wxIcon& icon, wxCoord x, wxCoord y) override
    {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        DoDrawBitmap(bitmap, x, y, true);
    }

    void DoDrawBitmap(const wxBitmap& bmp, wxCoord x, wxCoord y, bool) override
    {
        if (!bmp.IsOk())
            return;
        RecordImage(bmp.ConvertToImage(), DevX(x), DevY(y), DevLen(bmp.GetWidth()),
                    DevLen(bmp.GetHeight()));
    }

    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override { Text(text, x, y, 0.0); }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override
    {
        Text(text, x, y, angle);
    }

    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source,
                wxCoord xsrc, wxCoord ysrc, wxRasterOperationMode, bool, wxCoord, wxCoord) override
    {
        return DoStretchBlit(xdest, ydest, width, height, source, xsrc, ysrc, width, height,
                             wxCOPY, false, wxDefaultCoord, wxDefaultCoord);
    }

    bool DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight,
                       wxDC* source, wxCoord xsrc, wxCoord ysrc, wxCoord srcWidth,
                       wxCoord srcHeight, wxRasterOperationMode, bool, wxCoord, wxCoord) override
    {
        if (source == nullptr)
            return false;
        const wxRect sub(source->LogicalToDeviceX(xsrc), source->LogicalToDeviceY(ysrc),
                         source->LogicalToDeviceXRel(srcWidth), source->LogicalToDeviceYRel(srcHeight));
        const wxBitmap bitmap = source->GetAsBitmap(&sub);
        if (!bitmap.IsOk())
            return false;
        RecordImage(bitmap.ConvertToImage(), DevX(xdest), DevY(ydest), DevLen(dstWidth),
                    DevLen(dstHeight));
        return true;
    }

    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override
    {
        SyncObjects(false);
        Poly(KVEmf::kPolyline, KVEmf::kPolyline16, n, points, xoffset, yoffset);
    }

    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle) override
    {
        SyncObjects(true);
        const uint32_t mode = fillStyle == wxWINDING_RULE ? KVEmf::kWinding : KVEmf::kAlternate;
        if (mode != m_fillMode) {
            Simple(KVEmf::kSetPolyFillMode, mode);
            m_fillMode = mode;
        }
        Poly(KVEmf::kPolygon, KVEmf::kPolygon16, n, points, xoffset, yoffset);
    }

private:
    wxMemoryDC& Measure() const
    {
        if (!m_measure) {
            m_measureBitmap = wxBitmap(1, 1);
            m_measure = std::make_unique<wxMemoryDC>(m_measureBitmap);
        }
        return *m_measure;
    }

    static int32_t Clamp(double v)
    {
        if (std::isnan(v))
            return 0;
        return static_cast<int32_t>(std::clamp(std::lround(std::clamp(v, -1e9, 1e9)), -1000000000L,
                                               1000000000L));
    }
    int32_t DevX(wxCoord x) const { return Clamp(LogicalToDeviceX(x)); }
    int32_t DevY(wxCoord y) const { return Clamp(LogicalToDeviceY(y)); }
    int32_t DevLen(double length) const { return Clamp(length * m_scaleX); }

    void Extend(int32_t x, int32_t y)
    {
        m_minX = std::min(m_minX, x);
        m_minY = std::min(m_minY, y);
        m_maxX = std::max(m_maxX, x);
        m_maxY = std::max(m_maxY, y);
    }

    void Begin(uint32_t type)
    {
        m_start = m_out.size();
        PutU32(m_out, type);
        PutU32(m_out, 0);
    }
    void End()
    {
        while (m_out.size() % 4 != 0)
            m_out.push_back(0);
        SetU32(m_out, m_start + 4, static_cast<uint32_t>(m_out.size() - m_start));
        ++m_records;
    }
    void Simple(uint32_t type, uint32_t value)
    {
        Begin(type);
        PutU32(m_out, value);
        End();
    }

    void Rect(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t corner = -1)
    {
        if (!m_ok)
            return;
        Begin(type);
        PutI32(m_out, l);
        PutI32(m_out, t);
        PutI32(m_out, r);
        PutI32(m_out, b);
        if (corner >= 0) {
            PutI32(m_out, corner);
            PutI32(m_out, corner);
        }
        End();
        Extend(l, t);
        Extend(r - 1, b - 1);
    }

    void Poly(uint32_t type32, uint32_t type16, int n, const wxPoint points[], wxCoord xoffset,
              wxCoord yoffset)
    {
        if (!m_ok || n < 2 || points == nullptr)
            return;
        std::vector<int32_t> xs(n), ys(n);
        bool fits16 = true;
        int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
        for (int i = 0; i < n; ++i) {
            xs[i] = DevX(points[i].x + xoffset);
            ys[i] = DevY(points[i].y + yoffset);
            fits16 = fits16 && xs[i] >= INT16_MIN && xs[i] <= INT16_MAX && ys[i] >= INT16_MIN
                && ys[i] <= INT16_MAX;
            l = std::min(l, xs[i]);
            t = std::min(t, ys[i]);
            r = std::max(r, xs[i]);
            b = std::max(b, ys[i]);
        }
        Begin(fits16 ? type16 : type32);
        PutI32(m_out, l);
        PutI32(m_out, t);
        PutI32(m_out, r);
        PutI32(m_out, b);
        PutU32(m_out, static_cast<uint32_t>(n));
        for (int i = 0; i < n; ++i) {
            if (fits16) {
                PutU16(m_out, static_cast<uint16_t>(static_cast<int16_t>(xs[i])));
                PutU16(m_out, static_cast<uint16_t>(static_cast<int16_t>(ys[i])));
            } else {
                PutI32(m_out, xs[i]);
                PutI32(m_out, ys[i]);
            }
        }
        End();
        Extend(l, t);
        Extend(r, b);
    }

    // Replaces the object in a slot: deselect it (stock object), delete, create, select.
    void Replace(uint32_t slot, uint32_t stock)
    {
        Simple(KVEmf::kSelectObject, KVEmf::kStockObject | stock);
        Simple(KVEmf::kDeleteObject, slot);
    }

    void SyncObjects(bool fill)
    {
        if (!m_ok)
            return;
        // Pen
        const bool nullPen = !m_pen.IsOk() || m_pen.GetStyle() == wxPENSTYLE_TRANSPARENT;
        uint32_t style = KVEmf::kPsSolid;
        if (!nullPen) {
            switch (m_pen.GetStyle()) {
            case wxPENSTYLE_DOT: style = KVEmf::kPsDot; break;
            case wxPENSTYLE_LONG_DASH:
            case wxPENSTYLE_SHORT_DASH: style = KVEmf::kPsDash; break;
            case wxPENSTYLE_DOT_DASH: style = KVEmf::kPsDashDot; break;
            default: break;
            }
        }
        const int32_t width = nullPen ? 0 : std::max<int32_t>(1, DevLen(m_pen.GetWidth()));
        const uint32_t penKey[3] = {nullPen ? KVEmf::kPsNull : style, static_cast<uint32_t>(width),
                                    nullPen ? 0 : ColourRef(m_pen.GetColour())};
        if (!m_havePen || !std::equal(penKey, penKey + 3, m_penKey)) {
            if (m_havePen)
                Replace(kPenSlot, KVEmf::kBlackPen);
            Begin(KVEmf::kCreatePen);
            PutU32(m_out, kPenSlot);
            PutU32(m_out, penKey[0]);
            PutI32(m_out, width);
            PutI32(m_out, 0);
            PutU32(m_out, penKey[2]);
            End();
            Simple(KVEmf::kSelectObject, kPenSlot);
            std::copy(penKey, penKey + 3, m_penKey);
            m_havePen = true;
        }
        if (!fill)
            return;
        // Brush
        const bool nullBrush = !m_brush.IsOk() || m_brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT;
        uint32_t brushStyle = nullBrush ? KVEmf::kBsNull : KVEmf::kBsSolid;
        uint32_t hatch = 0;
        if (!nullBrush && m_brush.IsHatch()) {
            brushStyle = KVEmf::kBsHatched;
            switch (m_brush.GetStyle()) {
            case wxBRUSHSTYLE_VERTICAL_HATCH: hatch = KVEmf::kHsVertical; break;
            case wxBRUSHSTYLE_FDIAGONAL_HATCH: hatch = KVEmf::kHsFDiagonal; break;
            case wxBRUSHSTYLE_BDIAGONAL_HATCH: hatch = KVEmf::kHsBDiagonal; break;
            case wxBRUSHSTYLE_CROSS_HATCH: hatch = KVEmf::kHsCross; break;
            case wxBRUSHSTYLE_CROSSDIAG_HATCH: hatch = KVEmf::kHsDiagCross; break;
            default: hatch = KVEmf::kHsHorizontal; break;
            }
        }
        const uint32_t brushKey[3] = {brushStyle, nullBrush ? 0 : ColourRef(m_brush.GetColour()), hatch};
        if (!m_haveBrush || !std::equal(brushKey, brushKey + 3, m_brushKey)) {
            if (m_haveBrush)
                Replace(kBrushSlot, KVEmf::kWhiteBrush);
            Begin(KVEmf::kCreateBrushIndirect);
            PutU32(m_out, kBrushSlot);
            PutU32(m_out, brushKey[0]);
            PutU32(m_out, brushKey[1]);
            PutU32(m_out, brushKey[2]);
            End();
            Simple(KVEmf::kSelectObject, kBrushSlot);
            std::copy(brushKey, brushKey + 3, m_brushKey);
            m_haveBrush = true;
        }
    }

    void SyncFont(double angle)
    {
        const wxFont font = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
        // Em height in reference pixels, negative as the format expects for it.
        const int32_t height = -std::max<int32_t>(1, Clamp(font.GetFractionalPointSize() * 96.0 / 72.0 * m_scaleY));
        const int32_t escapement = Clamp(angle * 10.0);
        const wxString face = font.GetFaceName();
        const int32_t weight = font.GetNumericWeight();
        const bool italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
        const bool underline = font.GetUnderlined();
        const bool strike = font.GetStrikethrough();
        if (m_haveFont && height == m_fontHeight && escapement == m_fontEscapement && face == m_fontFace
            && weight == m_fontWeight && italic == m_fontItalic && underline == m_fontUnderline
            && strike == m_fontStrike)
            return;
        if (m_haveFont)
            Replace(kFontSlot, 13 /* system font */);
        Begin(KVEmf::kExtCreateFontIndirectW);
        PutU32(m_out, kFontSlot);
        PutI32(m_out, height);
        PutI32(m_out, 0);
        PutI32(m_out, escapement);
        PutI32(m_out, escapement);
        PutI32(m_out, weight);
        m_out.push_back(italic ? 1 : 0);
        m_out.push_back(underline ? 1 : 0);
        m_out.push_back(strike ? 1 : 0);
        m_out.push_back(1); // default character set
        m_out.push_back(0);
        m_out.push_back(0);
        m_out.push_back(0);
        m_out.push_back(0);
        const std::u16string face16 = ToUtf16(face);
        for (size_t i = 0; i < 32; ++i)
            PutU16(m_out, i < 31 && i < face16.size() ? face16[i] : 0);
        End();
        Simple(KVEmf::kSelectObject, kFontSlot);
        m_haveFont = true;
        m_fontHeight = height;
        m_fontEscapement = escapement;
        m_fontFace = face;
        m_fontWeight = weight;
        m_fontItalic = italic;
        m_fontUnderline = underline;
        m_fontStrike = strike;
    }

    static std::u16string ToUtf16(const wxString& text)
    {
        std::u16string out;
        for (wxUniChar c : text) {
            const unsigned v = c.GetValue();
            if (v >= 0x10000) {
                out.push_back(static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(v));
            }
        }
        return out;
    }

    void Text(const wxString& text, wxCoord x, wxCoord y, double angle)
    {
        if (!m_ok || text.empty())
            return;
        SyncFont(angle);
        const uint32_t bkMode = m_backgroundMode == wxBRUSHSTYLE_SOLID ? KVEmf::kOpaque : KVEmf::kTransparent;
        if (bkMode != m_bkMode) {
            Simple(KVEmf::kSetBkMode, bkMode);
            m_bkMode = bkMode;
        }
        const uint32_t fore = ColourRef(m_textForegroundColour);
        if (fore != m_textColour) {
            Simple(KVEmf::kSetTextColor, fore);
            m_textColour = fore;
        }
        const uint32_t back = m_textBackgroundColour.IsOk() ? ColourRef(m_textBackgroundColour) : 0xFFFFFF;
        if (back != m_bkColour) {
            Simple(KVEmf::kSetBkColor, back);
            m_bkColour = back;
        }
        const std::u16string units = ToUtf16(text);
        wxArrayInt extents;
        DoGetPartialTextExtents(text, extents);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(text, &w, &h, nullptr, nullptr, nullptr);
        const int32_t left = DevX(x), top = DevY(y);
        const int32_t right = left + DevLen(w), bottom = top + DevLen(h);
        // One advance per UTF-16 unit; the second half of a pair advances 0.
        std::vector<int32_t> dx;
        size_t c = 0;
        int previous = 0;
        for (wxUniChar ch : text) {
            const int ext = c < extents.size() ? extents[c] : previous;
            dx.push_back(DevLen(ext - previous));
            if (ch.GetValue() >= 0x10000)
                dx.push_back(0);
            previous = ext;
            ++c;
        }
        Begin(KVEmf::kExtTextOutW);
        PutI32(m_out, left);
        PutI32(m_out, top);
        PutI32(m_out, right);
        PutI32(m_out, bottom);
        PutU32(m_out, 1);  // compatible graphics mode
        PutU32(m_out, 0);  // scales unused in that mode
        PutU32(m_out, 0);
        PutI32(m_out, left);
        PutI32(m_out, top);
        PutU32(m_out, static_cast<uint32_t>(units.size()));
        const uint32_t offString = KVEmf::kExtTextOutFixed;
        const uint32_t offDx = offString + static_cast<uint32_t>((units.size() * 2 + 3) / 4 * 4);
        PutU32(m_out, offString);
        PutU32(m_out, 0);  // options
        PutI32(m_out, left);
        PutI32(m_out, top);
        PutI32(m_out, right);
        PutI32(m_out, bottom);
        PutU32(m_out, offDx);
        for (char16_t u : units)
            PutU16(m_out, u);
        while ((m_out.size() - m_start) % 4 != 0)
            m_out.push_back(0);
        for (int32_t d : dx)
            PutI32(m_out, d);
        End();
        Extend(left, top);
        Extend(right - 1, bottom - 1);
    }

    void RecordImage(const wxImage& image, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        if (!m_ok || !image.IsOk() || width <= 0 || height <= 0)
            return;
        const KVPackedDib dib = KVPackedDib::FromRgb(image.GetWidth(), image.GetHeight(), image.GetData());
        const std::vector<uint8_t> packed = dib.Write();
        const uint32_t headerBytes = 40;
        const uint32_t bitsBytes = static_cast<uint32_t>(packed.size() - headerBytes);
        Begin(KVEmf::kStretchDIBits);
        PutI32(m_out, x);
        PutI32(m_out, y);
        PutI32(m_out, x + width - 1);
        PutI32(m_out, y + height - 1);
        PutI32(m_out, x);
        PutI32(m_out, y);
        PutI32(m_out, 0);
        PutI32(m_out, 0);
        PutI32(m_out, image.GetWidth());
        PutI32(m_out, image.GetHeight());
        PutU32(m_out, KVEmf::kStretchDIBitsFixed);
        PutU32(m_out, headerBytes);
        PutU32(m_out, KVEmf::kStretchDIBitsFixed + headerBytes);
        PutU32(m_out, bitsBytes);
        PutU32(m_out, 0); // RGB colours
        PutU32(m_out, KVEmf::kSrcCopy);
        PutI32(m_out, width);
        PutI32(m_out, height);
        m_out.insert(m_out.end(), packed.begin(), packed.end());
        End();
        Extend(x, y);
        Extend(x + width - 1, y + height - 1);
    }

    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_out;
    size_t m_start = 0;
    uint32_t m_records = 0;
    int32_t m_minX = INT32_MAX, m_minY = INT32_MAX, m_maxX = INT32_MIN, m_maxY = INT32_MIN;
    bool m_havePen = false, m_haveBrush = false, m_haveFont = false;
    uint32_t m_penKey[3] = {0, 0, 0};
    uint32_t m_brushKey[3] = {0, 0, 0};
    int32_t m_fontHeight = 0, m_fontEscapement = 0, m_fontWeight = 0;
    bool m_fontItalic = false, m_fontUnderline = false, m_fontStrike = false;
    wxString m_fontFace;
    uint32_t m_fillMode = KVEmf::kAlternate;
    uint32_t m_bkMode = KVEmf::kTransparent;
    uint32_t m_textColour = 0;
    uint32_t m_bkColour = 0xFFFFFF;
    mutable wxBitmap m_measureBitmap;
    mutable std::unique_ptr<wxMemoryDC> m_measure;

};

} // namespace

KVMetafileDC::KVMetafileDC(int width, int height)
    : wxDC(new KVMetafileDCImpl(this, width, height))
{
}

std::shared_ptr<const KVEnhMetaFile> KVMetafileDC::Close()
{
    return static_cast<KVMetafileDCImpl*>(GetImpl())->Close();
}
