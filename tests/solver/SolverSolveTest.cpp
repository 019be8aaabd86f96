// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using solvertest::Narrow;
using solvertest::Read;

namespace {

/// Entries from the first index on: "label=expression", " *" for a result
/// mark, one per line.
std::u16string Listing(const FunctionArrObj& list, int from = 1)
{
    std::u16string out;
    int i = 0;
    for (const CpxObj& e : list) {
        if (i++ < from)
            continue;
        out += std::u16string(e.Label().View()) + u"=" + std::u16string(e.m_expression.View());
        out += (e.m_flags & SolverObj::kResultMark) ? u" *\n" : u"\n";
    }
    return out;
}

struct SolveCase {
    const char16_t* left;
    const char16_t* right;
    const char16_t* label;
    const char16_t* result; // "left=right" after the call, "" when not solved
    const char16_t* appended = u""; // result equations appended to the list
    int error = 0;
};

/// Solves each equation for its label with [a], [b] and [c] known, as the
/// final solve does (the searched label [x] is not known there).
void CheckSolve(std::initializer_list<SolveCase> cases, int flags = 0)
{
    for (const SolveCase& c : cases) {
        FunctionArrObj list;
        SolverObj solver(&list, RVPStr(u"[x]"), RVPStr(), RVPStr(), flags, DefaultNumListFormat, nullptr, nullptr);
        solver.m_knownLabels = {RVPStr(u"[a]"), RVPStr(u"[b]"), RVPStr(u"[c]")};
        RVPStr left(c.left);
        RVPStr right(c.right);
        RVPStr label(c.label);
        solver.SolveForLabel(left, right, label, false, (flags & SolverObj::kExtractConstants) != 0, false);
        EXPECT_EQ(solver.ErrorCode(), c.error) << Narrow(c.left);
        if (*c.result) {
            EXPECT_EQ(label, c.label) << Narrow(c.left);
            EXPECT_EQ(std::u16string(left.View()) + u"=" + std::u16string(right.View()), c.result) << Narrow(c.left);
        } else {
            EXPECT_EQ(label.Length(), 0u) << Narrow(c.left);
        }
        EXPECT_EQ(Listing(list), c.appended) << Narrow(c.left);
    }
}

FunctionArrObj System(std::initializer_list<std::pair<const char16_t*, const char16_t*>> equations)
{
    FunctionArrObj list;
    for (const auto& [left, right] : equations) {
        list.Add();
        list.Current().SetLabel(RVPStr(left));
        list.Current().m_expression = RVPStr(right);
    }
    return list;
}

std::u16string Text(const RVPStr& text)
{
    return std::u16string(text.View());
}

} // namespace

TEST(SolverSolve, LinearAndInverted)
{
    CheckSolve({
        {u"2*[x]", u"6", u"[x]", u"[x]=3"},
        {u"[x]/2", u"3", u"[x]", u"[x]=6"},
        {u"[a]*[x]+[b]", u"[c]", u"[x]", u"[x]=(-[b]+[c])\\[a]"},
        {u"-[a]*[x]", u"[b]", u"[x]", u"[x]=(-[b])\\[a]"},
        {u"1/[x]", u"[a]", u"[x]", u"[x]=1\\[a]"},
        // The label inside a function call is part of the coefficient.
        {u"[x]+SIN([x])", u"1", u"[x]", u"[x]=-SIN([x])+1"},
        {u"[x]*SIN([x])", u"1", u"[x]", u"[x]=1\\SIN([x])"},
        // Only inside a call or a power: the operand is isolated and inverted.
        {u"SIN([x])", u"[a]", u"[x]", u"[x]=ASIN([a])"},
        {u"LN([x]+1)", u"[a]", u"[x]", u"[x]=EXP([a])-1"},
        // An even function: the negative argument solves it too.
        {u"SQR([x])", u"[a]", u"[x]", u"[x]=SQRT([a])", u"([x])=-SQRT([a]) *\n"},
        {u"[x]^3", u"[a]", u"[x]", u"[x]=[a]^(1\\3)"},
        {u"[x]^2", u"[a]", u"[x]", u"[x]=[a]^(1\\2)", u"[x]=-[a]^(1\\2) *\n"},
        {u"[y]^2", u"[a]", u"[y]", u"[y]=[a]^(1\\2)", u"[y]=-[a]^(1\\2) *\n"},
        {u"2^[x]", u"[a]", u"[x]", u"[x]=ln([a])\\ln(2)"},
        // An exponent that is not a whole number: one root, no false second.
        {u"[x]^(2*[a])", u"[b]", u"[x]", u"[x]=[b]^(1\\2\\[a])"},
        // Not there, or known: nothing is solved.
        {u"[y]+1", u"2", u"[x]", u""},
        {u"[a]+[x]", u"2", u"[a]", u""},
    });
}

