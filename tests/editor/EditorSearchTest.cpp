// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace in the document editor through its find dialog's events,
// and the caret position in the status bar.
#include "tests/support/ClipboardSupport.h"
#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"

#include "editor/TKVEditSearch.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

using namespace editortest;

namespace {

// Searches and replaces in an editor by sending it the events its find dialog would send, then
// checks text, selection, messages and status bar. Press opens the dialog if none is open, fills
// an event with the search text, replacement and flags, and hands it to the editor, which does the
// work. A RecordingMessages object collects the messages shown while it lives, so a test can tell
// a failed search from a quiet one. Selections are offsets from the start of the text, with a line
// break counting as two characters.
class EditorSearch : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "search", wxDefaultPosition, wxSize(640, 360));
        // The caret position is expected in the second of the three fields.
        m_frame->CreateStatusBar(3);
        wxTheApp->SetTopWindow(m_frame);
        m_edit =
            new TKVEditSearch(m_frame, 1000, wxPoint(0, 0), wxSize(600, 280), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
        m_frame->Show();
        Yield();
    }
    void TearDown() override
    {
        // The application must not keep pointing at a frame that is about to go.
        wxTheApp->SetTopWindow(nullptr);
        m_frame->Destroy();
        Yield();
    }
    void Load(const std::u16string& text, int from, int to)
    {
        m_edit->Clear();
        m_edit->InsertText(RVPStr(text.c_str()), false, false, false);
        // Loading is itself an edit. Without this, an undo step could take back the loaded text
        // instead of the replacement under test.
        m_edit->ClearUndo();
        m_edit->SetSelection(from, to, false);
    }
    /// A button of the open find dialog, as the dialog reports it.
    void Press(wxEventType type, const wxString& find, int flags, const wxString& replace = wxString())
    {
        if (!m_edit->GetFindDialog())
            m_edit->OpenFindDialog(TKVEditSearch::kFind);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(m_edit->GetFindDialog(), nullptr);
        // The event carries the dialog's id and object, as if the dialog had sent it.
        wxFindDialogEvent event(type, m_edit->GetFindDialog()->GetId());
        event.SetEventObject(m_edit->GetFindDialog());
        event.SetFindString(find);
        event.SetReplaceString(replace);
        event.SetFlags(flags);
        m_edit->GetEventHandler()->ProcessEvent(event);
    }
    std::pair<int, int> Selection()
    {
        int from = 0, to = 0;
        m_edit->GetSelection(from, to);
        return {from, to};
    }
    wxString Status() { return m_frame->GetStatusBar()->GetStatusText(1); }

    wxFrame* m_frame = nullptr;
    TKVEditSearch* m_edit = nullptr;
};

TEST_F(EditorSearch, FindNextWalksTheOccurrencesWithoutWrappingAround)
{
    RecordingMessages messages;
    // The occurrences lie at 0, 6 and 13: the break after "ABC" takes offsets 9 and 10 and two
    // blanks follow. Without wxFR_MATCHCASE the capitals match too.
    Load(u"abc x ABC\r\n  abc", 0, 0);
    Press(wxEVT_FIND, "abc", wxFR_DOWN);
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    Press(wxEVT_FIND_NEXT, "abc", wxFR_DOWN);
    EXPECT_EQ(Selection(), std::make_pair(6, 9));
    Press(wxEVT_FIND_NEXT, "abc", wxFR_DOWN);
    EXPECT_EQ(Selection(), std::make_pair(13, 16));
    EXPECT_EQ(Status(), "2,2");
    ASSERT_TRUE(messages.m_Shown.empty());
    // There is no fourth occurrence and the search does not start again at the top. The selection
    // stays and exactly one message appears.
    Press(wxEVT_FIND_NEXT, "abc", wxFR_DOWN);
    EXPECT_EQ(Selection(), std::make_pair(13, 16));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Cannot find string 'abc' !");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    EXPECT_TRUE(messages.m_Shown[0].m_Style & wxICON_EXCLAMATION);
    // Upward from the last occurrence.
    Press(wxEVT_FIND_NEXT, "abc", 0);
    EXPECT_EQ(Selection(), std::make_pair(6, 9));
    // The dialog's texts and flags stay for the next time it opens.
    EXPECT_EQ(m_edit->GetFindData().GetFindString(), "abc");
    EXPECT_EQ(m_edit->GetFindData().GetFlags() & wxFR_DOWN, 0);
}

struct SearchCase {
    const char16_t* text;
    int from, to; // the selection before
    const char* find;
    int flags;
    int found; // start of the selected occurrence, -1: not found
};

