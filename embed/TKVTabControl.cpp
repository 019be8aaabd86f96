// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/TKVTabControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVTabControl, GripControl);

wxBEGIN_EVENT_TABLE(TKVTabControl, GripControl)
    EVT_KEY_DOWN(TKVTabControl::OnKeyDown)
wxEND_EVENT_TABLE()

// Keys it does not use go on to the key handler of GripControl.
void TKVTabControl::OnKeyDown(wxKeyEvent& event)
{
    TKVHandleTabKey(this, event);
}
