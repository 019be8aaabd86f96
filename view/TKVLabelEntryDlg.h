// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"
#include "view/TKVView.h"

#include <wx/weakref.h>

/// TKVLabelEntryDlg: the modeless dialog "Enter labels" from which the user
/// inserts a label into the formula being edited. Its box lists the bare
/// names of the labels of the editor's lines at every activation; "_Insert"
/// (or Enter in the box) writes "[" + the text + "]" at the caret of the
/// view's last focused editor, and the dialog stays open.
class TKVLabelEntryDlg : public TKVHilfeDlg {
public:
    static constexpr int kDialogId = 3019;

    explicit TKVLabelEntryDlg(TKVView& view);

    /// Loads "dlgLabelEntry" under parent with the id (the help topic) and
    /// title. False when the resource cannot be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    void OnActivate(wxActivateEvent& event);
    void OnInsert(wxCommandEvent& event);
    /// A modeless dialog: Cancel hides it.
    void OnCancel() override;

private:
    /// Null once the view is gone: the dialog is destroyed with the view's
    /// frame, but only at the next idle time, and may still be activated.
    wxWeakRef<TKVView> m_View;

    wxDECLARE_EVENT_TABLE();
};
