// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: the mouse (placing the caret, selecting by dragging, from the left
// margin, double click and the extend-selection step), automatic scrolling
// while dragging, the scrollbars and the wheel with the line tip, the focus
// notices, and the hover value: the timer that asks the parent for the value
// of the line under the resting mouse and the window that shows it.
#include "editor/TKVEdit.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>

namespace {

/// Automatic scrolling steps at most once per this many milliseconds.
constexpr long kScrollPaceMs = 50;
/// The mouse rests this long on a line before its value is asked.
constexpr int kHoverDelayMs = 500;
/// A value window closes after this long.
constexpr int kValueShownMs = 5000;
/// Moves within this many pixels keep a value window, or a press inside the
/// selection from becoming a text drag.
constexpr int kStillPixels = 5;

bool Moved(const wxPoint& a, const wxPoint& b)
{
    return std::abs(a.x - b.x) > kStillPixels || std::abs(a.y - b.y) > kStillPixels;
}

} // namespace

// ---- Press, drag and release ------------------------------------------------

bool TKVEdit::IsInsideSelection(const wxPoint& point)
{
    SelectionRecord& sel = m_model.Selection();
    if (sel.IsEmpty())
        return false;
    const bool macro = sel.MacroSwitch();
    sel.SetMacroSwitch(false);
    int line = 0;
    int column = 0;
    const bool margin = HitTest(point, true, line, column, true);
    sel.SetMacroSwitch(macro);
    if (margin)
        return false;
    sel.Normalise();
    const TextPos from = sel.From;
    const TextPos to = sel.To;
    if (from.Line == to.Line)
        return line == from.Line && from.Column <= column && column <= to.Column;
    return (line == from.Line && column >= from.Column) || (line == to.Line && column <= to.Column) ||
        (line > from.Line && line < to.Line);
}

void TKVEdit::OnLeftDown(wxMouseEvent& event)
{
    // The first click into an unfocused editor only focuses it.
    if (!HasFocusHere() || IsPrintLayout()) {
        SetFocus();
        return;
    }
    m_hitPoint = event.GetPosition();
    m_mouseDown = m_hitPoint;
    if (!m_locate && !HasCapture())
        CaptureMouse();
    m_locate = true;
    // The first step of automatic scrolling need not wait.
    m_dragWatch.Start(kScrollPaceMs);
    SelectionRecord& sel = m_model.Selection();
    // With Shift a click always moves the selection's end, inside it too.
    const bool inside = !event.ShiftDown() && IsInsideSelection(m_hitPoint);
    if (sel.ExtendCounter != 0)
        --sel.ExtendCounter;
    m_textDrag = inside;
    if (inside)
        return;
    const bool shift = event.ShiftDown();
    int line = 0;
    int column = 0;
    const bool margin = HitTest(m_hitPoint, !shift, line, column, false);
    TextPos anchor = sel.Anchor();
    TextPos caret{column, line};
    sel.PreviousCaret = sel.Caret();
    m_fullRefresh = !shift && sel.PreviousCaret.Line != anchor.Line;
    // Ctrl outside the margin is a plain click.
    if (!shift)
        anchor.Line = caret.Line;
    if (!margin) {
        if (!shift)
            anchor.Column = caret.Column;
    } else if (event.ControlDown()) {
        const int last = m_model.LineCount();
        anchor = TextPos{0, 1};
        caret = TextPos{m_model.VisibleLength(last), last};
        m_fullRefresh = true;
    } else if (caret.Line < anchor.Line) {
        caret.Column = 0;
    } else {
        anchor.Column = 0;
    }
    sel.Assign(anchor, caret, false);
    PlaceCaretFromText();
    if (m_fullRefresh)
        Refresh(false);
    else
        RefreshCaretLines();
}

