// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Base64.h"
#include "base/Base64Decoder.h"
#include "base/KVXmlValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes)
{
    std::string out;
    EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
    return out;
}

std::string Decode(const std::string& text)
{
    std::string out;
    DecodeBase64(text.data(), text.size(), out);
    return out;
}

struct CodecCase {
    const char* bytes;
    size_t length;
    const char* text;
};

const CodecCase kCodec[] = {
    {"", 0, ""},
    {"a", 1, "YQ=="},
    {"ab", 2, "YWI="},
    {"abc", 3, "YWJj"},
    {"abcd", 4, "YWJjZA=="},
    {"\xFF\xFE\x00\x01", 4, "//4AAQ=="},
    {"Many hands make light work.", 27, "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu"},
};

TEST(Base64Test, EncodesAndDecodesKnownTexts)
{
    for (const CodecCase& c : kCodec) {
        const std::string bytes(c.bytes, c.length);
        EXPECT_EQ(Encode(bytes), c.text) << c.text;
        EXPECT_EQ(Decode(c.text), bytes) << c.text;
    }
}

struct DecodeCase {
    const char* text;
    std::string bytes;
};

// Decoding trusts its input: these pin what it makes of text the encoder
// never writes.
const DecodeCase kOddDecodes[] = {
    {"YW", "a"}, // stops after two characters: one byte
    {"YWJ", "ab"}, // three characters: two bytes
    {"Y", ""}, // a single character gives nothing
    {"YQ==YWJj", "a"}, // "=" in third place ends everything
    {"YWI=YWJj", "ab"}, // "=" in fourth place too
    {"=AAA", std::string("\xFC\x00\x00", 3)}, // "=" first counts as all bits set
    {"A AA", std::string("\xFF\xF0\x00", 3)}, // so does a blank
    {"AA\nA", std::string("\x00\xFF\xC0", 3)}, // and a line feed
};

TEST(Base64Test, DecodesOddTextAsThePlainRulesSay)
{
    for (const DecodeCase& c : kOddDecodes)
        EXPECT_EQ(Decode(c.text), c.bytes) << c.text;
}

TEST(Base64Test, RoundTripsEveryByteAndAComplexValue)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t n = 0; n <= all.size(); n += 37)
        EXPECT_EQ(Decode(Encode(all.substr(0, n))), all.substr(0, n)) << n;

    const double value[2] = {1.5e-300, -2.25};
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), value, sizeof value);
    const std::string back = Decode(Encode(bytes));
    ASSERT_EQ(back.size(), 16u);
    double decoded[2];
    std::memcpy(decoded, back.data(), sizeof decoded);
    EXPECT_EQ(decoded[0], value[0]);
    EXPECT_EQ(decoded[1], value[1]);
}

// Streamed decoding must equal decoding the joined text for every way of
// cutting it, including runs of chunks shorter than a quartet.
TEST(Base64Test, StreamedDecodingEqualsJoinedDecodingForAnySplit)
{
    const std::vector<std::string> texts = {
        Encode("The quick brown fox jumps over the lazy dog"), Encode("xy"), "YWJjZA==YWJj", "A AA\nAAB", "YWJjZGVmZ2g",
    };
    std::mt19937 random(7);
    for (const std::string& text : texts) {
        const std::string expected = Decode(text);
        for (size_t piece = 1; piece <= 9; ++piece) {
            Base64Decoder decoder;
            std::string out;
            for (size_t i = 0; i < text.size(); i += piece)
                decoder.Feed(text.data() + i, std::min(piece, text.size() - i), out);
            EXPECT_EQ(out, expected) << text << " in pieces of " << piece;
        }
        for (int trial = 0; trial < 50; ++trial) {
            KVXmlChunkList chunks;
            for (size_t i = 0; i < text.size();) {
                const size_t n = std::min<size_t>(random() % 4, text.size() - i); // empty chunks too
                chunks.Add();
                chunks.Current() = text.substr(i, n);
                i += n;
            }
            std::string out;
            DecodeCDataBase64(chunks, out);
            EXPECT_EQ(out, expected) << text;
            EXPECT_EQ(chunks.Count(), 0);
        }
    }
}

const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The decoding rules one character at a time, written out apart from the
// decoder: the decoder's bulk path must give exactly these bytes.
std::string DecodeByTheRules(const std::string& text)
{
    const std::string& alphabet = kAlphabet;
    std::string out;
    unsigned values[4] = {0, 0, 0, 0};
    size_t count = 0;
    for (const char c : text) {
        if (c == '=' && count >= 2)
            break;
        const size_t v = alphabet.find(c);
        values[count] = v == std::string::npos ? ~0u : static_cast<unsigned>(v);
        if (count >= 1)
            out += static_cast<char>(((values[count - 1] << (2 * count)) | (values[count] >> (6 - 2 * count))) & 0xFF);
        count = (count + 1) % 4;
    }
    return out;
}

