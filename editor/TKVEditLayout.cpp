// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: line layout, line geometry, scrolling, zoom and the embedded
// windows that move with the text.
#include "editor/TKVEdit.h"

#include "editor/TKVEditPainter.h"
#include "embed/GripControl.h"
#include "embed/GripGeometry.h"
#include "eval/TextScanners.h"
#include "typeset/BruchCalcObj.h"
#include "typeset/StyleCodes.h"

#include <algorithm>
#include <climits>

// ---- Layout ---------------------------------------------------------------

int TKVEdit::SizeCodeExtraHeight(const RVPStr& text) const
{
    const int p = std::max(1, GetMetrics().pointSize);
    int best = 0;
    const char16_t* units = text.Buffer();
    const int length = static_cast<int>(text.Length());
    for (int pos = 0; pos < length; ++pos) {
        if (units[pos] != StyleCodes::kCodeUnit)
            continue;
        const int codeLength = StyleCodes::CodeLength(text, pos);
        if (codeLength == 0)
            break;
        const char16_t style = units[pos + 1];
        if (codeLength == 3 && (style & StyleCodes::kSizeBit) && style != StyleCodes::kPageBreak) {
            const int s = units[pos + 2] & 0xFF;
            const int rest = s % p;
            const int n = 2 * (s / p) + (rest > p / 2 ? 2 : rest > 0 ? 1 : 0);
            best = std::max(best, n > 2 ? n - 2 : 0);
        }
        pos += codeLength - 1;
    }
    return best;
}

bool TKVEdit::LayoutLine(int& width)
{
    BruchType& line = m_model.Lines().Current();
    const int flags = m_displayFlags;
    width = 0;
    line.DisplayText.Clear();
    line.ErrorPos = 0;
    line.HasError = false;
    const RVPStr& source = line.SourceText;
    const int visible = StyleCodes::VisibleLength(source);
    line.IsTextLine = visible == 0 || source.Buffer()[0] == u' ' || static_cast<int>(source.Length()) != visible;
    const bool marking = (flags & kMarkLabels) && (flags & kFractionView);
    if (!line.IsTextLine) {
        int prefix = 0;
        const char16_t* text = source.Buffer();
        if (m_mode == 4 && text[0] != u'[') {
            bool bracketError = false;
            const int separator = FindTermSeparator(text, &bracketError);
            line.HasError = bracketError;
            if (separator >= 0) {
                prefix = separator + 1;
                while (text[prefix] == u' ')
                    ++prefix;
                width = MeasureMarkedRun(text, prefix, marking && !line.HasError).width;
                line.DisplayText.Append(text, static_cast<uint32_t>(prefix));
            }
        }
        line.RowLevel.SetAt(1, 0);
        line.LevelsAbove.SetAt(1, 0);
        line.LevelsBelow.SetAt(1, 0);
        line.MarkerX.SetAt(1, width);
        if (!line.HasError) {
            BruchCalcObj typesetter(&line, &m_numberFormat, this, (flags & kShowAllBrackets) != 0,
                                    (flags & kMarkLabels) != 0);
            bool termFlag = false;
            bool fractionFlag = false;
            const int start = StyleCodes::RawIndexPastCodes(source, prefix);
            width += typesetter.TypesetExpression(source.Buffer() + start, width, termFlag, fractionFlag,
                                                  typesetter.GetMarkerCounter() + 1, true, start);
        }
    }
    if (!(flags & kFractionView) || line.HasError || line.IsTextLine) {
        // Measured as it is drawn: run by run in the fonts of its style codes.
        TKVEditPainter painter(*this, nullptr);
        if (line.HasError || line.IsTextLine) {
            line.DisplayText.Clear();
            line.LevelsAbove.SetAt(1, line.IsTextLine ? SizeCodeExtraHeight(source) : 0);
            line.LevelsBelow.SetAt(1, 0);
        }
        const TextPos keepPrevious = m_model.Selection().PreviousCaret;
        const wxPoint keepCaret = m_caretPos;
        width = painter.DrawLine(m_model.Lines().Index(), 0);
        m_caretPos = keepCaret;
        m_model.Selection().PreviousCaret = keepPrevious;
    }
    line.Width = width;
    return !line.HasError && !line.IsTextLine;
}

