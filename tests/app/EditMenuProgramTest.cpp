// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit, View and Insert menus of the running program, chosen from the
// document frame's menu bar on a typed document: what the line, the
// clipboard and the document's windows show afterwards. Runs under Xvfb.
#include "app/KVDocManager.h"
#include "app/services/KVFontDialog.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/ClipboardSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>

#include <vector>

using namespace editortest;
using namespace menutest;

namespace {

class MenuProgram : public ProgramMenuTest {
protected:
    void SetUp() override
    {
        ProgramMenuTest::SetUp();
        if (!HasFatalFailure())
            FocusEditor();
    }

    std::vector<TKVEquationsControl*> EquationsWindows() const
    {
        std::vector<TKVEquationsControl*> windows;
        for (wxWindow* child : m_Edit->GetChildren())
            if (auto* window = wxDynamicCast(child, TKVEquationsControl))
                windows.push_back(window);
        return windows;
    }
};

TEST_F(MenuProgram, EditMenuCopiesCutsPastesAndUndoes)
{
    Type(m_Edit, u"[f] = x^2+1");
    Yield();
    EXPECT_FALSE(Enabled("Edit/Copy")) << "nothing selected";

    Choose("Edit/Select all");
    int from = -1;
    int to = -1;
    m_Edit->GetSelection(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, m_Edit->GetTextLength());
    Choose("Edit/Copy");
    EXPECT_EQ(cliptest::ClipboardText(), "[f] = x^2+1");

    Choose("Edit/Cut");
    EXPECT_EQ(Text(*m_Edit), u"");
    EXPECT_EQ(cliptest::ClipboardText(), "[f] = x^2+1");
    Choose("Edit/Undo");
    EXPECT_EQ(Text(*m_Edit), u"[f] = x^2+1");
    Choose("Edit/Redo");
    EXPECT_EQ(Text(*m_Edit), u"");
    Choose("Edit/Undo");
    EXPECT_EQ(Text(*m_Edit), u"[f] = x^2+1");

    Caret(11);
    Choose("Edit/Paste");
    EXPECT_EQ(Text(*m_Edit), u"[f] = x^2+1[f] = x^2+1");
    Choose("Edit/Undo");
    EXPECT_EQ(Text(*m_Edit), u"[f] = x^2+1");

    // The caret in the exponent: the selection widens to the whole term.
    Caret(8);
    Choose("Edit/Extend current selection");
    m_Edit->GetSelection(from, to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 11);

    // The selection copied in brackets, and as spreadsheet formulas.
    Choose("Edit/Select all");
    Choose("Edit/Copy with brackets");
    EXPECT_EQ(cliptest::ClipboardText(), "([f] = x^2+1)");
    // For a spreadsheet: the label over its formula, x standing in cell B2.
    Choose("Edit/Copy for spreadsheet");
    EXPECT_TRUE(cliptest::ClipboardText().StartsWith("[f]\tX")) << cliptest::ClipboardText();
    EXPECT_TRUE(cliptest::ClipboardText().Contains("=B2^2+1")) << cliptest::ClipboardText();
}

TEST_F(MenuProgram, SearchReplaceAndLabelEntryOpenTheirWindows)
{
    Type(m_Edit, u"[a] = 3");
    Key(m_Edit, WXK_RETURN);
    Type(m_Edit, u"[b] = 4");
    Yield();
    Caret(0);

    Choose("Edit/Search...");
    wxFindReplaceDialog* find = m_Edit->GetFindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->IsShown());
    EXPECT_EQ(find->GetTitle(), "Search Text");
    // The user looks for "4" downwards: it is selected in the second line.
    wxFindDialogEvent next(wxEVT_FIND, find->GetId());
    next.SetEventObject(find);
    next.SetFindString("4");
    next.SetFlags(wxFR_DOWN);
    // The dialog hands its events to the editor that opened it.
    m_Edit->GetEventHandler()->ProcessEvent(next);
    Yield();
    int from = -1;
    int to = -1;
    m_Edit->GetSelection(from, to);
    EXPECT_EQ(from, m_Edit->LineStart(1) + 6);
    EXPECT_EQ(to, from + 1);
    wxFindDialogEvent close(wxEVT_FIND_CLOSE, find->GetId());
    close.SetEventObject(find);
    m_Edit->GetEventHandler()->ProcessEvent(close);
    Yield();
    EXPECT_EQ(m_Edit->GetFindDialog(), nullptr);

    FocusEditor();
    Choose("Edit/Replace...");
    ASSERT_NE(m_Edit->GetFindDialog(), nullptr);
    EXPECT_EQ(m_Edit->GetFindDialog()->GetTitle(), "Replace Text");
    EXPECT_NE(m_Edit->GetFindDialog()->GetWindowStyle() & wxFR_REPLACEDIALOG, 0);

    FocusEditor();
    Choose("Edit/Enter label...");
    wxDialog* labels = m_View->GetLabelEntryDialog();
    ASSERT_NE(labels, nullptr);
    EXPECT_TRUE(labels->IsShown());
    EXPECT_EQ(labels->GetTitle(), "Enter labels");
}

