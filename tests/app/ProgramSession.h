// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/KVDocManager.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "platform/ConfigStore.h"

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
