// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

/// Where the page guides of an editor fall: the lines before which a printed
/// page ends. Pages are filled line by line from the top of the text, and a
/// page-break line starts a new page; the walk is kept between paints and
/// resumed from the last page start above a changed line.
class PageGuideCache {
public:
    /// Height of list index i in the units of the page height.
    using HeightFn = std::function<int(int)>;
    using PageBreakFn = std::function<bool(int)>;

    /// Pages from list index index on are stale.
    void InvalidateFrom(int index);
    void Clear();

    /// List indices (ascending) before which a page ends, for the lines
    /// 1..upTo of a text of `lines` lines. A page height below 1 gives none.
    const std::vector<int>& Guides(int upTo, int lines, int pageHeight, const HeightFn& height,
                                   const PageBreakFn& isPageBreak);

private:
    struct Start {
        int line; ///< the first line of a page
        bool guide; ///< the page began because the one above was full
        int sum; ///< units used on the page after its first line
    };
    std::vector<Start> m_starts; ///< ascending
    std::vector<int> m_guides;
    int m_walked = 0; ///< lines 1..m_walked are walked
    int m_sum = 0; ///< units used on the page of line m_walked
    int m_pageHeight = 0;
};
