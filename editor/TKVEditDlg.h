// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

class TKVEdit;
class wxButton;

/// TKVEditDlg: a resizeable dialog around one formula editor (a dialog edit
/// box, mode 1) with OK, Print, Copy, Paste, Cancel and Help; the base of the
/// dialogs that show and take formula text (graph values, the solver's
/// equations). While its buttons are disabled (a derived dialog computing),
/// OK, Paste and Print stay disabled; Copy always works.
class TKVEditDlg : public TKVHilfeDlg {
public:
    TKVEditDlg() = default;

    /// Loads "dlgEdit" under parent with the window id (the help topic) and
    /// title, puts the editor in its place and enables the buttons. False
    /// when the resource cannot be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// False disables OK, Paste and Print; true enables OK at once, Paste and
    /// Print at the next idle update.
    void EnableButtons(bool state);
    bool ButtonsEnabled() const { return m_enabled; }

    /// Paste follows the clipboard, OK and Print the enabled state.
    void OnIdleUpdate(wxIdleEvent& event) override;

    TKVEdit* GetEditor() const { return m_editor; }

protected:
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnMarkAll(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCopyButton(wxCommandEvent& event);
    void OnPasteButton(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);

    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxButton* m_copyButton = nullptr;
    wxButton* m_pasteButton = nullptr;
    wxButton* m_printButton = nullptr;
    bool m_enabled = false;
    TKVEdit* m_editor = nullptr; ///< a child window of the dialog

private:
    wxDECLARE_EVENT_TABLE();
};