TEST(SolverSolve, SquaresAndRetries)
{
    CheckSolve({
        // Two plain factors of the searched label: a root and its negative.
        {u"[x]*[x]", u"4", u"[x]", u"[x]=2", u"[x]=-2 *\n"},
        {u"[x]*[x]", u"[a]", u"[x]", u"[x]=[a]^(1\\2)", u"[x]=-[a]^(1\\2) *\n"},
        // The first root (-3) stays in the equation, the second (1) is added.
        {u"[x]^2+2*[x]", u"3", u"[x]", u"[x]=(sqrt(2^2-(-12))+2)\\(-2)", u"[x]=(2-sqrt(2^2-(-12)))\\(-2) *\n"},
        // Multiplier and divisor: multiplied by x and solved as a square.
        {u"[x]+1/[x]", u"2", u"[x]", u"[x]=(sqrt(2^2-4)+2)\\2", u"[x]=(2-sqrt(2^2-4))\\2 *\n"},
        // Squares are solved for the searched label only.
        {u"[y]*[y]", u"4", u"[y]", u""},
        {u"[x]*[x]*[x]+[x]*[x]", u"4", u"[x]", u""},
    });
}

TEST(SolverSolve, IsolationFailures)
{
    SolverObj solver(nullptr, RVPStr(u"[x]"), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    std::u16string left = Read(solver, u"[x]+1/[x]");
    std::u16string right = Read(solver, u"2", false);
    std::u16string label{u'%', left[1]};
    const std::u16string before = left;
    solver.IsolateLabel(left, right, label, false);
    EXPECT_EQ(solver.ErrorCode(), kSolverNoSquareResult);
    EXPECT_EQ(left, before); // left as it was for the retry
    EXPECT_EQ(label.size(), 2u);

    // A coefficient 0 is no divisor.
    CheckSolve({
        {u"0*[x]", u"5", u"[x]", u"", u"", kSolverDivisionByZero},
        {u"0/[x]", u"5", u"[x]", u"", u"", kSolverDivisionByZero},
        {u"0*[x]+[a]*[x]", u"5", u"[x]", u"[x]=5\\[a]"},
    });
}

TEST(SolverSolve, HelperLabelNamesACompoundCoefficient)
{
    FunctionArrObj list;
    SolverObj solver(&list, RVPStr(u"[x]"), RVPStr(), RVPStr(), SolverObj::kExtractConstants, DefaultNumListFormat,
                     nullptr, nullptr);
    solver.m_knownLabels = {RVPStr(u"[a]"), RVPStr(u"[b]"), RVPStr(u"[c]")};
    for (const char16_t* coefficient : {u"[a]*[y]+[b]*[y]", u"[a]*[y]+[c]*[y]"}) {
        RVPStr left(coefficient);
        RVPStr right(u"[c]");
        RVPStr label(u"[y]");
        solver.SolveForLabel(left, right, label, false, true, false);
        EXPECT_EQ(label, u"[y]");
    }
    EXPECT_EQ(solver.HelperCounter(), 2);
    EXPECT_EQ(Listing(list), u"[@x-0]=([a]+[b]) *\n[@x-1]=([a]+[c]) *\n");
    // A single known label is no compound coefficient.
    RVPStr left(u"[a]*[y]");
    RVPStr right(u"[c]");
    RVPStr label(u"[y]");
    solver.SolveForLabel(left, right, label, false, true, false);
    EXPECT_EQ(Text(left) + u"=" + Text(right), u"[y]=[c]\\[a]");
    EXPECT_EQ(solver.HelperCounter(), 2);
}

TEST(SolverSolve, EliminateModeChoosesTheFirstUnknownLabel)
{
    struct Case {
        const char16_t* left;
        const char16_t* right;
        const char16_t* known;
        const char16_t* label; // chosen, "" for none
        const char16_t* result;
    };
    const Case cases[] = {
        {u"[y]", u"2*[x]+1", u"[y]", u"[x]", u"[x]=([y]-1)\\2"},
        // Nothing to choose: both sides still come back in normal form.
        {u"[y]", u"[x]+[x]", u"[y][x]", u"", u"[y]=[x]*2"},
        {u"[y]", u"2*[@x-0]", u"[y]", u"", u"[y]=2*[@x-0]"},
        // The power of a label is no candidate; the label after it is.
        {u"[z]^2", u"[w]+1", u"", u"[w]", u"[w]=[z]^2-1"},
    };
    for (const Case& c : cases) {
        SolverObj solver(nullptr, RVPStr(u"[q]"), RVPStr(c.known), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
        solver.ParseLabelList(solver.m_knownLabels, c.known);
        RVPStr left(c.left);
        RVPStr right(c.right);
        RVPStr label(u"[q]");
        solver.SolveForLabel(left, right, label, true, false, false);
        EXPECT_EQ(label, c.label) << Narrow(c.right);
        EXPECT_EQ(Text(left) + u"=" + Text(right), c.result) << Narrow(c.right);
    }
}

TEST(SolverSolve, SubstituteLabel)
{
    SolverObj solver(nullptr, RVPStr(u"[y]"), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    RVPStr left(u"[x]+[y]");
    RVPStr right(u"3");
    EXPECT_TRUE(solver.SubstituteLabel(RVPStr(u"[x]"), RVPStr(u"2*[b]"), left, right, false));
    EXPECT_EQ(Text(left) + u"=" + Text(right), u"2*[b]=-[y]+3");

    RVPStr other(u"[y]");
    RVPStr value(u"4");
    EXPECT_FALSE(solver.SubstituteLabel(RVPStr(u"[x]"), RVPStr(u"2*[b]"), other, value, false));
    EXPECT_EQ(Text(other) + u"=" + Text(value), u"[y]=4");
}

TEST(SolverDriver, PreparationCleansTheListAndBuildsTheLabelSets)
{
    FunctionArrObj list = System({{u"", u"1"}, {u" [a]", u"2"}, {u"\t[b]", u"3"}, {u"[f]", u"[x]*2"}, {u"[y]", u""}});
    auto it = list.begin();
    std::advance(it, 4);
    it->SetLabel(RVPStr(u"[f]"));
    it->SetParamText(RVPStr(u"([x])"));
    it->m_flags = SolverObj::kResultMark;
    list.begin()->m_flags = SolverObj::kResultMark;
    SolverObj solver(&list, RVPStr(u"x"), RVPStr(u"a,,[b]c"), RVPStr(u"k"), SolverObj::kSingleStep,
                     DefaultNumListFormat, nullptr, nullptr);
    solver.PrepareSolver();
    EXPECT_EQ(Listing(list, 0), u"=\n[f]([x])=[x]*2\n[y]=\n");
    EXPECT_EQ(Text(solver.ResultText()), u"[f]([x])=[x]*2\r\n[y]=\r\n");
    EXPECT_EQ(Text(solver.SearchedLabel()), u"[x]");
    const RVPStrSet known{RVPStr(u"[x]"), RVPStr(u"[a]"), RVPStr(u"[]"), RVPStr(u"[b]"), RVPStr(u"[c]")};
    EXPECT_EQ(solver.m_knownLabels, known);
    EXPECT_EQ(solver.m_keepTogetherLabels, RVPStrSet{RVPStr(u"[k]")});
    EXPECT_EQ(solver.CurrentIndex(), 1);

    // The list separator is the document's.
    SolverObj german(&list, RVPStr(u"x"), RVPStr(u"a;b,c"), RVPStr(), 0, NumListFormat(u";", u",", 2), nullptr,
                     nullptr);
    german.PrepareSolver();
    EXPECT_EQ(german.m_knownLabels, (RVPStrSet{RVPStr(u"[x]"), RVPStr(u"[a]"), RVPStr(u"[b,c]")}));
}

TEST(SolverDriver, EliminationRun)
{
    FunctionArrObj list = System({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}});
    SolverObj solver(&list, RVPStr(u"x"), RVPStr(u"a"), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    solver.PrepareSolver();
    // [y] is eliminated into the second equation; the first goes.
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"[y]\r\n");
    EXPECT_EQ(Listing(list), u"[x]-1=2*[a]\n");
    // Only known labels are left: nothing to eliminate.
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"");
    EXPECT_FALSE(solver.Finished());
    // The final solve.
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"-> [x] :\r\n[x]=2*[a]+1\r\n");
    EXPECT_EQ(Listing(list), u"[x]=2*[a]+1 *\n");
    EXPECT_TRUE(solver.Solved());
    EXPECT_TRUE(solver.Finished());
    EXPECT_FALSE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"");
}

