// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisRanges.h"
#include "CountingEvaluator.h"
#include "DiagramTestSupport.h"
#include "diagram/DiagDataObj.h"

#include <gtest/gtest.h>

#include <cmath>

using diagtest::MakeGraph;

// Checks the rules for axis ranges: which are valid, how they are widened or narrowed, how a
// complex result becomes a Y value, and how automatic ranges are taken from the graphs. The parts
// build on each other, as an automatic linear Y range shows the same margin as ScaleAxisRange and
// is refused when it is too narrow to label.
TEST(AxisRanges, ValidityAndScaling)
{
    PlotRec plot;
    AchsenRec a;
    const struct {
        uint32_t options;
        double min, max;
        bool valid;
    } cases[] = {
        {0, 0, 10, true},   {0, 5, 5, false},  {0, 1000, 1000.5, false}, // the width does not show in three digits
        {1, 1, 1.5, false}, // logarithmic: Max below 2 Min
        {1, 1, 2, true},    {1, 0, 10, false}, {0, 0, 1e50, false},      {0, NAN, 1, false},
    };
    for (const auto& c : cases) {
        a.m_Options = c.options;
        a.m_Min = c.min;
        a.m_Max = c.max;
        EXPECT_EQ(IsValidAxisRange(plot, a), c.valid) << c.min << ".." << c.max;
    }
    a.m_Options = 0;
    a.m_Min = 0;
    a.m_Max = 7;
    // Each end moves outward by (1 - factor) * width, so a factor above 1 narrows the range: 8/7
    // on 0..7 moves both ends inward by 1. With 0.8 the range 0..10 grows by 2 on each side.
    ASSERT_TRUE(ScaleAxisRange(plot, a, 8.0 / 7));
    EXPECT_NEAR(a.m_Min, 1, 1e-12);
    EXPECT_NEAR(a.m_Max, 6, 1e-12);
    a.m_Min = 0;
    a.m_Max = 10;
    ASSERT_TRUE(ScaleAxisRange(plot, a, 0.8));
    EXPECT_NEAR(a.m_Min, -2, 1e-12);
    EXPECT_NEAR(a.m_Max, 12, 1e-12);
    a.m_Min = a.m_Max = 5; // widened to 4.98..5.02, which three digits cannot show
    EXPECT_FALSE(ScaleAxisRange(plot, a, 0.98));
    // A refused scaling must leave the old range in place, not the widened one.
    EXPECT_EQ(a.m_Min, 5.0);
}

TEST(AxisRanges, YConversions)
{
    PlotRec plot;
    const struct {
        uint8_t conversion;
        Cpx z;
        double x;
        double y;
    } cases[] = {
        {PlotRec::kRealPart, {3, 4}, 1, 3},
        {PlotRec::kImagPart, {3, 4}, 1, 4},
        {PlotRec::kAbsolute, {3e300, 4e300}, 1, 5e300},
        {PlotRec::kDecibel, {100, 0}, 1, 40},
        {PlotRec::kPhase, {0, 1}, 1, 90},
        {PlotRec::kDelay, {0, 1}, 0.25, -1},
        {PlotRec::kDelay, {0, 1}, 0, 0}, // divides by zero
    };
    for (const auto& c : cases) {
        plot.m_Conversion = c.conversion;
        // The conversion takes x by reference and may change it, so each case works on a copy.
        double x = c.x;
        // The relative part suits 5e300, the small absolute part the row that expects 0.
        EXPECT_NEAR(ConvertYValue(plot, c.z, x), c.y, 1e-9 * std::fabs(c.y) + 1e-12) << int(c.conversion);
    }
    plot.m_Conversion = PlotRec::kLocus;
    double x = 9;
    // A locus curve replaces x as well: the real part goes to x and the imaginary part is
    // returned.
    EXPECT_EQ(ConvertYValue(plot, Cpx(2, 3), x), 3.0);
    EXPECT_EQ(x, 2.0);
}

TEST(AxisRanges, AutomaticRangesFollowTheShownGraphs)
{
    DiagDataObj d;
    d.m_Plot0.m_XAxes[0].m_Min = 0;
    d.m_Plot0.m_XAxes[0].m_Max = 100;
    diagtest::CountingEvaluator evaluator;
    GraphDataObj data = MakeGraph(u"a", {{0, 0}, {50, 100}, {100, 30}});
    d.m_Graphs.AddGraph(data, false);
    GraphDataObj hidden = MakeGraph(u"h", {{0, 1e6}, {1, -1e6}});
    // This graph is marked for the second diagram, so its values of a million must not stretch the
    // range of the first.
    hidden.m_Options = GraphDataObj::kOptDiagram2;
    d.m_Graphs.AddGraph(hidden, false);
    ASSERT_TRUE(ComputeAutoRanges(d.m_Plot0, d.m_AutoMode, evaluator, d.m_Graphs));
    // The data span 0..100 and get a margin of 2 percent of the width at each end.
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_YAxes[0].m_Min, -2);
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_YAxes[0].m_Max, 102);
    EXPECT_EQ(d.m_Plot0.m_YCursor, 4u);

    // A constant: the widened range is too narrow, the axis keeps its range.
    d.m_Graphs.ClearGraphs();
    d.m_Graphs.AddGraph(MakeGraph(u"c", {{0, 5}, {1, 5}}), false);
    EXPECT_FALSE(ComputeAutoRanges(d.m_Plot0, d.m_AutoMode, evaluator, d.m_Graphs));
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_YAxes[0].m_Max, 102);

    // Logarithmic Y with data 1..1000, X automatic as well.
    d.m_Graphs.ClearGraphs();
    d.m_Graphs.AddGraph(MakeGraph(u"l", {{2, 1}, {3, 1000}}), false);
    d.m_Plot0.m_YAxes[0].m_Options |= AchsenRec::kLogarithmic;
    // This mode covers both axes. The logarithmic Y range is widened by a factor of 2 at each end,
    // 1 / 2 and 1000 * 2, while X takes the data limits 2 and 3 without a margin.
    ASSERT_TRUE(ComputeAutoRanges(d.m_Plot0, 0x300, evaluator, d.m_Graphs));
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_YAxes[0].m_Min, 0.5);
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_YAxes[0].m_Max, 2000);
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_XAxes[0].m_Min, 2);
    EXPECT_DOUBLE_EQ(d.m_Plot0.m_XAxes[0].m_Max, 3);
}
