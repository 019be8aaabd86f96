// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace powerdetail {
/// a * b = high + low exactly (no overflow or underflow in between): a fused
/// multiply-add where the target has one, else the splitting of both
/// factors into halves of 26 bits (where there is no fused operation the
/// compiler cannot contract the products either).
inline void ExactProduct(double a, double b, double& high, double& low)
{
    high = a * b;
#ifdef __FMA__
    low = std::fma(a, b, -high);
#else
    constexpr double kSplit = 134217729.0; // 2^27 + 1
    const double ca = kSplit * a;
    const double aHigh = ca - (ca - a);
    const double aLow = a - aHigh;
    const double cb = kSplit * b;
    const double bHigh = cb - (cb - b);
    const double bLow = b - bHigh;
    low = ((aHigh * bHigh - high) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
#endif
}

/// The scale NearDouble takes for a bound (in units of the gap to the
/// neighbouring double): 0.5 / bound, so that bound is half the rounding
/// interval it tests against. (The rounding of the quotient moves the bound
/// by 2^-53 of it; the bounds below keep margins of 0.005 units.)
constexpr double NearScale(double bound)
{
    return 0.5 / bound;
}

/// Whether the exact value high + rest (rest small against high, high
/// normal) lies within bound units of the gap between high and the double
/// next to it on the side of rest (bound given as NearScale(bound)): that
/// high + rest * scale rounds back to high. The rounding does the work of
/// finding the unit in the last place, at a power of two too (where the gap
/// below is half the one above), in one operation on the chain; whether the
/// product is fused or not, it is off by 2^-53 of it at most.
inline bool NearDouble(double high, double rest, double scale)
{
    return high + rest * scale == high;
}

/// How near a cube of a must lie to a double for pow(a, 3) to give that
/// double. pow is off by at most 0.509 units plus a part that grows with
/// |3 ln a| (about 2^-14.4 units per unit of it), 0.54 at the most: for
/// 2^-40 <= |a| <= 2^40 that stays below 0.515, so 0.48 keeps a margin;
/// beyond, 0.45 does. (As NearDouble takes it.)
inline double CubeBound(double magnitude)
{
    return magnitude >= 0x1p-40 && magnitude <= 0x1p40 ? NearScale(0.48) : NearScale(0.45);
}
} // namespace powerdetail

/// The square of a where it is certain to be what pow(a, 2) gives (see
/// RoundedCube): a * a is the nearest double to the exact square, and pow
/// gives that one wherever the square lies within 0.45 units of it.
inline bool RoundedSquare(double a, double& out)
{
    const double magnitude = std::fabs(a);
    if (!(magnitude >= 0x1p-450 && magnitude <= 0x1p450))
        return false;
    double square;
    double low;
    powerdetail::ExactProduct(a, a, square, low);
    if (!powerdetail::NearDouble(square, low, powerdetail::NearScale(0.45)))
        return false;
    out = square;
    return true;
}

