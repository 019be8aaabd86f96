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

// Rounds to the nearest int, halves away from zero, so 2.5 gives 3. NaN gives 0, and the clamp
// comes before the rounding because a value such as 3e9 does not fit an int; it ends as 10000000.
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

// The whole plane, for a clip that starts unclipped.
constexpr KVEmfRect kEverywhere{-static_cast<int>(kCoordLimit), -static_cast<int>(kCoordLimit),
                                static_cast<int>(kCoordLimit), static_cast<int>(kCoordLimit)};

} // namespace

// Works out the scale and offset that carry reference-device pixels to the destination, then sets
// the drawing state a metafile may rely on before it selects anything. With a device 1920 pixels
// and 480 mm wide, one frame unit is 1920 / 48000 = 0.04 pixels; a frame from 0 to 5000 is then
// 200 pixels wide, and a destination 400 wide gives a scale of 2.
KVEmfInterpreter::KVEmfInterpreter(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY, int destW,
                                   int destH)
    : m_Sink(sink)
{
    // The frame (0.01 mm) in reference-device pixels maps onto the destination.
    const double pxPerUnitX = metafile.DeviceWidth() / (metafile.MillimetresWidth() * 100.0);
    const double pxPerUnitY = metafile.DeviceHeight() / (metafile.MillimetresHeight() * 100.0);
    const KVEnhMetaFile::Rect frame = metafile.Frame();
    double left = frame.left * pxPerUnitX;
    double top = frame.top * pxPerUnitY;
    // Widening to double before the subtraction keeps extreme frame values from overflowing an
    // int.
    double width = (static_cast<double>(frame.right) - frame.left) * pxPerUnitX;
    double height = (static_cast<double>(frame.bottom) - frame.top) * pxPerUnitY;
    // Written as a negated comparison so that NaN also counts as no usable frame. The bounds then
    // stand in; they include their last pixel, hence the 1 added to each extent.
    if (!(width > 0) || !(height > 0)) {
        const KVEnhMetaFile::Rect bounds = metafile.Bounds();
        left = bounds.left;
        top = bounds.top;
        width = static_cast<double>(bounds.right) - bounds.left + 1;
        height = static_cast<double>(bounds.bottom) - bounds.top + 1;
    }
    // Play asks for this before it steps through any record, so an empty picture or destination
    // draws nothing.
    m_Valid = width > 0 && height > 0 && destW > 0 && destH > 0;
    if (m_Valid) {
        m_ScaleX = destW / width;
        m_ScaleY = destH / height;
        // Chosen so that the picture's left edge lands exactly on destX: left * scale + offset
        // gives destX again.
        m_OffsetX = destX - left * m_ScaleX;
        m_OffsetY = destY - top * m_ScaleY;
    }
    // One slot per handle the header announces. The table does not grow later; Store and
    // SelectObject ignore indexes past its end.
    m_Objects.resize(metafile.HandleCount());
    // Records may draw before they select an object, so the state starts with a solid black pen
    // one pixel wide and a solid white brush.
    m_State.draw.pen = KVEmfPen{KVEmf::kPsSolid, 1, 0};
    m_State.draw.brush = KVEmfBrush{KVEmf::kBsSolid, 0xFFFFFF, 0};
    // Length uses the scales, so this has to follow their calculation.
    m_State.draw.font.height = Length(16, false);
}

// Runs the records in file order through a temporary interpreter, since each one may depend on the
// mapping, objects and clip left by those before it. The result of Step is not used here, so
// record types that no step knows are passed over.
void KVEmfInterpreter::Play(const KVEnhMetaFile& metafile, KVEmfSink& sink, int destX, int destY, int destWidth,
                            int destHeight)
{
    KVEmfInterpreter player(metafile, sink, destX, destY, destWidth, destHeight);
    if (!player.Valid())
        return;
    for (const auto& record : metafile.Records())
        player.Step(record);
    // The sink's context is left unclipped, as it was found.
    if (player.m_State.clip)
        sink.Clip(nullptr);
}

