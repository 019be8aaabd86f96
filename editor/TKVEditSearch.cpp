// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVEditSearch.h"

#include "app/services/KVMessages.h"
#include "app/services/MenuFactory.h"
#include "editor/TextSearch.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <string_view>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(TKVEditSearch, TKVEdit);

wxBEGIN_EVENT_TABLE(TKVEditSearch, TKVEdit)
    EVT_RIGHT_UP(TKVEditSearch::OnRightUp)
    EVT_LEFT_DOWN(TKVEditSearch::OnLeftDown)
    EVT_KEY_DOWN(TKVEditSearch::OnKeyDown)
    EVT_KILL_FOCUS(TKVEditSearch::OnKillFocus)
    EVT_SET_FOCUS(TKVEditSearch::OnSetFocus)
    EVT_UPDATE_UI(wxID_FIND, TKVEditSearch::OnUpdateFind)
    EVT_UPDATE_UI(XRCID("CMD_EDITREPLACE"), TKVEditSearch::OnUpdateFind)
    EVT_MENU(wxID_FIND, TKVEditSearch::OnFind)
    EVT_MENU(XRCID("CMD_EDITREPLACE"), TKVEditSearch::OnReplace)
    EVT_FIND(wxID_ANY, TKVEditSearch::OnFindNext)
    EVT_FIND_NEXT(wxID_ANY, TKVEditSearch::OnFindNext)
    EVT_FIND_REPLACE(wxID_ANY, TKVEditSearch::OnFindReplace)
    EVT_FIND_REPLACE_ALL(wxID_ANY, TKVEditSearch::OnFindReplaceAll)
    EVT_FIND_CLOSE(wxID_ANY, TKVEditSearch::OnFindClose)
wxEND_EVENT_TABLE()

TKVEditSearch::TKVEditSearch() = default;

TKVEditSearch::TKVEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name, const ZahlFormatObj& numberFormat, int mode)
    : TKVEdit(parent, id, pos, size, style, name, numberFormat, mode)
    , m_findData(wxFR_DOWN)
{
}

TKVEditSearch::~TKVEditSearch()
{
    if (m_findDialog) {
        // Its close event must not reach this editor any more.
        m_findDialog->SetEventHandler(m_findDialog);
        delete m_findDialog;
        m_findDialog = nullptr;
    }
}

bool TKVEditSearch::SetSelection(int anchor, int caret, bool scroll)
{
    const bool result = TKVEdit::SetSelection(anchor, caret, scroll);
    ShowCaretPosition();
    return result;
}

// ---- Caret position in the status bar -------------------------------------

wxString TKVEditSearch::CaretPositionText()
{
    int from = 0;
    int to = 0;
    GetSelection(from, to);
    const int line = LineOfPosition(from);
    const wxString separator = ToWxString(GetNumberFormat().ListSeparator());
    return wxString::Format("%d", line + 1) + (separator.empty() ? wxString(",") : separator) +
        wxString::Format("%d", from - LineStart(line));
}

void TKVEditSearch::SetStatusField(const wxString& text)
{
    wxFrame* frame = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar && bar->GetFieldsCount() > 1)
        bar->SetStatusText(text, 1);
}

void TKVEditSearch::ShowCaretPosition()
{
    SetStatusField(CaretPositionText());
}

// ---- Events -----------------------------------------------------------------

void TKVEditSearch::OnRightUp(wxMouseEvent& event)
{
    if (wxWindow::FindFocus() != this) {
        event.Skip();
        return;
    }
    std::unique_ptr<wxMenu> menu(LoadCalcMenu(true));
    if (menu)
        PopupMenu(menu.get(), event.GetPosition());
}

// The editor's own handler runs after these (the event is passed on); the
// caret has moved once it has, so the position is shown after the event.
void TKVEditSearch::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    CallAfter(&TKVEditSearch::ShowCaretPosition);
}

void TKVEditSearch::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    CallAfter(&TKVEditSearch::ShowCaretPosition);
}

void TKVEditSearch::OnKillFocus(wxFocusEvent& event)
{
    SetStatusField(wxString());
    event.Skip();
}

void TKVEditSearch::OnSetFocus(wxFocusEvent& event)
{
    ShowCaretPosition();
    event.Skip();
}

void TKVEditSearch::OnUpdateFind(wxUpdateUIEvent& event)
{
    event.Enable(wxWindow::FindFocus() == this && !m_findDialog);
}

void TKVEditSearch::OnFind(wxCommandEvent&)
{
    OpenFindDialog(kFind);
}

void TKVEditSearch::OnReplace(wxCommandEvent&)
{
    OpenFindDialog(kReplace);
}

void TKVEditSearch::TakeDialogData(const wxFindDialogEvent& event)
{
    m_findData.SetFindString(event.GetFindString());
    m_findData.SetReplaceString(event.GetReplaceString());
    m_findData.SetFlags(event.GetFlags());
}

