// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/RoundedPower.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

// Wherever the cube is formed without pow it must be pow's value to the
// last bit (the evaluator's results must not move), over every magnitude.
TEST(RoundedPower, GivesWhatPowGivesOrDeclines)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-320, 320);
    long served = 0;
    const long count = 2000000;
    for (long i = 0; i < count; ++i) {
        double a = std::ldexp(mantissa(random), exponent(random));
        if (i % 2)
            a = -a;
        if (i % 7 == 0)
            a = std::nearbyint(a * 1000.0) / 1000.0; // short decimals, as typed
        double cube = 12345.0;
        if (RoundedCube(a, cube)) {
            ++served;
            const double expected = std::pow(a, 3.0);
            ASSERT_EQ(std::bit_cast<uint64_t>(cube), std::bit_cast<uint64_t>(expected)) << a;
        } else {
            ASSERT_EQ(cube, 12345.0);
        }
        // The split products (used where the processor has no fused
        // multiply-add) give the same wherever they serve.
        double split = 12345.0;
        if (powerdetail::SplitRoundedCube(a, split)) {
            ASSERT_EQ(std::bit_cast<uint64_t>(split), std::bit_cast<uint64_t>(std::pow(a, 3.0))) << a;
        } else {
            ASSERT_EQ(split, 12345.0);
        }
        double square = 12345.0;
        if (RoundedSquare(a, square)) {
            ASSERT_EQ(std::bit_cast<uint64_t>(square), std::bit_cast<uint64_t>(std::pow(a, 2.0))) << a;
        } else {
            ASSERT_EQ(square, 12345.0);
        }
    }
    EXPECT_GT(served, count / 2); // the fast way serves most values of the normal range

    // The magnitudes typed: nearly all cubes are served there, each as pow
    // gives it (the band the wider bound admits holds about 6 % of them).
    std::uniform_int_distribution<int> typed(-40, 39);
    long servedTyped = 0;
    long typedCount = 0;
    for (long i = 0; i < count; ++i) {
        double a = std::ldexp(mantissa(random), typed(random));
        if (i % 3 == 0)
            a = std::nearbyint(a * 10000.0) / 10000.0;
        typedCount += a != 0.0;
        double cube = 12345.0;
        if (a != 0.0 && RoundedCube(a, cube)) {
            ++servedTyped;
            ASSERT_EQ(std::bit_cast<uint64_t>(cube), std::bit_cast<uint64_t>(std::pow(a, 3.0))) << a;
        }
        double split = 12345.0;
        if (a != 0.0 && powerdetail::SplitRoundedCube(a, split)) {
            ASSERT_EQ(std::bit_cast<uint64_t>(split), std::bit_cast<uint64_t>(std::pow(a, 3.0))) << a;
        }
    }
    EXPECT_GT(servedTyped, typedCount * 95 / 100);

    double out = 0.0;
    ASSERT_TRUE(RoundedCube(-3.0, out));
    EXPECT_EQ(out, -27.0);
    ASSERT_TRUE(RoundedCube(0.1, out));
    EXPECT_EQ(out, std::pow(0.1, 3.0));
    ASSERT_TRUE(RoundedSquare(-3.0, out));
    EXPECT_EQ(out, 9.0);
    for (double a : {0.0, -0.0, 1e300, -1e-200, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()})
        EXPECT_FALSE(RoundedCube(a, out) || RoundedSquare(a, out)) << a;
}

namespace {

// What a program's power op computes: the power function of the exponent
// gives what RoundedIntegerPower gives, the split one what the split
// products give, each NaN where that declines; where the base lies within
// the limits, pow raises no flag an evaluation records.
void ExpectPowerFunctionsAgree(double a, int n)
{
    double expected = 12345.0;
    const bool served = RoundedIntegerPower(a, n, expected);
    const double power = RoundedPowerFunction(n)(a);
    if (served)
        ASSERT_EQ(std::bit_cast<uint64_t>(power), std::bit_cast<uint64_t>(expected)) << a << "^" << n;
    else
        ASSERT_TRUE(std::isnan(power)) << a << "^" << n;
    double split = 12345.0;
    const bool splitServed = powerdetail::SplitRoundedIntegerPower(a, n, split);
    const double splitPower = powerdetail::PowerFunctionOf<powerdetail::SplitOrNaN>(n)(a);
    if (splitServed)
        ASSERT_EQ(std::bit_cast<uint64_t>(splitPower), std::bit_cast<uint64_t>(split)) << a << "^" << n;
    else
        ASSERT_TRUE(std::isnan(splitPower)) << a << "^" << n;
    if (IntegerPowerRaisesNothing(a, n)) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const volatile double e = n;
        const volatile double library = std::pow(a, e);
        (void)library;
        ASSERT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) << a << "^" << n;
    }
}

} // namespace