void TKVEdit::DoLayoutLines(int first, int last, bool markChanged)
{
    const int count = m_model.LineCount();
    first = std::max(1, first);
    last = std::min(count, last);
    if (first > last)
        return;
    // With no line inserted or removed since the last layout, the cached
    // line tops below the laid-out lines only move by the change of their
    // heights: summing 10,000 heights again costs more than a key.
    const bool sameLines = m_model.LineStructureVersion() == m_laidOutStructure && count == m_laidOutCount;
    m_laidOutStructure = m_model.LineStructureVersion();
    m_laidOutCount = count;
    const bool open = IsCalculating();
    if (!open)
        BeginCalc();
    if (first == 1 && last == count)
        m_widestLineWidth = 0;
    BruchArrObj& lines = m_model.Lines();
    lines.Goto(first);
    for (int i = first; i <= last; ++i) {
        if (lines.Index() != i)
            lines.Goto(i);
        int width = 0;
        LayoutLine(width);
        if (markChanged)
            lines.Current().Changed = true;
        m_widestLineWidth = std::max(m_widestLineWidth, width);
        lines.Next();
    }
    if (!open)
        EndCalc();
    if (sameLines)
        m_tops.HeightsChanged(first, last, [this](int i) { return LineUnits(i); });
    else
        m_tops.InvalidateFrom(first);
    m_guides.InvalidateFrom(first);
}

void TKVEdit::LayoutLines(int firstIndex, int lastIndex, bool markChanged)
{
    DoLayoutLines(firstIndex, lastIndex, markChanged);
    m_linesChanged = true;
}

void TKVEdit::LinesReset()
{
    m_tops.Clear();
    m_guides.Clear();
}

// ---- Line geometry ----------------------------------------------------------

int TKVEdit::LineUnits(int k)
{
    if (k < 1 || k > m_model.LineCount())
        return 2;
    const BruchType& line = m_model.ReadLine(k);
    return line.LevelsAbove.GetAt(1) + line.LevelsBelow.GetAt(1) + 2;
}

int TKVEdit::LineTop(int k, int unit)
{
    if (unit <= 0)
        unit = GetHalfLineUnit();
    BruchArrObj& lines = m_model.Lines();
    const int keep = lines.Index();
    const int units = m_tops.Top(k, m_model.LineCount(), [this](int i) { return LineUnits(i); });
    lines.Goto(keep);
    return units * unit;
}

bool TKVEdit::CaretLineRect(wxRect& rect)
{
    const int caretLine = m_model.Selection().Caret().Line;
    if (caretLine < m_firstVisibleLine)
        return false;
    rect = LinesRect(caretLine, caretLine);
    return rect.height > 0;
}

wxRect TKVEdit::LinesRect(int first, int last)
{
    const wxSize client = GetClientSize();
    first = std::max(first, m_firstVisibleLine);
    if (last < first)
        return wxRect(0, 0, client.GetWidth(), 0);
    const int u = GetHalfLineUnit();
    int y = LineTop(first) - m_topLineY;
    int h = LineTop(last + 1) - LineTop(first);
    y = std::min(std::max(0, y), client.GetHeight());
    h = std::max(0, std::min(h, client.GetHeight() - y));
    (void)u;
    return wxRect(0, y, client.GetWidth(), h);
}

// ---- Scrolling ------------------------------------------------------------

bool TKVEdit::s_inScrollbar = false;

void TKVEdit::UpdateScrollRange(int unit, float divisor)
{
    if (unit <= 0)
        unit = GetHalfLineUnit();
    if (!(divisor > 0.0f))
        divisor = 1.0f;
    const int t0 = LineTop(m_firstVisibleLine, unit);
    int maxX = 0;
    int maxY = 0;
    if (!(m_displayFlags & kHideEmbedded)) {
        for (wxWindow* child : GetChildren()) {
            if (!wxDynamicCast(child, GripControl))
                continue;
            const wxRect r = child->GetRect();
            maxX = std::max(maxX, r.x + m_scrollX - kTextLeft + r.width);
            maxY = std::max(maxY, r.y + t0 + r.height - 1);
        }
    }
    const int count = m_model.LineCount();
    int h = LineTop(count + 1, GetHalfLineUnit());
    m_lastScrollableLine = count;
    const float limitY = static_cast<float>(maxY) / divisor;
    while (static_cast<float>(h) < limitY) {
        ++m_lastScrollableLine;
        h += 2 * GetHalfLineUnit();
    }
    const int needed = m_widestLineWidth + GetZoomedCharWidth();
    const float limitX = static_cast<float>(maxX) / divisor;
    m_scrollWidth = static_cast<float>(needed) <= limitX ? static_cast<int>(limitX) : needed;
}

