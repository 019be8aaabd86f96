// SPDX-License-Identifier: GPL-3.0-or-later
// Grammar, errors, labels and calls, run against both the real and the
// complex evaluator.
#include "EvalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using namespace evaltest;

template <typename P>
class ParserGrammar : public ::testing::Test {
};

using ParserKinds = ::testing::Types<ParserBaseObj<double>, ParserBaseObj<Cpx>>;
TYPED_TEST_SUITE(ParserGrammar, ParserKinds);

namespace {

struct ValueCase {
    const char16_t* text;
    double x;
    double expected;
};

const ValueCase kValues[] = {
    // precedence and associativity
    {u"2+3*4", 0, 14},
    {u"2^3^2", 0, 512},
    {u"8/2/2", 0, 2},
    {u"8\\2", 0, 4},
    {u"10-4-3", 0, 3},
    {u"-2*3", 0, -6},
    {u"2*-3", 0, -6},
    // a sign before a power operand covers the whole power
    {u"-2^2", 0, -4},
    {u"2^-2", 0, 0.25},
    {u"2*-3^2", 0, -18},
    {u"2*--3^2", 0, 18},
    {u"2*+-3^2", 0, -18},
    {u"2*-+3^2", 0, -18},
    {u"---3^2", 0, -9},
    {u"E^-X^2", 1, 0.36787944117144233},
    {u"6|3", 0, 2},
    {u"6||3", 0, 2},
    {u"6|3|6", 0, 1.5},
    {u"2*3|6", 0, 4},
    // comparisons
    {u"(1<2)+(2<1)", 0, 1},
    {u"1 < 2 + 3", 0, 4},
    {u"(2 = 2)", 0, 1},
    {u"(2 <> 2)", 0, 0},
    {u"(3 >= 3)", 0, 1},
    {u"(3 <= 2)", 0, 0},
    {u"(3 <= 3)", 0, 1},
    {u"(3 < 3)", 0, 0},
    {u"(3 > 3)", 0, 0},
    {u"(2 >= 3)", 0, 0},
    {u"(2 <> 3)", 0, 1},
    {u"(X = (2*3))", 6, 1},
    // blanks and comments
    {u"2*\"note\"3", 0, 6},
    {u" 2 + 3 ", 0, 5},
    {u"5\"open", 0, 5},
    // names
    {u"SINX", 0, 0},
    {u"SIN X", 1, 0.8414709848078965},
    {u"sin(x)", 1, 0.8414709848078965},
    {u"12.5*SIN(X)^2", 1, 12.5 * 0.7080734182735712},
    {u"W", 1, 2 * 3.141592653589793},
    {u"PI", 0, 3.141592653589793},
    // numbers with the scanner's suffixes
    {u"1.5k", 0, 1500},
    {u"10%", 0, 0.1},
    {u"5m*2", 0, 0.01},
    {u"1e3+1E-3", 0, 1000.001},
    {u"3 1/2", 0, 3.5},
    // rows of the table
    {u"ABS(-2.5)", 0, 2.5},
    {u"DB(0.1)", 0, -20},
    {u"DB(0)", 0, -600},
    {u"CAB(-3)", 0, 3},
    {u"FAC(5)", 0, 120},
    {u"FAC(0)", 0, 1},
    {u"ODD(3)", 0, -1},
    {u"ODD(4)", 0, 1},
    {u"INT(-2.5)", 0, -2},
    {u"INT(-2)", 0, -2}, // toward zero, not floor + 1
    {u"INT(2.9)", 0, 2},
    {u"SGN(-0.5)", 0, -1},
    {u"SGN(0)", 0, 0},
    {u"IF(1, 2, 1/0)", 0, 2},
    {u"IF(0, 1/0, 3)", 0, 3},
    {u"IF(1, 2)+5", 0, 7},
    {u"IF(X<3, 1, 2)", 1, 1},
    {u"IF(X<3, 1, 2)", 5, 2},
    {u"IF(X, IF(1, 7, 8), 9)+1", 1, 8},
    {u"IF(X, IF(1, 7, 8), 9)+1", -1, 10},
    {u"MAX(1, 2)", 0, 2},
    {u"MIN(1, 2)", 0, 1},
    {u"CPA(6, 3, 6)", 0, 1.5},
    {u"CPA(6, 3)*2", 0, 4},
    {u"CDV(1, 1)", 0, 0.5},
    {u"CDV(0, 5)", 0, 0},
    {u"LN(E)", 0, 1},
    {u"LOG(1000)", 0, 3},
    {u"SQRT(16)+SQT(9)", 0, 7},
    {u"SQR(-3)", 0, 9},
    {u"DEG(PI)+RAD(180)", 0, 180 + 3.141592653589793},
    {u"ARSINH(0)+ARCOSH(1)+ARTANH(0)", 0, 0},
    {u"ARTANH(0.5)+ARTANH(-0.5)", 0, 0},
    {u"FAC(170)>10^306", 0, 1}, // the last finite factorial
    {u"KRTDEG(2)", 0, 2},
    {u"VAL(1e20)", 0, 1e20}, // names no entry: the value stays
    {u"RE(3)+IM(3)", 0, 3},
    {u"HI+1", 0, 1},
};

struct ErrorCase {
    const char16_t* text;
    int code;
    int position; // -1: not checked
};

const ErrorCase kErrors[] = {
    {u"1/0", 103, 3},
    {u"1/(X-X)*5", 103, 7},
    {u"2^1024", 101, -1},
    {u"X = 2*3", 102, 5},
    {u"2X", 104, 1}, // no implicit product, and X is no unit word
    {u"2 X", 104, 2},
    {u"5mA", 104, 2},
    {u"1<2<3", 102, 3},
    {u"1 2", 104, 2},
    {u"Q", 104, 0},
    {u"@", 102, 0},
    {u"\t1", 102, 0},
    {u"(1+2", 107, 4},
    {u"1+2)", 107, 4},
    {u"1,2", 107, 1},
    {u"FAC(2.5)", 102, -1},
    {u"FAC(-1)", 102, -1},
    {u"FAC(171)", 101, -1},
    {u"FAC(1e9)", 101, -1},
    {u"FAC(10^15)", 101, -1}, // a product loop over every factor would run for days
    {u"ODD(1.5)", 102, -1},
    {u"XCF(1)", 102, -1},
    {u"IF(0, 1)+5", 102, -1}, // no else branch: the text behind the call is none
    {u"IF(0, 1)=2 1", 102, -1},
    {u"ARCOSH(0.5)", 102, -1},
    {u"ARTANH(1)", 102, -1},
    {u"ARTANH(-1)", 102, -1},
    {u"ARCOSH(0.999)", 102, -1},
    {u"CDV(1, -1)", 103, -1},
    {u"CDV(0, 0)", 103, -1},
    {u"6|-6", 101, -1},
    {u"1e300", 101, -1},
    {u"2e", 102, -1},
    {u"1234567890", 102, -1},
    {u"#", 102, 0}, // a typed '#' at the end never reads past it
    {u"1+#\u0005", 102, 2}, // a literal this binding never wrote
    {u"1+=", 104, 2},
    {u"[nolabel]", 106, 9},
    {u"%\u00C8", 106, 2}, // index 200 in a two-entry list
    {u"%", 106, 0},
    {u"S(0, X)+S(0, X)", 112, -1},
    {u"D(X)+D(X)", 112, -1},
};

std::u16string Nested(int groups)
{
    return std::u16string(static_cast<size_t>(groups), u'(') + u"1" + std::u16string(static_cast<size_t>(groups), u')');
}

} // namespace

