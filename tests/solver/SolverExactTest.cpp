// SPDX-License-Identifier: GPL-3.0-or-later
// Whole solve requests whose results must come out exactly: decimals and
// long eliminations as fractions, solutions of zero, nested fractions
// without false roots.
#include "eval/ParserBaseObj.h"
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using solvertest::Narrow;

namespace {

struct ExactCase {
    const char* name;
    std::vector<std::pair<std::u16string, std::u16string>> equations;
    const char16_t* searched;
    const char16_t* keep;
    const char16_t* results; // the searched label's result equations, one per line
    int error = 0;
};

/// Runs the request as the solver dialog does and lists the result
/// equations of the searched label.
std::u16string Solve(const ExactCase& c, RVPStr* protocol = nullptr)
{
    FunctionArrObj list;
    for (const auto& [left, right] : c.equations) {
        list.Add();
        list.Current().SetLabel(RVPStr(left.c_str()));
        list.Current().m_expression = RVPStr(right.c_str());
    }
    SolverObj solver(&list, RVPStr(c.searched), RVPStr(c.keep), RVPStr(), protocol ? SolverObj::kShowRules : 0,
                     DefaultNumListFormat, nullptr, protocol);
    solver.PrepareSolver();
    while (solver.EliminationStep() && !solver.Failed()) { }
    EXPECT_EQ(solver.ErrorCode(), c.error) << c.name;
    const std::u16string searched = u"[" + std::u16string(c.searched) + u"]";
    std::u16string out;
    bool first = true;
    for (const CpxObj& e : list) {
        if (!std::exchange(first, false) && (e.m_flags & SolverObj::kResultMark) && e.Label().View() == searched)
            out += searched + u"=" + std::u16string(e.m_expression.View()) + u"\n";
    }
    return out;
}

/// y = 1/(1+1/(...(1+x))) of the given depth.
std::u16string ContinuedFraction(int depth)
{
    std::u16string right = u"1+[x]";
    for (int i = 1; i < depth; ++i)
        right = u"1+1/(" + right + u")";
    return u"1/(" + right + u")";
}

/// n equations 11*[x1]+4*[x2]+... = 1 with a dominant diagonal.
std::vector<std::pair<std::u16string, std::u16string>> LinearSystem(int n)
{
    std::vector<std::pair<std::u16string, std::u16string>> equations;
    for (int i = 0; i < n; ++i) {
        std::string left;
        for (int j = 0; j < n; ++j) {
            const int c = i == j ? 11 : (i + 2 * j) % 5;
            if (c != 0)
                left += (left.empty() ? "" : "+") + std::to_string(c) + "*[x" + std::to_string(j + 1) + "]";
        }
        equations.push_back({std::u16string(left.begin(), left.end()), u"1"});
    }
    return equations;
}

} // namespace

