// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVChildEdit.h"

#include "app/services/MenuFactory.h"
#include "embed/GripEvents.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>

// Reports focus changes to the parent window and runs the context menu on top of the base editor.
// Both focus handlers go through NotifyFrame, and a menu choice either deletes the window or goes
// back through this editor's own event handling.
wxIMPLEMENT_DYNAMIC_CLASS(TKVChildEdit, TKVEditSearch);

wxBEGIN_EVENT_TABLE(TKVChildEdit, TKVEditSearch)
    EVT_SET_FOCUS(TKVChildEdit::OnSetFocus)
    EVT_KILL_FOCUS(TKVChildEdit::OnKillFocus)
    EVT_RIGHT_UP(TKVChildEdit::OnRightUp)
wxEND_EVENT_TABLE()

void TKVChildEdit::NotifyFrame(wxEventType type)
{
    // At once, not queued: the frame's handles follow the focus.
    if (wxWindow* frame = GetParent()) {
        wxCommandEvent notice(type, 0);
        notice.SetEventObject(this);
        frame->GetEventHandler()->ProcessEvent(notice);
    }
}

void TKVChildEdit::OnSetFocus(wxFocusEvent& event)
{
    NotifyFrame(wxEVT_GRIP_CHILD_FOCUS);
    // Skip lets the search go on to the base classes' focus handlers.
    event.Skip();
}

void TKVChildEdit::OnKillFocus(wxFocusEvent& event)
{
    NotifyFrame(wxEVT_GRIP_CHILD_KILL_FOCUS);
    event.Skip();
}

void TKVChildEdit::OnRightUp(wxMouseEvent& event)
{
    std::unique_ptr<wxMenu> menu(LoadCalcMenu(true));
    // Without the loaded menu an empty one is used, so the delete entry can still be reached.
    if (!menu)
        menu = std::make_unique<wxMenu>();
    const int deleteId = XRCID("ICM_DELEDIT");
    menu->AppendSeparator();
    menu->Append(deleteId, _("&Delete Window"), _("Delete this window"));
    const int chosen = GetPopupMenuSelectionFromUser(*menu, event.GetPosition());
    if (chosen == wxID_NONE)
        return;
    if (chosen == deleteId) {
        DeleteWindow();
        return;
    }
    // The popup only returns the chosen id, so the command is sent here and runs through the same
    // table entries as a menu bar command.
    wxCommandEvent command(wxEVT_MENU, chosen);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

void TKVChildEdit::DeleteWindow()
{
    QueueDeleteOfFrame();
}
