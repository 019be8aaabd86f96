// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVMetafilePlayer.h"

#include "base/RVPStr.h"
#include "platform/KVEmfInterpreter.h"
#include "platform/KVEmfRecords.h"
#include "platform/KVPackedDib.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/region.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Largest em height drawn, in pixels.
constexpr int kMaxFontPixels = 20000;
// Largest bitmap part drawn at once, the limit of a stored bitmap.
constexpr int64_t kMaxBitmapPixels = KVPackedDib::kMaxPixels;

// Red sits in the lowest byte: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF. The top byte
// is ignored.
wxColour Colour(uint32_t colourRef)
{
    return wxColour(colourRef & 0xFF, (colourRef >> 8) & 0xFF, (colourRef >> 16) & 0xFF);
}

// Receives the primitives that KVEmfInterpreter::Play reads from the records and turns them into
// wxDC calls. Shapes and text set their pen, brush or font from the state that comes with them, so
// they don't depend on what the previous call selected. The clip is different: it stays in force
// until the next Clip call.
class DcSink : public KVEmfSink {
public:
    explicit DcSink(wxDC& dc)
        : m_Dc(dc)
    {
        // The context may come clipped (a paint's update region, a printed
        // page): the picture's own clip only ever narrows that.
        m_HadClip = m_Dc.GetClippingBox(m_CallerClip);
    }

    /// Back to the clip the context came with.
    void RestoreClip()
    {
        // SetClippingRegion intersects with the clip already set, so the old one has to go first;
        // otherwise the area could only shrink from one clip record to the next.
        m_Dc.DestroyClippingRegion();
        if (m_HadClip)
            m_Dc.SetClippingRegion(m_CallerClip);
    }

    void Polygon(const std::vector<KVEmfPoint>& points, const KVEmfState& state) override
    {
        if (points.size() < 2)
            return;
        Select(state, true);
        // The vector that Convert returns lives until the end of this statement, so its data()
        // stays valid during the call.
        m_Dc.DrawPolygon(static_cast<int>(points.size()), Convert(points).data(), 0, 0,
                         state.polyFillMode == KVEmf::kWinding ? wxWINDING_RULE : wxODDEVEN_RULE);
    }

    void PolyPolygon(const std::vector<std::vector<KVEmfPoint>>& polygons, const KVEmfState& state) override
    {
        // The toolkit takes one flat point array plus a count for each polygon. Polygons of 4, 1
        // and 3 points give counts {4, 3} and seven points: a skipped polygon must be missing from
        // both arrays, or the later ones would shift.
        std::vector<int> counts;
        std::vector<wxPoint> all;
        for (const auto& polygon : polygons) {
            if (polygon.size() < 2)
                continue;
            counts.push_back(static_cast<int>(polygon.size()));
            for (const auto& p : polygon)
                all.emplace_back(p.x, p.y);
        }
        if (counts.empty())
            return;
        Select(state, true);
        m_Dc.DrawPolyPolygon(static_cast<int>(counts.size()), counts.data(), all.data(), 0, 0,
                             state.polyFillMode == KVEmf::kWinding ? wxWINDING_RULE : wxODDEVEN_RULE);
    }

    void Polyline(const std::vector<KVEmfPoint>& points, const KVEmfState& state) override
    {
        if (points.size() < 2)
            return;
        // An open line has no inside, so the brush is made transparent.
        Select(state, false);
        m_Dc.DrawLines(static_cast<int>(points.size()), Convert(points).data());
    }

    void Rectangle(int left, int top, int right, int bottom, const KVEmfState& state) override
    {
        Select(state, true);
        m_Dc.DrawRectangle(Normalised(left, top, right, bottom));
    }

