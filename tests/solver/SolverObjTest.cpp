// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

using solvertest::Narrow;
using solvertest::Read;

// Checks how constructor arguments come back through the accessors and which expressions count as
// a compound constant coefficient. Nothing is solved: the first test reads state straight after
// construction, and the second fills the known labels by hand, tokenises a text with Read and asks
// IsConstantExpression.
TEST(SolverObj, RequestOptions)
{
    FunctionArrObj equations;
    RVPStr protocol;
    const SolverObj quiet(&equations, RVPStr(u"x"), RVPStr(u"[a]"), RVPStr(u"[b]"),
                          SolverObj::kExtractConstants | SolverObj::kShorting, DefaultNumListFormat, nullptr,
                          &protocol);
    EXPECT_EQ(quiet.Protocol(), nullptr); // rules not shown: no protocol is written
    EXPECT_TRUE(quiet.ExtractConstants());
    EXPECT_FALSE(quiet.SingleStep());
    EXPECT_TRUE(quiet.Shorting());
    // The label is kept as passed, without brackets; PrepareSolver is the step that turns x into
    // [x].
    EXPECT_EQ(quiet.SearchedLabel(), u"x");
    EXPECT_EQ(quiet.KeepList(), u"[a]");
    EXPECT_EQ(quiet.KeepTogetherList(), u"[b]");
    // Compares addresses: the solver works on the caller's list, so that list has to outlive it.
    EXPECT_EQ(quiet.Equations(), &equations);
    EXPECT_FALSE(quiet.Solved());
    EXPECT_FALSE(quiet.Finished());
    EXPECT_TRUE(quiet.StepResult());
    EXPECT_EQ(quiet.ErrorCode(), kSolverOk);

    SolverObj shown(&equations, RVPStr(), RVPStr(), RVPStr(), SolverObj::kShowRules | SolverObj::kSingleStep,
                    DefaultNumListFormat, nullptr, &protocol);
    EXPECT_EQ(shown.Protocol(), &protocol);
    EXPECT_TRUE(shown.SingleStep());
}

TEST(SolverObj, ConstantExpressions)
{
    struct Case {
        const char16_t* text;
        bool constant;
    };
    const Case cases[] = {
        {u"[a]", false}, // a single operand is no compound coefficient
        {u"[a]+[b]", true},        {u"[a]*2+SIN([x])", true}, // opaque operands do not count
        {u"[a]+[x]", false}, // the searched label
        {u"[a]+[c]", false}, // not known
        {u"[a]*([b]+[c])", false}, {u"[a]*([b]+1)", true},    {u"[a]+[@x-0]", false}, // a helper label
    };
    for (const Case& c : cases) {
        SolverObj solver(nullptr, RVPStr(u"[x]"), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
        // [x] and [@x-0] are in the known set too, so their false results come from being the
        // searched label and a helper label, while [c] fails for being absent.
        for (const char16_t* known : {u"[a]", u"[b]", u"[x]", u"[@x-0]"})
            solver.m_knownLabels.insert(RVPStr(known));
        EXPECT_EQ(solver.IsConstantExpression(Read(solver, c.text)), c.constant) << Narrow(c.text);
    }
}
