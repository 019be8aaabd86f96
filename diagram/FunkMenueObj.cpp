// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/FunkMenueObj.h"

#include "diagram/GraphSymbol.h"

#include <algorithm>

namespace {

// Builds a legend entry by entry and draws it as a box of line samples and names. Reset has to
// come first, since it sets the metrics and puts the box at the origin; AddItem then places each
// entry and grows the box. Entries are stored relative to the box corner, so the owner can move
// the whole legend by shifting the box, and drawing and hit testing add or subtract that corner.
// Text offsets are fixed while measuring, so drawing needs the same font selected.
constexpr DiagramColour kGrey = 0x808080;
constexpr DiagramColour kBlack = 0;

int Height(DiagramSurface& surface, std::u16string_view text)
{
    return surface.GetTextExtent(text).height;
}

} // namespace

void MenueItemObj::Layout(const RVPStr& text, int x, int y, DiagramColour colour, unsigned options, int symbol,
                          int number, const LegendMetrics& metrics, DiagramSurface& surface)
{
    m_text = text;
    m_colour = colour;
    m_options = options;
    m_symbol = symbol;
    m_number = number;
    // Only the address is kept, so the metrics object must outlive the entry.
    m_metrics = &metrics;
    m_left = x;
    m_top = y;
    const std::u16string_view view = text.View();
    // An underscore takes no width and lowers the characters after it. With characters 10 wide,
    // "U_a b" gets the offsets 0, 10, 10, 20 and 30.
    m_offsets.assign(view.size(), 0);
    int running = 0;
    bool lowered = false;
    for (size_t i = 0; i < view.size(); ++i) {
        m_offsets[i] = running;
        if (view[i] == u'_')
            lowered = true;
        else
            running += surface.GetTextExtent(view.substr(i, 1)).width;
    }
    const int s = metrics.SymbolSize();
    // Eight symbol sizes before the text are kept for the line sample, centred at four. With size
    // 6 the text starts at 48 and the sample runs from 9 to 39.
    m_right = m_left + running + 8 * s;
    const int h = Height(surface, u"Mg");
    // Lowered characters need more room below: a text height of 20 gives an entry of 30 with an
    // underscore and 22 without.
    m_bottom = m_top + static_cast<int>(h * (lowered ? 1.5 : 1.1));
    m_symbolX = m_left + 4 * s;
    m_symbolY = (m_top + m_bottom) / 2;
}

void MenueItemObj::Draw(DiagramSurface& surface, bool highlighted, int ox, int oy, DiagramColour colour) const
{
    const DiagramColour savedColour = surface.GetTextColour();
    const bool savedTransparent = surface.GetTransparentText();
    surface.SetTextColour(highlighted ? colour : kGrey);
    surface.SetTransparentText(true);
    const std::u16string_view view = m_text.View();
    const int textX = ox + m_left + 8 * m_metrics->SymbolSize();
    // The drop is 0.3 of the entry's height, so 9 in an entry 30 high.
    const int drop = static_cast<int>(0.3 * (m_bottom - m_top));
    bool lowered = false;
    for (size_t i = 0; i < view.size(); ++i) {
        if (view[i] == u'_') {
            lowered = true;
            continue;
        }
        // A space ends the lowering and is itself back on the normal line, so only the word part
        // after an underscore sits lower.
        if (view[i] == u' ')
            lowered = false;
        surface.DrawText(view.substr(i, 1), textX + m_offsets[i], oy + m_top + (lowered ? drop : 0));
    }
    surface.SetTextColour(savedColour);
    surface.SetTransparentText(savedTransparent);
    DrawSample(surface, ox, oy);
}

void MenueItemObj::DrawSample(DiagramSurface& surface, int ox, int oy) const
{
    // Option bit 0 chooses the wide line, while bit 0 of the symbol value further down suppresses
    // the symbol.
    const int width = (m_options & 0x1) ? m_metrics->WideLineWidth() : m_metrics->LineWidth();
    surface.SetPen({m_colour, width, DiagramPenStyle::Solid});
    const int s = m_metrics->SymbolSize();
    const int cx = ox + m_symbolX;
    const int cy = oy + m_symbolY;
    const int half = 5 * s / 2;
    surface.DrawLine(cx - half, cy, cx + half, cy);
    surface.DrawLine(cx + half, cy, cx, cy);
    if (!(m_symbol & 1))
        DrawSymbol(surface, cx, cy, m_number, s);
    // The default pen is the null pen; the pen that was selected before is not restored.
    surface.SetPen({});
}

