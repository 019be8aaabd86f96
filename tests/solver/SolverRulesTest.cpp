// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using solvertest::Narrow;
using solvertest::Read;
using solvertest::Readable;
using solvertest::Shown;

namespace {

// Runs the rewriting rules of SolverObj one at a time and compares the outcome as formula text. A
// text is read into a token string, the rule rewrites that string in place, and TokensToText turns
// it back. Tokens refer to the symbol table of the solver that read them, so reading, rewriting
// and printing have to use the same object. The solver also collects the error code and the
// conditions under which a rewrite holds, which the two table helpers check along with the text.
struct RuleCase {
    const char16_t* text;
    const char16_t* result; // formula text of the rewritten tokens
    int error = 0;
    // Compared even when an error is expected, so leaving it out asserts that the rule recorded no
    // condition.
    const char16_t* conditions = u"";
};

using Rule = std::function<void(SolverObj&, std::u16string&)>;

void CheckRule(const Rule& rule, std::initializer_list<RuleCase> cases)
{
    for (const RuleCase& c : cases) {
        // Conditions and errors are kept in the solver; a new one per case stops them from leaking
        // into the next row.
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        std::u16string tokens = Read(solver, c.text);
        // A failed read leaves nothing meaningful to rewrite. The assertion returns from
        // CheckRule, so the remaining rows of the table are not run either.
        ASSERT_FALSE(solver.Failed()) << Narrow(c.text);
        rule(solver, tokens);
        EXPECT_EQ(solver.ErrorCode(), c.error) << Narrow(c.text);
        // Error rows carry a null result, and comparing a string with a null pointer would be
        // undefined.
        if (c.error == 0) {
            EXPECT_EQ(Shown(solver.TokensToText(tokens)), c.result) << Narrow(c.text);
        }
        EXPECT_EQ(std::u16string(solver.Conditions().View()), c.conditions) << Narrow(c.text);
    }
}

// Both sides of an equation through ClearFractions: "left|right".
struct SidesCase {
    const char16_t* left;
    const char16_t* right;
    const char16_t* result; // "left = right" as formula text
    const char16_t* conditions = u"";
};

void CheckClear(std::initializer_list<SidesCase> cases)
{
    for (const SidesCase& c : cases) {
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        std::u16string left = c.left;
        std::u16string right = c.right;
        // Both sides are read in one call so that they share a symbol table; a label found left
        // and right can then be recognised as the same factor.
        solver.TokeniseSides(left, right, true);
        // May change both strings: clearing the divisor in [a]/([b]+[c]) = [d] multiplies the
        // right side, giving [b]*[d]+[c]*[d]. That is why the two sides are compared as one text.
        solver.ClearFractions(left, right);
        EXPECT_EQ(solver.ErrorCode(), 0) << Narrow(c.left);
        std::u16string text = Shown(solver.TokensToText(left));
        text += u" = " + Shown(solver.TokensToText(right));
        EXPECT_EQ(text, c.result) << Narrow(c.left);
        EXPECT_EQ(std::u16string(solver.Conditions().View()), c.conditions) << Narrow(c.left);
    }
}

} // namespace

TEST(SolverRules, SimplifyProducts)
{
    // Numbers are folded as exact fractions: 0.1*0.2*1E-12 is 2/10^14, reduced to
    // 1\50000000000000, where the backslash is the division sign of formula text. Cancelling
    // [a]/[a] divides by [a], hence the recorded condition. The rule stays within one product, so
    // 1*[a]+[a]*1 loses its ones but is not merged into [a]*2; that is left to
    // CombineLikeSummands.
    CheckRule([](SolverObj& s, std::u16string& t) { s.SimplifyProducts(t); },
              {
                  {u"6*4", u"24"},
                  {u"6/4", u"3\\2"},
                  {u"1/3", u"1\\3"},
                  {u"1.5*2", u"3"},
                  {u"1234567*0.5", u"1234567\\2"}, // a decimal is the fraction it writes
                  {u"0.1*0.2*1E-12", u"1\\50000000000000"},
                  {u"123456789012*1000000", u"123456789012000000"}, // beyond what doubles hold exactly
                  {u"[a]/[a]", u"1", 0, u" ElimSame: [a] <> 0\r\n"},
                  {u"[a]/[a]*[b]", u"[b]", 0, u" ElimSame: [a] <> 0\r\n"},
                  {u"2/0", nullptr, kSolverDivisionByZero},
                  {u"0/0", nullptr, kSolverDivisionByZero},
                  {u"0*3+[a]", u"[a]"},
                  {u"1*[a]+[a]*1", u"[a]+[a]"},
                  {u"1", u"1"},
                  {u"[x]*-2*3", u"[x]*-2*3"}, // a signed factor is no number factor
                  {u"1E20*1E20", u"10000000000000000000000000000000000000000"},
              });
}

