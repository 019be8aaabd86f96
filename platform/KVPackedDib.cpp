// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVPackedDib.h"

#include "base/Base64.h"
#include "platform/KVLittleEndian.h"

#include <bit>
#include <cstring>

using namespace KVLittleEndian;

namespace {

// Reads, holds and writes uncompressed device-independent bitmaps. Parse checks the header, colour
// table and rows against the byte count before it copies them, while FromRgb builds a 24-bit
// bitmap from plain RGB. Both store rows bottom-up and padded to four bytes, and PixelAt, ToRgb
// and Write rely on that layout. Write emits no channel masks, so a bitmap parsed with masks is
// first converted to 24 bits through ToRgb and FromRgb.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr size_t kInfoHeaderSize = 40;

// The 40-byte info header, its two variants with masks added, and the version 4 and 5 headers.
bool KnownHeaderSize(uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Scales one channel to 0-255. With mask 0x7C00 the shift is 10 and the maximum 31, so a field of
// 16 becomes 16 * 255 / 31 = 131.
uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    // A zero mask would give a shift of 32, which is undefined, and then a division by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t maximum = mask >> shift;
    // A mask with holes is taken by its span; the value still fits in 0-255.
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255ULL / maximum);
}

} // namespace

uint32_t KVPackedDib::TableEntriesFor(uint16_t bitCount)
{
    return static_cast<uint32_t>(PaletteSize(bitCount));
}