namespace powerdetail {
#if !defined(__FMA__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define KV_POWER_FMA_AT_RUN_TIME 1
#endif

/// The cube as RoundedCube describes it, with product() forming exact
/// products. Either way of forming them gives the same exact parts, so the
/// result does not depend on the processor.
template <typename Product>
inline bool RoundedCubeWith(double a, double& out, Product product)
{
    const double magnitude = std::fabs(a);
    if (!(magnitude >= 0x1p-300 && magnitude <= 0x1p300))
        return false;
    double square;
    double squareLow; // a^2 = square + squareLow exactly
    product(a, a, square, squareLow);
    double high;
    double highLow; // square * a = high + highLow exactly
    product(square, a, high, highLow);
    const double low = highLow + squareLow * a; // off by about 2^-104 of the cube
    const double cube = high + low;
    // What the rounding left over, against half a unit in the last place.
    const double rest = (high - cube) + low;
    if (!NearDouble(cube, rest, CubeBound(magnitude)))
        return false;
    out = cube;
    return true;
}

/// RoundedCube with the products split in halves, whatever the processor.
inline bool SplitRoundedCube(double a, double& out)
{
    return RoundedCubeWith(a, out, ExactProduct);
}

#ifdef KV_POWER_FMA_AT_RUN_TIME
/// a * b + c and a * b - c with one rounding, by the processor's fused
/// multiply-add, written as the instruction itself: the code around needs
/// no target of its own and may be written out into any caller (which has
/// made sure that the processor has the operation). Nothing else is fused
/// there.
struct FusedInstruction {
    static double Add(double a, double b, double c)
    {
        asm("vfmadd231sd %2, %1, %0" : "+x"(c) : "x"(a), "x"(b));
        return c;
    }
    static double Subtract(double a, double b, double c)
    {
        asm("vfmsub231sd %2, %1, %0" : "+x"(c) : "x"(a), "x"(b));
        return c;
    }
};
/// The same through the compiler's own fused operation, for code compiled
/// with it (the batches below), where the compiler schedules it as it
/// schedules the rest.
struct FusedBuiltin {
    [[gnu::always_inline]] static double Add(double a, double b, double c) { return __builtin_fma(a, b, c); }
    [[gnu::always_inline]] static double Subtract(double a, double b, double c) { return __builtin_fma(a, b, -c); }
};

/// What a fused power gives: the power, and whether it is pow's (else the
/// value means nothing). Both come back in registers (a result written
/// through a reference would wait for its store on every power), and the
/// value never waits for the check: the code that goes on with it need not
/// wait either where the check holds, as it nearly always does.
struct Fused {
    double value;
    bool served;
};

// Written out rather than through RoundedCubeWith, the fused operation
// taken from Fma (FusedInstruction or FusedBuiltin).
template <typename Fma = FusedInstruction>
inline Fused FusedRoundedCube(double a)
{
    const double magnitude = std::fabs(a);
    if (!(magnitude >= 0x1p-300 && magnitude <= 0x1p300))
        return {a, false};
    // a^3 = square * a + squareLow * a: the last product fused with the
    // sum, so the value waits for one rounding less (its check for the
    // exact rest).
    const double square = a * a;
    const double squareLow = Fma::Subtract(a, a, square);
    const double tail = squareLow * a;
    const double cube = Fma::Add(square, a, tail);
    const double rest = Fma::Subtract(square, a, cube) + tail;
    return {cube, NearDouble(cube, rest, CubeBound(magnitude))};
}

/// The fused form's value in out, where it gives one.
inline bool TakeFused(Fused fused, double& out)
{
    if (!fused.served)
        return false;
    out = fused.value;
    return true;
}
#endif
} // namespace powerdetail

/// The cube of a without the library's pow, where it is certain to be what
/// pow(a, 3) gives. The cube is formed exactly as a sum of doubles (with
/// fused multiply-adds where the processor has them), then rounded; the
/// library's pow is off by less than 0.54 units in the last place (0.515
/// for the magnitudes typed), so wherever the exact cube lies near enough
/// to a double (CubeBound), both give the nearest double. False (out untouched) for the rest, for zero, for
/// values so large or small that the cube leaves the normal range, and for
/// infinities and NaN: then pow must compute it.
inline bool RoundedCube(double a, double& out)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if (__builtin_cpu_supports("fma"))
        return powerdetail::TakeFused(powerdetail::FusedRoundedCube(a), out);
#endif
    return powerdetail::SplitRoundedCube(a, out);
}

