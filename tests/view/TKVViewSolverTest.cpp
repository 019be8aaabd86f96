// SPDX-License-Identifier: GPL-3.0-or-later
// The solve command end to end under Xvfb: the solve-settings dialog and the
// solver dialog run in their real modal loops, answered by scripts.
#include "app/services/AppSettings.h"
#include "app/services/MyMacroRecorder.h"
#include "dialogs/TKVSolverDlg.h"
#include "document/KVDaten.h"
#include "document/TKVDocument.h"
#include "document/UmformenData.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "resources/EmbeddedResources.h"
#include "solver/SolverError.h"
#include "solver/SolverObj.h"
#include "typeset/FormatStrObj.h"
#include "view/TKVInteractiveSolverPanel.h"
#include "view/TKVLabelComboBox.h"
#include "view/TKVView.h"

#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSupport.h"
#include "tests/view/DocumentViewHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <memory>

using editortest::Text;
using editortest::Yield;

namespace {

template <typename T>
T* Control(wxDialog& dialog, const char* name)
{
    return dialogtest::Find<T>(dialog, name);
}

// The settings a script types into the solve-settings dialog.
struct Settings {
    // The tests fill this struct by position, as in {"x", "a", "Mine", "a = 0.5", true, false}, so
    // the order of the fields must stay as it is.
    wxString solveFor;
    wxString keep;
    // Empty stores no named template; the settings then stay in template 0 only.
    wxString name;
    // One definition to a line: "a = 1\nb = 2" becomes two entries of the template's parameter
    // list.
    wxString definitions;
    // False puts the result in place of the solved lines, true writes it after them.
    bool append = false;
    // Writes a heading with the template name and the definitions above the result.
    bool comment = false;
    bool singleStep = false;
};

// The returned step runs later, inside the dialog's modal loop, so it holds its own copy of the
// settings. It returns true to let the script go on to its next step; a step that returns false is
// asked again.
ScriptedDialogs::Step Fill(Settings settings)
{
    return [settings](wxDialog& dialog) {
        Control<wxComboBox>(dialog, "ID_ERGEBNIS")->SetValue(settings.solveFor);
        Control<wxComboBox>(dialog, "ID_PARAMETER")->SetValue(settings.keep);
        Control<wxComboBox>(dialog, "ID_TEMPLATE")->SetValue(settings.name);
        Control<wxTextCtrl>(dialog, "ID_DEFINITIONS")->SetValue(settings.definitions);
        Control<wxCheckBox>(dialog, "ID_GLANH")->SetValue(settings.append);
        Control<wxCheckBox>(dialog, "ID_COMMENT")->SetValue(settings.comment);
        Control<wxCheckBox>(dialog, "ID_GLDEBUG")->SetValue(settings.singleStep);
        // Not part of Settings: cleared in every script, so that no test depends on the box's
        // initial state.
        Control<wxCheckBox>(dialog, "ID_RULES")->SetValue(false);
        return true;
    };
}

ScriptedDialogs::Step PressStep(int id)
{
    return [id](wxDialog& dialog) {
        ScriptedDialogs::Press(dialog, id);
        return true;
    };
}

// Waits until the solver dialog's run has ended with OK enabled.
bool RunEnded(wxDialog& dialog)
{
    // The cast to a reference throws if another dialog is open at this point, rather than reading
    // a wrong object.
    auto& solver = dynamic_cast<TKVSolverDlg&>(dialog);
    // Both parts count. After an error the run is over but OK stays disabled, so this never
    // becomes true; a script for a failing solve has to wait on IsStepRunning() alone.
    return !solver.IsStepRunning() && dialog.FindWindow(wxID_OK)->IsEnabled();
}

class TKVViewSolverTest : public viewtest::DocumentViewHost {
protected:
    static void SetUpTestSuite() { LoadResources(); }
    // The options are cleared before the host is set up and the first document is opened, so both
    // already run with them.
    void SetUp() override
    {
        m_Settings.m_options = 0;
        m_Settings.m_winSeparators = 0;
        DocumentViewHost::SetUp();
        m_FrameSize = wxSize(700, 500);
        m_View = Open();
        ASSERT_NE(m_View, nullptr);
    }

