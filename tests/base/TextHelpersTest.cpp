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