size_t KVPackedDib::Stride(int32_t width, uint16_t bitCount)
{
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 120 bits, so (120 + 31)
    // / 32 * 4 = 16 bytes, one of them padding.
    return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

std::optional<KVPackedDib> KVPackedDib::Parse(const uint8_t* bytes, size_t count)
{
    if (bytes == nullptr || count < kInfoHeaderSize)
        return std::nullopt;
    const uint32_t headerSize = U32(bytes, 0);
    if (!KnownHeaderSize(headerSize) || headerSize > count)
        return std::nullopt;
    const int32_t width = I32(bytes, 4);
    const int32_t rawHeight = I32(bytes, 8);
    const uint16_t planes = U16(bytes, 12);
    const uint16_t bitCount = U16(bytes, 14);
    const uint32_t compression = U32(bytes, 16);
    const uint32_t coloursUsed = U32(bytes, 32);
    // The height is limited before it is negated below, so the lowest 32-bit value, which has no
    // positive counterpart, never gets there.
    if (planes != 1 || width < 1 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide)
        return std::nullopt;
    const int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (static_cast<int64_t>(width) * height > kMaxPixels)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    if (compression != kBiRgb && !(compression == kBiBitfields && (bitCount == 16 || bitCount == 32)))
        return std::nullopt;

    KVPackedDib dib;
    dib.m_Width = width;
    dib.m_Height = height;
    dib.m_BitCount = bitCount;
    size_t offset = headerSize;
    if (compression == kBiBitfields) {
        // The three masks follow a 40-byte header; longer headers hold them
        // at the same place.
        const size_t at = 40;
        // After a 40-byte header the masks are extra data, so the colour table starts 12 bytes
        // later. In longer headers they are already counted in headerSize.
        if (headerSize == kInfoHeaderSize) {
            if (count < kInfoHeaderSize + 12)
                return std::nullopt;
            offset += 12;
        }
        dib.m_Bitfields = true;
        for (int i = 0; i < 3; ++i)
            dib.m_Masks[i] = U32(bytes, at + 4 * i);
    } else if (bitCount == 16) {
        // Without masks, 16-bit pixels have five bits per channel and the top bit is unused.
        dib.m_Masks[0] = 0x7C00;
        dib.m_Masks[1] = 0x03E0;
        dib.m_Masks[2] = 0x001F;
    } else if (bitCount == 32) {
        // m_Bitfields is not set for these default masks, so Write keeps such a bitmap at its own
        // depth.
        dib.m_Masks[0] = 0xFF0000;
        dib.m_Masks[1] = 0x00FF00;
        dib.m_Masks[2] = 0x0000FF;
    }

    uint32_t entries = coloursUsed != 0 ? coloursUsed : TableEntriesFor(bitCount);
    // An indexed bitmap can't have more colours than its indices reach, 16 at 4 bits. Deeper
    // bitmaps may still carry a table of up to 256 entries, which is skipped and not kept.
    if (bitCount <= 8 ? entries > (1u << bitCount) : entries > 256)
        return std::nullopt;
    // The offset is at most count here, so the subtraction can't wrap.
    if (entries * 4ULL > count - offset)
        return std::nullopt;
    if (bitCount <= 8) {
        dib.m_ColourTable.resize(entries);
        // The fourth byte of an entry is reserved; clearing it leaves 0x00RRGGBB.
        for (uint32_t i = 0; i < entries; ++i)
            dib.m_ColourTable[i] = U32(bytes, offset + 4 * i) & 0x00FFFFFF;
    }
    offset += entries * 4;

    const size_t stride = Stride(width, bitCount);
    const size_t imageSize = stride * static_cast<size_t>(height);
    // Short pixel data is refused, while extra bytes after the rows are ignored.
    if (imageSize > count - offset)
        return std::nullopt;
    dib.m_Rows.resize(imageSize);
    if (rawHeight > 0) {
        std::memcpy(dib.m_Rows.data(), bytes + offset, imageSize);
    } else {
        // Top-down source: keep the rows bottom-up as written.
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(dib.m_Rows.data() + stride * (height - 1 - row), bytes + offset + stride * row, stride);
    }
    return dib;
}

// Expects rgb to hold width * height * 3 bytes, top row first and without padding. A size of zero
// or less gives a bitmap without rows.
KVPackedDib KVPackedDib::FromRgb(int32_t width, int32_t height, const uint8_t* rgb)
{
    KVPackedDib dib;
    dib.m_Width = width > 0 ? width : 0;
    dib.m_Height = height > 0 ? height : 0;
    dib.m_BitCount = 24;
    const size_t stride = dib.Stride();
    // Filling with zeros also sets the padding bytes, which the loop never writes.
    dib.m_Rows.assign(stride * dib.m_Height, 0);
    for (int32_t y = 0; y < dib.m_Height; ++y) {
        uint8_t* row = dib.m_Rows.data() + stride * (dib.m_Height - 1 - y);
        const uint8_t* src = rgb + static_cast<size_t>(y) * dib.m_Width * 3;
        for (int32_t x = 0; x < dib.m_Width; ++x) {
            // Stored pixels are blue, green, red, so the outer bytes swap places.
            row[3 * x] = src[3 * x + 2];
            row[3 * x + 1] = src[3 * x + 1];
            row[3 * x + 2] = src[3 * x];
        }
    }
    return dib;
}

size_t KVPackedDib::WrittenSize() const
{
    // Must match what Write produces: a bitmap with masks is counted as 24-bit rows without a
    // table, so 2 x 3 pixels take 40 + 8 * 3 = 64 bytes.
    if (m_Bitfields)
        return kInfoHeaderSize + Stride(m_Width, 24) * m_Height;
    return kInfoHeaderSize + 4 * TableEntriesFor(m_BitCount) + m_Rows.size();
}

std::vector<uint8_t> KVPackedDib::Write() const
{
    if (m_Bitfields) {
        // Stored without masks, so the colours are written as plain 24-bit rows.
        const std::vector<uint8_t> rgb = ToRgb();
        return FromRgb(m_Width, m_Height, rgb.data()).Write();
    }
    std::vector<uint8_t> out;
    out.reserve(WrittenSize());
    PutU32(out, kInfoHeaderSize);
    PutI32(out, m_Width);
    // A positive height declares bottom-up rows, which is how m_Rows holds them even if the source
    // was top-down.
    PutI32(out, m_Height);
    PutU16(out, 1);
    PutU16(out, m_BitCount);
    PutU32(out, kBiRgb);
    PutU32(out, static_cast<uint32_t>(m_Rows.size()));
    PutU32(out, 0);
    PutU32(out, 0);
    // Zero colours used means a full table for the depth, so the loop below has to write all the
    // entries.
    PutU32(out, 0);
    PutU32(out, 0);
    const uint32_t entries = TableEntriesFor(m_BitCount);
    // A table parsed with fewer entries is filled up with black.
    for (uint32_t i = 0; i < entries; ++i)
        PutU32(out, i < m_ColourTable.size() ? m_ColourTable[i] : 0);
    out.insert(out.end(), m_Rows.begin(), m_Rows.end());
    return out;
}

// storedRow counts from the bottom of the picture. Neither coordinate is checked, so the caller
// must stay within the bitmap.
uint32_t KVPackedDib::PixelAt(int32_t x, int32_t storedRow) const
{
    const uint8_t* row = m_Rows.data() + Stride() * storedRow;
    switch (m_BitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        // Even x is in the upper half of the byte, odd x in the lower.
        return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    case 8:
        return row[x];
    case 16:
        return U16(row, 2 * static_cast<size_t>(x));
    case 24:
        return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    default:
        return U32(row, 4 * static_cast<size_t>(x));
    }
}

std::vector<uint8_t> KVPackedDib::ToRgb() const
{
    std::vector<uint8_t> rgb(static_cast<size_t>(m_Width) * m_Height * 3);
    for (int32_t y = 0; y < m_Height; ++y) {
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * m_Width * 3;
        for (int32_t x = 0; x < m_Width; ++x) {
            // Turns the bottom-up rows round, so the output starts with the top row.
            const uint32_t pixel = PixelAt(x, m_Height - 1 - y);
            uint32_t bgr = 0;
            // An index beyond a short table gives black, the colour Write puts in those entries.
            if (m_BitCount <= 8)
                bgr = pixel < m_ColourTable.size() ? m_ColourTable[pixel] : 0;
            else if (m_BitCount == 24)
                bgr = pixel;
            else
                bgr =
                    Channel(pixel, m_Masks[2]) | (Channel(pixel, m_Masks[1]) << 8) | (Channel(pixel, m_Masks[0]) << 16);
            out[3 * x] = static_cast<uint8_t>(bgr >> 16);
            out[3 * x + 1] = static_cast<uint8_t>(bgr >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(bgr);
        }
    }
    return rgb;
}