TYPED_TEST(ParserGrammar, Values)
{
    for (const ValueCase& c : kValues) {
        for (bool keepText : {true, false}) {
            const Outcome out = RunText<TypeParam>(c.text, c.x, keepText);
            SCOPED_TRACE(U8(c.text));
            EXPECT_EQ(out.error.m_code, 0);
            EXPECT_NEAR(out.value.m_re, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
            EXPECT_EQ(out.value.m_im, 0.0);
        }
    }
}

TYPED_TEST(ParserGrammar, ErrorsWithPositions)
{
    for (const ErrorCase& c : kErrors) {
        const Outcome out = RunText<TypeParam>(c.text, 0.0);
        SCOPED_TRACE(U8(c.text));
        EXPECT_EQ(out.error.m_code, c.code);
        if (c.position >= 0) {
            EXPECT_EQ(out.error.m_position, c.position);
        }
        EXPECT_EQ(out.error.m_function, 1);
    }
}

TYPED_TEST(ParserGrammar, NestingLimit)
{
    // The whole expression is one level: 20 groups open 21 levels.
    EXPECT_EQ(RunText<TypeParam>(Nested(20).c_str()).error.m_code, 0);
    EXPECT_EQ(RunText<TypeParam>(Nested(21).c_str()).error.m_code, 111);
}

TYPED_TEST(ParserGrammar, BracketErrorPositionDependsOnKeepText)
{
    EXPECT_EQ(RunText<TypeParam>(u"1,2", 0, true).error.m_position, 1);
    const Outcome rewritten = RunText<TypeParam>(u"1,2", 0, false);
    EXPECT_EQ(rewritten.error.m_code, 107);
    EXPECT_EQ(rewritten.error.m_position, 0);
    EXPECT_EQ(rewritten.value.m_re, 1.0);
}

TYPED_TEST(ParserGrammar, CallerRecordIsNotOverwritten)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[t]", u"", u"1,2"}});
    parser.SetFunctionList(&list);
    list.Goto(1);
    ParserObj::FehlerRec error(55, 3, 4, false, 0.0);
    Cpx value;
    parser.Evaluate(&value, 0, Cpx(), &error, 0, true, nullptr);
    EXPECT_EQ(error.m_code, 55);
}

