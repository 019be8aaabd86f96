// SPDX-License-Identifier: GPL-3.0-or-later
// The function panel of a document: its categories over the function table,
// the labels of the edited lines, and the inserted calls with their
// placeholders selected.
#include "dialogs/TKVFunktionsPanel.h"

#include "tests/view/PanelFixture.h"

namespace {

using namespace paneltest;

// Makes the function panel through the view's menu command and drives it with the events its
// controls would send. Picking a category fills the function list, picking a function fills the
// selection text, and the wxID_YES button puts that text into the main editor, whose text and
// selection are then compared. A test that needs an option or other separators sets m_Settings
// before it opens the view and the panel.
class FunktionsPanelTest : public PanelTest {
protected:
    // The document's function panel, made by its command.
    TKVFunktionsPanel* OpenPanel(TKVView* view)
    {
        // The command hides a panel that is already shown, so this is called once for a view. The
        // cast gives null when no panel of that name and class is found, which the tests assert
        // before they go on.
        Command(view, "ICM_SELECTFUNCTION");
        return wxDynamicCast(view->FindSidePanel("pnlFunktionen"), TKVFunktionsPanel);
    }
    static wxListBox* Categories(wxWindow* panel) { return Control<wxListBox>(panel, "ID_FUKAT"); }
    static wxListBox* Functions(wxWindow* panel) { return Control<wxListBox>(panel, "ID_FUNKTIONEN"); }
    static wxTextCtrl* Selection(wxWindow* panel) { return Control<wxTextCtrl>(panel, "ID_SELECTION"); }
    static wxString Description(wxWindow* panel) { return Control<wxStaticText>(panel, "ID_FUDESC")->GetLabel(); }
};

TEST_F(FunktionsPanelTest, CategoriesListTheirRowsOfTheFunctionTable)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVFunktionsPanel* panel = OpenPanel(view);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(Entries(Categories(panel)),
              "All General Functions Labels Complex Functions Constants Variables "
              "Obsolete Operators Conversion Functions Angular Functions");
    EXPECT_EQ(Categories(panel)->GetString(3), "Complex Functions"); // one entry, not two words
    // The rows of the categories below add up to this number: 16 + 9 + 3 + 6 + 11 + 15 + 7 + 12 =
    // 79. Labels are listed under "All" too, so the count holds only while the document has none.
    EXPECT_EQ(Functions(panel)->GetCount(), 79u); // "All" of an empty document: every row
    EXPECT_FALSE(panel->FindWindow(wxID_YES)->IsEnabled());

    struct Case {
        int category;
        const char* names;
        const char* description;
    } cases[] = {
        {1, "S D LN IF MAX MIN LOG EXP SQR ABS FAC SGN ODD INT AVG SQRT", "General mathematical funktions."},
        {2, "", "All Labels of entered equations."},
        {3, "IM RE XC XL CDV XCF XLF ANG ARG", "Special function for complex numbers."},
        {4, "J E PI", "General mathematical constants."},
        {5, "X F T W Y HI", "Variables that get set during calculation."},
        {6, "CPX CPA SQT CXC CXL VAL CEX CAB CTI CAN DIFF", "Functions for compatibility with older program versions."},
        {7, "+ - * / \\ | ^ ( ) = <> <= >= < >", "All available operators."},
        {8, "DB RAD DEG POLDEG POLRAD KRTDEG KRTRAD", "Functions for conversion of numbers in other systems."},
        {9, "SIN COS TAN ASIN ACOS ATAN SINH COSH TANH ARSINH ARCOSH ARTANH", "All available triangular functions."},
    };
    for (const Case& c : cases) {
        Pick(Categories(panel), c.category);
        EXPECT_EQ(Entries(Functions(panel)), c.names) << c.category;
        EXPECT_EQ(Description(panel), c.description) << c.category;
    }
}

