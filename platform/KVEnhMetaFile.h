// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/// An enhanced metafile: an immutable, validated byte blob. FromBytes checks
/// the header (type, size, signature, byte count, reference device) and walks
/// every record, which must lie inside the byte count, be a multiple of 4 and
/// at least 8 bytes long, with the end-of-file record last. Bytes that fail
/// give no metafile. The bytes are kept verbatim, so a document read and
/// written again loses nothing. Pure code: drawing is KVMetafilePlayer's.
class KVEnhMetaFile {
public:
    struct Rect {
        int32_t left = 0;
        int32_t top = 0;
        int32_t right = 0;
        int32_t bottom = 0;
    };

    /// One record: its type, and its bytes (size bytes from data, type and
    /// size words included).
    struct Record {
        uint32_t type = 0;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };

    /// The metafile in the first bytes (its header's byte count; more bytes
    /// after it are not part of it), or null when they are not a valid one.
    static std::shared_ptr<const KVEnhMetaFile> FromBytes(const uint8_t* bytes, size_t count);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

    /// Inclusive bounds of the drawing in reference-device pixels.
    Rect Bounds() const { return m_Bounds; }
    /// Inclusive picture frame in 0.01 mm.
    Rect Frame() const { return m_Frame; }
    /// The reference device: size in pixels and in millimetres (both > 0).
    int32_t DeviceWidth() const { return m_DeviceWidth; }
    int32_t DeviceHeight() const { return m_DeviceHeight; }
    int32_t MillimetresWidth() const { return m_MillimetresWidth; }
    int32_t MillimetresHeight() const { return m_MillimetresHeight; }
    /// Object-table size from the header.
    uint16_t HandleCount() const { return m_Handles; }

    /// The natural size in pixels of a screen of the given resolution: the
    /// right and bottom of the frame converted from 0.01 mm; never negative.
    void NaturalSize(double dotsPerInch, int& width, int& height) const;

    /// The records in file order, header first and end-of-file last.
    const std::vector<Record>& Records() const { return m_Records; }

    // Records point into the bytes: the object is never copied.
    KVEnhMetaFile(const KVEnhMetaFile&) = delete;
    KVEnhMetaFile& operator=(const KVEnhMetaFile&) = delete;

private:
    KVEnhMetaFile() = default;

    std::vector<uint8_t> m_Bytes;
    std::vector<Record> m_Records;
    Rect m_Bounds;
    Rect m_Frame;
    int32_t m_DeviceWidth = 0;
    int32_t m_DeviceHeight = 0;
    int32_t m_MillimetresWidth = 0;
    int32_t m_MillimetresHeight = 0;
    uint16_t m_Handles = 0;
};
