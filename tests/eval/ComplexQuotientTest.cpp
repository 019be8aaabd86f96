// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/ComplexQuotient.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>

namespace {

bool SameBits(const std::complex<double>& a, const std::complex<double>& b)
{
    const auto same = [](double x, double y) {
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y) || (std::isnan(x) && std::isnan(y));
    };
    return same(a.real(), b.real()) && same(a.imag(), b.imag());
}

// The library's division, out of the compiler's reach (no folding).
std::complex<double> LibraryQuotient(std::complex<double> a, std::complex<double> b)
{
    volatile double parts[4] = {a.real(), a.imag(), b.real(), b.imag()};
    return std::complex<double>(parts[0], parts[1]) / std::complex<double>(parts[2], parts[3]);
}

} // namespace

// Over every sign of every zero, every magnitude (the fast way's ranges and
// beyond), infinities and NaN, with real and complex divisors: the bits of
// the library's quotient, so the evaluators' values and branch cuts stay.
TEST(ComplexQuotient, GivesTheLibraryBits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double special[] = {0.0,     -0.0,    1.0,     -1.0,    3.0,   0.1,     1e-300, -1e-310, 1e300, -1e155,
                              0x1p-50, 0x1p-51, 0x1p500, 0x1p501, 1e-16, 2.5e-15, inf,    -inf,    nan,   7e307};
    for (double ar : special)
        for (double ai : special)
            for (double br : special)
                for (double bi : {0.0, -0.0, 1.0, -2.5e-300, inf, nan}) {
                    const std::complex<double> a(ar, ai);
                    const std::complex<double> b(br, bi);
                    ASSERT_TRUE(SameBits(ComplexQuotient(a, b), LibraryQuotient(a, b)))
                        << ar << "," << ai << " / " << br << "," << bi;
                }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-600, 600);
    const auto pick = [&] {
        const unsigned kind = static_cast<unsigned>(random() % 8);
        if (kind == 0)
            return (random() & 1) ? 0.0 : -0.0;
        const double v = std::ldexp(mantissa(random), kind == 1 ? exponent(random) : exponent(random) / 10);
        return (random() & 1) ? -v : v;
    };
    for (int i = 0; i < 1000000; ++i) {
        const std::complex<double> a(pick(), pick());
        const std::complex<double> b(pick(), (random() % 4) ? ((random() & 1) ? 0.0 : -0.0) : pick());
        ASSERT_TRUE(SameBits(ComplexQuotient(a, b), LibraryQuotient(a, b)))
            << a.real() << "," << a.imag() << " / " << b.real() << "," << b.imag();
    }
}
