// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64Decoder.h"

#include "base/UntracedLoop.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, -1 for every other byte ("=" included).
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

// A bit no alphabet character sets in any place of a quartet.
constexpr uint32_t kOutside = 0x80000000u;

// Each byte's value already shifted to its place in a quartet's 24 bits, so a
// quartet is four lookups joined by "or"; a byte outside the alphabet gives
// kOutside in every place.
constexpr std::array<std::array<uint32_t, 256>, 4> MakePlaceTables()
{
    std::array<std::array<uint32_t, 256>, 4> tables{};
    const std::array<int, 256> values = MakeDecodeTable();
    for (int place = 0; place < 4; ++place)
        for (int c = 0; c < 256; ++c)
            tables[place][c] = values[c] < 0 ? kOutside : static_cast<uint32_t>(values[c]) << (18 - 6 * place);
    return tables;
}

constexpr std::array<std::array<uint32_t, 256>, 4> kPlaced = MakePlaceTables();

uint32_t QuartetBits(const unsigned char* in)
{
    return kPlaced[0][in[0]] | kPlaced[1][in[1]] | kPlaced[2][in[2]] | kPlaced[3][in[3]];
}

static_assert(std::endian::native == std::endian::little, "a lane's lowest byte comes first in memory");

using Lanes8 = int8_t __attribute__((vector_size(16)));
using Lanes16 = uint16_t __attribute__((vector_size(16)));
using Lanes32 = uint32_t __attribute__((vector_size(16)));

// Four quartets at once, in vector lanes without a table or a branch per
// character (a fuzzing build traces each comparison and checks each step
// of a pointer): writes their 12 bytes to out and returns true, or returns
// false, writing nothing, when any of the 16 characters is outside the
// alphabet. A step of DecodeBlocks, taken in line there.
KV_UNTRACED_STEP bool DecodeSixteen(const unsigned char* in, char* out)
{
    Lanes8 c;
    std::memcpy(&c, in, sizeof c);
    // Bytes from 128 on are negative lanes and fall in no range.
    const Lanes8 upper = (c >= int8_t{'A'}) & (c <= int8_t{'Z'});
    const Lanes8 lower = (c >= int8_t{'a'}) & (c <= int8_t{'z'});
    const Lanes8 digit = (c >= int8_t{'0'}) & (c <= int8_t{'9'});
    const Lanes8 plus = c == int8_t{'+'};
    const Lanes8 slash = c == int8_t{'/'};
    const auto inside = std::bit_cast<std::array<uint64_t, 2>>(upper | lower | digit | plus | slash);
    if ((inside[0] & inside[1]) != ~uint64_t(0))
        return false;
    const Lanes8 values = c + ((upper & -65) | (lower & -71) | (digit & 4) | (plus & 19) | (slash & 16));
    // Two values to 12 bits in each 16-bit lane, two of those to a
    // quartet's 24 bits in each 32-bit lane, whose bytes then go highest
    // first.
    const Lanes16 pairs = std::bit_cast<Lanes16>(values);
    const Lanes32 halves = std::bit_cast<Lanes32>(((pairs & 0xFF) << 6) | (pairs >> 8));
    const Lanes32 bits = ((halves & 0xFFFF) << 12) | (halves >> 16);
    const Lanes32 ordered = ((bits >> 16) & 0xFF) | (bits & 0xFF00) | ((bits & 0xFF) << 16);
    const auto words = std::bit_cast<std::array<uint64_t, 2>>(ordered);
    // Each word holds two quartets' bytes in its 32-bit halves, the top
    // byte of each empty.
    const uint64_t first = (words[0] & 0xFFFFFF) | ((words[0] >> 32) << 24);
    const uint64_t second = (words[1] & 0xFFFFFF) | ((words[1] >> 32) << 24);
    std::memcpy(out, &first, 8); // its last two bytes are overwritten next
    std::memcpy(out + 6, &second, 6);
    return true;
}

// Blocks of four quartets up to the first with a character outside the
// alphabet (or up to the last whole block); returns the quartets done. Left
// out of coverage tracing: its tests are its bound and that stop, and the
// quartets after a stop are decoded one by one, traced, by the caller.
KV_UNTRACED_LOOP std::size_t DecodeBlocks(const unsigned char* in, std::size_t quartets, char* out)
{
    std::size_t q = 0;
    for (; q + 4 <= quartets && DecodeSixteen(in, out); q += 4, in += 16, out += 12) { }
    return q;
}

// Joins two 6-bit values into one byte. An invalid character (-1) has all
// bits set; unsigned shifts keep that without shifting a negative number.
char JoinBits(int high, int highShift, int low, int lowShift)
{
    const unsigned bits = (static_cast<unsigned>(high) << highShift) | (static_cast<unsigned>(low) >> lowShift);
    return static_cast<char>(bits & 0xFF);
}

} // namespace

const std::array<int, 256> Base64Decoder::kValues = MakeDecodeTable();

std::size_t Base64Decoder::DecodePlainQuartets(const unsigned char* in, std::size_t quartets, char* out)
{
    std::size_t q = DecodeBlocks(in, quartets, out);
    in += 4 * q;
    out += 3 * q;
    // The rest, and the quartets from a block with a character outside the
    // alphabet on, one at a time: all but the last quartet store four bytes
    // at once; the fourth is overwritten by the next quartet's first.
    for (; q + 1 < quartets; ++q, in += 4, out += 3) {
        const uint32_t bits = QuartetBits(in);
        if (bits & kOutside)
            return q;
        uint32_t word = bits << 8;
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap32(word);
        std::memcpy(out, &word, 4);
    }
    if (q < quartets) {
        const uint32_t bits = QuartetBits(in);
        if (bits & kOutside)
            return q;
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits);
        ++q;
    }
    return q;
}

void Base64Decoder::Feed(const char* text, std::size_t length, std::string& out)
{
    // Room for every byte this text can give: at most three from each four
    // characters, and three from the quartet begun in the text before.
    const std::size_t start = out.size();
    out.resize(start + length / 4 * 3 + 3);
    char* const begin = out.data() + start;
    char* o = begin;
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < length && !m_ended) {
        // Whole quartets of alphabet characters in bulk; the quartet that
        // stops them (or the text's last characters) goes character by
        // character below.
        if (m_count == 0 && length - i >= 4) {
            const std::size_t done = DecodePlainQuartets(in + i, (length - i) / 4, o);
            i += 4 * done;
            o += 3 * done;
            if (i == length)
                break;
        }
        const char c = text[i++];
        const int value = kValues[static_cast<unsigned char>(c)];
        switch (m_count) {
        case 0:
            m_values[0] = value;
            m_count = 1;
            break;
        case 1:
            // Two characters already give the first byte: a text that stops
            // here still yields it.
            m_values[1] = value;
            *o++ = JoinBits(m_values[0], 2, value, 4);
            m_count = 2;
            break;
        case 2:
            if (c == '=') {
                m_ended = true;
                break;
            }
            m_values[2] = value;
            *o++ = JoinBits(m_values[1], 4, value, 2);
            m_count = 3;
            break;
        default:
            if (c == '=') {
                m_ended = true;
                break;
            }
            *o++ = JoinBits(m_values[2], 6, value, 0);
            m_count = 0;
            break;
        }
    }
    out.resize(start + static_cast<std::size_t>(o - begin));
}
