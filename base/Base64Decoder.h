// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

/// Base64Decoder: decodes base64 text that arrives in pieces of any size (the
/// chunks of a CDATA section split wherever the parser split them). The
/// unfinished quartet is carried from one piece to the next, so feeding the
/// pieces in order gives exactly the bytes that DecodeBase64 gives for the
/// joined text, bad characters and "=" included.
class Base64Decoder {
public:
    /// Decodes length characters of text, appending the bytes to out.
    void Feed(const char* text, std::size_t length, std::string& out);

    /// True once an "=" in the third or fourth place of a quartet has ended
    /// the decoding; later text is ignored.
    bool HasEnded() const { return m_ended; }

    /// A character's value in the alphabet, -1 for every other byte ("=" too).
    static int ValueOf(unsigned char c) { return kValues[c]; }

    /// Decodes quartets of characters from in, three bytes each to out, as
    /// long as all four characters of a quartet are in the alphabet; returns
    /// how many quartets it decoded (at most quartets). Such a quartet gives
    /// the bytes Feed gives for it. out must have room for 3 * quartets
    /// bytes; those after the decoded ones may be overwritten.
    static std::size_t DecodePlainQuartets(const unsigned char* in, std::size_t quartets, char* out);

private:
    static const std::array<int, 256> kValues;

    int m_values[3] = {0, 0, 0}; // the quartet's characters seen so far
    int m_count = 0; // how many of them (0 to 3)
    bool m_ended = false;
};
