// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/panel.h>

class KVPanelHost;
class wxCommandEvent;
class wxListBox;

/// TKVSubmodulesPanel: the side panel "Submodules", which lists the paths of
/// the documents whose functions the document appends to its own before a
/// calculation, and adds, edits, opens and removes them. Every change goes
/// to the document's path list at once and marks the document modified;
/// entry i of the list box and of the document's list name the same path as
/// long as only this panel changes the list.
class TKVSubmodulesPanel : public wxPanel {
public:
    explicit TKVSubmodulesPanel(KVPanelHost& host);

    /// Loads the panel "pnlSubmodules" into this object with parent and
    /// lists the document's paths.
    bool Create(wxWindow* parent);
    /// Appends every path of the document's list, in order, to the list box.
    void FillList();

private:
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnSelected(wxCommandEvent& event);
    void OnEditPath(wxCommandEvent& event);

    KVPanelHost& m_Host;
    wxListBox* m_List = nullptr;

    wxDECLARE_ABSTRACT_CLASS(TKVSubmodulesPanel);
};