    void Ellipse(int left, int top, int right, int bottom, const KVEmfState& state) override
    {
        Select(state, true);
        m_Dc.DrawEllipse(Normalised(left, top, right, bottom));
    }

    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight,
                   const KVEmfState& state) override
    {
        Select(state, true);
        // The corner sizes are full ellipse diameters, while the toolkit takes a single radius for
        // both axes. The smaller one decides: corners of 20 x 12 give a radius of 6.
        const int radius = std::min(cornerWidth, cornerHeight) / 2;
        m_Dc.DrawRoundedRectangle(Normalised(left, top, right, bottom), radius);
    }

    void Text(const std::u16string& text, int x, int y, const std::vector<int>& offsets,
              const KVEmfState& state) override
    {
        if (text.empty())
            return;
        const wxString str = ToWxString(text.c_str());
        // The font must be selected before GetTextExtent, which measures with the current one.
        SelectFont(state);
        wxCoord width = 0, height = 0, descent = 0;
        m_Dc.GetTextExtent(str, &width, &height, &descent);
        // A usable spacing array has the start of each UTF-16 unit and then the total width: {0,
        // 7, 15, 22} for three units makes the text 22 wide. With any other count the text is
        // drawn in one piece with the toolkit's own spacing.
        const bool spaced = offsets.size() == text.size() + 1;
        if (spaced)
            width = offsets.back();
        // Alignment moves the start along the baseline and down to the top.
        int along = 0;
        // Centre is compared against its whole mask and tested first, because in the Windows
        // values TA_CENTER (6) contains the bit of TA_RIGHT (2). A centred text 41 wide starts at
        // -20.
        if ((state.textAlign & KVEmf::kTaCenter) == KVEmf::kTaCenter)
            along = -width / 2;
        else if (state.textAlign & KVEmf::kTaRight)
            along = -width;
        int down = 0;
        // The toolkit places text by its top edge. With height 20 and descent 4, baseline
        // alignment moves it up by 16 and bottom alignment by 20. The baseline mask contains the
        // bottom bit, so it is tested first here too.
        if ((state.textAlign & KVEmf::kTaBaseline) == KVEmf::kTaBaseline)
            down = -(height - descent);
        else if (state.textAlign & KVEmf::kTaBottom)
            down = -height;
        // Escapement is in tenths of a degree, counter-clockwise: 900 is text running straight up.
        const double angle = state.font.escapement / 10.0;
        const double radians = angle * M_PI / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        // A point that lies `a` along the baseline and `d` below it.
        const auto at = [&](int a, int d) {
            // Device y grows downwards, hence the minus sign. At 90 degrees a point with a = 10
            // and d = 5 lands at (x + 5, y - 10).
            return wxPoint(x + static_cast<int>(std::lround(a * c + d * s)),
                           y + static_cast<int>(std::lround(-a * s + d * c)));
        };
        if (!spaced) {
            const wxPoint start = at(along, down);
            DrawText(str, start, angle);
            return;
        }
        // Each character at the place the spacing array gives it; the
        // second half of a surrogate pair belongs to the first.
        for (size_t i = 0; i < text.size(); ++i) {
            // The trailing zeros end the string after one unit or after a surrogate pair.
            char16_t unit[3] = {text[i], 0, 0};
            const size_t first = i;
            if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000)
                unit[1] = text[++i];
            // A null unit draws nothing, and the characters after it keep their places because
            // each has its own offset.
            if (unit[0] == 0)
                continue;
            DrawText(ToWxString(unit), at(along + offsets[first], down), angle);
        }
    }

    void Pixel(int x, int y, uint32_t colour) override
    {
        // DrawPoint takes its colour from the pen, and the colour comes with the call instead of a
        // state.
        m_Dc.SetPen(wxPen(Colour(colour)));
        m_Dc.DrawPoint(x, y);
    }

    void Clip(const KVEmfRegion* region) override
    {
        // Each call replaces the picture's previous clip, starting again from the caller's. A null
        // region therefore just lifts the picture's own clip.
        RestoreClip();
        if (region == nullptr)
            return;
        // The region is in the context's logical coordinates, the toolkit
        // takes a region in device ones.
        wxRegion device;
        for (const KVEmfRect& r : region->Rects()) {
            const int left = m_Dc.LogicalToDeviceX(r.left), right = m_Dc.LogicalToDeviceX(r.right);
            const int top = m_Dc.LogicalToDeviceY(r.top), bottom = m_Dc.LogicalToDeviceY(r.bottom);
            // A context with a mirrored axis can map left to the right of right, so the corners
            // are put in order before the rectangle is added.
            device.Union(
                wxRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top)));
        }
        if (device.IsEmpty())
            device = wxRegion(wxRect(-1, -1, 0, 0)); // clipped away: draw nothing
        m_Dc.SetDeviceClippingRegion(device);
    }

    void Bitmap(const KVPackedDib& bitmap, int left, int top, int width, int height) override
    {
        if (width <= 0 || height <= 0 || bitmap.Width() <= 0 || bitmap.Height() <= 0)
            return;
        // Only the part of the destination that the context shows is scaled:
        // a record may stretch a small bitmap over millions of pixels.
        const wxRect dest(left, top, width, height);
        wxRect shown;
        m_Dc.GetClippingBox(shown);
        if (shown.IsEmpty())
            shown = dest;
        // The size limit applies to the visible part, not to the record's destination: a 100000 x
        // 100000 stretch seen through an 800 x 600 clip costs 480000 pixels. The product is taken
        // in 64 bits so that it can't overflow before the comparison.
        const wxRect part = dest.Intersect(shown);
        if (part.IsEmpty() || static_cast<int64_t>(part.width) * part.height > kMaxBitmapPixels)
            return;
        const std::vector<uint8_t> rgb = bitmap.ToRgb();
        const int64_t sourceW = bitmap.Width(), sourceH = bitmap.Height();
        // Nearest source pixel of each pixel centre, as the toolkit's normal
        // quality scaling does; wxImage owns the malloc'ed buffer.
        auto* data = static_cast<unsigned char*>(malloc(static_cast<size_t>(part.width) * part.height * 3));
        if (data == nullptr)
            return;
        // The source column depends on x alone, so it is worked out once for all rows. Two source
        // pixels stretched over four give columns 0, 0, 1, 1: for x = 2, (2 * 2 + 1) * 2 / 8 = 1.
        std::vector<int64_t> columns(part.width);
        for (int x = 0; x < part.width; ++x)
            columns[x] = std::min(sourceW - 1, ((part.x - left + x) * int64_t{2} + 1) * sourceW / (int64_t{2} * width));
        for (int y = 0; y < part.height; ++y) {
            // Counting from the destination's top, not from the visible part's, makes a partly
            // clipped bitmap pick the same source rows as an unclipped one.
            const int64_t row =
                std::min(sourceH - 1, ((part.y - top + y) * int64_t{2} + 1) * sourceH / (int64_t{2} * height));
            const uint8_t* in = rgb.data() + row * sourceW * 3;
            unsigned char* out = data + static_cast<size_t>(y) * part.width * 3;
            for (int x = 0; x < part.width; ++x)
                std::memcpy(out + 3 * x, in + 3 * columns[x], 3);
        }
        m_Dc.DrawBitmap(wxBitmap(wxImage(part.width, part.height, data)), part.x, part.y, false);
    }

