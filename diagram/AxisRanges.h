// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "diagram/PlotRec.h"

#include <cstdint>

class GraphManagerObj;
class ParserObj;

/// The value a complex graph value shows on the plot's Y axis, by the plot's
/// conversion; the locus conversion also replaces x by Re z. A fault (a zero
/// divisor, a result that is not finite) gives 1e-30 where a logarithmic
/// axis or the absolute conversions need a positive value, else 0.
double ConvertYValue(const PlotRec& plot, Cpx z, double& x);

/// Whether the axis range can be drawn: Min < Max, |Max| < 1e50, the width
/// shows in the plot's NumDigits significant digits, and on a logarithmic
/// axis Min > 1e-50 and 2 Min <= Max. NaN ranges are invalid.
bool IsValidAxisRange(const PlotRec& plot, const AchsenRec& axis);
/// Swaps Min and Max when Max is below Min.
void OrderAxisLimits(AchsenRec& axis);
/// Widens (factor < 1) or narrows (factor > 1) the range; false with the
/// axis unchanged when the result would not be valid.
bool ScaleAxisRange(const PlotRec& plot, AchsenRec& axis, double factor);
/// 1 plus the shown Y axes among 1-4; the plot's Y cursor ends at 4.
int CountShownYAxes(PlotRec& plot);
