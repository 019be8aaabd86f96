// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Little-endian reads and writes for the stored picture formats (enhanced
// metafiles, packed bitmaps). Readers take an offset the caller has already
// checked against the byte count.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KVLittleEndian {

inline uint16_t U16(const uint8_t* p, size_t at)
{
    return static_cast<uint16_t>(p[at] | (p[at + 1] << 8));
}

inline uint32_t U32(const uint8_t* p, size_t at)
{
    return static_cast<uint32_t>(p[at]) | (static_cast<uint32_t>(p[at + 1]) << 8) |
        (static_cast<uint32_t>(p[at + 2]) << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
}

inline int32_t I32(const uint8_t* p, size_t at)
{
    return static_cast<int32_t>(U32(p, at));
}
inline int16_t I16(const uint8_t* p, size_t at)
{
    return static_cast<int16_t>(U16(p, at));
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    PutU32(out, static_cast<uint32_t>(v));
}

inline void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace KVLittleEndian
