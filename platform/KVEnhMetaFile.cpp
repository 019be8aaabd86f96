// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVEnhMetaFile.h"

#include "platform/KVEmfRecords.h"
#include "platform/KVLittleEndian.h"

#include <cmath>

using namespace KVLittleEndian;

namespace {

// Checks a metafile's bytes, copies them and indexes their records, and converts the stored frame
// to a pixel size. FromBytes tests the header fields in the caller's buffer first, then walks the
// records in its own copy. It returns null at the first rule broken, so an object handed out has
// passed every check.
KVEnhMetaFile::Rect ReadRect(const uint8_t* p, size_t at)
{
    return {I32(p, at), I32(p, at + 4), I32(p, at + 8), I32(p, at + 12)};
}

} // namespace

std::shared_ptr<const KVEnhMetaFile> KVEnhMetaFile::FromBytes(const uint8_t* bytes, size_t count)
{
    if (bytes == nullptr || count < KVEmf::kMinHeaderSize)
        return nullptr;
    const uint32_t headerSize = U32(bytes, 4);
    const uint32_t total = U32(bytes, 48);
    if (U32(bytes, 0) != KVEmf::kHeader || U32(bytes, 40) != KVEmf::kSignature || headerSize < KVEmf::kMinHeaderSize ||
        headerSize % 4 != 0 || total > count || headerSize > total)
        return nullptr;
    const uint32_t descriptionChars = U32(bytes, 60);
    const uint32_t descriptionOffset = U32(bytes, 64);
    // Halving the room left, instead of doubling the count, cannot overflow: a 108-byte header
    // with the text at 100 has room for 4 UTF-16 units.
    if (descriptionChars != 0 &&
        (descriptionOffset < KVEmf::kMinHeaderSize || descriptionOffset > headerSize ||
         descriptionChars > (headerSize - descriptionOffset) / 2))
        return nullptr;

    std::shared_ptr<KVEnhMetaFile> metafile(new KVEnhMetaFile);
    metafile->m_Bounds = ReadRect(bytes, 8);
    metafile->m_Frame = ReadRect(bytes, 24);
    metafile->m_Handles = U16(bytes, 56);
    metafile->m_DeviceWidth = I32(bytes, 72);
    metafile->m_DeviceHeight = I32(bytes, 76);
    metafile->m_MillimetresWidth = I32(bytes, 80);
    metafile->m_MillimetresHeight = I32(bytes, 84);
    if (metafile->m_DeviceWidth <= 0 || metafile->m_DeviceHeight <= 0 || metafile->m_MillimetresWidth <= 0 ||
        metafile->m_MillimetresHeight <= 0)
        return nullptr;

    // The copy must be complete before the walk, since each record keeps a pointer into m_Bytes.
    metafile->m_Bytes.assign(bytes, bytes + total);
    const uint8_t* data = metafile->m_Bytes.data();
    size_t offset = 0;
    bool sawEof = false;
    while (offset < total) {
        if (sawEof || total - offset < 8)
            return nullptr;
        const uint32_t type = U32(data, offset);
        const uint32_t size = U32(data, offset + 4);
        // The minimum of 8 keeps the walk moving forward, and comparing with the bytes left avoids
        // a sum that could wrap.
        if (size < 8 || size % 4 != 0 || size > total - offset)
            return nullptr;
        if (offset != 0 && type == KVEmf::kHeader)
            return nullptr;
        metafile->m_Records.push_back({type, data + offset, size});
        sawEof = type == KVEmf::kEof;
        offset += size;
    }
    if (!sawEof)
        return nullptr;
    return metafile;
}

void KVEnhMetaFile::NaturalSize(double dotsPerInch, int& width, int& height) const
{
    // 0.01 mm to pixels: 2540 units per inch.
    const auto convert = [dotsPerInch](int32_t units) {
        // An edge of 2646 at 96 dots per inch gives 100.006, so 100 pixels. NaN, negative and huge
        // results fail the test below and become 0.
        const double pixels = std::round(units * dotsPerInch / 2540.0);
        return pixels > 0 && pixels < 1e9 ? static_cast<int>(pixels) : 0;
    };
    width = convert(m_Frame.right);
    height = convert(m_Frame.bottom);
}
