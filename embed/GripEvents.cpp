// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripEvents.h"

#include <wx/window.h>

// Defined in this order so that the types are created in it at start.
wxDEFINE_EVENT(wxEVT_GRIP_CREATED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_MOVED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_DESTROYED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_RESIZED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_SIBLING_CREATED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_SIBLING_MOVED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_SIBLING_DESTROYED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_SIBLING_RESIZED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_CHILD_FOCUS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_GRIP_CHILD_KILL_FOCUS, wxCommandEvent);

// Returns before the notice is handled: the event waits in the receiver's queue until the event
// loop runs, so a handler can't interrupt the sender's current work.
void GripQueueNotice(wxWindow* receiver, wxEventType type, int id)
{
    // A null receiver drops the notice. QueueEvent takes ownership of the heap event, so it is not
    // deleted here.
    if (receiver != nullptr)
        receiver->GetEventHandler()->QueueEvent(new wxCommandEvent(type, id));
}