void TKVEdit::OnLeftDClick(wxMouseEvent& event)
{
    if (!HasFocusHere() || IsPrintLayout()) {
        SetFocus();
        return;
    }
    m_hitPoint = event.GetPosition();
    int line = 0;
    int column = 0;
    HitTest(m_hitPoint, true, line, column, false);
    SelectionRecord& sel = m_model.Selection();
    sel.PreviousCaret = sel.Caret();
    sel.Assign(sel.Anchor(), TextPos{column, line}, false);
    ExtendSelection(true);
    // The widened selection is recorded rather than the step, so that playing
    // it back gives this selection whatever the earlier steps left behind.
    // A press still held records it at its release.
    if (!m_locate && IsRecording()) {
        const TextPos a = sel.Anchor();
        const TextPos c = sel.Caret();
        sel.Assign(TextPos{a.Column + 1, a.Line}, c, false);
        sel.Assign(a, c, true);
    }
}

void TKVEdit::ExtendSelection(bool fromDoubleClick)
{
    m_widening.Step(m_model, fromDoubleClick);
    PlaceCaretFromText();
    m_fullRefresh = true;
    Refresh(false);
}

void TKVEdit::SelectToHitPoint(bool scroll)
{
    SelectionRecord& sel = m_model.Selection();
    int line = 0;
    int column = 0;
    const bool margin = HitTest(m_hitPoint, false, line, column, false);
    TextPos anchor = sel.Anchor();
    TextPos caret{column, line};
    if (margin) {
        if (caret.Line < anchor.Line)
            caret.Column = 0;
        else
            anchor.Column = 0;
    }
    const TextPos before = sel.Caret();
    const int scrollX = m_scrollX;
    const int top = m_firstVisibleLine;
    sel.PreviousCaret = before;
    sel.Assign(anchor, caret, false);
    if (scroll && m_dragWatch.Time() >= kScrollPaceMs)
        AutoScrollAtEdge(m_hitPoint.x, m_hitPoint.y);
    if (caret != before || m_scrollX != scrollX || m_firstVisibleLine != top) {
        m_fullRefresh = false;
        PlaceCaretFromText();
        RefreshCaretLines();
    }
}

void TKVEdit::OnMotion(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    if (m_valueWindow && Moved(point, m_hoverPoint))
        CloseValueWindow();
    m_hitPoint = point;
    if (IsPrintLayout())
        return;
    if (!m_locate) {
        int top = 0;
        LineAtHitPoint(top);
        m_hoverLine = m_model.Lines().Index();
        if (m_hoverLine != m_hoverLineAtStart)
            RestartHoverTimer(m_hoverLine);
        return;
    }
    if (m_textDrag) {
        if (!Moved(point, m_mouseDown))
            return;
        // The pointer left the press point inside the selection: the
        // selected text is dragged (moved, or copied with Ctrl). The drag
        // runs its own loop and takes the release with it.
        m_textDrag = false;
        m_locate = false;
        m_autoScrollTimer.Stop();
        if (HasCapture())
            ReleaseMouse();
        DragSelection();
        return;
    }
    SelectToHitPoint(true);
    const wxSize client = GetClientSize();
    const bool atEdge = point.y < 0 || point.y > client.GetHeight() || point.x <= 9 || point.x > client.GetWidth();
    if (atEdge && !m_autoScrollTimer.IsRunning())
        m_autoScrollTimer.Start(kScrollPaceMs);
    else if (!atEdge)
        m_autoScrollTimer.Stop();
}

void TKVEdit::OnAutoScrollTimer(wxTimerEvent&)
{
    if (!m_locate || m_textDrag || !AutoScrollAtEdge(m_hitPoint.x, m_hitPoint.y)) {
        m_autoScrollTimer.Stop();
        return;
    }
    SelectToHitPoint(false);
}

