// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/BruchRec.h"
#include "base/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks in-place reduction of a fraction held as two doubles, and multiplying or dividing two
// such fractions. Each row of the table goes through ReduceFraction alone; infinite, not-a-number
// and huge parts have tests of their own. The CombineFractions cases expect results that are
// already reduced, so they also depend on the reduction being right.
struct ReduceCase {
    double value;
    double denominator;
    double reducedValue;
    double reducedDenominator;
};

// Signs stay on the part that had them: 6/-4 shares 2 and becomes 3/-2. The last row shares 2e15;
// both its numbers lie below 2^53, so doubles hold them exactly.
const ReduceCase kReduceTable[] = {
    {6, 4, 3, 2},
    {-6, 4, -3, 2},
    {6, -4, 3, -2},
    {12, 18, 2, 3},
    {7, 3, 7, 3},
    {1, 5, 1, 5},
    {0, 5, 0, 1},
    {6, 0, 1, 1}, // every number divides 0: the value ends as its sign
    {-6, 0, -1, 1},
    {1, 0, 1, 1},
    {2.5, 5, 2.5, 5}, // only whole numbers are reduced
    {6, 1.5, 6, 1.5},
    // Large numerators: reduced at once, never by counting up to them.
    {999999999999989.0, 3, 999999999999989.0, 3},
    {4e15, 6e15, 2, 3},
};

class ReduceFractionTable : public ::testing::TestWithParam<ReduceCase> { };

TEST_P(ReduceFractionTable, DividesByTheGreatestCommonDivisor)
{
    const ReduceCase& c = GetParam();
    BruchRec f;
    f.m_Value = c.value;
    f.m_Denominator = c.denominator;
    ReduceFraction(f);
    EXPECT_DOUBLE_EQ(f.m_Value, c.reducedValue);
    EXPECT_DOUBLE_EQ(f.m_Denominator, c.reducedDenominator);
}

INSTANTIATE_TEST_SUITE_P(Table, ReduceFractionTable, ::testing::ValuesIn(kReduceTable));

TEST(ReduceFraction, InfiniteAndNotANumberPartsAreLeftAlone)
{
    BruchRec f;
    f.m_Value = std::numeric_limits<double>::infinity();
    f.m_Denominator = 4;
    ReduceFraction(f);
    EXPECT_EQ(f.m_Value, std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.m_Denominator, 4);
    f.m_Value = 6;
    // Only the value is compared afterwards, since a NaN is unequal even to itself.
    f.m_Denominator = std::numeric_limits<double>::quiet_NaN();
    ReduceFraction(f);
    EXPECT_EQ(f.m_Value, 6);
}

TEST(ReduceFraction, HugeWholeNumbersKeepTheirRatio)
{
    BruchRec f;
    f.m_Value = 1e300;
    f.m_Denominator = 1e299;
    ReduceFraction(f);
    // Some common factor must go, but 10/1 is not demanded: neither power of ten is exact as a
    // double, so only the ratio is compared.
    EXPECT_LT(f.m_Value, 1e300);
    EXPECT_DOUBLE_EQ(f.m_Value / f.m_Denominator, 10.0);
}

TEST(CombineFractions, MultipliesAndDividesThenReduces)
{
    const ZahlFormatObj format;
    const auto make = [](double v, double d) {
        BruchRec r;
        r.m_Value = v;
        r.m_Denominator = d;
        return r;
    };
    // A zero product is reduced too: 5/2 * 0/1 gives 0/2, which ends as 0/1.
    const struct {
        BruchRec a, b;
        char16_t op;
        double value, denominator;
    } cases[] = {
        {make(2, 3), make(3, 4), u'*', 1, 2}, // 6/12
        {make(2, 3), make(3, 4), u'/', 8, 9}, // 2*4 / 3*3
        {make(3, 1), make(-6, 1), u'/', 1, 2}, // the divisor's sign is dropped
        {make(5, 2), make(0, 1), u'*', 0, 1},  {make(4, 1), make(2, -8), u'*', 1, 1}, // 8 / (1*|-8|)
    };
    for (const auto& c : cases) {
        BruchRec out;
        EXPECT_TRUE(format.CombineFractions(c.a, c.b, out, c.op));
        EXPECT_DOUBLE_EQ(out.m_Value, c.value);
        EXPECT_DOUBLE_EQ(out.m_Denominator, c.denominator);
    }
    // The result may replace an operand.
    BruchRec a = make(2, 3);
    // 18/12 reduces to 3/2; clearing the output before reading the operands would lose the 2/3.
    format.CombineFractions(a, make(9, 4), a, u'*');
    EXPECT_DOUBLE_EQ(a.m_Value, 3);
    EXPECT_DOUBLE_EQ(a.m_Denominator, 2);
}

} // namespace