namespace powerdetail {
/// Of RoundedIntegerPower: the largest magnitude a base may have for its
/// k-th power (k = 1 to 8), 2^(960/k): the power and its reciprocal stay
/// normal, and |k ln a| <= 665, where pow is off by less than 0.54 units.
inline constexpr double kPowerBaseLimit[9] = {0.0,     0x1p960, 0x1p480, 0x1p320, 0x1p240,
                                              0x1p192, 0x1p160, 0x1p137, 0x1p120};
/// The magnitude up to which |k ln a| stays below 84 (2^(120/k), as the
/// cube's 2^40): pow is off by less than 0.515 units there, so the exact
/// power may lie up to 0.48 units from the double given.
inline constexpr double kModerateBaseLimit[9] = {0.0, 0x1p120, 0x1p60, 0x1p40, 0x1p30, 0x1p24, 0x1p20, 0x1p17, 0x1p15};

/// The power as RoundedIntegerPower describes it for the exponent kN, with
/// product() forming exact products.
template <int kN, typename Product>
inline bool RoundedIntegerPowerWith(double a, double& out, Product product)
{
    constexpr int k = kN < 0 ? -kN : kN;
    constexpr double limit = kPowerBaseLimit[k];
    const double magnitude = std::fabs(a);
    if (!(magnitude >= 1.0 / limit && magnitude <= limit))
        return false;
    // a^k = high + low, off by about k 2^-104 of it: each step's product
    // exact, its low part carried on.
    double high = a;
    double low = 0.0;
    for (int i = 1; i < k; ++i) {
        double next;
        double error;
        product(high, a, next, error);
        low = error + low * a;
        high = next;
    }
    double value = high + low;
    double rest = (high - value) + low; // a^k = value + rest
    if constexpr (kN < 0) {
        // 1 / (value + rest) = r (1 + e - rest r), e = 1 - value r exactly
        // (value r lies within a unit of 1), then rounded again.
        const double r = 1.0 / value;
        double one;
        double oneLow;
        product(value, r, one, oneLow);
        const double e = (1.0 - one) - oneLow;
        const double correction = r * (e - rest * r);
        value = r + correction; // r may lie a unit off the nearest
        rest = (r - value) + correction;
    }
    // pow is off by less than 0.54 units (0.515 for moderate magnitudes),
    // so where the exact power lies within 0.45 units of value (0.48), pow
    // gives value.
    constexpr double moderate = kModerateBaseLimit[k];
    const double bound = magnitude >= 1.0 / moderate && magnitude <= moderate ? NearScale(0.48) : NearScale(0.45);
    if (!NearDouble(value, rest, bound))
        return false;
    out = value;
    return true;
}

/// The power of a whole exponent from -8 to 8 (not 0 or 1) through
/// power<kN>(a, out), the exponent made a constant: its steps unrolled and
/// its limits known when compiled.
template <template <int> class Power>
inline bool IntegerPowerOf(double a, int n, double& out)
{
    switch (n) {
    case -8:
        return Power<-8>::Of(a, out);
    case -7:
        return Power<-7>::Of(a, out);
    case -6:
        return Power<-6>::Of(a, out);
    case -5:
        return Power<-5>::Of(a, out);
    case -4:
        return Power<-4>::Of(a, out);
    case -3:
        return Power<-3>::Of(a, out);
    case -2:
        return Power<-2>::Of(a, out);
    case -1:
        return Power<-1>::Of(a, out);
    case 2:
        return Power<2>::Of(a, out);
    case 3:
        return Power<3>::Of(a, out);
    case 4:
        return Power<4>::Of(a, out);
    case 5:
        return Power<5>::Of(a, out);
    case 6:
        return Power<6>::Of(a, out);
    case 7:
        return Power<7>::Of(a, out);
    case 8:
        return Power<8>::Of(a, out);
    default:
        return false;
    }
}

template <int kN>
struct SplitPower {
    static bool Of(double a, double& out) { return RoundedIntegerPowerWith<kN>(a, out, ExactProduct); }
};

inline bool SplitRoundedIntegerPower(double a, int n, double& out)
{
    return IntegerPowerOf<SplitPower>(a, n, out);
}

#ifdef KV_POWER_FMA_AT_RUN_TIME
// As with the cube: the steps written out here, the fused operation taken
// from Fma.
// Always written out: a call would cost the loops of the programs more
// than the steps themselves (and their values saved around it).
template <int kN, typename Fma = FusedInstruction>
[[gnu::always_inline]] inline Fused FusedRoundedIntegerPowerOf(double a)
{
    constexpr int k = kN < 0 ? -kN : kN;
    constexpr double limit = kPowerBaseLimit[k];
    constexpr double moderate = kModerateBaseLimit[k];
    const double magnitude = std::fabs(a);
    // The moderate magnitudes (within the limits) first, as nearly every
    // base is: one test of the range for them.
    double bound = NearScale(0.48);
    if (!(magnitude >= 1.0 / moderate && magnitude <= moderate)) [[unlikely]] {
        if (!(magnitude >= 1.0 / limit && magnitude <= limit))
            return {a, false};
        bound = NearScale(0.45);
    }
    // a^k = value + rest, off by about k 2^-104 of it as in
    // RoundedIntegerPowerWith; for an even k the exact square of the half
    // power (whose low part is below 2^-52 of it, so that its own square is
    // left out): a chain of dependent products half as long. The first
    // product of a carries no low part on (a product with that zero would
    // still be computed, on the chain), and the last is fused with the sum
    // of the parts, so the value waits for one rounding less.
    constexpr int formed = k % 2 == 0 ? k / 2 : k - 1; // the power of a before the last product
    double value = a;
    double rest = 0.0;
    if constexpr (formed == 0) {
        // a itself (an exponent of -1)
    } else if constexpr (formed == 1) {
        value = a * a;
        rest = Fma::Subtract(a, a, value);
    } else {
        double high = a * a;
        double low = Fma::Subtract(a, a, high);
        for (int i = 2; i < formed; ++i) {
            const double next = high * a;
            low = Fma::Subtract(high, a, next) + low * a;
            high = next;
        }
        const double factor = k % 2 == 0 ? high : a;
        const double tail = k % 2 == 0 ? 2.0 * high * low : low * a;
        value = Fma::Add(high, factor, tail);
        rest = Fma::Subtract(high, factor, value) + tail;
    }
    if constexpr (kN < 0) {
        const double r = 1.0 / value;
        const double one = value * r;
        const double e = (1.0 - one) - Fma::Subtract(value, r, one);
        const double correction = r * (e - rest * r);
        value = r + correction;
        rest = (r - value) + correction;
    }
    return {value, NearDouble(value, rest, bound)};
}

template <int kN>
struct FusedPower {
    static bool Of(double a, double& out) { return TakeFused(FusedRoundedIntegerPowerOf<kN>(a), out); }
};

inline bool FusedRoundedIntegerPower(double a, int n, double& out)
{
    return IntegerPowerOf<FusedPower>(a, n, out);
}
#endif
} // namespace powerdetail