TEST(SolverExact, ResultTexts)
{
    const ExactCase cases[] = {
        // A solution of zero is a result, not lost to a cancelled factor.
        {"sum and difference", {{u"[x]+[y]", u"0"}, {u"[x]-[y]", u"0"}}, u"x", u"", u"[x]=0\n"},
        {"common factor", {{u"2*[z]", u"5*[z]"}}, u"z", u"", u"[z]=0\n"},
        {"common factor with parameter", {{u"[x]*[a]", u"[x]*3"}}, u"x", u"a", u"[x]=0\n"},
        {"squared common factor", {{u"[x]*[x]*5", u"[x]*[x]*2"}}, u"x", u"", u"[x]=0\n"},
        {"zero in a system", {{u"2*[x]+[y]", u"3"}, {u"[x]-[y]", u"-3"}}, u"x", u"", u"[x]=0\n"},
        // Eliminating [y] from x*y = x*3 would divide by x: the other
        // equation goes first, in either order.
        {"zero behind an eliminated label", {{u"[x]*[y]", u"[x]*3"}, {u"[y]", u"[a]+2"}}, u"x", u"a", u"[x]=0\n"},
        {"zero behind an eliminated label, second",
         {{u"[y]", u"[a]+2"}, {u"[x]*[y]", u"[x]*3"}},
         u"x",
         u"a",
         u"[x]=0\n"},
        // Every label but x waits for a square (which only the searched
        // label is solved from), so the elimination has to cancel x: x = 0
        // holds whatever the others are and is kept.
        {"zero while the others wait for a square",
         {{u"[x]*[y]", u"3*[x]"}, {u"[y]+[z]", u"[a]"}, {u"[z]*[y]", u"[b]*[y]-[a]"}},
         u"x",
         u"[a][b]",
         u"[x]=0\n"},
        {"zero beside a square", {{u"[x]*[y]", u"[x]*[z]"}, {u"[z]^2", u"[a]"}}, u"x", u"a", u"[x]=0\n"},
        {"eliminated label times the searched one",
         {{u"[x]*[y]", u"3"}, {u"[y]", u"[a]+2"}},
         u"x",
         u"a",
         u"[x]=3\\([a]+2)\n"},
        // A square with fractional coefficients: the linear term and the
        // rest are not rescaled without the square term.
        {"square with fractions",
         {{u"[x]^2/3-[x]/3", u"2"}},
         u"x",
         u"",
         u"[x]=(sqrt((1\\3)^2-(-8\\3))+1\\3)\\(2\\3)\n[x]=(-3*sqrt((1\\3)^2-(-8\\3))+1)\\2\n"},
        {"product of labels",
         {{u"[x]*[y]", u"2"}, {u"[x]-3*[y]", u"1"}},
         u"x",
         u"",
         u"[x]=(sqrt((1\\3)^2-(-8\\3))+1\\3)\\(2\\3)\n[x]=(-3*sqrt((1\\3)^2-(-8\\3))+1)\\2\n"},
        // x = y-1 carried into x^2 = 3*y-5 takes the label's place (both
        // roots 2 and 3), not the one branch sqrt(3*y-5).
        {"square of a substituted label",
         {{u"[x]^2-3*[y]", u"-5"}, {u"[y]-[x]", u"1"}},
         u"y",
         u"",
         u"[y]=(sqrt(5^2-24)+5)\\2\n[y]=(-sqrt(5^2-24)+5)\\2\n"},
        // x = 1\SIN(x) is no solution: the label is not isolated.
        {"label inside a function as well", {{u"[x]*SIN([x])", u"1"}}, u"x", u"", u"", kSolverNotSolved},
        // Decimals are the fractions they write.
        {"decimal constant", {{u"[y]", u"([x]+3.5)/3"}}, u"x", u"y", u"[x]=[y]*3-7\\2\n"},
        {"decimal quotient", {{u"3*[x]", u"6.5"}}, u"x", u"", u"[x]=13\\6\n"},
        {"decimal system",
         {{u"3*[x1]+0.5*[x2]-1.25*[x3]", u"1.5"},
          {u"0.2*[x1]-[x2]+2*[x3]", u"0.1"},
          {u"1.5*[x1]+2.5*[x2]+0.75*[x3]", u"-2"}},
         u"x1",
         u"",
         u"[x1]=339\\733\n"},
        {"decimal system, two fifths",
         {{u"0.5*[x]+[y]", u"0.75"}, {u"[x]-0.5*[y]", u"-0.875"}},
         u"x",
         u"",
         u"[x]=-2\\5\n"},
        // Long eliminations stay exact.
        {"8x8", LinearSystem(8), u"x1", u"", u"[x1]=108\\2711\n"},
        {"10x10", LinearSystem(10), u"x1", u"", u"[x1]=4\\157\n"},
        // A power beyond what memory holds.
        {"huge power", {{u"[x]", u"2^999999999"}}, u"x", u"", u"", kSolverConstantOverflow},
        // Nested fractions: one linear result at every depth.
        {"depth 3", {{u"[y]", ContinuedFraction(3)}}, u"x", u"y", u"[x]=([y]*3-2)\\(-[y]*2+1)\n"},
        {"depth 4", {{u"[y]", ContinuedFraction(4)}}, u"x", u"y", u"[x]=([y]*5-3)\\(-[y]*3+2)\n"},
        {"depth 20", {{u"[y]", ContinuedFraction(20)}}, u"x", u"y", u"[x]=([y]*10946-6765)\\(-[y]*6765+4181)\n"},
    };
    for (const ExactCase& c : cases)
        EXPECT_EQ(Narrow(Solve(c)), Narrow(c.results)) << c.name;
}

