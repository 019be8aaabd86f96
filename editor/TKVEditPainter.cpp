// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVEditPainter.h"

#include "editor/TKVEdit.h"
#include "typeset/PositionMarker.h"
#include "typeset/StyleCodes.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

wxColour Sys(wxSystemColour which)
{
    return wxSystemSettings::GetColour(which);
}

// The colour is packed with red in the lowest byte, so 0x0000FF gives red 255 and 0xFF0000 gives
// blue 255.
wxColour Stored(uint32_t bgr)
{
    return wxColour(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

// The painter works from copies: the selection, the scroll position and the display flags are read
// here and not again. A caller that changes the scroll or parks the selection must do so before it
// constructs the painter, as a page does. dc may be null; the walk then measures and places the
// caret without drawing.
TKVEditPainter::TKVEditPainter(TKVEdit& edit, wxDC* dc)
    : m_edit(edit)
    , m_dc(dc)
{
    SelectionRecord& sel = m_edit.Model().Selection();
    // The walk passes m_from first and m_to second, counting in PaintState, so the two ends have
    // to be in order before they are copied.
    sel.Normalise();
    m_from = sel.From;
    m_to = sel.To;
    m_caret = sel.Caret();
    m_emptySelection = sel.IsEmpty();
    // Row heights, bar widths and bracket widths are multiples or fractions of this unit, so it is
    // kept at 1 or more.
    m_u = std::max(1, m_edit.GetHalfLineUnit());
    m_scroll = m_edit.m_scrollX;
    // Labels and comments get their own look when both flags are set; with one of them missing,
    // brackets and quotes are drawn as ordinary text.
    m_marking = (m_edit.m_displayFlags & (TKVEdit::kFractionView | TKVEdit::kMarkLabels)) ==
        (TKVEdit::kFractionView | TKVEdit::kMarkLabels);
    m_printPlain = m_edit.IsPrintLayout() && !m_edit.m_pageSetup.colourPrint;
    // Text is drawn without a background: the window's lines are cleared
    // before they are painted, a selection's highlight is filled from the
    // extents measured already (a solid text background would measure each
    // run once more), and a printed page keeps what is under the text.
    m_fillSelection = !m_edit.IsPrintLayout();
    if (m_dc)
        m_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// With a transparent text background the highlight has to be a filled rectangle, drawn before the
// text or it would cover it. The extent is the one the caller measured for this same text and
// font.
void TKVEditPainter::DrawText(const wxString& text, int x, int y, TextExtent extent)
{
    if (m_selected && m_fillSelection) {
        m_dc->SetPen(*wxTRANSPARENT_PEN);
        m_dc->SetBrush(wxBrush(m_bg));
        m_dc->DrawRectangle(x, y, extent.width, extent.height);
        m_dc->SetBrush(wxNullBrush);
        m_dc->SetPen(wxNullPen);
    }
    // The toolkit's text drawing measures the text again for the context's
    // bounding box, which nothing here reads: on the screen the text goes
    // to the graphics context directly, in the context's font and colour.
    wxGraphicsContext* context = m_fillSelection && !m_picture ? m_dc->GetGraphicsContext() : nullptr;
    if (context)
        context->DrawText(text, x, y);
    else
        m_dc->DrawText(text, x, y);
}

wxColour TKVEditPainter::DepthColour(int depth)
{
    static const unsigned char colours[7][3] = {
        {0, 0, 0}, {255, 0, 0}, {0, 159, 0}, {0, 0, 255}, {191, 0, 191}, {0, 175, 175}, {175, 175, 0},
    };
    if (depth < 1)
        return *wxBLACK;
    // The palette repeats after seven levels: depth 1 is black, depth 2 red, and depth 8 is black
    // again. A depth below 1, as an unmatched closing parenthesis has, was answered with black
    // above.
    const auto& c = colours[(depth - 1) % 7];
    return wxColour(c[0], c[1], c[2]);
}

void TKVEditPainter::SetPictureMode()
{
    // Call this before DrawLine. It overwrites the selection the constructor copied, while the
    // editor's own selection stays as it is.
    m_picture = true;
    // A selection and a caret on a line that never comes.
    m_from = m_to = m_caret = TextPos{0, INT_MAX};
    m_emptySelection = true;
    if (m_dc)
        m_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}

// An error outranks the selection in the text colour, yet a selected error still gets the
// highlight behind it. m_selected, m_bg and m_fg are set without a dc too, because DrawText, Emit
// and TallBracket take their colours from these fields and not from the arguments.
void TKVEditPainter::SetColours(bool selected, bool error)
{
    if (m_picture) {
        m_selected = false;
        m_bg = *wxWHITE;
        m_fg = error ? wxColour(255, 0, 0) : *wxBLACK;
        if (m_dc)
            m_dc->SetTextForeground(m_fg);
        return;
    }
    m_selected = selected;
    m_bg = selected ? Sys(wxSYS_COLOUR_HIGHLIGHT) : Sys(wxSYS_COLOUR_WINDOW);
    m_fg = error ? wxColour(255, 0, 0) : selected ? Sys(wxSYS_COLOUR_HIGHLIGHTTEXT) : Sys(wxSYS_COLOUR_WINDOWTEXT);
    if (m_dc) {
        m_dc->SetTextBackground(m_bg);
        m_dc->SetTextForeground(m_fg);
    }
}

// The editor's font is used for measuring and the dc's font for drawing. Both are switched
// together, since a font set in one place alone would make the drawn text and the computed x drift
// apart.
void TKVEditPainter::UseFont(TextMeasurer::Font font)
{
    m_edit.SelectFont(font);
    if (!m_dc)
        return;
    const wxFont* f = font == TextMeasurer::Font::Label ? m_edit.GetLabelFont()
        : font == TextMeasurer::Font::Comment           ? m_edit.GetCommentFont()
                                                        : m_edit.GetMainFont();
    if (f)
        m_dc->SetFont(*f);
}

void TKVEditPainter::UseStyle(char16_t styleChar, int size)
{
    m_edit.SetFonts(styleChar, size, false);
    if (m_dc && m_edit.GetMainFont())
        m_dc->SetFont(*m_edit.GetMainFont());
}

// Turns a layout x, counted from the start of the line, into a client x by adding the left edge
// and taking off the scroll. The row's y is a client value already.
void TKVEditPainter::Record(int column, int x, int y)
{
    if (m_boundaries)
        m_boundaries->push_back({column, x + TKVEdit::kTextLeft - m_scroll, y});
}

void TKVEditPainter::PlaceCaret(int x, int y)
{
    // The caret stands one pixel to the left of the boundary. This runs without a dc as well,
    // which is how a measuring walk places it.
    m_edit.PlaceCaret(x - m_scroll + TKVEdit::kTextLeft - 1, y);
}

// The mark runs from ErrorPos to the end of the line: with ErrorPos 3, column 2 is normal and
// column 3 onwards is marked. An ErrorPos of 0 marks nothing. DrawRun cuts its pieces at ErrorPos,
// so testing a piece's first column is enough for the whole piece.
bool TKVEditPainter::IsErrorFrom(int column) const
{
    return m_line->HasError && !m_line->IsTextLine && m_edit.m_mode != 1 && m_line->ErrorPos != 0 &&
        column >= m_line->ErrorPos;
}

// Measures the segment in its font, draws it if there is a dc, and returns its width either way,
// so that x advances equally in both kinds of walk. On return the main font and m_fg are in force
// again, which the next segment and the tall brackets count on.
int TKVEditPainter::FlushSegment(const std::u16string& units, TextMeasurer::Font font, const wxColour* colour, int x,
                                 int y)
{
    if (units.empty())
        return 0;
    UseFont(font);
    const TextExtent extent = m_edit.MeasureRun(units.data(), static_cast<int>(units.size()));
    if (m_dc) {
        if (colour)
            m_dc->SetTextForeground(*colour);
        // Lowers a smaller font so that its bottom lines up with the main font's bracket: a
        // bracket 16 high and a label 12 high give a shift of 4. Text taller than the bracket is
        // not raised.
        const int dy = std::max(0, m_edit.GetBracketExtent().GetHeight() - extent.height);
        DrawText(ToWxString(units.c_str()), x + TKVEdit::kTextLeft - m_scroll, y + dy, extent);
        if (colour)
            m_dc->SetTextForeground(m_fg);
    }
    if (font != TextMeasurer::Font::Main)
        UseFont(TextMeasurer::Font::Main);
    return extent.width;
}

// Draws the bracket as straight strokes stretched over the rows of the current group and returns
// the plain bracket's width. Height therefore has no effect on x, and without a dc the width is
// all that is needed.
int TKVEditPainter::TallBracket(char16_t ch, int x, int y)
{
    const int w0 = m_edit.GetBracketExtent().GetWidth();
    if (!m_dc)
        return w0;
    const int g = m_group;
    int top = m_line->LevelsAbove.GetAt(g) * m_u;
    int bottom =
        static_cast<int>(m_edit.GetMetrics().charHeight * m_edit.GetFontZoom()) + m_line->LevelsBelow.GetAt(g) * m_u;
    const int cx = x + TKVEdit::kTextLeft - m_scroll;
    if (m_edit.IsPrintLayout()) {
        PrintedBracket(ch, cx, y, top, bottom, w0);
        return w0;
    }
    // Clears the bracket's box in the current background, which also gives a selected bracket its
    // highlight, as DrawText is not involved here. The box is cut at client x 0: with cx at -3 and
    // a width of 8, it is 5 wide from 0. A picture keeps its background untouched.
    if (cx + w0 >= 0 && !m_picture) {
        const int left = std::max(0, cx);
        m_dc->SetPen(wxPen(m_bg));
        m_dc->SetBrush(wxBrush(m_bg));
        m_dc->DrawRectangle(left, y - top, w0 - (left - cx), top + bottom);
    }
    const int w = std::max(1, (2 * m_u) / 18);
    top -= w;
    bottom -= static_cast<int>(m_edit.GetMetrics().externalLeading * m_edit.GetFontZoom() + w + 1.0);
    // a is the x of the upright stroke and b the x of the two tips. For an opening bracket a lies
    // left of b, for a closing one right of it, which makes dx negative and mirrors the shape. The
    // two are kept at least one pixel apart.
    int a = 0, b = 0;
    if (ch == u'(') {
        a = cx + w;
        b = cx + w0 - 1 - w / 2;
        if (b <= a)
            b = a + 1;
    } else {
        b = cx + w / 2;
        a = cx + w0 - 1 - w;
        if (b >= a)
            b = a - 1;
    }
    const int dx = (b - a) / 3;
    // A tip bends inwards in two steps of h, leaving the middle fifth upright: with top + bottom =
    // 50, h is 10 and the upright runs from 20 to 30 below T. h is not less than the sideways
    // step, so the bends stay steep.
    const int h = std::max((top + bottom) / 5, std::abs(dx));
    const int T = y - top;
    const int B = y + bottom;
    m_dc->SetPen(wxPen(m_fg, w));
    // wxDC::DrawLine leaves out a line's end point. One walk starts at the upper tip and the other
    // at the lower tip, going back over the upright to the first bend, so both tips and the joints
    // get their pixels.
    m_dc->DrawLine(b, T, a + dx, T + h);
    m_dc->DrawLine(a + dx, T + h, a, T + 2 * h);
    m_dc->DrawLine(a, T + 2 * h, a, B - 2 * h);
    m_dc->DrawLine(b, B, a + dx, B - h);
    m_dc->DrawLine(a + dx, B - h, a, B - 2 * h);
    m_dc->DrawLine(a, B - 2 * h, a, T + 2 * h);
    m_dc->DrawLine(a, T + 2 * h, a + dx, T + h);
    m_dc->SetPen(wxNullPen);
    m_dc->SetBrush(wxNullBrush);
    return w0;
}

void TKVEditPainter::PrintedBracket(char16_t ch, int x, int y, int top, int bottom, int width)
{
    // On paper the bracket is an arc, drawn in device units so its pen is as
    // thin as the printer allows.
    const int w = std::max(1, (2 * m_u) / 18);
    top -= w;
    bottom -= static_cast<int>(m_edit.GetMetrics().externalLeading * m_edit.GetFontZoom() + w + 1.0);
    double sx = 1.0, sy = 1.0;
    m_dc->GetUserScale(&sx, &sy);
    // From here the coordinates are multiplied by the scale by hand, so the scale has to be 1
    // while the arc is drawn and is put back at the end.
    m_dc->SetUserScale(1.0, 1.0);
    const int X = static_cast<int>(x * sx);
    const int Y = static_cast<int>(y * sy);
    const int pw = static_cast<int>(w * sx);
    const int T = static_cast<int>(top * sy);
    const int B = static_cast<int>(bottom * sy);
    const int P = static_cast<int>(width * sx);
    m_dc->SetPen(wxPen(m_fg, std::max(1, static_cast<int>(sx))));
    m_dc->SetBrush(*wxTRANSPARENT_BRUSH);
    if (ch == u'(')
        m_dc->DrawEllipticArc(X + pw + 1, Y - T, 2 * P - 2 - pw, T + B, 90, 270);
    else
        m_dc->DrawEllipticArc(X - P + pw + 1, Y - T, 2 * P - 2 - pw, T + B, -90, 90);
    m_dc->SetPen(wxNullPen);
    m_dc->SetBrush(wxNullBrush);
    m_dc->SetUserScale(sx, sy);
}

// A unit is tried against the cases in order: opening of a label or comment, inside one, tall
// bracket, coloured parenthesis, ordinary text. A parenthesis inside a label is therefore plain
// label text. m_labelState outlives the call, so a label cut in two by a selection edge goes on in
// the next piece.
int TKVEditPainter::Emit(const char16_t* text, int count, int x, int y)
{
    // Consecutive units of one font and colour are measured and drawn as one
    // segment; labels and comments show their brackets and quotes as blanks.
    const int start = x;
    const bool tall = m_kind == Kind::Typeset && m_group > 0 &&
        (m_line->LevelsAbove.GetAt(m_group) >= 1 || m_line->LevelsBelow.GetAt(m_group) >= 1);
    const wxColour labelColour = Stored(m_edit.GetLabelColour());
    const wxColour commentColour = Stored(m_edit.GetCommentColour());
    std::u16string segment;
    TextMeasurer::Font segmentFont = TextMeasurer::Font::Main;
    const wxColour* segmentColour = nullptr;
    wxColour depthColour;
    auto flush = [&]() {
        x += FlushSegment(segment, segmentFont, segmentColour, x, y);
        segment.clear();
    };
    for (int i = 0; i < count; ++i) {
        const char16_t ch = text[i];
        // When boundaries are collected, each unit is flushed alone to learn the x between it and
        // the one before. The piece's first boundary is not recorded here, since the walk recorded
        // it before.
        if (m_boundaries && i > 0) {
            flush();
            Record(-1, x, y); // column filled in by DrawRun
        }
        if (m_marking && m_labelState == 0 && (ch == u'[' || ch == u'"')) {
            flush();
            // Keeps the closing character in the upper bits: after an opening bracket the value is
            // 0x5D01, and shifting it right by 8 gives the closing bracket back. A second opening
            // bracket inside a label is ordinary text, as labels do not nest.
            m_labelState = ((ch == u'[' ? u']' : u'"') << 8) + 1;
            segmentFont = ch == u'[' ? TextMeasurer::Font::Label : TextMeasurer::Font::Comment;
            // A null colour means the current text colour, which keeps selected labels readable on
            // the highlight and colourless prints plain.
            segmentColour = m_selected || m_printPlain ? nullptr : ch == u'[' ? &labelColour : &commentColour;
            segment.push_back(ch == u'"' && m_printPlain ? ch : u' ');
            continue;
        }
        if (m_labelState != 0) {
            const char16_t close = static_cast<char16_t>(m_labelState >> 8);
            const TextMeasurer::Font font = close == u']' ? TextMeasurer::Font::Label : TextMeasurer::Font::Comment;
            if (segmentFont != font) {
                flush();
                segmentFont = font;
                segmentColour = m_selected || m_printPlain ? nullptr : close == u']' ? &labelColour : &commentColour;
            }
            const bool keepQuote = close == u'"' && m_printPlain;
            segment.push_back(ch == close && !keepQuote ? u' ' : ch);
            if (ch == close) {
                flush();
                m_labelState = 0;
                segmentFont = TextMeasurer::Font::Main;
                segmentColour = nullptr;
            }
            continue;
        }
        if ((ch == u'(' || ch == u')') && tall) {
            flush();
            x += TallBracket(ch, x, y);
            continue;
        }
        if ((ch == u'(' || ch == u')') && m_kind == Kind::Plain) {
            flush();
            // The depth goes up before an opening parenthesis is coloured and down after a closing
            // one, so a pair shares its colour: in "((x))" the depths are 1, 2, 2, 1, giving
            // black, red, red, black.
            if (ch == u'(')
                ++m_parenDepth;
            depthColour = m_selected ? m_fg : DepthColour(m_parenDepth);
            // In the marked part of an error line the red of the error wins over the depth
            // colours.
            if (m_line->HasError && m_fg == wxColour(255, 0, 0))
                depthColour = m_fg;
            segmentColour = &depthColour;
            segment.push_back(ch);
            flush();
            segmentColour = nullptr;
            if (ch == u')')
                --m_parenDepth;
            continue;
        }
        if (segmentFont != TextMeasurer::Font::Main) {
            flush();
            segmentFont = TextMeasurer::Font::Main;
            segmentColour = nullptr;
        }
        segment.push_back(ch);
    }
    flush();
    return x - start;
}

// Draws one run in pieces, cut at the selection's start, its end and the error position.
// PaintState says where the walk stands: 0 before the selection, 1 inside it, 2 past it. For a run
// over columns 0 to 10 with 3 to 7 selected, the pieces are 0-3, 3-7 and 7-10, and the middle one
// is highlighted. x and column are moved on to the end of the run.
void TKVEditPainter::DrawRun(const char16_t* text, int count, int& x, int y, int& column)
{
    SelectionRecord& sel = m_edit.Model().Selection();
    const int c0 = column;
    const int c1 = column + count;
    const bool errorLine = m_line->HasError && !m_line->IsTextLine && m_line->ErrorPos != 0;
    int cur = 0;
    // Depth is counted per run, so on a line shown plain it starts again after a style code, but
    // not at a selection edge.
    m_parenDepth = 0;
    for (;;) {
        int split = c1;
        bool atBoundary = false;
        TextPos b;
        if (sel.PaintState < 2) {
            b = sel.PaintState == 0 ? m_from : m_to;
            // The run's own end counts as well, so a caret behind the last unit is placed here. A
            // boundary at the start of the remaining text gives an empty piece: nothing is drawn
            // and PaintState moves on.
            if (b.Line == m_index && b.Column >= c0 + cur && b.Column <= c1) {
                split = b.Column;
                atBoundary = true;
            }
        }
        // An error position before the selection's edge cuts first. The edge is then left for the
        // next pass, so PaintState must not advance yet.
        if (errorLine && m_line->ErrorPos > c0 + cur && m_line->ErrorPos < split) {
            split = m_line->ErrorPos;
            atBoundary = false;
        }
        const int n = split - (c0 + cur);
        if (n > 0) {
            SetColours(sel.PaintState == 1, IsErrorFrom(c0 + cur));
            const size_t before = m_boundaries ? m_boundaries->size() : 0;
            x += Emit(text + cur, n, x, y);
            // Fills in the columns Emit left at -1. A piece of three units from column 4 has two
            // inner boundaries, 5 and 6; the Record below adds its end, 7.
            if (m_boundaries)
                for (size_t i = before; i < m_boundaries->size(); ++i)
                    (*m_boundaries)[i].column = c0 + cur + static_cast<int>(i - before) + 1;
            cur += n;
            Record(c0 + cur, x, y);
        }
        if (atBoundary) {
            if (b == m_caret)
                PlaceCaret(x, y);
            // The two ends of an empty selection coincide, so the state jumps from 0 to 2 and no
            // piece is drawn as selected.
            sel.PaintState += m_emptySelection ? 2 : 1;
            continue;
        }
        if (cur >= count)
            break;
    }
    column = c1;
    SetColours(false, IsErrorFrom(column));
}

void TKVEditPainter::Bar(int x, int y, int xEnd, int yEnd)
{
    if (!m_dc)
        return;
    // The bar's thickness follows the unit: at a unit of 12 it is 2 pixels and lies at y + 10. It
    // is drawn shorter by that thickness at both ends, and slopes if the end marker is on another
    // row.
    const int w = std::max(1, (2 * m_u) / 12);
    m_dc->SetPen(wxPen(*wxBLACK, w));
    m_dc->DrawLine(x + w + TKVEdit::kTextLeft - m_scroll, y + m_u - w / 2 - 1, xEnd - w + TKVEdit::kTextLeft - m_scroll,
                   yEnd + m_u - w / 2 - 1);
    m_dc->SetPen(wxNullPen);
}

// Does for a single boundary what DrawRun does inside a run: records it, places the caret and
// moves PaintState on. It may meet a column a run has just passed, so it has to cope with being
// called twice for the same place.
void TKVEditPainter::Track(int x, int y, int column)
{
    SelectionRecord& sel = m_edit.Model().Selection();
    Record(column, x, y);
    if (m_caret.Line == m_index && m_caret.Column == column && sel.PaintState < 2) {
        // In state 1 the caret is placed here if the selection began before it. If the caret is
        // the selection's start, it was placed when the state became 1 and is left alone.
        if (sel.PaintState == 0 || m_from.Column < m_caret.Column || m_from.Line < m_index) {
            PlaceCaret(x, y);
            sel.PaintState += m_emptySelection ? 2 : 1;
        }
        return;
    }
    if (sel.PaintState == 0 && m_from.Line <= m_index && m_line->SourceText.Length() == 0)
        sel.PaintState = 1;
    else if (sel.PaintState < 2 && (sel.PaintState == 0 ? m_from : m_to) == TextPos{column, m_index})
        ++sel.PaintState;
}

void TKVEditPainter::DrawPageBreak(int top)
{
    if (!m_dc || m_edit.IsPrintLayout() || m_picture)
        return;
    const wxColour grey = wxTheColourDatabase->Find("LIGHT GREY");
    const int x0 = TKVEdit::kTextLeft - m_scroll;
    m_dc->SetPen(wxPen(grey, 1, wxPENSTYLE_DOT));
    m_dc->DrawLine(x0, top + m_u - 1, m_edit.GetClientSize().GetWidth(), top + m_u - 1);
    m_dc->SetPen(wxNullPen);
    UseStyle(StyleCodes::kPlain, 0);
    m_dc->SetTextForeground(grey);
    m_dc->DrawText(_("Page break"), x0 + static_cast<int>(100 * m_edit.GetPositionZoom()), top);
    m_dc->SetTextForeground(m_fg);
}

// Walks one line and returns the layout x of its end. Typeset lines follow the markers of the
// display text; the others follow the source text and its style codes. Both hand their text to
// DrawRun, which keeps x, the column and the selection state in step. The line's fields are set
// afresh here, so lines may be drawn in any order.
int TKVEditPainter::DrawLine(int index, int top)
{
    const BruchType& line = m_edit.Model().ReadLine(index);
    m_line = &line;
    m_index = index;
    m_group = -1;
    m_labelState = 0;
    SelectionRecord& sel = m_edit.Model().Selection();
    sel.PaintState = (m_from.Line < index && index <= m_to.Line) ? 1 : 0;
    const bool typeset = (m_edit.m_displayFlags & TKVEdit::kFractionView) && !line.HasError && !line.IsTextLine;
    m_kind = typeset ? Kind::Typeset : line.IsTextLine ? Kind::Text : Kind::Plain;
    const bool marking = m_marking;
    // Labels are not marked on lines shown from their source. The flag belongs to the whole
    // painter, so it is put back before returning.
    if (!typeset)
        m_marking = false;
    UseStyle(StyleCodes::kPlain, 0);
    int x = 0;
    int column = 0;
    const int above = line.LevelsAbove.GetAt(1);
    // The main row lies below the rows that rise above it: with 2 levels above and a unit of 8, it
    // starts 16 pixels under the line's top.
    int rowY = top + above * m_u;
    if (typeset) {
        SetColours(sel.PaintState == 1, false);
        const char16_t* text = line.DisplayText.Buffer();
        const int length = static_cast<int>(line.DisplayText.Length());
        int pos = 0;
        Record(0, 0, rowY);
        while (pos < length) {
            const PositionMarker::Item item = PositionMarker::ReadItem(text, length, pos);
            if (item.kind == PositionMarker::Item::Kind::Char) {
                int end = pos;
                // Neighbouring character items go to DrawRun as one run, so they can be measured
                // and drawn together; a marker ends the run because it may move x and the row.
                while (end < length &&
                       PositionMarker::ReadItem(text, length, end).kind == PositionMarker::Item::Kind::Char)
                    ++end;
                DrawRun(text + pos, end - pos, x, rowY, column);
                pos = end;
                continue;
            }
            x = line.MarkerX.GetAt(item.marker);
            rowY = top + (above + line.RowLevel.GetAt(item.marker)) * m_u;
            m_group = line.BracketGroup.GetAt(item.marker);
            if (item.kind == PositionMarker::Item::Kind::Bar) {
                // A bar takes one column but no run passes it, so Track has to look for the caret
                // and the selection's edges in front of it. The walk then goes on from the bar's
                // end marker.
                Track(x, rowY, column);
                ++column;
                const int xEnd = line.MarkerX.GetAt(item.barEnd);
                const int yEnd = top + (above + line.RowLevel.GetAt(item.barEnd)) * m_u;
                Bar(x, rowY, xEnd, yEnd);
                x = xEnd;
                rowY = yEnd;
            }
            pos = item.next;
        }
        UseStyle(StyleCodes::kPlain, 0);
        // An empty run draws nothing but still passes its boundary, which places a caret standing
        // on the empty line.
        if (length == 0)
            DrawRun(u"", 0, x, rowY, column);
    } else {
        if (m_edit.Model().IsPageBreakText(line.SourceText))
            DrawPageBreak(top);
        if (!line.IsTextLine)
            rowY = top + above * m_u;
        else
            rowY = top;
        SetColours(sel.PaintState == 1, false);
        Record(0, 0, rowY);
        const RVPStr& source = line.SourceText;
        const char16_t* text = source.Buffer();
        const int length = static_cast<int>(source.Length());
        int pos = 0;
        while (pos < length) {
            if (text[pos] == StyleCodes::kCodeUnit) {
                const int codeLength = StyleCodes::CodeLength(source, pos);
                // A code of length 0 would leave pos where it is and loop for ever, so the walk
                // ends here.
                if (codeLength == 0)
                    break;
                const char16_t style = text[pos + 1];
                // Style codes take no column, so the columns count shown units alone. A code of
                // three units carries a size in its last one; otherwise the size passed is 0. A
                // page break leaves the font as it was.
                if (style != StyleCodes::kPageBreak)
                    UseStyle(style, codeLength == 3 ? text[pos + 2] : 0);
                pos += codeLength;
                continue;
            }
            int end = pos;
            while (end < length && text[end] != StyleCodes::kCodeUnit)
                ++end;
            DrawRun(text + pos, end - pos, x, rowY, column);
            pos = end;
        }
        UseStyle(StyleCodes::kPlain, 0);
    }
    // A selected empty line shows one highlighted blank.
    const TextPos lineStart{0, index};
    if (column == 0 && m_dc && !m_emptySelection && m_from <= lineStart && lineStart < m_to) {
        SetColours(true, false);
        DrawText(" ", x + TKVEdit::kTextLeft - m_scroll, rowY, m_edit.MeasureRun(u" ", 1));
    }
    SetColours(false, false);
    // The line's end is a boundary too. If the last run has passed it already, PaintState normally
    // tells Track so.
    Track(x, rowY, column);
    m_marking = marking;
    return x;
}