TEST_F(EditorSearch, MatchCaseWholeWordAndDirectionDecideWhatIsFound)
{
    // In "x1 + x" the whole-word search passes over "x1" and finds offset 5, while the plain
    // search stops at 0. A search text may span a line break: "b\r\nc" is found at 1. An empty
    // search text counts as not found.
    const SearchCase cases[] = {
        {u"ABC", 0, 0, "abc", wxFR_DOWN, 0},
        {u"ABC", 0, 0, "abc", wxFR_DOWN | wxFR_MATCHCASE, -1},
        {u"x1 + x", 0, 0, "x", wxFR_DOWN | wxFR_WHOLEWORD, 5},
        {u"x1 + x", 0, 0, "x", wxFR_DOWN, 0},
        {u"ab ab", 4, 4, "ab", 0, 0}, // the caret inside an occurrence: upward finds the one before
        {u"ab ab", 3, 5, "ab", 0, 0}, // a selected occurrence is passed over upward
        {u"ab\r\ncd", 0, 0, "b\r\nc", wxFR_DOWN, 1},
        {u"abc", 0, 0, "", wxFR_DOWN, -1},
    };
    for (const SearchCase& c : cases) {
        // A new recorder for each row, so that messages of earlier rows are not counted.
        RecordingMessages messages;
        Load(c.text, c.from, c.to);
        Press(wxEVT_FIND_NEXT, c.find, c.flags);
        const std::string label = ToWxString(c.text).ToStdString() + " / " + c.find;
        if (c.found < 0) {
            // A search that fails must leave the selection as it was.
            EXPECT_EQ(Selection(), std::make_pair(std::min(c.from, c.to), std::max(c.from, c.to))) << label;
            EXPECT_EQ(messages.m_Shown.size(), 1u) << label;
        } else {
            EXPECT_EQ(Selection().first, c.found) << label;
            EXPECT_TRUE(messages.m_Shown.empty()) << label;
        }
    }
}

TEST_F(EditorSearch, ReplaceTakesTheOccurrenceAtTheCaretWithOneUndoStep)
{
    RecordingMessages messages;
    // Offset 4 is right before the first "sin": an occurrence that starts at the caret is replaced
    // without being selected first.
    Load(u"a = sin(x) + sin(y)", 4, 4);
    Press(wxEVT_FIND_REPLACE, "sin", wxFR_DOWN, "cos");
    EXPECT_EQ(Text(*m_edit), u"a = cos(x) + sin(y)");
    // A selected occurrence is replaced too.
    m_edit->SetSelection(13, 16, false);
    // An empty replacement deletes the occurrence.
    Press(wxEVT_FIND_REPLACE, "sin", wxFR_DOWN, "");
    EXPECT_EQ(Text(*m_edit), u"a = cos(x) + (y)");
    // Each replacement is a single step, although it both removes and inserts text, so two undo
    // steps bring back the loaded line.
    m_edit->UndoStep(false);
    EXPECT_EQ(Text(*m_edit), u"a = cos(x) + sin(y)");
    m_edit->UndoStep(false);
    EXPECT_EQ(Text(*m_edit), u"a = sin(x) + sin(y)");
    EXPECT_TRUE(messages.m_Shown.empty());
}

TEST_F(EditorSearch, ReplaceAllReplacesFromTheSelectionOnAndEnds)
{
    // The caret decides where replacing begins. In "x + x*x" with the caret at 4, downward leaves
    // the first x alone, while upward changes only the one at 0, as the x at 4 does not lie before
    // the caret.
    struct {
        const char16_t* text;
        int caret;
        const char* find;
        const char* replace;
        int flags;
        const char16_t* after;
    } cases[] = {
        {u"x + x*x\r\nx", 0, "x", "y", wxFR_DOWN, u"y + y*y\r\ny"},
        {u"x + x*x\r\nx", 4, "x", "y", wxFR_DOWN, u"x + y*y\r\ny"},
        {u"x + x*x\r\nx", 4, "x", "y", 0, u"y + x*x\r\nx"},
        // A replacement holding the search text: downward and upward end.
        {u"a a a", 0, "a", "aa", wxFR_DOWN, u"aa aa aa"},
        {u"a a a", 5, "a", "aa", 0, u"aa aa aa"},
        {u"a a a", 5, "a", "ba", 0, u"ba ba ba"},
        // Line breaks in the replacement; deleting.
        {u"a;b;c", 0, ";", "\r\n", wxFR_DOWN, u"a\r\nb\r\nc"},
        {u"a;b;c", 0, ";", "", wxFR_DOWN, u"abc"},
        // Whole words: neighbours made by earlier replacements count.
        {u"x x1 x", 0, "x", "y", wxFR_DOWN | wxFR_WHOLEWORD, u"y x1 y"},
        {u"xx", 0, "x", "", wxFR_DOWN | wxFR_WHOLEWORD, u"xx"},
    };
    for (const auto& c : cases) {
        RecordingMessages messages;
        Load(c.text, c.caret, c.caret);
        Press(wxEVT_FIND_REPLACE_ALL, c.find, c.flags, c.replace);
        EXPECT_EQ(Text(*m_edit), c.after) << ToWxString(c.text) << " " << c.find << " " << c.caret;
        EXPECT_TRUE(messages.m_Shown.empty());
    }
    // One undo step per occurrence.
    Load(u"x x x", 0, 0);
    Press(wxEVT_FIND_REPLACE_ALL, "x", wxFR_DOWN, "yy");
    m_edit->UndoStep(false);
    // A single undo takes back only the last of the three replacements.
    EXPECT_EQ(Text(*m_edit), u"yy yy x");
}

