// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Notices of the embedded controls. Each is a command event whose id is the
// sender's window id (0 for the focus notices); none names an event object.
// Created, moved, resized and destroyed are queued to the control's parent;
// GripControlCanvas passes them on to its children as the sibling notices;
// an inner child reports its focus to its GripParentControl at once.

#include <wx/event.h>

wxDECLARE_EVENT(wxEVT_GRIP_CREATED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_MOVED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_DESTROYED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_RESIZED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_SIBLING_CREATED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_SIBLING_MOVED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_SIBLING_DESTROYED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_SIBLING_RESIZED, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_CHILD_FOCUS, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_GRIP_CHILD_KILL_FOCUS, wxCommandEvent);

class wxWindow;

/// Queues a notice of the given type and id to the window's event handler.
void GripQueueNotice(wxWindow* receiver, wxEventType type, int id);
