// SPDX-License-Identifier: GPL-3.0-or-later
// The exponential through three points: its text, read back at the points,
// and the point sets it refuses.
#include "approx/ThreePointExponential.h"
#include "FormulaValue.h"
#include "base/ZahlFormatObj.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks a curve of the form A + B*exp(k*(x - X1)) laid through three equally spaced points. The
// function receives only X1 and X2, because the spacing fixes the third X. Its text is evaluated
// at all three points, then checked for its fixed parts, and an empty text counts as a refusal.
std::string Ascii(const RVPStr& text)
{
    std::string out;
    for (const char16_t c : text.View())
        out += static_cast<char>(c);
    return out;
}

TEST(ThreePointExponential, GoesThroughTheThreePoints)
{
    struct Case {
        double x1, x2, y1, y2, y3;
    };
    // With q = (y3 - y2)/(y2 - y1), B is (y2 - y1)/(q - 1) and A is y1 - B. The second row has
    // differences -4 and -2, so q = 0.5, B = 8 and A = 2.
    const Case cases[] = {
        {0, 1, 3, 5, 9}, // 1 + 2*2^x
        {2, 4, 10, 6, 4}, // falling towards 2
        {-3, -1, -1, -4, -13}, // negative X and Y
    };
    const ZahlFormatObj format;
    for (const Case& c : cases) {
        // The mode affects how numbers are written, so both texts must evaluate to the same
        // points.
        for (const int mode : {kNumShort, kNumEngineering}) {
            const RVPStr formula = ThreePointExponential(c.x1, c.x2, c.y1, c.y2, c.y3, format, mode);
            ASSERT_FALSE(formula.IsEmpty()) << c.x1 << " mode " << mode;
            const double x3 = c.x2 + (c.x2 - c.x1);
            EXPECT_NEAR(ValueAt(formula, c.x1), c.y1, 1e-2) << Ascii(formula);
            EXPECT_NEAR(ValueAt(formula, c.x2), c.y2, 1e-2) << Ascii(formula);
            EXPECT_NEAR(ValueAt(formula, x3), c.y3, 1e-2) << Ascii(formula);
        }
    }
}

TEST(ThreePointExponential, TextShape)
{
    const ZahlFormatObj format;
    // Only the start is compared, since the factor in the exponent, ln 2, has no short exact form.
    EXPECT_EQ(Ascii(ThreePointExponential(0, 1, 3, 5, 9, format, kNumShort)).rfind("1+2*exp(", 0), 0u);
    // X1 = 0 writes "x+0", never "x+-0"; X1 = 2 writes "x-2".
    EXPECT_NE(Ascii(ThreePointExponential(0, 1, 3, 5, 9, format, kNumShort)).find("*(x+0))"), std::string::npos);
    EXPECT_NE(Ascii(ThreePointExponential(2, 4, 10, 6, 4, format, kNumShort)).find("*(x-2))"), std::string::npos);
}

TEST(ThreePointExponential, RefusesPointsWithoutAnExponential)
{
    struct Case {
        const char* why;
        double x1, x2, y1, y2, y3;
    };
    // Equal differences make q = 1, which leaves no growth and a zero divisor. Differences of 1
    // and -1 make q = -1, which has no real logarithm. For the near misses, 0.1 % of 2 is 0.002,
    // so 2.0019 and 1.9981 still count as a line.
    const Case cases[] = {
        {"on a line", 0, 1, 0, 1, 2},
        {"nearly on a line", 0, 1, 0, 1, 2.0019},
        {"nearly on a line below", 0, 1, 0, 1, 1.9981},
        {"all equal", 0, 1, 4, 4, 4},
        {"X1 = X2", 1, 1, 0, 1, 5},
        {"no positive ratio", 0, 1, 0, 1, 0},
        {"overflow", 0, 1, 0, 1e200, 1e300},
    };
    const ZahlFormatObj format;
    for (const Case& c : cases)
        EXPECT_TRUE(ThreePointExponential(c.x1, c.x2, c.y1, c.y2, c.y3, format, kNumShort).IsEmpty()) << c.why;
    // Just outside the 0.1 % band the points fit.
    EXPECT_FALSE(ThreePointExponential(0, 1, 0, 1, 2.0021, format, kNumShort).IsEmpty());
}

} // namespace