// A failure met in a called entry's text, in a call's arguments or in the
// call itself names the entry it met and its position there, leaves the
// cursor on that entry and keeps no value of the entry that failed; a
// second evaluation fails alike. (Most of these failures come back from
// the reading without a throw.)
TYPED_TEST(ParserGrammar, FailuresInsideCallsLeaveTheEntriesAsTheyStood)
{
    struct Case {
        std::vector<Line> lines; // the last one is evaluated
        int code;
        int keptPosition; // texts kept, rewritten
        int rewrittenPosition;
        int function;
        int cursor;
        std::vector<int> flags; // of entries 1, 2, ...
    };
    const Case cases[] = {
        {{{u"[a]", u"(t)", u"[t]*(2+"}, {u"[b]", u"", u"3+[a](X)"}}, 102, 7, 8, 1, 1, {0, 4}},
        {{{u"[a]", u"", u"2 3"}, {u"[b]", u"", u"[a]+1"}}, 104, 2, 2, 1, 1, {0, 0}},
        {{{u"[a]", u"(t)", u"[t]+1"}, {u"[b]", u"", u"[a](2, 3)"}}, 113, 9, 10, 2, 1, {0, 0}},
        {{{u"[b]", u"", u"1+[b]"}}, 111, 0, 0, 1, 1, {0}},
        {{{u"[b]", u"", u"1+[zz]"}}, 106, 6, 7, 1, 1, {0}},
        {{{u"[a]", u"", u"1/(X-X)"}, {u"[b]", u"", u"4*[a]"}}, 103, 7, 10, 1, 1, {4, 0}},
        {{{u"[b]", u"", u"SIN(2*)"}}, 102, 6, 6, 1, 1, {0}},
        {{{u"[a]", u"(t)", u"[t]"}, {u"[b]", u"", u"[a](1+)"}}, 102, 6, 6, 2, 2, {0, 0}},
        {{{u"[a]", u"", u"X^2"}, {u"[c]", u"", u"X+[a]+(3*[a]"}, {u"[b]", u"", u"[c]/[a]+[c]"}},
         107,
         12,
         12,
         2,
         2,
         {5, 4, 0}},
    };
    for (const Case& c : cases) {
        for (int way = 0; way < 4; ++way) {
            const bool keepText = way % 2 == 0;
            TypeParam parser;
            parser.SetCompiled(way >= 2);
            FunctionArrObj list;
            for (const Line& line : c.lines)
                Fill(list, {line});
            parser.SetFunctionList(&list);
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(U8(c.lines.back().expression) + (keepText ? " kept" : " rewritten") +
                             (way >= 2 ? " compiled" : " read") + " round " + std::to_string(round));
                const Outcome out = EvalEntry(parser, list, list.Count() - 1, 1.0, keepText);
                EXPECT_FALSE(out.returned);
                EXPECT_EQ(out.error.m_code, c.code);
                EXPECT_EQ(out.error.m_position, keepText ? c.keptPosition : c.rewrittenPosition);
                EXPECT_EQ(out.error.m_function, c.function);
                EXPECT_EQ(list.Index(), c.cursor);
                std::vector<int> flags;
                for (const CpxObj& entry : list)
                    flags.push_back(entry.m_flags);
                flags.erase(flags.begin());
                EXPECT_EQ(flags, c.flags);
            }
        }
    }
}

TYPED_TEST(ParserGrammar, RewrittenText)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[f]", u"", u"12.5*SIN(X)"}, {u"[a]", u"", u"2"}, {u"[b]", u"", u"[a]*2"}});
    parser.SetFunctionList(&list);
    const Outcome first = EvalEntry(parser, list, 1, 1.0, false);
    const std::u16string expected = {u'#', 1, u'*', u'=', 25, u'(', u'=', 1, u')'};
    list.Goto(1);
    EXPECT_EQ(std::u16string(list.Current().m_expression.View()), expected);
    const Outcome second = EvalEntry(parser, list, 1, 1.0, false);
    EXPECT_EQ(first.value.m_re, second.value.m_re);
    EXPECT_NEAR(second.value.m_re, 12.5 * std::sin(1.0), 1e-12);

    // [b] refers to entry 2; its own literal 2 is the third of the binding,
    // after the one of [f] and the one of [a] read inside the reference.
    EXPECT_EQ(EvalEntry(parser, list, 3, 0.0, false).value.m_re, 4.0);
    list.Goto(3);
    EXPECT_EQ(std::u16string(list.Current().m_expression.View()), (std::u16string{u'%', 2, u'*', u'#', 3}));
    EXPECT_EQ(EvalEntry(parser, list, 3, 0.0, false).value.m_re, 4.0);
}

