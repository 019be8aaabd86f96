// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/StyleCodes.h"
#include "typeset/BruchType.h"
#include "typeset/FormatStrObj.h"

#include <gtest/gtest.h>

#include <string>

using namespace StyleCodes;

namespace {

FormatStrObj Units(std::u16string units)
{
    FormatStrObj text;
    text.AssignUnits(units.data(), static_cast<uint32_t>(units.size()));
    return text;
}

std::u16string Raw(const RVPStr& text)
{
    return std::u16string(text.View());
}

// "ab", a bold code with size 12, "cd": the size unit has the value of the
// code unit U+000C and must never be taken for the start of a code.
const std::u16string kBoldSized = {u'a', u'b', 0x0C, u'q', 12, u'c', u'd'};

} // namespace

TEST(StyleCodes, IndexesAroundASizedCode)
{
    const FormatStrObj text = Units(kBoldSized);
    EXPECT_EQ(VisibleLength(text), 4);
    struct {
        int n, raw, past;
    } const cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 5}, {3, 6, 6}, {4, 7, 7}, {9, 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(RawIndex(text, c.n), c.raw) << c.n;
        EXPECT_EQ(RawIndexPastCodes(text, c.n), c.past) << c.n;
    }
    EXPECT_EQ(RawSpan(text, 0, 3), 6);
    EXPECT_EQ(RawSpan(text, 0, 2), 2);
    RVPStr plain;
    EXPECT_EQ(StripStyleCodes(text, plain), 0x0C71);
    EXPECT_EQ(Raw(plain), u"abcd");
}

TEST(StyleCodes, EmptyAndPageBreakTexts)
{
    RVPStr plain;
    const FormatStrObj empty;
    EXPECT_EQ(VisibleLength(empty), 0);
    EXPECT_EQ(RawIndex(empty, 0), 0);
    EXPECT_EQ(StripStyleCodes(empty, plain), 0);
    EXPECT_TRUE(plain.IsEmpty());

    const FormatStrObj pageBreak = Units({0x0C, u'P'});
    EXPECT_EQ(VisibleLength(pageBreak), 0);
    EXPECT_EQ(pageBreak.Length(), 2u);
    EXPECT_EQ(StripStyleCodes(pageBreak, plain), 0x50);
}

TEST(StyleCodes, SetStyleCodeWritesOneWholeCode)
{
    struct {
        char16_t style;
        int size;
        std::u16string expected;
    } const cases[] = {
        {u'P', 12, {0x0C, u'P', u'x', u'y'}}, // page break: never a size unit
        {u'q', 300, {0x0C, u'q', 44, u'x', u'y'}}, // low 8 bits of the size
        {u'1', 30, {0x0C, u'1', u'x', u'y'}}, // no size bit, no size unit
        {0x40, 0, {0x0C, 0x40, 0, u'x', u'y'}}, // size 0 is a unit of value 0
    };
    for (const auto& c : cases) {
        FormatStrObj text(u"xy");
        SetStyleCode(text, 0, c.style, c.size);
        EXPECT_EQ(Raw(text), c.expected) << int(c.style);
    }

    // Two codes at one position become one.
    FormatStrObj text = Units({u'a', 0x0C, u'1', 0x0C, u'r', 20, u'b'});
    SetStyleCode(text, 1, u'2', 0);
    EXPECT_EQ(Raw(text), (std::u16string{u'a', 0x0C, u'2', u'b'}));
    EXPECT_EQ(RemoveStyleCodes(text, 1), 1);
    EXPECT_EQ(Raw(text), u"ab");
}

TEST(StyleCodes, CodeCutShortEndsTheText)
{
    const FormatStrObj lastUnit = Units({u'a', 0x0C});
    const FormatStrObj noSize = Units({u'a', u'b', 0x0C, u'q'});
    EXPECT_EQ(VisibleLength(lastUnit), 1);
    EXPECT_EQ(VisibleLength(noSize), 2);
    EXPECT_EQ(RawIndexPastCodes(noSize, 2), 4);
    RVPStr plain;
    EXPECT_EQ(StripStyleCodes(noSize, plain), 0);
    EXPECT_EQ(Raw(plain), u"ab");
}

// A size unit whose low byte is 0 is a zero unit inside the text: length-based
// handling keeps everything after it through every copy and edit.
TEST(StyleCodes, ZeroSizeUnitNeverCutsTheLine)
{
    const std::u16string units = {u'a', 0x0C, 0x40, 0, u'b', u'c'};
    FormatStrObj text = Units(units);
    EXPECT_EQ(VisibleLength(text), 3);
    EXPECT_EQ(RawIndexPastCodes(text, 1), 4);

    const FormatStrObj copy(text);
    EXPECT_EQ(Raw(copy), units);
    FormatStrObj assigned;
    assigned = text;
    EXPECT_EQ(Raw(assigned), units);

    BruchType line;
    line.SourceText = text;
    const BruchType lineCopy(line);
    EXPECT_EQ(Raw(lineCopy.SourceText), units);

    text.InsertChar(6, u'd');
    text.Insert(0, u">");
    EXPECT_EQ(Raw(text), (std::u16string{u'>', u'a', 0x0C, 0x40, 0, u'b', u'c', u'd'}));

    FormatStrObj sized(u"xy");
    SetStyleCode(sized, 1, u'p', 256);
    EXPECT_EQ(Raw(sized), (std::u16string{u'x', 0x0C, u'p', 0, u'y'}));
    RVPStr plain;
    EXPECT_EQ(StripStyleCodes(sized, plain), 0x70);
    EXPECT_EQ(Raw(plain), u"xy");
}