void TKVEdit::UpdateScrollbars(bool recompute, int top, bool apply)
{
    if (top == 0)
        top = m_firstVisibleLine;
    if (recompute)
        UpdateScrollRange(0, 1.0f);
    if (!apply || s_inScrollbar)
        return;
    s_inScrollbar = true;
    const int thumb = std::max(1, LastFullyVisibleLine(top) - top + 1);
    const int range = std::max(m_lastScrollableLine, 1);
    SetScrollbar(wxVERTICAL, top - 1, std::min(thumb, std::max(1, range - (top - 1))), range, true);
    const int width = std::max(1, GetClientSize().GetWidth() - kTextLeft);
    const int hRange = std::max(m_scrollWidth, 1);
    SetScrollbar(wxHORIZONTAL, m_scrollX, std::min(width, std::max(1, hRange - m_scrollX)), hRange, true);
    s_inScrollbar = false;
}

void TKVEdit::UpdateScrollbarsAndRefresh(bool erase)
{
    UpdateScrollbars(true, 0, true);
    Refresh(erase);
}

int TKVEdit::LastFullyVisibleLine(int top)
{
    const int u = GetHalfLineUnit();
    const int page = std::max(1, GetClientSize().GetHeight() / (2 * u)) * 2;
    int sum = 0;
    for (int b = top;; ++b) {
        sum += LineUnits(b);
        if (sum >= page)
            return sum == page ? b : b - 1;
        if (b > top + 100000)
            return b;
    }
}

int TKVEdit::LinesPageUp(int line)
{
    const int u = GetHalfLineUnit();
    const int page = std::max(1, GetClientSize().GetHeight() / (2 * u)) * 2;
    int i = line;
    int sum = 0;
    while (i > 1 && sum < page) {
        --i;
        sum += LineUnits(i);
    }
    int result = line - i;
    if (sum > page)
        --result;
    return result;
}

int TKVEdit::LinesPageDown(int top)
{
    return LastFullyVisibleLine(top) - top + 1;
}

int TKVEdit::SetTopLine(int line, bool allowPastEnd)
{
    if (m_lastScrollableLine < m_model.LineCount())
        UpdateScrollRange(0, 1.0f);
    if (line < 1)
        m_firstVisibleLine = 1;
    else if (line > m_lastScrollableLine && !allowPastEnd)
        m_firstVisibleLine = m_lastScrollableLine;
    else
        m_firstVisibleLine = line;
    const int y = LineTop(m_firstVisibleLine);
    if (y != m_topLineY) {
        const int dy = m_topLineY - y;
        m_topLineY = y;
        ScrollPixels(0, dy);
    }
    return 0;
}

int TKVEdit::ScrollBy(int dx, int lines)
{
    SetTopLine(m_firstVisibleLine + lines, true);
    if (dx != 0) {
        if (m_scrollX + dx < 0)
            dx = -m_scrollX;
        m_scrollX += dx;
        ScrollPixels(-dx, 0);
    }
    UpdateScrollbars(false, 0, true);
    return 0;
}

void TKVEdit::ScrollPixels(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    m_caretPos.x += dx;
    m_caretPos.y += dy;
    for (wxWindow* child : GetChildren()) {
        const wxPoint p = child->GetPosition();
        child->Move(p.x + dx, p.y + dy, wxSIZE_ALLOW_MINUS_ONE);
    }
    Refresh(false);
}

bool TKVEdit::EnsureCaretVisible()
{
    bool scrolled = false;
    const int caretLine = m_model.Selection().Caret().Line;
    if (caretLine < m_firstVisibleLine) {
        SetTopLine(caretLine, false);
        scrolled = true;
    } else {
        const int v = LastFullyVisibleLine(m_firstVisibleLine);
        if (caretLine > v) {
            int n = 0;
            for (int i = v + 1; i <= caretLine; ++i)
                n += LineUnits(i);
            int sum = 0;
            int line = m_firstVisibleLine;
            while (sum < n && line < m_model.LineCount()) {
                sum += LineUnits(line);
                ++line;
            }
            SetTopLine(line, false);
            scrolled = true;
        }
    }
    // Horizontally: the caret line is walked without drawing to find the
    // caret's x and the line's end.
    const int lineEnd = PlaceCaretFromText();
    const int w = GetClientSize().GetWidth();
    const int c = GetZoomedCharWidth();
    const int cx = m_caretPos.x;
    const int t = lineEnd - m_scrollX + kTextLeft;
    int dx = 0;
    if (lineEnd < w - c - kTextLeft)
        dx = m_scrollX;
    else if (cx < 9)
        dx = 9 - cx;
    else if (w < cx + c + 1)
        dx = w - cx - c - 1;
    else if (t + c - w + kTextLeft < m_scrollX)
        dx = w + m_scrollX - t - c - kTextLeft;
    if (dx != 0) {
        dx = std::min(dx, m_scrollX);
        m_scrollX -= dx;
        ScrollPixels(dx, 0);
        scrolled = true;
    }
    return scrolled;
}

