// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/TKVMetafileControl.h"

wxIMPLEMENT_DYNAMIC_CLASS(TKVMetafileControl, GripMetafileControl);

wxBEGIN_EVENT_TABLE(TKVMetafileControl, GripMetafileControl)
    EVT_KEY_DOWN(TKVMetafileControl::OnKeyDown)
wxEND_EVENT_TABLE()

// Keys it does not use go on to the key handler of GripControl.
void TKVMetafileControl::OnKeyDown(wxKeyEvent& event)
{
    TKVHandleTabKey(this, event);
}