// The encoding six bits at a time, written out apart from the encoder.
std::string EncodeByTheRules(const std::string& bytes)
{
    std::string text;
    unsigned bits = 0;
    int held = 0;
    for (const char b : bytes) {
        bits = (bits << 8) | static_cast<unsigned char>(b);
        for (held += 8; held >= 6; held -= 6)
            text += kAlphabet[(bits >> (held - 6)) & 0x3F];
    }
    if (held > 0)
        text += kAlphabet[(bits << (6 - held)) & 0x3F];
    while (text.size() % 4 != 0)
        text += '=';
    return text;
}

// Random bytes of every length up to a few blocks, and texts where every
// character of a block is the same value, for each of the 64.
TEST(Base64Test, EncodingEqualsTheRules)
{
    std::mt19937 random(3);
    std::string bytes(100, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random());
    for (size_t n = 0; n <= bytes.size(); ++n)
        ASSERT_EQ(Encode(bytes.substr(0, n)), EncodeByTheRules(bytes.substr(0, n))) << n;
    for (unsigned v = 0; v < 64; ++v) {
        const unsigned group = (v << 18) | (v << 12) | (v << 6) | v;
        std::string same;
        for (int g = 0; g < 9; ++g)
            same += {static_cast<char>(group >> 16), static_cast<char>(group >> 8), static_cast<char>(group)};
        EXPECT_EQ(Encode(same), std::string(36, kAlphabet[v])) << v;
    }
    std::string offset = "x"; // text written behind what out held
    EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), 29, offset);
    EXPECT_EQ(offset, "x" + EncodeByTheRules(bytes.substr(0, 29)));
}

// Mostly plain text with blanks, line ends, "=", other bytes and a cut-off
// end sprinkled in, decoded whole, fed in random pieces and fed one
// character at a time (which never takes the bulk path).
TEST(Base64Test, BulkDecodingEqualsTheRulesOnMixedText)
{
    const std::string odd = " \r\n\t=*-_.\x80\xFF";
    std::mt19937 random(42);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes(random() % 200, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::string text = Encode(bytes);
        const int flaws = trial % 4 == 0 ? 0 : static_cast<int>(random() % 4);
        for (int f = 0; f < flaws; ++f)
            text.insert(random() % (text.size() + 1), 1, odd[random() % odd.size()]);
        if (trial % 3 == 0 && !text.empty())
            text.resize(random() % text.size());
        const std::string expected = DecodeByTheRules(text);
        ASSERT_EQ(Decode(text), expected) << text;

        Base64Decoder pieces, single;
        std::string inPieces, oneByOne;
        for (size_t i = 0; i < text.size();) {
            const size_t n = std::min<size_t>(random() % 40, text.size() - i);
            pieces.Feed(text.data() + i, n, inPieces);
            i += n;
        }
        for (const char c : text)
            single.Feed(&c, 1, oneByOne);
        ASSERT_EQ(inPieces, expected) << text;
        ASSERT_EQ(oneByOne, expected) << text;
    }
}

// Every byte in every place of a block of quartets (the first 16 characters
// go as one block, the rest quartet by quartet): a character of the alphabet
// decodes to its value, any other stops the quartets before its own.
TEST(Base64Test, PlainQuartetsStopAtTheFirstCharacterOutsideTheAlphabet)
{
    const std::string text = Encode("0123456789ab") + "QUJD"; // four quartets and "ABC"
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t bad = 0; bad < text.size(); ++bad) {
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            std::string flawed = text;
            flawed[bad] = c;
            std::string out(15, '.');
            const size_t done = Base64Decoder::DecodePlainQuartets(
                reinterpret_cast<const unsigned char*>(flawed.data()), 5, out.data());
            if (kAlphabet.find(c) == std::string::npos) {
                EXPECT_EQ(done, bad / 4) << bad << " " << byte;
                EXPECT_EQ(out.substr(0, 3 * done), std::string("0123456789abABC").substr(0, 3 * done)) << bad;
            } else {
                EXPECT_EQ(done, 5u) << bad << " " << byte;
                EXPECT_EQ(out, DecodeByTheRules(flawed)) << bad << " " << byte;
            }
        }
    }
    std::string out(15, '.');
    EXPECT_EQ(Base64Decoder::DecodePlainQuartets(in, 5, out.data()), 5u);
    EXPECT_EQ(out, "0123456789abABC");
    EXPECT_EQ(Base64Decoder::DecodePlainQuartets(in, 0, out.data()), 0u);
}

TEST(Base64Test, PaletteSizeByDepth)
{
    const std::pair<int, int> cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 0}, {16, 0}, {32, 0}, {0, 0}};
    for (const auto& [bits, entries] : cases)
        EXPECT_EQ(PaletteSize(bits), entries) << bits;
}

} // namespace
