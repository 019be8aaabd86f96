// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <vector>

/// How an editor's text falls onto printed pages. Pages are filled with whole
/// lines from the top; a page-break line ends its page; lines wider than the
/// printable width go on in further page columns, each of which prints the
/// same lines shifted left by one printable width. The virtual lines below
/// the last line (down to the lowest embedded window) count 2 units each.
///
/// A page position encodes the line and the page column: line + column * N,
/// where N is the editor's scroll line count (its last scrollable line). All
/// lengths are pixels at zoom 1; line heights are half-line units.
///
/// Pages are remembered as they are found, so printing page after page walks
/// the text once. Reset() when the layout changes.
class EditPagination {
public:
    struct Geometry {
        int lines = 1; ///< number of text lines
        int scrollLines = 1; ///< N: lines plus virtual lines; at least lines
        int scrollWidth = 0; ///< W: the widest line or embedded window, pixels
        int pageWidth = 0; ///< PW: printable width in pixels
        int pageHeight = 0; ///< PH: printable height in pixels
        int unit = 1; ///< half-line unit in pixels
        bool operator==(const Geometry&) const = default;
    };
    struct LineSource {
        std::function<int(int)> units; ///< height of text line i in half-line units
        std::function<int(int)> width; ///< width of text line i in pixels
        std::function<bool(int)> isPageBreak; ///< text line i is a page-break line
    };
    struct Page {
        int start = 1; ///< position of the page's first line
        int after = 0; ///< position after the call: the next page's start
        int column = 0; ///< page column (from 0)
        int first = 1; ///< first line
        int next = 0; ///< first line of the next page; 0: this is the last page
        bool hasText = false; ///< some line of the page reaches into its column
        /// The page's last line: next - 1, or N for the last page of a column.
        int Last(int scrollLines) const { return next > 1 ? next - 1 : scrollLines; }
    };

    /// Printable width and height in pixels of paper (mm) less its margins:
    /// mm * ppi * 10 / 254 in integer arithmetic. 0 or less: no room.
    static int PrintableLength(int paperMm, int marginA, int marginB, int ppi);
    /// Keeps a margin pair inside the paper: each margin from 0 to the paper
    /// length, the second one reduced so that both fit (a paper length of 0
    /// means no page and leaves the margins alone).
    static void ClampMargins(int paperMm, int& marginA, int& marginB);

    /// One page from position (in/out): returns the next page's first line,
    /// or 0 when this page is the last. position becomes the next page's
    /// start. A printable width of 0 or less gives a single column; a page
    /// height of 0 or less ends every page at its first line as the last.
    static int Paginate(const Geometry& geometry, const LineSource& lines, int& position, bool* hasText);

    /// Forgets every page found.
    void Reset();
    /// The page that begins at position (as Paginate would find it),
    /// remembered for the geometry; walks on from the last page found when
    /// position is the start of the next one.
    Page PageFrom(const Geometry& geometry, const LineSource& lines, int position);
    /// Page p (from 1); false when the text has fewer pages.
    bool PageNumber(const Geometry& geometry, const LineSource& lines, int p, Page& page);
    /// The remembered page that ended at position after (Paginate's position
    /// out) and began with line first; false when none was found.
    bool PageEndingAt(int after, int first, Page& page) const;

private:
    void Use(const Geometry& geometry);

    Geometry m_geometry;
    std::vector<Page> m_pages; ///< in order from page 1
    bool m_complete = false; ///< the last page is among m_pages
};
