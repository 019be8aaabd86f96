// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/KVDocManager.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVEditSearch.h"
#include "platform/ConfigStore.h"
#include "view/TKVView.h"

#include "tests/app/MenuDriver.h"
#include "tests/support/EditorWindowSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/docview.h>

/// The program started as from the command line over settings folders of
/// its own, and shut down again when the session ends.
class ProgramSession {
public:
    ProgramSession()
    {
        MyApp& app = wxGetApp();
        ConfigFolders folders;
        folders.m_UserDir = m_Dir.Path() + "/config";
        folders.m_SystemDir = m_Dir.Path() + "/etc";
        app.SetConfigFolders(folders);
        m_Started = app.StartUp(wxArrayString(), m_Dir.Path() + "/kalvora");
        editortest::Yield();
    }
    ~ProgramSession()
    {
        if (!m_Started)
            return;
        // A modified document would ask whether to save it.
        if (KVDocManager* manager = wxGetApp().GetDocManager())
            for (wxDocument* doc : manager->GetDocumentsVector())
                doc->Modify(false);
        if (wxGetApp().GetMainFrame())
            wxGetApp().GetMainFrame()->Close();
        editortest::Yield();
        wxTheApp->ProcessIdle();
        wxGetApp().ShutDown();
    }

    bool Started() const { return m_Started; }
    TempDir& Dir() { return m_Dir; }

private:
    TempDir m_Dir;
    bool m_Started = false;
};

/// A test of the running program through its menus: the program started,
/// its current document's view, main editor and active diagram at hand.
class ProgramMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Program.Started());
        m_View = menutest::ViewOf(wxGetApp().GetDocManager()->GetCurrentDocument());
        ASSERT_NE(m_View, nullptr);
        m_Edit = m_View->GetMainEditor();
        ASSERT_NE(m_Edit, nullptr);
        m_Diagram = m_View->ActiveDiagram();
    }
    void FocusEditor()
    {
        m_Edit->SetFocus();
        editortest::Yield();
        ASSERT_EQ(wxWindow::FindFocus(), m_Edit);
    }
    void FocusDiagram()
    {
        m_Diagram->SetFocus();
        editortest::Yield();
        ASSERT_EQ(wxWindow::FindFocus(), m_Diagram);
    }
    void Choose(const wxString& path) { menutest::Choose(menutest::FrameOf(*m_View), path); }
    bool Enabled(const wxString& path) { return menutest::Enabled(menutest::FrameOf(*m_View), path); }
    bool Checked(const wxString& path) { return menutest::Checked(menutest::FrameOf(*m_View), path); }
    /// The caret at column of line, without a selection.
    void Caret(int column, int line = 0)
    {
        const int at = m_Edit->LineStart(line) + column;
        m_Edit->SetSelection(at, at, false);
        editortest::Yield();
    }

    ProgramSession m_Program;
    TKVView* m_View = nullptr;
    TKVEditSearch* m_Edit = nullptr;
    TKVGraphControl* m_Diagram = nullptr;
};
