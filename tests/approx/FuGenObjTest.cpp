// SPDX-License-Identifier: GPL-3.0-or-later
// The approximation functions as tables: points in, formula text out, and
// the text read back by the evaluator at the points.
#include "approx/FuGenObj.h"
#include "FormulaValue.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Each test hands small tables of points, texts or stored numbers to FuGenObj and its helpers and
// compares what comes back with values that can be worked out by hand. WithPoints builds a fresh
// fit object per case, so no points carry over from one row to the next. Where the digits of a
// formula are not round, ValueAt evaluates the text at the data points instead of comparing
// characters. An empty formula means the fit was refused, which is a different result from "0",
// the zero function.
struct Point {
    double x, y;
};

FuGenObj WithPoints(const std::vector<Point>& points)
{
    FuGenObj fit(DefaultNumListFormat);
    std::vector<double> x, y;
    for (const Point& p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    // Both vectors were filled in step, so index i in each belongs to the same point; they are
    // moved from here and must not be read afterwards.
    fit.SetPoints(std::move(x), std::move(y));
    return fit;
}

std::string Utf8(const RVPStr& text)
{
    std::string out;
    for (const char16_t c : text.View())
        out += static_cast<char>(c); // the formulas are ASCII but for the micro prefix
    return out;
}

// ---- Reading points -------------------------------------------------------

struct ReadCase {
    const char16_t* text;
    // Expected return of ReadPoints. In this table it is false whenever fewer than two points were
    // kept.
    bool read;
    // Points expected to stay in the object, checked even when the read reports false: "1,2" fails
    // yet leaves (1, 2) behind.
    std::vector<Point> points;
};

TEST(FuGenObjRead, PairsAreSeparatedByBlanksAndTheListSeparator)
{
    const ReadCase cases[] = {
        {u"0,1 1,3 2,7", true, {{0, 1}, {1, 3}, {2, 7}}},
        {u"  1 ,, 2   3 , 4  ", true, {{1, 2}, {3, 4}}}, // any run of blanks and separators
        {u"1,2 -3.5,4e2", true, {{1, 2}, {-3.5, 400}}},
        {u"1,2 3,x 5,6", false, {{1, 2}}}, // stops at the pair that does not read
        {u"1,2 3,4 5", true, {{1, 2}, {3, 4}}}, // a lone X is no point
        {u"1,2", false, {{1, 2}}},
        {u"", false, {}},
        {u"a,b", false, {}},
    };
    for (const ReadCase& c : cases) {
        FuGenObj fit(DefaultNumListFormat);
        EXPECT_EQ(fit.ReadPoints(c.text), c.read) << Utf8(RVPStr(c.text));
        // The count has to match before the loop below, which indexes m_X and m_Y by the expected
        // size.
        ASSERT_EQ(fit.Points().Count(), static_cast<int>(c.points.size())) << Utf8(RVPStr(c.text));
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_DOUBLE_EQ(fit.Points().m_X[i], c.points[i].x);
            EXPECT_DOUBLE_EQ(fit.Points().m_Y[i], c.points[i].y);
        }
    }
}

TEST(FuGenObjRead, UsesTheDocumentsSeparators)
{
    NumListFormat german = DefaultNumListFormat;
    // The comma separates values in the default format, so the list separator has to change with
    // it. "0,5;1 1,5;2,25" then reads as (0.5, 1) and (1.5, 2.25).
    german.m_DecimalSeparator = u",";
    german.m_ListSeparator = u";";
    FuGenObj fit(german);
    ASSERT_TRUE(fit.ReadPoints(u"0,5;1 1,5;2,25"));
    EXPECT_DOUBLE_EQ(fit.Points().m_X[1], 1.5);
    EXPECT_DOUBLE_EQ(fit.Points().m_Y[1], 2.25);
}

// ---- Gaussian elimination ---------------------------------------------------

