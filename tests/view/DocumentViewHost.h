// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Documents with their views in frames of the test's own making: the frame
// as the program makes one, the view template, and a fixture that opens
// documents and closes them all after the test.
#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/KVEventRouting.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"
#include "view/TKVView.h"

#include "tests/support/DialogSupport.h"
#include "tests/support/EditorWindowSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace viewtest {

using editortest::Yield;

/// A child frame as the program makes one: it offers its events to the view
/// first, but not one the view is routing already. It counts the layouts the
/// view asks for and, given gone, sets it when it is destroyed.
class HostFrame : public wxDocChildFrame, public KVViewFrame {
public:
    HostFrame(wxDocument* doc, wxView* view, const wxSize& size, bool* gone = nullptr)
        : wxDocChildFrame(doc, view, nullptr, wxID_ANY, "document", wxDefaultPosition, size)
        , m_Gone(gone)
    {
    }
    ~HostFrame() override
    {
        if (m_Gone)
            *m_Gone = true;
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
    bool* m_Gone;
};

/// The settings registered for the test, the recorder fresh for it, and a
/// document manager whose documents are all closed after it.
class DocumentViewHost : public testing::Test {
protected:
    /// Loads the program's dialogs and panels once (another suite of the
    /// same binary may have loaded them already).
    static void LoadResources() { dialogtest::LoadResources(); }

    void SetUp() override
    {
        AppSettings::Register(&m_Settings);
        MyMacroRecorder::ResetForTesting();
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

    /// No option bits and no diagram flags.
    void PlainSettings()
    {
        m_Settings.m_options = 0;
        m_Settings.m_diagFlags = 0;
    }

    /// Adds the one view template for documents of docClass; its factory
    /// makes HostFrames of m_FrameSize (the last in m_Frame), or none while
    /// m_MakeFrames is false.
    void AddTemplate(wxClassInfo* docClass = CLASSINFO(TKVDocument))
    {
        new KVViewTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", docClass, CLASSINFO(TKVView),
                           wxTEMPLATE_VISIBLE, // owned by the manager
                           [this](wxDocument& doc, wxView& view) -> KVViewFrame* {
                               ++m_FactoryCalls;
                               if (!m_MakeFrames)
                                   return nullptr;
                               m_Frame = new HostFrame(&doc, &view, m_FrameSize, &m_FrameGone);
                               m_Frame->Show();
                               return m_Frame;
                           });
    }

    /// A new document (or one read from path) with its view, its windows not
    /// built yet; the template is added first when there is none.
    TKVView* Create(const wxString& path = wxString())
    {
        if (m_Manager->GetTemplatesVector().empty())
            AddTemplate();
        wxDocument* doc = m_Manager->CreateDocument(path, path.empty() ? wxDOC_NEW : wxDOC_SILENT);
        return doc ? wxDynamicCast(doc->GetFirstView(), TKVView) : nullptr;
    }

    /// A new document (or one read from path), its windows built as the
    /// document manager builds them, after the idle pass that follows.
    TKVView* Open(const wxString& path = wxString())
    {
        TKVView* view = Create(path);
        if (!view)
            return nullptr;
        view->BuildViewFromDocument(false);
        Yield();
        return view;
    }

    /// A new document with its windows built, the main editor focused.
    TKVView* NewDocument()
    {
        TKVView* view = Open();
        if (view)
            Focus(view->GetMainEditor());
        return view;
    }

    /// Gives window the focus; false when the display would not. A focus
    /// change the display still had queued (a window raised or closed just
    /// before) may take it back once: ask again for a bounded while.
    static bool Focus(wxWindow* window)
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            wxGetTopLevelParent(window)->Raise();
            window->SetFocus();
            Yield();
            if (wxWindow::FindFocus() == window)
                return true;
            wxMilliSleep(5);
        }
        return false;
    }

    /// The menu command name, as a menu of the frame would send it.
    static bool Command(TKVView* view, const char* name)
    {
        wxCommandEvent event(wxEVT_MENU, XRCID(name));
        return view->ProcessEvent(event);
    }

    AppSettings m_Settings;
    std::unique_ptr<wxDocManager> m_Manager = std::make_unique<wxDocManager>(0, false);
    wxSize m_FrameSize{800, 600};
    bool m_MakeFrames = true;
    HostFrame* m_Frame = nullptr;
    int m_FactoryCalls = 0;
    bool m_FrameGone = false;
};

} // namespace viewtest
