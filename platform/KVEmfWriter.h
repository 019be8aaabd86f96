// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEmfRecords.h"
#include "platform/KVEnhMetaFile.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class KVPackedDib;

/// Writes an enhanced metafile record by record. Coordinates are in pixels
/// of the reference device; the writer keeps the bounds of what was drawn and
/// the record count for the header, which Finish writes in front of the
/// records together with the end-of-file record. Pure code, no toolkit.
class KVEmfWriter {
public:
    /// The header fields the caller chooses.
    struct Header {
        /// Inclusive picture frame in 0.01 mm.
        KVEnhMetaFile::Rect frame;
        uint16_t handles = 1;
        /// Reference device in pixels and millimetres.
        int32_t devicePixelsX = 960;
        int32_t devicePixelsY = 960;
        int32_t deviceMillimetresX = 254;
        int32_t deviceMillimetresY = 254;
        /// KVEmf::kMinHeaderSize or KVEmf::kWrittenHeaderSize (with the
        /// OpenGL and micrometre fields).
        uint32_t headerSize = KVEmf::kWrittenHeaderSize;
    };

    struct Font {
        int32_t height = 0; ///< negative: em height, logical units
        int32_t escapement = 0; ///< tenths of a degree
        int32_t weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        std::u16string face; ///< at most 31 units are kept
    };

    KVEmfWriter() = default;

    /// A record of a type with its 32-bit words after type and size.
    void Add(uint32_t type, std::initializer_list<uint32_t> words);
    /// A record whose body is the given bytes, padded with zeros to 4.
    void AddRaw(uint32_t type, const std::vector<uint8_t>& body);

    /// Rectangle, ellipse (left, top, right, bottom) or a rounded rectangle
    /// when corner >= 0 (corner width and height).
    void Box(uint32_t type, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner = -1);
    /// A polyline or polygon: the 16-bit record when every point fits.
    void Poly(uint32_t type32, uint32_t type16, const std::vector<int32_t>& xs, const std::vector<int32_t>& ys);
    /// Several polygons filled as one (holes by the fill mode): 16-bit
    /// record when every point fits. counts[i] points of xs and ys each.
    void PolyPolygon(const std::vector<uint32_t>& counts, const std::vector<int32_t>& xs,
                     const std::vector<int32_t>& ys);
    void Pixel(int32_t x, int32_t y, uint32_t colourRef);
    void CreatePen(uint32_t slot, uint32_t style, int32_t width, uint32_t colourRef);
    void CreateBrush(uint32_t slot, uint32_t style, uint32_t colourRef, uint32_t hatch);
    void CreateFont(uint32_t slot, const Font& font);
    /// UTF-16 text at (left, top) with its box and one advance per unit.
    void Text(int32_t left, int32_t top, int32_t right, int32_t bottom, const std::u16string& units,
              const std::vector<int32_t>& advances);
    /// A bitmap stretched over the destination rectangle.
    void StretchBitmap(int32_t x, int32_t y, int32_t width, int32_t height, const KVPackedDib& dib);

    /// Grows the bounds by a point (the writers above do it themselves).
    void Extend(int32_t x, int32_t y);

    /// Records written so far, header and end-of-file record not counted.
    uint32_t RecordCount() const { return m_Records; }

    /// The metafile bytes: header, the records, the end-of-file record. The
    /// writer is empty afterwards.
    std::vector<uint8_t> Finish(const Header& header);

private:
    void Begin(uint32_t type);
    void End();
    void PolyRecord(uint32_t type, const std::vector<uint32_t>* counts, const std::vector<int32_t>& xs,
                    const std::vector<int32_t>& ys);

    std::vector<uint8_t> m_Out;
    size_t m_Start = 0;
    uint32_t m_Records = 0;
    int32_t m_MinX = INT32_MAX, m_MinY = INT32_MAX, m_MaxX = INT32_MIN, m_MaxY = INT32_MIN;
};
