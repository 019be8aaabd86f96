// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripControl.h"

/// A GripControl that hosts one inner child window 10 pixels inside its
/// border; the handles are drawn in that border. The child is an ordinary
/// child window (destroyed with the control), set by the class that creates
/// it, and reports its focus with wxEVT_GRIP_CHILD_FOCUS and
/// wxEVT_GRIP_CHILD_KILL_FOCUS.
class GripParentControl : public GripControl {
public:
    GripParentControl() = default;

    void SetInnerChild(wxWindow* child) { m_InnerChild = child; }
    wxWindow* GetInnerChild() const { return m_InnerChild; }

protected:
    void OnSize(wxSizeEvent& event);

    wxWindow* m_InnerChild = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(GripParentControl);
    wxDECLARE_EVENT_TABLE();
};
