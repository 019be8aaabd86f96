// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVEmfWriter.h"

#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <algorithm>

using namespace KVLittleEndian;

namespace {

constexpr uint32_t kInfoHeaderSize = 40;

bool Fits16(int32_t v)
{
    return v >= INT16_MIN && v <= INT16_MAX;
}

// A single coordinate outside the 16-bit range makes the whole record use 32-bit points.
bool AllFit16(const std::vector<int32_t>& xs, const std::vector<int32_t>& ys)
{
    return std::all_of(xs.begin(), xs.end(), Fits16) && std::all_of(ys.begin(), ys.end(), Fits16);
}

} // namespace

// Opens a record at the end of m_Out with a zero placeholder for its size, which End fills in.
// m_Start remembers just one record, so each Begin needs its End before the next Begin.
void KVEmfWriter::Begin(uint32_t type)
{
    m_Start = m_Out.size();
    PutU32(m_Out, type);
    PutU32(m_Out, 0);
}

void KVEmfWriter::End()
{
    // Records are padded to whole 32-bit words, and the padding counts in the size: 5 bytes of
    // body after the 8 of type and size make 13, stored as 16. Testing the total size works
    // because every earlier record was padded too.
    while (m_Out.size() % 4 != 0)
        m_Out.push_back(0);
    SetU32(m_Out, m_Start + 4, static_cast<uint32_t>(m_Out.size() - m_Start));
    ++m_Records;
}

// Grows the bounds that Finish puts in the header. Both corners are inclusive, so callers pass the
// last pixel covered, not the edge after it.
void KVEmfWriter::Extend(int32_t x, int32_t y)
{
    m_MinX = std::min(m_MinX, x);
    m_MinY = std::min(m_MinY, y);
    m_MaxX = std::max(m_MaxX, x);
    m_MaxY = std::max(m_MaxY, y);
}

void KVEmfWriter::Add(uint32_t type, std::initializer_list<uint32_t> words)
{
    Begin(type);
    for (uint32_t w : words)
        PutU32(m_Out, w);
    End();
}

void KVEmfWriter::AddRaw(uint32_t type, const std::vector<uint8_t>& body)
{
    Begin(type);
    m_Out.insert(m_Out.end(), body.begin(), body.end());
    End();
}

void KVEmfWriter::Box(uint32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner)
{
    Begin(type);
    PutI32(m_Out, left);
    PutI32(m_Out, top);
    PutI32(m_Out, right);
    PutI32(m_Out, bottom);
    // A negative corner leaves the two corner words out, for shapes without them; zero still
    // writes them.
    if (corner >= 0) {
        PutI32(m_Out, corner);
        PutI32(m_Out, corner);
    }
    End();
    // Right and bottom are excluded from the shape but the bounds are inclusive: a box from 0 to
    // 10 extends them to 9.
    Extend(left, top);
    Extend(right - 1, bottom - 1);
}

void KVEmfWriter::Poly(uint32_t type32, uint32_t type16, const std::vector<int32_t>& xs, const std::vector<int32_t>& ys)
{
    PolyRecord(AllFit16(xs, ys) ? type16 : type32, nullptr, xs, ys);
}

void KVEmfWriter::PolyPolygon(const std::vector<uint32_t>& counts, const std::vector<int32_t>& xs,
                              const std::vector<int32_t>& ys)
{
    PolyRecord(AllFit16(xs, ys) ? KVEmf::kPolyPolygon16 : KVEmf::kPolyPolygon, &counts, xs, ys);
}

void KVEmfWriter::PolyRecord(uint32_t type, const std::vector<uint32_t>* counts, const std::vector<int32_t>& xs,
                             const std::vector<int32_t>& ys)
{
    // Surplus entries in the longer vector are ignored, and without a complete point no record is
    // written at all.
    const size_t n = std::min(xs.size(), ys.size());
    if (n == 0)
        return;
    const bool shortPoints = type == KVEmf::kPolygon16 || type == KVEmf::kPolyline16 || type == KVEmf::kPolyPolygon16 ||
        type == KVEmf::kPolyPolyline16;
    // The search stops at n, so the bounds cover exactly the points written.
    const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.begin() + n);
    const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.begin() + n);
    Begin(type);
    PutI32(m_Out, *minX);
    PutI32(m_Out, *minY);
    PutI32(m_Out, *maxX);
    PutI32(m_Out, *maxY);
    // The poly- forms hold the number of polygons, the total number of points and then the points
    // of each polygon. The counts are written as given, so they must add up to n.
    if (counts) {
        PutU32(m_Out, static_cast<uint32_t>(counts->size()));
        PutU32(m_Out, static_cast<uint32_t>(n));
        for (uint32_t c : *counts)
            PutU32(m_Out, c);
    } else {
        PutU32(m_Out, static_cast<uint32_t>(n));
    }
    for (size_t i = 0; i < n; ++i) {
        if (shortPoints) {
            // The casts keep the two's complement bits, so -2 is stored as 0xFFFE. The range was
            // checked when the 16-bit type was chosen.
            PutU16(m_Out, static_cast<uint16_t>(static_cast<int16_t>(xs[i])));
            PutU16(m_Out, static_cast<uint16_t>(static_cast<int16_t>(ys[i])));
        } else {
            PutI32(m_Out, xs[i]);
            PutI32(m_Out, ys[i]);
        }
    }
    End();
    Extend(*minX, *minY);
    Extend(*maxX, *maxY);
}

