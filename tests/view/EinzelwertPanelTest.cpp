// SPDX-License-Identifier: GPL-3.0-or-later
// The single-value panel of a document: values of a typed formula and of the
// caret line, their texts under the three conversions, the keypad, the
// comment "Insert" writes and the errors it reports.
#include "dialogs/TKVEinzelwertPanel.h"

#include "tests/support/RecordingMessages.h"
#include "tests/view/PanelFixture.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>

namespace {

using namespace paneltest;

class EinzelwertPanelTest : public PanelTest {
protected:
    // A document whose main editor holds lines, with its value panel.
    TKVEinzelwertPanel* OpenWith(const char16_t* lines, bool realOnly = false)
    {
        m_Settings.m_options = realOnly ? long{kOptRealOnly} : 0L; // taken when the panel is made
        m_View = Open();
        if (!m_View)
            return nullptr;
        m_View->GetMainEditor()->InsertText(lines, false, false, false);
        Command(m_View, "ICM_SINGLEVALUE");
        return wxDynamicCast(m_View->FindSidePanel("pnlEinzelwert"), TKVEinzelwertPanel);
    }
    static wxComboBox* Box(wxWindow* panel) { return Control<wxComboBox>(panel, "ID_DIESEFUNKTXT"); }
    static std::string First(wxWindow* panel)
    {
        return Control<wxStaticText>(panel, "ID_ERGEBNIS")->GetLabel().utf8_string();
    }
    static std::string Second(wxWindow* panel)
    {
        return Control<wxStaticText>(panel, "ID_ERGEBNIS1")->GetLabel().utf8_string();
    }
    static void Convert(wxWindow* panel, int conversion)
    {
        wxChoice* choice = Control<wxChoice>(panel, "ID_CONV");
        choice->SetSelection(conversion);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(conversion);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static void Type(wxWindow* panel, const wxString& formula)
    {
        Box(panel)->SetValue(formula);
        Press(panel, wxID_YES);
    }
    static std::string Line(TKVEinzelwertPanel* panel) { return ToWxString(panel->GetResultLine()).utf8_string(); }

    TKVView* m_View = nullptr;
    RecordingMessages m_Messages;
};

TEST_F(EinzelwertPanelTest, ATypedFormulaShowsItsValue)
{
    TKVEinzelwertPanel* panel = OpenWith(u"");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->IsNamedFunctionMode());
    EXPECT_EQ(Control<wxTextCtrl>(panel, "ID_X1")->GetValue(), " 0.0"); // the number format's sign column
    EXPECT_FALSE(panel->FindWindow(wxID_NO)->IsEnabled());

    Type(panel, "2*PI");
    EXPECT_EQ(First(panel), " 6.28318530717959 "); // a real result: no prefix
    EXPECT_EQ(Second(panel), "");
    EXPECT_EQ(Line(panel), "\"2*PI(x =  0.0) =  6.28318530717959 \r\n");
    EXPECT_TRUE(panel->FindWindow(wxID_NO)->IsEnabled());
    ASSERT_EQ(Box(panel)->GetCount(), 1u);
    EXPECT_EQ(Box(panel)->GetString(0), "2*PI");
    Type(panel, "2*pi"); // listed once, whatever the case
    EXPECT_EQ(Box(panel)->GetCount(), 1u);
    // The history is the document's.
    const KVComboData& history = m_View->GetDocumentData()->m_SinglevalueHistory;
    ASSERT_EQ(history.m_Count, 2u);
    EXPECT_EQ(history.m_Items[0], u"2*PI");
    EXPECT_EQ(history.m_Items[1], u"2*pi");
    EXPECT_TRUE(m_View->GetDocument()->IsModified());

    // x is a formula too.
    Control<wxTextCtrl>(panel, "ID_X1")->SetValue("1+2");
    Type(panel, "X^2");
    EXPECT_EQ(First(panel), " 9 ");
    EXPECT_TRUE(m_Messages.m_Shown.empty());
}

TEST_F(EinzelwertPanelTest, ANewPanelListsTheDocumentsHistory)
{
    m_View = Open();
    ASSERT_NE(m_View, nullptr);
    KVComboData& history = m_View->GetDocumentData()->m_SinglevalueHistory;
    history.m_Items[0] = u"X^2";
    history.m_Items[1] = u"x^2";
    history.m_Items[2] = u"SQRT(2)";
    history.m_Count = 3;
    Command(m_View, "ICM_SINGLEVALUE");
    wxWindow* panel = m_View->FindSidePanel("pnlEinzelwert");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Box(panel)->GetCount(), 2u);
    EXPECT_EQ(Box(panel)->GetString(0), "X^2");
    EXPECT_EQ(Box(panel)->GetString(1), "SQRT(2)");
    EXPECT_EQ(Box(panel)->GetValue(), "");
}