private:
    // Sets font, text colours and background mode together, so it has to run before text is
    // measured or drawn. A height of zero or less becomes one pixel.
    void SelectFont(const KVEmfState& state)
    {
        const KVEmfFont& f = state.font;
        // Far beyond any real picture the toolkit's font sizes overflow; a
        // damaged or hostile font height is drawn at the largest size kept.
        const int heightPx = std::clamp(f.height, 1, kMaxFontPixels);
        // The height is the em height in whole pixels at 96 dpi. Text made in
        // whole points is played in those points: the fraction left over from
        // rounding to pixels changes the hinting and widens the text visibly.
        double points = heightPx * 72.0 / 96.0;
        // 13 pixels are 9.75 points; 10 points round back to 13 pixels, so 10 is used. 14 pixels
        // are 10.5 points; 11 points would round to 15 pixels, so 10.5 stays.
        if (std::lround(std::round(points) * 96.0 / 72.0) == heightPx)
            points = std::round(points);
        wxFontInfo info(points);
        // The family guides the choice of face when none is named or the named one is not
        // installed. Weights below 600 are all drawn as normal.
        info.Family(wxFONTFAMILY_SWISS)
            .Bold(f.weight >= 600)
            .Italic(f.italic)
            .Underlined(f.underline)
            .Strikethrough(f.strikeOut);
        if (!f.face.empty())
            info.FaceName(ToWxString(f.face.c_str()));
        m_Dc.SetFont(wxFont(info));
        m_Dc.SetTextForeground(Colour(state.textColour));
        m_Dc.SetTextBackground(Colour(state.bkColour));
        m_Dc.SetBackgroundMode(state.bkMode == KVEmf::kOpaque ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    }

    void DrawText(const wxString& str, const wxPoint& at, double angle)
    {
        // An escapement of 0 gives exactly 0.0, so the exact comparison is enough to choose the
        // unrotated call.
        if (angle != 0)
            m_Dc.DrawRotatedText(str, at.x, at.y, angle);
        else
            m_Dc.DrawText(str, at.x, at.y);
    }

    // Accepts corners in either order: (30, 10, 10, 40) becomes a rectangle at (10, 10), 20 wide
    // and 30 high.
    static wxRect Normalised(int left, int top, int right, int bottom)
    {
        return wxRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
    }

    static std::vector<wxPoint> Convert(const std::vector<KVEmfPoint>& points)
    {
        std::vector<wxPoint> out;
        out.reserve(points.size());
        for (const auto& p : points)
            out.emplace_back(p.x, p.y);
        return out;
    }

    // Sets both pen and brush for a shape. Passing false for fill overrides the state's brush with
    // a transparent one.
    void Select(const KVEmfState& state, bool fill)
    {
        const KVEmfPen& p = state.pen;
        if (p.style == KVEmf::kPsNull) {
            m_Dc.SetPen(*wxTRANSPARENT_PEN);
        } else {
            wxPenStyle style = wxPENSTYLE_SOLID;
            switch (p.style) {
            case KVEmf::kPsDash:
                style = wxPENSTYLE_SHORT_DASH;
                break;
            case KVEmf::kPsDot:
                style = wxPENSTYLE_DOT;
                break;
            // Both patterns share the toolkit's single dot-dash style.
            case KVEmf::kPsDashDot:
            case KVEmf::kPsDashDotDot:
                style = wxPENSTYLE_DOT_DASH;
                break;
            default:
                break;
            }
            wxPen pen(Colour(p.colour), p.width, style);
            // Cap and join have fallbacks: a cap that is neither round nor square is drawn flat,
            // and a join that is neither bevel nor miter is drawn round.
            pen.SetCap(p.endCap == KVEmf::kPsEndCapRound        ? wxCAP_ROUND
                           : p.endCap == KVEmf::kPsEndCapSquare ? wxCAP_PROJECTING
                                                                : wxCAP_BUTT);
            pen.SetJoin(p.join == KVEmf::kPsJoinBevel       ? wxJOIN_BEVEL
                            : p.join == KVEmf::kPsJoinMiter ? wxJOIN_MITER
                                                            : wxJOIN_ROUND);
            m_Dc.SetPen(pen);
        }
        const KVEmfBrush& b = state.brush;
        if (!fill || b.style == KVEmf::kBsNull) {
            m_Dc.SetBrush(*wxTRANSPARENT_BRUSH);
        } else if (b.style == KVEmf::kBsHatched) {
            // The array is indexed by the hatch number, so its order matters. Numbers from 6 up
            // are drawn with the horizontal hatch.
            static const wxBrushStyle hatches[] = {wxBRUSHSTYLE_HORIZONTAL_HATCH, wxBRUSHSTYLE_VERTICAL_HATCH,
                                                   wxBRUSHSTYLE_FDIAGONAL_HATCH,  wxBRUSHSTYLE_BDIAGONAL_HATCH,
                                                   wxBRUSHSTYLE_CROSS_HATCH,      wxBRUSHSTYLE_CROSSDIAG_HATCH};
            m_Dc.SetBrush(wxBrush(Colour(b.colour), hatches[b.hatch < 6 ? b.hatch : 0]));
        } else {
            // Any other brush style is filled solid in its colour.
            m_Dc.SetBrush(wxBrush(Colour(b.colour)));
        }
    }

    wxDC& m_Dc;
    // Kept for the whole playback, since RestoreClip destroys the current clip and needs this copy
    // to set it again.
    wxRect m_CallerClip;
    bool m_HadClip = false;
};

} // namespace

