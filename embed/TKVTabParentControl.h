// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripParentControl.h"
#include "embed/TKVTabControlT.h"

/// GripParentControl with the program's conduct (the base of the equations window): its handled commands are
/// recorded in macros, Tab passes the focus on and Delete asks the editor to
/// delete the window.
class TKVTabParentControl : public TKVTabControlT<GripParentControl> {
public:
    TKVTabParentControl() = default;

protected:
    void OnKeyDown(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TKVTabParentControl);
    wxDECLARE_EVENT_TABLE();
};
