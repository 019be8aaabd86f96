// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64.h"

#include "base/Base64Decoder.h"

#include <array>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12-bit value: a group of three bytes is two
// lookups, written in place into the reserved text.
constexpr std::array<char, 2 * 4096> MakePairs()
{
    std::array<char, 2 * 4096> pairs{};
    for (int v = 0; v < 4096; ++v) {
        pairs[2 * v] = kAlphabet[v >> 6];
        pairs[2 * v + 1] = kAlphabet[v & 0x3F];
    }
    return pairs;
}

constexpr std::array<char, 2 * 4096> kPairs = MakePairs();

} // namespace

void EncodeBase64(const unsigned char* bytes, std::size_t length, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + (length + 2) / 3 * 4);
    EncodeBase64At(bytes, length, out.data() + start);
}

char* EncodeBase64At(const unsigned char* bytes, std::size_t length, char* p)
{
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3, p += 4) {
        const unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        std::memcpy(p, &kPairs[2 * (v >> 12)], 2);
        std::memcpy(p + 2, &kPairs[2 * (v & 0xFFF)], 2);
    }
    if (i < length) {
        const unsigned b0 = bytes[i];
        const bool hasB1 = i + 1 < length;
        const unsigned b1 = hasB1 ? bytes[i + 1] : 0;
        p[0] = kAlphabet[b0 >> 2];
        p[1] = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        p[2] = hasB1 ? kAlphabet[(b1 & 0x0F) << 2] : '=';
        p[3] = '=';
        p += 4;
    }
    return p;
}

void DecodeBase64(const char* text, std::size_t length, std::string& out)
{
    out.reserve(out.size() + length / 4 * 3 + 3);
    Base64Decoder decoder;
    decoder.Feed(text, length, out);
}

int PaletteSize(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}