    TKVEditSearch& Main() { return *m_View->GetMainEditor(); }
    // Closes the document the test began with (m_View goes with it).
    void CloseFirst()
    {
        wxDocument* doc = m_View->GetDocument();
        // A modified document would ask whether to save before it closes; clearing the flag keeps
        // the close free of dialogs.
        doc->Modify(false);
        ASSERT_TRUE(m_Manager->CloseDocument(doc));
        // wxWidgets deletes windows that are pending destruction in idle time, so one pass
        // completes the close before the test goes on.
        wxTheApp->ProcessIdle();
        m_View = nullptr;
    }
    KVDaten& Data() { return *m_View->GetDocumentData(); }
    // Returns only after the modal dialogs of the command have ended. The ScriptedDialogs object
    // that answers them must therefore exist before this call, and the results can be checked
    // right after it.
    void Solve()
    {
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_SOLVER"));
        m_View->ProcessEvent(command);
    }
    // Replaces the whole text by inserting over a selection of everything. This counts as an edit,
    // so a test that checks the modified flag clears it afterwards.
    static void SetText(TKVEdit& editor, const char16_t* text)
    {
        editor.SetSelection(0, editor.GetTextLength(), false);
        editor.InsertText(RVPStr(text), false, true, false);
    }
    static std::string Line(TKVEdit& editor, int line, bool withCodes = false)
    {
        FormatStrObj text;
        editor.GetLineText(line, text);
        if (withCodes)
            return U8(text.View());
        std::u16string visible;
        const std::u16string_view units = text.View();
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u'\x0C') {
                i += (i + 1 < units.size() && (units[i + 1] & 0x40)) ? 2 : 1; // a code and its size unit
                continue;
            }
            visible += units[i];
        }
        return U8(visible);
    }
    // Creates an equations window holding the given lines. The window belongs to its parent, not
    // to the caller, and can be destroyed while a test still has the pointer.
    TKVEquationsControl* Equations(const char16_t* text)
    {
        const RVPStr lines(text);
        TKVEquationsControl* window = m_View->CreateEquationsWindow(wxPoint(10, 200), wxSize(200, 100), &lines, nullptr,
                                                                    nullptr, nullptr, nullptr);
        m_View->RenumberChildren();
        return window;
    }
    // Not owned: the view dies with its document. After CloseFirst() it is null, and Main(),
    // Data() and Solve() must not be called any more.
    TKVView* m_View = nullptr;
};

} // namespace

// The editor's visible text in UTF-8, which compares with plain literals. Format codes do not
// appear in it: the heading in the next test starts with three code units that its expected text
// lacks.
std::string Lines(TKVEdit& editor)
{
    return U8(Text(editor));
}

TEST_F(TKVViewSolverTest, AContinuousRunReplacesTheSolvedLinesUnderTheTemplateHeading)
{
    // With a = 1 and b = 2 the second line gives y = 2*2 = 4 and the first x = 4+1 = 5.
    SetText(Main(), u"[x] = [y]+[a]\r\n[y] = 2*[b]");
    Main().SetSelection(0, Main().GetTextLength(), false);
    ASSERT_TRUE(Focus(&Main()));
    // One script for each dialog, in the order they open: first the settings, then the solver
    // dialog, whose OK is pressed once the run has ended.
    ScriptedDialogs dialogs(
        {{Fill({"x", "", "T1", "a = 1\nb = 2", false, true}), PressStep(wxID_OK)}, {RunEnded, PressStep(wxID_OK)}});
    Solve();
    EXPECT_EQ(dialogs.m_Results, (std::vector<int>{wxID_OK, wxID_OK}));
    // The definitions reached the solver in front of the lines; the solved
    // lines are gone, the heading and the result stand in their place.
    EXPECT_EQ(Lines(Main()), " T1 (a = 1,b = 2)\r\n[x] = 5\r\n");
    FormatStrObj heading;
    // Reads the raw line, codes included, since Lines() would not show the formatting.
    Main().GetLineText(0, heading);
    ASSERT_GE(heading.Length(), 3u);
    EXPECT_EQ(heading.View()[0], u'\x0C');
    EXPECT_EQ(heading.View()[1], 113); // bold at its own size
    // The code before has bit 0x40 set (113 = 64+49), which means that a size unit follows it;
    // this is that unit.
    EXPECT_EQ(heading.View()[2], 12);
    // The inserted lines are selected.
    int from = 0;
    int to = 0;
    Main().GetSelection(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Main().LineStart(2));

    // The settings are stored under their name; template 0 keeps no name.
    AuflVorlageObj& templates = Data().m_SolveTemplates;
    // Template 0, which holds the last used settings, and the new "T1" behind it.
    ASSERT_EQ(templates.Count(), 2);
    auto named = ++templates.begin();
    EXPECT_EQ(U8(named->m_Name), "T1");
    // The label is stored as typed, without the brackets it has in the text.
    EXPECT_EQ(U8(named->m_ErgStr), "x");
    EXPECT_EQ(named->m_ParamList.Count(), 2);
    EXPECT_EQ(U8(templates.begin()->m_Name), "");
    EXPECT_TRUE(m_View->GetDocument()->IsModified());
}

TEST_F(TKVViewSolverTest, NamedSettingsAreSavedWithTheDocument)
{
    SetText(Main(), u"[x] = 2*[a]");
    ScriptedDialogs dialogs(
        {{Fill({"x", "a", "Mine", "a = 0.5", true, false}), PressStep(wxID_OK)}, {RunEnded, PressStep(wxID_OK)}});
    Solve();
    TempDir dir;
    const wxString path = dir.File("solved.rud");
    ASSERT_TRUE(m_View->GetDocument()->OnSaveDocument(path));
    // The first document is closed before the file is opened again, so the templates below can
    // only come from the file.
    CloseFirst();
    wxDocument* reopened = m_Manager->CreateDocument(path, wxDOC_SILENT);
    ASSERT_NE(reopened, nullptr);
    const AuflVorlageObj& templates = wxDynamicCast(reopened, TKVDocument)->m_SolveTemplates;
    ASSERT_EQ(templates.Count(), 2);
    const AuflVorlageStruct& mine = *++templates.begin();
    EXPECT_EQ(U8(mine.m_Name), "Mine");
    EXPECT_EQ(U8(mine.m_KeepStr), "a");
    ASSERT_EQ(mine.m_ParamList.Count(), 1);
    EXPECT_EQ(U8(*mine.m_ParamList.begin()), "a = 0.5");
    // The append check box comes back from the file as this value.
    EXPECT_EQ(mine.m_Append, UmformenData::kAppendResult);
}

