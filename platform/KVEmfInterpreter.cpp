// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVEmfInterpreter.h"

#include "platform/KVEmfRecords.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <variant>

using namespace KVLittleEndian;

namespace {

// Coordinates far outside any device are clamped before they become ints.
constexpr double kCoordLimit = 1e7;
// Deeper save stacks than this are taken as damaged and ignored.
constexpr size_t kMaxSaveDepth = 1024;

int ToCoord(double v)
{
    if (std::isnan(v))
        return 0;
    if (v > kCoordLimit)
        v = kCoordLimit;
    if (v < -kCoordLimit)
        v = -kCoordLimit;
    return static_cast<int>(std::lround(v));
}

using Object = std::variant<std::monostate, KVEmfPen, KVEmfBrush, KVEmfFont>;

struct Mapping {
    uint32_t mode = KVEmf::kMmText;
    int32_t winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    int32_t vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
};

struct DcState {
    KVEmfState draw;
    Mapping map;
    int32_t curX = 0, curY = 0;
};

class Player {
public:
    Player(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY, int destW,
           int destH)
        : m_Sink(sink)
    {
        // The frame (0.01 mm) in reference-device pixels maps onto the destination.
        const double pxPerUnitX = metafile.DeviceWidth() / (metafile.MillimetresWidth() * 100.0);
        const double pxPerUnitY = metafile.DeviceHeight() / (metafile.MillimetresHeight() * 100.0);
        const KVEnhMetaFile::Rect frame = metafile.Frame();
        double left = frame.left * pxPerUnitX;
        double top = frame.top * pxPerUnitY;
        double width = (static_cast<double>(frame.right) - frame.left) * pxPerUnitX;
        double height = (static_cast<double>(frame.bottom) - frame.top) * pxPerUnitY;
        if (!(width > 0) || !(height > 0)) {
            const KVEnhMetaFile::Rect bounds = metafile.Bounds();
            left = bounds.left;
            top = bounds.top;
            width = static_cast<double>(bounds.right) - bounds.left + 1;
            height = static_cast<double>(bounds.bottom) - bounds.top + 1;
        }
        m_Valid = width > 0 && height > 0 && destW > 0 && destH > 0;
        if (m_Valid) {
            m_ScaleX = destW / width;
            m_ScaleY = destH / height;
            m_OffsetX = destX - left * m_ScaleX;
            m_OffsetY = destY - top * m_ScaleY;
        }
        m_Objects.resize(metafile.HandleCount());
        m_State.draw.pen = KVEmfPen{KVEmf::kPsSolid, 1, 0};
        m_State.draw.brush = KVEmfBrush{KVEmf::kBsSolid, 0xFFFFFF, 0};
        m_State.draw.font.height = Length(16, false);
    }

    bool Valid() const { return m_Valid; }

    void Run(const KVEnhMetaFile& metafile)
    {
        for (const auto& record : metafile.Records())
            Do(record.type, record.data, record.size);
    }

private:
    double LogicalToDeviceX(double x) const
    {
        const Mapping& m = m_State.map;
        if (m.mode == KVEmf::kMmText)
            return x - m.winOrgX + m.vpOrgX;
        return (x - m.winOrgX) * m.vpExtX / (m.winExtX != 0 ? m.winExtX : 1) + m.vpOrgX;
    }
    double LogicalToDeviceY(double y) const
    {
        const Mapping& m = m_State.map;
        if (m.mode == KVEmf::kMmText)
            return y - m.winOrgY + m.vpOrgY;
        return (y - m.winOrgY) * m.vpExtY / (m.winExtY != 0 ? m.winExtY : 1) + m.vpOrgY;
    }
    int X(double x) const { return ToCoord(LogicalToDeviceX(x) * m_ScaleX + m_OffsetX); }
    int Y(double y) const { return ToCoord(LogicalToDeviceY(y) * m_ScaleY + m_OffsetY); }