TYPED_TEST(ParserGrammar, LiteralsBeyondTheTableStayText)
{
    std::u16string text = u"1";
    for (int i = 0; i < 255; ++i)
        text += u"+1";
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[t]", u"", text.c_str()}});
    parser.SetFunctionList(&list);
    EXPECT_EQ(EvalEntry(parser, list, 1, 0, false).value.m_re, 256.0);
    list.Goto(1);
    const std::u16string rewritten(list.Current().m_expression.View());
    // 254 literals rewritten, the last two read again as number text.
    EXPECT_EQ(rewritten.substr(rewritten.size() - 4), u"+1+1");
    EXPECT_EQ(EvalEntry(parser, list, 1, 0, false).value.m_re, 256.0);
}

// A branch skipped unevaluated must step over references whose index unit is
// ',' (DEG is row 44) or ')' instead of taking them for delimiters.
TYPED_TEST(ParserGrammar, SkippedBranchAfterRewriting)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[f]", u"", u"IF(X, DEG(X), 5)+1"}});
    parser.SetFunctionList(&list);
    const double deg = 180.0 / 3.141592653589793;
    EXPECT_NEAR(EvalEntry(parser, list, 1, 1, false).value.m_re, deg + 1, 1e-12);
    const Outcome skipped = EvalEntry(parser, list, 1, -1, false);
    EXPECT_EQ(skipped.error.m_code, 0);
    EXPECT_EQ(skipped.value.m_re, 6.0);
    EXPECT_NEAR(EvalEntry(parser, list, 1, 1, false).value.m_re, deg + 1, 1e-12);
}

// A name written straight after '<' or '>' must not turn into "<=" or ">="
// once rewritten, and a skipped branch must read "<=" and ">=" as operators.
TYPED_TEST(ParserGrammar, ComparisonBeforeNameSurvivesRewriting)
{
    struct Case {
        const char16_t* text;
        double x;
        double value;
    };
    const double deg = 180.0 / 3.141592653589793;
    const Case cases[] = {
        {u"1<SIN(X)", 2, 0},
        {u"1>SIN(X)", 2, 1},
        {u"(X>Y)+(X<PI)", 2, 2},
        {u"X<=DEG(X)", 2, 1},
        {u"IF(X, X<=DEG(X), 3)", 0, 3},
        {u"IF(X, 1>=DEG(X), 3)", 0, 3},
        {u"IF(X, 1<DEG(X), 3)", 2, 1},
        {u"IF(X-1.5, 3, X>=DEG(X))+1", 2, 4},
        // CTI is row 41, ')': after a list separator inside the skipped
        // argument it is a reference, not a closing bracket.
        {u"IF(X, 2, MAX(1, CTI(X)))+1", 2, 3},
        {u"IF(X-1.5, 2, MIN(2, CTI(X)))+1", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.text));
        TypeParam parser;
        FunctionArrObj list;
        Fill(list, {{u"[f]", u"", c.text}});
        parser.SetFunctionList(&list);
        // Evaluate at x = -1 and 1 first so that every branch is read and rewritten.
        for (double x : {-1.0, 1.0, c.x, c.x}) {
            const Outcome out = EvalEntry(parser, list, 1, x, false);
            EXPECT_EQ(out.error.m_code, 0);
            if (x == c.x) {
                EXPECT_NEAR(out.value.m_re, c.value, 1e-12 * deg);
            }
        }
    }
}

// A skipped branch holding a reference after an inner ')': the comparison '='
// that follows the bracket is an operator, and the reference after it (ODD is
// row 34, a double quote; CAB row 40, '('; CTI row 41, ')'; the 34th literal
// '"' too) is stepped over as one element.
TYPED_TEST(ParserGrammar, SkippedBranchWithReferenceAfterInnerBracket)
{
    std::u16string literals = u"0";
    for (int i = 0; i < 32; ++i)
        literals += u"*0";
    const std::u16string texts[] = {
        u"IF(X, 1, (X)=ODD(X))+5",
        u"IF(X, 1, (X)=CAB(X))+5",
        u"IF(X, 1, (X)=CTI(X))+5",
        u"IF(X, 1, [p]=ODD(X))+5",
        // a term may follow a comparison's right operand without an operator
        u"IF(X, 1, (X)=2ODD(X))+5",
        u"IF(X, 1, (X)=[p]ODD(X))+5",
        literals + u"+IF(X, 1, (X)=7)+5",
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(U8(text));
        TypeParam parser;
        FunctionArrObj list;
        Fill(list, {{u"[p]", u"", u"-1"}, {u"[f]", u"", text.c_str()}});
        parser.SetFunctionList(&list);
        EXPECT_EQ(EvalEntry(parser, list, 2, -1, false).error.m_code, 0);
        const Outcome skipped = EvalEntry(parser, list, 2, 1, false);
        EXPECT_EQ(skipped.error.m_code, 0);
        EXPECT_EQ(skipped.value.m_re, 6.0);
    }
}

