// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: the keyboard. Key-down handles the caret keys, the editing keys,
// Insert, F5, Tab and the font-size keys; the character handler types.
#include "editor/TKVEdit.h"

#include <algorithm>

namespace {

TextPos ClampColumn(KVEditModel& model, TextPos pos)
{
    pos.Column = std::min(pos.Column, model.VisibleLength(pos.Line));
    return pos;
}

} // namespace

bool TKVEdit::MoveCaretByKey(int key, bool shift, bool ctrl, TextPos& caret, bool& scrolled, bool& erase)
{
    const int count = m_model.LineCount();
    switch (key) {
    case WXK_LEFT:
        caret = m_model.PositionLeft(caret);
        return true;
    case WXK_RIGHT:
        caret = m_model.PositionRight(caret);
        return true;
    case WXK_UP:
        if (ctrl) {
            FontSizeStep(true);
            m_fullRefresh = true;
        } else {
            caret = m_model.PositionUp(caret);
        }
        return true;
    case WXK_DOWN:
        if (ctrl) {
            FontSizeStep(false);
            m_fullRefresh = true;
        } else {
            caret = m_model.PositionDown(caret);
        }
        return true;
    case WXK_HOME:
        caret.Column = 0;
        return true;
    case WXK_END:
        caret = m_model.PositionLineEnd(caret);
        return true;
    case WXK_PAGEUP:
    case WXK_PAGEDOWN: {
        const int before = m_firstVisibleLine;
        if (key == WXK_PAGEUP)
            SetTopLine(before - LinesPageUp(before), false);
        else
            SetTopLine(before + LinesPageDown(before), false);
        const int moved = m_firstVisibleLine - before;
        caret.Line = std::min(count, std::max(1, caret.Line + moved));
        caret = ClampColumn(m_model, caret);
        erase = true;
        scrolled = true;
        if (shift && moved != 0)
            m_fullRefresh = true;
        return true;
    }
    default:
        return false;
    }
}

void TKVEdit::OnKeyDown(wxKeyEvent& event)
{
    // Any key ends a shown value; a hover timer without one keeps running.
    if (m_valueWindow)
        CloseValueWindow();
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    const bool shift = event.ShiftDown();
    // Undo and redo answer the usual keys in every editor, a dialog's too.
    // The key gives this editor the command the Edit menu and the toolbar
    // give it, so it runs the same handler and is recorded as theirs is.
    if (ctrl && (key == 'Z' || key == 'Y')) {
        wxCommandEvent command(wxEVT_MENU, key == 'Y' ? wxID_REDO : wxID_UNDO);
        command.SetEventObject(this);
        GetEventHandler()->ProcessEvent(command);
        return;
    }
    if (m_mode == 1 && ctrl) {
        if (key == 'C')
            CopySelection(false);
        else if (key == 'V')
            PasteText();
        else if (key == 'X')
            CutSelection();
        return;
    }
    SelectionRecord& sel = m_model.Selection();
    sel.PreviousCaret = sel.Caret();
    m_fullRefresh = false;
    m_linesChanged = false;
    bool scrolled = false;
    bool erase = false;
    switch (key) {
    case WXK_INSERT:
        m_insertMode = !m_insertMode;
        UpdateCaretShape();
        return;
    case WXK_F5:
        Refresh(true);
        return;
    case WXK_TAB:
        if (m_mode == 2) {
            if (GetParent())
                GetParent()->SetFocus();
        } else if (m_mode == 4) {
            for (wxWindow* child : GetChildren()) {
                if (child->IsShown()) {
                    child->SetFocus();
                    break;
                }
            }
        }
        return;
    case WXK_DELETE:
    case WXK_BACK:
    case WXK_RETURN: {
        const KeyEditResult result = key == WXK_DELETE ? m_model.DeleteForward()
            : key == WXK_BACK                          ? m_model.DeleteBackward()
                                                       : m_model.SplitLine();
        if (result.FullRefresh) {
            m_fullRefresh = true;
            erase = true;
        }
        FinishKey(sel.Anchor(), sel.Caret(), scrolled, erase);
        return;
    }
    default:
        break;
    }
    const TextPos oldCaret = sel.Caret();
    TextPos caret = oldCaret;
    if (!MoveCaretByKey(key, shift, ctrl, caret, scrolled, erase)) {
        event.Skip();
        return;
    }
    TextPos anchor = sel.Anchor();
    if (!shift) {
        if (oldCaret.Line != anchor.Line)
            m_fullRefresh = true;
        anchor = caret;
    }
    FinishKey(anchor, caret, scrolled, erase);
}

void TKVEdit::FinishKey(TextPos anchor, TextPos caret, bool scrolled, bool erase)
{
    SelectionRecord& sel = m_model.Selection();
    sel.Assign(anchor, caret, true);
    if (EnsureCaretVisible())
        scrolled = true;
    m_caretBlinkOn = true;
    if (m_fullRefresh) {
        UpdateScrollbarsAndRefresh(erase);
        ScrollParentToCaret();
        return;
    }
    RefreshCaretLines();
    UpdateScrollbars(m_linesChanged, 0, true);
    (void)scrolled; // a scroll has repainted the window already
    ScrollParentToCaret();
}

void TKVEdit::RefreshCaretLines()
{
    const SelectionRecord& sel = m_model.Selection();
    const int a = std::min(sel.PreviousCaret.Line, sel.Caret().Line);
    const int b = std::max(sel.PreviousCaret.Line, sel.Caret().Line);
    const wxRect rect = LinesRect(a, b);
    if (rect.height > 0)
        RefreshRect(rect, false);
}

void TKVEdit::RefreshCaretLine()
{
    wxRect rect;
    if (CaretLineRect(rect))
        RefreshRect(rect, false);
}

void TKVEdit::OnChar(wxKeyEvent& event)
{
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    int code = event.GetUnicodeKey();
    if (code == WXK_NONE)
        code = event.GetKeyCode();
    // Control characters and Ctrl combinations type nothing. They are passed
    // on: the toolkit offers a key to the frame's menu accelerators (Ctrl+G,
    // Ctrl+C ...) only when the focused window leaves its character alone.
    if (event.ControlDown() || code < 32 || code > 255) {
        event.Skip();
        return;
    }
    SelectionRecord& sel = m_model.Selection();
    sel.PreviousCaret = sel.Caret();
    const bool hadSelection = !sel.IsEmpty();
    const int widest = m_widestLineWidth;
    const KeyEditResult result = m_model.TypeChar(static_cast<char16_t>(code), m_insertMode);
    // A refused character after a deleted selection still shows the deletion.
    if (!result.TextChanged)
        return;
    m_caretBlinkOn = true;
    const bool scrolled = EnsureCaretVisible();
    if (result.FullRefresh || hadSelection || scrolled) {
        UpdateScrollbarsAndRefresh(true);
        return;
    }
    // The line's height is unchanged: only the caret line is painted again.
    RefreshCaretLine();
    if (m_widestLineWidth != widest)
        UpdateScrollbars(true, 0, true);
}
