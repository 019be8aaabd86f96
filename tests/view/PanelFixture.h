// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A document view in a frame of the test's making, with the resources
// loaded, for the side panels: they are driven through their controls and
// real button and list events.
#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "resources/EmbeddedResources.h"
#include "view/KVEventRouting.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"
#include "view/TKVView.h"

#include "tests/support/EditorWindowSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>

namespace paneltest {

using editortest::Yield;

/// Offers its events to the view first (not one the view is routing) and
/// counts the layouts the view asks for.
class PanelFrame : public wxDocChildFrame, public KVViewFrame {
public:
    PanelFrame(wxDocument* doc, wxView* view)
        : wxDocChildFrame(doc, view, nullptr, wxID_ANY, "document", wxDefaultPosition, wxSize(800, 700))
    {
    }

    wxWindow* GetFrameWindow() override { return this; }
    void SetMainWindow(wxWindow* window) override
    {
        m_Main = window;
        m_Main->SetSize(GetClientSize());
    }
    wxWindow* GetMainWindow() const override { return m_Main; }
    void LayoutChildWindows() override { ++m_Layouts; }

    int m_Layouts = 0;

protected:
    bool TryBefore(wxEvent& event) override
    {
        if (KVEventRouting::IsRouting(event))
            return false;
        const KVEventRouting::Scope routing(event);
        return wxDocChildFrame::TryBefore(event);
    }

private:
    wxWindow* m_Main = nullptr;
};

class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
    }
    void SetUp() override
    {
        m_Settings.m_options = 0;
        m_Settings.m_diagFlags = 0;
        m_Settings.m_winSeparators = 0; // "," between arguments, "." in numbers
        AppSettings::Register(&m_Settings);
    }
    void TearDown() override
    {
        for (wxDocument* doc : m_Manager->GetDocumentsVector())
            doc->Modify(false);
        m_Manager->CloseDocuments(true);
        wxTheApp->ProcessIdle(); // deletes the destroyed frames
        AppSettings::Register(nullptr);
        MyMacroRecorder::ResetForTesting();
    }

    /// A new document (or one read from path), its windows built as the
    /// document manager builds them, after the idle pass that follows.
    TKVView* Open(const wxString& path = wxString())
    {
        if (m_Manager->GetTemplatesVector().empty())
            new KVViewTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                               CLASSINFO(TKVView), wxTEMPLATE_VISIBLE, // owned by the manager
                               [this](wxDocument& doc, wxView& view) -> KVViewFrame* {
                                   m_Frame = new PanelFrame(&doc, &view);
                                   m_Frame->Show();
                                   return m_Frame;
                               });
        wxDocument* doc = m_Manager->CreateDocument(path, path.empty() ? wxDOC_NEW : wxDOC_SILENT);
        if (!doc)
            return nullptr;
        auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
        view->BuildViewFromDocument(false);
        Yield();
        return view;
    }

    /// Runs a view command as the menu gives it.
    static void Command(TKVView* view, const char* name)
    {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        view->GetFrame()->GetEventHandler()->ProcessEvent(event);
    }

    template <class T>
    static T* Control(wxWindow* panel, const char* name)
    {
        return wxDynamicCast(panel->FindWindow(XRCID(name)), T);
    }

    /// A click on the button with id, as the toolkit sends it.
    static void Press(wxWindow* panel, int id)
    {
        wxWindow* button = panel->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static void Press(wxWindow* panel, const char* name) { Press(panel, XRCID(name)); }

    /// Selects entry index of list (a double click with dclick), with the
    /// event the toolkit sends for it.
    static void Pick(wxListBox* list, int index, bool dclick = false)
    {
        list->SetSelection(index);
        wxCommandEvent event(dclick ? wxEVT_LISTBOX_DCLICK : wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        list->GetEventHandler()->ProcessEvent(event);
    }
    static void Pick(wxListBox* list, const wxString& entry, bool dclick = false)
    {
        const int index = list->FindString(entry, true);
        ASSERT_NE(index, wxNOT_FOUND) << entry;
        Pick(list, index, dclick);
    }

    static std::string Entries(wxListBox* list)
    {
        std::string joined;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            joined += (i ? " " : "") + list->GetString(i).utf8_string();
        return joined;
    }

    static std::u16string Text(TKVEdit& editor) { return std::u16string(editor.GetText().View()); }
    static std::pair<int, int> Selected(TKVEdit& editor)
    {
        int from = 0, to = 0;
        editor.GetSelection(from, to);
        return {from, to};
    }

    AppSettings m_Settings;
    std::unique_ptr<wxDocManager> m_Manager = std::make_unique<wxDocManager>(0, false);
    PanelFrame* m_Frame = nullptr;
};

} // namespace paneltest