// Power and parallel chains and functions applied without brackets nest the
// reader without opening expression levels: a very long one ends in 111
// instead of exhausting the stack, while ordinary lengths still evaluate.
TYPED_TEST(ParserGrammar, LongChainsFailInsteadOfCrashing)
{
    struct Case {
        const char16_t* unit;
        const char16_t* tail;
    };
    const Case cases[] = {{u"X^", u"X"}, {u"X|", u"X"}, {u"SIN ", u"X"}, {u"-X^", u"X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.unit));
        for (int n : {300, 200000}) {
            std::u16string text;
            for (int i = 0; i < n; ++i)
                text += c.unit;
            text += c.tail;
            const Outcome out = RunText<TypeParam>(text.c_str(), 1.0);
            if (n == 300) {
                EXPECT_EQ(out.error.m_code, 0);
            } else {
                EXPECT_EQ(out.error.m_code, 111);
            }
        }
    }
}

TYPED_TEST(ParserGrammar, LabelsAndCalls)
{
    struct CallCase {
        std::initializer_list<Line> lines;
        int entry;
        double expected;
        int code;
        int position; // -1: not checked
    };
    const CallCase cases[] = {
        {{{u"[a]", u"", u"2"}, {u"[b]", u"", u"[a]*3"}}, 2, 6, 0, -1},
        {{{u"[f]", u"(x)", u"[x]^2"}, {u"[g]", u"", u"[f](3)+[f](4)"}}, 2, 25, 0, -1},
        {{{u"[f]", u"(x, y)", u"[x]-[y]"}, {u"[g]", u"", u"[f](5, 2)*[f](1,3)"}}, 2, -6, 0, -1},
        {{{u"[f]", u"(x)", u"[x]"}, {u"[g]", u"", u"[f](1, 2)"}}, 2, 0, 113, 9},
        {{{u"[f]", u"", u"1"}, {u"[g]", u"", u"[f](1)"}}, 2, 0, 113, -1},
        {{{u"[a]", u"", u"[a]+1"}}, 1, 0, 111, 0},
        {{{u"[a]", u"", u"[b]"}, {u"[b]", u"", u"[a]"}}, 1, 0, 111, -1},
        {{{u"[a]", u"", u"[unknown]"}}, 1, 0, 106, 9},
        {{{u"[k]", u"", u"1"}, {u"[k]", u"", u"2"}, {u"[r]", u"", u"[k]"}}, 3, 2, 0, -1},
        {{{u"k", u"", u"5"}, {u"[r]", u"", u"[k]*2"}}, 2, 10, 0, -1},
        {{{u"[a]", u"", u"7"}, {u"[b]", u"", u"VAL(0)"}}, 2, 7, 0, -1},
        {{{u"[a]", u"", u"7"}, {u"[b]", u"", u"VAL(1)"}}, 2, 1, 0, -1},
        {{{u"[a]", u"", u"7"}, {u"[b]", u"", u"VAL(9)"}}, 2, 9, 0, -1},
        // recursion through a second entry, with parameters
        {{{u"[f]", u"(n)", u"IF([n], [n]*[g]([n]-1), 1)"}, {u"[g]", u"(m)", u"[f]([m])"}, {u"[r]", u"", u"[f](4)"}},
         3,
         24,
         0,
         -1},
        // the referred entry's brackets are checked on their own
        {{{u"[a]", u"", u"(1"}, {u"[b]", u"", u"[a]+1"}}, 2, 0, 107, -1},
        // parameters shadow labels
        {{{u"[x]", u"", u"100"}, {u"[f]", u"(x)", u"[x]+1"}, {u"[g]", u"", u"[f](1)"}}, 3, 2, 0, -1},
    };
    for (const CallCase& c : cases) {
        for (bool keepText : {true, false}) {
            TypeParam parser;
            FunctionArrObj list;
            Fill(list, c.lines);
            parser.SetFunctionList(&list);
            const int count = list.Count();
            const Outcome out = EvalEntry(parser, list, c.entry, 0.0, keepText);
            SCOPED_TRACE(c.entry);
            EXPECT_EQ(out.error.m_code, c.code);
            if (c.code == 0) {
                EXPECT_NEAR(out.value.m_re, c.expected, 1e-12);
            } else if (c.position >= 0 && keepText) {
                EXPECT_EQ(out.error.m_position, c.position);
            }
            EXPECT_EQ(list.Count(), count); // evaluation never grows the list
        }
    }
}

TYPED_TEST(ParserGrammar, CachingAndFlags)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[c]", u"", u"5"}, {u"[v]", u"", u"X*2"}, {u"[u]", u"", u"[c]+[v]", 8}, {u"[z]", u"", u"1"}});
    list.Goto(1);
    list.Current().m_flags = 1 | 2 | 4 | 8;
    parser.SetFunctionList(&list);
    list.Goto(1);
    EXPECT_EQ(list.Current().m_flags, 8);
    list.Current().m_flags = 0;

    std::vector<bool> used;
    const Outcome first = EvalEntry(parser, list, 3, 1.0, true, Cpx(), &used);
    EXPECT_EQ(first.value.m_re, 7.0);
    EXPECT_TRUE(first.returned); // the entry's line changed
    EXPECT_EQ(used, (std::vector<bool>{false, true, true, true, false}));
    list.Goto(1);
    EXPECT_EQ(list.Current().m_flags, 1);
    EXPECT_EQ(list.Current().m_value, Cpx(5.0));
    list.Goto(3);
    EXPECT_EQ(list.Current().m_flags & 4, 4); // inherited from [v]

    // [c] does not depend on x: its cached value is taken; [v] is recomputed.
    list.Goto(1);
    list.Current().m_value = Cpx(100.0);
    EXPECT_EQ(EvalEntry(parser, list, 3, 2.0).value.m_re, 104.0);

    // An entry with flag 8 passes it on to the entry that uses it.
    Fill(list, {{u"[w]", u"", u"[u]"}});
    EXPECT_TRUE(EvalEntry(parser, list, 5, 0.0).returned);
    EXPECT_FALSE(EvalEntry(parser, list, 4, 0.0).returned);
}

