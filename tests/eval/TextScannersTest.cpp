// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/TextScanners.h"

#include "eval/FunctionTable.h"

#include <gtest/gtest.h>

TEST(TextScanners, SkipBlanksAndComments)
{
    struct Case {
        const char16_t* text;
        int start;
        int end;
        int result;
    };
    const Case cases[] = {
        {u"  \"c\" x", 0, 6, 0},     {u" \"open", 0, 6, 1}, {u"x", 0, 0, 0},
        {u"\"a\"\"b\"  y", 0, 8, 0}, {u"\t", 0, 0, 0}, // a tab is no blank
    };
    for (const Case& c : cases) {
        int pos = c.start;
        EXPECT_EQ(SkipBlanksAndComments(c.text, pos), c.result);
        EXPECT_EQ(pos, c.end);
    }
}

TEST(TextScanners, SkipToDelimiter)
{
    struct Case {
        const char16_t* text;
        int end;
        bool result;
    };
    const Case cases[] = {
        {u"a(b,c),d", 6, false}, {u"a),b", 2, true},       {u"a\"(\",b", 4, false}, // bracket inside a comment
        {u"[a,(b],c", 6, false}, // delimiter and bracket inside a label
        {u"(a", 2, true}, // open at the end
        {u"abc", 3, false},      {u"[unclosed", 9, false},
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(SkipToDelimiter(c.text, pos, u','), c.result) << int(c.end);
        EXPECT_EQ(pos, c.end);
    }
}

// References written by the evaluator: '=' with the index of DEG (44, the code
// of ',') and '#' with literal 41 (the code of ')') are single elements.
TEST(TextScanners, SkipToDelimiterInRewrittenStepsOverReferences)
{
    const char16_t deg[] = {u'=', char16_t(kRowDEG), u'(', u'=', char16_t(kRowX), u')', u',', u' ', u'5', u')', 0};
    int pos = 0;
    EXPECT_FALSE(SkipToDelimiterInRewritten(deg, pos, u','));
    EXPECT_EQ(pos, 6);

    const char16_t lit[] = {u'#', char16_t(41), u'+', u'1', u')', u'x', 0};
    pos = 0;
    EXPECT_TRUE(SkipToDelimiterInRewritten(lit, pos, u','));
    EXPECT_EQ(pos, 5);

    // A comparison '=' after an operand is the operator, and a ')' after it a
    // bracket: (X=(2)) skipped to the end.
    const char16_t cmp[] = {u'(', u'=', char16_t(kRowX), u'=', u'(', u'2', u')', u')', u',', 0};
    pos = 0;
    EXPECT_FALSE(SkipToDelimiterInRewritten(cmp, pos, u','));
    EXPECT_EQ(pos, 8);

    // '%' after a number is its percent suffix, not a reference.
    pos = 0;
    EXPECT_FALSE(SkipToDelimiterInRewritten(u"10%,5", pos, u','));
    EXPECT_EQ(pos, 3);

    // A marker at the end never steps past the terminator.
    pos = 0;
    EXPECT_FALSE(SkipToDelimiterInRewritten(u"1+#", pos, u','));
    EXPECT_EQ(pos, 3);
}

TEST(TextScanners, FindTermSeparator)
{
    struct Case {
        const char16_t* text;
        int index;
        bool error;
    };
    const Case cases[] = {
        {u"[f](x) = (a = b)", 7, false}, {u"a = b = c", 6, false}, {u"a) = b", -1, true},
        {u"[a=b] \"=\" x", -1, false},   {u"x <= 3", 3, false},
    };
    for (const Case& c : cases) {
        bool error = !c.error;
        EXPECT_EQ(FindTermSeparator(c.text, &error), c.index);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(FindTermSeparator(u"a=b"), 1);
}

TEST(TextScanners, FindArgumentListStart)
{
    EXPECT_EQ(FindArgumentListStart(u"[g(1)](x)"), 6);
    EXPECT_EQ(FindArgumentListStart(u"f(x)"), 1);
    EXPECT_EQ(FindArgumentListStart(u"[g]"), 0);
}

TEST(TextScanners, LookupFunctionName)
{
    struct Case {
        const char16_t* text;
        int row;
        int moved;
    };
    const Case cases[] = {
        {u"sinh(x)", kRowSINH, 4}, {u"SINX", kRowSIN, 3},      {u"abc", kNoFunction, 0}, {u"x", kRowX, 1},
        {u"Pi*2", kRowPI, 2},      {u"arcosh", kRowARCOSH, 6}, {u"sqrt2", kRowSQRT, 4},  {u"EXPO", kRowEXP, 3},
        {u"", kNoFunction, 0},     {u"SI", kRowS, 1},
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(LookupFunctionName(pos, c.text), c.row) << c.moved;
        EXPECT_EQ(pos, c.moved);
    }
    int pos = 2;
    EXPECT_EQ(LookupFunctionName(pos, u"2*ln(3)"), kRowLN);
    EXPECT_EQ(pos, 4);
}