TEST(FuGenObjGauss, SolvesWithPivotingAndRefusesSingularSystems)
{
    // 0*a + 1*b = 2, 1*a + 1*b = 3: a zero first pivot needs a row swap.
    std::vector<std::vector<double>> m = {{0, 1, 0}, {1, 1, 0}, {2, 3, 0}};
    // The outer index is the column and the inner one the row: m[0] holds the factors of a, m[1]
    // those of b, m[2] the right sides. The third slot of each unknown's column receives its
    // solution, here a = 1 and b = 2.
    ASSERT_TRUE(FuGenObj::GaussElimination(m, 2));
    EXPECT_DOUBLE_EQ(m[0][2], 1);
    EXPECT_DOUBLE_EQ(m[1][2], 2);

    std::vector<std::vector<double>> singular = {{1, 2, 0}, {2, 4, 0}, {3, 6, 0}};
    // The second equation is twice the first, a + 2b = 3, so infinitely many pairs solve it and
    // none is picked.
    EXPECT_FALSE(FuGenObj::GaussElimination(singular, 2));

    // 1e-300 * a = 1e300: the solution overflows.
    std::vector<std::vector<double>> overflow = {{1e-300, 0, 0}, {0, 1, 0}, {1e300, 1, 0}};
    // The quotient would be 1e600, far beyond the largest double of about 1.8e308, and must be
    // reported as a failure rather than returned as infinity.
    EXPECT_FALSE(FuGenObj::GaussElimination(overflow, 2));
}

// ---- Interpolation polynomial -----------------------------------------------

struct FormulaCase {
    std::vector<Point> points;
    const char* formula; // "" when refused
};

// Powers rise from left to right, zero terms vanish and a factor of 1 is not written, so (0, 5),
// (1, 4) gives "5-x". Equal X values are refused even when they are not neighbours in the list.
TEST(FuGenObjPolynomial, FormulaTexts)
{
    const FormulaCase cases[] = {
        {{{0, 1}, {1, 3}, {2, 7}}, "1+x+x^2"},
        {{{0, 0}, {1, 3}, {2, 8}}, "+2*x+x^2"}, // constant 0: the sign of the next term leads
        {{{0, 5}, {1, 4}}, "5-x"},
        {{{0, 0}, {1, 0}, {2, 0}}, "0"}, // every coefficient 0: the zero function
        {{{1, 1}, {1, 2}}, ""}, // two equal X values
        {{{1, 1}, {2, 2}, {1, 3}}, ""},
    };
    for (const FormulaCase& c : cases)
        EXPECT_EQ(Utf8(WithPoints(c.points).InterpolationPolynomial()), c.formula);
}

TEST(FuGenObjPolynomial, PassesThroughEveryPoint)
{
    // Five points with uneven spacing need a polynomial of degree up to four, whose coefficients
    // are not round, so only its values are compared.
    const std::vector<Point> points = {{-2, 3}, {-0.5, -1}, {1, 2.5}, {2, 0}, {4, 7}};
    const RVPStr formula = WithPoints(points).InterpolationPolynomial();
    ASSERT_FALSE(formula.IsEmpty());
    for (const Point& p : points)
        EXPECT_NEAR(ValueAt(formula, p.x), p.y, 1e-4) << Utf8(formula) << " at " << p.x;
}

// ---- Least squares ----------------------------------------------------------

