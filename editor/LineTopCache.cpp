// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/LineTopCache.h"

#include <algorithm>

void LineTopCache::InvalidateFrom(int index)
{
    // The top of line `index` depends only on the lines above it, but an edit
    // at `index` may have inserted or removed lines there: keep tops 1..index.
    const size_t keep = static_cast<size_t>(std::max(1, index)) + 1;
    if (m_tops.size() > keep)
        m_tops.resize(keep);
}

void LineTopCache::HeightsChanged(int first, int last, const HeightFn& height)
{
    const int known = std::min(last, ValidUpTo() - 1);
    int shift = 0;
    for (int i = std::max(1, first); i <= known; ++i) {
        const auto next = static_cast<size_t>(i) + 1;
        const int top = m_tops[next - 1] + height(i);
        shift = top - m_tops[next];
        m_tops[next] = top;
    }
    if (shift != 0)
        for (size_t k = static_cast<size_t>(known) + 2; k < m_tops.size(); ++k)
            m_tops[k] += shift;
}

int LineTopCache::Top(int k, int lines, const HeightFn& height)
{
    if (k <= 1)
        return 0;
    const int last = lines + 1; // first virtual line
    const int real = std::min(k, last);
    while (ValidUpTo() < real) {
        const int i = ValidUpTo();
        m_tops.push_back(m_tops[i] + height(i));
    }
    return m_tops[real] + 2 * (k - real);
}
