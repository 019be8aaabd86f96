// SPDX-License-Identifier: GPL-3.0-or-later
// The value of a fitted formula's text, read by the real evaluator.
#pragma once

#include "base/RVPStr.h"
#include "eval/ParserBaseObj.h"

#include <cmath>

/// The formula's value at x; NaN when it cannot be evaluated.
inline double ValueAt(const RVPStr& formula, double x)
{
    ParserBaseObj<double> parser;
    double out = 0;
    return parser.TryEvaluateText(formula.Buffer(), x, &out) ? out : std::nan("");
}
