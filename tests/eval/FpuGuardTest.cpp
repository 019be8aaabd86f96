// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FpuGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

MathError Call(double (*f)(double), double a)
{
    FpuGuard guard;
    BeginMathCall();
    volatile double r = f(a);
    (void)r;
    NoteMathFlags();
    return RecordedMathError();
}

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
    EXPECT_EQ(Call(Exp, 1000.0), MathError::Overflow);
    EXPECT_EQ(Call(Exp, -1000.0), MathError::None); // underflow is silent
    EXPECT_EQ(Call(Sqrt, 4.0), MathError::None);
}

TEST(FpuGuard, FlagsDoNotLeakAndRecordIsPerThread)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    {
        FpuGuard guard;
        volatile double zero = 0.0;
        volatile double r = 1.0 / zero;
        (void)r;
        RecordMathError(MathError::Overflow);
        MathError other = MathError::Domain;
        std::thread([&] { other = RecordedMathError(); }).join();
        EXPECT_EQ(other, MathError::None);
    }
    EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
    // Flags the caller had up stay up; an error flag raised and a rounding
    // mode set inside do not leak out.
    volatile double zero = 0.0;
    volatile double big = std::numeric_limits<double>::max();
    volatile double r = -1.0 / zero;
    {
        FpuGuard guard;
#ifdef KV_FPU_MXCSR
        _MM_SET_ROUNDING_MODE(_MM_ROUND_UP);
#else
        std::fesetround(FE_UPWARD);
#endif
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
    EXPECT_FALSE(FitsInt(std::nan(""), 0, 10));
    EXPECT_FALSE(FitsInt(std::numeric_limits<double>::infinity(), 0, 10));
    EXPECT_FALSE(FitsInt(1e12, -2147483647, 2147483647));
}
