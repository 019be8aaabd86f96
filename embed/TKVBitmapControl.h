// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripBitmapControl.h"
#include "embed/TKVTabControlT.h"

/// GripBitmapControl with the program's conduct (an embedded bitmap): its handled commands are
/// recorded in macros, Tab passes the focus on and Delete asks the editor to
/// delete the window.
class TKVBitmapControl : public TKVTabControlT<GripBitmapControl> {
public:
    TKVBitmapControl() = default;

protected:
    void OnKeyDown(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TKVBitmapControl);
    wxDECLARE_EVENT_TABLE();
};