TEST(SolverDriver, StepsPassOverEquationsWithoutUnknowns)
{
    // The first equation holds no unknown label: the same step goes on and
    // eliminates [y]; nothing else holds [y], so it stays, solved and marked.
    FunctionArrObj list = System({{u"[a]", u"2"}, {u"[y]+[a]", u"3"}, {u"[x]", u"[a]+1"}});
    SolverObj solver(&list, RVPStr(u"x"), RVPStr(u"a"), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    solver.PrepareSolver();
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"[y]\r\n");
    EXPECT_EQ(Listing(list), u"[a]=2\n[y]=-[a]+3 *\n[x]=[a]+1\n");
    EXPECT_EQ(solver.CurrentIndex(), 3);
    // [x] = known labels only: written back, and the next step solves.
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(solver.CurrentIndex(), 4);
    EXPECT_FALSE(solver.Finished());
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_TRUE(solver.Solved());
    EXPECT_EQ(Listing(list), u"[a]=2\n[y]=-[a]+3 *\n[x]=[a]+1 *\n");
}

TEST(SolverDriver, SingleStepListingsAndProtocol)
{
    FunctionArrObj list = System({{u"[x]+[y]", u"3"}, {u"[x]-[y]", u"1"}});
    RVPStr protocol;
    SolverObj solver(&list, RVPStr(u"[x]"), RVPStr(), RVPStr(), SolverObj::kSingleStep | SolverObj::kShowRules,
                     DefaultNumListFormat, nullptr, &protocol);
    solver.PrepareSolver();
    EXPECT_EQ(Text(solver.ResultText()), u"[x]+[y]=3\r\n[x]-[y]=1\r\n");
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"[y] :\r\n-[x]+3=[x]-1\r\n");
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_TRUE(solver.EliminationStep());
    EXPECT_EQ(Text(solver.ResultText()), u"-> [x] :\r\n[x]=2\r\n");
    EXPECT_TRUE(solver.Solved());

    // A square: the rule is in the protocol, both roots are results.
    FunctionArrObj square = System({{u"[x]^2+[x]", u"6"}});
    SolverObj quadratic(&square, RVPStr(u"[x]"), RVPStr(), RVPStr(), SolverObj::kShowRules, DefaultNumListFormat,
                        nullptr, &protocol);
    protocol = RVPStr();
    quadratic.PrepareSolver();
    while (quadratic.EliminationStep()) { }
    EXPECT_TRUE(quadratic.Solved());
    EXPECT_EQ(Listing(square), u"[x]=(sqrt(1^2-(-24))+1)\\(-2) *\n[x]=(sqrt(1^2-(-24))-1)\\2 *\n");
    EXPECT_EQ(Text(protocol), u"Solved square expression (A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))\r\n");
}

