// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RVPStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextHelpersTest, CountLines)
{
    struct Case {
        const char16_t* text;
        int lines;
    };
    const Case cases[] = {
        {u"", 1},         {nullptr, 1}, {u"a", 1},       {u"a\r\nb", 2}, {u"a\n", 2},
        {u"\r\n\r\n", 3}, {u"\n\r", 3}, {u"a\rb\nc", 3}, {u"\r\r\n", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountLines(c.text), c.lines) << (c.text ? std::u16string(c.text).size() : 0);
}

TEST(TextHelpersTest, GetTextLine)
{
    struct Case {
        const char16_t* text;
        int n;
        bool found;
        const char16_t* line;
    };
    const Case cases[] = {
        {u"one\r\ntwo\nthree", 0, true, u"one"},
        {u"one\r\ntwo\nthree", 1, true, u"two"},
        {u"one\r\ntwo\nthree", 2, true, u"three"},
        {u"one\r\ntwo\nthree", 3, false, u""},
        {u"a\n", 1, false, u""}, // the remainder after a final break is no line
        {u"a\n\nb", 1, true, u""}, // an empty line in the middle is one
        {u"", 0, true, u""},
        {u"x\ry", 1, true, u"y"},
        {u"x", -1, false, u""},
    };
    for (const Case& c : cases) {
        RVPStr out(u"stale");
        EXPECT_EQ(GetTextLine(c.text, out, c.n), c.found) << c.n;
        EXPECT_EQ(out, c.line) << c.n;
    }
}

TEST(TextHelpersTest, CompareNoCase)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int full;
        uint32_t n;
        int partial;
    };
    const Case cases[] = {
        {u"Sin", u"sIN", 0, 3, 0},  {u"sin", u"sinh", 1, 3, 0},
        {u"sinh", u"sin", 1, 4, 1}, {u"abc", u"abd", 1, 2, 0},
        {u"", u"", 0, 5, 0},        {u"\u00c4rger", u"\u00e4RGER", 0, 1, 0}, // not only ASCII
        {u"ab", u"ab", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNoCase(c.a, c.b), c.full);
        EXPECT_EQ(CompareNoCaseN(c.a, c.b, c.n), c.partial);
    }
}

TEST(TextHelpersTest, CaseConversionInPlace)
{
    std::u16string text = u"Gr\u00fc\u00dfe \u03a9x\U0001F600";
    MakeUpper(text.data());
    EXPECT_EQ(text, u"GR\u00dc\u00dfE \u03a9X\U0001F600"); // sharp s has no one-unit capital
    MakeLower(text.data());
    EXPECT_EQ(text, u"gr\u00fc\u00dfe \u03c9x\U0001F600");
    MakeUpper(nullptr);
}

TEST(TextHelpersTest, FindChar)
{
    const char16_t* text = u"a=b=c";
    EXPECT_EQ(FindChar(text, 5, u'='), text + 1);
    EXPECT_EQ(FindChar(text, 1, u'='), nullptr);
    EXPECT_EQ(FindChar(text, 100, u'c'), text + 4); // stops at the terminator
    EXPECT_EQ(FindChar(text, 100, u'z'), nullptr);
    EXPECT_EQ(FindChar(static_cast<const char16_t*>(nullptr), 3, u'a'), nullptr);
}

TEST(TextConversionTest, WindowsCodePageBothWays)
{
    // 0x80 euro, 0x9F Y diaeresis, 0xE4 a diaeresis: the code page's own
    // letters, whatever the process locale.
    const RVPStr wide = MultiByteToRVPStr("\x80 \x9f \xe4");
    EXPECT_EQ(wide, u"\u20ac \u0178 \u00e4");
    EXPECT_EQ(WideToMultiByte(wide.Buffer()), "\x80 \x9f \xe4");

    // Every byte survives a round trip, the undefined ones too.
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 181)
            all.push_back(static_cast<char>(b));
    EXPECT_EQ(WideToMultiByte(MultiByteToRVPStr(all.c_str()).Buffer()), all);
}

TEST(TextConversionTest, FirstMicroSignBecomesU)
{
    EXPECT_EQ(MultiByteToRVPStr("5\xb5m \xb5s"), u"5um \u00b5s");
    EXPECT_EQ(WideToMultiByte(u"5\u00b5m \u00b5s"), "5um \xb5s");
    EXPECT_EQ(MultiByteToRVPStr(nullptr).Length(), 0u);
    EXPECT_EQ(WideToMultiByte(nullptr), "");
}

// Texts of every length around the converter's pieces, ASCII with a byte
// outside it (a diaeresis, micro signs) at the first, a middle or the last
// place: each unit as the byte's own character (these bytes mean what they
// mean in Latin-1), the first micro sign "u".
TEST(TextConversionTest, LongTextsConvertByteForByte)
{
    const size_t lengths[] = {1, 7, 8, 15, 16, 17, 31, 255, 256, 257, 511, 513, 1000};
    for (const size_t length : lengths) {
        for (const size_t place : {size_t(0), length / 2, length - 1, length}) {
            for (const char odd : {'\xe4', '\xb5'}) {
                std::string bytes;
                for (size_t i = 0; i < length; ++i)
                    bytes.push_back(static_cast<char>(' ' + i % 95));
                if (place < length)
                    bytes[place] = odd;
                bytes[length - length / 3 - 1] = '\xb5';
                std::u16string expected;
                bool microSeen = false;
                for (const char c : bytes) {
                    const auto b = static_cast<unsigned char>(c);
                    const bool first = b == 0xb5 && !microSeen;
                    microSeen = microSeen || b == 0xb5;
                    expected.push_back(first ? u'u' : static_cast<char16_t>(b));
                }
                SCOPED_TRACE(testing::Message() << length << " " << place << " " << int(odd));
                EXPECT_EQ(MultiByteToRVPStr(bytes.c_str()).View(), expected);
            }
        }
    }
    EXPECT_EQ(MultiByteToRVPStr((std::string(300, 'a') + std::string("\0b", 2)).c_str()).View(),
              std::u16string(300, u'a'));
}

TEST(TextConversionTest, UnmappableCharactersBecomeQuestionMarks)
{
    // A long text: the result is owned and sized by the converter, never a
    // caller's buffer.
    std::u16string text(5000, u'\u4e2d');
    text += u"\U0001F600!";
    const std::string bytes = WideToMultiByte(text.c_str());
    EXPECT_EQ(bytes, std::string(5000, '?') + "?!");
}

} // namespace
