// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/ComplexSquareRoot.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace {

uint64_t Bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// The library's root, out of the compiler's reach (no folding).
std::complex<double> LibraryRoot(std::complex<double> a)
{
    volatile double parts[2] = {a.real(), a.imag()};
    return std::sqrt(std::complex<double>(parts[0], parts[1]));
}

} // namespace

// Over both zeros of the imaginary part, every magnitude, the boundaries of
// the fast way (zero, negative, infinite, NaN) and complex values.
TEST(ComplexSquareRoot, GivesTheLibraryBits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> reals = {
        0.0, -0.0, 1.0, -1.0, 2.0, 0.25, 1e-310, -4.0, 1e308, inf, -inf, nan, std::numeric_limits<double>::max()};
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    for (int i = 0; i < 200000; ++i)
        reals.push_back(std::ldexp(mantissa(random), exponent(random)) * ((i % 5 == 0) ? -1.0 : 1.0));
    for (double re : reals) {
        for (double im : {0.0, -0.0, 1.0, -1e-300}) {
            const std::complex<double> fast = ComplexSquareRoot({re, im});
            const std::complex<double> library = LibraryRoot({re, im});
            const bool same = (Bits(fast.real()) == Bits(library.real()) ||
                               (std::isnan(fast.real()) && std::isnan(library.real()))) &&
                (Bits(fast.imag()) == Bits(library.imag()) || (std::isnan(fast.imag()) && std::isnan(library.imag())));
            ASSERT_TRUE(same) << re << "," << im;
        }
    }
}
