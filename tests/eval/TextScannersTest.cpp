// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/TextScanners.h"
#include "eval/GrammarSkipper.h"
#include "eval/ParserBaseObj.h"

#include "eval/FunctionTable.h"
#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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
// of ',') and '#' with literal 41 (the code of ')') are single elements where
// a factor begins; an operator '=' after an operand stays the comparison.
TEST(TextScanners, GrammarSkipperStepsOverReferences)
{
    struct Case {
        std::u16string text;
        GrammarSkipper::End end;
        int pos;
    };
    using End = GrammarSkipper::End;
    const Case cases[] = {
        {{u'=', char16_t(kRowDEG), u'(', u'=', char16_t(kRowX), u')', u',', u' ', u'5', u')'}, End::Separator, 6},
        {{u'#', char16_t(41), u'+', u'1', u')', u'x'}, End::Closed, 5},
        // (X=(2)) skipped to the separator
        {{u'(', u'=', char16_t(kRowX), u'=', u'(', u'2', u')', u')', u','}, End::Separator, 8},
        {u"10%,5", End::Separator, 3}, // '%' after a number is its percent suffix
        {u"1+#", End::TextEnd, 3}, // a marker at the end never steps past the terminator
        {u"@ 2X, 1", End::Separator, 4}, // text the evaluator rejects is stepped over
        {u"MAX(1, 2), 3", End::Separator, 9},
    };
    ParserBaseObj<double> parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.text));
        GrammarSkipper skipper(parser);
        int pos = 0;
        EXPECT_EQ(skipper.SkipExpression(c.text.c_str(), pos), c.end);
        EXPECT_EQ(pos, c.pos);
    }
}

// A chain of comparisons reads the same typed and rewritten: "=(" where a
// factor begins is a reference (row 40, CAB) in both forms, so both skips
// stop behind the same ')', the one after the third X.
TEST(TextScanners, GrammarSkipperReadsTypedAndRewrittenAlike)
{
    const std::u16string typed = u"(X)=ODD(X)=(X)=ODD(X)=+6), 9";
    // The same text as the evaluator rewrites it: names and the literal
    // become references.
    std::u16string rewritten;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == u'X') {
            rewritten += {u'=', char16_t(kRowX)};
        } else if (typed.compare(i, 3, u"ODD") == 0) {
            rewritten += {u'=', char16_t(kRowODD)};
            i += 2;
        } else if (typed[i] == u'6') {
            rewritten += {u'#', char16_t(1)};
        } else {
            rewritten += typed[i];
        }
    }
    ParserBaseObj<double> parser;
    GrammarSkipper skipper(parser);
    int typedPos = 0;
    int rewrittenPos = 0;
    EXPECT_EQ(skipper.SkipToClose(typed.c_str(), typedPos), GrammarSkipper::End::Closed);
    EXPECT_EQ(skipper.SkipToClose(rewritten.c_str(), rewrittenPos), GrammarSkipper::End::Closed);
    EXPECT_EQ(typedPos, 14);
    EXPECT_EQ(rewrittenPos, 16);
    int deep = 0;
    const std::u16string chain = std::u16string(3000, u'(') + u"1";
    EXPECT_EQ(skipper.SkipExpression(chain.c_str(), deep), GrammarSkipper::End::TooDeep);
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

namespace {

// The lookup as the table defines it: the longest name of rows 1-64 that
// the text at pos begins with, ignoring the case of ASCII letters.
int LongestNameAt(const std::u16string& text, size_t pos, int& length)
{
    int found = kNoFunction;
    length = 0;
    for (int row = 1; row < kFirstOperatorRow; ++row) {
        const std::u16string name = FunctionTable[row].name;
        if (pos + name.size() > text.size() || static_cast<int>(name.size()) <= length)
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            char16_t c = text[pos + i];
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - u'a' + u'A');
            same = c == name[i];
        }
        if (same) {
            found = row;
            length = static_cast<int>(name.size());
        }
    }
    return found;
}

} // namespace

// Every name in both cases and mixed, cut short and run on, beside texts of
// letters drawn at random: the same row and end as the table's own reading.
TEST(TextScanners, LookupFunctionNameAgreesWithTheTable)
{
    std::vector<std::u16string> texts;
    const std::u16string tails[] = {u"", u"(", u"X", u"h", u"1", u" ", u"\u0141", u"QZ", u"sinh"};
    for (int row = 1; row < kFirstOperatorRow; ++row) {
        const std::u16string name = FunctionTable[row].name;
        std::u16string lower = name;
        std::u16string mixed = name;
        for (size_t i = 0; i < name.size(); ++i) {
            lower[i] = static_cast<char16_t>(name[i] - u'A' + u'a');
            if (i % 2)
                mixed[i] = lower[i];
        }
        for (const std::u16string& tail : tails)
            for (const std::u16string& form : {name, lower, mixed, name.substr(0, name.size() - 1)})
                texts.push_back(form + tail);
    }
    uint32_t seed = 12345;
    const std::u16string letters = u"AaBCcDEeFGHIiLlMNnOPRSsTtUVWXYZ@[`{";
    for (int n = 0; n < 20000; ++n) {
        std::u16string text;
        seed = seed * 1103515245u + 12345u;
        const uint32_t length = (seed >> 16) % 8;
        for (uint32_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += letters[(seed >> 16) % letters.size()];
        }
        texts.push_back(text);
    }
    for (const std::u16string& text : texts) {
        for (size_t start = 0; start <= text.size(); ++start) {
            int length = 0;
            const int row = LongestNameAt(text, start, length);
            int pos = static_cast<int>(start);
            ASSERT_EQ(LookupFunctionName(pos, text.c_str()), row) << U8(text) << " at " << start;
            ASSERT_EQ(pos, static_cast<int>(start) + length) << U8(text) << " at " << start;
        }
    }
}
