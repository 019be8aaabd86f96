// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/window.h>

class wxStaticText;

/// ToolWindow: the small window in tooltip colours that shows a value asked
/// for under the resting mouse, or the line a dragged scroll thumb will show
/// at the top. A child window named "panel" with a static text "staticText".
class ToolWindow : public wxWindow {
public:
    /// A child of parent at (10, 10), 10 x 10, hidden until SetText.
    explicit ToolWindow(wxWindow* parent);

    /// Shows text: the window grows to the label plus 4 pixels on each side
    /// (it never shrinks), comes to the top and is shown.
    void SetText(const wxString& text);
    wxString GetText() const;

private:
    void OnPaint(wxPaintEvent& event);

    wxStaticText* m_text = nullptr;

    wxDECLARE_CLASS(ToolWindow);
    wxDECLARE_EVENT_TABLE();
};