TYPED_TEST(ParserGrammar, EvaluateCheckedAndText)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[t]", u"", u"3*X"}});
    parser.SetFunctionList(&list);
    list.Goto(1);
    Cpx value;
    EXPECT_TRUE(parser.EvaluateChecked(2.0, Cpx(), &value));
    EXPECT_EQ(value, Cpx(6.0));

    double out = 0;
    EXPECT_TRUE(parser.TryEvaluateText(u"X^2", 3.0, &out));
    EXPECT_EQ(out, 9.0);
    EXPECT_FALSE(parser.TryEvaluateText(u"1/", 3.0, &out));
    EXPECT_EQ(parser.GetFunctionList(), nullptr);
    EXPECT_EQ(parser.EvaluateText(u"1/0", 0.0), 0.0);
    EXPECT_EQ(parser.EvaluateText(u"2+2", 0.0), 4.0);
    EXPECT_TRUE(parser.TryEvaluateText(u"Y*X", 2.0, Cpx(3.0), &out));
    EXPECT_EQ(out, 6.0);

    // Nothing bound: a failure, not a crash.
    Cpx none;
    ParserObj::FehlerRec error;
    EXPECT_FALSE(parser.Evaluate(&none, 0, Cpx(), &error, 0, true, nullptr));
    EXPECT_NE(error.m_code, 0);
}

TYPED_TEST(ParserGrammar, ListSeparatorOfTheFormat)
{
    TypeParam parser(NumListFormat(u";", u",", 2));
    FunctionArrObj list;
    Fill(list, {{u"[f]", u"(a; b)", u"[a]-[b]"}, {u"[t]", u"", u"MIN(1,5; 2)+[f](3; 1)"}});
    parser.SetFunctionList(&list);
    const Outcome out = EvalEntry(parser, list, 2, 0.0);
    EXPECT_EQ(out.error.m_code, 0);
    EXPECT_DOUBLE_EQ(out.value.m_re, 3.5);
}

TYPED_TEST(ParserGrammar, ErrorTexts)
{
    EXPECT_EQ(std::u16string(ParserObj::ErrorText(103)), u"Division by zero !");
    EXPECT_EQ(std::u16string(ParserObj::ErrorText(110)), u"Unknown error !");
    EXPECT_EQ(std::u16string(ParserObj::ErrorText(116)), u"No convergence for integration !");
    EXPECT_EQ(std::u16string(ParserObj::ErrorText(999)), u"Unknown error !");
}