void TKVEdit::OnLeftUp(wxMouseEvent& event)
{
    const bool pressed = m_locate;
    SelectionRecord& sel = m_model.Selection();
    m_hitPoint = event.GetPosition();
    if (m_textDrag && pressed) {
        // Pressed inside the selection and released without dragging.
        int line = 0;
        int column = 0;
        HitTest(m_hitPoint, true, line, column, false);
        sel.PreviousCaret = sel.Caret();
        sel.Assign(TextPos{column, line}, TextPos{column, line}, true);
        PlaceCaretFromText();
        m_fullRefresh = true;
        Refresh(false);
    }
    m_textDrag = false;
    if (pressed) {
        if (HasCapture())
            ReleaseMouse();
        m_autoScrollTimer.Stop();
        // The final selection is written even when it did not change.
        if (IsRecording()) {
            const TextPos a = sel.Anchor();
            const TextPos c = sel.Caret();
            sel.Assign(TextPos{a.Column + 1, a.Line}, c, false);
            sel.Assign(a, c, true);
        }
    }
    if (m_valueWindow) {
        CloseValueWindow();
    } else {
        int top = 0;
        LineAtHitPoint(top);
        RestartHoverTimer(m_model.Lines().Index());
    }
    m_locate = false;
}

void TKVEdit::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_locate = false;
    m_textDrag = false;
    m_autoScrollTimer.Stop();
}

int TKVEdit::PositionAtPoint(int x, int y)
{
    const bool locate = m_locate;
    m_locate = true;
    m_hitPoint = wxPoint(x, y);
    SelectionRecord& sel = m_model.Selection();
    const bool macro = sel.MacroSwitch();
    sel.SetMacroSwitch(false);
    int line = 0;
    int column = 0;
    HitTest(m_hitPoint, true, line, column, true);
    if (m_dragWatch.Time() >= kScrollPaceMs)
        AutoScrollAtEdge(x, y);
    const int flat = m_model.FlatPosition(TextPos{column, line});
    sel.SetMacroSwitch(macro);
    m_locate = locate;
    return flat;
}

bool TKVEdit::AutoScrollAtEdge(int x, int y)
{
    const wxSize client = GetClientSize();
    bool stepped = false;
    if (y < 0 || y > client.GetHeight()) {
        ScrollVertical(y < 0 ? wxEVT_SCROLLWIN_LINEUP : wxEVT_SCROLLWIN_LINEDOWN, 0);
        stepped = true;
    }
    if (x <= 9 || x > client.GetWidth()) {
        ScrollHorizontal(x <= 9 ? wxEVT_SCROLLWIN_LINEUP : wxEVT_SCROLLWIN_LINEDOWN, 0);
        stepped = true;
    }
    if (stepped) {
        m_dragWatch.Start();
        Update();
    }
    return stepped;
}

bool TKVEdit::LineAtHitPoint(int& top)
{
    const int height = GetClientSize().GetHeight();
    const int y = std::clamp(m_hitPoint.y, 0, std::max(0, height));
    const int count = m_model.LineCount();
    const int u = GetHalfLineUnit();
    int k = std::min(m_firstVisibleLine, count);
    int sum = 0;
    top = 0;
    for (; k <= count; ++k) {
        top = sum;
        sum += LineUnits(k) * u;
        if (sum >= y || k == count)
            break;
    }
    m_model.Lines().Goto(std::min(k, count));
    return y == m_hitPoint.y;
}

// ---- Cursor, focus, leaving ---------------------------------------------------

void TKVEdit::OnSetCursor(wxSetCursorEvent& event)
{
    const bool margin = event.GetX() < 9 - m_scrollX;
    event.SetCursor(margin && m_marginCursor.IsOk() ? m_marginCursor : m_textCursor);
}

void TKVEdit::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (IsPrintLayout())
        return;
    // The caret replaces the grey outline of an unfocused editor.
    m_caretBlinkOn = true;
    UpdateCaretShape();
    m_blinkTimer.Start(500);
    if (wxWindow* parent = GetParent()) {
        wxCommandEvent notice(wxEVT_MENU, XRCID("ICM_EDITSETFOCUS"));
        notice.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(notice);
    }
}

void TKVEdit::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    if (!IsPrintLayout()) {
        m_blinkTimer.Stop();
        RefreshCaretRect();
    }
    CloseValueWindow();
    CloseLineTip();
}