    // A logical length (pen width, font height) in destination pixels.
    int Length(double logical, bool vertical) const
    {
        const Mapping& m = m_State.map;
        double factor = vertical ? m_ScaleY : m_ScaleX;
        if (m.mode != KVEmf::kMmText) {
            const double ext = vertical ? (m.winExtY != 0 ? m.winExtY : 1) : (m.winExtX != 0 ? m.winExtX : 1);
            factor *= std::fabs((vertical ? m.vpExtY : m.vpExtX) / ext);
        }
        return ToCoord(std::fabs(logical) * factor);
    }

    std::vector<KVEmfPoint> Points(const uint8_t* p, uint32_t size, bool shortPoints) const
    {
        // Bounds (16 bytes), count, then the points.
        std::vector<KVEmfPoint> points;
        if (size < 28)
            return points;
        const uint32_t count = U32(p, 24);
        const uint32_t each = shortPoints ? 4 : 8;
        if (count > (size - 28) / each)
            return points;
        points.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const size_t at = 28 + static_cast<size_t>(i) * each;
            const double x = shortPoints ? I16(p, at) : I32(p, at);
            const double y = shortPoints ? I16(p, at + 2) : I32(p, at + 4);
            points.push_back({X(x), Y(y)});
        }
        return points;
    }

    void SelectObject(uint32_t index)
    {
        if (index & KVEmf::kStockObject) {
            switch (index & ~KVEmf::kStockObject) {
            case KVEmf::kWhiteBrush: m_State.draw.brush = {KVEmf::kBsSolid, 0xFFFFFF, 0}; break;
            case KVEmf::kLtGrayBrush: m_State.draw.brush = {KVEmf::kBsSolid, 0xC0C0C0, 0}; break;
            case KVEmf::kGrayBrush: m_State.draw.brush = {KVEmf::kBsSolid, 0x808080, 0}; break;
            case KVEmf::kDkGrayBrush: m_State.draw.brush = {KVEmf::kBsSolid, 0x404040, 0}; break;
            case KVEmf::kBlackBrush: m_State.draw.brush = {KVEmf::kBsSolid, 0, 0}; break;
            case KVEmf::kNullBrush: m_State.draw.brush = {KVEmf::kBsNull, 0, 0}; break;
            case KVEmf::kWhitePen: m_State.draw.pen = {KVEmf::kPsSolid, 1, 0xFFFFFF}; break;
            case KVEmf::kBlackPen: m_State.draw.pen = {KVEmf::kPsSolid, 1, 0}; break;
            case KVEmf::kNullPen: m_State.draw.pen = {KVEmf::kPsNull, 1, 0}; break;
            default: break; // stock fonts and palettes: keep the current font
            }
            return;
        }
        if (index >= m_Objects.size())
            return;
        const Object& object = m_Objects[index];
        if (const auto* pen = std::get_if<KVEmfPen>(&object))
            m_State.draw.pen = *pen;
        else if (const auto* brush = std::get_if<KVEmfBrush>(&object))
            m_State.draw.brush = *brush;
        else if (const auto* font = std::get_if<KVEmfFont>(&object))
            m_State.draw.font = *font;
    }

    void Store(uint32_t index, Object object)
    {
        // Index 0 is the metafile itself; indexes beyond the header's table are damaged.
        if (index == 0 || index >= m_Objects.size())
            return;
        m_Objects[index] = std::move(object);
    }

    void Text(const uint8_t* p, uint32_t size)
    {
        if (size < KVEmf::kExtTextOutFixed)
            return;
        const int32_t refX = I32(p, 36);
        const int32_t refY = I32(p, 40);
        const uint32_t chars = U32(p, 44);
        const uint32_t offString = U32(p, 48);
        if (offString < 8 || offString > size || chars > (size - offString) / 2)
            return;
        std::u16string text(chars, u'\0');
        for (uint32_t i = 0; i < chars; ++i)
            text[i] = static_cast<char16_t>(U16(p, offString + 2 * i));
        const bool useCurrent = (m_State.draw.textAlign & KVEmf::kTaUpdateCp) != 0;
        m_Sink.Text(text, X(useCurrent ? m_State.curX : refX), Y(useCurrent ? m_State.curY : refY),
                    m_State.draw);
    }

