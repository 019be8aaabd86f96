// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/BruchRec.h"

#include <cmath>

namespace {

bool IsWhole(double x)
{
    return std::isfinite(x) && std::trunc(x) == x;
}

// Euclid on whole doubles: fmod is exact, so this works beyond the range of
// any integer type and needs only logarithmically many steps.
double GreatestCommonDivisor(double a, double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    while (b != 0.0) {
        const double rest = std::fmod(a, b);
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

void ReduceFraction(BruchRec& fraction)
{
    // Only whole numbers of magnitude 2 and up have a divisor worth taking
    // out. A denominator of 0 makes the divisor |value|, so the value ends
    // as +-1 (and the denominator becomes 1 below).
    const double value = fraction.m_Value;
    const double denominator = fraction.m_Denominator;
    if (std::fabs(value) >= 2.0 && IsWhole(value) && IsWhole(denominator)) {
        const double divisor = GreatestCommonDivisor(value, denominator);
        if (divisor > 1.0) {
            fraction.m_Value = value / divisor;
            fraction.m_Denominator = denominator / divisor;
        }
    }
    if (fraction.m_Value == 0.0 || fraction.m_Denominator == 0.0)
        fraction.m_Denominator = 1.0;
}
