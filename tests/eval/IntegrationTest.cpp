// SPDX-License-Identifier: GPL-3.0-or-later
// S, DIFF, AVG and D over runs of x values, for both evaluators.
#include "EvalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace evaltest;

template <typename P>
class Integration : public ::testing::Test {
};

using ParserKinds = ::testing::Types<ParserBaseObj<double>, ParserBaseObj<Cpx>>;
TYPED_TEST_SUITE(Integration, ParserKinds);

namespace {

struct RunCase {
    const char16_t* text;
    std::vector<double> xs;
    std::vector<double> expected;
    double tolerance;
};

template <typename P>
std::vector<Outcome> RunOver(P& parser, FunctionArrObj& list, int entry, const std::vector<double>& xs, bool keepText)
{
    std::vector<Outcome> outcomes;
    for (double x : xs)
        outcomes.push_back(EvalEntry(parser, list, entry, x, keepText));
    return outcomes;
}

} // namespace

TYPED_TEST(Integration, Runs)
{
    const RunCase cases[] = {
        {u"S(0, 1)", {0, 1, 2}, {0, 1, 2}, 1e-12},
        {u"S(5, 1)", {0, 1, 2}, {5, 6, 7}, 1e-12},
        {u"S(0, 2*X)", {0, 1, 2}, {0, 1, 4}, 0.01},
        {u"DIFF(1, Y)", {0, 0.1, 0.2}, {1, std::exp(0.1), std::exp(0.2)}, 0.01},
        {u"D(X^2)", {1, 2, 3}, {0, 3, 5}, 1e-12},
        {u"AVG(0, 2)", {0, 1, 2}, {0, 2, 2}, 1e-12},
        {u"S(0, 1)", {2, 1, 0}, {0, -1, -2}, 1e-12}, // decreasing x: two steps per point
        {u"S(0, 1)", {1, 1}, {0, 0}, 1e-12}, // the same x again: the previous value
        {u"S(0, 1)+1", {0, 1, 2}, {1, 2, 3}, 1e-12},
        {u"2*S(0, X)", {0, 1}, {0, 1}, 0.01},
    };
    for (const RunCase& c : cases) {
        for (bool keepText : {true, false}) {
            TypeParam parser;
            FunctionArrObj list;
            Fill(list, {{u"[s]", u"", c.text}});
            parser.SetFunctionList(&list);
            const std::vector<Outcome> outs = RunOver(parser, list, 1, c.xs, keepText);
            for (size_t i = 0; i < outs.size(); ++i) {
                SCOPED_TRACE(i);
                // No spurious bracket error: after S(...) the counter is back.
                EXPECT_EQ(outs[i].error.m_code, 0);
                EXPECT_NEAR(outs[i].value.m_re, c.expected[i], c.tolerance * std::max(1.0, std::fabs(c.expected[i])));
            }
        }
    }
}

TYPED_TEST(Integration, Failures)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[d]", u"", u"D(X)"}, {u"[a]", u"", u"S(0, 1)"}, {u"[b]", u"", u"S(0, [a])"}});
    parser.SetFunctionList(&list);
    EXPECT_EQ(EvalEntry(parser, list, 1, 1.0).error.m_code, 0);
    EXPECT_EQ(EvalEntry(parser, list, 1, 1.0).error.m_code, 101); // the same x twice
    EXPECT_EQ(EvalEntry(parser, list, 3, 0.0).error.m_code, 0);
    EXPECT_EQ(EvalEntry(parser, list, 3, 1.0).error.m_code, 112); // an integral inside an integrand
}

TYPED_TEST(Integration, ResetHistoryStartsAnewRun)
{
    TypeParam parser;
    FunctionArrObj list;
    Fill(list, {{u"[s]", u"", u"S(5, 1)"}});
    parser.SetFunctionList(&list);
    EXPECT_EQ(EvalEntry(parser, list, 1, 0.0).value.m_re, 5.0);
    EXPECT_EQ(EvalEntry(parser, list, 1, 1.0).value.m_re, 6.0);
    // Without a reset the run continues from x = 1.
    EXPECT_EQ(EvalEntry(parser, list, 1, 3.0).value.m_re, 8.0);
    parser.ResetHistory();
    EXPECT_EQ(EvalEntry(parser, list, 1, 3.0).value.m_re, 5.0);
}