TEST(SolverExact, NoZeroKeptWhereAnotherEquationHoldsTheSearchedLabel)
{
    // y^2 = x-1 has no real y at x = 0: cancelling x in x*y = 3*x leaves
    // y = 3 and x = 10 only.
    const std::string results =
        Narrow(Solve({"x in another equation", {{u"[x]*[y]", u"3*[x]"}, {u"[y]^2", u"[x]-1"}}, u"x", u"", u""}));
    EXPECT_NE(results.find("[x]=10\n"), std::string::npos) << results;
    EXPECT_EQ(results.find("[x]=0\n"), std::string::npos) << results;
}

TEST(SolverExact, RootsWhereADenominatorIsZeroAreDroppedAndListed)
{
    // x^2/(x-1) = 1/(x-1): x = 1 makes the denominator 0, only -1 is left.
    RVPStr protocol;
    EXPECT_EQ(
        Narrow(Solve({"one false root", {{u"[x]*[x]/([x]-1)", u"1/([x]-1)"}}, u"x", u"", u"[x]=-1\n"}, &protocol)),
        "[x]=-1\n");
    // The rule and the dropped root, each a line of the (sorted) protocol.
    for (const char16_t* line : {u"Dropped a root that makes a denominator of the equation zero:\r\n", u"[x]=1\r\n"})
        EXPECT_NE(protocol.View().find(line), std::u16string::npos) << Narrow(protocol.View());
    // x/(x-1) = 1/(x-1) has no solution at all.
    EXPECT_EQ(Solve({"only a false root", {{u"[x]/([x]-1)", u"1/([x]-1)"}}, u"x", u"", u"", kSolverNotSolved}), u"");
}

TEST(SolverExact, NestedFractionsRecordTheirDenominators)
{
    // Cleared at once, the fraction still depends on each of its
    // denominators, as brackets cleared one by one do.
    FunctionArrObj list;
    list.Add();
    list.Current().SetLabel(RVPStr(u"[y]"));
    list.Current().m_expression = RVPStr(ContinuedFraction(3).c_str());
    SolverObj solver(&list, RVPStr(u"x"), RVPStr(u"y"), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    solver.PrepareSolver();
    while (solver.EliminationStep() && !solver.Failed()) { }
    EXPECT_TRUE(solver.Solved());
    EXPECT_EQ(Narrow(solver.Conditions().View()),
              " ElimDiv: (1+1\\(1+1\\(1+[x]))) <> 0\r\n ElimDiv: (1+1\\(1+[x])) <> 0\r\n ElimDiv: (1+[x]) <> 0\r\n");
}

TEST(SolverExact, LongIntegersAreWrittenAsTheEvaluatorReadsThem)
{
    // Results appended to the document are evaluated there (hover value,
    // value table), and the evaluator reads at most nine digits a number.
    struct LongCase {
        const char16_t* right;
        const char* result;
        double value; // what the evaluator makes of the result; 0: too large for a double
    };
    const LongCase cases[] = {
        {u"1234567891\\2", "[x]=(1E9+234567891)\\2\n", 617283945.5},
        {u"1234567891000000000123*3", "[x]=(3703E18+703673E12+369)\n", 3703703673000000000369.0},
        {u"-12345678901\\7", "[x]=-(12E9+345678901)\\7\n", -12345678901.0 / 7},
        {u"1000000000*1000000000", "[x]=1E18\n", 1e18},
        {u"1E200*1E200+7", "[x]=(1E290*1E110+7)\n", 0},
    };
    ParserBaseObj<double> parser(DefaultNumListFormat);
    for (const LongCase& c : cases) {
        const std::string results = Narrow(Solve({"long", {{u"[x]", c.right}}, u"x", u"", u""}));
        EXPECT_EQ(results, c.result) << Narrow(c.right);
        const std::u16string right(results.begin() + 4, results.end() - 1);
        double v = 0;
        ParserObj::FehlerRec error;
        const bool evaluated = parser.TryEvaluateText(right.c_str(), 0.0, &v, &error);
        if (c.value != 0) {
            EXPECT_TRUE(evaluated) << results << " error " << error.m_code;
            EXPECT_NEAR(v, c.value, 1e-15 * std::fabs(c.value)) << results;
        } else {
            // Beyond a double: no syntax error, the value overflows.
            EXPECT_NE(error.m_code, 102) << results;
        }
        // The solver reads its own text back as the same number.
        EXPECT_EQ(Narrow(Solve({"again", {{u"[x]", right}}, u"x", u"", u""})), c.result) << results;
    }
}