    void Font(const uint8_t* p, uint32_t size)
    {
        if (size < 12 + KVEmf::kLogFontSize)
            return;
        KVEmfFont font;
        const int32_t height = I32(p, 12);
        font.height = Length(height == 0 ? 16 : height, true);
        if (font.height < 1)
            font.height = 1;
        font.escapement = I32(p, 20);
        font.weight = I32(p, 28);
        font.italic = p[32] != 0;
        font.underline = p[33] != 0;
        font.strikeOut = p[34] != 0;
        for (size_t i = 0; i < 32; ++i) {
            const char16_t c = static_cast<char16_t>(U16(p, 40 + 2 * i));
            if (c == 0)
                break;
            font.face.push_back(c);
        }
        Store(U32(p, 8), font);
    }

    void StretchBits(const uint8_t* p, uint32_t size)
    {
        if (size < KVEmf::kStretchDIBitsFixed)
            return;
        const int32_t xDest = I32(p, 24), yDest = I32(p, 28);
        const uint32_t offBmi = U32(p, 48), cbBmi = U32(p, 52);
        const uint32_t offBits = U32(p, 56), cbBits = U32(p, 60);
        const int32_t cxDest = I32(p, 72), cyDest = I32(p, 76);
        if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
            return;
        std::vector<uint8_t> packed(p + offBmi, p + offBmi + cbBmi);
        packed.insert(packed.end(), p + offBits, p + offBits + cbBits);
        const auto dib = KVPackedDib::Parse(packed.data(), packed.size());
        if (!dib)
            return;
        const int left = X(xDest), top = Y(yDest);
        const int right = X(static_cast<double>(xDest) + cxDest);
        const int bottom = Y(static_cast<double>(yDest) + cyDest);
        if (right != left && bottom != top)
            m_Sink.Bitmap(*dib, std::min(left, right), std::min(top, bottom), std::abs(right - left),
                          std::abs(bottom - top));
    }