TEST_F(FunktionsPanelTest, InsertsTheChosenTextWithThePlaceholdersSelected)
{
    // from and to count from the start of the inserted text. In IF(Arg1,Arg2,Arg3) the first
    // argument starts at 3 and the closing bracket stands at 17, so the selection covers all three
    // placeholders; behind the four characters "a = " that is 7 to 21. A text without placeholders
    // leaves a bare caret at its end.
    struct Case {
        bool lowerCase;
        int category;
        const char* name;
        const char16_t* shown;
        const char* description;
        int from, to; // the selection in the editor after the insertion
    } cases[] = {
        {false, 1, "IF", u"IF(Arg1,Arg2,Arg3)", "Condition. Is Arg1 valid, returns Arg2, else Arg3.", 3, 17},
        {true, 9, "sin", u"sin(Arg1)", "Returns the sine of Arg1 (in radians).", 4, 8},
        {false, 4, "PI", u"PI", "Constant. PI = 3.141592654.", 2, 2},
        {false, 7, "(", u"(", "Bracket open.", 1, 1},
        {false, 7, ")", u")", "Bracket closed.", 1, 1},
    };
    for (const Case& c : cases) {
        m_Settings.m_options = c.lowerCase ? long{kOptLowerCaseNames} : 0L; // taken when the panel is made
        TKVView* view = Open();
        ASSERT_NE(view, nullptr);
        TKVEditSearch* editor = view->GetMainEditor();
        editor->InsertText(u"a = ", false, false, false);
        TKVFunktionsPanel* panel = OpenPanel(view);
        ASSERT_NE(panel, nullptr);
        Pick(Categories(panel), c.category);
        Pick(Functions(panel), c.name);
        EXPECT_EQ(FromWxString(Selection(panel)->GetValue()), c.shown) << c.name;
        EXPECT_EQ(Description(panel), c.description) << c.name;
        EXPECT_TRUE(panel->FindWindow(wxID_YES)->IsEnabled());

        Press(panel, wxID_YES);
        EXPECT_EQ(Text(*editor), u"a = " + std::u16string(c.shown)) << c.name;
        EXPECT_EQ(Selected(*editor), std::make_pair(4 + c.from, 4 + c.to)) << c.name;
        EXPECT_TRUE(editor->Model().CanUndo());
        // Clearing the modified mark keeps the closing from asking to save. The idle call then
        // destroys the windows waiting for deletion before the next case opens its view.
        view->GetDocument()->Modify(false);
        m_Manager->CloseDocuments(true);
        wxTheApp->ProcessIdle();
    }
}

TEST_F(FunktionsPanelTest, LabelsComeFromTheEditedLinesSortedAndOnce)
{
    m_Settings.m_options = kOptLowerCaseNames; // labels are never lower-cased
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    // [U] and [b] occur twice but are listed once. [c] stands in a comment after the quote mark
    // and [] has no name, so neither is listed. [B] and [b] stay two labels because case counts,
    // and capitals sort before small letters.
    editor->InsertText(u"[U] = 2*[b]\r\n[a] = [U]+1 \"[c]\"\r\n[B] = [b]-[]\r\n", false, false, false);
    TKVFunktionsPanel* panel = OpenPanel(view);
    ASSERT_NE(panel, nullptr);

    // "All" ends with the labels too.
    EXPECT_EQ(Functions(panel)->GetString(Functions(panel)->GetCount() - 1), "b");
    Pick(Categories(panel), 2);
    EXPECT_EQ(Entries(Functions(panel)), "B U a b");
    Pick(Functions(panel), "U");
    EXPECT_EQ(Selection(panel)->GetValue(), "U");
    EXPECT_EQ(Description(panel), "Returns the value of the function with the specified name.");

    editor->SetSelection(0, 0, false);
    Press(panel, wxID_YES);
    // The selection box shows the bare name U, and the insertion adds the brackets, here in front
    // of the [U] that starts the line.
    EXPECT_EQ(Text(*editor).substr(0, 6), u"[U][U]");
    EXPECT_EQ(Selected(*editor), std::make_pair(3, 3)); // the caret after "]"
}

TEST_F(FunktionsPanelTest, AnEmptiedSelectionDisablesInsert)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVFunktionsPanel* panel = OpenPanel(view);
    ASSERT_NE(panel, nullptr);
    Pick(Functions(panel), "MAX");
    EXPECT_EQ(Selection(panel)->GetValue(), "MAX(Arg1,Arg2)");
    EXPECT_TRUE(panel->FindWindow(wxID_YES)->IsEnabled());
    // SetValue sends a text event, so the panel notices the change as it would notice typing.
    Selection(panel)->SetValue(wxString());
    EXPECT_FALSE(panel->FindWindow(wxID_YES)->IsEnabled());
    Selection(panel)->SetValue("MIN(");
    EXPECT_TRUE(panel->FindWindow(wxID_YES)->IsEnabled());

    // An edited text without ")": the selection runs to its end.
    Press(panel, wxID_YES);
    EXPECT_EQ(Text(*view->GetMainEditor()), u"MIN(");
    // The range starts behind "(" at 4 and the text also ends at 4, so only a caret is left.
    EXPECT_EQ(Selected(*view->GetMainEditor()), std::make_pair(4, 4));
}

TEST_F(FunktionsPanelTest, TheListSeparatorIsTheDocumentsOne)
{
    m_Settings.m_winSeparators = 1; // the document's separators: "," unless the locale says otherwise
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVFunktionsPanel* panel = OpenPanel(view);
    ASSERT_NE(panel, nullptr);
    Pick(Functions(panel), "CPX");
    // The expected text is built from the document's own number format, so the test does not
    // depend on the locale. With "," it is CPX(Arg1,Arg2).
    const wxString separator = ToWxString(view->GetKVDocument()->GetNumberFormat().m_ListSeparator);
    EXPECT_EQ(Selection(panel)->GetValue(), "CPX(Arg1" + separator + "Arg2)");
}

} // namespace