// Asks the groups in turn until one claims the record. A group returns true for every type it
// owns, even when the record is too short or damaged to act on, so false means that the type is
// unknown, not that drawing failed.
bool KVEmfInterpreter::Step(const Record& record)
{
    return MappingStep(record) || StateStep(record) || ObjectStep(record) || ClipStep(record) || ShapeStep(record) ||
        TextStep(record) || BitmapStep(record);
}

// First of two stages: logical units to reference-device pixels through the window and viewport.
// With window origin 100 and extent 1000, viewport origin 20 and extent 500, x = 300 gives 200 *
// 500 / 1000 + 20 = 120.
double KVEmfInterpreter::LogicalToDeviceX(double x) const
{
    const Mapping& m = m_State.map;
    // In text mode one logical unit is one pixel, so only the origins count and any extents set
    // are left out.
    if (m.mode == KVEmf::kMmText)
        return x - m.winOrgX + m.vpOrgX;
    return (x - m.winOrgX) * m.vpExtX / (m.winExtX != 0 ? m.winExtX : 1) + m.vpOrgX;
}

double KVEmfInterpreter::LogicalToDeviceY(double y) const
{
    const Mapping& m = m_State.map;
    if (m.mode == KVEmf::kMmText)
        return y - m.winOrgY + m.vpOrgY;
    return (y - m.winOrgY) * m.vpExtY / (m.winExtY != 0 ? m.winExtY : 1) + m.vpOrgY;
}

// Second stage: reference-device pixels to destination coordinates. Clip regions enter here
// directly, because their rectangles are already in device pixels.
int KVEmfInterpreter::DeviceX(double x) const
{
    return ToCoord(x * m_ScaleX + m_OffsetX);
}
int KVEmfInterpreter::DeviceY(double y) const
{
    return ToCoord(y * m_ScaleY + m_OffsetY);
}
// Both stages in one, for coordinates that a record gives in logical units. The mapping in force
// at the time of the call is used.
int KVEmfInterpreter::X(double x) const
{
    return DeviceX(LogicalToDeviceX(x));
}
int KVEmfInterpreter::Y(double y) const
{
    return DeviceY(LogicalToDeviceY(y));
}

// Scales a size rather than a position, so origins and offsets play no part and the result is
// never negative. With a scale of 3, a window extent of 1000 and a viewport extent of 500, a
// length of 40 becomes 40 * 3 * 0.5 = 60.
int KVEmfInterpreter::Length(double logical, bool vertical) const
{
    const Mapping& m = m_State.map;
    double factor = vertical ? m_ScaleY : m_ScaleX;
    if (m.mode != KVEmf::kMmText) {
        const double ext = vertical ? (m.winExtY != 0 ? m.winExtY : 1) : (m.winExtX != 0 ? m.winExtX : 1);
        // Extents of opposite sign flip the axis; the absolute value keeps that from turning a
        // width or height negative.
        factor *= std::fabs((vertical ? m.vpExtY : m.vpExtX) / ext);
    }
    return ToCoord(std::fabs(logical) * factor);
}

KVEmfRect KVEmfInterpreter::DestRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    const int l = X(left), t = Y(top), r = X(right), b = Y(bottom);
    // A flipped axis can swap the mapped edges, so they are put in order before a region is built
    // from them.
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