TEST_F(TKVViewSolverTest, AppendingKeepsTheSolvedLinesAndWritesOnlyTheResults)
{
    // Putting y = 2*a into the first line gives x = 2*a+1. The label a may remain because it is
    // named as one to keep; y was only an intermediate step and gets no line of its own.
    SetText(Main(), u"[x] = [y]+1\r\n[y] = 2*[a]");
    Main().SetSelection(0, Main().GetTextLength(), false);
    ScriptedDialogs dialogs(
        {{Fill({"x", "a", "", "", true, false}), PressStep(wxID_OK)}, {RunEnded, PressStep(wxID_OK)}});
    Solve();
    EXPECT_EQ(Lines(Main()), "[x] = [y]+1\r\n[y] = 2*[a]\r\n[x] = 2*[a]+1\r\n");
    EXPECT_EQ(Data().m_SolveTemplates.Count(), 1); // no name: only template 0
    EXPECT_EQ(U8(Data().m_SolveTemplates.begin()->m_KeepStr), "a");
    // The typed labels entered their histories.
    ASSERT_EQ(Data().m_ResultHistory.m_Count, 1u);
    EXPECT_EQ(U8(Data().m_ResultHistory.m_Items[0]), "x");
}

TEST_F(TKVViewSolverTest, SingleStepWaitsForOkBeforeEveryStep)
{
    SetText(Main(), u"[x]+[y] = 3\r\n[x]-[y] = 1");
    Main().SetSelection(0, Main().GetTextLength(), false);
    // Collects the solver dialog's listing at each pause, before OK starts the next step.
    std::vector<std::string> shown;
    ScriptedDialogs dialogs(
        {{Fill({"x", "", "", "", false, false, true}), PressStep(wxID_OK)}, {[&shown](wxDialog& dialog) {
             // In single-step mode this is true at every pause, not just at the end: no step is
             // running and OK is enabled.
             if (!RunEnded(dialog))
                 return false;
             auto& solver = dynamic_cast<TKVSolverDlg&>(dialog);
             shown.push_back(U8(Text(*solver.GetEditor())));
             ScriptedDialogs::Press(dialog, wxID_OK);
             // Returning false keeps this step in place, so it is asked again at the next pause.
             // The OK after the last step closes the dialog, and the script ends with it.
             return false; // the OK after the last step ends the run
         }}});
    Solve();
    EXPECT_EQ(dialogs.m_Results, (std::vector<int>{wxID_OK, wxID_OK}));
    // At least the list of equations, the elimination of y and the solution for x. The ASSERT also
    // guards the indexes below.
    ASSERT_GE(shown.size(), 3u);
    // Before the first OK only the equations are listed.
    EXPECT_EQ(shown[0], " Equations to solve:\r\n[x]+[y]=3\r\n[x]-[y]=1\r\n");
    EXPECT_NE(shown[1].find(" Elimination in progress...\r\n Eliminated label [y]"), std::string::npos) << shown[1];
    EXPECT_NE(shown.back().find(" Solved for -> [x] :\r\n[x]=2\r\n"), std::string::npos) << shown.back();
    // Adding the two equations gives 2*x = 4, so x = 2. No heading precedes it, as the comment box
    // was off.
    EXPECT_EQ(Lines(Main()), "[x] = 2\r\n");
}