void KVEmfWriter::Pixel(int32_t x, int32_t y, uint32_t colourRef)
{
    Add(KVEmf::kSetPixelV, {static_cast<uint32_t>(x), static_cast<uint32_t>(y), colourRef});
    Extend(x, y);
}

void KVEmfWriter::CreatePen(uint32_t slot, uint32_t style, int32_t width, uint32_t colourRef)
{
    // The width is stored as a point whose x is the width; the 0 after it is the unused y.
    Add(KVEmf::kCreatePen, {slot, style, static_cast<uint32_t>(width), 0, colourRef});
}

void KVEmfWriter::CreateBrush(uint32_t slot, uint32_t style, uint32_t colourRef, uint32_t hatch)
{
    Add(KVEmf::kCreateBrushIndirect, {slot, style, colourRef, hatch});
}

void KVEmfWriter::CreateFont(uint32_t slot, const Font& font)
{
    Begin(KVEmf::kExtCreateFontIndirectW);
    PutU32(m_Out, slot);
    PutI32(m_Out, font.height);
    PutI32(m_Out, 0); // width: the font's own
    PutI32(m_Out, font.escapement);
    PutI32(m_Out, font.escapement); // orientation follows the escapement
    PutI32(m_Out, font.weight);
    m_Out.push_back(font.italic ? 1 : 0);
    m_Out.push_back(font.underline ? 1 : 0);
    m_Out.push_back(font.strikeOut ? 1 : 0);
    m_Out.push_back(1); // default character set
    // These bytes and the four flags before them bring the structure to 28 bytes; the 64 bytes of
    // face name then complete the 92 of kLogFontSize. Names longer than 31 units are cut.
    m_Out.insert(m_Out.end(), 4, 0); // precision, clipping, quality, pitch and family
    // 32 units of face name, the last always the terminating zero.
    for (size_t i = 0; i < 32; ++i)
        PutU16(m_Out, i < 31 && i < font.face.size() ? font.face[i] : 0);
    End();
}

void KVEmfWriter::Text(int32_t left, int32_t top, int32_t right, int32_t bottom, const std::u16string& units,
                       const std::vector<int32_t>& advances)
{
    Begin(KVEmf::kExtTextOutW);
    PutI32(m_Out, left);
    PutI32(m_Out, top);
    PutI32(m_Out, right);
    PutI32(m_Out, bottom);
    PutU32(m_Out, 1); // compatible graphics mode
    PutU32(m_Out, 0); // scales, unused in that mode
    PutU32(m_Out, 0);
    PutI32(m_Out, left);
    PutI32(m_Out, top);
    PutU32(m_Out, static_cast<uint32_t>(units.size()));
    const uint32_t offString = KVEmf::kExtTextOutFixed;
    // The spacing array starts after the string, rounded up to a 32-bit boundary. Three units take
    // 6 bytes, rounded to 8, so the array is at 76 + 8 = 84.
    const uint32_t offDx = offString + static_cast<uint32_t>((units.size() * 2 + 3) / 4 * 4);
    PutU32(m_Out, offString);
    PutU32(m_Out, 0); // options
    PutI32(m_Out, left);
    PutI32(m_Out, top);
    PutI32(m_Out, right);
    PutI32(m_Out, bottom);
    PutU32(m_Out, offDx);
    for (char16_t u : units)
        PutU16(m_Out, u);
    // Must add the same padding as the rounding in offDx, or the array would not be where the
    // record says.
    while ((m_Out.size() - m_Start) % 4 != 0)
        m_Out.push_back(0);
    // One advance per UTF-16 unit: missing ones become 0 and surplus ones are dropped, so the
    // array always matches the unit count.
    for (size_t i = 0; i < units.size(); ++i)
        PutI32(m_Out, i < advances.size() ? advances[i] : 0);
    End();
    Extend(left, top);
    Extend(right - 1, bottom - 1);
}