TEST_F(EinzelwertPanelTest, AComplexResultShowsTwoTextsUnderEachConversion)
{
    TKVEinzelwertPanel* panel = OpenWith(u"");
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* formula;
        int conversion;
        const char* first;
        const char* second;
        const char* line;
    } cases[] = {
        {"3+4*J", 0, "Real:  3 ", "Imag:  4 ", "\"3+4*J(x =  0.0) =  3 + 4 *j\r\n"},
        {"3-4*J", 0, "Real:  3 ", "Imag: -4 ", "\"3-4*J(x =  0.0) =  3 -4 *j\r\n"},
        {"3+4*J", 1, "Absolute:  5 ", "Angle:  53.130102354156 ",
         "\"3+4*J(x =  0.0) = \"Absolute:\" 5 ,\"Angle:\" 53.130102354156 \r\n"},
        {"10*J", 2, "Absolute, dB:  20 ", "Angle:  90 ", "\"10*J(x =  0.0) = \"Absolute, dB:\" 20 ,\"Angle:\" 90 \r\n"},
        // A negative real number: its absolute value, and the angle only in
        // the line, since the result had no imaginary part.
        {"-2", 1, "Absolute:  2 ", "", "\"-2(x =  0.0) = \"Absolute:\" 2 ,\"Angle:\" 180 \r\n"},
        // 0 has no decibels: the conversion's fault gives 0 and 0.
        {"0", 2, " 0.0", "", "\"0(x =  0.0) = \"Absolute, dB:\" 0.0\r\n"},
    };
    for (const Case& c : cases) {
        Box(panel)->SetValue(c.formula);
        Convert(panel, c.conversion); // calculates, as the choice does
        EXPECT_EQ(First(panel), c.first) << c.formula << " " << c.conversion;
        EXPECT_EQ(Second(panel), c.second) << c.formula << " " << c.conversion;
        EXPECT_EQ(Line(panel), c.line) << c.formula << " " << c.conversion;
    }
}

TEST_F(EinzelwertPanelTest, TheRealOnlyOptionGivesARealEvaluator)
{
    TKVEinzelwertPanel* panel = OpenWith(u"", true);
    ASSERT_NE(panel, nullptr);
    Type(panel, "3+4*J"); // J has no value over the reals
    ASSERT_EQ(m_Messages.m_Shown.size(), 1u);
    EXPECT_EQ(First(panel), "");
    EXPECT_FALSE(panel->FindWindow(wxID_NO)->IsEnabled());
    Type(panel, "SQRT(16)");
    EXPECT_EQ(First(panel), " 4 ");
}

TEST_F(EinzelwertPanelTest, AnErrorInTheTypedFormulaPutsTheBoxCaretOnIt)
{
    TKVEinzelwertPanel* panel = OpenWith(u"");
    ASSERT_NE(panel, nullptr);
    Type(panel, "1");
    Type(panel, "2+)*3");
    ASSERT_EQ(m_Messages.m_Shown.size(), 1u);
    EXPECT_EQ(m_Messages.m_Shown[0].m_Style & wxYES_NO, 0); // no offer to show it in the editor
    EXPECT_EQ(First(panel), "");
    EXPECT_EQ(Second(panel), "");
    long from = -1, to = -1;
    Box(panel)->GetSelection(&from, &to);
    EXPECT_EQ(from, to);
    EXPECT_GT(from, 0);

    // A value request of the view fails silently.
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    panel->GetEventHandler()->ProcessEvent(request);
    EXPECT_EQ(m_Messages.m_Shown.size(), 1u);
}

TEST_F(EinzelwertPanelTest, TheCurrentFunctionIsTheCaretLineAndInsertAppendsItsValue)
{
    TKVEinzelwertPanel* panel = OpenWith(u"[g] = 1\r\n[f] = X^2\r\n[h] = 3");
    ASSERT_NE(panel, nullptr);
    TKVEditSearch* editor = m_View->GetMainEditor();
    editor->SetSelection(12, 12, false); // in the line of [f]
    Control<wxTextCtrl>(panel, "ID_X1")->SetValue("2");
    auto* current = Control<wxRadioButton>(panel, "ID_AKFUNK");
    current->SetValue(true);
    Control<wxRadioButton>(panel, "ID_DIESEFUNK")->SetValue(false);
    Press(panel, wxID_YES);
    EXPECT_EQ(First(panel), " 4 ");
    EXPECT_EQ(current->GetLabelText(), "Current function [f]");
    EXPECT_FALSE(panel->IsNamedFunctionMode());

    Press(panel, wxID_NO);
    EXPECT_EQ(Text(*editor), u"[g] = 1\r\n[f] = X^2\"[f](x =  2 ) =  4 \r\n[h] = 3");
    EXPECT_TRUE(editor->Model().CanUndo());

    // A typed formula's comment ends with a line break.
    Type(panel, "X+1");
    EXPECT_TRUE(panel->IsNamedFunctionMode());
    editor->SetSelection(0, 0, false);
    Press(panel, wxID_NO);
    const std::u16string withComment = u"[g] = 1\"X+1(x =  2 ) =  3 \r\n\r\n[f]";
    EXPECT_EQ(Text(*editor).substr(0, withComment.size()), withComment);
}