// ---- Zoom and font ----------------------------------------------------------

int TKVEdit::HalfLineUnitFor(float fontZoom) const
{
    const float h = static_cast<float>(GetMetrics().charHeight) * GetLineSpacing() * fontZoom;
    return std::max(1, static_cast<int>((h + 1.0f) * 0.5f));
}

void TKVEdit::SetZoom(float fontZoom)
{
    if (!(fontZoom > 0.0f))
        return;
    const int oldX = m_scrollX;
    const float oldZoom = GetPositionZoom();
    SetFontZoom(fontZoom);
    SetZoomedCharWidth(static_cast<int>(static_cast<float>(GetMetrics().charWidth) * fontZoom));
    const int u = HalfLineUnitFor(fontZoom);
    const int u1 = HalfLineUnitFor(1.0f);
    SetHalfLineUnit(u);
    const float positionZoom = static_cast<float>(u) / static_cast<float>(u1);
    SetPositionZoom(positionZoom);
    m_scrollX = GripGeometry::TruncToInt(static_cast<double>(static_cast<float>(m_scrollX) * positionZoom / oldZoom));
    m_linesPerPage = GetClientSize().GetHeight() / (2 * u);
    m_tops.Clear();
    m_guides.Clear();
    DoLayoutLines(1, m_model.LineCount(), false);
    if (positionZoom != oldZoom) {
        const int oldTopY = m_topLineY;
        m_topLineY = LineTop(m_firstVisibleLine, u);
        ZoomEmbeddedWindows(oldX, oldTopY, oldZoom);
    }
    if (m_mode == 4)
        EnsureCaretVisible();
    else
        PlaceCaretFromText();
    UpdateCaretShape();
    UpdateScrollbarsAndRefresh(true);
}

bool TKVEdit::SetFont(const wxFont& font)
{
    wxWindow::SetFont(font);
    TKVTextCalc::GetFontMetrics(this, GetMetrics(), font);
    BeginCalc();
    EndCalc();
    const int oldX = m_scrollX;
    SetZoom(GetFontZoom());
    if (!m_notReady)
        MoveEmbeddedWindows(oldX);
    m_notReady = false;
    UpdateCaretShape();
    return true;
}

// ---- Embedded windows -------------------------------------------------------

void TKVEdit::MoveEmbeddedWindows(int oldX)
{
    const int oldTop = m_topLineY;
    m_topLineY = LineTop(m_firstVisibleLine);
    if (m_topLineY == oldTop && oldX == m_scrollX)
        return;
    for (wxWindow* child : GetChildren()) {
        const wxPoint p = child->GetPosition();
        child->Move(p.x + oldX - m_scrollX, p.y + oldTop - m_topLineY, wxSIZE_ALLOW_MINUS_ONE);
    }
}

void TKVEdit::ZoomEmbeddedWindows(int oldX, int oldTopY, float oldZoom)
{
    // Offsets in unscaled units with float division, as the controls keep
    // their own rectangles: a control zoomed there and back returns exactly.
    const float zoom = GetPositionZoom();
    const int oldOffsetX = GripGeometry::TruncToInt(static_cast<float>(oldX - kTextLeft) / oldZoom);
    const int oldOffsetY = GripGeometry::TruncToInt(static_cast<float>(oldTopY) / oldZoom);
    const int offsetX = GripGeometry::TruncToInt(static_cast<float>(m_scrollX - kTextLeft) / zoom);
    const int offsetY = GripGeometry::TruncToInt(static_cast<float>(m_topLineY) / zoom);
    for (wxWindow* child : GetChildren())
        if (GripControl* grip = wxDynamicCast(child, GripControl))
            grip->SetZoom(zoom, oldOffsetX, oldOffsetY, offsetX, offsetY);
}

void TKVEdit::ShowEmbeddedWindows(bool hide)
{
    for (wxWindow* child : GetChildren())
        child->Show(!hide);
}