TEST(SolverDriver, FailuresEndTheRun)
{
    struct Case {
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> equations;
        const char16_t* searched;
        int flags;
        int error;
        const char16_t* lastResult;
    };
    const Case cases[] = {
        {{{u"[y]", u"(2*[x]"}}, u"x", SolverObj::kSingleStep, kSolverParenthesis, u"[x] !\r\n[y]=(2*[x]\r\n"},
        {{{u"[y]", u"(2*[x]"}}, u"x", 0, kSolverParenthesis, u"\r\n"},
        {{{u"[y]", u"2*[a]"}}, u"x", 0, kSolverNotSolved, u"-> [x] !\r\n[y]=2*[a]\r\n"},
        {{{u"[y]", u"2"}}, u"", 0, kSolverNotSolved, u"->  !\r\n[y]=2\r\n"},
    };
    for (const Case& c : cases) {
        FunctionArrObj list = System(c.equations);
        SolverObj solver(&list, RVPStr(c.searched), RVPStr(u"a"), RVPStr(), c.flags, DefaultNumListFormat, nullptr,
                         nullptr);
        solver.PrepareSolver();
        int steps = 0;
        while (!solver.Failed() && solver.EliminationStep() && ++steps < 10) { }
        EXPECT_EQ(solver.ErrorCode(), c.error) << c.error;
        EXPECT_EQ(Text(solver.ResultText()), c.lastResult) << c.error;
        EXPECT_FALSE(solver.Solved());
    }
}

