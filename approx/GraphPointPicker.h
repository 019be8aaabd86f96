// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/RVPStr.h"

#include <vector>

class ZahlFormatObj;

/// The indices of the points an approximation takes from a graph of n
/// points when it wants k of them: the first and the last point and, in
/// between, points spread evenly (index (n - 1) * i / (k - 1), rounded). A
/// rounded index that repeats the one before moves on by one. Empty when
/// fewer than two points can be picked (k < 2 or n < 2); k above n counts
/// as n.
std::vector<int> GraphPickIndices(int n, int k);

/// The point list text of the picked points of a graph with X values x and
/// Y values y (their real parts): for each index the X value, the format's
/// list separator, the Y value (both FormatNumber mode 3) and a blank.
RVPStr GraphPointText(const double* x, const Cpx* y, const std::vector<int>& indices, const ZahlFormatObj& format);