/// Whether e is a whole exponent RoundedIntegerPower takes (-8 to 8, not 0
/// or 1), and which.
inline bool SmallIntegerExponent(double e, int& n)
{
    if (!(e >= -8.0 && e <= 8.0))
        return false;
    n = static_cast<int>(e);
    return n == e && n != 0 && n != 1;
}

/// a^n for a whole n from -8 to 8 (not 0) without the library's pow, where
/// it is certain to be what pow(a, n) gives: the power formed exactly as a
/// sum of two doubles (its reciprocal for a negative n), then rounded, as
/// RoundedCube does. False (out untouched) near a rounding boundary, for
/// zero, infinities, NaN and magnitudes whose power would leave the normal
/// range: then pow must compute it.
inline bool RoundedIntegerPower(double a, int n, double& out)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if (__builtin_cpu_supports("fma"))
        return powerdetail::FusedRoundedIntegerPower(a, n, out);
#endif
    return powerdetail::SplitRoundedIntegerPower(a, n, out);
}

/// Whether pow(a, n) raises none of the flags an evaluation records
/// (invalid, divide-by-zero, overflow) for a whole n from -8 to 8 (not 0):
/// wherever |a| lies within the limits RoundedIntegerPower takes, as the
/// power and its reciprocal are normal there and a is neither 0 nor
/// infinite.
inline bool IntegerPowerRaisesNothing(double a, int n)
{
    const int k = n < 0 ? -n : n;
    if (k < 1 || k > 8)
        return false;
    const double limit = powerdetail::kPowerBaseLimit[k];
    const double magnitude = std::fabs(a);
    return magnitude >= 1.0 / limit && magnitude <= limit;
}

/// A function of a base giving its power of one whole exponent where
/// RoundedIntegerPower gives it, else NaN (never a power RoundedIntegerPower
/// gives, which is a number): RoundedPowerFunction.
using PowerFunction = double (*)(double);

namespace powerdetail {
template <int kN>
double SplitPowerOrNaN(double a)
{
    double out;
    if (!RoundedIntegerPowerWith<kN>(a, out, ExactProduct)) [[unlikely]]
        return std::numeric_limits<double>::quiet_NaN();
    return out;
}
template <int kN>
struct SplitOrNaN {
    static constexpr PowerFunction kFunction = SplitPowerOrNaN<kN>;
};

#ifdef KV_POWER_FMA_AT_RUN_TIME
template <int kN>
double FusedPowerOrNaN(double a)
{
    const Fused power = FusedRoundedIntegerPowerOf<kN>(a);
    if (!power.served) [[unlikely]]
        return std::numeric_limits<double>::quiet_NaN();
    return power.value;
}
template <int kN>
struct FusedOrNaN {
    static constexpr PowerFunction kFunction = FusedPowerOrNaN<kN>;
};
#endif

template <template <int> class Of>
PowerFunction PowerFunctionOf(int n)
{
    // By n + 8; none for 0 and 1.
    static constexpr PowerFunction kFunctions[] = {
        Of<-8>::kFunction, Of<-7>::kFunction, Of<-6>::kFunction, Of<-5>::kFunction, Of<-4>::kFunction,
        Of<-3>::kFunction, Of<-2>::kFunction, Of<-1>::kFunction, nullptr,           nullptr,
        Of<2>::kFunction,  Of<3>::kFunction,  Of<4>::kFunction,  Of<5>::kFunction,  Of<6>::kFunction,
        Of<7>::kFunction,  Of<8>::kFunction};
    return n >= -8 && n <= 8 ? kFunctions[n + 8] : nullptr;
}
} // namespace powerdetail

