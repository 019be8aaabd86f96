// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVMDIChildFrame.h"

#include "app/MyApp.h"
#include "editor/TKVEditPlainView.h"
#include "view/KVEventRouting.h"

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(KVMDIChildFrame, wxDocMDIChildFrame)
    EVT_SIZE(KVMDIChildFrame::OnSize)
    EVT_IDLE(KVMDIChildFrame::OnIdle)
wxEND_EVENT_TABLE()

KVMDIChildFrame::KVMDIChildFrame(wxDocument* doc, wxView* view, wxMDIParentFrame* parent, const wxString& title)
    : wxDocMDIChildFrame(doc, view, parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
                         "frame")
{
}

KVMDIChildFrame::~KVMDIChildFrame()
{
    wxMenuBar* menuBar = GetMenuBar();
    wxDocManager* manager = GetDocument() ? GetDocument()->GetDocumentManager() : nullptr;
    if (menuBar && manager && menuBar->GetMenuCount() > 0)
        manager->FileHistoryRemoveMenu(menuBar->GetMenu(0));
}

bool KVMDIChildFrame::TryBefore(wxEvent& event)
{
    if (KVEventRouting::IsRouting(event))
        return false; // on its way back up: the view has had it
    const KVEventRouting::Scope routing(event);
    return wxDocMDIChildFrame::TryBefore(event);
}

void KVMDIChildFrame::SetMainWindow(wxWindow* window)
{
    m_MainWindow = window;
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
    int w = 0;
    std::vector<wxWindow*> panels;
    for (wxWindow* child : GetChildren()) {
        if (child == m_MainWindow || child == m_PlainView || !child->IsShown() || !wxDynamicCast(child, wxPanel))
            continue;
        panels.push_back(child);
        w = std::max(w, child->GetSize().GetWidth());
    }
    // Heights of panels that are gone are forgotten (a new window may get
    // the same address).
    for (auto it = m_PanelHeights.begin(); it != m_PanelHeights.end();) {
        const wxWindowList& children = GetChildren();
        if (std::find(children.begin(), children.end(), it->first) == children.end())
            it = m_PanelHeights.erase(it);
        else
            ++it;
    }
    int total = 0;
    for (wxWindow* panel : panels) {
        PanelHeight& height = m_PanelHeights[panel];
        const int current = panel->GetSize().GetHeight();
        if (current != height.given)
            height.own = current;
        total += height.own;
    }
    // A column taller than the room below the plain view is shared out, so
    // that no shown panel lies beyond the frame's bottom edge.
    const int room = client.GetHeight() - h;
    const bool share = total > room && room > 0;
    int y = h;
    for (wxWindow* panel : panels) {
        PanelHeight& height = m_PanelHeights[panel];
        const int given = share ? static_cast<int>(static_cast<long long>(height.own) * room / total) : height.own;
        panel->SetSize(0, y, w, given);
        height.given = panel->GetSize().GetHeight();
        panel->Show();
        panel->Refresh();
        y += given;
    }
    if (m_PlainView)
        m_PlainView->SetSize(0, 0, client.GetWidth(), h);
    if (m_MainWindow)
        m_MainWindow->SetSize(w, h, std::max(0, client.GetWidth() - w), std::max(0, client.GetHeight() - h));
}

void KVMDIChildFrame::OnSize(wxSizeEvent& event)
{
    MyApp& app = wxGetApp();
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
    if (GetChildren().size() != m_ChildCount) {
        m_ChildCount = GetChildren().size();
        LayoutChildWindows();
    }
}