// The whole powers from -8 to 8 formed without pow are pow's value to the
// last bit, by either way of forming the products, over the normal range
// and for short decimals as typed; most values are served.
TEST(RoundedPower, IntegerPowersGiveWhatPowGivesOrDecline)
{
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-130, 130);
    std::uniform_int_distribution<int> typed(-12, 12);
    for (int n = -8; n <= 8; ++n) {
        if (n == 0 || n == 1)
            continue;
        long served = 0;
        long typedServed = 0;
        const long count = 200000;
        for (long i = 0; i < count; ++i) {
            const bool asTyped = i % 2 == 0;
            double a = std::ldexp(mantissa(random), asTyped ? typed(random) : exponent(random));
            if (asTyped)
                a = std::nearbyint(a * 1000.0) / 1000.0;
            if (i % 3 == 0)
                a = -a;
            const double expected = std::pow(a, static_cast<double>(n));
            double power = 12345.0;
            if (RoundedIntegerPower(a, n, power)) {
                ++served;
                typedServed += asTyped;
                ASSERT_EQ(std::bit_cast<uint64_t>(power), std::bit_cast<uint64_t>(expected)) << a << "^" << n;
            } else {
                ASSERT_EQ(power, 12345.0);
            }
            double split = 12345.0;
            if (powerdetail::SplitRoundedIntegerPower(a, n, split)) {
                ASSERT_EQ(std::bit_cast<uint64_t>(split), std::bit_cast<uint64_t>(expected)) << a << "^" << n;
            } else {
                ASSERT_EQ(split, 12345.0);
            }
            if (i % 8 == 0)
                ExpectPowerFunctionsAgree(a, n);
        }
        EXPECT_GT(typedServed, count / 2 * 65 / 100) << n;
        EXPECT_GT(served, count * 3 / 4) << n;

        // At the edges of the magnitudes taken (2^(+-960/k)), where the low
        // parts of the even powers, formed as squares of the half powers,
        // come nearest to the bottom of the normal range.
        const int k = n < 0 ? -n : n;
        const int edge = 960 / k;
        std::uniform_int_distribution<int> nearEdge(-2, 1);
        for (long i = 0; i < 20000; ++i) {
            double a = std::ldexp(mantissa(random), (i % 2 ? edge : -edge) + nearEdge(random));
            if (i % 3 == 0)
                a = -a;
            double power = 12345.0;
            if (RoundedIntegerPower(a, n, power))
                ASSERT_EQ(std::bit_cast<uint64_t>(power), std::bit_cast<uint64_t>(std::pow(a, static_cast<double>(n))))
                    << a << "^" << n;
            else
                ASSERT_EQ(power, 12345.0);
            ExpectPowerFunctionsAgree(a, n);
        }
        for (double a : {0.0, -0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::denorm_min(), std::ldexp(1.0, edge), std::ldexp(1.0, -edge),
                         std::ldexp(1.0, edge + 1), -std::ldexp(1.0, -edge - 1)})
            ExpectPowerFunctionsAgree(a, n);
        EXPECT_FALSE(IntegerPowerRaisesNothing(0.0, n) || IntegerPowerRaisesNothing(std::ldexp(1.0, edge + 1), n));
        EXPECT_TRUE(IntegerPowerRaisesNothing(-std::ldexp(1.0, edge), n) && IntegerPowerRaisesNothing(1.5, n));
    }
    double out = 0.0;
    ASSERT_TRUE(RoundedIntegerPower(-2.0, 5, out));
    EXPECT_EQ(out, -32.0);
    ASSERT_TRUE(RoundedIntegerPower(2.0, -8, out));
    EXPECT_EQ(out, 1.0 / 256.0);
    for (double a : {0.0, -0.0, 1e300, 1e-300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min()})
        EXPECT_FALSE(RoundedIntegerPower(a, 4, out) || RoundedIntegerPower(a, -2, out)) << a;
    int n = 0;
    EXPECT_TRUE(SmallIntegerExponent(-8.0, n) && n == -8);
    EXPECT_FALSE(SmallIntegerExponent(1.0, n) || SmallIntegerExponent(0.0, n) || SmallIntegerExponent(9.0, n) ||
                 SmallIntegerExponent(2.5, n) || SmallIntegerExponent(std::nan(""), n));
}