std::vector<KVEmfPoint> KVEmfInterpreter::Points(const uint8_t* p, uint32_t size, bool shortPoints) const
{
    // Bounds (16 bytes), count, then the points.
    std::vector<KVEmfPoint> points;
    // The fixed part ends at byte 28: 8 bytes of type and size, 16 of bounds and 4 of count. An
    // empty result stands for a damaged record as well as for one without points.
    if (size < 28)
        return points;
    const uint32_t count = U32(p, 24);
    const uint32_t each = shortPoints ? 4 : 8;
    // Dividing the space left avoids a product that could wrap: 0x20000001 points of 8 bytes come
    // to 8 in 32 bits. A record of 44 bytes has room for (44 - 28) / 8 = 2 long points.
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

std::vector<std::vector<KVEmfPoint>> KVEmfInterpreter::PolyPoints(const uint8_t* p, uint32_t size,
                                                                  bool shortPoints) const
{
    // Bounds (16 bytes), the number of polygons and of points, the count of
    // each polygon, then all points.
    std::vector<std::vector<KVEmfPoint>> polygons;
    if (size < 32)
        return polygons;
    const uint32_t polys = U32(p, 24);
    const uint32_t total = U32(p, 28);
    const uint32_t each = shortPoints ? 4 : 8;
    // Has to pass before the counts are read, and before pointsAt is used in the next check, where
    // size - pointsAt would otherwise wrap below zero.
    if (polys > (size - 32) / 4)
        return polygons;
    const size_t pointsAt = 32 + static_cast<size_t>(polys) * 4;
    if (total > (size - pointsAt) / each)
        return polygons;
    // Summed in 64 bits so that huge counts cannot wrap round to the expected total.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polys; ++i)
        sum += U32(p, 32 + 4 * static_cast<size_t>(i));
    // Once the counts add up to the total already checked against the record, the loop below
    // cannot read past its end, and no reserve exceeds the points really present.
    if (sum != total)
        return polygons;
    size_t at = pointsAt;
    polygons.resize(polys);
    for (uint32_t i = 0; i < polys; ++i) {
        const uint32_t count = U32(p, 32 + 4 * static_cast<size_t>(i));
        polygons[i].reserve(count);
        // The read position runs on across polygons, as their points lie one after another without
        // gaps.
        for (uint32_t k = 0; k < count; ++k, at += each) {
            const double x = shortPoints ? I16(p, at) : I32(p, at);
            const double y = shortPoints ? I16(p, at + 2) : I32(p, at + 4);
            polygons[i].push_back({X(x), Y(y)});
        }
    }
    return polygons;
}

// Copies the object into the drawing state instead of keeping a reference to its slot, so a later
// delete or overwrite of the slot leaves the current pen, brush or font as it is. An index past
// the table or an empty slot changes nothing.
void KVEmfInterpreter::SelectObject(uint32_t index)
{
    // Stock objects carry a flag bit and have no slot in the table; they must be sorted out before
    // the index is compared with its size.
    if (index & KVEmf::kStockObject) {
        switch (index & ~KVEmf::kStockObject) {
        case KVEmf::kWhiteBrush:
            m_State.draw.brush = {KVEmf::kBsSolid, 0xFFFFFF, 0};
            break;
        case KVEmf::kLtGrayBrush:
            m_State.draw.brush = {KVEmf::kBsSolid, 0xC0C0C0, 0};
            break;
        case KVEmf::kGrayBrush:
            m_State.draw.brush = {KVEmf::kBsSolid, 0x808080, 0};
            break;
        case KVEmf::kDkGrayBrush:
            m_State.draw.brush = {KVEmf::kBsSolid, 0x404040, 0};
            break;
        case KVEmf::kBlackBrush:
            m_State.draw.brush = {KVEmf::kBsSolid, 0, 0};
            break;
        case KVEmf::kNullBrush:
            m_State.draw.brush = {KVEmf::kBsNull, 0, 0};
            break;
        case KVEmf::kWhitePen:
            m_State.draw.pen = {KVEmf::kPsSolid, 1, 0xFFFFFF};
            break;
        case KVEmf::kBlackPen:
            m_State.draw.pen = {KVEmf::kPsSolid, 1, 0};
            break;
        case KVEmf::kNullPen:
            m_State.draw.pen = {KVEmf::kPsNull, 1, 0};
            break;
        default:
            break; // stock fonts and palettes: keep the current font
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

void KVEmfInterpreter::Store(uint32_t index, Object object)
{
    // Index 0 is the metafile itself; indexes beyond the header's table are damaged.
    if (index == 0 || index >= m_Objects.size())
        return;
    m_Objects[index] = std::move(object);
}

// Reduces an extended pen to the fields of KVEmfPen. The null brush style wins over the line
// style, as such a pen leaves no mark.
void KVEmfInterpreter::ExtPen(const uint8_t* p, uint32_t size)
{
    // Slot, the pattern bitmap's offsets and sizes (not used), then the pen:
    // style word, width, brush style, colour, hatch, style entries.
    if (size < KVEmf::kExtCreatePenFixed)
        return;
    const uint32_t styleWord = U32(p, 28);
    const uint32_t brushStyle = U32(p, 36);
    KVEmfPen pen;
    pen.style = styleWord & KVEmf::kPsStyleMask;
    if (brushStyle == KVEmf::kBsNull)
        pen.style = KVEmf::kPsNull;
    // User-defined dashes and the alternate style draw as solid lines.
    if (pen.style == KVEmf::kPsUserStyle || pen.style == KVEmf::kPsAlternate || pen.style == KVEmf::kPsInsideFrame)
        pen.style = KVEmf::kPsSolid;
    pen.colour = U32(p, 40) & 0xFFFFFF;
    // Only geometric pens take width, caps and joins from the record; others keep the defaults of
    // KVEmfPen. The width is scaled by the mapping in force now, and stays at least 1 so that thin
    // lines do not vanish when the picture is shrunk.
    if ((styleWord & KVEmf::kPsTypeMask) == KVEmf::kPsGeometric) {
        pen.width = std::max(1, Length(I32(p, 32), false));
        const uint32_t cap = styleWord & KVEmf::kPsEndCapMask;
        const uint32_t join = styleWord & KVEmf::kPsJoinMask;
        // Any cap or join value not named here becomes round.
        pen.endCap = cap == KVEmf::kPsEndCapSquare || cap == KVEmf::kPsEndCapFlat ? cap : KVEmf::kPsEndCapRound;
        pen.join = join == KVEmf::kPsJoinBevel || join == KVEmf::kPsJoinMiter ? join : KVEmf::kPsJoinRound;
    }
    Store(U32(p, 8), pen);
}

void KVEmfInterpreter::Font(const uint8_t* p, uint32_t size)
{
    if (size < 12 + KVEmf::kLogFontSize)
        return;
    KVEmfFont font;
    const int32_t height = I32(p, 12);
    // A zero height asks for a default, taken as 16 units. Length drops the sign, so heights of
    // -12 and 12 give the same size.
    font.height = Length(height == 0 ? 16 : height, true);
    if (font.height < 1)
        font.height = 1;
    font.escapement = I32(p, 20);
    font.weight = I32(p, 28);
    font.italic = p[32] != 0;
    font.underline = p[33] != 0;
    font.strikeOut = p[34] != 0;
    // The face name is a field of 32 UTF-16 units that ends at the first zero; a name that fills
    // the field has no terminator, so the loop bound ends it.
    for (size_t i = 0; i < 32; ++i) {
        const char16_t c = static_cast<char16_t>(U16(p, 40 + 2 * i));
        if (c == 0)
            break;
        font.face.push_back(c);
    }
    Store(U32(p, 8), font);
}

// All clip changes go through here, which keeps m_State.clip and the sink in step. An equal clip
// is not sent again.
void KVEmfInterpreter::SetClip(std::optional<KVEmfRegion> clip)
{
    if (clip == m_State.clip)
        return;
    m_State.clip = std::move(clip);
    // The region is stored first because the sink gets a pointer to the stored copy; null means no
    // clipping. Later records change that copy in place.
    m_Sink.Clip(m_State.clip ? &*m_State.clip : nullptr);
}

void KVEmfInterpreter::Restore(int32_t which)
{
    // A negative value counts back from the most recent save, a positive one
    // names a save by its number (the first is 1).
    const int64_t n = which;
    const int64_t saved = static_cast<int64_t>(m_Saved.size());
    // Index of the save to return to. With three saves, -1 gives 3 - 1 = 2, the latest, and 1
    // gives 0, the first.
    const int64_t keep = n < 0 ? saved + n : n - 1;
    if (n == 0 || keep < 0 || keep >= saved)
        return;
    // The saved clip is taken out and the current one put in its place, so that after the move
    // m_State still holds what the sink has. SetClip can then compare the two and tell the sink
    // about a real change; a plain copy of the state would hide it.
    std::optional<KVEmfRegion> clip = std::move(m_Saved[keep].clip);
    m_Saved[keep].clip = m_State.clip;
    m_State = std::move(m_Saved[keep]);
    // Drops the restored save together with all later ones, so a save can be restored only once.
    m_Saved.resize(static_cast<size_t>(keep));
    SetClip(std::move(clip));
}

void KVEmfInterpreter::SelectClipRegion(const uint8_t* p, uint32_t size)
{
    // Region size, mode, then the region: a 32-byte header (its size, type,
    // rectangle count, byte count, bounds) and the rectangles in reference
    // device pixels.
    if (size < 16)
        return;
    const uint32_t bytes = U32(p, 8);
    const uint32_t mode = U32(p, 12);
    // The size check above makes this subtraction valid; from here on the region lies wholly
    // inside the record.
    if (bytes > size - 16)
        return;
    if (bytes == 0) {
        // Without a region only copying means something: no clip at all.
        if (mode == KVEmf::kRgnCopy)
            SetClip(std::nullopt);
        return;
    }
    if (bytes < KVEmf::kRegionHeaderSize)
        return;
    const uint32_t count = U32(p, 24);
    // Each rectangle takes 16 bytes. The count must fit the region's own byte count, not just the
    // record, and stay within what KVEmfRegion accepts.
    if (count > (bytes - KVEmf::kRegionHeaderSize) / 16 || count > KVEmfRegion::kMaxRects)
        return;
    KVEmfRegion region;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 16 + KVEmf::kRegionHeaderSize + 16 * static_cast<size_t>(i);
        const int l = DeviceX(I32(p, at)), t = DeviceY(I32(p, at + 4));
        const int r = DeviceX(I32(p, at + 8)), b = DeviceY(I32(p, at + 12));
        // If the rectangles cannot be united, the clip in force stays untouched rather than
        // becoming a partial region.
        if (!region.Unite(KVEmfRegion(KVEmfRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)})))
            return;
    }
    // No clip means that everything is visible, so the combining modes start from the whole plane;
    // exclusion would otherwise have nothing to cut from. Work is done on a copy, which is dropped
    // if the operation fails.
    KVEmfRegion clip = m_State.clip ? *m_State.clip : KVEmfRegion(kEverywhere);
    bool done = true;
    switch (mode) {
    case KVEmf::kRgnAnd:
        done = clip.Intersect(region);
        break;
    case KVEmf::kRgnOr:
        done = clip.Unite(region);
        break;
    case KVEmf::kRgnXor:
        done = clip.Xor(region);
        break;
    case KVEmf::kRgnDiff:
        done = clip.Subtract(region);
        break;
    case KVEmf::kRgnCopy:
        clip = region;
        break;
    default:
        return;
    }
    if (done)
        SetClip(std::move(clip));
}

// Records here only change numbers in the state. Points already sent to the sink stay put, and the
// new mapping applies from the next record that converts a coordinate.
bool KVEmfInterpreter::MappingStep(const Record& record)
{
    using namespace KVEmf;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    Mapping& map = m_State.map;
    switch (record.type) {
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx:
        if (size >= 16) {
            const int32_t a = I32(p, 8), b = I32(p, 12);
            // A zero extent is ignored and the former one kept, since the window extent is a
            // divisor and a zero viewport extent would flatten the picture.
            if (record.type == kSetWindowExtEx && a != 0 && b != 0) {
                map.winExtX = a;
                map.winExtY = b;
            }
            if (record.type == kSetWindowOrgEx) {
                map.winOrgX = a;
                map.winOrgY = b;
            }
            if (record.type == kSetViewportExtEx && a != 0 && b != 0) {
                map.vpExtX = a;
                map.vpExtY = b;
            }
            if (record.type == kSetViewportOrgEx) {
                map.vpOrgX = a;
                map.vpOrgY = b;
            }
        }
        return true;
    case kSetMapMode:
        if (size >= 12) {
            const uint32_t mode = U32(p, 8);
            // Just two modes are told apart: isotropic mapping is handled like anisotropic, with
            // the extents as given, and any other mode like text mode.
            map.mode = mode == kMmIsotropic || mode == kMmAnisotropic ? kMmAnisotropic : kMmText;
        }
        return true;
    default:
        return false;
    }
}

bool KVEmfInterpreter::StateStep(const Record& record)
{
    using namespace KVEmf;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    KVEmfState& draw = m_State.draw;
    switch (record.type) {
    case kSetBkMode:
        if (size >= 12)
            draw.bkMode = U32(p, 8);
        return true;
    case kSetPolyFillMode:
        if (size >= 12)
            draw.polyFillMode = U32(p, 8);
        return true;
    case kSetTextAlign:
        if (size >= 12)
            draw.textAlign = U32(p, 8);
        return true;
    case kSetTextColor:
        // Colours use the low 24 bits; the top byte of the word is masked off here and in the
        // other records that carry a colour.
        if (size >= 12)
            draw.textColour = U32(p, 8) & 0xFFFFFF;
        return true;
    case kSetBkColor:
        if (size >= 12)
            draw.bkColour = U32(p, 8) & 0xFFFFFF;
        return true;
    case kMoveToEx:
        // The position is kept in logical units and converted only when used, so a mapping change
        // in between still affects it.
        if (size >= 16) {
            m_State.curX = I32(p, 8);
            m_State.curY = I32(p, 12);
        }
        return true;
    case kSaveDC:
        // A save copies the whole state: mapping, pen, brush, font, text settings, current
        // position and clip. The object table is not part of it, so objects created after a save
        // survive the restore.
        if (m_Saved.size() < kMaxSaveDepth)
            m_Saved.push_back(m_State);
        return true;
    case kRestoreDC:
        if (size >= 12)
            Restore(I32(p, 8));
        return true;
    default:
        return false;
    }
}

bool KVEmfInterpreter::ObjectStep(const Record& record)
{
    using namespace KVEmf;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    switch (record.type) {
    case kSelectObject:
        if (size >= 12)
            SelectObject(U32(p, 8));
        return true;
    case kDeleteObject:
        // Emptying the slot makes later selections of it do nothing until another object is stored
        // there.
        if (size >= 12 && U32(p, 8) < m_Objects.size())
            m_Objects[U32(p, 8)] = std::monostate{};
        return true;
    case kCreatePen:
        if (size >= 28) {
            KVEmfPen pen;
            pen.style = U32(p, 12) & kPsStyleMask;
            // As with extended pens, the width is fixed in destination pixels at creation, and a
            // width of 0 becomes 1.
            pen.width = std::max(1, Length(I32(p, 16), false));
            pen.colour = U32(p, 24) & 0xFFFFFF;
            Store(U32(p, 8), pen);
        }
        return true;
    case kExtCreatePen:
        ExtPen(p, size);
        return true;
    case kCreateBrushIndirect:
        if (size >= 24)
            Store(U32(p, 8), KVEmfBrush{U32(p, 12), U32(p, 16) & 0xFFFFFF, U32(p, 20)});
        return true;
    case kExtCreateFontIndirectW:
        Font(p, size);
        return true;
    default:
        return false;
    }
}

bool KVEmfInterpreter::ClipStep(const Record& record)
{
    using namespace KVEmf;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    switch (record.type) {
    case kIntersectClipRect:
    case kExcludeClipRect:
        if (size >= 24) {
            const KVEmfRegion rect(DestRect(I32(p, 8), I32(p, 12), I32(p, 16), I32(p, 20)));
            KVEmfRegion clip = m_State.clip ? *m_State.clip : KVEmfRegion(kEverywhere);
            // The new clip is passed on only if the region operation succeeds; otherwise the
            // former clip stays in force.
            if (record.type == kIntersectClipRect ? clip.Intersect(rect) : clip.Subtract(rect))
                SetClip(std::move(clip));
        }
        return true;
    case kExtSelectClipRgn:
        SelectClipRegion(p, size);
        return true;
    default:
        return false;
    }
}

bool KVEmfInterpreter::ShapeStep(const Record& record)
{
    using namespace KVEmf;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    const uint32_t type = record.type;
    const KVEmfState& draw = m_State.draw;
    switch (type) {
    case kPolygon:
    case kPolygon16:
        // A damaged record reaches the sink as an empty point list, here and for polylines, so a
        // sink has to cope with one.
        m_Sink.Polygon(Points(p, size, type == kPolygon16), draw);
        return true;
    case kPolyline:
    case kPolyline16:
        m_Sink.Polyline(Points(p, size, type == kPolyline16), draw);
        return true;
    case kPolyPolygon:
    case kPolyPolygon16: {
        const auto polygons = PolyPoints(p, size, type == kPolyPolygon16);
        if (!polygons.empty())
            m_Sink.PolyPolygon(polygons, draw);
        return true;
    }
    case kPolyPolyline:
    case kPolyPolyline16:
        // The sink has no call for several open lines, so each goes out as a polyline of its own;
        // a damaged record gives no lines and draws nothing.
        for (const auto& line : PolyPoints(p, size, type == kPolyPolyline16))
            m_Sink.Polyline(line, draw);
        return true;
    case kLineTo:
        if (size >= 16) {
            const int32_t x = I32(p, 8), y = I32(p, 12);
            // Both ends go through the mapping in force now. The current position moves only
            // afterwards, so that the next line starts where this one ends.
            m_Sink.Polyline({{X(m_State.curX), Y(m_State.curY)}, {X(x), Y(y)}}, draw);
            m_State.curX = x;
            m_State.curY = y;
        }
        return true;
    case kSetPixelV:
        if (size >= 20)
            m_Sink.Pixel(X(I32(p, 8)), Y(I32(p, 12)), U32(p, 16) & 0xFFFFFF);
        return true;
    case kEllipse:
    case kRectangle:
        if (size >= 24) {
            // Edges go on in the record's order, without the sorting that DestRect does, so on a
            // flipped axis left may exceed right.
            const int l = X(I32(p, 8)), t = Y(I32(p, 12)), r = X(I32(p, 16)), b = Y(I32(p, 20));
            if (type == kEllipse)
                m_Sink.Ellipse(l, t, r, b, draw);
            else
                m_Sink.Rectangle(l, t, r, b, draw);
        }
        return true;
    case kRoundRect:
        if (size >= 32)
            m_Sink.RoundRect(X(I32(p, 8)), Y(I32(p, 12)), X(I32(p, 16)), Y(I32(p, 20)), Length(I32(p, 24), false),
                             Length(I32(p, 28), true), draw);
        return true;
    default:
        return false;
    }
}

// Checks the string and the spacing separately: a string that does not fit drops the whole text,
// while bad spacing merely leaves the offsets empty and the text is still drawn.
bool KVEmfInterpreter::TextStep(const Record& record)
{
    if (record.type != KVEmf::kExtTextOutW)
        return false;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    if (size < KVEmf::kExtTextOutFixed)
        return true;
    const int32_t refX = I32(p, 36);
    const int32_t refY = I32(p, 40);
    const uint32_t chars = U32(p, 44);
    const uint32_t offString = U32(p, 48);
    const uint32_t options = U32(p, 52);
    const uint32_t offDx = U32(p, 72);
    // The order of the tests matters: the offset is known to be within the record before it is
    // subtracted from the size. Halving the space left avoids doubling a huge character count.
    if (offString < 8 || offString > size || chars > (size - offString) / 2)
        return true;
    std::u16string text(chars, u'\0');
    for (uint32_t i = 0; i < chars; ++i)
        text[i] = static_cast<char16_t>(U16(p, offString + 2 * i));
    // The spacing array: one advance per unit in logical units, or an x and
    // a y advance per unit with the vertical option (y is not used: text
    // runs along its baseline). Without a whole array the font's own
    // advances apply.
    std::vector<int> offsets;
    const uint32_t step = (options & KVEmf::kEtoPdy) ? 8 : 4;
    if (chars > 0 && offDx >= 8 && offDx <= size && chars <= (size - offDx) / step) {
        offsets.reserve(chars + 1);
        // Holds one position more than there are units: the start at 0, then the end of each unit.
        offsets.push_back(0);
        int64_t sum = 0;
        for (uint32_t i = 0; i < chars; ++i) {
            sum += I32(p, offDx + static_cast<size_t>(i) * step);
            // The running sum is scaled, not each advance, so rounding errors do not pile up. At a
            // scale of 0.5, advances 3, 3, 3 give positions 2, 3, 5; rounded singly they would
            // reach 6.
            const int length = Length(static_cast<double>(sum), false);
            // Length drops the sign, so it is put back for text whose advances run to the left.
            offsets.push_back(sum < 0 ? -length : length);
        }
    }
    // With this alignment flag the text starts at the current position and the record's own
    // reference point is ignored.
    const bool useCurrent = (m_State.draw.textAlign & KVEmf::kTaUpdateCp) != 0;
    m_Sink.Text(text, X(useCurrent ? m_State.curX : refX), Y(useCurrent ? m_State.curY : refY), offsets, m_State.draw);
    return true;
}

bool KVEmfInterpreter::BitmapStep(const Record& record)
{
    if (record.type != KVEmf::kStretchDIBits)
        return false;
    const uint8_t* p = record.data;
    const uint32_t size = record.size;
    if (size < KVEmf::kStretchDIBitsFixed)
        return true;
    const int32_t xDest = I32(p, 24), yDest = I32(p, 28);
    const uint32_t offBmi = U32(p, 48), cbBmi = U32(p, 52);
    const uint32_t offBits = U32(p, 56), cbBits = U32(p, 60);
    const int32_t cxDest = I32(p, 72), cyDest = I32(p, 76);
    // Header and pixel data are each checked by offset first and then by size against what
    // remains, so the sums of offset and size used below stay inside the record.
    if (offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
        return true;
    // The record may hold the two blocks apart, but a packed bitmap has the pixels directly behind
    // the header and colour table, so they are joined in a copy.
    std::vector<uint8_t> packed(p + offBmi, p + offBmi + cbBmi);
    packed.insert(packed.end(), p + offBits, p + offBits + cbBits);
    const auto dib = KVPackedDib::Parse(packed.data(), packed.size());
    if (!dib)
        return true;
    const int left = X(xDest), top = Y(yDest);
    // The far edge is mapped as a position instead of scaling the width, so bitmaps that touch in
    // the metafile still touch after rounding. Adding in double avoids an int overflow.
    const int right = X(static_cast<double>(xDest) + cxDest);
    const int bottom = Y(static_cast<double>(yDest) + cyDest);
    // Negative extents or a flipped axis can swap the edges; the sink gets the upper left corner
    // and a positive size. A bitmap that shrinks to nothing is left out.
    if (right != left && bottom != top)
        m_Sink.Bitmap(*dib, std::min(left, right), std::min(top, bottom), std::abs(right - left),
                      std::abs(bottom - top));
    return true;
}