    void Do(uint32_t type, const uint8_t* p, uint32_t size)
    {
        using namespace KVEmf;
        auto& draw = m_State.draw;
        auto& map = m_State.map;
        switch (type) {
        case kPolygon:
        case kPolygon16:
            m_Sink.Polygon(Points(p, size, type == kPolygon16), draw);
            break;
        case kPolyline:
        case kPolyline16:
            m_Sink.Polyline(Points(p, size, type == kPolyline16), draw);
            break;
        case kSetWindowExtEx:
        case kSetWindowOrgEx:
        case kSetViewportExtEx:
        case kSetViewportOrgEx:
            if (size >= 16) {
                const int32_t a = I32(p, 8), b = I32(p, 12);
                if (type == kSetWindowExtEx && a != 0 && b != 0) { map.winExtX = a; map.winExtY = b; }
                if (type == kSetWindowOrgEx) { map.winOrgX = a; map.winOrgY = b; }
                if (type == kSetViewportExtEx && a != 0 && b != 0) { map.vpExtX = a; map.vpExtY = b; }
                if (type == kSetViewportOrgEx) { map.vpOrgX = a; map.vpOrgY = b; }
            }
            break;
        case kSetPixelV:
            if (size >= 20)
                m_Sink.Pixel(X(I32(p, 8)), Y(I32(p, 12)), U32(p, 16) & 0xFFFFFF);
            break;
        case kSetMapMode:
            if (size >= 12) {
                const uint32_t mode = U32(p, 8);
                map.mode = mode == kMmIsotropic || mode == kMmAnisotropic ? kMmAnisotropic : kMmText;
            }
            break;
        case kSetBkMode: if (size >= 12) draw.bkMode = U32(p, 8); break;
        case kSetPolyFillMode: if (size >= 12) draw.polyFillMode = U32(p, 8); break;
        case kSetTextAlign: if (size >= 12) draw.textAlign = U32(p, 8); break;
        case kSetTextColor: if (size >= 12) draw.textColour = U32(p, 8) & 0xFFFFFF; break;
        case kSetBkColor: if (size >= 12) draw.bkColour = U32(p, 8) & 0xFFFFFF; break;
        case kMoveToEx:
            if (size >= 16) { m_State.curX = I32(p, 8); m_State.curY = I32(p, 12); }
            break;
        case kLineTo:
            if (size >= 16) {
                const int32_t x = I32(p, 8), y = I32(p, 12);
                m_Sink.Polyline({{X(m_State.curX), Y(m_State.curY)}, {X(x), Y(y)}}, draw);
                m_State.curX = x;
                m_State.curY = y;
            }
            break;
        case kSaveDC:
            if (m_Saved.size() < kMaxSaveDepth)
                m_Saved.push_back(m_State);
            break;
        case kRestoreDC:
            if (size >= 12) {
                // A negative value counts back from the most recent save.
                const int32_t which = I32(p, 8);
                if (which < 0 && static_cast<size_t>(-static_cast<int64_t>(which)) <= m_Saved.size()) {
                    const size_t keep = m_Saved.size() - static_cast<size_t>(-static_cast<int64_t>(which));
                    m_State = m_Saved[keep];
                    m_Saved.resize(keep);
                }
            }
            break;
        case kSelectObject: if (size >= 12) SelectObject(U32(p, 8)); break;
        case kDeleteObject:
            if (size >= 12 && U32(p, 8) < m_Objects.size())
                m_Objects[U32(p, 8)] = std::monostate{};
            break;
        case kCreatePen:
            if (size >= 28) {
                KVEmfPen pen;
                pen.style = U32(p, 12) & 0xF;
                pen.width = std::max(1, Length(I32(p, 16), false));
                pen.colour = U32(p, 24) & 0xFFFFFF;
                Store(U32(p, 8), pen);
            }
            break;
        case kCreateBrushIndirect:
            if (size >= 24)
                Store(U32(p, 8), KVEmfBrush{U32(p, 12), U32(p, 16) & 0xFFFFFF, U32(p, 20)});
            break;
        case kEllipse:
        case kRectangle:
            if (size >= 24) {
                const int l = X(I32(p, 8)), t = Y(I32(p, 12)), r = X(I32(p, 16)), b = Y(I32(p, 20));
                if (type == kEllipse)
                    m_Sink.Ellipse(l, t, r, b, draw);
                else
                    m_Sink.Rectangle(l, t, r, b, draw);
            }
            break;
        case kRoundRect:
            if (size >= 32)
                m_Sink.RoundRect(X(I32(p, 8)), Y(I32(p, 12)), X(I32(p, 16)), Y(I32(p, 20)),
                                 Length(I32(p, 24), false), Length(I32(p, 28), true), draw);
            break;
        case kStretchDIBits: StretchBits(p, size); break;
        case kExtCreateFontIndirectW: Font(p, size); break;
        case kExtTextOutW: Text(p, size); break;
        default: break;
        }
    }

    KVEmfSink& m_Sink;
    bool m_Valid = false;
    double m_ScaleX = 1, m_ScaleY = 1, m_OffsetX = 0, m_OffsetY = 0;
    DcState m_State;
    std::vector<DcState> m_Saved;
    std::vector<Object> m_Objects;
};

} // namespace

void KVEmfInterpreter::Play(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY,
                            int destWidth, int destHeight)
{
    Player player(metafile, sink, destX, destY, destWidth, destHeight);
    if (player.Valid())
        player.Run(metafile);
}
