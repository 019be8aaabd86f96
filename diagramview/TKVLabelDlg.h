// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

class LabelObj;

/// TKVLabelDlg: the dialog "Label options" on one label of a diagram: its
/// text, which of text, X and Y are shown, the anchor point, frame,
/// transparency, arrow and font. OK writes text, flags and anchor into the
/// label; the font button writes the font at once. It records nothing.
class TKVLabelDlg : public TKVHilfeDlg {
public:
    /// label is the caller's and must outlive the dialog.
    explicit TKVLabelDlg(LabelObj* label);

    /// Loads "dlgLabel" under parent with the id (its help topic) and title
    /// and fills the controls. False when the resource cannot be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Each field is enabled while its "shown" box is checked.
    void UpdateEnabling();
    void OnOK() override;

private:
    void OnFont(wxCommandEvent& event);

    LabelObj* m_Label;
};
