// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVMDIChildFrame.h"

#include "app/MyApp.h"
#include "editor/TKVEditPlainView.h"
#include "view/KVEventRouting.h"

#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>

// Arranges a document's child frame and keeps a routed event from entering the view twice. Setting
// the main window, resizing the frame and a changed number of column children all lead to
// LayoutChildWindows. There the column is arranged before the main window, whose left edge is the
// width the column returns.
wxBEGIN_EVENT_TABLE(KVMDIChildFrame, wxDocMDIChildFrame)
    EVT_SIZE(KVMDIChildFrame::OnSize)
    EVT_IDLE(KVMDIChildFrame::OnIdle)
wxEND_EVENT_TABLE()

KVMDIChildFrame::KVMDIChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                         "frame")
    , m_Column(new KVPanelColumn(this))
{
}

KVMDIChildFrame::~KVMDIChildFrame()
{
    wxMenuBar* menuBar = GetMenuBar();
    wxDocManager* manager = GetDocument() ? GetDocument()->GetDocumentManager() : nullptr;
    // The file history holds a pointer to this menu, so it must let go of it while the menu bar
    // still exists.
    if (menuBar && manager && menuBar->GetMenuCount() > 0)
        manager->FileHistoryRemoveMenu(menuBar->GetMenu(0));
}

bool KVMDIChildFrame::TryBefore(wxEvent& event)
{
    if (KVEventRouting::IsRouting(event))
        return false; // on its way back up: the view has had it
    // The named scope lives until the base call has returned, so a nested TryBefore for the same
    // event takes the early exit above.
    const KVEventRouting::Scope routing(event);
    return wxDocMDIChildFrame::TryBefore(event);
}

void KVMDIChildFrame::SetMainWindow(wxWindow* window)
{
    m_MainWindow = window;
    // Created once; a later call only replaces the main window.
    if (!m_PlainView) {
        m_PlainView =
            new TKVEditPlainView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_NOHIDESEL);
    }
    LayoutChildWindows();
}

void KVMDIChildFrame::LayoutChildWindows()
{
    const wxSize client = GetClientSize();
    const int h = m_PlainView ? m_PlainView->GetSize().GetHeight() : 0;
    // With a client area of 800 x 600, a plain view 20 high and a column 150 wide, the main window
    // gets 650 x 580 at (150, 20).
    const int w = m_Column->Arrange(0, h, client.GetHeight() - h);
    if (m_PlainView)
        m_PlainView->SetSize(0, 0, client.GetWidth(), h);
    if (m_MainWindow)
        m_MainWindow->SetSize(w, h, std::max(0, client.GetWidth() - w), std::max(0, client.GetHeight() - h));
}

void KVMDIChildFrame::OnSize(wxSizeEvent& event)
{
    MyApp& app = wxGetApp();
    // CreateChildFrame reads this bit to decide whether the next child frame starts maximized.
    if (IsMaximized())
        app.m_options |= kOptChildMaximized;
    else
        app.m_options &= ~kOptChildMaximized;
    if (m_PlainView && m_MainWindow)
        LayoutChildWindows();
    else
        event.Skip();
}

void KVMDIChildFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    // A panel that closed itself leaves its place to the others.
    if (m_Column->GetChildren().size() != m_PanelCount) {
        // Stored before the layout, so the next idle event does not lay out again for the same
        // count. Hiding a panel leaves the count unchanged.
        m_PanelCount = m_Column->GetChildren().size();
        LayoutChildWindows();
    }
}