TEST_F(TKVViewSolverTest, AFailedOrCancelledSolveWritesNothing)
{
    struct Case {
        const char16_t* text;
        int button; // pressed once the run has ended
    } cases[] = {
        {u"[x]*0 = 1", wxID_CANCEL}, // an error: only Cancel is left
        {u"[x] = [y]+1\r\n[y] = 2*[a]", wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SetText(Main(), c.text);
        Main().SetSelection(0, Main().GetTextLength(), false);
        const std::string before = Lines(Main());
        // Cleared after SetText(), whose edit sets the flag, so that the check after Solve() sees
        // only what the command did.
        m_View->GetDocument()->Modify(false);
        std::string error;
        ScriptedDialogs dialogs({{Fill({"x", "", "", "", false, false}), PressStep(wxID_OK)},
                                 {[&error](wxDialog& dialog) {
                                      auto& solver = dynamic_cast<TKVSolverDlg&>(dialog);
                                      // Not RunEnded(): the first case ends in an error with OK
                                      // disabled, and waiting for OK would never finish.
                                      if (solver.IsStepRunning())
                                          return false;
                                      // Copied while the dialog is open, for its editor is not
                                      // available after Solve() returns.
                                      error = U8(Text(*solver.GetEditor()));
                                      return true;
                                  },
                                  PressStep(c.button)}});
        Solve();
        // The settings were accepted; it is the solver dialog that was cancelled, in both cases.
        EXPECT_EQ(dialogs.m_Results, (std::vector<int>{wxID_OK, wxID_CANCEL}));
        EXPECT_EQ(Lines(Main()), before + "\r\n"); // only the empty line after the text
        EXPECT_TRUE(m_View->GetDocument()->IsModified());
        // Compared as a string view, since comparing the pointers would compare addresses and not
        // the text. Only this case has an error to look for.
        if (std::u16string_view(c.text) == u"[x]*0 = 1") {
            EXPECT_NE(error.find("Error during isolation of -> [x]"), std::string::npos) << error;
        }
    }
}

TEST_F(TKVViewSolverTest, ResultsMovedToTheMainEditorGoAfterItsTextAndCutNothing)
{
    SetText(Main(), u"f = 1\r\ng = 2");
    TKVEquationsControl* window = Equations(u"[x] = [y]+1\r\n[y] = 2*[a]");
    TKVChildEdit* inner = window->GetEditor();
    inner->SetSelection(0, inner->GetTextLength(), false);
    // The solve works on the editor that has the focus, here the one in the equations window. Only
    // then does the question about the function editor come up.
    ASSERT_TRUE(Focus(inner));
    const std::string equationsBefore = Lines(*inner);

    // The cases run in order on the same two editors. Yes adds the result to the main text and
    // leaves the equations standing, although appending is off. No replaces the equations, so the
    // main text expected there is still the one left by the first case.
    struct Case {
        int answer;
        std::string main;
        std::string equations;
    } cases[] = {
        {wxYES, "f = 1\r\ng = 2\r\n[x] = 2*[a]+1\r\n", equationsBefore + "\r\n"},
        {wxNO, "f = 1\r\ng = 2\r\n[x] = 2*[a]+1\r\n", "[x] = 2*[a]+1\r\n"},
    };
    for (const Case& c : cases) {
        // Answers the one question of this pass with the case's button.
        RecordingMessages messages({c.answer});
        ScriptedDialogs dialogs(
            {{Fill({"x", "a", "", "", false, false}), PressStep(wxID_OK)}, {RunEnded, PressStep(wxID_OK)}});
        Solve();
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        EXPECT_EQ(messages.m_Shown[0].m_Text,
                  "Insert results in function editor\ninstead of current equations editor "
                  "?\nGraphs can only be computed in function editor !");
        EXPECT_EQ(Lines(Main()), c.main);
        EXPECT_EQ(Lines(*inner), c.equations);
        // The first case has written to the editors, so the equations are selected and focused
        // anew for the next one.
        inner->SetSelection(0, inner->GetTextLength(), false);
        ASSERT_TRUE(Focus(inner));
    }
}

TEST_F(TKVViewSolverTest, DeletingTheEquationsWindowDuringTheSolveIsSafe)
{
    TKVEquationsControl* window = Equations(u"[x] = [y]+1\r\n[y] = 2*[a]");
    TKVChildEdit* inner = window->GetEditor();
    inner->SetSelection(0, inner->GetTextLength(), false);
    ASSERT_TRUE(Focus(inner));
    RecordingMessages messages;
    // The weak reference turns null when the window is destroyed. Despite its name it holds the
    // window for as long as that exists, so "!gone" means that it has been deleted.
    wxWeakRef<wxWindow> gone(window);
    ScriptedDialogs dialogs({{Fill({"x", "a", "", "", false, false}), PressStep(wxID_OK)},
                             {[&gone](wxDialog&) {
                                  wxCommandEvent request(wxEVT_MENU, XRCID("ICM_DELWINDOW"));
                                  // The request goes to the parent, so the event object has to say
                                  // which window is to be deleted.
                                  request.SetEventObject(gone.get());
                                  gone->GetParent()->GetEventHandler()->ProcessEvent(request);
                                  return true;
                              },
                              [&gone](wxDialog& dialog) { return !gone && RunEnded(dialog); }, PressStep(wxID_OK)}});
    // The inner editor is destroyed during this call; neither "inner" nor "window" may be used
    // after it.
    Solve();
    EXPECT_FALSE(gone);
    EXPECT_EQ(dialogs.m_Results, (std::vector<int>{wxID_OK, wxID_OK}));
    // The worker solved its own copy; the results go after the main text.
    EXPECT_EQ(Lines(Main()), "[x] = 2*[a]+1\r\n");
    // With the equations window gone there is no choice of target left, so no question is asked.
    EXPECT_TRUE(messages.m_Shown.empty());
}

TEST_F(TKVViewSolverTest, CancelledSettingsMarkTheDocumentOnlyWhenTheyChangedIt)
{
    // A reference to the document's own list: the loop below sees through it what each cancelled
    // dialog has changed.
    AuflVorlageObj& templates = Data().m_SolveTemplates;
    templates.Add();
    templates.Current().m_Name = RVPStr(u"T1");
    templates.Current().m_ErgStr = RVPStr(u"[t]");
    templates.First();
    SetText(Main(), u"[x] = 1");

    const ScriptedDialogs::Step chooseT1 = [](wxDialog& dialog) {
        // Entry 0 of the box is "T1", because the nameless template 0 is not listed. Choosing it
        // copies its settings into template 0, which is why "[t]" shows up there even after
        // Cancel.
        dialogtest::Choose(Control<wxComboBox>(dialog, "ID_TEMPLATE"), 0);
        return true;
    };
    // The cases build on each other and must keep their order: the third deletes "T1", so the
    // fourth starts with one template, and "[t]" stays in template 0 from the second case on.
    struct Case {
        const char* what;
        ScriptedDialogs::Script script;
        bool modified;
        int templateCount;
        const char* solveFor; // template 0's afterwards
    } cases[] = {
        {"nothing changed", {PressStep(wxID_CANCEL)}, false, 2, ""},
        {"template chosen", {chooseT1, PressStep(wxID_CANCEL)}, true, 2, "[t]"},
        {"template deleted", {chooseT1, PressStep(XRCID("ID_DELTEMPLATE")), PressStep(wxID_CANCEL)}, true, 1, "[t]"},
        {"label typed",
         {[](wxDialog& dialog) {
              Control<wxComboBox>(dialog, "ID_PARAMETER")->SetValue("[k]");
              return true;
          },
          PressStep(wxID_CANCEL)},
         true,
         1,
         "[t]"}, // only the keep history changed
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the flag tells about this dialog alone and not about the case
        // before.
        m_View->GetDocument()->Modify(false);
        ScriptedDialogs dialogs({c.script});
        Solve();
        EXPECT_EQ(m_View->GetDocument()->IsModified(), c.modified) << c.what;
        EXPECT_EQ(templates.Count(), c.templateCount) << c.what;
        EXPECT_EQ(U8(templates.begin()->m_ErgStr), c.solveFor) << c.what;
        EXPECT_EQ(U8(templates.begin()->m_Name), "") << c.what;
        // Cancelling the settings leaves the text exactly as it was, while a cancel in the solver
        // dialog still leaves an empty line behind.
        EXPECT_EQ(Lines(Main()), "[x] = 1") << c.what;
    }
}

namespace {

// Searches all windows below the view's frame. Null when the panel has not been created or has
// been destroyed; a hidden panel is still found.
TKVInteractiveSolverPanel* FindPanel(TKVView& view)
{
    return wxDynamicCast(view.GetFrame()->FindWindow(XRCID("pnlInteractiveSolver")), TKVInteractiveSolverPanel);
}

// Idle passes until the panel's step has been applied.
void Settle(TKVInteractiveSolverPanel& panel)
{
    wxStopWatch watch;
    // A step is calculated by a worker and applied in an idle pass, so idle time has to be given
    // here. After 20 seconds the loop gives up without a failure of its own; the caller's checks
    // notice it.
    while (panel.IsStepRunning() && watch.Time() < 20000)
        wxTheApp->ProcessIdle();
    // This pass also runs when no step was started, so that anything wrongly queued would show in
    // the text.
    wxTheApp->ProcessIdle();
}

} // namespace

class TKVInteractiveSolverTest : public TKVViewSolverTest {
protected:
    // The command is a toggle: it creates the panel, then hides it, then shows it again. A second
    // call therefore returns the same panel, but hidden.
    TKVInteractiveSolverPanel& OpenPanel()
    {
        wxCommandEvent command(wxEVT_MENU, XRCID("ICM_INTERACTIVESOLVER"));
        m_View->ProcessEvent(command);
        TKVInteractiveSolverPanel* panel = FindPanel(*m_View);
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // An equations window with text whose editor was focused last, its
    // lines from first to last (0-based) selected.
    TKVChildEdit& EquationsEditor(const char16_t* text, int first, int last)
    {
        TKVChildEdit* inner = Equations(text)->GetEditor();
        EXPECT_TRUE(Focus(inner));
        // The panel works on the editor that was focused last, as pressing one of its buttons may
        // take the focus away from the editor.
        EXPECT_EQ(m_View->GetLastFocusedEditor(), inner);
        Select(*inner, first, last);
        return *inner;
    }
    static void Select(TKVEdit& editor, int first, int last)
    {
        const int end = last + 1 < editor.Model().LineCount() ? editor.LineStart(last + 1) - 2 : editor.GetTextLength();
        editor.SetSelection(editor.LineStart(first), end, false);
    }
};

TEST_F(TKVInteractiveSolverTest, TheCommandCreatesThePanelThenHidesAndShowsIt)
{
    // Cleared so that the check below shows that opening the panel sets the flag.
    m_View->GetDocument()->Modify(false);
    TKVInteractiveSolverPanel& panel = OpenPanel();
    EXPECT_EQ(panel.GetParent(), m_View->GetFrame());
    EXPECT_TRUE(panel.IsShown());
    EXPECT_NE(wxDynamicCast(panel.GetExpressionBox(), TKVLabelComboBox), nullptr);
    EXPECT_TRUE(m_View->GetDocument()->IsModified()); // the document lists its open panels
    OpenPanel();
    // Hiding keeps the window: the same object is found again, with its contents.
    EXPECT_EQ(FindPanel(*m_View), &panel);
    EXPECT_FALSE(panel.IsShown());
    OpenPanel();
    EXPECT_TRUE(panel.IsShown());
}

TEST_F(TKVInteractiveSolverTest, AnOpenPanelIsStoredAndOpensAgainWithTheDocument)
{
    OpenPanel();
    TempDir dir;
    const wxString path = dir.File("panel.rud");
    ASSERT_TRUE(m_View->GetDocument()->OnSaveDocument(path));
    // The stored panel must come from the file, so the view that still has it open is closed
    // first.
    CloseFirst();
    wxDocument* reopened = m_Manager->CreateDocument(path, wxDOC_SILENT);
    ASSERT_NE(reopened, nullptr);
    auto* view = wxDynamicCast(reopened->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    view->BuildViewFromDocument(false); // as the document manager's open does
    TKVInteractiveSolverPanel* panel = FindPanel(*view);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
}

TEST_F(TKVInteractiveSolverTest, EachOperationRewritesBothSidesOfTheSelectedLines)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    TKVChildEdit& editor = EquationsEditor(u"\"untouched\"\r\n[a] = [b]\r\n[u]*[c] = [v]+1\r\n[z] = 0", 1, 2);
    // Optimizing is an addition of 0, which leaves only the simplification, and solving uses '='
    // as its operator. The operand is put in parentheses for '*', '/' and '-', but not for '+' and
    // '='. A single backslash in the results is the fraction sign: dividing [u]*[c] by [c] leaves
    // [u].
    struct Case {
        const char* button;
        const char* operand;
        char16_t op;
        const char* lines;
    } cases[] = {
        {"ID_MULTIPLY", "([c])", u'*', "([a]*[c]) = ([b]*[c])\r\n([u]*[c]*[c]) = (([v]+1)*[c])\r\n"},
        {"ID_DIVIDE", "([c])", u'/', "([a]\\[c]) = ([b]\\[c])\r\n[u] = ([v]\\[c]+1\\[c])\r\n"},
        {"ID_ADD", "[c]", u'+', "([a]+[c]) = ([b]+[c])\r\n(([u]+1)*[c]) = ([v]+[c]+1)\r\n"},
        {"ID_SUBTRACT", "([c])", u'-', "([a]-[c]) = ([b]-[c])\r\n(([u]-1)*[c]) = ([v]-[c]+1)\r\n"},
        {"ID_OPTIMIZE", "0", u'+', "[a] = [b]\r\n([u]*[c]) = ([v]+1)\r\n"},
        {"ID_SOLVE", "[c]", u'=', "[a] = [b]\r\n[c] = ([v]+1)\\[u]\r\n"},
    };
    // Typed once for all cases: a press must leave the box as it is, or the operands of the later
    // cases would be wrong.
    panel.GetExpressionBox()->SetValue("[c]");
    for (const Case& c : cases) {
        // Each case starts from the same text, since the one before has rewritten it.
        SetText(editor, u"\"untouched\"\r\n[a] = [b]\r\n[u]*[c] = [v]+1\r\n[z] = 0");
        Select(editor, 1, 2);
        dialogtest::Press(panel, XRCID(c.button));
        // Operand and operator are set by the press itself, before the step has been applied.
        EXPECT_EQ(U8(panel.Data().m_Operand), c.operand) << c.button;
        EXPECT_EQ(panel.Data().m_Operator, c.op) << c.button;
        Settle(panel);
        EXPECT_FALSE(panel.IsStepRunning());
        // The lines around the selection, the quoted one and the last, must come back unchanged.
        EXPECT_EQ(Lines(editor), std::string("\"untouched\"\r\n") + c.lines + "[z] = 0") << c.button;
        // The rewritten lines are selected.
        int from = 0;
        int to = 0;
        editor.GetSelection(from, to);
        EXPECT_EQ(from, editor.LineStart(1)) << c.button;
        EXPECT_EQ(to, editor.LineStart(3)) << c.button;
    }
    // Idle again: Cancel is off, every other control on.
    EXPECT_FALSE(panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled());
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_MULTIPLY"))->IsEnabled());
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_SETCURRENT"))->IsEnabled());
}

TEST_F(TKVInteractiveSolverTest, TheMainEditorIsRefusedWithItsMessage)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    SetText(Main(), u"[a] = [b]");
    // Makes the main editor the last focused one, the only thing that decides which editor the
    // panel takes.
    ASSERT_TRUE(Focus(&Main()));
    RecordingMessages messages;
    panel.GetExpressionBox()->SetValue("[c]");
    dialogtest::Press(panel, XRCID("ID_MULTIPLY"));
    // Gives a step the chance to be applied, so the unchanged text below proves that none was
    // started.
    Settle(panel);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              "Cannot solve equations in function editor!\nSolve equations in equations window!");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    EXPECT_EQ(Lines(Main()), "[a] = [b]");
}