void KVEmfWriter::StretchBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const KVPackedDib& dib)
{
    // The packed bitmap is the info header, the colour table and the pixels in one run. Its size
    // less infoBytes is therefore the size of the pixels.
    const std::vector<uint8_t> packed = dib.Write();
    const uint32_t infoBytes =
        static_cast<uint32_t>(kInfoHeaderSize + 4 * KVPackedDib::TableEntriesFor(dib.BitCount()));
    const uint32_t bitsBytes = static_cast<uint32_t>(packed.size() - infoBytes);
    Begin(KVEmf::kStretchDIBits);
    // The bounds come first and are inclusive: 10 pixels from x = 5 end at 14. The destination
    // size itself follows near the end of the fixed part.
    PutI32(m_Out, x);
    PutI32(m_Out, y);
    PutI32(m_Out, x + width - 1);
    PutI32(m_Out, y + height - 1);
    PutI32(m_Out, x);
    PutI32(m_Out, y);
    PutI32(m_Out, 0); // source rectangle: the whole bitmap
    PutI32(m_Out, 0);
    PutI32(m_Out, dib.Width());
    PutI32(m_Out, dib.Height());
    // Offsets and sizes of the header with its table, then of the pixels. With 256 table entries
    // the first part is 40 + 1024 = 1064 bytes, so the pixels start at 80 + 1064 = 1144.
    PutU32(m_Out, KVEmf::kStretchDIBitsFixed);
    PutU32(m_Out, infoBytes);
    PutU32(m_Out, KVEmf::kStretchDIBitsFixed + infoBytes);
    PutU32(m_Out, bitsBytes);
    PutU32(m_Out, 0); // RGB colours
    PutU32(m_Out, KVEmf::kSrcCopy);
    PutI32(m_Out, width);
    PutI32(m_Out, height);
    m_Out.insert(m_Out.end(), packed.begin(), packed.end());
    End();
    Extend(x, y);
    Extend(x + width - 1, y + height - 1);
}

std::vector<uint8_t> KVEmfWriter::Finish(const Header& h)
{
    // Added before the header is built, because the totals there include this record.
    Add(KVEmf::kEof, {0, 16, KVEmf::kEofSize}); // no palette; its offset; the record's size
    // Only two header sizes are written: any request below 108, such as 100, gives the 88-byte
    // form.
    const uint32_t headerSize =
        h.headerSize >= KVEmf::kWrittenHeaderSize ? KVEmf::kWrittenHeaderSize : KVEmf::kMinHeaderSize;
    // The minimum starts at INT32_MAX and the maximum at INT32_MIN, so they are still crossed when
    // no call has extended the bounds.
    if (m_MinX > m_MaxX) {
        // Nothing drawn: the empty bounds.
        m_MinX = m_MinY = 0;
        m_MaxX = m_MaxY = -1;
    }
    // The header comes first in the file but is built last, since it needs the final bounds, size
    // and record count.
    std::vector<uint8_t> out;
    out.reserve(headerSize + m_Out.size());
    PutU32(out, KVEmf::kHeader);
    PutU32(out, headerSize);
    for (int32_t v : {m_MinX, m_MinY, m_MaxX, m_MaxY, h.frame.left, h.frame.top, h.frame.right, h.frame.bottom})
        PutI32(out, v);
    PutU32(out, KVEmf::kSignature);
    PutU32(out, KVEmf::kVersion);
    // The size of the whole file. A single pixel with the long header gives 108 + 20 + 20 = 148
    // bytes and three records.
    PutU32(out, static_cast<uint32_t>(headerSize + m_Out.size()));
    PutU32(out, m_Records + 1); // with the header
    PutU16(out, h.handles);
    PutU16(out, 0);
    PutU32(out, 0); // no description
    PutU32(out, 0);
    PutU32(out, 0); // no palette
    PutI32(out, h.devicePixelsX);
    PutI32(out, h.devicePixelsY);
    PutI32(out, h.deviceMillimetresX);
    PutI32(out, h.deviceMillimetresY);
    // Five more words take the header from 88 to 108 bytes; the last two repeat the device size in
    // micrometres, so 320 mm becomes 320000.
    if (headerSize == KVEmf::kWrittenHeaderSize) {
        PutU32(out, 0); // no pixel format
        PutU32(out, 0);
        PutU32(out, 0); // no OpenGL records
        PutI32(out, h.deviceMillimetresX * 1000);
        PutI32(out, h.deviceMillimetresY * 1000);
    }
    out.insert(out.end(), m_Out.begin(), m_Out.end());
    // Back to the starting state, so the next picture does not inherit records or bounds from this
    // one.
    m_Out.clear();
    m_Records = 0;
    m_MinX = m_MinY = INT32_MAX;
    m_MaxX = m_MaxY = INT32_MIN;
    return out;
}
