// SPDX-License-Identifier: GPL-3.0-or-later
#include "approx/GraphPointPicker.h"

#include "base/ZahlFormatObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Picks points of a graph and writes them as text. GraphPickIndices chooses ascending indices;
// GraphPointText turns them into pairs that FuGenObj::ReadPoints can parse. It does not check the
// indices, so they must fit both arrays.
std::vector<int> GraphPickIndices(int n, int k)
{
    k = std::min(k, n);
    std::vector<int> indices;
    if (k < 2)
        return indices; // one point fits no function, and (k - 1) divides below
    indices.reserve(static_cast<size_t>(k));
    int index = 0;
    for (int i = 0; i < k && index <= n - 1; ++i) {
        if (i == k - 1)
            index = n - 1;
        indices.push_back(index);
        // For n = 10 and k = 5 the spreads 2.25, 4.5 and 6.75 round to 2, 5 and 7. Forming the
        // product in double keeps it from overflowing int.
        const double spread = static_cast<double>(n - 1) * static_cast<double>(i + 1) / static_cast<double>(k - 1);
        const int next = static_cast<int>(std::floor(spread + 0.5));
        index = next == index ? index + 1 : next;
    }
    return indices;
}

RVPStr GraphPointText(const double* x, const Cpx* y, const std::vector<int>& indices, const ZahlFormatObj& format)
{
    RVPStr text, number;
    for (const int i : indices) {
        format.FormatNumber(number, x[i], kNumShort, 0);
        text.Append(number.Buffer());
        text.Append(format.ListSeparator());
        format.FormatNumber(number, y[i].m_re, kNumShort, 0);
        text.Append(number.Buffer());
        text.AppendChar(u' ');
    }
    return text;
}
