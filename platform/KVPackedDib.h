// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/// A packed device-independent bitmap: the info header, the colour table and
/// the pixel rows, as documents and the clipboard store pictures. Parse checks
/// every field against the byte count before it reads; what it cannot read
/// gives no bitmap. The source bit depth and colour table are kept, so a
/// bitmap read and written again keeps its form. Pure code, no toolkit.
///
/// Read: info headers of 40, 52, 56, 108 and 124 bytes; bit counts 1, 4, 8
/// (with colour table), 16, 24, 32; uncompressed rows or, for 16 and 32 bits,
/// bit-field masks; bottom-up and top-down rows. Written: the 40-byte header,
/// colours-used 0 with the full colour table for the bit count, bottom-up rows.
class KVPackedDib {
public:
    /// Largest width or height accepted, and largest pixel count: a stored
    /// picture beyond these is taken as damaged rather than allocated.
    static constexpr int32_t kMaxSide = 32768;
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

    /// Reads a packed bitmap; nothing when the bytes are not one.
    static std::optional<KVPackedDib> Parse(const uint8_t* bytes, size_t count);

    /// A 24-bit bitmap from top-down RGB triples (width * height * 3 bytes).
    static KVPackedDib FromRgb(int32_t width, int32_t height, const uint8_t* rgb);

    /// The packed form (header, colour table, rows).
    std::vector<uint8_t> Write() const;
    /// Size of Write()'s result: 40 + 4 * entries + image size.
    size_t WrittenSize() const;

    /// The pixels as top-down RGB triples (width * height * 3 bytes). Indexes
    /// outside the colour table give black.
    std::vector<uint8_t> ToRgb() const;

    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    uint16_t BitCount() const { return m_BitCount; }
    /// Colour-table entries as stored: blue, green, red, 0 in the low bytes up.
    const std::vector<uint32_t>& ColourTable() const { return m_ColourTable; }
    /// Bytes of one pixel row, padded to 4.
    size_t Stride() const { return Stride(m_Width, m_BitCount); }
    static size_t Stride(int32_t width, uint16_t bitCount);
    /// Entries of a full colour table for the bit count: 2, 16, 256 or 0.
    static uint32_t TableEntriesFor(uint16_t bitCount);

private:
    uint32_t PixelAt(int32_t x, int32_t storedRow) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint16_t m_BitCount = 24;
    bool m_Bitfields = false;
    uint32_t m_Masks[3] = {0, 0, 0};
    std::vector<uint32_t> m_ColourTable;
    std::vector<uint8_t> m_Rows; ///< bottom-up, Stride() bytes each
};
