// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TKVEdit.h"

#include <wx/fdrepdlg.h>

#include <memory>

/// TKVEditSearch: the formula editor of a document (and of its equations
/// windows): TKVEdit with find and replace in a modeless find dialog, the
/// caret's line and column in field 1 of the main frame's status bar, and
/// the calculation menu as its context menu.
///
/// Searching works on the editor's plain text (lines without style codes
/// joined by "\r\n"), so match positions are flat positions. The search
/// starts at the selection: downward after it, upward before it; there is no
/// wrap-around.
class TKVEditSearch : public TKVEdit {
public:
    /// What a find-dialog button asks for.
    enum SearchKind : int {
        kReplace = 0,
        kReplaceAll = 1,
        kFind = 2,
    };

    TKVEditSearch();
    /// The TKVEdit window; the find data searches downward.
    TKVEditSearch(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name, const ZahlFormatObj& numberFormat, int mode);
    ~TKVEditSearch() override;

    /// TKVEdit::SetSelection, then the caret position into the status bar.
    bool SetSelection(int anchor, int caret, bool scroll) override;

    /// "line,column" (both from 1 and 0, the list separator of the editor's
    /// number format between) of the selection's start.
    wxString CaretPositionText();
    /// Writes CaretPositionText into field 1 of the main frame's status bar.
    void ShowCaretPosition();

    /// Runs the search when the find dialog is open, else opens it (the
    /// replace layout for kReplace) without waiting.
    void OpenFindDialog(int kind);
    /// Searches with the find data: kFind selects the next occurrence,
    /// kReplace replaces the occurrence at or after the selection's start,
    /// kReplaceAll every occurrence from the selection on in the search's
    /// direction. Nothing found: a message, except for kReplaceAll.
    void RunSearch(int kind);

    wxFindReplaceData& GetFindData() { return m_findData; }
    wxFindReplaceDialog* GetFindDialog() const { return m_findDialog; }

protected:
    void OnRightUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnUpdateFind(wxUpdateUIEvent& event);
    void OnFind(wxCommandEvent& event);
    void OnReplace(wxCommandEvent& event);
    void OnFindNext(wxFindDialogEvent& event);
    void OnFindReplace(wxFindDialogEvent& event);
    void OnFindReplaceAll(wxFindDialogEvent& event);
    void OnFindClose(wxFindDialogEvent& event);

private:
    void SetStatusField(const wxString& text);
    /// The dialog's texts and flags become the find data.
    void TakeDialogData(const wxFindDialogEvent& event);
    /// Every occurrence from the selection on, replaced in one pass over
    /// the text with one undo step per occurrence.
    void ReplaceAll(const RVPStr& pattern, const RVPStr& replacement, bool matchCase, bool wholeWord, bool backward);

    wxFindReplaceData m_findData;
    wxFindReplaceDialog* m_findDialog = nullptr; ///< owned; null while closed

    wxDECLARE_DYNAMIC_CLASS(TKVEditSearch);
    wxDECLARE_EVENT_TABLE();
};
