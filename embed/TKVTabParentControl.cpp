// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/TKVTabParentControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVTabParentControl, GripParentControl);

wxBEGIN_EVENT_TABLE(TKVTabParentControl, GripParentControl)
    EVT_KEY_DOWN(TKVTabParentControl::OnKeyDown)
wxEND_EVENT_TABLE()

// Keys it does not use go on to the key handler of GripControl.
void TKVTabParentControl::OnKeyDown(wxKeyEvent& event)
{
    TKVHandleTabKey(this, event);
}