TEST(FuGenObjLeastSquares, LinearAndQuadraticCoefficients)
{
    struct Case {
        std::vector<Point> points;
        bool quadratic;
        bool solved;
        // Coefficients of a*x^2 + b*x + c; a straight line must report a = 0.
        double a, b, c;
    };
    // The second row by hand: the means are 1.5 and 0.5, the sum of products of deviations is 1
    // and that of squared X deviations 5, so the slope is 0.2 and the intercept 0.5 - 0.2*1.5 =
    // 0.2.
    const Case cases[] = {
        {{{0, 1}, {1, 3}, {2, 5}}, false, true, 0, 2, 1},
        {{{0, 0}, {1, 1}, {2, 0}, {3, 1}}, false, true, 0, 0.2, 0.2},
        {{{1, 1}, {1, 2}, {1, 3}}, false, false, 0, 0, 0}, // every X the same
        {{{0.1, 1}, {0.1, 2}, {0.1, 3}}, false, false, 0, 0, 0}, // the same, with rounding
        // X symmetric about 0: the closed form divided by the zero sum of x^3.
        {{{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}}, true, true, 1, 0, 0},
        {{{-2, 5}, {-1, 2}, {0, 1}, {1, 2}, {2, 5}}, true, true, 1, 0, 1},
        {{{0, 1}, {1, 0}, {2, 3}, {3, 10}}, true, true, 2, -3, 1},
        {{{1000, 1}, {1001, 0}, {1002, 1}, {1003, 4}}, true, true, 1, -2002, 1002001}, // (x-1001)^2,
        {{{1, 1}, {1, 2}, {2, 3}, {2, 4}}, true, false, 0, 0, 0}, // two distinct X fit no parabola
        {{{0, 1}, {1, 2}}, true, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a coefficient the solver forgets to set shows up, above all a in
        // the linear case.
        double a = -99, b = -99, cc = -99;
        const bool solved = WithPoints(c.points).LeastSquares(a, b, cc, c.quadratic);
        EXPECT_EQ(solved, c.solved) << "first X " << c.points[0].x;
        // Coefficients are compared only when a solution was both expected and found; a mismatch
        // has already been reported above.
        if (!solved || !c.solved)
            continue;
        // The bound grows with the coefficient and never drops below 1e-6. For the parabola around
        // 1001, c is 1002001, which allows an error of about 1.
        const double tolerance = 1e-6 * std::max(1.0, std::fabs(c.c));
        EXPECT_NEAR(a, c.a, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-6 * std::max(1.0, std::fabs(c.b)));
        EXPECT_NEAR(cc, c.c, tolerance);
    }
}

TEST(FuGenObjLeastSquares, LogShift)
{
    struct Case {
        std::vector<double> values;
        double shift;
    };
    // The expected shift is 0 when all values are positive, otherwise 1.01 times the size of the
    // lowest value but at least 1e-12: -2 gives 2.02, while -1e-13 gives 1e-12.
    const Case cases[] = {
        {{1, 2, 3}, 0}, {{-2, 1, 3}, 2.02}, {{0, 1}, 1e-12}, {{-1e-13, 1}, 1e-12}, {{-1e-12, 1}, 1.01e-12},
    };
    for (const Case& c : cases) {
        // LogShift replaces the values by their logarithms in place, so it works on a copy and the
        // row keeps the originals for the comparison.
        std::vector<double> values = c.values;
        const double shift = FuGenObj::LogShift(values);
        EXPECT_DOUBLE_EQ(shift, c.shift);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_DOUBLE_EQ(values[i], std::log(c.shift + c.values[i]));
    }
}

// ---- Regression formulas ----------------------------------------------------

struct RegressionCase {
    int type;
    std::vector<Point> points;
    const char* formula;
};

// Unlike the interpolation text, powers fall from left to right and a factor of 1 stays visible.
// Zero terms still vanish: the points on y = x give the logarithmic fit slope 1 and intercept 0,
// hence "e^(+1*lnx)".
TEST(FuGenObjRegression, FormulaTexts)
{
    const RegressionCase cases[] = {
        {kApproxLinear, {{0, 1}, {1, 2}, {2, 3}}, "+1*x+1"}, // a slope of 1 is still written
        {kApproxLinear, {{0, 3}, {1, 1}, {2, -1}}, "-2*x+3"},
        {kApproxLinear, {{0, 0}, {1, 0}, {2, 0}}, "0"},
        {kApproxLinear, {{1, 1}, {1, 2}}, ""},
        {kApproxQuadratic, {{-2, 4}, {-1, 1}, {0, 0}, {1, 1}, {2, 4}}, "1*x^2"},
        {kApproxQuadratic, {{-1, 0}, {0, 0}, {1, 0}}, "0"},
        {kApproxPower, {{1, 1}, {2, 2}, {4, 4}}, "e^(+1*lnx)"}, // all X positive: "ln" right before "x"
        {kApproxExponential, {{0, 1}, {1, 1}, {2, 1}}, "e^(0)"}, // every coefficient 0
        {kApproxPolynomial, {{0, 1}, {1, 2}}, ""}, // no regression type
        {kApproxThreePointExponential, {{0, 1}, {1, 2}}, ""},
    };
    for (const RegressionCase& c : cases)
        EXPECT_EQ(Utf8(WithPoints(c.points).RegressionFormula(c.type)), c.formula) << "type " << c.type;
}

TEST(FuGenObjRegression, ShiftsAppearInTheText)
{
    // Y down to -2: shifted by 2.02 before the logarithm, subtracted after.
    const RVPStr exponential = WithPoints({{0, -2}, {1, 0}, {2, 3}, {3, 9}}).RegressionFormula(kApproxExponential);
    const std::string text = Utf8(exponential);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix.
    EXPECT_EQ(text.rfind("e^(", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 6), ")-2.02") << text;

    // X down to -1: the power fit takes the logarithm of x + 1.01.
    const RVPStr power = WithPoints({{-1, 1}, {0, 2}, {1, 3}, {2, 5}}).RegressionFormula(kApproxPower);
    // The shift is 1.01 times 1, which leaves 0.01 under the logarithm at x = -1. It belongs to X,
    // so it stands inside the logarithm.
    EXPECT_NE(Utf8(power).find("*ln(x+1.01)"), std::string::npos) << Utf8(power);
}

TEST(FuGenObjRegression, FormulasEvaluateNearTheirData)
{
    struct Case {
        int type;
        std::vector<Point> points;
        double tolerance;
    };
    // Samples f without noise at positive X. The exponential and power samples are positive too,
    // so no shift is needed and their logarithms lie exactly on a line.
    auto exact = [](auto f) {
        std::vector<Point> points;
        for (double x : {0.5, 1.0, 2.0, 3.0, 4.5})
            points.push_back({x, f(x)});
        return points;
    };
    const Case cases[] = {
        {kApproxLinear, exact([](double x) { return 1.5 * x - 2; }), 1e-3},
        {kApproxQuadratic, exact([](double x) { return 0.5 * x * x - x + 3; }), 1e-3},
        {kApproxExponential, exact([](double x) { return 2 * std::exp(0.5 * x); }), 1e-2},
        {kApproxPower, exact([](double x) { return 3 * std::pow(x, 1.5); }), 1e-2},
    };
    // The tolerance is relative once |y| exceeds 1: the exponential reaches about 18.98 at x =
    // 4.5, so 1e-2 permits an error of about 0.19 there.
    for (const Case& c : cases) {
        const RVPStr formula = WithPoints(c.points).RegressionFormula(c.type);
        ASSERT_FALSE(formula.IsEmpty()) << "type " << c.type;
        for (const Point& p : c.points)
            EXPECT_NEAR(ValueAt(formula, p.x), p.y, c.tolerance * std::max(1.0, std::fabs(p.y)))
                << Utf8(formula) << " at " << p.x;
    }
}

TEST(FuGenObjType, UnknownStoredTypesArePolynomials)
{
    // Stored numbers outside the known types, negative ones included, must map to a valid
    // enumerator.
    const std::pair<int, ApproximationType> cases[] = {
        {0, kApproxPolynomial}, {1, kApproxThreePointExponential}, {5, kApproxQuadratic},
        {6, kApproxPolynomial}, {-1, kApproxPolynomial},           {32767, kApproxPolynomial},
    };
    for (const auto& [stored, type] : cases)
        EXPECT_EQ(ApproximationTypeOf(stored), type) << stored;
}

} // namespace
