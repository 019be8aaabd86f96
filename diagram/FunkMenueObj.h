// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "diagram/DiagramSurface.h"
#include "diagram/GraphObj.h"
#include "diagram/LegendMetrics.h"

#include <vector>

/// MenueItemObj ("Menü": menu). One legend entry: a sample of the graph's
/// line with its symbol, then the entry text. Its rectangle is relative to
/// the legend's top-left corner. An underscore in the text starts a lowered
/// run (drawn 30 % of the entry height lower) that a blank ends; the
/// underscore itself is neither measured nor drawn.
class MenueItemObj : public GraphObj {
public:
    void Layout(const RVPStr& text, int x, int y, DiagramColour colour, unsigned options, int symbol, int number,
                const LegendMetrics& metrics, DiagramSurface& surface);
    /// (ox, oy) is the legend's top-left corner. Not highlighted: grey text.
    void Draw(DiagramSurface& surface, bool highlighted, int ox, int oy, DiagramColour colour) const;
    void DrawSample(DiagramSurface& surface, int ox, int oy) const;

    const LegendMetrics* m_metrics = nullptr;
    DiagramColour m_colour = 0;
    unsigned m_options = 0; // the graph's option bits; 0x1 bold
    int m_symbol = 0; // bit 0 set: no symbol in the sample
    RVPStr m_text;
    std::vector<int> m_offsets; // x of each character from the start of the text
    int m_symbolX = 0; // centre of the line sample
    int m_symbolY = 0;
    int m_number = 0; // 1-based graph number
};

/// FunkMenueObj ("Funktionsmenü": function menu). The legend of a diagram
/// window: one entry per graph in rows inside its rectangle. The rectangle
/// starts at (0, 0) and grows while entries are added; the window then moves
/// it by setting left and top and adding the same offsets to right and
/// bottom. The highlighted graph is state: Draw shows it in the highlight
/// colour and every other entry grey, over the window's cached picture.
class FunkMenueObj : public GraphObj {
public:
    /// Empties the legend for a layout. maxWidth limits rows when entries
    /// wrap; frame draws a frame around the legend.
    void Reset(int maxWidth, bool frame, const LegendMetrics* metrics, DiagramSurface& surface);
    /// Appends one entry. With wrap the entries flow in rows; without it
    /// each entry takes a row of its own.
    void AddItem(int number, const RVPStr& text, DiagramColour colour, unsigned options, int symbol, bool wrap,
                 DiagramSurface& surface);

    /// The whole legend: background, entries, frame and, on the screen, the
    /// black corner square that the legend is grabbed by. An empty legend
    /// draws nothing.
    void Draw(DiagramSurface& surface, DiagramColour textColour, DiagramColour background, bool printing) const;
    void DrawFrame(DiagramSurface& surface) const;

    /// Entry number (from 1) shown in colour, all others grey; 0 shows every
    /// entry in the text colour given to Draw.
    void Highlight(int number, DiagramColour colour);
    int GetHighlight() const { return m_highlight; }

    /// The graph number of the first entry containing (x, y), −2 for a point
    /// elsewhere in the legend, −1 outside it. Bounds belong to rectangles.
    int HitTest(int x, int y) const;
    void Clear() { m_entries.clear(); }

    const std::vector<MenueItemObj>& Entries() const { return m_entries; }

private:
    const LegendMetrics* m_metrics = nullptr;
    int m_cursorX = 0;
    int m_rowY = 0;
    int m_maxWidth = 0;
    bool m_frame = false;
    std::vector<MenueItemObj> m_entries;
    int m_blankWidth = 0;
    int m_highlight = 0;
    DiagramColour m_highlightColour = 0;
};
