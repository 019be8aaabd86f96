// SPDX-License-Identifier: GPL-3.0-or-later
// "Send to..." and the web commands of a document view, with the launcher
// replaced: the exact argument vectors, and the messages when a start fails.
#include "app/services/AppSettings.h"
#include "app/services/KVProductInfo.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVView.h"

#include "tests/support/RecordingLauncher.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/view/DocumentViewHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <vector>

namespace {

/// The path the save dialog of a document without a file answers with;
/// empty: the user cancels it.
wxString g_saveAsAnswer;
// Counts the SaveAs calls, cancelled ones included, so a test can tell "no dialog" from "dialog
// cancelled".
int g_saveAsCalls = 0;

} // namespace

/// A document whose "Save As" file dialog is answered by g_saveAsAnswer.
class SaveAsAnsweredDocument : public TKVDocument {
public:
    bool SaveAs() override
    {
        ++g_saveAsCalls;
        if (g_saveAsAnswer.empty())
            return false;
        SetFilename(g_saveAsAnswer, true);
        // wxDocument::Save() calls SaveAs() for as long as the document does not count as saved;
        // without this mark a later save would ask for a name again.
        SetDocumentSaved(true);
        return OnSaveDocument(g_saveAsAnswer);
    }
    wxDECLARE_DYNAMIC_CLASS(SaveAsAnsweredDocument);
};
// The template registered in SetUp creates its documents through this class info, so the class
// must be dynamic.
wxIMPLEMENT_DYNAMIC_CLASS(SaveAsAnsweredDocument, TKVDocument);

namespace {

using Argv = std::vector<wxString>;

class ViewMailTest : public viewtest::DocumentViewHost {
protected:
    void SetUp() override
    {
        DocumentViewHost::SetUp();
        // The globals outlive a test: an answer left from the test before would turn the expected
        // cancel into a save.
        g_saveAsAnswer.clear();
        g_saveAsCalls = 0;
        m_FrameSize = wxSize(600, 400);
        AddTemplate(CLASSINFO(SaveAsAnsweredDocument));
    }

    using DocumentViewHost::Command;
    // Sends the menu event straight to the view. ProcessEvent returns after the handler has run,
    // so the results can be checked on the next line.
    static void Command(TKVView* view, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessEvent(event);
    }

    TempDir m_Dir;
};

TEST_F(ViewMailTest, SendToAttachesTheSavedFileUnderItsName)
{
    // The file starts with zero bytes, so any size above 0 at the end proves that sending wrote
    // the document.
    m_Dir.Write("a.rud", "");
    TKVView* view = Open(m_Dir.File("a.rud"));
    ASSERT_NE(view, nullptr);
    view->GetMainEditor()->InsertText(RVPStr(u"f = 2*x"), false, true, false);
    ASSERT_TRUE(view->GetDocument()->IsModified());
    RecordingLauncher launcher;
    RecordingMessages messages;
    // The send command arrives under the stock id wxID_DUPLICATE.
    Command(view, wxID_DUPLICATE);
    // The subject is the bare file name, the attachment the full path.
    EXPECT_EQ(launcher.m_Launched,
              (std::vector<Argv>{{"xdg-email", "--subject", "a.rud", "--attach", m_Dir.File("a.rud")}}));
    EXPECT_TRUE(messages.m_Shown.empty());
    // Saved first: the file holds the typed line.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_GT(wxFileName::GetSize(m_Dir.File("a.rud")), 0);
    EXPECT_EQ(g_saveAsCalls, 0);
}

TEST_F(ViewMailTest, ANewDocumentIsNamedFirstAndACancelSendsNothing)
{
    // Opened without a path, the document has no file to attach, so sending must go through SaveAs
    // first.
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    RecordingLauncher launcher;
    RecordingMessages messages;
    EXPECT_FALSE(view->SendDocument()); // the save dialog is cancelled
    EXPECT_EQ(g_saveAsCalls, 1);
    EXPECT_TRUE(launcher.m_Launched.empty());
    EXPECT_TRUE(messages.m_Shown.empty());

    // The space in the name shows that subject and path each stay one element of the argument
    // vector and are not split.
    g_saveAsAnswer = m_Dir.File("new one.rud");
    EXPECT_TRUE(view->SendDocument());
    EXPECT_TRUE(wxFileExists(g_saveAsAnswer));
    EXPECT_EQ(launcher.m_Launched,
              (std::vector<Argv>{{"xdg-email", "--subject", "new one.rud", "--attach", g_saveAsAnswer}}));
}

TEST_F(ViewMailTest, TheSubjectHasNoControlCharacters)
{
    // Line feed and tab are legal in Linux file names. The subject drops both, giving
    // "linebreak.rud", while the attached path must keep them to find the file.
    const wxString name = "line\nbreak\t.rud";
    m_Dir.Write(name, "");
    TKVView* view = Open(m_Dir.File(name));
    ASSERT_NE(view, nullptr);
    RecordingLauncher launcher;
    EXPECT_TRUE(view->SendDocument());
    // An ASSERT, because the next lines index into the first vector: element 2 follows
    // "--subject", element 4 follows "--attach".
    ASSERT_EQ(launcher.m_Launched.size(), 1u);
    EXPECT_EQ(launcher.m_Launched[0][2], "linebreak.rud");
    EXPECT_EQ(launcher.m_Launched[0][4], m_Dir.File(name)); // the file itself as it is
}

TEST_F(ViewMailTest, AFailedStartIsReported)
{
    m_Dir.Write("a.rud", "");
    TKVView* view = Open(m_Dir.File("a.rud"));
    ASSERT_NE(view, nullptr);
    // With false the launcher reports every start as failed.
    RecordingLauncher launcher(false);
    RecordingMessages messages;
    EXPECT_FALSE(view->SendDocument());
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Couldn't send eMail!");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Message");
}

TEST_F(ViewMailTest, WebCommandsOpenTheirAddresses)
{
    struct Case {
        const char* command;
        wxString address;
        const char* failure;
        // The home page's failure box carries the address as its caption; the other two use
        // "Message".
        wxString caption;
    };
    const Case cases[] = {
        {"ICM_HOMEPAGE", KVProductInfo::kHomepage, "Could not open Website!", KVProductInfo::kHomepage},
        {"ICM_FORUM", KVProductInfo::kForum, "Could not open Website!", "Message"},
        {"ICM_FEEDBACK", "mailto:feedback@kalvora.org?subject=User%20feedback%20Kalvora%206.06", "Couldn't send eMail.",
         "Message"},
    };
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    // The loop compares the forum address with the same constant the program uses, which would
    // accept any value; this line pins its ending.
    EXPECT_TRUE(wxString(KVProductInfo::kForum).EndsWith("/group/Kalvora"));
    for (const Case& c : cases) {
        for (const bool starts : {true, false}) {
            // New recorders for each pass, so that the exact comparisons see one start and at most
            // one message.
            RecordingLauncher launcher(starts);
            RecordingMessages messages;
            Command(view, XRCID(c.command));
            // Expected for the failing start as well: the attempt is the same, only the message
            // differs.
            EXPECT_EQ(launcher.m_Launched, (std::vector<Argv>{{"xdg-open", c.address}})) << c.command;
            if (starts) {
                EXPECT_TRUE(messages.m_Shown.empty()) << c.command;
                continue;
            }
            ASSERT_EQ(messages.m_Shown.size(), 1u) << c.command;
            EXPECT_EQ(messages.m_Shown[0].m_Text, c.failure);
            EXPECT_EQ(messages.m_Shown[0].m_Caption, c.caption);
        }
    }
}

} // namespace
