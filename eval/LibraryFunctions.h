// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

/// The math library's functions of one double as plain functions, whose
/// addresses the evaluator passes around (the standard library's own may
/// not be taken).
namespace libraryfunctions {

inline double Sin(double a)
{
    return std::sin(a);
}
inline double Cos(double a)
{
    return std::cos(a);
}
inline double Tan(double a)
{
    return std::tan(a);
}
inline double Exp(double a)
{
    return std::exp(a);
}
inline double Log(double a)
{
    return std::log(a);
}
inline double Log10(double a)
{
    return std::log10(a);
}
inline double Sqrt(double a)
{
    return std::sqrt(a);
}
inline double Asin(double a)
{
    return std::asin(a);
}
inline double Acos(double a)
{
    return std::acos(a);
}
inline double Atan(double a)
{
    return std::atan(a);
}
inline double Sinh(double a)
{
    return std::sinh(a);
}
inline double Cosh(double a)
{
    return std::cosh(a);
}
inline double Tanh(double a)
{
    return std::tanh(a);
}

} // namespace libraryfunctions
