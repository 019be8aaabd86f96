// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PageGuideCache.h"

// Fills pages by one forward walk that adds line heights and keeps a record of each page start.
// Guides extends the walk on demand, InvalidateFrom cuts it back to an earlier start, and a new
// page height clears it.
void PageGuideCache::Clear()
{
    m_starts.clear();
    m_guides.clear();
    m_walked = 0;
    m_sum = 0;
}

void PageGuideCache::InvalidateFrom(int index)
{
    if (index > m_walked)
        return;
    // Resume from the last page that starts above the changed line: its
    // start state (the sum restarted there) does not depend on what follows.
    while (!m_starts.empty() && m_starts.back().line >= index)
        m_starts.pop_back();
    m_walked = m_starts.empty() ? 0 : m_starts.back().line;
    m_sum = m_starts.empty() ? 0 : m_starts.back().sum;
    m_guides.clear();
    for (const Start& s : m_starts)
        if (s.guide)
            m_guides.push_back(s.line);
}

const std::vector<int>& PageGuideCache::Guides(int upTo, int lines, int pageHeight, const HeightFn& height,
                                               const PageBreakFn& isPageBreak)
{
    if (pageHeight != m_pageHeight) {
        Clear();
        m_pageHeight = pageHeight;
    }
    if (pageHeight < 1) {
        m_guides.clear();
        return m_guides;
    }
    if (upTo > lines)
        upTo = lines;
    while (m_walked < upTo) {
        const int i = ++m_walked;
        const int h = height(i);
        if (isPageBreak(i)) {
            m_starts.push_back({i, false, h});
            m_sum = h;
        } else if (m_sum + h > pageHeight && m_sum > 0) {
            m_starts.push_back({i, true, h});
            m_guides.push_back(i);
            m_sum = h;
        } else {
            m_sum += h;
        }
    }
    return m_guides;
}