/// For a whole n that SmallIntegerExponent takes: the PowerFunction of n,
/// with fused multiply-adds where the processor has them. A program picks
/// it once, when it is built, and calls it at each point without looking
/// at the processor or the exponent again.
inline PowerFunction RoundedPowerFunction(int n)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if (__builtin_cpu_supports("fma"))
        return powerdetail::PowerFunctionOf<powerdetail::FusedOrNaN>(n);
#endif
    return powerdetail::PowerFunctionOf<powerdetail::SplitOrNaN>(n);
}

namespace powerdetail {
/// The library's pow(a, e), with e never taken for a constant: the compiler
/// would compute pow(a, -1) as 1 / a and pow(a, 2) as a * a, which differ
/// from it (the sign of a NaN at least).
inline double LibraryPow(double a, double e)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE2_MATH__))
    asm("" : "+x"(e));
#else
    const volatile double kept = e;
    e = kept;
#endif
    return std::pow(a, e);
}

#ifdef KV_POWER_FMA_AT_RUN_TIME
// The batches compiled with the fused operation, the power's steps written
// out for each exponent.
template <int kN>
__attribute__((target("fma"))) inline void FusedIntegerPowers(const double* a, int count, double* out)
{
    for (int i = 0; i < count; ++i) {
        const double base = a[i];
        const Fused power = FusedRoundedIntegerPowerOf<kN, FusedBuiltin>(base);
        out[i] = power.served ? power.value : LibraryPow(base, kN);
    }
}
__attribute__((target("fma"))) inline void FusedCubes(const double* a, int count, double* out)
{
    for (int i = 0; i < count; ++i) {
        const double base = a[i];
        const Fused cube = FusedRoundedCube<FusedBuiltin>(base);
        out[i] = cube.served ? cube.value : LibraryPow(base, 3.0);
    }
}
#endif
template <int kN>
inline void SplitIntegerPowers(const double* a, int count, double* out)
{
    for (int i = 0; i < count; ++i) {
        const double base = a[i];
        if (!RoundedIntegerPowerWith<kN>(base, out[i], ExactProduct))
            out[i] = LibraryPow(base, kN);
    }
}
template <int kN>
inline void IntegerPowersOf(const double* a, int count, double* out)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if (__builtin_cpu_supports("fma"))
        return FusedIntegerPowers<kN>(a, count, out);
#endif
    SplitIntegerPowers<kN>(a, count, out);
}
} // namespace powerdetail

/// out[i] = a[i] ^ 3 for i below count (out may be a), each as pow(a[i], 3)
/// gives it: RoundedCube where it serves, else pow.
inline void RoundedCubes(const double* a, int count, double* out)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if (__builtin_cpu_supports("fma"))
        return powerdetail::FusedCubes(a, count, out);
#endif
    for (int i = 0; i < count; ++i) {
        const double base = a[i];
        if (!RoundedCube(base, out[i]))
            out[i] = powerdetail::LibraryPow(base, 3.0);
    }
}

/// out[i] = a[i] ^ n for i below count (out may be a), a whole n that
/// SmallIntegerExponent takes, each as pow(a[i], n) gives it:
/// RoundedIntegerPower where it serves, else pow.
inline void RoundedIntegerPowers(const double* a, int count, int n, double* out)
{
    using namespace powerdetail;
    switch (n) {
    case -8:
        return IntegerPowersOf<-8>(a, count, out);
    case -7:
        return IntegerPowersOf<-7>(a, count, out);
    case -6:
        return IntegerPowersOf<-6>(a, count, out);
    case -5:
        return IntegerPowersOf<-5>(a, count, out);
    case -4:
        return IntegerPowersOf<-4>(a, count, out);
    case -3:
        return IntegerPowersOf<-3>(a, count, out);
    case -2:
        return IntegerPowersOf<-2>(a, count, out);
    case -1:
        return IntegerPowersOf<-1>(a, count, out);
    case 2:
        return IntegerPowersOf<2>(a, count, out);
    case 3:
        return IntegerPowersOf<3>(a, count, out);
    case 4:
        return IntegerPowersOf<4>(a, count, out);
    case 5:
        return IntegerPowersOf<5>(a, count, out);
    case 6:
        return IntegerPowersOf<6>(a, count, out);
    case 7:
        return IntegerPowersOf<7>(a, count, out);
    case 8:
        return IntegerPowersOf<8>(a, count, out);
    default:
        for (int i = 0; i < count; ++i)
            out[i] = LibraryPow(a[i], n);
    }
}
