// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSubmodulesPanel.h"

#include "app/services/KVHelpController.h"
#include "app/services/KVMessages.h"
#include "dialogs/KVPanelHost.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

// Lists the host's submodule paths in a list box and carries each change over to the host's own
// path list. The box is filled once from that list; from then on the handlers change both at the
// same index and mark the document modified. Nothing is looked up by text, so an entry added or
// removed on one side alone would shift the later ones apart.
wxIMPLEMENT_ABSTRACT_CLASS(TKVSubmodulesPanel, wxPanel);

namespace {
constexpr int kHelpTopic = 3002;
}

TKVSubmodulesPanel::TKVSubmodulesPanel(KVPanelHost& host)
    : m_Host(host)
{
}

bool TKVSubmodulesPanel::Create(wxWindow* parent)
{
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "pnlSubmodules"))
        return false;
    m_List = XRCCTRL(*this, "ID_SUBMODULES", wxListBox);
    // A resource without the list box counts as a failure, which lets the handlers use m_List
    // without a test.
    if (!m_List)
        return false;
    Bind(wxEVT_BUTTON, &TKVSubmodulesPanel::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &TKVSubmodulesPanel::OnHelp, this, wxID_HELP);
    Bind(wxEVT_BUTTON, &TKVSubmodulesPanel::OnOpen, this, XRCID("ID_OPEN"));
    Bind(wxEVT_BUTTON, &TKVSubmodulesPanel::OnAdd, this, XRCID("ID_ADD"));
    Bind(wxEVT_BUTTON, &TKVSubmodulesPanel::OnRemove, this, XRCID("ID_REMOVE"));
    Bind(wxEVT_LISTBOX, &TKVSubmodulesPanel::OnSelected, this, XRCID("ID_SUBMODULES"));
    Bind(wxEVT_LISTBOX_DCLICK, &TKVSubmodulesPanel::OnEditPath, this, XRCID("ID_SUBMODULES"));
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FillList();
    return true;
}

// Does not clear the box first, so a second call would list the paths twice.
void TKVSubmodulesPanel::FillList()
{
    for (const RVPStr& path : m_Host.SubmodulePaths())
        m_List->Append(ToWxString(path));
}

void TKVSubmodulesPanel::OnClose(wxCommandEvent&)
{
    // Destroy deletes this panel, so no member may be touched after it.
    Destroy();
}

void TKVSubmodulesPanel::OnHelp(wxCommandEvent&)
{
    KVHelpController::Get().DisplayTopic(kHelpTopic);
}

void TKVSubmodulesPanel::OnSelected(wxCommandEvent&)
{
    const int selected = m_List->GetSelection();
    if (selected != wxNOT_FOUND)
        m_List->SetToolTip(m_List->GetString(selected));
}

void TKVSubmodulesPanel::OnAdd(wxCommandEvent&)
{
    // No check for duplicates or recursion here: the function collection
    // refuses a submodule that leads back to the document.
    const wxString path = KVMessages::Get().ChooseFile(_("Pick submodule file"), wxString(), wxString(), "*.rud",
                                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    // An empty path means that no file was chosen; both lists then stay as they are.
    if (path.empty())
        return;
    m_List->Append(path);
    RVStrListObj& paths = m_Host.SubmodulePaths();
    paths.Add(); // at the end, and current
    paths.Current() = FromWxString(path);
    m_Host.MarkModified();
}

void TKVSubmodulesPanel::OnRemove(wxCommandEvent&)
{
    const int selected = m_List->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    m_List->Delete(static_cast<unsigned>(selected));
    RVStrListObj& paths = m_Host.SubmodulePaths();
    if (selected < paths.Count()) { // a list changed elsewhere is never extended
        // DeleteCurrent removes whatever entry is current, hence the Goto first. Removing entry 1
        // of three moves entry 2 down to 1 in the box and in the path list alike.
        paths.Goto(selected);
        paths.DeleteCurrent();
    }
    paths.First();
    // The tooltip still shows the path just removed.
    m_List->UnsetToolTip();
    m_Host.MarkModified();
}

void TKVSubmodulesPanel::OnOpen(wxCommandEvent&)
{
    const int selected = m_List->GetSelection();
    if (selected != wxNOT_FOUND)
        m_Host.OpenDocument(m_List->GetString(selected));
}

void TKVSubmodulesPanel::OnEditPath(wxCommandEvent&)
{
    const int selected = m_List->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // Goes into the prompt as the present text and comes back as the edited one.
    wxString path = m_List->GetString(selected);
    if (!KVMessages::Get().EnterText(_("Edit submodule path"), _("Edit path"), path, this))
        return;
    m_List->SetString(static_cast<unsigned>(selected), path); // taken as entered, also when empty
    RVStrListObj& paths = m_Host.SubmodulePaths();
    if (selected < paths.Count()) {
        paths.Goto(selected);
        paths.Current() = FromWxString(path);
    }
    m_Host.MarkModified();
}