// An entry that depends on X only through another entry is still recomputed
// at every point, however deep the chain.
TYPED_TEST(ParserGrammar, DependenceThroughReferencesRecomputes)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[a]", u"", u"X"}, {u"[b]", u"", u"[a]+1"}, {u"[c]", u"", u"VAL(1)*2"}, {u"[d]", u"", u"[c]"}});
    parser.SetFunctionList(&list);
    for (bool keepText : {true, false}) {
        for (double x : {1.0, 2.0, 5.0}) {
            EXPECT_EQ(EvalEntry(parser, list, 4, x, keepText).value.m_re, 2 * (x + 1));
            EXPECT_EQ(EvalEntry(parser, list, 2, x, keepText).value.m_re, x + 1);
        }
    }
}

// Calls with arguments are never cached: twenty entries each calling the next
// three times would take 3^20 evaluations. The work is bounded and the
// failure says why. (A small budget keeps the test quick; the default one is
// reached the same way.)
TYPED_TEST(ParserGrammar, WorkOfOneEvaluationIsBounded)
{
    TypeParam parser;
    parser.SetStepBudget(5000);
    FunctionArrObj list;
    std::vector<std::u16string> labels;
    std::vector<std::u16string> texts;
    const int depth = 20;
    for (int i = 0; i < depth; ++i) {
        labels.push_back(u"[f" + U16(std::to_string(i)) + u"]");
        const std::u16string next = u"[f" + U16(std::to_string(i + 1)) + u"]([x])";
        texts.push_back(i + 1 < depth ? next + u"+" + next + u"-" + next : u"[x]");
    }
    for (int i = 0; i < depth; ++i)
        Fill(list, {{labels[i].c_str(), u"(x)", texts[i].c_str()}});
    Fill(list, {{u"[top]", u"", u"[f0](X)"}});
    parser.SetFunctionList(&list);
    for (bool keepText : {true, false}) {
        const Outcome out = EvalEntry(parser, list, depth + 1, 1.0, keepText);
        EXPECT_EQ(out.error.m_code, 101);
        EXPECT_TRUE(out.error.m_stepLimit);
        EXPECT_NE(std::u16string(ParserObj::ErrorText(out.error)), std::u16string(ParserObj::ErrorText(101)));
    }
    // Six levels of triple calls (about 1100 evaluations) stay within the
    // budget and give the value.
    list.Goto(7);
    list.Current().m_expression.Assign(u"[x]");
    parser.SetFunctionList(&list);
    const Outcome out = EvalEntry(parser, list, depth + 1, 1.0, true);
    EXPECT_EQ(out.error.m_code, 0);
    EXPECT_EQ(out.value.m_re, 1.0);
    EXPECT_FALSE(out.error.m_stepLimit);
}
// Skipping a branch follows the grammar, so a text reads the same typed and
// rewritten: same values and codes at every point, whichever branches an
// earlier point rewrote.
// The reading steps over a branch not taken as it stepped over it at the
// point before only while the text and the number format stand: after an
// edit of the skipped branch (the skip begins where it began) and after the
// decimal separator changed under the same text ("2,5" one number or two
// arguments), it reads as a fresh evaluator does.
TYPED_TEST(ParserGrammar, SkippedBranchFollowsEditsAndFormats)
{
    struct Step {
        const char16_t* text;
        const char16_t* listSeparator;
        const char16_t* decimalSeparator;
    };
    const Step steps[] = {
        {u"IF(X, 1, 2)+5", u",", u"."},       {u"IF(X, 1, 2+3)+5", u",", u"."},
        {u"IF(X, 1, (2)+5", u",", u"."},      {u"IF(X-X, 2,5, X)+7", u",", u"."},
        {u"IF(X-X, 2,5, X)+7", u",", u","},   {u"IF(X-X, 2,5, X)+7", u",", u"."},
        {u"S(0, IF(X, 1, 2))+1", u",", u"."}, {u"S(0, IF(X, 1, 2+3))+1", u",", u"."},
    };
    for (bool compiled : {false, true}) {
        TypeParam parser;
        parser.SetCompiled(compiled);
        FunctionArrObj list;
        Fill(list, {{u"[f]", u"", u""}});
        parser.SetFunctionList(&list);
        for (const Step& step : steps) {
            SCOPED_TRACE(U8(step.text) + " " + U8(step.listSeparator));
            if (parser.m_Format.m_ListSeparator.View() != std::u16string_view(step.listSeparator) ||
                parser.m_Format.m_DecimalSeparator.View() != std::u16string_view(step.decimalSeparator))
                parser.m_Format = NumListFormat(step.listSeparator, step.decimalSeparator, 2);
            parser.ResetHistory(); // each step begins its integrals afresh, as the fresh one does
            list.Goto(1);
            if (list.Current().m_expression.View() != std::u16string_view(step.text))
                list.Current().m_expression.Assign(step.text);
            TypeParam fresh(NumListFormat(step.listSeparator, step.decimalSeparator, 2));
            fresh.SetCompiled(compiled);
            FunctionArrObj freshList;
            Fill(freshList, {{u"[f]", u"", step.text}});
            fresh.SetFunctionList(&freshList);
            for (double x : {1.0, 2.0}) {
                const Outcome a = EvalEntry(parser, list, 1, x, true);
                const Outcome b = EvalEntry(fresh, freshList, 1, x, true);
                EXPECT_EQ(a.error.m_code, b.error.m_code) << x;
                EXPECT_EQ(a.error.m_position, b.error.m_position) << x;
                EXPECT_EQ(a.value, b.value) << x;
            }
        }
    }
}

