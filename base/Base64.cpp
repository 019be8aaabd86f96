// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64.h"

#include "base/Base64Decoder.h"
#include "base/UntracedLoop.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "a lane's lowest byte comes first in memory");

using Lanes8 = int8_t __attribute__((vector_size(16)));
using Lanes32 = uint32_t __attribute__((vector_size(16)));

// The 16 characters of 12 bytes (four groups of three). Values and
// characters are worked out in vector lanes, without a table or a branch,
// so that a block costs a few instructions in every build (a fuzzing build
// traces each comparison and checks each step of a pointer). A step of
// EncodeBlocks, taken in line there.
KV_UNTRACED_STEP Lanes8 EncodeTwelve(const unsigned char* bytes)
{
    uint64_t front, back;
    std::memcpy(&front, bytes, 8); // bytes 0 to 7
    std::memcpy(&back, bytes + 4, 8); // bytes 4 to 11
    front = __builtin_bswap64(front); // the first byte highest
    back = __builtin_bswap64(back);
    const Lanes32 groups = {uint32_t(front >> 40), uint32_t(front >> 16) & 0xFFFFFF, uint32_t(back >> 24) & 0xFFFFFF,
                            uint32_t(back) & 0xFFFFFF};
    // A group's four 6-bit values, its first in the lowest byte.
    const Lanes32 values =
        (groups >> 18) | ((groups >> 4) & 0x3F00) | ((groups << 10) & 0x3F0000) | ((groups << 24) & 0x3F000000);
    const Lanes8 v = std::bit_cast<Lanes8>(values);
    // "A" for 0, then the step to each range's first character where a
    // value reaches it: "a" at 26, "0" at 52, "+" at 62, "/" at 63. No sum
    // leaves 0 to 127.
    const Lanes8 offset = 65 + ((v > 25) & 6) - ((v > 51) & 75) - ((v > 61) & 15) + ((v > 62) & 3);
    return v + offset;
}

// The whole blocks of 12 bytes of length, written at p; returns the bytes
// done. Its only test is the loop's bound: left out of coverage tracing.
KV_UNTRACED_LOOP std::size_t EncodeBlocks(const unsigned char* bytes, std::size_t length, char* p)
{
    std::size_t i = 0;
    for (; i + 12 <= length; i += 12, p += 16) {
        const Lanes8 text = EncodeTwelve(bytes + i);
        std::memcpy(p, &text, 16);
    }
    return i;
}

} // namespace

void EncodeBase64(const unsigned char* bytes, std::size_t length, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + (length + 2) / 3 * 4);
    EncodeBase64At(bytes, length, out.data() + start);
}

char* EncodeBase64At(const unsigned char* bytes, std::size_t length, char* p)
{
    const std::size_t i = EncodeBlocks(bytes, length, p);
    p += i / 3 * 4;
    if (i == length)
        return p;
    // The last 1 to 11 bytes, zeros after them: a cut group's characters
    // are those its bytes give with zeros, and "=" fills its quartet.
    const std::size_t rest = length - i;
    unsigned char last[12] = {};
    std::memcpy(last, bytes + i, rest);
    const Lanes8 text = EncodeTwelve(last);
    const std::size_t quartets = (rest + 2) / 3 * 4;
    const std::size_t meant = (4 * rest + 2) / 3;
    std::memcpy(p, &text, meant);
    std::memset(p + meant, '=', quartets - meant);
    return p + quartets;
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
