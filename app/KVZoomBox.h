// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/combobox.h>

/// The zoom box of the main toolbar: an editable combo box with the choices
/// "200%" to "25%". Enter is turned into a queued text-Enter event to the
/// toolbar, from which it reaches the main frame.
class KVZoomBox : public wxComboBox {
public:
    KVZoomBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    /// The zoom a typed or chosen text asks for: one trailing non-digit (such
    /// as "%") is dropped and the rest read as a decimal number; false when
    /// that is no number or outside 10 to 1000.
    static bool ParseZoom(const wxString& text, int& percent);

private:
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);

    wxDECLARE_EVENT_TABLE();
};