TEST(SolverDriver, ApplyToBothSides)
{
    struct Case {
        const char16_t* operand;
        char16_t op;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"(2)", u'*', u"([x]*2)=(([a]+1)*2)\n([b]*2)=4\n"},
        {u"[b]", u'+', u"([x]+[b])=([a]+[b]+1)\n([b]*2)=([b]+2)\n"},
        {u"0", u'+', u"[x]=([a]+1)\n[b]=2\n"},
        {u"[b]", u'=', u"[x]=[a]+1\n[b]=2\n"},
    };
    for (const Case& c : cases) {
        FunctionArrObj list = System({{u"[x]", u"[a]+1"}, {u"[b]", u"2"}});
        SolverObj solver(&list, RVPStr(), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
        EXPECT_TRUE(solver.ApplyToBothSides(c.operand, c.op)) << Narrow(c.operand);
        EXPECT_EQ(Listing(list), c.result) << Narrow(c.operand);
    }
    FunctionArrObj broken = System({{u"[x]", u"([a]+1"}});
    SolverObj solver(&broken, RVPStr(), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    EXPECT_FALSE(solver.ApplyToBothSides(u"(2)", u'*'));
    EXPECT_EQ(solver.ErrorCode(), kSolverParenthesis);
    EXPECT_EQ(Listing(broken), u"[x]=([a]+1\n");
}

namespace {

/// Asks for a stop at its n-th trace tag, as a watching thread would, and
/// counts the tags written after that.
class StoppingSolver : public SolverObj {
public:
    StoppingSolver(FunctionArrObj* list, int stopAt)
        : SolverObj(list, RVPStr(u"[z]"), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr)
        , m_stopAt(stopAt)
    {
    }
    void AddTraceTag(std::u16string_view) override
    {
        if (++m_tags == m_stopAt)
            RequestStop();
        else if (m_tags > m_stopAt)
            ++m_afterStop;
    }
    int m_tags = 0;
    int m_afterStop = 0;

private:
    int m_stopAt;
};

} // namespace

TEST(SolverDriver, StopRequestEndsAStep)
{
    const auto system = [] {
        return System({{u"2*[x]+3*[y]-[z]", u"1"}, {u"[x]-[y]+2*[z]", u"3"}, {u"3*[x]+[y]+[z]", u"10"}});
    };
    // Without a stop the run ends with z = -5.
    FunctionArrObj whole = system();
    StoppingSolver free(&whole, -1);
    free.PrepareSolver();
    while (free.EliminationStep()) { }
    ASSERT_TRUE(free.Solved());
    EXPECT_EQ(Listing(whole), u"[z]=-5 *\n");
    ASSERT_GT(free.m_tags, 200);

    FunctionArrObj list = system();
    StoppingSolver solver(&list, 100);
    solver.PrepareSolver();
    while (solver.EliminationStep() && !solver.Failed()) { }
    EXPECT_EQ(solver.ErrorCode(), kSolverStopped);
    EXPECT_FALSE(solver.Solved());
    // Each operation still entered writes its tag; none runs its loops.
    EXPECT_LT(solver.m_afterStop, 30);
    for (const CpxObj& entry : list)
        EXPECT_TRUE(entry.Label().Length() > 0 || &entry == &*list.begin()); // no side was emptied
}

TEST(SolverSolve, InversionsWriteTheirRule)
{
    struct Case {
        const char16_t* left;
        const char16_t* protocol;
    };
    const Case cases[] = {
        {u"SIN([x])", u"Solve by using arcus function (B = func(A) -> A = func^-1(B))\r\n"},
        {u"2^[x]", u"Solve for exponent using ln (ln(Base^Exp) -> Exp*ln(Base))\r\n"},
        {u"[x]^3", u"Removed exponent by applying its inversion (Base^Exp^(1/Exp) -> Base)\r\n"},
    };
    for (const Case& c : cases) {
        RVPStr protocol;
        SolverObj solver(nullptr, RVPStr(u"[x]"), RVPStr(), RVPStr(), SolverObj::kShowRules, DefaultNumListFormat,
                         nullptr, &protocol);
        RVPStr left(c.left);
        RVPStr right(u"[a]");
        RVPStr label(u"[x]");
        solver.SolveForLabel(left, right, label, false, false, false);
        EXPECT_EQ(label, u"[x]") << Narrow(c.left);
        EXPECT_EQ(Text(protocol), c.protocol) << Narrow(c.left);
    }
}