TEST_F(TKVInteractiveSolverTest, SetThenInsertSubstitutesTheCurrentEquation)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    TKVChildEdit& editor = EquationsEditor(u"[P] = [U]*[I]\r\n[U] = [R]*[I]", 0, 1);
    // Insert before any Set writes the lines back unchanged.
    dialogtest::Press(panel, XRCID("ID_INSERT"));
    // Only a line end is added after the last line, which had none.
    EXPECT_EQ(Lines(editor), "[P] = [U]*[I]\r\n[U] = [R]*[I]\r\n");

    Select(editor, 1, 1);
    dialogtest::Press(panel, XRCID("ID_SETCURRENT"));
    auto* current = wxDynamicCast(panel.FindWindow(XRCID("ID_CUREQUATION")), wxTextCtrl);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetValue(), "[U] = [R]*[I]");
    // The right side is kept in parentheses so that it stays one factor wherever it is put in:
    // [U]*[I] becomes ([R]*[I])*[I].
    EXPECT_EQ(U8(panel.CurrentReplacement()), "([R]*[I])");

    Select(editor, 0, 1);
    dialogtest::Press(panel, XRCID("ID_INSERT"));
    // Each [U] in the selected lines is replaced, also the one on the left of the equation it came
    // from. Select just the other lines to keep that equation readable.
    EXPECT_EQ(Lines(editor), "[P] = ([R]*[I])*[I]\r\n([R]*[I]) = [R]*[I]\r\n");
}