// The batches of powers (as runs of points compute them) give each value
// to the last bit as pow gives it, served or not: over the normal range,
// short decimals as typed and the values pow alone computes (zero, the
// edges of the range, infinities, NaN).
TEST(RoundedPower, BatchesGiveWhatPowGives)
{
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-1075, 1023);
    std::uniform_int_distribution<int> typed(-12, 12);
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::max(),
                               0x1p120,
                               0x1p-120};
    constexpr int kBatch = 64;
    double a[kBatch];
    double out[kBatch];
    for (int round = 0; round < 3000; ++round) {
        for (int i = 0; i < kBatch; ++i) {
            const int kind = (round + i) % 5;
            if (kind == 0)
                a[i] = specials[static_cast<size_t>(random() % std::size(specials))];
            else if (kind == 1)
                a[i] = std::ldexp(mantissa(random), exponent(random));
            else
                a[i] = std::nearbyint(std::ldexp(mantissa(random), typed(random)) * 1000.0) / 1000.0;
            if (i % 3 == 0)
                a[i] = -a[i];
        }
        for (int n = -8; n <= 8; ++n) {
            if (n == 0 || n == 1)
                continue;
            const int count = kBatch - round % 7; // not always a full batch
            RoundedIntegerPowers(a, count, n, out);
            const volatile double e = n; // the library's pow, as the evaluator calls it
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(std::bit_cast<uint64_t>(out[i]), std::bit_cast<uint64_t>(std::pow(a[i], e)))
                    << a[i] << "^" << n;
        }
        RoundedCubes(a, kBatch, out);
        const volatile double three = 3.0;
        for (int i = 0; i < kBatch; ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(out[i]), std::bit_cast<uint64_t>(std::pow(a[i], three))) << a[i];
        RoundedCubes(a, kBatch, a); // in place
        for (int i = 0; i < kBatch; ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(a[i]), std::bit_cast<uint64_t>(out[i]));
    }
}

// Powers that land next to a power of two, where the double below lies
// half as far as the one above: each served value is pow's on both sides,
// for the cube and every whole exponent, fused and split, and both sides
// are served somewhere.
TEST(RoundedPower, PowersNextToPowersOfTwoGiveWhatPowGives)
{
    long servedBelow = 0;
    long servedAbove = 0;
    for (int n = -8; n <= 8; ++n) {
        if (n == 0 || n == 1)
            continue;
        const int k = n < 0 ? -n : n;
        for (int m = -40; m <= 40; ++m) {
            const double root = std::exp2(static_cast<double>(m) / k); // root^k lies near 2^m
            double a = root;
            for (int step = 0; step < 12; ++step)
                a = std::nextafter(a, 0.0);
            for (int step = 0; step < 24; ++step, a = std::nextafter(a, 4.0)) {
                for (const double base : {a, -a}) {
                    const double expected = std::pow(base, static_cast<double>(n));
                    const double magnitude = std::fabs(expected);
                    double power = 12345.0;
                    if (RoundedIntegerPower(base, n, power)) {
                        ASSERT_EQ(std::bit_cast<uint64_t>(power), std::bit_cast<uint64_t>(expected))
                            << base << "^" << n;
                        const double binade = std::exp2(std::round(std::log2(magnitude)));
                        servedBelow += magnitude < binade;
                        servedAbove += magnitude > binade;
                    }
                    double split = 12345.0;
                    if (powerdetail::SplitRoundedIntegerPower(base, n, split)) {
                        ASSERT_EQ(std::bit_cast<uint64_t>(split), std::bit_cast<uint64_t>(expected))
                            << base << "^" << n;
                    }
                    if (n == 3) {
                        double cube = 12345.0;
                        if (RoundedCube(base, cube)) {
                            ASSERT_EQ(std::bit_cast<uint64_t>(cube), std::bit_cast<uint64_t>(expected)) << base;
                        }
                        if (powerdetail::SplitRoundedCube(base, cube)) {
                            ASSERT_EQ(std::bit_cast<uint64_t>(cube), std::bit_cast<uint64_t>(expected)) << base;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(servedBelow, 0);
    EXPECT_GT(servedAbove, 0);
}
