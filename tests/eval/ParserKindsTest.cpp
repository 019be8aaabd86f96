// SPDX-License-Identifier: GPL-3.0-or-later
// What the real and the complex evaluator compute differently.
#include "EvalTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace evaltest;

namespace {

constexpr double kPi = std::numbers::pi;

// One failing expression: the text, the value X takes, and the error code evaluation must end
// with.
struct CodeCase {
    const char16_t* text;
    // Matters where the result depends on X: XC(1) gives 101 at X = 1 in the real evaluator, but
    // 103 at X = 0 in the complex one.
    double x;
    int code;
};

// One expression that must succeed, with the real and imaginary part expected at that X.
struct ComplexCase {
    const char16_t* text;
    double x;
    double re;
    double im;
};

} // namespace

TEST(RealParser, FailuresOfTheRealField)
{
    // A result that needs an imaginary part gives 101, as J and XC(1) do, and so does the overflow
    // of EXP(1000). Arguments outside a function's real domain give 108, the logarithm's pole 109,
    // and the zero divisor in XC(0) 103.
    const CodeCase cases[] = {
        {u"J", 0, 101},         {u"SQT(-1)", 0, 108},   {u"LN(0)", 0, 109},     {u"(-8)^(1/3)", 0, 108},
        {u"EXP(1000)", 0, 101}, {u"ASIN(2)", 0, 108},   {u"XC(1)", 1, 101},     {u"XC(0)", 1, 103},
        {u"XL(1)", 1, 101},     {u"CPX(1, 2)", 0, 101}, {u"XCF(1, 0)", 0, 103}, {u"POLDEG(-1)", 0, 101},
        {u"CTI(1)", 0, 101},
    };
    for (const CodeCase& c : cases) {
        // The compiled and the reading evaluation must report the same code, so each text runs
        // both ways.
        for (bool compiled : {true, false}) {
            SCOPED_TRACE(U8(c.text) + (compiled ? " compiled" : " read"));
            EXPECT_EQ(RunText<ParserBaseObj<double>>(c.text, c.x, true, compiled).error.m_code, c.code);
        }
    }
    // Functions with complex results are accepted here as long as the imaginary part is zero: 0 +
    // 2 + 3 = 5.
    EXPECT_EQ(RunText<ParserBaseObj<double>>(u"XL(0)+CPX(2, 0)+POLRAD(3)", 1).value.m_re, 5.0);
}

// A y with an imaginary part cannot enter the real evaluator: it fails with
// 101 and nothing is thrown to the caller.
TEST(RealParser, ComplexYFailsWithoutThrowing)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, {{u"[t]", u"", u"Y+1"}});
    parser.SetFunctionList(&list);
    // Declared outside the macro, because EXPECT_NO_THROW runs its statement in a block of its
    // own.
    Outcome out;
    EXPECT_NO_THROW(out = EvalEntry(parser, list, 1, 0.0, true, Cpx(1.0, 1.0)));
    EXPECT_FALSE(out.returned);
    EXPECT_EQ(out.error.m_code, 101);
    // The same parser must work again after the failure: Y = 2 with no imaginary part gives 2 + 1
    // = 3.
    EXPECT_EQ(EvalEntry(parser, list, 1, 0.0, true, Cpx(2.0, 0.0)).value.m_re, 3.0);
}

// A failure inside a called entry names that entry and its own position.
TEST(RealParser, FailureInsideCalledEntry)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, {{u"[a]", u"", u"SQT(X-5)"}, {u"[b]", u"", u"1+[a]"}});
    parser.SetFunctionList(&list);
    // Entries count from 1, so this evaluates [b], which calls [a] with X = 0 and reaches the root
    // of -5.
    const Outcome out = EvalEntry(parser, list, 2, 0.0);
    EXPECT_EQ(out.error.m_code, 108);
    EXPECT_EQ(out.error.m_function, 1);
    // Position 8 lies just behind the closing bracket of SQT(X-5); the caller's text 1+[a] has
    // only 5 characters.
    EXPECT_EQ(out.error.m_position, 8);
    EXPECT_EQ(list.Index(), 1);
}

