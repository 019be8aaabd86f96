// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

namespace {

struct ConversionCase {
    const char* stored;
    const char* display;
};

// List separator ";", decimal separator ",", mode 2: each pair converts both
// ways.
const ConversionCase kSemicolonComma[] = {
    {"f(1.5,2)", "f(1,5;2)"},
    {"[a.b]=1.5", "[a.b]=1,5"},
    {"x+\"1.5,2\"+2.5", "x+\"1.5,2\"+2,5"},
    // A "]" inside a comment does not end its protection ...
    {"\"a]b 1.5\" 2.5", "\"a]b 1.5\" 2,5"},
    // ... and a quote inside a label does not end the label.
    {"[a\"1.5]+2.5", "[a\"1.5]+2,5"},
    {"[x]+\"c [1.5] d\"+g(1,2.5)", "[x]+\"c [1.5] d\"+g(1;2,5)"},
    // An unclosed protected part runs to the end.
    {"1.5+[a.b", "1,5+[a.b"},
    {"1.5+\"a.b", "1,5+\"a.b"},
    {"\"note 1.5\"", "\"note 1.5\""},
};

TEST(NumberTextConversion, ConvertsOutsideLabelsAndComments)
{
    const ZahlFormatObj format(NumListFormat(u";", u",", 2));
    for (const auto& c : kSemicolonComma) {
        RVPStr text(U16(c.stored).c_str());
        const int length = format.InternalToDisplay(text);
        EXPECT_EQ(U8(text), c.display) << c.stored;
        EXPECT_EQ(length, static_cast<int>(text.Length()));
        RVPStr back(U16(c.display).c_str());
        format.DisplayToInternal(back);
        EXPECT_EQ(U8(back), c.stored) << c.display;
    }
}

TEST(NumberTextConversion, LeadingZeroModes)
{
    const struct {
        const char16_t* list;
        const char16_t* decimal;
        int16_t mode;
        const char* stored;
        const char* display;
        bool toDisplay; // else DisplayToInternal
    } cases[] = {
        {u",", u".", 0, "0.5+10.5", ".5+10.5", true},
        {u",", u".", 0, "f(0.25,0.)+x0.5", "f(.25,0.)+x.5", true},
        {u",", u".", 0, "[0.5]+0.5", "[0.5]+.5", true},
        {u";", u",", 0, "0.5,2", ",5;2", true},
        {u",", u".", 1, "0.5+10.5", "0.5+10.5", true}, // mode 1 changes only input
        {u";", u",", 1, "0.5", ",5", false},
        {u";", u",", 1, "f(0.5,2)+1.5", "f(,5;2)+1,5", false},
        {u",", u".", 1, "0.5+1.5+[.5]+x0.5", ".5+1.5+[.5]+x.5", false},
        {u",", u".", 0, ".5", ".5", false}, // mode 0 adds nothing on input
    };
    for (const auto& c : cases) {
        const ZahlFormatObj format(NumListFormat(c.list, c.decimal, c.mode));
        if (c.toDisplay) {
            RVPStr text(U16(c.stored).c_str());
            format.InternalToDisplay(text);
            EXPECT_EQ(U8(text), c.display) << c.stored;
        } else {
            RVPStr text(U16(c.display).c_str());
            format.DisplayToInternal(text);
            EXPECT_EQ(U8(text), c.stored) << c.display;
        }
    }
}

TEST(NumberTextConversion, TextLinesAndUnusableSeparatorsStayUnchanged)
{
    const ZahlFormatObj german(NumListFormat(u";", u",", 0));
    for (const char16_t* line : {u" f(1.5,2)", u"\tf(0.5)", u""}) {
        RVPStr text(line);
        EXPECT_EQ(german.InternalToDisplay(text), 0);
        EXPECT_TRUE(text == line);
        german.DisplayToInternal(text);
        EXPECT_TRUE(text == line);
    }
    // Equal or empty separators cannot be told apart: nothing is swapped.
    for (const NumListFormat& f : {NumListFormat(u",", u",", 2), NumListFormat(u"", u",", 2), NumListFormat()}) {
        const ZahlFormatObj format(f);
        RVPStr text(u"f(1.5,2)");
        format.InternalToDisplay(text);
        EXPECT_TRUE(text == u"f(1.5,2)");
        format.DisplayToInternal(text);
        EXPECT_TRUE(text == u"f(1.5,2)");
    }
}

TEST(NumberTextConversion, SwapsMultiCharacterSeparators)
{
    const ZahlFormatObj format(NumListFormat(u" ; ", u"<>", 2));
    RVPStr text(u"g(1.5,2.25)");
    EXPECT_EQ(format.InternalToDisplay(text), 15);
    EXPECT_TRUE(text == u"g(1<>5 ; 2<>25)");
    format.DisplayToInternal(text);
    EXPECT_TRUE(text == u"g(1.5,2.25)");
}

} // namespace
