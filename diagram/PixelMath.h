// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

/// v cut toward zero and limited to [lo, hi]; NaN gives nanValue. The one
/// road from a computed double to a drawing coordinate, so that no NaN,
/// infinity or out-of-range value is ever converted to int.
inline int TruncClamped(double v, int lo, int hi, int nanValue)
{
    if (std::isnan(v))
        return nanValue;
    if (v <= lo)
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(v);
}

inline int TruncClamped(double v, int lo, int hi)
{
    return TruncClamped(v, lo, hi, lo);
}

/// Drawing coordinates stay far inside int, so sums of a few of them never overflow.
constexpr int kPixelLimit = 1 << 28;
