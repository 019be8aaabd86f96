// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class wxEvent;

/// The one program-wide mark of the event that a document's view is routing.
/// The view hands events it does not handle to the focused window; from there
/// they climb the window chain to the document's frame, which offers every
/// event to the view first. A frame asks IsRouting and, for the marked event,
/// goes straight to its own handlers, so the view never gets the same event a
/// second time. GUI thread only.
namespace KVEventRouting {

/// True while event is being routed (by a frame offering it to its view, or
/// by the view itself).
bool IsRouting(const wxEvent& event);

/// Marks event for its lifetime; the mark before it comes back afterwards,
/// so routing of an event started by a handler nests.
class Scope {
public:
    explicit Scope(wxEvent& event);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    wxEvent* m_Previous;
};

} // namespace KVEventRouting