TEST_F(TKVInteractiveSolverTest, CancelAndCloseDuringAStepDiscardItsResult)
{
    // Round 0 cancels the step and keeps the panel, round 1 closes the panel.
    for (int close : {0, 1}) {
        TKVInteractiveSolverPanel& panel = OpenPanel();
        // In round 1 the panel is still open from round 0, so OpenPanel() has just hidden it; the
        // second call shows it again.
        if (!panel.IsShown())
            OpenPanel();
        TKVChildEdit& editor = EquationsEditor(u"[a] = [b]", 0, 0);
        panel.GetExpressionBox()->SetValue("[c]");
        dialogtest::Press(panel, XRCID("ID_MULTIPLY"));
        // No idle pass between: the step has not been applied.
        EXPECT_TRUE(panel.IsStepRunning());
        wxWeakRef<wxWindow> alive(&panel);
        dialogtest::Press(panel, close ? wxID_CANCEL : XRCID("ID_BREAK"));
        // The close button may already have destroyed the panel here, and "panel" would then be a
        // dangling reference.
        if (alive) {
            EXPECT_FALSE(panel.IsStepRunning());
        }
        // A result would be applied in an idle pass, and a closed panel is deleted in one, so both
        // checks come after them.
        wxTheApp->ProcessIdle();
        wxTheApp->ProcessIdle();
        EXPECT_EQ(Lines(editor), "[a] = [b]") << close;
        EXPECT_EQ(alive.get() == nullptr, close == 1); // the close button destroys the panel
    }
}

