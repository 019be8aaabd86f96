// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/TKVHilfeDlg.h"

#include "app/services/KVHelpController.h"

#include <wx/button.h>
#include <wx/xrc/xmlres.h>

// Gives dialogs loaded from resources their shared Help, Cancel, OK and idle handling.
// CreateFromResource has to succeed first: it sets the id that OnHelp passes on as the topic and
// records the button that OnIdleUpdate restores. A derived class changes a reaction by overriding
// the virtual method.
wxBEGIN_EVENT_TABLE(TKVHilfeDlg, wxDialog)
    EVT_BUTTON(wxID_HELP, TKVHilfeDlg::HandleHelp)
    EVT_BUTTON(wxID_CANCEL, TKVHilfeDlg::HandleCancel)
    EVT_BUTTON(wxID_OK, TKVHilfeDlg::HandleOK)
    EVT_IDLE(TKVHilfeDlg::HandleIdle)
wxEND_EVENT_TABLE()

bool TKVHilfeDlg::CreateFromResource(wxWindow* parent, const wxString& resourceName, int id, const wxString& title)
{
    if (!wxXmlResource::Get()->LoadDialog(this, parent, resourceName))
        return false;
    m_defaultButton = GetTmpDefaultItem() ? GetTmpDefaultItem() : GetDefaultItem();
    SetId(id);
    SetTitle(title);
    Centre(wxBOTH);
    return true;
}

void TKVHilfeDlg::OnHelp()
{
    KVHelpController::Get().DisplayTopic(GetId());
}

void TKVHilfeDlg::OnCancel()
{
    EndModal(wxID_CANCEL);
}

void TKVHilfeDlg::OnOK()
{
    EndModal(wxID_OK);
}

void TKVHilfeDlg::OnIdleUpdate(wxIdleEvent& event)
{
    wxWindow* focus = FindFocus();
    // A focused button is left alone, and the last comparison avoids setting the same default
    // again on each idle pass.
    if (focus && IsShown() && !wxDynamicCast(focus, wxButton) && m_defaultButton &&
        wxDynamicCast(m_defaultButton, wxButton) && GetDefaultItem() != m_defaultButton) {
        SetDefaultItem(m_defaultButton);
    }
    event.Skip();
}
