// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/FormatStrObj.h"

#include <wx/textctrl.h>

class TKVEdit;

/// TKVEditPlainView: the one-line read-only field at the top of a document's
/// child frame. In idle time it shows the current line of the focused formula
/// editor exactly as typed (style codes removed, nothing typeset), with the
/// editor's selection, or the character at the caret, selected in it. The
/// mouse can neither select in it nor give it the focus.
class TKVEditPlainView : public wxTextCtrl {
public:
    TKVEditPlainView();
    /// Font Arial 10 pt (Liberation Sans); the height fits one line.
    TKVEditPlainView(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxTE_READONLY | wxTE_NOHIDESEL);

    /// Mirrors editor (null: nothing to show, the field is cleared). The idle
    /// handler calls it with the focused editor when this field's frame is
    /// the active child frame.
    void Mirror(TKVEdit* editor);

    /// The selection last put into the field, as positions in the line.
    long GetMirroredFrom() const { return m_from; }
    long GetMirroredTo() const { return m_to; }

protected:
    void OnIdle(wxIdleEvent& event);
    void OnMouse(wxMouseEvent& event);

private:
    /// The focused editor when this field belongs to the active child
    /// frame of the application's main frame; else null.
    TKVEdit* FocusedEditor() const;

    FormatStrObj m_mirrored;
    long m_from = 0;
    long m_to = 0;

    wxDECLARE_DYNAMIC_CLASS(TKVEditPlainView);
    wxDECLARE_EVENT_TABLE();
};
