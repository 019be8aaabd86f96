// SPDX-License-Identifier: GPL-3.0-or-later
// The submodules panel of a document: its list box and the document's path
// list change together, and every change marks the document modified.
#include "dialogs/TKVSubmodulesPanel.h"

#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/view/PanelFixture.h"

#include <wx/filedlg.h>

namespace {

using namespace paneltest;

// Presses the panel's add, remove and open buttons and double-clicks its entries, then compares
// the list box with the document's m_Submodules, which have to agree entry by entry. m_Messages
// records the file and text dialogs and answers them from queues filled by the test; a dialog
// without an answer counts as cancelled. OpenWith has to run first, because Stored and Modified
// use the view it keeps in m_View.
class SubmodulesPanelTest : public PanelTest {
protected:
    // A document naming paths as its submodules, unmodified, with its panel.
    TKVSubmodulesPanel* OpenWith(std::initializer_list<const char16_t*> paths)
    {
        m_View = Open();
        if (!m_View)
            return nullptr;
        // The paths go in before the command, so that the new panel finds them when it fills its
        // list. Add makes the new entry the current one, which Current then sets.
        for (const char16_t* path : paths) {
            m_View->GetDocumentData()->m_Submodules.Add();
            m_View->GetDocumentData()->m_Submodules.Current() = path;
        }
        Command(m_View, "ICM_SUBMODULES");
        // Making a panel marks the document modified. Without this reset the tests could not tell
        // whether a later step changed it.
        m_View->GetDocument()->Modify(false);
        return wxDynamicCast(m_View->FindSidePanel("pnlSubmodules"), TKVSubmodulesPanel);
    }
    static wxListBox* List(wxWindow* panel) { return Control<wxListBox>(panel, "ID_SUBMODULES"); }
    std::string Stored() const
    {
        std::string joined;
        // A flag, not a test for an empty string, decides on the separator, so an empty first path
        // still shows up as a leading space.
        bool first = true;
        for (const RVPStr& path : m_View->GetDocumentData()->m_Submodules) {
            joined += (first ? "" : " ") + ToWxString(path).utf8_string();
            first = false;
        }
        return joined;
    }
    bool Modified() const { return m_View->GetDocument()->IsModified(); }

    TKVView* m_View = nullptr;
    RecordingMessages m_Messages;
};

TEST_F(SubmodulesPanelTest, ListsTheDocumentsPathsAndAddsTheChosenFile)
{
    TKVSubmodulesPanel* panel = OpenWith({u"/m/a.rud", u"/m/b.rud"});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Entries(List(panel)), "/m/a.rud /m/b.rud");