TEST(SolverRules, PowersInProducts)
{
    RVPStr protocol;
    // One solver serves all rows here, so the protocol gathers the rules of the whole table and is
    // searched for each line instead of compared as a whole.
    SolverObj solver(DefaultNumListFormat, nullptr, &protocol);
    struct Case {
        const char16_t* text;
        const char16_t* result;
    };
    // Exponents are added for factors and subtracted for divisors, a bare [x] counting as exponent
    // 1: 5-2 gives [x]^3, and [x]^[a]/[x] gives [a]-1. With 2-2 the power vanishes and 1 remains.
    const Case cases[] = {
        {u"[x]*[x]^2", u"[x]^3"},         {u"[x]^5/[x]^2", u"[x]^3"},
        {u"[x]^[a]/[x]", u"[x]^([a]-1)"}, {u"[a]^[n]*[b]^[n]", u"([a]*[b])^[n]"},
        {u"[x]^2/[x]^2", u"1"},
    };
    for (const Case& c : cases) {
        std::u16string tokens = Read(solver, c.text);
        solver.SimplifyProducts(tokens);
        EXPECT_EQ(Shown(solver.TokensToText(tokens)), c.result) << Narrow(c.text);
    }
    EXPECT_NE(protocol.View().find(u"same base (Base^Exp1*Base^Exp2 -> Base^(Exp1+Exp2))\r\n"), std::u16string::npos);
    EXPECT_NE(protocol.View().find(u"same exponent (Base1^Exp*Base2^Exp -> (Base1*Base2)^Exp)\r\n"),
              std::u16string::npos);
    EXPECT_FALSE(solver.Failed());
}

TEST(SolverRules, ConstantsAndLikeSummands)
{
    // The constants become one fraction at the end of the sum: 1+2-1/2 is 5\2. A total of 0 leaves
    // an empty string, not "0". 10000000000000001 is odd and above 2^53, so a double could not
    // hold it.
    CheckRule([](SolverObj& s, std::u16string& t) { s.SumConstants(t); },
              {
                  {u"1+[a]+2-1/2", u"[a]+5\\2"},
                  {u"1-1", u""},
                  {u"[a]-2-1", u"[a]-3"},
                  {u"1E16/3+1/3", u"10000000000000001\\3"},
                  {u"0.1+0.2", u"3\\10"},
              });
    // Equal summands are counted with their signs, whatever the order of their factors: -1+1+1
    // leaves a single [a], and a count of 0 removes the summand, possibly leaving an empty string.
    CheckRule([](SolverObj& s, std::u16string& t) { s.CombineLikeSummands(t); },
              {
                  {u"[a]+[a]", u"[a]*2"},
                  {u"[a]-[a]", u""},
                  {u"-[a]+[a]+[a]", u"[a]"},
                  {u"[b]*[a]-[a]*[b]+[c]", u"[c]"},
                  {u"[a]*-[b]+[b]*[a]", u""}, // a factor's sign counts as the summand's
              });
    CheckRule([](SolverObj& s, std::u16string& t) { s.CollectPowers(t); },
              {
                  {u"[x]*[x]*[x]", u"[x]^3"},
                  {u"[y]*([x]*[x])", u"[y]*([x]^2)"},
              });
}

TEST(SolverRules, ClearFractions)
{
    // Products are multiplied out and factors common to both sides are dropped. Dropping [x] needs
    // [x] <> 0, while dropping the number 2 needs no condition.
    CheckClear({
        {u"([a]+[b])*[c]", u"[d]", u"[a]*[c]+[b]*[c] = [d]"},
        {u"-([a]-[b])", u"[c]", u"-[a]+[b] = [c]"},
        {u"[a]*-([b]+[c])", u"[d]", u"-[a]*[b]-[a]*[c] = [d]"},
        {u"[a]/([b]+[c])", u"[d]", u"[a] = [b]*[d]+[c]*[d]", u" ElimDiv: ([b]+[c]) <> 0\r\n"},
        {u"1-1", u"[a]-[a]", u"0 = "}, // an empty side is the value 0
        // One condition per side: the driver sorts duplicates out.
        {u"[x]*[a]", u"[x]*[b]", u"[a] = [b]", u" ElimSame: [x] <> 0\r\n ElimSame: [x] <> 0\r\n"},
        {u"2*[a]", u"2*[b]", u"[a] = [b]"},
        {u"[a]([b]+[c])", u"1", u"[a]([b]+[c]) = 1"}, // a group right after an operand is passed over
    });
}