namespace {

// An operation that goes on until the stop code is set, as a long rewrite
// does: every loop of the solver ends once the code is set.
class EndlessSolver : public SolverObj {
public:
    // Both flags belong to the test and are held by reference, so they must outlive the worker's
    // step.
    EndlessSolver(FunctionArrObj* equations, const NumListFormat& format, std::atomic<bool>& entered,
                  std::atomic<bool>& released)
        : SolverObj(equations, RVPStr(), RVPStr(), RVPStr(), 0, format, nullptr, nullptr)
        , m_Entered(entered)
        , m_Released(released)
    {
    }
    void AddTraceTag(std::u16string_view tag) override
    {
        SolverObj::AddTraceTag(tag);
        // The main thread must not be held here, as it has to press Cancel. Once an error code is
        // set the function returns at once, which also keeps m_Released as the first stop left it.
        if (wxThread::IsMain() || ErrorCode() != 0)
            return;
        // Set before the wait: it tells the test that the worker is now inside the step.
        m_Entered = true;
        wxStopWatch watch;
        // Bounded, so that a stop code that never comes makes the test fail after 20 seconds
        // instead of hanging it.
        while (ErrorCode() == 0 && watch.Time() < 20000)
            wxMilliSleep(1);
        // True only if the wait ended through the stop code, not by the time limit or another
        // error.
        m_Released = ErrorCode() == kSolverStopped;
    }

private:
    // Atomic because the worker writes the flags while the main thread reads them.
    std::atomic<bool>& m_Entered;
    std::atomic<bool>& m_Released;
};

} // namespace

TEST_F(TKVInteractiveSolverTest, DuringAStepOnlyCancelAndCloseWorkAndCancelDiscardsIt)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    // Puts the endless solver in place of the panel's own; this has to happen before the press
    // that starts the step.
    panel.SetSolverFactory([&](FunctionArrObj* equations, const NumListFormat& format) {
        return std::make_unique<EndlessSolver>(equations, format, entered, released);
    });
    TKVChildEdit& editor = EquationsEditor(u"[a]+[b] = [c]", 0, 0);
    panel.GetExpressionBox()->SetValue("[a]");
    dialogtest::Press(panel, XRCID("ID_SOLVE")); // isolating [a] takes its time
    wxStopWatch watch;
    // Waits without idle passes, and for less than the solver's 20 seconds, so the step is still
    // being held when the checks begin.
    while (!entered && watch.Time() < 10000)
        wxMilliSleep(1);
    ASSERT_TRUE(entered);
    // An idle pass in the middle of a step must neither end it nor enable the controls.
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(panel.IsStepRunning());
    for (const char* name : {"ID_MULTIPLY", "ID_DIVIDE", "ID_ADD", "ID_SUBTRACT", "ID_OPTIMIZE", "ID_SOLVE",
                             "ID_SETCURRENT", "ID_INSERT", "ID_CUREQUATION"})
        EXPECT_FALSE(panel.FindWindow(XRCID(name))->IsEnabled()) << name;
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled());
    EXPECT_TRUE(panel.FindWindow(wxID_CANCEL)->IsEnabled());

    dialogtest::Press(panel, XRCID("ID_BREAK"));
    EXPECT_FALSE(panel.IsStepRunning());
    // Checked without any wait: the press returns only after the worker has seen the stop code and
    // left its loop.
    EXPECT_TRUE(released);
    wxTheApp->ProcessIdle();
    EXPECT_EQ(Lines(editor), "[a]+[b] = [c]");
    EXPECT_FALSE(panel.FindWindow(XRCID("ID_BREAK"))->IsEnabled());
    EXPECT_TRUE(panel.FindWindow(XRCID("ID_DIVIDE"))->IsEnabled());
}