void KVMetafilePlayer::Play(const KVEnhMetaFile& metafile, wxDC& dc, const wxRect& dest)
{
    // Destination and primitives are in the context's logical coordinates.
    const wxPen pen = dc.GetPen();
    // Drawing replaces pen, brush and font, so the caller's are kept here and put back afterwards.
    const wxBrush brush = dc.GetBrush();
    const wxFont font = dc.GetFont();
    // The sink reads the caller's clip when constructed, so it must be created before any record
    // is played.
    DcSink sink(dc);
    KVEmfInterpreter::Play(metafile, sink, dest.x, dest.y, dest.width, dest.height);
    dc.SetPen(pen);
    dc.SetBrush(brush);
    // A context may have had no valid font, and then there is none to put back.
    if (font.IsOk())
        dc.SetFont(font);
}

wxBitmap KVMetafilePlayer::Render(const KVEnhMetaFile& metafile, int width, int height)
{
    // A bitmap needs at least one pixel each way, so a zero or negative size is raised to 1.
    wxBitmap bitmap(std::max(width, 1), std::max(height, 1), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    // A new bitmap has undefined contents. Clear paints with the background brush, so that is set
    // first.
    dc.Clear();
    Play(metafile, dc, wxRect(0, 0, width, height));
    // The bitmap is taken out of the context before it is returned, so the drawing is complete and
    // the caller can select it elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
