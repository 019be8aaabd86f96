// SPDX-License-Identifier: GPL-3.0-or-later
// The program started with "/t": a new document whose view gets the
// single-value command once the start-up is over.
#include "app/KVDocManager.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "editor/TKVEditSearch.h"
#include "platform/ConfigStore.h"
#include "view/TKVView.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

TEST(StartSwitch, SingleValueSwitchQueuesItsCommandToTheNewDocument)
{
    TempDir dir;
    MyApp& app = wxGetApp();
    ConfigFolders folders;
    folders.m_UserDir = dir.Path() + "/config";
    folders.m_SystemDir = dir.Path() + "/etc";
    app.SetConfigFolders(folders);
    wxArrayString args;
    args.push_back("/t");
    ASSERT_TRUE(app.StartUp(args, dir.Path() + "/kalvora"));

    wxDocument* doc = app.GetDocManager()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(app.GetDocManager()->GetDocumentsVector().size(), 1u); // a new one, no file
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    int received = 0;
    view->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++received; }, XRCID("CMD_EINZWERT"));
    EXPECT_EQ(received, 0); // queued, not sent during the start-up
    Settle();
    EXPECT_EQ(received, 1);

    doc->Modify(false);
    EXPECT_TRUE(app.GetMainFrame()->Close());
    Settle();
    wxTheApp->ProcessIdle();
    app.ShutDown();
}

TEST(StartSwitch, SingleValueSwitchOpensThePanelBesideTheEditor)
{
    TempDir dir;
    MyApp& app = wxGetApp();
    ConfigFolders folders;
    folders.m_UserDir = dir.Path() + "/config";
    folders.m_SystemDir = dir.Path() + "/etc";
    app.SetConfigFolders(folders);
    wxArrayString args;
    args.push_back("/t");
    ASSERT_TRUE(app.StartUp(args, dir.Path() + "/kalvora"));
    Settle();

    wxDocument* doc = app.GetDocManager()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    wxWindow* panel = view->FindSidePanel("pnlEinzelwert");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_FALSE(doc->IsModified());
    // The side panels in a column at the left (with its scroll bar when
    // they do not fit), the editor beside it.
    const int column = view->GetPanelParent()->GetSize().GetWidth();
    EXPECT_GE(panel->GetSize().GetWidth(), panel->GetBestSize().GetWidth());
    EXPECT_EQ(panel->GetPosition().x, 0);
    EXPECT_LE(panel->GetSize().GetWidth(), column);
    EXPECT_EQ(view->GetMainEditor()->GetPosition().x, column);

    doc->Modify(false);
    EXPECT_TRUE(app.GetMainFrame()->Close());
    Settle();
    wxTheApp->ProcessIdle();
    app.ShutDown();
}

} // namespace