TEST(ComplexParser, Values)
{
    const double twoPi = 2 * kPi;
    // MAX and MIN work on each part separately: MAX(1+5*J, 2) takes max(1, 2) = 2 and max(5, 0) =
    // 5. POLDEG and POLRAD return the magnitude as real part and the angle as imaginary part, and
    // KRTDEG turns that back. A true comparison yields 1. XL(0.001) at X = 1000 is 2 pi * 1000 *
    // 0.001 = 2 pi, purely imaginary.
    const ComplexCase cases[] = {
        {u"J*J", 0, -1, 0},
        {u"(1+J)/(1-J)", 0, 0, 1},
        {u"(2+J) = (2+J)", 0, 1, 0},
        {u"(2+J) < (3-5*J)", 0, 1, 0},
        {u"(2+J) <> (2-J)", 0, 1, 0},
        {u"XC(0.000001)", 1000, 0, -159.15494309189535},
        {u"XL(0.001)", 1000, 0, twoPi},
        {u"XLF(0.001, 1000)", 0, 0, twoPi},
        {u"CPX(1, 2)", 0, 1, 2},
        {u"CPX(1+J, 2)", 0, 1, 2},
        {u"MAX(1+5*J, 2)", 0, 2, 5},
        {u"MIN(1+5*J, 2)", 0, 1, 0},
        {u"ABS(3+4*J)", 0, 5, 0},
        {u"DB(3+4*J)", 0, 20 * std::log10(5.0), 0},
        {u"ANG(J)", 0, 90, 0},
        {u"ARG(-1)", 0, kPi, 0},
        {u"CTI(J)", 1, -0.25, 0},
        {u"POLDEG(-J)", 0, 1, -90}, // the angle in a's quadrant
        {u"POLRAD(-J)", 0, 1, -kPi / 2},
        {u"POLDEG(-1)", 0, 1, 180},
        {u"POLDEG(0)", 0, 0, 90}, // on the imaginary axis: 90 degrees
        {u"POLRAD(0*J)", 0, 0, kPi / 2},
        {u"KRTDEG(POLDEG(1+J))", 0, 1, 1},
        {u"ASIN(2*J)", 0, 0, std::log(2 + std::sqrt(5.0))},
        {u"INT(-2.5-0.5*J)", 0, -2, 0},
        {u"SQRT(-4)", 0, 0, 2},
        {u"LN(-1)", 0, 0, kPi},
        {u"EXP(J*PI)", 0, -1, 0},
        {u"SQR(1+J)", 0, 0, 2},
        {u"J^2", 0, -1, 0},
        {u"0^(1+J)", 0, 0, 0},
        {u"2^3", 0, 8, 0},
        {u"IM(2-3*J)+RE(2-3*J)", 0, -1, 0},
        {u"ATAN(0.5*J)", 0, 0, 0.5 * std::log(3.0)},
        {u"ARTANH(J)", 0, 0, kPi / 4},
        {u"CDV(J, J)", 0, 0.5, 0},
        {u"(1+J)|(1+J)", 0, 0.5, 0.5},
    };
    for (const ComplexCase& c : cases) {
        SCOPED_TRACE(U8(c.text));
        const Outcome out = RunText<ParserBaseObj<Cpx>>(c.text, c.x);
        EXPECT_EQ(out.error.m_code, 0);
        // A tolerance is needed because rounding leaves tiny remainders, as in EXP(J*PI), whose
        // imaginary part need not come out as exactly 0.
        EXPECT_NEAR(out.value.m_re, c.re, 1e-9);
        EXPECT_NEAR(out.value.m_im, c.im, 1e-9);
    }
}

TEST(ComplexParser, Failures)
{
    // Code 102 marks a complex argument where the function needs a real one. ASIN takes 2*J but
    // not 1+J. LN(0) gives 101 here, not the real evaluator's 109, and J|-J fails because the two
    // operands sum to zero.
    const CodeCase cases[] = {
        {u"1/(0*J)", 0, 103},      {u"XC(CPX(1, 1))", 1, 102}, {u"XC(1)", 0, 103},       {u"SGN(J)", 0, 102},
        {u"ODD(J)", 0, 102},       {u"FAC(J)", 0, 102},        {u"IF(J, 1, 2)", 0, 102}, {u"ASIN(1+J)", 0, 102},
        {u"ARCOSH(J)", 0, 102},    {u"XCF(J, 1)", 0, 102},     {u"LN(0)", 0, 101},       {u"J|-J", 0, 101},
        {u"0^J", 0, 101}, // zero to a power with no positive real part has no value
        {u"(0*J)^(-1+J)", 0, 101},
    };
    for (const CodeCase& c : cases) {
        for (bool compiled : {true, false}) {
            SCOPED_TRACE(U8(c.text) + (compiled ? " compiled" : " read"));
            EXPECT_EQ(RunText<ParserBaseObj<Cpx>>(c.text, c.x, true, compiled).error.m_code, c.code);
        }
    }
}

// An infinity (from an overflowing product, the complex logarithm of 0) is
// out of the domain of the trigonometric functions, reading the text or not
// (the real logarithm of 0 fails as a pole before).
TEST(ComplexParser, InfinityOutOfTrigonometricDomain)
{
    struct Case {
        const char16_t* text;
        int complexCode;
        int realCode;
    };
    // 10^200*10^200 would be 10^400, beyond the range of double, so both evaluators see an
    // infinity. The trailing *2 and +1 check that later operations do not hide the failure.
    const Case cases[] = {
        {u"SIN(LN(0))", 108, 109},
        {u"COS(LN(0))*2", 108, 109},
        {u"SIN(10^200*10^200)", 108, 108},
        {u"TAN(-10^200*10^200)+1", 108, 108},
    };
    for (const Case& c : cases) {
        for (bool compiled : {true, false}) {
            SCOPED_TRACE(U8(c.text) + (compiled ? " compiled" : " read"));
            EXPECT_EQ(RunText<ParserBaseObj<Cpx>>(c.text, 0.0, true, compiled).error.m_code, c.complexCode);
            EXPECT_EQ(RunText<ParserBaseObj<double>>(c.text, 0.0, true, compiled).error.m_code, c.realCode);
        }
    }
}

TEST(ComplexParser, ComplexYAndCachedValues)
{
    ParserBaseObj<Cpx> parser;
    FunctionArrObj list;
    Fill(list, {{u"[z]", u"", u"3+4*J"}, {u"[t]", u"", u"Y*[z]"}});
    parser.SetFunctionList(&list);
    // With Y = J the product is J*(3+4*J) = -4+3*J; these small whole numbers are exact in double,
    // so equality is compared without a tolerance.
    const Outcome out = EvalEntry(parser, list, 2, 0.0, false, Cpx(0.0, 1.0));
    EXPECT_EQ(out.error.m_code, 0);
    EXPECT_EQ(out.value, Cpx(-4.0, 3.0));
    // Repeating the call on the same parser and list must give the identical value, whatever was
    // kept of [z] from the first run.
    EXPECT_EQ(EvalEntry(parser, list, 2, 0.0, false, Cpx(0.0, 1.0)).value, Cpx(-4.0, 3.0));
}
