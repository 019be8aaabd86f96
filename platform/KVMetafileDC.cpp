// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVMetafileDC.h"

#include "base/RVPStr.h"
#include "platform/KVEmfRecords.h"
#include "platform/KVEmfWriter.h"
#include "platform/KVPackedDib.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Reference device: 960 pixels on 254 mm, exactly 96 dots per inch.
constexpr int32_t kRefPixels = 960;
constexpr int32_t kRefMillimetres = 254;
// Object-table slots: 1 pen, 2 brush, 3 font.
constexpr uint32_t kPenSlot = 1;
constexpr uint32_t kBrushSlot = 2;
constexpr uint32_t kFontSlot = 3;
// Index 0 of the object table is reserved by the format, so three objects need a table of 4.
constexpr uint16_t kHandles = 4;

// An invalid colour becomes 0, which is black.
uint32_t ColourRef(const wxColour& c)
{
    return c.IsOk() ? KVEmf::Rgb(c.Red(), c.Green(), c.Blue()) : 0;
}

// Turns drawing calls into metafile records. Setters only store the pen, brush, font and colours;
// a drawing method first writes the records that bring the playback state up to date, then the
// shape itself with its coordinates in reference pixels. The last state written is remembered, so
// unchanged objects are not created again. After Close, m_ok is false and drawing calls record
// nothing.
class KVMetafileDCImpl : public wxDCImpl {
public:
    // The size is raised to at least 1 by 1. The first record sets transparent text background,
    // because playback starts out opaque while m_bkMode starts as transparent; without it the two
    // would disagree until the first change of mode.
    KVMetafileDCImpl(wxDC* owner, int width, int height)
        : wxDCImpl(owner)
        , m_Width(std::max(width, 1))
        , m_Height(std::max(height, 1))
    {
        m_ok = true;
        m_writer.Add(KVEmf::kSetBkMode, {KVEmf::kTransparent});
        m_font = *wxNORMAL_FONT;
        m_pen = *wxBLACK_PEN;
        m_brush = *wxWHITE_BRUSH;
    }

    std::shared_ptr<const KVEnhMetaFile> Close()
    {
        if (!m_ok)
            return nullptr;
        // Cleared before Finish empties the writer, so later drawing cannot start a second set of
        // records and a second Close gives null.
        m_ok = false;
        // A width of 100 pixels is stored as 2646 (100 * 2540 / 96 = 2645.83), which NaturalSize
        // turns back into 100 at 96 dots per inch.
        KVEmfWriter::Header header;
        // Frame in 0.01 mm: the natural size read back is the size given.
        header.frame = {0, 0, static_cast<int32_t>(std::lround(m_Width * 2540.0 / 96.0)),
                        static_cast<int32_t>(std::lround(m_Height * 2540.0 / 96.0))};
        header.handles = kHandles;
        header.devicePixelsX = header.devicePixelsY = kRefPixels;
        header.deviceMillimetresX = header.deviceMillimetresY = kRefMillimetres;
        // The finished bytes go through the same checks as bytes read from outside, and the
        // metafile keeps its own copy, so the local vector may go.
        const std::vector<uint8_t> bytes = m_writer.Finish(header);
        return KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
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
    // At 96 dots per inch, 960 pixels are 254 mm.
    void DoGetSizeMM(int* width, int* height) const override
    {
        if (width)
            *width = static_cast<int>(std::lround(m_Width * 25.4 / 96.0));
        if (height)
            *height = static_cast<int>(std::lround(m_Height * 25.4 / 96.0));
    }
    int GetDepth() const override { return 24; }
    wxSize GetPPI() const override { return wxSize(96, 96); }

    // Nothing is recorded here. SyncObjects and SyncFont compare the stored objects with the last
    // recorded ones at the next drawing call, so changes made in between without drawing leave no
    // records.
    void SetFont(const wxFont& font) override { m_font = font; }
    void SetPen(const wxPen& pen) override { m_pen = pen; }
    void SetBrush(const wxBrush& brush) override { m_brush = brush; }
    void SetBackground(const wxBrush& brush) override { m_backgroundBrush = brush; }
    void SetBackgroundMode(int mode) override { m_backgroundMode = mode; }
    void SetPalette(const wxPalette&) override { }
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
    // Records cannot measure text, so a memory DC does it. Its scale is not touched here; Text
    // applies the scale of this DC to the results. A valid font argument goes before the current
    // font.
    void DoGetTextExtent(const wxString& string, wxCoord* x, wxCoord* y, wxCoord* descent, wxCoord* externalLeading,
                         const wxFont* theFont) const override
    {
        wxMemoryDC& dc = Measure();
        dc.SetFont(theFont && theFont->IsOk() ? *theFont : m_font);
        dc.GetTextExtent(string, x, y, descent, externalLeading);
    }
    // The widths are running totals from the start of the text, one per character; Text takes
    // their differences as advances.
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        wxMemoryDC& dc = Measure();
        dc.SetFont(m_font);
        return dc.GetPartialTextExtents(text, widths);
    }

