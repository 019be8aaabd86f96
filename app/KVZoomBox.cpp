// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVZoomBox.h"

namespace {

// ParseZoom accepts each of these: "150%" loses its sign and gives 150.
const wxString kChoices[] = {"200%", "150%", "120%", "100%", "75%", "50%", "25%"};

} // namespace

wxBEGIN_EVENT_TABLE(KVZoomBox, wxComboBox)
    EVT_KEY_DOWN(KVZoomBox::OnKeyDown)
    EVT_CHAR(KVZoomBox::OnChar)
wxEND_EVENT_TABLE()

KVZoomBox::KVZoomBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos, const wxSize& size)
    : wxComboBox(parent, id, value, pos, size, WXSIZEOF(kChoices), kChoices, wxCB_DROPDOWN, wxDefaultValidator,
                 "comboBox")
{
}

// Writes percent only on success, so the caller's value survives a rejected text.
bool KVZoomBox::ParseZoom(const wxString& text, int& percent)
{
    wxString digits = text;
    // Drops a single character: "75%%" leaves "75%", which ToLong rejects.
    if (!digits.empty() && !wxIsdigit(digits.Last()))
        digits.RemoveLast();
    long value = 0;
    if (digits.empty() || !digits.ToLong(&value) || value < 10 || value > 1000)
        return false;
    percent = static_cast<int>(value);
    return true;
}

void KVZoomBox::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        // Queued rather than handled at once, so the handler runs after this key event is
        // finished. QueueEvent takes ownership; without a parent the event must be deleted here.
        auto* enter = new wxCommandEvent(wxEVT_TEXT_ENTER, GetId());
        enter->SetEventObject(this);
        enter->SetString(GetValue());
        if (GetParent())
            GetParent()->GetEventHandler()->QueueEvent(enter);
        else
            delete enter;
        return;
    }
    event.Skip();
}

// Swallows Enter as OnKeyDown does, so the combo box does not handle it a second time.
void KVZoomBox::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        return;
    event.Skip();
}