TYPED_TEST(ParserGrammar, SkippedBranchesReadAlikeInBothModes)
{
    const char16_t* texts[] = {
        u"IF(X, 1, (X)=ODD(X)=(X)=ODD(X)=+6",
        u"IF(X, (X)=ODD(X)=(X)=ODD(X)=+6, 2)+1",
        u"IF(X-1, 2.5, MAX(3, CTI(X)))*2",
        u"IF(X, @, 3)",
        // A name that begins an argument read behind a call's ')' stays
        // text: skipped, it is a term after a term, where a '=' reference
        // would read as an equality and swallow the separator behind.
        u"IF X IF(X)X=,X",
        u"IF(X, IF(X) X=, 2*X)+1",
        u"IF(X, MAX(X) SIN(X)=, X)",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(U8(text));
        TypeParam kept;
        TypeParam rewritten;
        FunctionArrObj keptList;
        FunctionArrObj rewrittenList;
        Fill(keptList, {{u"[f]", u"", text}});
        Fill(rewrittenList, {{u"[f]", u"", text}});
        kept.SetFunctionList(&keptList);
        rewritten.SetFunctionList(&rewrittenList);
        for (double x : {0.0, 0.5, 2.0, -1.0, 1.0, 0.5}) {
            const Outcome a = EvalEntry(kept, keptList, 1, x, true);
            const Outcome b = EvalEntry(rewritten, rewrittenList, 1, x, false);
            EXPECT_EQ(a.error.m_code, b.error.m_code) << x;
            EXPECT_EQ(a.value, b.value) << x;
        }
    }
}

// Failures met past a function's first argument (its further arguments, an
// IF's branches, the function's own value), in the entry's text or in one
// it refers to: code, position, entry and cursor, read from the text and
// run through the compiled form alike.
TYPED_TEST(ParserGrammar, FailuresPastTheFirstArgument)
{
    struct Case {
        const char16_t* text;
        int code;
        int position;
        int function;
        int cursor;
    };
    const Case cases[] = {
        {u"MAX(1, 1/0)", 103, 10, 1, 1},  {u"2+MIN(1, [q])*3", 103, 7, 2, 2}, // in the entry referred to,
        {u"CPA(1, -1)", 101, 10, 1, 1},   {u"CPA(2, 3, 1/(X-X))", 103, 17, 1, 1}, {u"XCF(1, 1/0)", 103, 10, 1, 1},
        {u"IF(1, 1/0, 2)", 103, 9, 1, 1}, {u"IF(0, 2, 1/0)+1", 103, 12, 1, 1},    {u"IF(0, 2, Q)", 104, 9, 1, 1},
        {u"IF(1, Q, 2)", 104, 6, 1, 1},   {u"IF(1, [q], 2)", 103, 7, 2, 2},       {u"IF(1, 2, (3)", 107, 12, 1, 1},
        {u"2*FAC(X-1)", 102, 10, 1, 1},   {u"ARCOSH(0.5)+1", 102, 11, 1, 1},      {u"ODD(X+1.5)", 102, 10, 1, 1},
    };
    for (const Case& c : cases) {
        for (bool compiled : {false, true}) {
            SCOPED_TRACE(testing::Message() << U8(c.text) << (compiled ? " compiled" : " read"));
            TypeParam parser;
            parser.SetCompiled(compiled);
            FunctionArrObj list;
            Fill(list, {{u"[f]", u"", c.text}, {u"[q]", u"", u"1/(X-0)"}});
            parser.SetFunctionList(&list);
            const Outcome out = EvalEntry(parser, list, 1, 0.0);
            EXPECT_FALSE(out.returned);
            EXPECT_EQ(out.error.m_code, c.code);
            EXPECT_EQ(out.error.m_position, c.position);
            EXPECT_EQ(out.error.m_function, c.function);
            EXPECT_EQ(list.Index(), c.cursor);
        }
    }
}
