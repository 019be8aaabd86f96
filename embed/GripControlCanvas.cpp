// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripControlCanvas.h"

#include "embed/GripControl.h"
#include "embed/GripEvents.h"

#include <wx/link.h>

#include <algorithm>

// Linked with GripControl, so the canvas can be created by name even when no
// code names it.
wxFORCE_LINK_THIS_MODULE(GripControlCanvas);

wxIMPLEMENT_DYNAMIC_CLASS(GripControlCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(GripControlCanvas, wxScrolledWindow)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_CREATED, GripControlCanvas::OnNotice)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_MOVED, GripControlCanvas::OnNotice)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_RESIZED, GripControlCanvas::OnNotice)
    EVT_COMMAND(wxID_ANY, wxEVT_GRIP_DESTROYED, GripControlCanvas::OnNotice)
    EVT_IDLE(GripControlCanvas::OnIdle)
wxEND_EVENT_TABLE()

void GripControlCanvas::OnNotice(wxCommandEvent& event)
{
    // Marking the layout instead of fitting here means that a burst of notices before the next
    // idle time costs one fit.
    m_LayoutPending = true;
    wxEventType sibling = wxEVT_GRIP_SIBLING_CREATED;
    // The event table routes four notice types here, so one that matches no test below is the
    // created notice and keeps the initial value.
    if (event.GetEventType() == wxEVT_GRIP_MOVED)
        sibling = wxEVT_GRIP_SIBLING_MOVED;
    else if (event.GetEventType() == wxEVT_GRIP_RESIZED)
        sibling = wxEVT_GRIP_SIBLING_RESIZED;
    else if (event.GetEventType() == wxEVT_GRIP_DESTROYED)
        sibling = wxEVT_GRIP_SIBLING_DESTROYED;
    // The notices name no object, so every child hears it, the sender too.
    for (wxWindow* child : GetChildren())
        if (child != event.GetEventObject())
            GripQueueNotice(child, sibling, event.GetId());
}

void GripControlCanvas::OnIdle(wxIdleEvent& event)
{
    // Idle events come often, so without a pending notice this costs one test.
    if (m_LayoutPending) {
        FitScrollArea();
        m_LayoutPending = false;
    }
    // Skipping lets the idle processing of the base class and other handlers go on.
    event.Skip();
}

// Child positions are relative to the visible corner, so the view start is added to get positions
// in the whole scroll area. A control at x -30, 100 wide, with the view start at 50 ends at column
// -30 + 50 + 100 - 1 = 119.
void GripControlCanvas::FitScrollArea()
{
    int vx = 0, vy = 0;
    GetViewStart(&vx, &vy);
    int right = 0, bottom = 0;
    for (wxWindow* child : GetChildren()) {
        if (wxDynamicCast(child, GripControl) == nullptr)
            continue;
        const wxPoint pos = child->GetPosition();
        const wxSize size = child->GetSize();
        right = std::max(right, pos.x + vx + size.x - 1);
        bottom = std::max(bottom, pos.y + vy + size.y - 1);
    }
    // Passing the view start back keeps the visible part in place; the last argument suppresses
    // the refresh.
    SetScrollbars(1, 1, right, bottom, vx, vy, true);
}
