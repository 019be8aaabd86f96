// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/TKVTabControlT.h"

#include "embed/TKVTabParentControl.h"

#include <wx/window.h>
#include <wx/xrc/xmlres.h>

namespace {

// The direct child of parent that is focus or holds it, or null.
wxWindow* ChildHoldingFocus(wxWindow* parent, wxWindow* focus)
{
    // Climbs from the focused window until its parent matches. A null focus, or one outside this
    // parent, ends the loop and gives null.
    for (wxWindow* w = focus; w != nullptr; w = w->GetParent())
        if (w->GetParent() == parent)
            return w;
    return nullptr;
}

} // namespace

void TKVHandleTabKey(wxWindow* window, wxKeyEvent& event)
{
    // Tab and Delete with Alt held are left to other handlers.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    wxWindow* parent = window->GetParent();
    const int key = event.GetKeyCode();
    if (key == WXK_TAB) {
        if (parent == nullptr) {
            event.Skip();
            return;
        }
        wxWindow* current = ChildHoldingFocus(parent, wxWindow::FindFocus());
        // Returning without Skip uses the key up: with no sibling holding the focus, Tab moves
        // nothing and goes no further.
        if (current == nullptr)
            return;
        // Shift is not looked at: Tab always moves forwards.
        const wxWindowList& children = parent->GetChildren();
        wxWindow* next = nullptr;
        bool after = false;
        // The test comes before after is updated, so the current child can't choose itself. With
        // children A, B (hidden) and C and the focus inside A, next becomes C.
        for (wxWindow* child : children) {
            if (after && child->IsShown()) {
                next = child;
                break;
            }
            after = after || child == current;
        }
        // No shown sibling follows: the focus goes to the parent and does not wrap round to the
        // first child.
        if (next == nullptr) {
            parent->SetFocus();
            return;
        }
        auto* hosting = wxDynamicCast(next, TKVTabParentControl);
        if (hosting != nullptr && hosting->GetInnerChild() != nullptr)
            hosting->GetInnerChild()->SetFocus();
        else
            next->SetFocus();
        return;
    }
    if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE) {
        if (parent == nullptr) {
            event.Skip();
            return;
        }
        // Queued, since the editor deletes the window; the object says which.
        auto* request = new wxCommandEvent(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
        // Once the request is queued, the event object is the only thing in it that names the
        // window.
        request->SetEventObject(window);
        parent->GetEventHandler()->QueueEvent(request);
        return;
    }
    event.Skip();
}