// At the first point of a run the integrand is skipped unread; after a run
// has rewritten it, a reference behind an inner ')' must not derail the skip.
TYPED_TEST(Integration, FirstPointSkipsRewrittenIntegrand)
{
    for (const char16_t* text : {u"S(1, (X)=CAB(X))+5", u"S(1, (X)=CTI(X))+5", u"S(1, (X)=X)+5"}) {
        SCOPED_TRACE(U8(text));
        TypeParam parser;
        FunctionArrObj list;
        Fill(list, {{u"[f]", u"", text}});
        parser.SetFunctionList(&list);
        EXPECT_EQ(EvalEntry(parser, list, 1, 0, false).value.m_re, 6.0);
        EXPECT_EQ(EvalEntry(parser, list, 1, 1, false).error.m_code, 0);
        parser.ResetHistory();
        const Outcome restarted = EvalEntry(parser, list, 1, 0, false);
        EXPECT_EQ(restarted.error.m_code, 0);
        EXPECT_EQ(restarted.value.m_re, 6.0);
    }
}

TYPED_TEST(Integration, NoConvergenceCarriesX)
{
    TypeParam parser;
    FunctionArrObj list;
    // A step at the end of the interval: the last two integrand values never
    // agree, and the last one times h never falls below the tolerance.
    Fill(list, {{u"[s]", u"", u"S(0, IF(X>1.9999999, 1000, 1))"}});
    parser.SetFunctionList(&list);
    EXPECT_EQ(EvalEntry(parser, list, 1, 0.0).error.m_code, 0);
    const Outcome out = EvalEntry(parser, list, 1, 2.0);
    EXPECT_EQ(out.error.m_code, 116);
    EXPECT_TRUE(out.error.m_hasLastX);
    EXPECT_EQ(out.error.m_lastX, 2.0);
}

// A failure met in reading the integrand, at a later point of the run
// (the first one skips it): its code, position, entry, step-budget note
// and where the cursor stays, read from the text and run through the
// compiled form alike (texts kept: positions index the text).
TYPED_TEST(Integration, FailuresInsideIntegrand)
{
    struct Case {
        const char16_t* text;
        long budget;
        int code;
        int position;
        int function;
        bool stepLimit;
        int cursor;
    };
    const long none = TypeParam::kStepBudget;
    const Case cases[] = {
        {u"S(0, 1/(X-1))", none, 103, 12, 1, false, 1},
        {u"2+S(1, 3/(X-1))*4", none, 103, 14, 1, false, 1},
        {u"S(0, [q])", none, 103, 7, 2, false, 2}, // in the entry referred to
        {u"S(1, Q(X))", none, 104, 5, 1, false, 1},
        {u"S(0, S(0, 1))", none, 112, 8, 1, false, 1},
        {u"S(0, X)", 3, 101, 7, 1, true, 1}, // the step budget
        {u"S(0, [r])", 3, 101, 8, 1, true, 3}, // the budget, at the reference
    };
    for (const Case& c : cases) {
        for (bool compiled : {false, true}) {
            SCOPED_TRACE(testing::Message() << U8(c.text) << (compiled ? " compiled" : " read"));
            TypeParam parser;
            parser.SetCompiled(compiled);
            parser.SetStepBudget(c.budget);
            FunctionArrObj list;
            Fill(list, {{u"[s]", u"", c.text}, {u"[q]", u"", u"1/(X-1)"}, {u"[r]", u"", u"X+1"}});
            parser.SetFunctionList(&list);
            ASSERT_EQ(EvalEntry(parser, list, 1, 0.0).error.m_code, 0);
            const Outcome out = EvalEntry(parser, list, 1, 1.0);
            EXPECT_FALSE(out.returned);
            EXPECT_EQ(out.error.m_code, c.code);
            EXPECT_EQ(out.error.m_position, c.position);
            EXPECT_EQ(out.error.m_function, c.function);
            EXPECT_EQ(out.error.m_stepLimit, c.stepLimit);
            EXPECT_EQ(list.Index(), c.cursor);
        }
    }
}
