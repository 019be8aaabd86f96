// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/docmdi.h>

/// The main frame: menu bar, the two dockable toolbars ("tb1" main toolbar
/// with the zoom box, "tb2" diagram toolbar), the three-field status bar and
/// the area of the document child frames. It handles zoom, options, About and
/// help itself; every other command goes to the active document's view first.
/// The toolbars, the zoom box and the status bar are kept in the application.
class MyFrame : public wxDocMDIParentFrame {
public:
    MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
            const wxSize& size, long style);
    ~MyFrame() override;

    /// The window menu with the entries that work with this toolkit's
    /// document tabs ("&Next"), put into every menu bar the frame shows.
    void CreateWindowMenu();

    /// The frame never takes the focus from the keyboard.
    void SetFocusFromKbd() override { }

    wxAuiManager& GetAuiManager() { return m_Aui; }

    /// The toolkit's idle work. After a document's frame was inserted the
    /// toolkit attaches the active frame's menu bar at the next idle pass;
    /// when that frame has closed already, the frame active again has its
    /// bar attached, and attaching it a second time must not happen.
    void OnInternalIdle() override;

protected:
    /// Menu and update events go to the active document first; an event that
    /// its view is routing already (it climbs back up from the window the
    /// view handed it to) is not offered to the view again (KVEventRouting).
    bool TryBefore(wxEvent& event) override;

private:
    void OnZoom(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    /// The Options dialog, modal; all documents are closed.
    void ShowOptionsDialog();
    void OnHelpContents(wxCommandEvent& event);
    /// The Open dialog in the folder of the example documents beside the
    /// program; the chosen document opens.
    void OnExamples(wxCommandEvent& event);
    void OnNextWindow(wxCommandEvent& event);
    /// Page setup, sending, the macro commands and the tools (but New, Open
    /// and the help) belong to a document's view: with no document open
    /// nothing would take them, so they are off.
    void OnUpdateNeedsDocument(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);

    wxAuiManager m_Aui;

    wxDECLARE_EVENT_TABLE();
};
