// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <wx/combobox.h>

class TKVView;

/// TKVLabelComboBox: a combo box that lists the labels of the equations
/// whenever it receives the focus: those of every line of the view's last
/// focused editor (the main editor when there is none), with their brackets,
/// in code-unit order. The text typed in it stays.
class TKVLabelComboBox : public wxComboBox {
public:
    TKVLabelComboBox(wxWindow* parent, wxWindowID id, TKVView& view);

    /// The labels of every line of the view's last focused editor (or its
    /// main editor), with or without their brackets.
    static RVPStrSet EditorLabels(TKVView& view, bool withBrackets);

    void OnSetFocus(wxFocusEvent& event);

private:
    TKVView& m_View;

    wxDECLARE_EVENT_TABLE();
};
