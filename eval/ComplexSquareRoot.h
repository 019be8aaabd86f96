// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfloat>
#include <cmath>
#include <complex>

/// std::sqrt of a complex value, to the bit, without the library's complex
/// call where a is a positive finite real (imaginary part +0 or -0): the
/// library gives the real square root and a zero of the imaginary part's
/// sign there.
inline std::complex<double> ComplexSquareRoot(const std::complex<double>& a)
{
    const double re = a.real();
    const double im = a.imag();
    if (im == 0.0 && re > 0.0 && re <= DBL_MAX)
        return {std::sqrt(re), std::copysign(0.0, im)};
    return std::sqrt(a);
}
