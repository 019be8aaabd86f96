// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/BitArrObj.h"
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using solvertest::Narrow;
using solvertest::Read;
using solvertest::Shown;

// Checks that a factor shared by both sides of an equation is cancelled, and separately how bit
// arrays behave. CommonFactorSearch rewrites two token strings in place and records in the
// solver's conditions that the cancelled factor is not zero. The tests build the tokens with Read
// and turn them back into text to compare. SolveForLabel reaches the same cancelling when
// kShorting is set.
TEST(SolverCommonFactor, FindsProductsAndSums)
{
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* result; // "first | second" afterwards
        const char16_t* condition;
    };
    // In the second case the sides are ([a]+[b])*([x]+[y]) and ([a]+[b])*[z], so the whole sum
    // [a]+[b] goes. A factor must divide every summand: in the last case [b]*[y] lacks [a], so
    // both sides stay and no condition is written.
    const Case cases[] = {
        {u"[a]*[x]+[a]*[y]", u"[a]*[z]", u"[x]+[y] | [z]", u" Elim: [a] <> 0\r\n"},
        {u"[a]*[x]+[b]*[x]+[a]*[y]+[b]*[y]", u"[a]*[z]+[b]*[z]", u"[x]+[y] | [z]", u" Elim: [a]+[b] <> 0\r\n"},
        {u"[a]*[x]-[b]*[x]", u"[a]*[z]-[b]*[z]", u"[x] | [z]", u" Elim: [a]-[b] <> 0\r\n"},
        {u"[a]*[x]+[x]", u"[a]*[y]+[y]", u"[x] | [y]", u" Elim: [a]+1 <> 0\r\n"},
        {u"[a]*[a]*[x]", u"[a]*[a]*[y]", u"[x] | [y]", u" Elim: [a]*[a] <> 0\r\n"},
        {u"[x]+[y]", u"[z]", u"[x]+[y] | [z]", u""},
        {u"[a]*[x]+[b]*[y]", u"[a]*[z]", u"[a]*[x]+[b]*[y] | [a]*[z]", u""},
    };
    for (const Case& c : cases) {
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        std::u16string first = Read(solver, c.first);
        std::u16string second = Read(solver, c.second, false);
        solver.CommonFactorSearch(first, second);
        EXPECT_FALSE(solver.Failed()) << Narrow(c.first);
        const std::u16string shown = Shown(solver.TokensToText(first)) + u" | " + Shown(solver.TokensToText(second));
        EXPECT_EQ(shown, c.result) << Narrow(c.first);
        EXPECT_EQ(std::u16string(solver.Conditions().View()), c.condition) << Narrow(c.first);
    }
}

TEST(SolverCommonFactor, LimitsKeepTheSums)
{
    // 300 summands: the search does not run.
    std::u16string many;
    // Each summand shares [a] with the second side, so an unchanged result comes from the size
    // limit and not from a missing common factor.
    for (int i = 0; i < 300; ++i)
        many += u"+[a]*[x]";
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    std::u16string first = Read(solver, many);
    std::u16string second = Read(solver, u"[a]*[z]", false);
    // The search works on its arguments in place, so the comparison needs a copy taken beforehand.
    const std::u16string before = first;
    solver.CommonFactorSearch(first, second);
    EXPECT_EQ(first, before);
    EXPECT_EQ(solver.Conditions().Length(), 0u);
}

TEST(SolverCommonFactor, ShortingCancelsACommonSumWhileIsolating)
{
    for (const int flags : {0, static_cast<int>(SolverObj::kShorting)}) {
        FunctionArrObj list;
        SolverObj solver(&list, RVPStr(u"[q]"), RVPStr(), RVPStr(), flags, DefaultNumListFormat, nullptr, nullptr);
        // Filled by hand because PrepareSolver is not called; SolveForLabel is run alone on one
        // equation.
        solver.m_knownLabels = {RVPStr(u"[a]"), RVPStr(u"[b]"), RVPStr(u"[z]")};
        RVPStr left(u"[a]*[q]+[b]*[q]");
        RVPStr right(u"[a]*[z]+[b]*[z]");
        RVPStr label(u"[q]");
        // The arguments carry the result back: left becomes the isolated label and right its
        // solution.
        solver.SolveForLabel(left, right, label, false, false, false);
        EXPECT_EQ(label, u"[q]");
        const std::u16string result = std::u16string(left.View()) + u"=" + std::u16string(right.View());
        if (flags) {
            EXPECT_EQ(result, u"[q]=[z]");
            EXPECT_EQ(std::u16string(solver.Conditions().View()), u" Elim: [a]+[b] <> 0\r\n");
        } else {
            // Without the flag the sum [a]+[b] is still factored out to isolate [q], but it stays
            // in both the product and the divisor.
            EXPECT_EQ(result, u"[q]=(([a]+[b])*[z])\\([a]+[b])");
        }
    }
}

TEST(SolverCommonFactor, BitArrays)
{
    BitArrObj bits;
    EXPECT_EQ(bits.Top(), 0u);
    // The higher bit is set first, so setting 3 afterwards must not pull the top down from 9.
    bits.Set(9);
    bits.Set(3);
    EXPECT_EQ(bits.Top(), 9u);
    EXPECT_EQ(bits.Count(), 2u);
    bits.Clear(9);
    EXPECT_EQ(bits.Top(), 3u); // down to the highest bit left
    EXPECT_EQ(bits.Count(), 1u);

    // As a counter the top follows the highest bit reached.
    BitArrObj counter;
    // Counting in binary, four steps give 1, 10, 11, 100: only bit 2 remains set, hence top 2 and
    // a count of 1.
    for (int i = 0; i < 4; ++i)
        counter.Increment();
    EXPECT_TRUE(counter.Test(2));
    EXPECT_EQ(counter.Top(), 2u);
    EXPECT_EQ(counter.CountRange(0), 1u);

    BitArrObj other;
    other.Set(2);
    other.Set(5);
    // The counter holds {2} and the other array {2, 5}, so bit 2 is the only common one. Their
    // union is {2, 5}, which makes the two equal after OrAssign.
    EXPECT_EQ(counter.FirstCommon(other, 0), 2);
    EXPECT_EQ(other.CountCommon(counter, 0), 1u);
    EXPECT_FALSE(counter.Equals(other));
    counter.OrAssign(other, false);
    EXPECT_TRUE(counter.Equals(other));
    const BitArrObj copy(other);
    EXPECT_TRUE(copy.Equals(other));
    EXPECT_EQ(copy.Top(), 5u);
}
