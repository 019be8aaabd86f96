// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Cpx: the complex number of the whole program (every evaluated value,
/// every Y value of a graph, every cached result). Copied by value; stored
/// records hold the real part first, then the imaginary part.
struct Cpx {
    constexpr Cpx() = default;
    constexpr Cpx(double re, double im)
        : m_re(re)
        , m_im(im)
    {
    }
    /// A real value: imaginary part 0.
    constexpr Cpx(double re)
        : m_re(re)
    {
    }

    friend constexpr bool operator==(const Cpx& a, const Cpx& b) = default;

    double m_re = 0.0;
    double m_im = 0.0;
};
