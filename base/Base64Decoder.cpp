// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64Decoder.h"

#include <array>

namespace {

// Value of each byte in the alphabet, -1 for every other byte ("=" included).
constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> table{};
    for (int& v : table)
        v = -1;
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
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

void Base64Decoder::Feed(const char* text, std::size_t length, std::string& out)
{
    for (std::size_t i = 0; i < length && !m_ended; ++i) {
        const char c = text[i];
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
            out += JoinBits(m_values[0], 2, value, 4);
            m_count = 2;
            break;
        case 2:
            if (c == '=') {
                m_ended = true;
                break;
            }
            m_values[2] = value;
            out += JoinBits(m_values[1], 4, value, 2);
            m_count = 3;
            break;
        default:
            if (c == '=') {
                m_ended = true;
                break;
            }
            out += JoinBits(m_values[2], 6, value, 0);
            m_count = 0;
            break;
        }
    }
}
