// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "editor/TKVEditDlg.h"

/// TKVWerteDlg ("Werte": values): the points of a graph as editable text in
/// the editor dialog. OK replaces the caller's text by the edited one
/// (lines joined by "\r\n"); Cancel leaves it as it was.
class TKVWerteDlg : public TKVEditDlg {
public:
    /// text is the caller's and must outlive the dialog.
    explicit TKVWerteDlg(RVPStr* text);

    /// Creates the editor dialog with the id (its help topic) and title,
    /// puts the text into its editor and the caret at its start.
    bool Create(wxWindow* parent, int id, const wxString& title);
    void OnOK() override;

private:
    RVPStr* m_Text;
};
