// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TKVEditDlg.h"

#include "app/services/AppSettings.h"
#include "app/services/ApplicationNumberFormat.h"
#include "editor/TKVEdit.h"

#include <wx/button.h>
#include <wx/docview.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

wxBEGIN_EVENT_TABLE(TKVEditDlg, TKVHilfeDlg)
    EVT_MENU(wxID_COPY, TKVEditDlg::OnCopy)
    EVT_MENU(wxID_PASTE, TKVEditDlg::OnPaste)
    EVT_MENU(wxID_CUT, TKVEditDlg::OnCut)
    EVT_MENU(XRCID("CMD_MARKALL"), TKVEditDlg::OnMarkAll)
    EVT_SIZE(TKVEditDlg::OnSize)
    EVT_BUTTON(wxID_NO, TKVEditDlg::OnCopyButton)
    EVT_BUTTON(wxID_YES, TKVEditDlg::OnPasteButton)
    EVT_BUTTON(XRCID("IDIGNORE"), TKVEditDlg::OnPrint)
wxEND_EVENT_TABLE()

bool TKVEditDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgEdit", id, title))
        return false;
    m_editor = new TKVEdit(this, XRCID("ID_SOLVEDIT"), wxPoint(0, 0), wxSize(-1, 300),
                           wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxWANTS_CHARS, "KV-Edit",
                           ApplicationNumberFormat(), 1); // a child window: destroyed with the dialog
    // The editor takes the label and comment styles and colours of the
    // settings when it is made.
    m_editor->SetDisplayFlag((AppSettings::Get().m_editFlags & 1) != 0, TKVEdit::kLiveScroll, false);
    m_editor->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_editor->Clear();
    wxXmlResource::Get()->AttachUnknownControl("ID_EDITWINDOW", m_editor, this);
    // The placeholder gave the editor its own name and id.
    m_editor->SetId(XRCID("ID_SOLVEDIT"));
    m_editor->SetName("KV-Edit");
    Layout();
    m_okButton = wxDynamicCast(FindWindow(wxID_OK), wxButton);
    m_cancelButton = wxDynamicCast(FindWindow(wxID_CANCEL), wxButton);
    m_copyButton = wxDynamicCast(FindWindow(wxID_NO), wxButton);
    m_pasteButton = wxDynamicCast(FindWindow(wxID_YES), wxButton);
    m_printButton = wxDynamicCast(FindWindow(XRCID("IDIGNORE")), wxButton);
    Centre(wxBOTH);
    EnableButtons(true);
    return true;
}

void TKVEditDlg::EnableButtons(bool state)
{
    if (state == m_enabled)
        return;
    m_enabled = state;
    if (!state) {
        for (wxButton* button : {m_okButton, m_pasteButton, m_printButton})
            if (button)
                button->Disable();
    }
    if (m_okButton)
        m_okButton->Enable(state);
}

void TKVEditDlg::OnIdleUpdate(wxIdleEvent& event)
{
    if (IsShown()) {
        // The editor's answer, asked of the clipboard only after it changed:
        // idle events come many times a second.
        if (m_pasteButton && m_editor)
            m_pasteButton->Enable(m_enabled && m_editor->CanPaste());
        if (m_copyButton)
            m_copyButton->Enable();
        if (m_okButton)
            m_okButton->Enable(m_enabled);
        if (m_printButton)
            m_printButton->Enable(m_enabled);
    }
    TKVHilfeDlg::OnIdleUpdate(event);
}

void TKVEditDlg::OnCopy(wxCommandEvent&)
{
    if (m_editor)
        m_editor->CopySelection(false);
}

void TKVEditDlg::OnPaste(wxCommandEvent& event)
{
    if (m_editor)
        m_editor->PasteOrSkip(event);
}

void TKVEditDlg::OnCut(wxCommandEvent&)
{
    if (m_editor)
        m_editor->CutSelection();
}

void TKVEditDlg::OnMarkAll(wxCommandEvent&)
{
    if (m_editor)
        m_editor->SetSelection(0, m_editor->GetTextLength(), true);
}

void TKVEditDlg::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The buttons are repainted whole at their new places.
    for (wxWindow* button : {static_cast<wxWindow*>(m_okButton), static_cast<wxWindow*>(m_cancelButton),
                             static_cast<wxWindow*>(m_copyButton), static_cast<wxWindow*>(m_pasteButton),
                             static_cast<wxWindow*>(m_printButton), FindWindow(wxID_HELP)})
        if (button)
            button->Refresh(true);
}

void TKVEditDlg::OnCopyButton(wxCommandEvent&)
{
    if (!m_editor)
        return;
    int from = 0;
    int to = 0;
    m_editor->GetSelection(from, to);
    if (from == to)
        m_editor->SetSelection(0, m_editor->GetTextLength(), true);
    m_editor->CopySelection(false);
}

void TKVEditDlg::OnPasteButton(wxCommandEvent&)
{
    if (m_editor)
        m_editor->PasteText();
}

void TKVEditDlg::OnPrint(wxCommandEvent&)
{
    if (!m_editor)
        return;
    // The view prints the focused editor: this one.
    m_editor->SetFocus();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxView* view = manager ? manager->GetCurrentView() : nullptr;
    if (view) {
        wxCommandEvent print(wxEVT_MENU, wxID_PRINT);
        print.SetEventObject(m_editor);
        view->ProcessEvent(print);
    }
}
