// SPDX-License-Identifier: GPL-3.0-or-later
// Points taken from a graph's values: which indices, and the point text.
#include "approx/GraphPointPicker.h"
#include "approx/FuGenObj.h"
#include "base/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GraphPointPicker, SpreadsThePicksFromFirstToLast)
{
    struct Case {
        int n, k;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {11, 5, {0, 3, 5, 8, 10}}, // 2.5 and 7.5 round up
        {11, 2, {0, 10}},
        {5, 5, {0, 1, 2, 3, 4}},
        {3, 10, {0, 1, 2}}, // more wanted than there are
        {100, 3, {0, 50, 99}}, // 49.5 rounds up
        {2, 2, {0, 1}},
        {1, 10, {}}, // one point: nothing to fit
        {10, 1, {}},
        {10, 0, {}},
        {0, 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphPickIndices(c.n, c.k), c.indices) << c.n << " points, " << c.k << " wanted";
}

TEST(GraphPointPicker, TextReadsBackAsTheSamePoints)
{
    const double x[] = {0, 0.5, 1, 1.5, 2};
    const Cpx y[] = {Cpx(1, 9), Cpx(-2), Cpx(3.25), Cpx(4), Cpx(5)};
    NumListFormat german = DefaultNumListFormat;
    german.m_DecimalSeparator = u",";
    german.m_ListSeparator = u";";
    for (const NumListFormat& format : {DefaultNumListFormat, german}) {
        const ZahlFormatObj numbers(format);
        const RVPStr text = GraphPointText(x, y, {0, 2, 4}, numbers);
        FuGenObj fit(format);
        ASSERT_TRUE(fit.ReadPoints(text.Buffer()));
        ASSERT_EQ(fit.Points().Count(), 3);
        EXPECT_EQ(fit.Points().m_X, (std::vector<double>{0, 1, 2}));
        EXPECT_EQ(fit.Points().m_Y, (std::vector<double>{1, 3.25, 5})); // real parts only
        EXPECT_EQ(text.View().back(), u' ');
    }
}

} // namespace
