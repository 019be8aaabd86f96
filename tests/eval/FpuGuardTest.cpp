// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FpuGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

namespace {

// Runs one library call under its own guard and returns the error recorded for it. The order
// matters: BeginMathCall comes before f, NoteMathFlags straight after it, and the result is read
// while the guard still lives, since its end puts the caller's flags back.
MathError Call(double (*f)(double), double a)
{
    FpuGuard guard;
    BeginMathCall();
    // The volatile result keeps the compiler from dropping a call whose value nobody uses, which
    // would leave no flags to note.
    volatile double r = f(a);
    (void)r;
    NoteMathFlags();
    return RecordedMathError();
}

// std::exp is an overload set; the wrappers give Call a plain double(double) function to point to.
double Exp(double a)
{
    return std::exp(a);
}
double Log(double a)
{
    return std::log(a);
}
double Sqrt(double a)
{
    return std::sqrt(a);
}

} // namespace

TEST(FpuGuard, LibraryFlagsBecomeRecords)
{
    EXPECT_EQ(Call(Sqrt, -1.0), MathError::Domain);
    EXPECT_EQ(Call(Log, 0.0), MathError::Singularity);
    // e^1000 lies far above the largest double, about 1.8e308, so the result is infinite and the
    // overflow flag goes up.
    EXPECT_EQ(Call(Exp, 1000.0), MathError::Overflow);
    EXPECT_EQ(Call(Exp, -1000.0), MathError::None); // underflow is silent
    EXPECT_EQ(Call(Sqrt, 4.0), MathError::None);
}

// The library calls as the evaluator makes them, inlined, of values the
// compiler cannot see: each error is recorded, also when a flag from
// earlier arithmetic is up (then the call is made a second time).
TEST(FpuGuard, GuardedInlineCallsRecordTheirErrors)
{
    struct Case {
        // Selects the call in the switch below: 0 sin, 1 cos, 2 tan, 3 log, 4 exp, otherwise sqrt.
        int function;
        double argument;
        MathError error;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, inf, MathError::Domain},  {0, -inf, MathError::Domain},     {1, -inf, MathError::Domain},
        {2, inf, MathError::Domain},  {3, 0.0, MathError::Singularity}, {4, 1000.0, MathError::Overflow},
        {5, -1.0, MathError::Domain}, {0, 1.0, MathError::None},        {4, -1000.0, MathError::None},
    };
    for (bool flagUp : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.function) + " " + std::to_string(c.argument) + (flagUp ? " flag up" : ""));
            FpuGuard guard;
            // The record is cleared for each case, so an error found below can only come from this
            // case.
            ClearMathError();
            volatile double hidden = c.argument;
            const double a = hidden;
            if (flagUp) {
                volatile double big = 1e308;
                // 1e308 * 10 exceeds the double range. Cases that expect None, such as sin(1),
                // must not take this older flag for an error of their own.
                volatile double r = big * 10.0; // overflow flag, no record
                (void)r;
            }
            double r = 0.0;
            switch (c.function) {
            case 0:
                r = GuardedMathCall([a] { return std::sin(a); });
                break;
            case 1:
                r = GuardedMathCall([a] { return std::cos(a); });
                break;
            case 2:
                r = GuardedMathCall([a] { return std::tan(a); });
                break;
            case 3:
                r = GuardedMathCall([a] { return std::log(a); });
                break;
            case 4:
                r = GuardedMathCall([a] { return std::exp(a); });
                break;
            default:
                r = GuardedMathCall([a] { return std::sqrt(a); });
                break;
            }
            (void)r;
            EXPECT_EQ(RecordedMathError(), c.error);
            ClearMathError();
        }
    }
}

TEST(FpuGuard, FlagsDoNotLeakAndRecordIsPerThread)
{
    // Starts with no flags up, so that the check after the block sees only what the guard lets
    // out.
    std::feclearexcept(FE_ALL_EXCEPT);
    {
        FpuGuard guard;
        volatile double zero = 0.0;
        volatile double r = 1.0 / zero;
        (void)r;
        RecordMathError(MathError::Overflow);
        // Starts as Domain, so None can only have been written by the new thread, which must not
        // see the Overflow recorded on this one.
        MathError other = MathError::Domain;
        std::thread([&] { other = RecordedMathError(); }).join();
        EXPECT_EQ(other, MathError::None);
    }
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
    // Flags the caller had up stay up; an error flag raised and a rounding
    // mode set inside do not leak out.
    volatile double zero = 0.0;
    volatile double big = std::numeric_limits<double>::max();
    // Raises the divide-by-zero flag before the guard exists; it belongs to the caller and must
    // outlive the block.
    volatile double r = -1.0 / zero;
    {
        FpuGuard guard;
#ifdef KV_FPU_MXCSR
        _MM_SET_ROUNDING_MODE(_MM_ROUND_UP);
#else
        std::fesetround(FE_UPWARD);
#endif
        // Twice the largest double overflows, raising inside the guard a flag the caller did not
        // have.
        r = big * 2.0;
    }
    (void)r;
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0);
#ifdef KV_FPU_MXCSR
    EXPECT_EQ(_MM_GET_ROUNDING_MODE(), _MM_ROUND_NEAREST);
#else
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(FpuGuard, FitsInt)
{
    EXPECT_TRUE(FitsInt(3.0, 0, 10));
    // NaN compares false with both bounds, so a test that only looked for values outside them
    // would let it through.
    EXPECT_FALSE(FitsInt(std::nan(""), 0, 10));
    EXPECT_FALSE(FitsInt(std::numeric_limits<double>::infinity(), 0, 10));
    EXPECT_FALSE(FitsInt(1e12, -2147483647, 2147483647));
}

// A held guard masks every exception inside, also in guards nested in it,
// and only the outermost gives the caller's environment back, flags raised
// inside left out.
TEST(FpuGuard, HeldGuardNestsAndGivesBackTheCallersState)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_FALSE(FpuGuardHeld());
#ifdef KV_FPU_MXCSR
    // A set mask bit silences its exception; clearing this one makes a division by zero trap
    // unless a guard masks it again.
    _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK & ~_MM_MASK_DIV_ZERO);
#endif
    {
        const HeldFpuGuard outer;
        {
            const HeldFpuGuard inner;
            FpuGuard plain;
            EXPECT_TRUE(FpuGuardHeld());
        }
        // The inner guards have ended here, yet the outer one still holds.
        EXPECT_TRUE(FpuGuardHeld());
#ifdef KV_FPU_MXCSR
        EXPECT_EQ(_MM_GET_EXCEPTION_MASK(), _MM_MASK_MASK);
#endif
        volatile double zero = 0.0;
        volatile double r = 1.0 / zero; // masked: no trap
        (void)r;
    }
    EXPECT_FALSE(FpuGuardHeld());
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
#ifdef KV_FPU_MXCSR
    EXPECT_EQ(_MM_GET_EXCEPTION_MASK(), _MM_MASK_MASK & ~_MM_MASK_DIV_ZERO);
    // Masks everything again, so that later tests on this thread do not trap on a division by
    // zero.
    _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK);
#endif
    std::feclearexcept(FE_ALL_EXCEPT);
}
