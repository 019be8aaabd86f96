// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>
#include <complex>

/// The quotient a / b of complex values as the library's complex division
/// gives it, to the bit, without its call where b is real (imaginary part
/// +0 or -0) and every part lies in a range where the library neither
/// scales nor recovers from NaN: there it computes ratio = b.imag / b.real
/// (a signed zero), a denominator b.real + b.imag * ratio (b.real exactly)
/// and (a.real + a.imag * ratio, a.imag - a.real * ratio) / b.real; any
/// scaling it does by a power of two changes none of those roundings. Else
/// the library division.
inline std::complex<double> ComplexQuotient(const std::complex<double>& a, const std::complex<double>& b)
{
    const double c = b.real();
    const double d = b.imag();
    const double magnitude = std::fabs(c);
    if (d == 0.0 && magnitude >= 0x1p-50 && magnitude <= 0x1p500) {
        const double re = a.real();
        const double im = a.imag();
        const double re1 = std::fabs(re);
        const double im1 = std::fabs(im);
        if ((re == 0.0 || (re1 >= 0x1p-500 && re1 <= 0x1p500)) && (im == 0.0 || (im1 >= 0x1p-500 && im1 <= 0x1p500))) {
            const double ratio = d / c;
            return {(re + im * ratio) / c, (im - re * ratio) / c};
        }
    }
    return a / b;
}