    // Fills the whole picture in device coordinates, so origin and scale have no effect. The pen
    // and brush are swapped in the members because SyncObjects reads them there, and are put back
    // afterwards; the next shape then records the old ones again.
    void Clear() override
    {
        const wxPen pen = m_pen;
        const wxBrush brush = m_brush;
        m_pen = *wxTRANSPARENT_PEN;
        m_brush = m_backgroundBrush.IsOk() ? m_backgroundBrush : *wxWHITE_BRUSH;
        SyncObjects(true);
        // A rectangle drawn with a null pen comes out one pixel smaller on the right and bottom,
        // hence the extra 1.
        Rect(KVEmf::kRectangle, 0, 0, m_Width + 1, m_Height + 1);
        m_pen = pen;
        m_brush = brush;
    }

    void DoSetClippingRegion(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override
    {
        wxDCImpl::DoSetClippingRegion(x, y, w, h);
    }
    void DoSetDeviceClippingRegion(const wxRegion&) override { }
    // There are no pixels behind the records to fill from or to read, so both calls report
    // failure.
    bool DoFloodFill(wxCoord, wxCoord, const wxColour&, wxFloodFillStyle) override { return false; }
    bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }

    void DoDrawPoint(wxCoord x, wxCoord y) override
    {
        if (!m_ok)
            return;
        // The record carries its own colour, so the pen object need not be synchronised.
        m_writer.Pixel(DevX(x), DevY(y), ColourRef(m_pen.GetColour()));
    }

    void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override
    {
        const wxPoint points[2] = {{x1, y1}, {x2, y2}};
        DoDrawLines(2, points, 0, 0);
    }

    // Turns the two points into angles in degrees, counter-clockwise from the right. The minus
    // signs are needed because y grows downwards: around (0, 0), a start at (10, 0) is 0 degrees
    // and an end at (0, -10) is 90. The radius comes from the start point alone; the end point
    // gives only a direction.
    void DoDrawArc(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2, wxCoord xc, wxCoord yc) override
    {
        const double radius = std::hypot(x1 - xc, y1 - yc);
        double start = std::atan2(-(y1 - yc), x1 - xc) * 180.0 / M_PI;
        double end = std::atan2(-(y2 - yc), x2 - xc) * 180.0 / M_PI;
        // Equal points mean a full circle.
        if (x1 == x2 && y1 == y2)
            end = start + 360.0;
        const int r = static_cast<int>(std::lround(radius));
        DoDrawEllipticArc(xc - r, yc - r, 2 * r, 2 * r, start, end);
    }

