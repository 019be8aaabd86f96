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

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(TKVEditSearch, TKVEdit);

namespace {

/// Stands between the text model and the editor while Replace All runs:
/// recording goes through at once, while layout, repaints and the modified
/// notice wait until the end, so each replacement costs its own lines only.
class DeferredView : public KVEditObserver {
public:
    explicit DeferredView(TKVEdit& edit)
        : m_edit(edit)
        , m_count(edit.Model().LineCount())
    {
    }

    /// Lays out what changed, once, and shows the result.
    void Finish()
    {
        // One measuring context for all of them.
        const bool open = m_edit.IsCalculating();
        if (!open && !m_ranges.empty())
            m_edit.BeginCalc();
        for (const Range& range : m_ranges)
            m_edit.LayoutLines(range.first, std::min(range.last, m_edit.Model().LineCount()), range.mark);
        if (!open && m_edit.IsCalculating())
            m_edit.EndCalc();
        if (!m_ranges.empty())
            m_edit.MoveEmbeddedWindows();
        if (m_modified)
            m_edit.NotifyModified();
    }

    void LayoutLines(int firstIndex, int lastIndex, bool markChanged) override
    {
        // Lines added or removed at firstIndex move the ranges below it.
        const int count = m_edit.Model().LineCount();
        const int delta = count - m_count;
        m_count = count;
        for (Range& range : m_ranges)
            if (range.first > firstIndex) {
                range.first = std::max(1, range.first + delta);
                range.last = std::max(range.first, range.last + delta);
            }
        m_ranges.push_back({firstIndex, lastIndex, markChanged});
    }
    void LinesReset() override { m_edit.LinesReset(); }
    void MoveEmbeddedWindows() override { }
    void RefreshView(bool) override { }
    void Beep() override { m_edit.Beep(); }
    void NotifyModified() override { m_modified = true; }
    bool IsRecording() const override { return m_edit.IsRecording(); }
    void RecordSelection(TextPos anchor, TextPos caret) override { m_edit.RecordSelection(anchor, caret); }
    void RecordCommand(const char* commandName) override { m_edit.RecordCommand(commandName); }
    void RecordText(std::u16string_view text, TextPos start) override { m_edit.RecordText(text, start); }
    void RecordChar(char16_t character, TextPos caretAfter) override { m_edit.RecordChar(character, caretAfter); }

private:
    struct Range {
        int first;
        int last;
        bool mark;
    };
    TKVEdit& m_edit;
    int m_count;
    std::vector<Range> m_ranges;
    bool m_modified = false;
};

} // namespace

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
    // NB: the toolkit's generic dialog takes the editor's top-level frame as
    // its parent and sends its events there, where no handler of the editor
    // sees them; so this editor takes them at the dialog itself.
    m_findDialog->Bind(wxEVT_FIND, &TKVEditSearch::OnFindNext, this);
    m_findDialog->Bind(wxEVT_FIND_NEXT, &TKVEditSearch::OnFindNext, this);
    m_findDialog->Bind(wxEVT_FIND_REPLACE, &TKVEditSearch::OnFindReplace, this);
    m_findDialog->Bind(wxEVT_FIND_REPLACE_ALL, &TKVEditSearch::OnFindReplaceAll, this);
    m_findDialog->Bind(wxEVT_FIND_CLOSE, &TKVEditSearch::OnFindClose, this);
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
    DeferredView deferred(*this);
    Model().SetObserver(&deferred);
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
        Model().SetSelection(found + shift, end + shift, false);
        Model().InsertText(replacement, false, true, true);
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
    Model().SetObserver(this);
    deferred.Finish();
    Thaw();
    EnsureCaretVisible();
    UpdateScrollbarsAndRefresh(true);
    ShowCaretPosition();
}
