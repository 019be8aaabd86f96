// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/scrolwin.h>

/// A scrolled container of embedded controls: it passes every created,
/// moved, resized and destroyed notice on to all its children as the sibling
/// notice, and at the next idle time fits its scroll area to the controls.
class GripControlCanvas : public wxScrolledWindow {
public:
    GripControlCanvas() = default;

    /// Fits the scroll area (one pixel per unit) to the last pixel column and
    /// row that a GripControl child covers, at the current view start.
    void FitScrollArea();
    bool IsLayoutPending() const { return m_LayoutPending; }

protected:
    void OnNotice(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    bool m_LayoutPending = false;

private:
    wxDECLARE_DYNAMIC_CLASS(GripControlCanvas);
    wxDECLARE_EVENT_TABLE();
};