    void DoDrawEllipticArc(wxCoord x, wxCoord y, wxCoord w, wxCoord h, double sa, double ea) override
    {
        // Without this test, an end of minus infinity would keep the loop below running forever.
        if (!std::isfinite(sa) || !std::isfinite(ea))
            return;
        // Brings the end above the start: 90 to 0 becomes 90 to 360, and equal angles become a
        // full turn.
        while (ea <= sa)
            ea += 360.0;
        // More than one turn would only trace the same points again: 0 to 720 is cut to 0 to 360.
        if (ea - sa > 360.0)
            ea = sa + 360.0;
        const double cx = x + w / 2.0, cy = y + h / 2.0;
        // About one segment for every 5 degrees: a quarter circle gets 18 segments and 19 points.
        // Short arcs still get 4.
        const int steps = std::max(4, static_cast<int>((ea - sa) / 5.0));
        std::vector<wxPoint> arc;
        for (int i = 0; i <= steps; ++i) {
            const double a = (sa + (ea - sa) * i / steps) * M_PI / 180.0;
            arc.emplace_back(static_cast<int>(std::lround(cx + w / 2.0 * std::cos(a))),
                             static_cast<int>(std::lround(cy - h / 2.0 * std::sin(a))));
        }
        // The area is filled as a pie through the centre, with a transparent pen so that the two
        // radii are not outlined. The pen must be restored before the arc itself is drawn, and the
        // arc comes second so that the fill does not cover it.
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

    void DoDrawRoundedRectangle(wxCoord x, wxCoord y, wxCoord width, wxCoord height, double radius) override
    {
        // A negative radius is a fraction of the shorter side: -0.25 on 80 by 40 gives 10.
        if (radius < 0)
            radius = -radius * std::min(width, height);
        SyncObjects(true);
        // The record takes the full width and height of the corner ellipse, twice the radius: 10
        // becomes 20 at scale 1. The result is not negative, so Box takes it as a rounded
        // rectangle even when it is 0.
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
        // The picture edges are converted back to logical units because DoDrawLine maps its points
        // to the device again.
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
        RecordImage(bmp.ConvertToImage(), DevX(x), DevY(y), DevLen(bmp.GetWidth()), DevLen(bmp.GetHeight()));
    }

    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override { Text(text, x, y, 0.0); }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override
    {
        Text(text, x, y, angle);
    }

    bool DoBlit(wxCoord xdest, wxCoord ydest, wxCoord width, wxCoord height, wxDC* source, wxCoord xsrc, wxCoord ysrc,
                wxRasterOperationMode, bool, wxCoord, wxCoord) override
    {
        return DoStretchBlit(xdest, ydest, width, height, source, xsrc, ysrc, width, height, wxCOPY, false,
                             wxDefaultCoord, wxDefaultCoord);
    }

    bool DoStretchBlit(wxCoord xdest, wxCoord ydest, wxCoord dstWidth, wxCoord dstHeight, wxDC* source, wxCoord xsrc,
                       wxCoord ysrc, wxCoord srcWidth, wxCoord srcHeight, wxRasterOperationMode, bool, wxCoord,
                       wxCoord) override
    {
        if (source == nullptr)
            return false;
        // The source rectangle is mapped with the scale and origin of the source DC, not with
        // those of this one.
        const wxRect sub(source->LogicalToDeviceX(xsrc), source->LogicalToDeviceY(ysrc),
                         source->LogicalToDeviceXRel(srcWidth), source->LogicalToDeviceYRel(srcHeight));
        const wxBitmap bitmap = source->GetAsBitmap(&sub);
        // A source that gives no bitmap makes the call fail with nothing recorded.
        if (!bitmap.IsOk())
            return false;
        RecordImage(bitmap.ConvertToImage(), DevX(xdest), DevY(ydest), DevLen(dstWidth), DevLen(dstHeight));
        return true;
    }

    void DoDrawLines(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset) override
    {
        // Lines have no inside, so only the pen is brought up to date.
        SyncObjects(false);
        Poly(KVEmf::kPolyline, KVEmf::kPolyline16, n, points, xoffset, yoffset);
    }

    void DoDrawPolygon(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                       wxPolygonFillMode fillStyle) override
    {
        SyncObjects(true);
        SyncFillMode(fillStyle);
        Poly(KVEmf::kPolygon, KVEmf::kPolygon16, n, points, xoffset, yoffset);
    }

    void DoDrawPolyPolygon(int n, const int count[], const wxPoint points[], wxCoord xoffset, wxCoord yoffset,
                           wxPolygonFillMode fillStyle) override
    {
        if (!m_ok || n <= 0 || count == nullptr || points == nullptr)
            return;
        // One record, so that the fill mode cuts the holes on playback.
        std::vector<uint32_t> counts;
        int total = 0;
        // The points of all polygons lie one after another: counts of 4 and 3 mean 7 points, the
        // first 4 for the first polygon. A negative count drops the whole call.
        for (int i = 0; i < n; ++i) {
            if (count[i] < 0)
                return;
            counts.push_back(static_cast<uint32_t>(count[i]));
            total += count[i];
        }
        std::vector<int32_t> xs, ys;
        // The points are converted before any state is recorded, so a refused call leaves no
        // records behind.
        if (!DevicePoints(total, points, xoffset, yoffset, xs, ys))
            return;
        SyncObjects(true);
        SyncFillMode(fillStyle);
        m_writer.PolyPolygon(counts, xs, ys);
    }

private:
    // Odd-even filling is the state at the start, so the first record is written only when a
    // winding fill is asked for.
    void SyncFillMode(wxPolygonFillMode fillStyle)
    {
        const uint32_t mode = fillStyle == wxWINDING_RULE ? KVEmf::kWinding : KVEmf::kAlternate;
        if (mode != m_fillMode) {
            Simple(KVEmf::kSetPolyFillMode, mode);
            m_fillMode = mode;
        }
    }

    // Built at the first measurement and then reused. The bitmap is a member because it must stay
    // alive while the DC has it selected; it is declared before the DC so that it is destroyed
    // after it.
    wxMemoryDC& Measure() const
    {
        if (!m_measure) {
            m_measureBitmap = wxBitmap(1, 1);
            m_measure = std::make_unique<wxMemoryDC>(m_measureBitmap);
        }
        return *m_measure;
    }

    // Clamps before rounding, so that the rounding stays in range, and takes NaN out first because
    // clamping lets it through. The limit of 1e9 also lets Text add two results: 2,000,000,000
    // still fits in 32 bits.
    static int32_t Clamp(double v)
    {
        if (std::isnan(v))
            return 0;
        return static_cast<int32_t>(std::clamp(std::lround(std::clamp(v, -1e9, 1e9)), -1000000000L, 1000000000L));
    }
    int32_t DevX(wxCoord x) const { return Clamp(LogicalToDeviceX(x)); }
    int32_t DevY(wxCoord y) const { return Clamp(LogicalToDeviceY(y)); }
    // A length takes the scale but not the origin: 2.4 at scale 2 gives 5.
    int32_t DevLen(double length) const { return Clamp(length * m_scaleX); }

    void Simple(uint32_t type, uint32_t value) { m_writer.Add(type, {value}); }

    // The test for a closed DC sits here, so the box methods can call this without checking.
    void Rect(uint32_t type, int32_t l, int32_t t, int32_t r, int32_t b, int32_t corner = -1)
    {
        if (m_ok)
            m_writer.Box(type, l, t, r, b, corner);
    }

    // The points in reference pixels; false when there are fewer than two.
    bool DevicePoints(int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset, std::vector<int32_t>& xs,
                      std::vector<int32_t>& ys) const
    {
        if (n < 2 || points == nullptr)
            return false;
        xs.resize(n);
        ys.resize(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = DevX(points[i].x + xoffset);
            ys[i] = DevY(points[i].y + yoffset);
        }
        return true;
    }

    void Poly(uint32_t type32, uint32_t type16, int n, const wxPoint points[], wxCoord xoffset, wxCoord yoffset)
    {
        std::vector<int32_t> xs, ys;
        if (m_ok && DevicePoints(n, points, xoffset, yoffset, xs, ys))
            m_writer.Poly(type32, type16, xs, ys);
    }

    // Replaces the object in a slot: deselect it (stock object), delete, create, select.
    void Replace(uint32_t slot, uint32_t stock)
    {
        // A selected object cannot be deleted, so the stock object must take its place first.
        // Creating and selecting the new object is left to the caller.
        Simple(KVEmf::kSelectObject, KVEmf::kStockObject | stock);
        Simple(KVEmf::kDeleteObject, slot);
    }

    // Brings the recorded pen, and with fill also the brush, into line with the members. Each is
    // reduced to a key of three numbers and compared with the key last written; an equal key
    // writes nothing.
    void SyncObjects(bool fill)
    {
        if (!m_ok)
            return;
        // Pen
        const bool nullPen = !m_pen.IsOk() || m_pen.GetStyle() == wxPENSTYLE_TRANSPARENT;
        // Styles without a case of their own below are drawn solid.
        uint32_t style = KVEmf::kPsSolid;
        if (!nullPen) {
            switch (m_pen.GetStyle()) {
            case wxPENSTYLE_DOT:
                style = KVEmf::kPsDot;
                break;
            case wxPENSTYLE_LONG_DASH:
            case wxPENSTYLE_SHORT_DASH:
                style = KVEmf::kPsDash;
                break;
            case wxPENSTYLE_DOT_DASH:
                style = KVEmf::kPsDashDot;
                break;
            default:
                break;
            }
        }
        // A visible pen is at least one pixel wide: width 3 at scale 0.1 rounds to 0 and is raised
        // to 1.
        const int32_t width = nullPen ? 0 : std::max<int32_t>(1, DevLen(m_pen.GetWidth()));
        // Width and colour are zeroed for a transparent pen, so that two such pens with different
        // colours compare equal.
        const uint32_t penKey[3] = {nullPen ? KVEmf::kPsNull : style, static_cast<uint32_t>(width),
                                    nullPen ? 0 : ColourRef(m_pen.GetColour())};
        if (!m_havePen || !std::equal(penKey, penKey + 3, m_penKey)) {
            // The first pen finds an empty slot, so there is nothing to deselect or delete.
            if (m_havePen)
                Replace(kPenSlot, KVEmf::kBlackPen);
            m_writer.CreatePen(kPenSlot, penKey[0], width, penKey[2]);
            Simple(KVEmf::kSelectObject, kPenSlot);
            std::copy(penKey, penKey + 3, m_penKey);
            m_havePen = true;
        }
        // A changed brush stays unrecorded here and is picked up by the next filled shape.
        if (!fill)
            return;
        // Brush
        const bool nullBrush = !m_brush.IsOk() || m_brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT;
        uint32_t brushStyle = nullBrush ? KVEmf::kBsNull : KVEmf::kBsSolid;
        uint32_t hatch = 0;
        // A brush that is neither transparent nor hatched is recorded as solid in its colour. The
        // hatch number stays 0 for these, so it cannot make equal brushes differ.
        if (!nullBrush && m_brush.IsHatch()) {
            brushStyle = KVEmf::kBsHatched;
            switch (m_brush.GetStyle()) {
            case wxBRUSHSTYLE_VERTICAL_HATCH:
                hatch = KVEmf::kHsVertical;
                break;
            case wxBRUSHSTYLE_FDIAGONAL_HATCH:
                hatch = KVEmf::kHsFDiagonal;
                break;
            case wxBRUSHSTYLE_BDIAGONAL_HATCH:
                hatch = KVEmf::kHsBDiagonal;
                break;
            case wxBRUSHSTYLE_CROSS_HATCH:
                hatch = KVEmf::kHsCross;
                break;
            case wxBRUSHSTYLE_CROSSDIAG_HATCH:
                hatch = KVEmf::kHsDiagCross;
                break;
            default:
                hatch = KVEmf::kHsHorizontal;
                break;
            }
        }
        const uint32_t brushKey[3] = {brushStyle, nullBrush ? 0 : ColourRef(m_brush.GetColour()), hatch};
        if (!m_haveBrush || !std::equal(brushKey, brushKey + 3, m_brushKey)) {
            if (m_haveBrush)
                Replace(kBrushSlot, KVEmf::kWhiteBrush);
            m_writer.CreateBrush(kBrushSlot, brushKey[0], brushKey[1], brushKey[2]);
            Simple(KVEmf::kSelectObject, kBrushSlot);
            std::copy(brushKey, brushKey + 3, m_brushKey);
            m_haveBrush = true;
        }
    }

    // Records a new font when any property differs from the last one. A font of 12 points at scale
    // 1 has an em height of 12 * 96 / 72 = 16 pixels and is stored as -16; very small fonts are
    // held at -1.
    void SyncFont(double angle)
    {
        const wxFont font = m_font.IsOk() ? m_font : *wxNORMAL_FONT;
        // Em height in reference pixels, negative as the format expects for it.
        const int32_t height = -std::max<int32_t>(1, Clamp(font.GetFractionalPointSize() * 96.0 / 72.0 * m_scaleY));
        // The angle is part of the font, in tenths of a degree: 90 degrees give 900. Switching
        // between level and rotated text therefore replaces the font each time.
        const int32_t escapement = Clamp(angle * 10.0);
        const wxString face = font.GetFaceName();
        const int32_t weight = font.GetNumericWeight();
        // Slanted fonts are recorded as italic too, since the record has just the one flag.
        const bool italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
        const bool underline = font.GetUnderlined();
        const bool strike = font.GetStrikethrough();
        if (m_haveFont && height == m_fontHeight && escapement == m_fontEscapement && face == m_fontFace &&
            weight == m_fontWeight && italic == m_fontItalic && underline == m_fontUnderline && strike == m_fontStrike)
            return;
        if (m_haveFont)
            Replace(kFontSlot, 13 /* system font */);
        KVEmfWriter::Font record;
        record.height = height;
        record.escapement = escapement;
        record.weight = weight;
        record.italic = italic;
        record.underline = underline;
        record.strikeOut = strike;
        record.face = std::u16string(FromWxString(face).View());
        m_writer.CreateFont(kFontSlot, record);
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

    // Writes the font, background mode and colours that changed, then the text. The order matters,
    // since playback draws the text with the state in force at that moment.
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
        // Without a valid background colour white is used, the same value m_bkColour starts with.
        const uint32_t back = m_textBackgroundColour.IsOk() ? ColourRef(m_textBackgroundColour) : 0xFFFFFF;
        if (back != m_bkColour) {
            Simple(KVEmf::kSetBkColor, back);
            m_bkColour = back;
        }
        const std::u16string units(FromWxString(text).View());
        wxArrayInt extents;
        DoGetPartialTextExtents(text, extents);
        wxCoord w = 0, h = 0;
        DoGetTextExtent(text, &w, &h, nullptr, nullptr, nullptr);
        const int32_t left = DevX(x), top = DevY(y);
        const int32_t right = left + DevLen(w), bottom = top + DevLen(h);
        // One advance per UTF-16 unit; the second half of a pair advances 0.
        std::vector<int32_t> dx;
        // Running totals of 7, 12 and 20 at scale 1 give advances of 7, 5 and 8.
        size_t c = 0;
        int previous = 0;
        for (wxUniChar ch : text) {
            // If fewer extents than characters came back, the missing ones repeat the last total
            // and so advance by 0.
            const int ext = c < extents.size() ? extents[c] : previous;
            dx.push_back(DevLen(ext - previous));
            // A character from 0x10000 up takes two units in the UTF-16 text, so it needs a second
            // entry to keep the advances in step with the units.
            if (ch.GetValue() >= 0x10000)
                dx.push_back(0);
            previous = ext;
            ++c;
        }
        m_writer.Text(left, top, right, bottom, units, dx);
    }

    void RecordImage(const wxImage& image, int32_t x, int32_t y, int32_t width, int32_t height)
    {
        // Position and size are already in reference pixels here. An empty or mirrored destination
        // records nothing.
        if (!m_ok || !image.IsOk() || width <= 0 || height <= 0)
            return;
        m_writer.StretchBitmap(x, y, width, height,
                               KVPackedDib::FromRgb(image.GetWidth(), image.GetHeight(), image.GetData()));
    }

    int m_Width;
    int m_Height;
    KVEmfWriter m_writer;
    // Each flag tells whether its slot holds an object. The remembered key or font properties
    // count only while the flag is set.
    bool m_havePen = false, m_haveBrush = false, m_haveFont = false;
    uint32_t m_penKey[3] = {0, 0, 0};
    uint32_t m_brushKey[3] = {0, 0, 0};
    int32_t m_fontHeight = 0, m_fontEscapement = 0, m_fontWeight = 0;
    bool m_fontItalic = false, m_fontUnderline = false, m_fontStrike = false;
    wxString m_fontFace;
    // These four mirror the playback state and must start with the values it has after the
    // constructor's record; otherwise the first change could be missed.
    uint32_t m_fillMode = KVEmf::kAlternate;
    uint32_t m_bkMode = KVEmf::kTransparent;
    uint32_t m_textColour = 0;
    uint32_t m_bkColour = 0xFFFFFF;
    // Mutable because the measuring methods are const but create these on first use.
    mutable wxBitmap m_measureBitmap;
    mutable std::unique_ptr<wxMemoryDC> m_measure;
};

} // namespace

// The base class takes ownership of the implementation and deletes it.
KVMetafileDC::KVMetafileDC(int width, int height)
    : wxDC(new KVMetafileDCImpl(this, width, height))
{
}

std::shared_ptr<const KVEnhMetaFile> KVMetafileDC::Close()
{
    // The constructor installs exactly this implementation class, which is what makes the
    // unchecked cast valid.
    return static_cast<KVMetafileDCImpl*>(GetImpl())->Close();
}