TEST_F(MenuProgram, ViewMenuSetsFontsStylesAndDisplayFlags)
{
    Type(m_Edit, u" note");
    Key(m_Edit, WXK_RETURN);
    Type(m_Edit, u"[f] = 1/2");
    Yield();

    // The function font: the user ticks Bold in the font dialog.
    {
        DialogDriver dialogs;
        dialogs.Then([](wxDialog& d) {
            auto* font = dynamic_cast<KVFontDialog*>(&d);
            ASSERT_NE(font, nullptr);
            font->BoldBox()->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, font->BoldBox()->GetId());
            tick.SetEventObject(font->BoldBox());
            tick.SetInt(1);
            font->BoldBox()->GetEventHandler()->ProcessEvent(tick);
            d.EndModal(wxID_OK);
        });
        Choose("View/Function font...");
        ASSERT_EQ(dialogs.m_Titles.size(), 1u);
        EXPECT_NE(m_View->GetFontRecord().m_style & FontRec::kBold, 0);
        EXPECT_EQ(m_Edit->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    }

    // The comment line's word "note" styled from the Comment font menu.
    m_Edit->SetSelection(m_Edit->LineStart(0) + 1, m_Edit->LineStart(0) + 5, false);
    Yield();
    ASSERT_TRUE(Enabled("View/Comment font/Bold"));
    Choose("View/Comment font/Bold");
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Char, u'1');
    Choose("View/Comment font/Italic");
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Char & 3, 3) << "bold and italic";
    Choose("View/Comment font/Underline");
    EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Char & 7, 7) << "bold, italic and underlined";
    {
        RecordingMessages messages;
        messages.m_ChoiceAnswers = {5}; // "14"
        Choose("View/Comment font/Font height");
        ASSERT_EQ(messages.m_Choices.size(), 1u);
        EXPECT_EQ(messages.m_Choices[0].m_Choices[5], "14");
        EXPECT_EQ(m_Edit->Model().StyleAt({2, 1}).Size, 14);
    }
    // A function line takes no comment styles.
    Caret(3, 1);
    EXPECT_FALSE(Enabled("View/Comment font/Bold"));

    // Display flags: fractions and marked labels are on for a new document;
    // brackets and marked labels depend on the fraction view.
    EXPECT_TRUE(Checked("View/Fraction view"));
    ASSERT_TRUE(Checked("View/Mark labels"));
    Choose("View/Mark labels");
    EXPECT_EQ(m_Edit->GetDisplayFlags() & TKVEdit::kMarkLabels, 0);
    EXPECT_FALSE(Checked("View/Mark labels"));
    EXPECT_FALSE(Checked("View/Show all brackets"));
    Choose("View/Show all brackets");
    EXPECT_NE(m_Edit->GetDisplayFlags() & TKVEdit::kShowAllBrackets, 0);
    EXPECT_TRUE(Checked("View/Show all brackets"));
    Choose("View/Fraction view");
    EXPECT_EQ(m_Edit->GetDisplayFlags() & TKVEdit::kFractionView, 0);
    EXPECT_FALSE(Checked("View/Fraction view"));
    EXPECT_FALSE(Enabled("View/Show all brackets"));
    EXPECT_FALSE(Enabled("View/Mark labels"));

    // Hide diagrams hides the document's diagram window, and shows it again.
    TKVGraphControl* diagram = m_View->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_TRUE(diagram->IsShown());
    Choose("View/Hide diagrams");
    EXPECT_FALSE(diagram->IsShown());
    EXPECT_TRUE(Checked("View/Hide diagrams"));
    Choose("View/Hide diagrams");
    EXPECT_TRUE(diagram->IsShown());
    EXPECT_TRUE(m_View->GetDocument()->IsModified());
}

TEST_F(MenuProgram, InsertMenuAddsWindowsAndPageBreaks)
{
    Type(m_Edit, u"[a] = 1");
    Key(m_Edit, WXK_RETURN);
    Type(m_Edit, u"[b] = 2");
    Yield();
    ASSERT_EQ(m_View->CountDiagrams(), 1);

    Choose("Insert/New diagram window");
    EXPECT_EQ(m_View->CountDiagrams(), 2);
    FocusEditor();
    Choose("Insert/New equations window");
    ASSERT_EQ(EquationsWindows().size(), 1u);
    EXPECT_TRUE(EquationsWindows()[0]->IsShown());
    // Only the main editor makes windows: with the focus in the equations
    // window the entries are off.
    EquationsWindows()[0]->GetEditor()->SetFocus();
    Yield();
    EXPECT_FALSE(Enabled("Insert/New diagram window"));
    EXPECT_FALSE(Enabled("Insert/New equations window"));

    // The page break goes in before the caret's line.
    FocusEditor();
    Caret(2, 1);
    Choose("Insert/Page break");
    ASSERT_EQ(m_Edit->Model().LineCount(), 3);
    EXPECT_EQ(Text(*m_Edit).substr(0, 9), u"[a] = 1\r\n");
    FormatStrObj line;
    ASSERT_TRUE(m_Edit->Model().GetLineText(1, line));
    EXPECT_NE(std::u16string(line.View()).find(u'P'), std::u16string::npos);
    int from = -1;
    int to = -1;
    m_Edit->GetSelection(from, to);
    EXPECT_EQ(from, m_Edit->LineStart(2));
}

} // namespace