TEST_F(EinzelwertPanelTest, AnErrorInTheCurrentLineOffersItsPosition)
{
    TKVEinzelwertPanel* panel = OpenWith(u"[g] = 1\r\n[f] = 2+)");
    ASSERT_NE(panel, nullptr);
    TKVEditSearch* editor = m_View->GetMainEditor();
    Control<wxRadioButton>(panel, "ID_AKFUNK")->SetValue(true);
    editor->SetSelection(12, 12, false); // in the line of [f]
    RecordingMessages answers({wxYES}); // shows the position
    Press(panel, wxID_YES);
    ASSERT_EQ(answers.m_Shown.size(), 1u);
    EXPECT_NE(answers.m_Shown[0].m_Style & wxYES_NO, 0);
    EXPECT_TRUE(answers.m_Shown[0].m_Text.Contains("Show error position ?"));
    EXPECT_EQ(Selected(*editor).first, Selected(*editor).second);
    EXPECT_GE(Selected(*editor).first, 15); // on the line of [f], in "2+)"
    EXPECT_LE(Selected(*editor).first, 18);
    EXPECT_EQ(First(panel), "");
}

TEST_F(EinzelwertPanelTest, TheKeypadInsertsAtTheRememberedCaret)
{
    TKVEinzelwertPanel* panel = OpenWith(u"");
    ASSERT_NE(panel, nullptr);
    for (const char* key : {"ID_2", "ID_MAL", "ID_PI", "ID_BRUCH", "ID_KOMMENT"})
        Press(panel, key);
    EXPECT_EQ(Box(panel)->GetValue(), "2*PI \\ \"");
    Press(panel, "ID_CE");
    EXPECT_EQ(Box(panel)->GetValue(), "");
    Box(panel)->SetValue("SIN()");
    Press(panel, "ID_X"); // the caret memory was reset: at position 0
    EXPECT_EQ(Box(panel)->GetValue(), "XSIN()");
    Box(panel)->SetValue("1");
    Press(panel, "ID_0"); // the memory beyond the text: at its end
    EXPECT_EQ(Box(panel)->GetValue(), "10");
}

TEST_F(EinzelwertPanelTest, ShowAllListsEveryLabelledFunctionWithoutParameters)
{
    TKVEinzelwertPanel* panel = OpenWith(u"[a] = 2\r\n[p](x) = x\r\n3\r\n[b] = 1/0\r\n[c] = [a]*X");
    ASSERT_NE(panel, nullptr);
    Control<wxTextCtrl>(panel, "ID_X1")->SetValue("5");
    EXPECT_EQ(ToWxString(panel->ShowAllText()).utf8_string(),
              "[a](x =  5.00000 ) =  2.00000 \r\n[b] = 0 \"Error !\r\n[c](x =  5.00000 ) =  10.0000 \r\n");
}

TEST_F(EinzelwertPanelTest, TextsOfThePanelsGoIntoTheBoxInTypedMode)
{
    TKVEinzelwertPanel* panel = OpenWith(u"[a] = 1");
    ASSERT_NE(panel, nullptr);
    Box(panel)->SetValue("2+");
    m_View->InsertTextAtCursor(u"MAX(Arg1,Arg2)", 4, 13);
    EXPECT_EQ(Box(panel)->GetValue(), "2+MAX(Arg1,Arg2)"); // appended, not at the caret
    long from = -1, to = -1;
    Box(panel)->GetSelection(&from, &to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 15);
    EXPECT_EQ(Text(*m_View->GetMainEditor()), u"[a] = 1");

    // Too long for the box: ignored.
    m_View->InsertTextAtCursor(RVPStr(FromWxString(wxString('1', 240))), 0, 0);
    EXPECT_EQ(Box(panel)->GetValue(), "2+MAX(Arg1,Arg2)");

    // With the current function chosen the text goes into the editor.
    Control<wxRadioButton>(panel, "ID_AKFUNK")->SetValue(true);
    m_View->GetMainEditor()->SetSelection(0, 0, false);
    m_View->InsertTextAtCursor(u"PI", 2, 2);
    EXPECT_EQ(Text(*m_View->GetMainEditor()).substr(0, 2), u"PI");
}

TEST_F(EinzelwertPanelTest, TheViewHandsItsHoverRequestsToTheShownPanel)
{
    TKVEinzelwertPanel* panel = OpenWith(u"[a] = 7\r\n[b] = 2*3");
    ASSERT_NE(panel, nullptr);
    TKVEditSearch* editor = m_View->GetMainEditor();
    editor->SetSelection(10, 10, false); // the caret on the line of [b]
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    request.SetEventObject(editor);
    request.SetInt(1);
    editor->GetEventHandler()->ProcessEvent(request);
    EXPECT_EQ(First(panel), " 6 ");
    EXPECT_FALSE(panel->IsNamedFunctionMode());
    EXPECT_EQ(panel->GetTargetEditor(), static_cast<TKVEdit*>(editor));
    EXPECT_EQ(editor->GetValueWindow(), nullptr); // no value window beside the mouse

    // Hidden, the panel is left alone.
    Command(m_View, "ICM_SINGLEVALUE");
    EXPECT_FALSE(panel->IsShown());
    editor->SetSelection(0, 0, false);
    editor->GetEventHandler()->ProcessEvent(request);
    EXPECT_EQ(First(panel), " 6 ");
}

} // namespace