void TKVEditSearch::OnFindNext(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    OpenFindDialog(kFind);
}

void TKVEditSearch::OnFindReplace(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    OpenFindDialog(kReplace);
}

void TKVEditSearch::OnFindReplaceAll(wxFindDialogEvent& event)
{
    TakeDialogData(event);
    OpenFindDialog(kReplaceAll);
}

void TKVEditSearch::OnFindClose(wxFindDialogEvent&)
{
    if (m_findDialog) {
        m_findDialog->Destroy();
        m_findDialog = nullptr;
    }
}

// ---- Searching ----------------------------------------------------------------

void TKVEditSearch::OpenFindDialog(int kind)
{
    if (m_findDialog) {
        RunSearch(kind);
        return;
    }
    const bool replace = kind == kReplace;
    m_findDialog =
        new wxFindReplaceDialog(this, &m_findData, replace ? _("Replace Text") : _("Search Text"),
                                replace ? wxFR_REPLACEDIALOG : 0); // destroyed on its close event or with the editor
    m_findDialog->Show();
}

void TKVEditSearch::RunSearch(int kind)
{
    const RVPStr pattern = FromWxString(m_findData.GetFindString());
    const RVPStr replacement = FromWxString(m_findData.GetReplaceString());
    const int flags = m_findData.GetFlags();
    const bool matchCase = (flags & wxFR_MATCHCASE) != 0;
    const bool wholeWord = (flags & wxFR_WHOLEWORD) != 0;
    const bool backward = (flags & wxFR_DOWN) == 0;
    if (kind == kReplaceAll) {
        ReplaceAll(pattern, replacement, matchCase, wholeWord, backward);
        return;
    }
    if (kind == kReplace) {
        // A selected occurrence is found again and replaced.
        int from = 0;
        int to = 0;
        GetSelection(from, to);
        SetSelection(from, from, true);
    }
    const int found = SearchEditorText(-1, pattern, matchCase, wholeWord, backward);
    if (found < 0) {
        wxWindow* parent = m_findDialog ? static_cast<wxWindow*>(m_findDialog) : this;
        KVMessageBox(wxString::Format(_("Cannot find string '%s' !"), m_findData.GetFindString()), "Kalvora",
                     wxOK | wxICON_EXCLAMATION, parent);
        return;
    }
    if (kind == kReplace)
        InsertText(replacement, true, true, true);
    ShowCaretPosition();
}

void TKVEditSearch::ReplaceAll(const RVPStr& pattern, const RVPStr& replacement, bool matchCase, bool wholeWord,
                               bool backward)
{
    const int length = static_cast<int>(pattern.Length());
    if (length == 0)
        return;
    // The text is taken once. Downward, the text after an occurrence is still
    // the original, so later occurrences are found in it and shifted by what
    // the replacements added; upward, the text before an occurrence is
    // untouched, and the search goes on before the inserted text (so a
    // replacement that holds the search text cannot be found again).
    const std::u16string text(GetText().View());
    const std::u16string_view insert = replacement.View();
    const int size = static_cast<int>(text.size());
    int from = 0;
    int to = 0;
    GetSelection(from, to);
    Freeze();
    int start = backward ? from : to;
    int shift = 0;
    int lastStart = -1; // the previous occurrence, in the original text
    int lastEnd = -1;
    char16_t lastOuter = 0; // the current text's unit just outside it
    for (;;) {
        const int found = backward ? TextSearch::FindBackward(text, start, pattern.View(), matchCase)
                                   : TextSearch::FindForward(text, start, pattern.View(), matchCase);
        if (found < 0)
            break;
        const int end = found + length;
        if (wholeWord) {
            // Next to a replaced occurrence the neighbour is the replacement's.
            const char16_t before = found == lastEnd ? lastOuter : found > 0 ? text[found - 1] : 0;
            const char16_t after = end == lastStart ? lastOuter : end < size ? text[end] : 0;
            if (TextSearch::IsWordUnit(before) || TextSearch::IsWordUnit(after)) {
                start = backward ? found : found + 1;
                continue;
            }
        }
        if (backward)
            lastOuter = insert.empty() ? (end == lastStart ? lastOuter : end < size ? text[end] : 0) : insert.front();
        else
            lastOuter = insert.empty() ? (found == lastEnd ? lastOuter
                                              : found > 0  ? text[found - 1]
                                                           : 0)
                                       : insert.back();
        lastStart = found;
        lastEnd = end;
        TKVEdit::SetSelection(found + shift, end + shift, false);
        InsertText(replacement, false, true, true);
        if (backward) {
            start = found;
        } else {
            int caretFrom = 0;
            int caretTo = 0;
            GetSelection(caretFrom, caretTo);
            shift = caretTo - end;
            start = end;
        }
    }
    Thaw();
    EnsureCaretVisible();
    UpdateScrollbarsAndRefresh(true);
    ShowCaretPosition();
}