TEST_F(EditorSearch, TheDialogOpensOnceAndCloses)
{
    m_edit->OpenFindDialog(TKVEditSearch::kReplace);
    wxFindReplaceDialog* dialog = m_edit->GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxFR_REPLACEDIALOG);
    EXPECT_EQ(dialog->GetTitle(), "Replace Text");
    m_edit->SetFocus();
    Yield();
    // The editor is asked whether the find command is available; while the dialog is open it is
    // not.
    wxUpdateUIEvent update(wxID_FIND);
    m_edit->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, dialog->GetId());
    m_edit->GetEventHandler()->ProcessEvent(close);
    EXPECT_EQ(m_edit->GetFindDialog(), nullptr);
    // The display may not have given the focus back to the editor once the dialog closed, so this
    // part is checked only if it did.
    if (wxWindow::FindFocus() == m_edit) {
        wxUpdateUIEvent again(wxID_FIND);
        m_edit->GetEventHandler()->ProcessEvent(again);
        EXPECT_TRUE(again.GetEnabled());
    }
    m_edit->OpenFindDialog(TKVEditSearch::kFind);
    ASSERT_NE(m_edit->GetFindDialog(), nullptr);
    // The second dialog is built for finding only, so nothing of the earlier replace dialog may
    // remain.
    EXPECT_FALSE(m_edit->GetFindDialog()->GetWindowStyleFlag() & wxFR_REPLACEDIALOG);
    EXPECT_EQ(m_edit->GetFindDialog()->GetTitle(), "Search Text");
}

TEST_F(EditorSearch, TheStatusBarShowsLineAndColumnOfTheSelectionStart)
{
    Load(u"a\r\nbb\r\ncccccc", 0, 0);
    m_edit->SetSelection(5 + 7, 3, false); // anchor in line 3, caret in line 2
    EXPECT_EQ(Status(), "2,0");
    m_edit->SetSelection(12, 12, false);
    EXPECT_EQ(Status(), "3,5");
    // After a key the position follows the caret.
    Key(m_edit, WXK_LEFT);
    // Pending events are run first, so that an update made after the key can reach the status bar.
    Yield();
    EXPECT_EQ(Status(), "3,4");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, m_edit->GetId());
    m_edit->GetEventHandler()->ProcessEvent(lost);
    // An editor without the focus must not leave its position standing there.
    EXPECT_EQ(Status(), "");

    // With the user's separators the list separator stands between.
    auto* semicolon = new TKVEditSearch(m_frame, 1001, wxPoint(0, 0), wxSize(100, 50), 0, "other",
                                        ZahlFormatObj(NumListFormat(u";", u",", 1)), 4);
    // This editor was given ";" as its list separator, so the same display reads "1;0".
    semicolon->SetSelection(0, 0, false);
    EXPECT_EQ(Status(), "1;0");
}

TEST_F(EditorSearch, SpreadsheetCopyPutsTheSelectedLinesOnTheClipboard)
{
    Load(u"[f] = 2*x\r\n text\r\n[g] = [f]+1", 2, 20);
    ASSERT_TRUE(m_edit->CopyForSpreadsheet());
    // The definitions become columns A and B and the variable gets column C, starting at 1. So x
    // turns into C2 and [f] into A2, and the text line between them is left out.
    EXPECT_EQ(cliptest::ClipboardText(), "[f]\t[g]\tX\r\n=2*C2\t=A2+1\t=1\r\n");

    // The menu command does the same.
    wxTheClipboard->Open();
    // Emptied first, otherwise the check below could pass on what the first copy left there.
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    wxCommandEvent menu(wxEVT_MENU, XRCID("CMD_SPREADCOPY"));
    m_edit->ProcessWindowEvent(menu);
    EXPECT_EQ(cliptest::ClipboardText(), "[f]\t[g]\tX\r\n=2*C2\t=A2+1\t=1\r\n");
}

} // namespace
