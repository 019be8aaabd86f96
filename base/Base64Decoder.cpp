// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64Decoder.h"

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
    std::size_t q = 0;
    // All but the last quartet store four bytes at once; the fourth is
    // overwritten by the next quartet's first.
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
