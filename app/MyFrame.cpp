// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyFrame.h"

#include "app/KVDocManager.h"
#include "app/KVFileDropTarget.h"
#include "app/KVZoomBox.h"
#include "app/MyApp.h"
#include "app/services/KVMessages.h"
#include "app/services/MenuFactory.h"
#include "dialogs/TKVAboutDlg.h"
#include "dialogs/TKVOptionenDlg.h"
#include "view/KVEventRouting.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>
#include <vector>

// Builds the main window and answers its commands. The constructor loads two toolbars from the XRC
// resources, docks them and the document area through the AUI manager and leaves pointers to the
// bars in the application object; the destructor clears these pointers again. A zoom entry is
// parsed, stored in the application's m_zoom and sent on as a queued "ICM_ZOOM" command. Entries
// that need a document share one update handler. Closing puts the window's geometry into the
// settings fields in memory.
wxBEGIN_EVENT_TABLE(MyFrame, wxDocMDIParentFrame)
    EVT_SIZE(MyFrame::OnSize)
    EVT_COMBOBOX(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_TEXT_ENTER(XRCID("ID_ZOOM"), MyFrame::OnZoom)
    EVT_MENU(wxID_ABOUT, MyFrame::OnAbout)
    EVT_MENU(XRCID("CMD_OPTIONEN"), MyFrame::OnOptions)
    EVT_MENU(wxID_HELP_CONTENTS, MyFrame::OnHelpContents)
    EVT_MENU(XRCID("ICM_EXAMPLES"), MyFrame::OnExamples)
    EVT_MENU(wxID_MDI_WINDOW_NEXT, MyFrame::OnNextWindow)
    EVT_UPDATE_UI(wxID_PRINT_SETUP, MyFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(wxID_DUPLICATE, MyFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(XRCID("ICM_PLAYMACRO"), MyFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(XRCID("ICM_RECORDMACRO"), MyFrame::OnUpdateNeedsDocument)
    EVT_UPDATE_UI(XRCID("ICM_ENDMACRO"), MyFrame::OnUpdateNeedsDocument)
    EVT_CLOSE(MyFrame::OnClose)
wxEND_EVENT_TABLE()

MyFrame::MyFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                 const wxSize& size, long style)
    : wxDocMDIParentFrame(manager, parent, id, title, pos, size, style, "frame")
{
    // The manager must know its window before panes are added; UnInit in the destructor is the
    // counterpart.
    m_Aui.SetManagedWindow(this);
    m_Aui.SetFlags(wxAUI_MGR_DEFAULT);

    MyApp& app = wxGetApp();
    wxXmlResource* res = wxXmlResource::Get();
    // LoadToolBar gives null when the resources hold no bar of this name. The frame then works
    // without it, so each later use of either pointer is tested first.
    app.m_mainToolBar = res->LoadToolBar(this, "kvToolBar");
    app.m_diagToolBar = res->LoadToolBar(this, "diagToolBar");
    if (app.m_mainToolBar) {
        // The box is created as a child of the toolbar, since InsertControl takes only controls
        // whose parent is the bar.
        app.m_zoomBox = new KVZoomBox(app.m_mainToolBar, XRCID("ID_ZOOM"));
        // Between "ICM_LABELENTRY" and "ICM_PLAYMACRO" (tool position 23).
        int pos23 = app.m_mainToolBar->GetToolPos(XRCID("ICM_PLAYMACRO"));
        // The fallback is clamped because an insert position may not lie beyond the end: with 10
        // tools on the bar it becomes 10, which appends the box.
        if (pos23 == wxNOT_FOUND)
            pos23 = std::min<int>(23, static_cast<int>(app.m_mainToolBar->GetToolsCount()));
        app.m_mainToolBar->InsertControl(pos23, app.m_zoomBox);
        // Realize comes after the insert, so that the bar is laid out with the box in it.
        app.m_mainToolBar->Realize();
        // With left and right docking off, the bar can be moved to the top or bottom edge or float
        // freely.
        m_Aui.AddPane(app.m_mainToolBar,
                      wxAuiPaneInfo()
                          .Name("tb1")
                          .Caption(_("Toolbar1"))
                          .ToolbarPane()
                          .Top()
                          .Row(1)
                          .Layer(10)
                          .LeftDockable(false)
                          .RightDockable(false)
                          .Floatable()
                          .Movable());
    }
    if (app.m_diagToolBar) {
        app.m_diagToolBar->Realize();
        m_Aui.AddPane(app.m_diagToolBar,
                      wxAuiPaneInfo()
                          .Name("tb2")
                          .Caption(_("Toolbar2"))
                          .ToolbarPane()
                          .Top()
                          .Row(2)
                          .Layer(10)
                          .LeftDockable(false)
                          .RightDockable(false)
                          .Floatable()
                          .Movable());
    }
    // Every tool but New, Open and the help acts on a document: with none
    // open they are off (a document's view decides for itself while one is).
    for (wxToolBar* bar : {app.m_mainToolBar, app.m_diagToolBar}) {
        if (!bar)
            continue;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
            const int id = bar->GetToolByPos(static_cast<int>(i))->GetId();
            // Separators have no command to switch off. wxID_ANY has to be left out because a
            // handler bound to it would take the update events of every id, including New and
            // Open.
            if (id != wxID_NEW && id != wxID_OPEN && id != wxID_HELP_CONTENTS && id != wxID_SEPARATOR && id != wxID_ANY)
                Bind(wxEVT_UPDATE_UI, &MyFrame::OnUpdateNeedsDocument, this, id);
        }
    }
    // The document tabs fill the centre; the toolbars dock around them.
    if (wxWindow* client = GetClientWindow())
        m_Aui.AddPane(client, wxAuiPaneInfo().Name("documents").CentrePane().PaneBorder(false));
    // Panes added above take their places only with this call, so it follows the last AddPane.
    m_Aui.Update();

    app.InitHelp();
    // The frame takes ownership of the drop target. The cast gives null when the manager is not a
    // KVDocManager.
    SetDropTarget(new KVFileDropTarget(wxDynamicCast(manager, KVDocManager)));
    SetAutoLayout(true);
}

MyFrame::~MyFrame()
{
    MyApp& app = wxGetApp();
    app.CloseHelp();
    // The manager hooks into the frame's event handling and has to be detached while the frame
    // still exists.
    m_Aui.UnInit();
    // The bars are child windows and are destroyed by the base classes after this body. The
    // pointers are cleared first, so that nothing reaches a deleted bar through wxGetApp().
    app.m_mainToolBar = nullptr;
    app.m_diagToolBar = nullptr;
    app.m_zoomBox = nullptr;
    app.m_statusBar = nullptr;
}

void MyFrame::CreateWindowMenu()
{
    // Works on the menu bar the frame has at this moment, so the bar must be set before the call.
    AddWindowMenu(GetMenuBar());
}

bool MyFrame::TryBefore(wxEvent& event)
{
    // Calling wxMDIParentFrame's version steps over the document layer, where wxDocMDIParentFrame
    // offers the event to the document manager and through it to the active view. Without this
    // test an event climbing up from the view's window would enter the same view again.
    if (KVEventRouting::IsRouting(event))
        return wxMDIParentFrame::TryBefore(event);
    return wxDocMDIParentFrame::TryBefore(event);
}

void MyFrame::OnInternalIdle()
{
#ifdef __WXGTK__
    // Must run before the base call, which acts on this flag. Only a bar that is already attached
    // clears it; with a detached bar the flag stays set and the toolkit attaches the bar as usual.
    if (m_justInserted) {
        const wxMDIChildFrame* child = GetActiveChild();
        const wxMenuBar* bar = child ? child->GetMenuBar() : nullptr;
        if (bar && bar->IsAttached())
            m_justInserted = false; // the inserted frame is gone again
    }
#endif
    wxDocMDIParentFrame::OnInternalIdle();
}

void MyFrame::OnSize(wxSizeEvent& event)
{
    // Without Skip the event would end here and the size handling of the base classes would not
    // run.
    event.Skip();
}

void MyFrame::OnZoom(wxCommandEvent& event)
{
    MyApp& app = wxGetApp();
    wxString text = event.GetString();
    // A choice from the list takes the text of the selected entry. Enter takes the event's text,
    // or the box's own value when that text is empty.
    if (event.GetEventType() == wxEVT_COMBOBOX && event.GetSelection() != wxNOT_FOUND && app.m_zoomBox)
        text = app.m_zoomBox->GetString(event.GetSelection());
    else if (app.m_zoomBox && text.empty())
        text = app.m_zoomBox->GetValue();
    int percent = 100;
    // A rejected entry does not cancel the command: the box goes back to 100%, the bell sounds,
    // and 100 is applied like a typed value.
    if (!KVZoomBox::ParseZoom(text, percent)) {
        percent = 100;
        if (app.m_zoomBox)
            app.m_zoomBox->SetValue("100%");
        wxBell();
    }
    // The queued event carries no number, so the value has to be in place before a handler runs.
    app.m_zoom = percent;
    auto* zoom = new wxCommandEvent(wxEVT_MENU, XRCID("ICM_ZOOM"));
    zoom->SetEventObject(this);
    // QueueEvent takes ownership of the event and delivers it from the event loop, after this
    // handler has returned.
    GetEventHandler()->QueueEvent(zoom);
}

void MyFrame::OnAbout(wxCommandEvent&)
{
    TKVAboutDlg dialog;
    if (dialog.Create(this, 3016, _("About"), wxGetApp().m_dataDir))
        dialog.ShowModal();
}

void MyFrame::OnOptions(wxCommandEvent&)
{
    wxDocManager* manager = GetDocumentManager();
    if (manager && !manager->GetDocuments().empty()) {
        const int answer =
            KVMessageBox(_("Options dialog can only be opened when all documents are closed !\nClose Documents now ?"),
                         "Kalvora", wxYES_NO | wxICON_INFORMATION, this);
        // Closing the box without an answer counts as No: only an explicit Yes goes on.
        if (answer != wxYES)
            return;
        // This command is routed through the documents' windows, which are
        // still on the stack here: they are closed once it has returned.
        CallAfter([this] {
            // The manager is fetched again because this runs later. CloseDocuments(false) does not
            // force: if one document refuses to close, for example because saving was cancelled,
            // it returns false and the dialog stays away.
            wxDocManager* documents = GetDocumentManager();
            if (documents && documents->CloseDocuments(false))
                ShowOptionsDialog();
        });
        return;
    }
    ShowOptionsDialog();
}

void MyFrame::ShowOptionsDialog()
{
    SetFocus();
    TKVOptionenDlg dialog;
    if (dialog.Create(this, 3012, _("Options")))
        dialog.ShowModal();
}

void MyFrame::OnHelpContents(wxCommandEvent&)
{
    wxGetApp().ShowHelpContents();
}

void MyFrame::OnExamples(wxCommandEvent&)
{
    // The data folder is the language folder beside the program.
    wxFileName folder(wxGetApp().m_dataDir, "");
    // The last folder is exchanged: a data folder "/kv/de" leads to "/kv/examples/functions.rud".
    folder.RemoveLastDir();
    folder.AppendDir("examples");
    const wxString path = KVMessages::Get().ChooseFile(
        _("Example documents"), wxFileName(folder.GetPath(), "functions.rud").GetFullPath(), "rud",
        _("Kalvora File") + " (*.rud)|*.rud", wxFD_OPEN | wxFD_FILE_MUST_EXIST, this);
    // An empty path means the dialog was cancelled. With a path and wxDOC_SILENT the manager opens
    // the file without asking for one itself.
    if (!path.empty())
        GetDocumentManager()->CreateDocument(path, wxDOC_SILENT);
}

void MyFrame::OnNextWindow(wxCommandEvent&)
{
    // The toolkit's next tab stops at the last document; Next goes round to
    // the first one again. The document frames are the client window's
    // children in the order of their tabs.
    std::vector<wxMDIChildFrame*> frames;
    if (wxMDIClientWindowBase* client = GetClientWindow())
        for (wxWindow* child : client->GetChildren())
            if (auto* frame = wxDynamicCast(child, wxMDIChildFrame))
                frames.push_back(frame);
    const auto active = std::find(frames.begin(), frames.end(), GetActiveChild());
    // Covers both no active frame and no frames at all, so below this point the list has at least
    // one entry and the iterator can be dereferenced.
    if (active == frames.end()) {
        ActivateNext();
        return;
    }
    // With tabs A, B and C, B leads to C, and C reaches the end and wraps to A. A single tab
    // activates itself.
    const auto next = std::next(active) == frames.end() ? frames.begin() : std::next(active);
    (*next)->Activate();
}

void MyFrame::OnUpdateNeedsDocument(wxUpdateUIEvent& event)
{
    // Reached only when no view took the update: a document's view decides
    // itself while one is open.
    const wxDocManager* manager = GetDocumentManager();
    // There is no Skip, so the state set here is final.
    event.Enable(manager && manager->GetCurrentDocument());
}

void MyFrame::OnClose(wxCloseEvent& event)
{
    MyApp& app = wxGetApp();
    // A maximised frame leaves the stored rectangle alone, so the last normal size and position
    // are kept for when it is restored.
    if (IsMaximized()) {
        app.m_options |= kOptFrameMaximized;
    } else {
        app.m_options &= ~kOptFrameMaximized;
        const wxRect rect = GetRect();
        app.m_windowLeft = rect.x;
        app.m_windowTop = rect.y;
        app.m_windowWidth = rect.width;
        app.m_windowHeight = rect.height;
    }
    // With no child open the bit keeps its earlier value.
    if (wxMDIChildFrame* child = GetActiveChild()) {
        if (child->IsMaximized())
            app.m_options |= kOptChildMaximized;
        else
            app.m_options &= ~kOptChildMaximized;
    }
    event.Skip(); // the document frame closes every document (each may ask to save)
}