void TKVEdit::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    CloseValueWindow();
}

// ---- Hover value -----------------------------------------------------------------

void TKVEdit::RestartHoverTimer(int line)
{
    m_hoverTimer.Stop();
    m_hoverLine = line;
    m_hoverTimer.StartOnce(kHoverDelayMs);
    m_hoverLineAtStart = line;
}

void TKVEdit::HoverValue()
{
    if (m_valueWindow) {
        CloseValueWindow();
        return;
    }
    const wxPoint point = ScreenToClient(wxGetMousePosition());
    bool overEmbedded = false;
    for (wxWindow* child : GetChildren())
        if (child->IsShown() && child->GetRect().Contains(point))
            overEmbedded = true;
    const wxSize client = GetClientSize();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < client.GetWidth() && point.y < client.GetHeight();
    if (m_mode == 1 || !HasFocusHere() || !inside || m_hoverLine != m_hoverLineAtStart || overEmbedded)
        return;
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    m_hoverPoint = point;
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    request.SetEventObject(this);
    request.SetInt(m_hoverLine);
    parent->GetEventHandler()->ProcessEvent(request);
    m_hoverTimer.StartOnce(kValueShownMs);
}

void TKVEdit::ShowValueWindow(const wxString& text)
{
    if (m_valueWindow)
        return;
    wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!parent)
        parent = this;
    auto* window = new ToolWindow(parent);
    m_valueWindow = window;
    window->Move(parent->ScreenToClient(ClientToScreen(m_hoverPoint + wxPoint(10, 0))));
    window->SetText(text);
}

void TKVEdit::CloseValueWindow()
{
    // Closing may be asked from inside the toolkit's walk over the window
    // tree (a focus loss while a progress dialog disables every window):
    // deleting the window there pulls it out of that walk. It is hidden now
    // and deleted at the next idle time.
    if (ToolWindow* window = m_valueWindow.get()) {
        window->Hide();
        if (wxTheApp)
            wxTheApp->ScheduleForDestruction(window);
        else
            window->Destroy();
    }
    m_valueWindow = nullptr;
    m_hoverTimer.Stop();
}

// ---- Scrollbars, wheel and line tip -------------------------------------------------

void TKVEdit::ScrollVertical(wxEventType type, int position)
{
    wxScrollWinEvent event(type, position, wxVERTICAL);
    event.SetEventObject(this);
    OnScrollWin(event);
}

void TKVEdit::ScrollHorizontal(wxEventType type, int position)
{
    wxScrollWinEvent event(type, position, wxHORIZONTAL);
    event.SetEventObject(this);
    OnScrollWin(event);
}

void TKVEdit::ShowLineTip(int position)
{
    if (!m_lineTip)
        m_lineTip = new ToolWindow(this);
    const int k = position + 1;
    wxString text = wxString::Format(_("Line %u"), static_cast<unsigned>(k));
    if (k >= 1 && k <= m_model.LineCount()) {
        const BruchType& line = m_model.ReadLine(k);
        const std::u16string_view source = line.SourceText.View();
        const size_t equals = source.find(u" = ");
        if (!line.IsTextLine && !line.HasError && equals != std::u16string_view::npos) {
            const RVPStr name(std::u16string(source.substr(0, std::min<size_t>(equals, 19))).c_str());
            text += " : '" + ToWxString(name) + "'";
        }
    }
    m_lineTip->SetText(text);
    const wxSize client = GetClientSize();
    m_lineTip->Move(client.GetWidth() - m_lineTip->GetSize().GetWidth() - 20, client.GetHeight() / 2);
    m_lineTip->Refresh();
}

void TKVEdit::CloseLineTip()
{
    if (m_lineTip)
        m_lineTip->Destroy();
    m_lineTip = nullptr;
}

