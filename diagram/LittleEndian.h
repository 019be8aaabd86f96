// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

/// Reads and writes the numbers of stored binary records (graph blocks,
/// diagram images, older documents): little-endian at fixed offsets,
/// doubles as IEEE 754 binary64, texts as UTF-16LE units. The caller has
/// checked that the offsets lie inside its buffer.
struct LittleEndian {
    static void Put8(uint8_t* p, uint8_t v) { p[0] = v; }
    static void Put16(uint8_t* p, uint16_t v)
    {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    static void Put32(uint8_t* p, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    static void Put64(uint8_t* p, uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    static void PutDouble(uint8_t* p, double v) { Put64(p, std::bit_cast<uint64_t>(v)); }
    /// Writes units 16-bit characters of text (a field of fixed size).
    static void PutUtf16(uint8_t* p, const char16_t* text, size_t units)
    {
        for (size_t i = 0; i < units; ++i)
            Put16(p + 2 * i, static_cast<uint16_t>(text[i]));
    }

    static uint8_t Get8(const uint8_t* p) { return p[0]; }
    static uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
    static uint32_t Get32(const uint8_t* p) { return Get<uint32_t>(p); }
    static uint64_t Get64(const uint8_t* p) { return Get<uint64_t>(p); }
    static double GetDouble(const uint8_t* p) { return std::bit_cast<double>(Get64(p)); }
    static void GetUtf16(const uint8_t* p, char16_t* text, size_t units)
    {
        for (size_t i = 0; i < units; ++i)
            text[i] = static_cast<char16_t>(Get16(p + 2 * i));
    }

private:
    /// One load where the machine is little-endian itself (graph blocks
    /// hold hundreds of thousands of doubles), byte by byte elsewhere.
    template <typename T>
    static T Get(const uint8_t* p)
    {
        T v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p, sizeof v);
        } else {
            for (int i = int(sizeof v) - 1; i >= 0; --i)
                v = static_cast<T>((v << 8) | p[i]);
        }
        return v;
    }
};
