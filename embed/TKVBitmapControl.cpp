// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/TKVBitmapControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVBitmapControl, GripBitmapControl);

wxBEGIN_EVENT_TABLE(TKVBitmapControl, GripBitmapControl)
    EVT_KEY_DOWN(TKVBitmapControl::OnKeyDown)
wxEND_EVENT_TABLE()

// Keys it does not use go on to the key handler of GripControl.
void TKVBitmapControl::OnKeyDown(wxKeyEvent& event)
{
    TKVHandleTabKey(this, event);
}