void FunkMenueObj::Reset(int maxWidth, bool frame, const LegendMetrics* metrics, DiagramSurface& surface)
{
    m_metrics = metrics;
    m_entries.clear();
    m_left = m_right = m_top = m_bottom = 0;
    m_cursorX = m_rowY = 0;
    m_maxWidth = maxWidth;
    m_frame = frame;
    // Entry numbers start at 1, so 0 stands for no highlight.
    m_highlight = 0;
    m_blankWidth = surface.GetTextExtent(u" ").width;
}

void FunkMenueObj::AddItem(int number, const RVPStr& text, DiagramColour colour, unsigned options, int symbol,
                           bool wrap, DiagramSurface& surface)
{
    if (!m_metrics)
        return;
    const int s = m_metrics->SymbolSize();
    const int blank = surface.GetTextExtent(u" ").width;
    const int needed = surface.GetTextExtent(text.View()).width + 8 * s;
    // With wrap, an entry that would pass the maximum width starts a new row: 95 needed, a blank
    // of 6 and a cursor at 200 make 301, too much for 300. Without wrap each entry after the first
    // gets its own row.
    if ((wrap && needed + blank + m_cursorX + 2 * m_left > m_maxWidth) || (!wrap && !m_entries.empty())) {
        m_cursorX = m_left;
        m_rowY += static_cast<int>(1.1 * Height(surface, u"Mg"));
    }
    MenueItemObj item;
    item.Layout(text, m_cursorX - m_left, m_rowY - m_top, colour, options, symbol, number, *m_metrics, surface);
    const int r = item.m_right + blank;
    if (!wrap) {
        // An entry with lowered text is taller than the fixed row step, so the row is moved down
        // by the excess. At text height 20 it ends at 30, the row becomes 8, and the next step of
        // 22 starts the following entry at 30.
        const int below = item.m_bottom - static_cast<int>(1.1 * Height(surface, u" "));
        if (below > m_rowY)
            m_rowY = below;
    }
    // The blank after the text widens the box and leaves room at the right for the small square
    // that Draw puts in the top corner.
    m_right = std::max(m_right, r + m_left);
    m_bottom = std::max(m_bottom, item.m_bottom + m_top);
    m_cursorX = r + m_left;
    m_entries.push_back(std::move(item));
}

void FunkMenueObj::Highlight(int number, DiagramColour colour)
{
    m_highlight = number;
    m_highlightColour = colour;
}

void FunkMenueObj::Draw(DiagramSurface& surface, DiagramColour textColour, DiagramColour background,
                        bool printing) const
{
    if (m_entries.empty())
        return;
    const DiagramBrush savedBrush = surface.GetBrush();
    surface.SetBrush({background, DiagramBrushStyle::Solid});
    surface.SetPen({background, 1, DiagramPenStyle::Solid});
    surface.DrawRectangle(m_left, m_top, m_right - m_left, m_bottom - m_top);
    surface.SetBrush(savedBrush);
    surface.SetPen({});
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The highlight is compared with the position in the list, while HitTest returns the
        // entry's stored number; the two agree as long as entries are added with the numbers 1, 2,
        // 3 and so on.
        const bool highlighted = m_highlight == 0 || m_highlight == static_cast<int>(i) + 1;
        surface.SetTextColour(textColour);
        m_entries[i].Draw(surface, highlighted, m_left, m_top, m_highlight == 0 ? textColour : m_highlightColour);
    }
    if (m_frame)
        DrawFrame(surface);
    // The black square in the top right corner, one blank wide, is left out on paper.
    if (!printing) {
        surface.SetBrush({kBlack, DiagramBrushStyle::Solid});
        surface.SetPen({kBlack, 1, DiagramPenStyle::Solid});
        surface.DrawRectangle(m_right - m_blankWidth, m_top, m_blankWidth, m_blankWidth);
        surface.SetBrush(savedBrush);
        surface.SetPen({});
    }
}

void FunkMenueObj::DrawFrame(DiagramSurface& surface) const
{
    const DiagramBrush savedBrush = surface.GetBrush();
    // The frame is never thinner than one pixel of the window, so a page shows it as the window
    // does.
    const int width = std::max(m_metrics ? m_metrics->ThinLineWidth() : 1, surface.PixelWidth());
    surface.SetPen({kBlack, width, DiagramPenStyle::Solid});
    surface.SetBrush({0, DiagramBrushStyle::Transparent});
    surface.DrawRectangle(m_left, m_top, m_right - m_left, m_bottom - m_top);
    surface.SetPen({});
    surface.SetBrush(savedBrush);
}

// Gives the number of the entry at a point, -2 for a point inside the box but on no entry, and -1
// outside the box. The point is made relative to the box corner for the entries.
int FunkMenueObj::HitTest(int x, int y) const
{
    for (const MenueItemObj& entry : m_entries)
        if (entry.Contains(x - m_left, y - m_top))
            return entry.m_number;
    return Contains(x, y) ? -2 : -1;
}
