// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

class ZahlFormatObj;

/// The function A+B*exp(c*(x-x1)) through the points (x1, y1), (x2, y2) and
/// (x3, y3) with x3 = x2 + (x2 - x1), written as
/// "A+B*exp(c*(x+(-x1)))" with every number in the given FormatNumber mode
/// of format. Empty when no such function exists: the three points lie
/// (nearly, within 0.1 %) on a straight line, x1 equals x2, the ratio of
/// the steps is not positive, or the numbers overflow.
RVPStr ThreePointExponential(double x1, double x2, double y1, double y2, double y3, const ZahlFormatObj& format,
                             int mode);
