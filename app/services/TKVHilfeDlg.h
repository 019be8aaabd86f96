// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/dialog.h>

/// TKVHilfeDlg ("Hilfe": help). Base of the program's own dialogs: the dialog
/// is loaded from the dialog resources by name, its window id is also its
/// help topic, and OK, Cancel and Help behave alike in every dialog. While
/// the focus is in a field, the dialog's default button stays the default,
/// so Enter confirms.
class TKVHilfeDlg : public wxDialog {
public:
    TKVHilfeDlg() = default;

    /// The creation every derived dialog's Create goes through: loads the
    /// dialog resource into this object under parent, remembers its default
    /// button, sets the window id (the help topic) and the title, and centres
    /// the dialog. False when the resource cannot be loaded (the resource
    /// system has logged why).
    bool CreateFromResource(wxWindow* parent, const wxString& resourceName, int id, const wxString& title);

    /// Shows the help topic numbered like the window id.
    virtual void OnHelp();
    /// Ends the modal run with wxID_CANCEL through EndModal.
    virtual void OnCancel();
    /// Ends the modal run with wxID_OK through EndModal.
    virtual void OnOK();
    /// Makes the default button the default again when the focus is on a
    /// control that is not a button. The event is always passed on.
    virtual void OnIdleUpdate(wxIdleEvent& event);

    wxWindow* GetDefaultButton() const { return m_defaultButton; }

protected:
    /// The dialog's default item as loaded; null until created.
    wxWindow* m_defaultButton = nullptr;

private:
    // The table dispatches through the virtual operations, so overrides apply.
    void HandleHelp(wxCommandEvent&) { OnHelp(); }
    void HandleCancel(wxCommandEvent&) { OnCancel(); }
    void HandleOK(wxCommandEvent&) { OnOK(); }
    void HandleIdle(wxIdleEvent& event) { OnIdleUpdate(event); }

    wxDECLARE_EVENT_TABLE();
};