TEST(SolverRules, FactorOut)
{
    struct Case {
        const char16_t* text;
        const char16_t* result;
        const char16_t* keepTogether;
    };
    // After [a] is taken out of the fourth row, the remaining [x]+[y] equals the new bracket and
    // counts as that bracket times 1, or times -1 in the fifth. A label that is a factor in one
    // summand and a divisor in another is not common to them, so [a]*[x]+[y]/[a] stays as it is.
    const Case cases[] = {
        {u"[a]*[x]+[a]*[y]", u"([x]+[y])*[a]", nullptr},
        {u"2*[x]+2*[y]", u"([x]+[y])*2", nullptr},
        {u"[x]*2+[a]*[x]", u"([a]+2)*[x]", nullptr},
        {u"[a]*[x]+[a]*[y]+[x]+[y]", u"([x]+[y])*([a]+1)", nullptr},
        {u"[a]*[x]+[a]*[y]-[x]-[y]", u"([x]+[y])*([a]-1)", nullptr},
        {u"[a]*[x]+[a]*[y]", u"[a]*[x]+[a]*[y]", u"[a]"},
        {u"[a]*[x]*[z]+[a]*[y]*[z]", u"([a]*[x]+[a]*[y])*[z]", u"[a]"},
        {u"[a]*[x]+[b]*[x]+[a]*[y]", u"[x]*[b]+([x]+[y])*[a]", nullptr},
        {u"[a]*[x]+[y]/[a]", u"[a]*[x]+[y]\\[a]", nullptr},
        {u"[x]/[a]+[y]/[a]", u"([x]+[y])\\[a]", nullptr},
        {u"[x]", u"[x]", nullptr},
        {u"", u"", nullptr},
    };
    for (const Case& c : cases) {
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        // PrepareSolver is not called here, so the set is filled directly and the label must
        // already have its brackets. A label in it is not factored out, though others such as [z]
        // still are.
        if (c.keepTogether)
            solver.m_keepTogetherLabels.insert(RVPStr(c.keepTogether));
        std::u16string tokens = Read(solver, c.text);
        solver.FactorOut(tokens);
        EXPECT_EQ(Shown(solver.TokensToText(tokens)), c.result) << Narrow(c.text);
        EXPECT_FALSE(solver.Failed()) << Narrow(c.text);
    }
}

TEST(SolverRules, MatchSumInList)
{
    struct Case {
        const char16_t* list;
        bool exact;
        // 1 when the list holds the sum, -1 when it holds the sum with all signs reversed, 0 for
        // no match. [x]-[y] agrees with [x]+[y] in only one summand, so it gives 0 and the list
        // keeps both entries.
        int sign;
        const char16_t* left; // the list's summands left over
    };
    const Case cases[] = {
        {u"[x]+[y]+[z]", false, 1, u"+%[z]"},
        {u"-[x]-[y]", false, -1, u""},
        {u"[x]-[y]", false, 0, u"+%[x]-%[y]"},
        {u"[x]+[y]+[z]", true, 0, u"+%[x]+%[y]+%[z]"},
    };
    for (const Case& c : cases) {
        SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
        const std::u16string sum = Read(solver, u"[x]+[y]");
        // Passing false keeps the symbols of the first read; with a fresh table the tokens in sum
        // would no longer stand for the same labels as those in the list.
        const std::u16string listTokens = Read(solver, c.list, false);
        SolverObj::SummandList list = solver.SortFactors(listTokens, true);
        EXPECT_EQ(solver.MatchSumInList(sum, list, c.exact), c.sign) << Narrow(c.list);
        std::u16string left;
        // Summands are collected from index 1 on. Each is copied first because NormaliseSummand
        // rewrites its argument, here giving it an explicit leading sign.
        for (size_t i = 1; i < list.size(); ++i) {
            std::u16string entry = list[i];
            solver.NormaliseSummand(entry);
            left += entry;
        }
        EXPECT_EQ(Readable(solver, left), c.left) << Narrow(c.list);
    }
}

TEST(SolverRules, NormalForm)
{
    // Combines the single rules: the product expands to four summands, [a]*[b] cancels against its
    // negative, and the squares stay written as products. An empty result is spelled out as 0,
    // unlike in SumConstants.
    CheckRule([](SolverObj& s, std::u16string& t) { s.SimplifyExpression(t, false); },
              {
                  {u"", u"0"},
                  {u"[a]/[b]+[c]/[b]", u"([a]+[c])\\[b]"},
                  {u"([a]+[b])*([a]-[b])", u"[a]*[a]-[b]*[b]"},
              });
    // With true, anything but a single unsigned operand gets brackets, so it can be used as a
    // factor: [a]+1 times 2 without them would read as [a]+1*2, which is [a]+2.
    CheckRule([](SolverObj& s, std::u16string& t) { s.SimplifyExpression(t, true); },
              {
                  {u"[a]", u"[a]"},
                  {u"-[a]", u"(-[a])"},
                  {u"[a]+1", u"([a]+1)"},
              });
}
