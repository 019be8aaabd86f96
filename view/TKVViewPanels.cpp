// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the side panels of the child frame and the insertion of texts
// from panels and dialogs into the formula being edited.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "dialogs/TKVEinzelwertPanel.h"
#include "dialogs/TKVFunktionsPanel.h"
#include "dialogs/TKVSubmodulesPanel.h"
#include "editor/TKVEditSearch.h"
#include "view/KVViewFrame.h"
#include "view/KVViewPanelHost.h"

#include <wx/xrc/xmlres.h>

// Opens, shows and hides the side panels of the child frame and puts text from panels and dialogs
// into the formula being edited. Each panel command goes through one toggle helper, which looks
// the panel up by its XRC name and calls the creation callback only when no such panel is found.
// The panels reach the view through one shared host object, made on first use and owned by the
// view. Inserted text goes to a shown single-value panel in named-function mode, otherwise to the
// editor that last had the focus.
void TKVView::BindPanelCommands()
{
    Bind(wxEVT_MENU, &TKVView::OnSelectFunction, this, XRCID("ICM_SELECTFUNCTION"));
    Bind(wxEVT_MENU, &TKVView::OnSubmodules, this, XRCID("ICM_SUBMODULES"));
    Bind(wxEVT_MENU, &TKVView::OnSingleValue, this, XRCID("ICM_SINGLEVALUE"));
    Bind(wxEVT_MENU, &TKVView::OnSingleValue, this, XRCID("CMD_EINZWERT"));
}

KVPanelHost& TKVView::PanelHost()
{
    if (!m_PanelHost)
        m_PanelHost = std::make_unique<KVViewPanelHost>(*this);
    return *m_PanelHost;
}

wxWindow* TKVView::FindSidePanel(const char* name) const
{
    return FindFrameChild(wxXmlResource::GetXRCID(name));
}

// Returns null when no panel could be made, and otherwise the panel, which may just have been
// hidden; test IsShown before relying on it.
wxWindow* TKVView::ToggleSidePanel(const char* name, const std::function<wxWindow*()>& create)
{
    wxWindow* panel = FindSidePanel(name);
    if (panel) {
        panel->Show(!panel->IsShown());
    } else if (GetPanelParent()) {
        // The panels load hidden; the one just made joins the column.
        panel = create();
        if (panel)
            panel->Show();
    }
    if (KVViewFrame* frame = GetChildFrame())
        frame->LayoutChildWindows();
    MarkModified();
    return panel;
}

void TKVView::OnSelectFunction(wxCommandEvent&)
{
    ToggleSidePanel("pnlFunktionen", [this]() -> wxWindow* {
        auto* panel = new TKVFunktionsPanel(AppSettings::Get().m_options, PanelHost());
        if (panel->Create(GetPanelParent()))
            return panel;
        delete panel; // never a child: the resource did not load
        return nullptr;
    });
}

void TKVView::OnSubmodules(wxCommandEvent&)
{
    ToggleSidePanel("pnlSubmodules", [this]() -> wxWindow* {
        auto* panel = new TKVSubmodulesPanel(PanelHost());
        if (panel->Create(GetPanelParent()))
            return panel;
        delete panel;
        return nullptr;
    });
}

void TKVView::OnSingleValue(wxCommandEvent&)
{
    ToggleSidePanel("pnlEinzelwert", [this]() -> wxWindow* {
        EinzelwertData data;
        data.m_Host = &PanelHost();
        // The main editor is only the starting target: OnHoverValue sets another editor when a
        // value is asked for there.
        data.m_TargetEditor = GetMainEditor();
        data.m_Format = PanelHost().NumberFormat();
        auto* panel = new TKVEinzelwertPanel(data);
        if (panel->Create(GetPanelParent()))
            return panel;
        delete panel;
        return nullptr;
    });
}

// from and to count from the start of the inserted text, not of the document. With the selection
// starting at 10 and "sin()" inserted with 4 and 4, the cursor lands at 14, between the brackets.
void TKVView::InsertTextAtCursor(const RVPStr& text, int from, int to)
{
    auto* values = wxDynamicCast(FindSidePanel("pnlEinzelwert"), TKVEinzelwertPanel);
    if (values && values->IsShown() && values->IsNamedFunctionMode()) {
        values->InsertText(text, from, to);
        return;
    }
    TKVEdit* editor = GetLastFocusedEditor();
    if (!editor) {
        editor = GetMainEditor();
        m_LastFocusedEditor = editor;
    }
    if (!editor)
        return;
    // Read before inserting, because the insertion moves the selection and start would be lost.
    int start = 0, end = 0;
    editor->GetSelection(start, end);
    editor->InsertText(text, true, true, true);
    editor->SetSelection(start + from, start + to, true);
    editor->SetFocus();
}
