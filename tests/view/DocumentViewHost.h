// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/KVEventRouting.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"
#include "view/TKVView.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace viewtest {

inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

/// A child frame as the program makes one: it offers its events to the view
/// first, but not one the view is routing already.
class HostFrame : public wxDocChildFrame, public KVViewFrame {
public:
    HostFrame(wxDocument* doc, wxView* view)
        : wxDocChildFrame(doc, view, nullptr, wxID_ANY, "document", wxDefaultPosition, wxSize(800, 600))
    {
    }
    wxWindow* GetFrameWindow() override { return this; }
    void SetMainWindow(wxWindow* window) override
    {
        m_Main = window;
        m_Main->SetSize(GetClientSize());
    }
    wxWindow* GetMainWindow() const override { return m_Main; }
    void LayoutChildWindows() override { }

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

/// Documents with their views in frames of the test's own, the settings
/// without options, the recorder fresh for every test.
class DocumentViewHost : public testing::Test {
protected:
    void SetUp() override
    {
        m_Settings.m_options = 0;
        m_Settings.m_diagFlags = 0;
        AppSettings::Register(&m_Settings);
        MyMacroRecorder::ResetForTesting();
        new KVViewTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                           CLASSINFO(TKVView), wxTEMPLATE_VISIBLE, [](wxDocument& doc, wxView& view) {
                               auto* frame = new HostFrame(&doc, &view);
                               frame->Show();
                               return static_cast<KVViewFrame*>(frame);
                           });
    }
    void TearDown() override
    {
        for (wxDocument* doc : m_Manager->GetDocumentsVector())
            doc->Modify(false);
        m_Manager->CloseDocuments(true);
        wxTheApp->ProcessIdle();
        AppSettings::Register(nullptr);
        MyMacroRecorder::ResetForTesting();
    }

    /// A new document with its windows built, the main editor focused.
    TKVView* NewDocument()
    {
        wxDocument* doc = m_Manager->CreateDocument(wxString(), wxDOC_NEW);
        if (!doc)
            return nullptr;
        auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
        view->BuildViewFromDocument(false);
        Settle();
        Focus(view->GetMainEditor());
        return view;
    }

    /// Gives window the focus; false when the display would not.
    static bool Focus(wxWindow* window)
    {
        wxGetTopLevelParent(window)->Raise();
        window->SetFocus();
        Settle();
        return wxWindow::FindFocus() == window;
    }

    /// The menu command name, as a menu of the frame would send it.
    static bool Command(TKVView* view, const char* name)
    {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        return view->ProcessEvent(event);
    }

    AppSettings m_Settings;
    std::unique_ptr<wxDocManager> m_Manager = std::make_unique<wxDocManager>(0, false);
};

} // namespace viewtest
