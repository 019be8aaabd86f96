// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using solvertest::Narrow;
using solvertest::Read;
using solvertest::Readable;

namespace {

struct ReadCase {
    const char16_t* text;
    const char16_t* tokens; // readable form; null when an error is expected
    int error;
};

void CheckReads(std::initializer_list<ReadCase> cases)
{
    for (const ReadCase& c : cases) {
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        const std::u16string tokens = Read(solver, c.text);
        EXPECT_EQ(solver.ErrorCode(), c.error) << Narrow(c.text);
        if (c.tokens) {
            EXPECT_EQ(Readable(solver, tokens), c.tokens) << Narrow(c.text);
        }
    }
}

} // namespace

TEST(SolverReader, Operands)
{
    CheckReads({
        {u"[a] + \"note\" 2 * ( [b] - 1 )", u"%[a]+#2*(%[b]-#1)", 0},
        {u"[a]*2 \"open comment", u"%[a]*#2", 0},
        {u"[a]\\[b]", u"%[a]/%[b]", 0},
        {u"2[a]", u"#2%[a]", 0}, // two operands side by side stay one factor
        {u"[a]*-[b]", u"%[a]*-%[b]", 0},
        {u"-[a]", u"-%[a]", 0},
        {u"SIN([a] )+SIN([a])", u"=SIN([a] )+=SIN([a])", 0}, // blanks inside an argument list are kept
        {u"PI*[f](2)", u"=PI*%[f](2)", 0},
        {u"3 1/2+1.5E3", u"#3 1/2+#1.5E3", 0},
        {u"", u"", 0},
    });
}

TEST(SolverReader, SyntaxErrors)
{
    CheckReads({
        {u"'a'", nullptr, kSolverSyntax}, // a label stands in square brackets
        {u".5", nullptr, kSolverSyntax},
        {u"_x", nullptr, kSolverSyntax},
        {u"[a]+-[b]", nullptr, kSolverSyntax},
        {u"(*[a])", nullptr, kSolverSyntax},
        {u"*[a]", nullptr, kSolverSyntax},
        {u"[a]+", nullptr, kSolverSyntax},
        {u"([a]+)", nullptr, kSolverSyntax},
        {u"2*()", nullptr, kSolverSyntax},
        {u"qqq", nullptr, kSolverSyntax},
        {u"[a]=[b]", nullptr, kSolverSyntax},
        {u"[a]^", nullptr, kSolverSyntax}, // a caret without exponent is no part of the power
        {u"[a])", nullptr, kSolverParenthesis},
        {u"([a]", nullptr, kSolverSyntax}, // the reader takes no unclosed group
    });
}

TEST(SolverReader, Parallel)
{
    for (const char16_t* text : {u"[a]|[b]", u"[a]||[b]"}) {
        RVPStr protocol;
        SolverObj solver(DefaultNumListFormat, nullptr, &protocol);
        const std::u16string tokens = Read(solver, std::u16string(u"[c]/") + text);
        EXPECT_EQ(Readable(solver, tokens), u"%[c]/((%[a]*%[b])/(%[a]+%[b]))") << Narrow(text);
        EXPECT_EQ(protocol, u"Resolved Parallel expression (A || B -> (A+B)/(A*B))\r\n");
    }
}

TEST(SolverReader, FreshTableForEachEquation)
{
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    std::u16string left = u"[x]";
    std::u16string right = u"[y]+2";
    solver.TokeniseSides(left, right, true);
    left = u"[z]";
    right = u"[x]";
    solver.TokeniseSides(left, right, true);
    EXPECT_EQ(solver.SymbolCount(), 4);
    EXPECT_EQ(solver.Symbol(1), u"1");
    EXPECT_EQ(Readable(solver, left), u"%[z]");
    EXPECT_EQ(Readable(solver, right), u"%[x]");
}

TEST(SolverReader, TooManySymbols)
{
    std::u16string text;
    for (int i = 0; i <= SolverTools::kMaxSymbolIndex; ++i)
        text += u"+[s" + std::u16string(1, static_cast<char16_t>(0x100 + i)) + u"]";
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    Read(solver, text);
    EXPECT_EQ(solver.ErrorCode(), kSolverMemory);
}

TEST(SolverReader, Powers)
{
    CheckReads({
        {u"2^3", u"#8", 0},
        {u"2^-1*[a]", u"(#1/#2)*%[a]", 0},
        {u"[b]*2^([a]+3)", u"%[b]*(#8*^2^[a])", 0},
        {u"5^0", u"#1", 0},
        {u"[x]^1", u"^[x]", 0},
        {u"[x]^(2*3)", u"^[x]^6", 0},
        {u"([x]^2)^3", u"^[x]^6", 0},
        {u"([a]*[b])^2", u"(^[a]^2*^[b]^2)", 0},
        {u"[x]^[a]^[b]", nullptr, kSolverSyntax}, // x^(a^b): a power inside an exponent
        {u"[x]^([a]^2)", nullptr, kSolverSyntax},
        // Only a base that is one number is folded.
        {u"(5+[a]*[b]+[a]*[c])^2", u"^(5+([b]+[c])*[a])^2", 0},
        {u"(-2)^3", u"(-#8)", 0},
        {u"(-4)^0.5", u"^(-4)^(1\\2)", 0}, // no real value: kept as a power
        {u"2^0.5", u"^2^(1\\2)", 0}, // not rational: kept as a power
        {u"4^0.5*8^(2/3)", u"#2*#4", 0}, // rational roots are folded
        {u"2^64", u"#18446744073709551616", 0},
        {u"10^-20", u"(#1/#100000000000000000000)", 0},
        {u"2^999999999", nullptr, kSolverConstantOverflow}, // far beyond what memory holds
    });

    RVPStr protocol;
    SolverObj solver(DefaultNumListFormat, nullptr, &protocol);
    const std::u16string tokens = Read(solver, u"3^([x]-1)");
    EXPECT_EQ(Readable(solver, tokens), u"((#1/#3)*^3^[x])");
    EXPECT_EQ(protocol, u"Constant extracted from exponent (Base^(Exp+Const) -> Base^Const*Base^Exp)\r\n");
    // Base and exponent were read on the way; only what the result needs stays.
    EXPECT_EQ(solver.SymbolCount(), 4);
}
