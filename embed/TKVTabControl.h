// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripControl.h"
#include "embed/TKVTabControlT.h"

/// GripControl with the program's conduct (the base of the diagram window): its handled commands are
/// recorded in macros, Tab passes the focus on and Delete asks the editor to
/// delete the window.
class TKVTabControl : public TKVTabControlT<GripControl> {
public:
    TKVTabControl() = default;

protected:
    void OnKeyDown(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TKVTabControl);
    wxDECLARE_EVENT_TABLE();
};