    // Cancelled: nothing changes.
    Press(panel, "ID_ADD");
    ASSERT_EQ(m_Messages.m_Files.size(), 1u);
    EXPECT_EQ(m_Messages.m_Files[0].m_Title, "Pick submodule file");
    EXPECT_EQ(m_Messages.m_Files[0].m_Wildcard, "*.rud");
    EXPECT_EQ(m_Messages.m_Files[0].m_Style & wxFD_FILE_MUST_EXIST, wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(Stored(), "/m/a.rud /m/b.rud");
    EXPECT_FALSE(Modified());

    // The same file twice is listed and stored twice.
    m_Messages.m_FileAnswers = {"/m/c.rud", "/m/c.rud"};
    // Each press takes the next of the two answers.
    Press(panel, "ID_ADD");
    Press(panel, "ID_ADD");
    EXPECT_EQ(Entries(List(panel)), "/m/a.rud /m/b.rud /m/c.rud /m/c.rud");
    EXPECT_EQ(Stored(), "/m/a.rud /m/b.rud /m/c.rud /m/c.rud");
    EXPECT_TRUE(Modified());
}

TEST_F(SubmodulesPanelTest, RemovesTheSelectedPathFromBothLists)
{
    TKVSubmodulesPanel* panel = OpenWith({u"/m/a.rud", u"/m/b.rud", u"/m/c.rud"});
    ASSERT_NE(panel, nullptr);
    Press(panel, "ID_REMOVE"); // nothing selected
    EXPECT_EQ(Stored(), "/m/a.rud /m/b.rud /m/c.rud");
    EXPECT_FALSE(Modified());

    Pick(List(panel), 1);
    EXPECT_EQ(List(panel)->GetToolTipText(), "/m/b.rud");
    Press(panel, "ID_REMOVE");
    EXPECT_EQ(Entries(List(panel)), "/m/a.rud /m/c.rud");
    EXPECT_EQ(Stored(), "/m/a.rud /m/c.rud");
    // With entry 1 removed, the list's current position is the entry before it.
    EXPECT_EQ(m_View->GetDocumentData()->m_Submodules.Index(), 0);
    EXPECT_TRUE(Modified());
}

TEST_F(SubmodulesPanelTest, ADoubleClickEditsThePath)
{
    TKVSubmodulesPanel* panel = OpenWith({u"/m/a.rud", u"/m/b.rud"});
    ASSERT_NE(panel, nullptr);
    Pick(List(panel), 1, true); // no answer: Cancel
    ASSERT_EQ(m_Messages.m_TextEntries.size(), 1u);
    EXPECT_EQ(m_Messages.m_TextEntries[0].m_Message, "Edit submodule path");
    EXPECT_EQ(m_Messages.m_TextEntries[0].m_Caption, "Edit path");
    EXPECT_EQ(m_Messages.m_TextEntries[0].m_Default, "/m/b.rud");
    EXPECT_EQ(Stored(), "/m/a.rud /m/b.rud");
    EXPECT_FALSE(Modified());

    // One answer for each of the next two double clicks: the first replaces entry 1 in place, the
    // second empties entry 0.
    m_Messages.m_TextAnswers = {"/n/b2.rud", ""};
    Pick(List(panel), 1, true);
    EXPECT_EQ(Entries(List(panel)), "/m/a.rud /n/b2.rud");
    EXPECT_EQ(Stored(), "/m/a.rud /n/b2.rud");
    EXPECT_TRUE(Modified());
    Pick(List(panel), 0, true); // an empty text is stored as it is
    EXPECT_EQ(List(panel)->GetString(0), "");
    // An empty answer differs from Cancel: the path is overwritten, but its entry stays, so the
    // count is still 2.
    EXPECT_EQ(m_View->GetDocumentData()->m_Submodules.Count(), 2);
    EXPECT_EQ(Stored(), " /n/b2.rud");
}

TEST_F(SubmodulesPanelTest, OpensTheSelectedPathAsADocumentOfItsOwn)
{
    TempDir dir;
    dir.Write("sub.rud", "");
    TKVSubmodulesPanel* panel = OpenWith({u"/m/a.rud"});
    ASSERT_NE(panel, nullptr);
    // The list box and the document's list both get the path at index 1, since an entry has the
    // same position in both.
    List(panel)->Append(dir.File("sub.rud")); // as if the document's list held it
    m_View->GetDocumentData()->m_Submodules.Add();
    m_View->GetDocumentData()->m_Submodules.Current() = FromWxString(dir.File("sub.rud"));

    Press(panel, "ID_OPEN"); // nothing selected
    EXPECT_EQ(m_Manager->GetDocumentsVector().size(), 1u);
    // Entry 1 is the file written above, so opening it adds a second document beside the one that
    // owns the panel.
    Pick(List(panel), 1);
    Press(panel, "ID_OPEN");
    ASSERT_EQ(m_Manager->GetDocumentsVector().size(), 2u);
    EXPECT_EQ(m_Manager->GetDocumentsVector()[1]->GetFilename(), dir.File("sub.rud"));
    EXPECT_TRUE(m_Messages.m_Shown.empty());
}

} // namespace