TEST_F(TKVInteractiveSolverTest, ClosingTheDocumentDuringAStepStopsIt)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    EquationsEditor(u"[a] = [b]", 0, 0);
    panel.GetExpressionBox()->SetValue("[c]");
    dialogtest::Press(panel, XRCID("ID_MULTIPLY"));
    EXPECT_TRUE(panel.IsStepRunning());
    wxWeakRef<wxWindow> alive(&panel);
    // Keeps the close from asking about unsaved changes while the step runs.
    m_View->GetDocument()->Modify(false);
    EXPECT_TRUE(m_Manager->CloseDocuments(true));
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive); // gone with its frame, the worker joined first
}

TEST_F(TKVInteractiveSolverTest, TheExpressionBoxListsTheLabelsOfTheEquationsAtFocus)
{
    TKVInteractiveSolverPanel& panel = OpenPanel();
    // "[c]" is quoted text and "[d" is not closed, so neither is a label. [a] stands outside the
    // selected line, yet it is expected: the whole text is searched.
    EquationsEditor(u"[x] = [b]*\"[c]\"+[B]\r\n[x]+[a] = [d", 0, 0);
    wxComboBox* box = panel.GetExpressionBox();
    box->SetValue("typed");
    // The event is sent by hand, so the first part does not depend on the window really getting
    // the focus.
    wxFocusEvent focus(wxEVT_SET_FOCUS, box->GetId());
    focus.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(focus);
    std::string listed;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        listed += box->GetString(i).utf8_string() + "|";
    // [x] occurs twice but is listed once. The order is that of the character codes, which puts
    // capitals first: [B] before [a].
    EXPECT_EQ(listed, "[B]|[a]|[b]|[x]|");
    // Refilling the list must not lose what the user has typed.
    EXPECT_EQ(box->GetValue(), "typed");

    // A real focus change rebuilds the list from the editor's current text.
    TKVEdit* editor = m_View->GetLastFocusedEditor();
    ASSERT_NE(editor, nullptr);
    SetText(*editor, u"[q] = 1");
    ASSERT_TRUE(Focus(box));
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), "[q]");
}

TEST_F(TKVInteractiveSolverTest, TheLabelEntryDialogInsertsABracketedLabelAtTheCaret)
{
    SetText(Main(), u"[alpha] = 1\r\nf = 2*");
    ASSERT_TRUE(Focus(&Main()));
    const int end = Main().GetTextLength();
    // An empty selection at the end of the text: the caret after "2*", where the label is to go.
    Main().SetSelection(end, end, false);
    wxCommandEvent command(wxEVT_MENU, XRCID("ICM_LABELENTRY"));
    m_View->ProcessEvent(command);
    wxDialog* dialog = m_View->GetLabelEntryDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(dialog->GetId(), 3019);

    // The dialog fills its list when it is activated. The event is sent by hand, as activation by
    // a window manager cannot be relied on in a test.
    wxActivateEvent activate(wxEVT_ACTIVATE, true, dialog->GetId());
    activate.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(activate);
    auto* box = wxDynamicCast(dialog->FindWindow(XRCID("ID_LABEL")), wxComboBox);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetCount(), 2u); // bare names; the main editor brackets "f"
    EXPECT_EQ(box->GetString(0), "alpha");
    EXPECT_EQ(box->GetString(1), "f");
    box->SetValue("alpha");
    dialogtest::Press(*dialog, XRCID("ID_INSERT"));
    // The box holds the bare name and the brackets are added on insertion: "alpha" becomes
    // "[alpha]".
    EXPECT_EQ(Lines(Main()), "[alpha] = 1\r\nf = 2*[alpha]");
    int from = 0;
    int to = 0;
    Main().GetSelection(from, to);
    // The caret stands behind the new label with nothing selected, so the next insertion follows
    // it and does not replace it.
    EXPECT_EQ(from, Main().GetTextLength());
    EXPECT_EQ(to, from);
    EXPECT_TRUE(dialog->IsShown()); // it stays open

    // The same dialog at the next command; Cancel only hides it.
    dialogtest::Press(*dialog, wxID_CANCEL);
    EXPECT_FALSE(dialog->IsShown());
    m_View->ProcessEvent(command);
    // The view keeps one dialog and shows it again rather than creating another.
    EXPECT_EQ(m_View->GetLabelEntryDialog(), dialog);
    EXPECT_TRUE(dialog->IsShown());
}
