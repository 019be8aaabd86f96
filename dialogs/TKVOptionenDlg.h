// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

/// TKVOptionenDlg ("Optionen": options). Edits the program-wide settings
/// (AppSettings::Get()) directly: OK writes the controls into them, the
/// colour buttons change their colour at once, and Reset reads the factory
/// defaults into them at once; neither of the last two is undone by Cancel.
/// The settings reach the configuration when the program ends.
class TKVOptionenDlg : public TKVHilfeDlg {
public:
    TKVOptionenDlg() = default;

    /// Loads "dlgOptionen" under parent with the id (its help topic) and
    /// title, and fills the controls. False when the resource is missing.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Every control shows its setting; the focus goes to the number format box.
    void FillControls();
    /// Writes every control into the settings, then ends the dialog with OK.
    void ApplyOptions();

    void OnOK() override { ApplyOptions(); }

private:
    template <class T>
    T* Control(const char* name) const;
    bool Checked(const char* name) const;
    void SetChecked(const char* name, bool checked);

    void OnReset(wxCommandEvent&);
    void OnLabelColour(wxCommandEvent&);
    void OnCommentColour(wxCommandEvent&);
    void OnDiagColour(wxCommandEvent&);
    void OnSelectPath(wxCommandEvent&);
};
