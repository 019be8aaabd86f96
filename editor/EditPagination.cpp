// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditPagination.h"

#include <algorithm>

// Splits an editor's text into printed pages and remembers the pages found. Paginate walks the
// lines of one page and hands on the position where the next begins; PageFrom wraps that walk and
// stores the page when it continues the remembered sequence, and PageNumber calls it repeatedly
// until page p exists. The remembered pages belong to one geometry, so PageFrom and PageNumber
// first pass theirs to Use, which drops them on a difference.
int EditPagination::PrintableLength(int paperMm, int marginA, int marginB, int ppi)
{
    // Multiplying before dividing keeps the precision: 210 mm less 20 and 20 at 96 ppi is 170 *
    // 960 / 254 = 642.
    return (paperMm - marginA - marginB) * ppi * 10 / 254;
}

void EditPagination::ClampMargins(int paperMm, int& marginA, int& marginB)
{
    if (paperMm <= 0)
        return;
    marginA = std::clamp(marginA, 0, paperMm);
    // The first margin is already limited, so the upper bound here cannot be negative: on 100 mm,
    // margins 70 and 50 become 70 and 30.
    marginB = std::clamp(marginB, 0, paperMm - marginA);
}

int EditPagination::Paginate(const Geometry& g, const LineSource& lines, int& position, bool* hasText)
{
    if (hasText)
        *hasText = false;
    const int n = std::max(1, g.scrollLines);
    const int unit = std::max(1, g.unit);
    // The text goes on in further columns only while a whole printable width
    // is left of the scroll width; no width at all is one column.
    const int lastColumn = g.pageWidth > 0 ? g.scrollWidth / g.pageWidth : 0;
    int column = 0;
    while (position > n) {
        position -= n;
        ++column;
    }
    position = std::max(1, position);
    const int start = position;
    int height = 0;
    for (;;) {
        const int line = position;
        if (line > g.lines) {
            height += 2 * unit;
        } else {
            height += lines.units(line) * unit;
            // Tested before the height, so a page-break line ends the page even where it would no
            // longer fit.
            if (lines.isPageBreak(line)) {
                // The page ends after the page-break line; the next one
                // starts with the line after it, or with the next column
                // when the break was the column's last line.
                ++position;
                if (position <= n) {
                    const int result = position;
                    position += column * n;
                    return result;
                }
                break;
            }
            if (hasText && height <= g.pageHeight && g.pageWidth * column < lines.width(line))
                *hasText = true;
        }
        if (height > g.pageHeight) {
            // The line that did not fit opens the next page. If it is the page's own first line, 0
            // ends the walk, since the position would not advance.
            const int result = position > start ? position : 0;
            position += column * n;
            return result;
        }
        ++position;
        if (position > n)
            break;
    }
    // The column's lines are used up.
    if (column < lastColumn) {
        const int result = position - n;
        position += column * n;
        return result;
    }
    position += column * n;
    return 0;
}

void EditPagination::Reset()
{
    m_pages.clear();
    m_complete = false;
}

void EditPagination::Use(const Geometry& geometry)
{
    // Only the measures are compared; a text change that leaves them equal needs Reset.
    if (geometry == m_geometry)
        return;
    Reset();
    m_geometry = geometry;
}

EditPagination::Page EditPagination::PageFrom(const Geometry& geometry, const LineSource& lines, int position)
{
    Use(geometry);
    for (const Page& page : m_pages)
        if (page.start == position)
            return page;
    const int n = std::max(1, geometry.scrollLines);
    Page page;
    page.start = position;
    page.column = std::max(0, (position - 1) / n);
    page.first = position - page.column * n;
    int after = position;
    page.next = Paginate(geometry, lines, after, &page.hasText);
    page.after = after;
    // A page found out of sequence is returned but not stored, so that m_pages[p - 1] stays page
    // p.
    const bool follows =
        m_pages.empty() ? position == 1 : !m_complete && m_pages.back().after == position && m_pages.back().next > 0;
    if (follows) {
        m_pages.push_back(page);
        m_complete = page.next <= 0;
    }
    return page;
}

bool EditPagination::PageNumber(const Geometry& geometry, const LineSource& lines, int p, Page& page)
{
    Use(geometry);
    if (p < 1)
        return false;
    while (static_cast<int>(m_pages.size()) < p && !m_complete)
        PageFrom(geometry, lines, m_pages.empty() ? 1 : m_pages.back().after);
    if (static_cast<int>(m_pages.size()) < p)
        return false;
    page = m_pages[p - 1];
    return true;
}

bool EditPagination::PageEndingAt(int after, int first, Page& page) const
{
    // A page whose first line is too high ends where it started, which is also where the page
    // before ended; first tells the two apart.
    for (const Page& candidate : m_pages)
        if (candidate.after == after && candidate.first == first) {
            page = candidate;
            return true;
        }
    return false;
}
