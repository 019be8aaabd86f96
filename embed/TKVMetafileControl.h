// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripMetafileControl.h"
#include "embed/TKVTabControlT.h"

/// GripMetafileControl with the program's conduct (an embedded enhanced metafile): its handled commands are
/// recorded in macros, Tab passes the focus on and Delete asks the editor to
/// delete the window.
class TKVMetafileControl : public TKVTabControlT<GripMetafileControl> {
public:
    TKVMetafileControl() = default;

protected:
    void OnKeyDown(wxKeyEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS(TKVMetafileControl);
    wxDECLARE_EVENT_TABLE();
};