void TKVEdit::OnScrollWin(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool live = (m_displayFlags & kLiveScroll) != 0;
    const bool track = type == wxEVT_SCROLLWIN_THUMBTRACK;
    // Only a dragged thumb keeps the line tip.
    if (!track)
        CloseLineTip();
    if (event.GetOrientation() == wxVERTICAL) {
        if (track && !live) {
            if (m_mode == 4)
                ShowLineTip(event.GetPosition());
            return;
        }
        int top = m_firstVisibleLine;
        if (type == wxEVT_SCROLLWIN_TOP)
            top = 1;
        else if (type == wxEVT_SCROLLWIN_BOTTOM)
            top = m_model.LineCount();
        else if (type == wxEVT_SCROLLWIN_LINEUP)
            top -= 1;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN)
            top += 1;
        else if (type == wxEVT_SCROLLWIN_PAGEUP)
            top -= LinesPageUp(top);
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
            top += LinesPageDown(top);
        else if (track || type == wxEVT_SCROLLWIN_THUMBRELEASE)
            top = event.GetPosition() + 1;
        SetTopLine(top, false);
    } else {
        if (track && !live)
            return;
        const int w = GetZoomedCharWidth();
        const int widest = m_widestLineWidth;
        const int range = m_scrollWidth;
        const int page = GetClientSize().GetWidth();
        int h = m_scrollX;
        if (type == wxEVT_SCROLLWIN_TOP)
            h = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM)
            h = widest;
        else if (type == wxEVT_SCROLLWIN_LINEDOWN)
            h = (h <= widest - w || h <= range - w) ? h + w : std::max(widest, range);
        else if (type == wxEVT_SCROLLWIN_LINEUP)
            h = h < w ? 0 : h - w;
        else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
            h = (h + page > widest && h + page > range) ? widest : h + page;
        else if (type == wxEVT_SCROLLWIN_PAGEUP)
            h = std::max(0, h - page);
        else if (track || type == wxEVT_SCROLLWIN_THUMBRELEASE)
            h = event.GetPosition();
        h = std::max(0, h);
        const int dx = m_scrollX - h;
        m_scrollX = h;
        ScrollPixels(dx, 0);
    }
    UpdateScrollbars(false, 0, !track);
}

void TKVEdit::OnMouseWheel(wxMouseEvent& event)
{
    // The rotation not yet turned into lines, shared by every editor.
    static int s_wheelRemainder = 0;
    const int a = s_wheelRemainder + event.GetWheelRotation();
    const int d = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 1;
    s_wheelRemainder = a % d;
    const int n = a / d;
    if (n == 0)
        return;
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        ScrollBy(n * GetZoomedCharWidth() * 3, 0);
        return;
    }
    const int t = std::min(m_firstVisibleLine - n * event.GetLinesPerAction(), m_model.LineCount());
    ScrollVertical(wxEVT_SCROLLWIN_THUMBRELEASE, std::max(0, t - 1));
}

// ---- An equations window's editor inside the document editor ------------------

void TKVEdit::ScrollParentToCaret()
{
    if (m_mode != 2 || IsPrintLayout())
        return;
    wxWindow* frame = GetParent();
    TKVEdit* outer = frame ? wxDynamicCast(frame->GetParent(), TKVEdit) : nullptr;
    if (!outer)
        return;
    const BruchType& line = m_model.ReadLine(m_model.Selection().Caret().Line);
    const int h = (line.LevelsAbove.GetAt(1) + line.LevelsBelow.GetAt(1) + 2) * GetHalfLineUnit();
    // Positions follow the windows' Move at once, unlike screen positions.
    const auto yInOuter = [&](int dy) { return frame->GetPosition().y + GetPosition().y + m_caretPos.y + dy; };
    const int height = outer->GetClientSize().GetHeight();
    for (int step = 0; step < 10000 && yInOuter(h) > height; ++step)
        outer->ScrollBy(0, 1);
    for (int step = 0; step < 10000 && yInOuter(-h) < 0 && outer->GetFirstVisibleLine() > 1; ++step)
        outer->ScrollBy(0, -1);
}
