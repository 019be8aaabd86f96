// SPDX-License-Identifier: GPL-3.0-or-later
// Macro commands of the view: recording into a file, playing it back step by
// step in another document, repetitions, stepping and sub-macros.
#include "tests/view/DocumentViewHost.h"

#include "base/FontRec.h"
#include "base/KVXmlNode.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDaten.h"
#include "editor/TKVEquationsControl.h"

#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/prntbase.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include <functional>

#include <string>
#include <vector>

using namespace viewtest;

namespace {

/// Answers every modal dialog (the font dialog) with Cancel at once.
class CancelDialogs : public wxModalDialogHook {
public:
    // The hook works exactly as long as the object lives, so a local object in a small scope
    // limits it to the commands sent there.
    CancelDialogs() { Register(); }
    ~CancelDialogs() override { Unregister(); }

protected:
    // A result other than wxID_NONE keeps the dialog from being shown, and ShowModal returns it at
    // once. Without that the test would wait for a user.
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override { }
};

// Fixture for recording and playing macros. The recorder is a single object for the whole program
// and is connected to the windows through KVMacroSink, so each test connects it and cuts it off
// again. Play only starts a macro: its steps are scheduled events, which run in PlayToEnd. What a
// test does between the two, such as closing the view or sending an end command, therefore happens
// before the remaining steps.
class ViewMacro : public DocumentViewHost {
protected:
    void SetUp() override
    {
        PlainSettings();
        DocumentViewHost::SetUp();
        // From here on the steps that windows report reach the recorder; without it a recording
        // would stay empty.
        MyMacroRecorder::InstallAsMacroSink();
    }
    void TearDown() override
    {
        // The set-up is undone in reverse order: the recorder is disconnected before the base
        // takes down its host, so nothing reported during that can reach it.
        KVMacroSink::SetProvider(nullptr);
        DocumentViewHost::TearDown();
    }

    /// Runs the event loop until the recorder stops playing (a bounded
    /// number of turns); true when it stopped.
    static bool PlayToEnd()
    {
        // The limit turns a macro that never ends into a failed check and keeps the test run from
        // hanging.
        for (int turn = 0; turn < 500; ++turn) {
            if (!MyMacroRecorder::Get()->IsPlaying())
                return true;
            // With true, a call made while another Yield is running returns quietly and raises no
            // assertion.
            wxTheApp->Yield(true);
            wxTheApp->ProcessIdle();
        }
        return !MyMacroRecorder::Get()->IsPlaying();
    }

    /// Plays path in view through the play command, answering its file
    /// dialog.
    static void Play(TKVView* view, RecordingMessages& messages, const wxString& path)
    {
        // The command opens its file dialog while it is processed, so the answer must be waiting
        // beforehand. With no answer queued the dialog counts as cancelled.
        messages.m_FileAnswers.push_back(path);
        Command(view, "ICM_PLAYMACRO");
    }

    /// A macro file whose root has the given attributes and whose steps
    /// are the given elements.
    void WriteMacro(const wxString& name, const std::string& rootAttributes, const std::string& steps)
    {
        // Both strings go into the file unchanged, so they have to be well-formed XML. Attribute
        // values need their own quotes.
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kalvora_Macro version=\"1.0\" " +
            rootAttributes + ">" + steps + "</Kalvora_Macro>\n";
        m_Dir.Write(name, text.c_str());
    }

    static int PageBreaks(TKVEdit* editor)
    {
        int count = 0;
        // The model counts its lines from 1, so the last line is LineCount itself.
        for (int line = 1; line <= editor->Model().LineCount(); ++line)
            count += editor->Model().IsPageBreakLine(line) ? 1 : 0;
        return count;
    }

    static int EquationsWindows(TKVView* view)
    {
        int count = 0;
        for (wxWindow* child : view->GetMainEditor()->GetChildren())
            count += wxDynamicCast(child, TKVEquationsControl) != nullptr;
        return count;
    }

    // The macros of a test lie together in this folder. A sub-macro step can then give a bare file
    // name.
    TempDir m_Dir;
};

} // namespace

// A recording of text, a diagram, a graph and a font is saved by the end command and played in a
// fresh document, which must end up with all four. The result is checked in the second document
// only after playback has stopped.
TEST_F(ViewMacro, RecordedDiagramGraphAndFontPlayBackInAnotherDocument)
{
    TKVView* first = NewDocument();
    ASSERT_NE(first, nullptr);
    TKVEditSearch* edit = first->GetMainEditor();
    // Commands and keys are recorded for the focused window, so on a display that gives no focus
    // there is nothing to test.
    if (wxWindow::FindFocus() != edit)
        GTEST_SKIP() << "the display did not give the editor the focus";
    // The font the recording keeps: the dialog is cancelled, so the step
    // carries the editor's font as it is.
    FontRec font;
    TKVView::ReadFontRecord(edit, font);
    font.m_size = 17;
    font.m_style = FontRec::kBold;
    // The font is changed before the recording starts. The second document can therefore get it
    // only from the font step.
    TKVView::ApplyFontRecord(edit, font);

    RecordingMessages messages;
    Command(first, "ICM_RECORDMACRO");
    ASSERT_TRUE(MyMacroRecorder::Get()->IsRecording());
    editortest::Type(edit, u"[f] = 2*x");
    Command(first, "CMD_NEWDIAGRAM");
    // The new diagram may have taken the focus. It goes back to the editor, where the function
    // stands that the new graph is to show.
    ASSERT_TRUE(Focus(edit));
    Command(first, "CMD_NEWGRAPH");
    {
        // The hook ends with this block, so later dialogs are not cancelled by it.
        CancelDialogs cancel;
        Command(first, "ICM_EDITFONT");
    }
    const wxString path = m_Dir.File("macro.xml");
    messages.m_FileAnswers.push_back(path);
    Command(first, "ICM_ENDMACRO");
    ASSERT_EQ(messages.m_Files.size(), 1u);
    const RecordingMessages::FileChoice& save = messages.m_Files[0];
    EXPECT_EQ(save.m_Title, "Select macro name");
    EXPECT_EQ(save.m_DefaultName, "macro.xml");
    EXPECT_EQ(save.m_Extension, "xml");
    EXPECT_EQ(save.m_Wildcard, "*.xml");
    EXPECT_TRUE((save.m_Style & wxFD_SAVE) && (save.m_Style & wxFD_OVERWRITE_PROMPT));
    EXPECT_FALSE(MyMacroRecorder::Get()->IsRecording());
    ASSERT_TRUE(wxFileExists(path));
    ASSERT_NE(first->ActiveDiagram(), nullptr);
    ASSERT_NE(first->ActiveDiagram()->FindGraph(u"f"), nullptr);

    TKVView* second = NewDocument();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->CountDiagrams(), 0);
    Play(second, messages, path);
    EXPECT_EQ(messages.m_Files.back().m_Style & wxFD_OPEN, wxFD_OPEN);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    TKVEditSearch* played = second->GetMainEditor();
    EXPECT_EQ(editortest::Text(*played), u"[f] = 2*x");
    ASSERT_EQ(second->CountDiagrams(), 1);
    const GraphDataObj* graph = second->ActiveDiagram() ? second->ActiveDiagram()->FindGraph(u"f") : nullptr;
    ASSERT_NE(graph, nullptr);
    // The next line reads the point with index 1, so at least two are needed.
    ASSERT_GT(graph->Points(), 1u);
    // The graph was calculated from the replayed text: y must be twice x, as in "[f] = 2*x".
    EXPECT_DOUBLE_EQ(graph->YData()[1].m_re, 2 * graph->XData()[1]);
    EXPECT_EQ(played->GetFont().GetPointSize(), 17);
    EXPECT_EQ(played->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(second->GetFontRecord().m_size, 17);
    EXPECT_FALSE(second->IsPlayingMacro());
}

// Real key presses go through the display here, because an undo key could be noted both by the
// editor and as a menu command. One press must give one step.
TEST_F(ViewMacro, KeyboardUndoIsRecordedOnceAndUndoesWhenPlayed)
{
    TKVView* first = NewDocument();
    ASSERT_NE(first, nullptr);
    TKVEditSearch* edit = first->GetMainEditor();
    if (wxWindow::FindFocus() != edit)
        GTEST_SKIP() << "the display did not give the editor the focus";
    // Waits (a bounded time) for the display to deliver the keys.
    auto until = [](const std::function<bool()>& done) {
        // Keys from the simulator arrive at some later time, so the condition is polled every 5 ms
        // for at most two seconds and tested once more at the end.
        const wxStopWatch watch;
        while (!done() && watch.Time() < 2000) {
            wxMilliSleep(5);
            editortest::Yield();
        }
        return done();
    };

    // Recorded on the fresh line below a line that was there before.
    edit->InsertText(u"[a] = 1\r\n", false, false, false);
    RecordingMessages messages;
    Command(first, "ICM_RECORDMACRO");
    ASSERT_TRUE(MyMacroRecorder::Get()->IsRecording());
    wxUIActionSimulator keys;
    keys.Text("QQ");
    ASSERT_TRUE(until([&] { return editortest::Text(*edit) == u"[a] = 1\r\nQQ"; }));
    keys.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(until([&] { return editortest::Text(*edit) == u"[a] = 1\r\n"; })) << "Ctrl+Z";
    // The insert, the selection it left and the undo, once each.
    std::vector<std::string> steps;
    for (const KVXmlNode* step = MyMacroRecorder::Get()->GetRoot()->GetChildren(); step; step = step->GetNext())
        steps.push_back(ToWxString(step->GetName()).utf8_string());
    // Two keys make one insert step. The insert stays in the recording although it was undone,
    // since playback needs something for the undo to act on.
    EXPECT_EQ(steps, (std::vector<std::string>{"CMD_EDITINSERT", "CMD_SETEDITSELECTION", "wxID_UNDO"}));
    const wxString path = m_Dir.File("undo.xml");
    messages.m_FileAnswers.push_back(path);
    Command(first, "ICM_ENDMACRO");
    ASSERT_TRUE(wxFileExists(path));

    // Played on the fresh line of another document: what it typed there is
    // undone, the line above stays.
    TKVView* second = NewDocument();
    ASSERT_NE(second, nullptr);
    TKVEditSearch* played = second->GetMainEditor();
    // The other document has a different first line, so text left over from the first would be
    // noticed.
    played->InsertText(u"[b] = 2\r\n", false, false, false);
    Play(second, messages, path);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    EXPECT_EQ(editortest::Text(*played), u"[b] = 2\r\n");
    // It did type there: redone, the letters come back on that line.
    ASSERT_TRUE(Command(second, "wxID_REDO"));
    EXPECT_EQ(editortest::Text(*played), u"[b] = 2\r\nQQ");
}

TEST_F(ViewMacro, EndingARecordingWithoutANameDiscardsIt)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    RecordingMessages messages;
    Command(view, "ICM_RECORDMACRO");
    Command(view, "CMD_NEWDIAGRAM");
    Command(view, "ICM_ENDMACRO"); // the file dialog is cancelled
    EXPECT_EQ(messages.m_Files.size(), 1u);
    EXPECT_FALSE(MyMacroRecorder::Get()->IsRecording());
    // Cancelling the file dialog does not keep the recording for a second try: the tree of
    // recorded steps is gone.
    EXPECT_EQ(MyMacroRecorder::Get()->GetRoot(), nullptr);
    EXPECT_TRUE(messages.m_Shown.empty());
}

// The repeat count gives the runs after the first, so 2 means three runs of two steps and 6
// diagrams. A negative count is taken as none. Stepping asks once for each step, so one repetition
// with stepping gives 2 runs * 2 steps = 4 prompts.
TEST_F(ViewMacro, RepetitionsAndSteppingFollowTheMacrosRoot)
{
    struct Case {
        const char* root;
        int diagrams;
        size_t prompts;
    };
    const Case cases[] = {
        {"", 2, 0},
        {"repeatcount=\"2\"", 6, 0}, // three runs in all
        {"repeatcount=\"-3\"", 2, 0},
        {"stepping=\"1\"", 2, 2},
        {"repeatcount=\"1\" stepping=\"1\"", 4, 4},
    };
    for (const Case& c : cases) {
        TKVView* view = NewDocument();
        ASSERT_NE(view, nullptr);
        WriteMacro("repeat.xml", c.root, "<CMD_NEWDIAGRAM window=\"1000\"/><CMD_NEWDIAGRAM/>");
        // A new object for each case, so the number of prompts starts at zero again.
        RecordingMessages messages;
        Play(view, messages, m_Dir.File("repeat.xml"));
        ASSERT_TRUE(PlayToEnd()) << c.root;
        EXPECT_EQ(view->CountDiagrams(), c.diagrams) << c.root;
        ASSERT_EQ(messages.m_Shown.size(), c.prompts) << c.root;
        for (const RecordingMessages::Shown& shown : messages.m_Shown) {
            EXPECT_EQ(shown.m_Text, "Press OK for next step");
            EXPECT_EQ(shown.m_Caption, "Message");
        }
        // Without the modified mark the document closes without a question, and idle processing
        // then removes its frame before the next case.
        view->GetDocument()->Modify(false);
        m_Manager->CloseDocument(view->GetDocument(), true);
        wxTheApp->ProcessIdle();
    }
}

TEST_F(ViewMacro, ASubMacroPlaysOneLevelDeepOnly)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    // main: diagram, sub (page break, nested sub, page break), missing sub,
    // diagram. The nested sub-macro and the missing file are refused and
    // playback goes on after each.
    WriteMacro("main.xml", "",
               "<CMD_NEWDIAGRAM/><ICM_SUBMACRO>sub.xml</ICM_SUBMACRO>"
               "<ICM_SUBMACRO>missing.xml</ICM_SUBMACRO><CMD_NEWDIAGRAM/>");
    // The nested step stands between the two page breaks. Both breaks are needed to show that the
    // sub-macro goes on after the refusal.
    WriteMacro("sub.xml", "", "<CMD_PAGEBREAK/><ICM_SUBMACRO>nested.xml</ICM_SUBMACRO><CMD_PAGEBREAK/>");
    WriteMacro("nested.xml", "", "<CMD_NEWEQUATIONS/>");
    RecordingMessages messages;
    Play(view, messages, m_Dir.File("main.xml"));
    ASSERT_TRUE(PlayToEnd());
    // The first and the last step of the main macro each add a diagram, so 2 means that it ran to
    // its end.
    EXPECT_EQ(view->CountDiagrams(), 2);
    EXPECT_EQ(PageBreaks(view->GetMainEditor()), 2);
    // The nested macro would have added an equations window; none means that it did not run at
    // all.
    EXPECT_EQ(EquationsWindows(view), 0);
    // The messages come in playing order: the nested file is refused inside the sub-macro, before
    // the main macro reaches the missing one.
    ASSERT_EQ(messages.m_Shown.size(), 2u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading macro!");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "nested.xml");
    EXPECT_EQ(messages.m_Shown[1].m_Text, "Error reading macro!");
    EXPECT_EQ(messages.m_Shown[1].m_Caption, "missing.xml");
}

// A macro file is input from outside, so a step counts only if its command is one that windows
// record. The others are skipped without a message, and the diagram at the end shows that the
// macro went on.
TEST_F(ViewMacro, OnlyRecordableCommandsArePlayed)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    // Commands no window records (here: starting a recording, a preview,
    // closing) are passed over; the rest of the macro runs.
    WriteMacro("strange.xml", "",
               "<ICM_RECORDMACRO/><wxID_PREVIEW/><wxID_CLOSE/><ICM_MACRO/><NOT_A_COMMAND/>"
               "<CMD_NEWDIAGRAM/>");
    RecordingMessages messages;
    Play(view, messages, m_Dir.File("strange.xml"));
    ASSERT_TRUE(PlayToEnd());
    EXPECT_FALSE(MyMacroRecorder::Get()->IsRecording());
    EXPECT_EQ(view->CountDiagrams(), 1);
    // The close step was not carried out, so the document is still there.
    EXPECT_EQ(m_Manager->GetDocumentsVector().size(), 1u);
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(wxDynamicCast(window, wxPreviewFrame), nullptr);
}

// Three files give no steps: a root without children, XML whose elements are never closed, and a
// file that does not exist. Each must be refused with one message before any playing starts.
TEST_F(ViewMacro, AFileWithoutStepsIsRefused)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    WriteMacro("empty.xml", "", "");
    m_Dir.Write("broken.xml", "<Kalvora_Macro><CMD_NEWDIAGRAM>");
    for (const char* name : {"empty.xml", "broken.xml", "absent.xml"}) {
        RecordingMessages messages;
        Play(view, messages, m_Dir.File(name));
        ASSERT_EQ(messages.m_Shown.size(), 1u) << name;
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading macro!");
        // The caption is the full path from the file dialog. For a sub-macro it is the name as
        // written in the step.
        EXPECT_EQ(messages.m_Shown[0].m_Caption, m_Dir.File(name));
        EXPECT_FALSE(MyMacroRecorder::Get()->IsPlaying());
        EXPECT_EQ(view->CountDiagrams(), 0);
    }
}

TEST_F(ViewMacro, PlaybackEndsWhenItsViewCloses)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    // The macro would run 51 times, so it is far from its end when the view closes after one turn
    // of the event loop.
    WriteMacro("long.xml", "repeatcount=\"50\"", "<CMD_NEWDIAGRAM/>");
    RecordingMessages messages;
    Play(view, messages, m_Dir.File("long.xml"));
    ASSERT_TRUE(MyMacroRecorder::Get()->IsPlaying());
    wxTheApp->Yield(true); // a step or two
    view->GetDocument()->Modify(false);
    ASSERT_TRUE(m_Manager->CloseDocument(view->GetDocument(), true));
    // The recorder must stop with the view and not only at the next step, so this is checked
    // before the event loop runs again.
    EXPECT_FALSE(MyMacroRecorder::Get()->IsPlaying());
    // The scheduled step finds no view and does nothing; a new document
    // gets no diagrams from the old macro.
    TKVView* next = NewDocument();
    ASSERT_NE(next, nullptr);
    // A few turns give a step that was still scheduled the chance to run, which would show as a
    // diagram in the new document.
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    EXPECT_EQ(next->CountDiagrams(), 0);
    // A new recording can start only if the recorder has let go of the old playback.
    Command(next, "ICM_RECORDMACRO");
    EXPECT_TRUE(MyMacroRecorder::Get()->IsRecording());
}

TEST_F(ViewMacro, AReplayedDeleteRemovesTheNamedWindowWithoutAsking)
{
    m_Settings.m_options = 0x40; // confirm deletions of embedded windows
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    view->NewDiagram();
    view->NewDiagram();
    // The macro names its target by id, so the numbers must be settled first: the second diagram
    // is 2002.
    view->RenumberChildren();
    ASSERT_EQ(view->CountDiagrams(), 2);
    // The pointers are kept for comparison. After the macro the second one belongs to a destroyed
    // window and must not be followed.
    const std::vector<TKVGraphControl*> before = view->DiagramWindows();
    ASSERT_EQ(before[1]->GetId(), 2002);
    // The second diagram goes; a step naming no window deletes nothing.
    WriteMacro("delete.xml", "", "<CMD_DELWINDOW window=\"2002\"/><CMD_DELWINDOW window=\"2099\"/>");
    RecordingMessages messages;
    Play(view, messages, m_Dir.File("delete.xml"));
    ASSERT_TRUE(PlayToEnd());
    // Let a delete that was queued by the last step be carried out before the windows are counted.
    Yield();
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    const std::vector<TKVGraphControl*> after = view->DiagramWindows();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], before[0]);
}

// An end command gives up the current run only. With one repetition pending, the first end starts
// that second run, which adds 1 diagram, and a second end stops this run too and leaves 0.
TEST_F(ViewMacro, EndingAPlaybackStartsAPendingRepetitionFirst)
{
    struct Case {
        const char* root;
        int ends; // end commands before the first step runs
        int diagrams;
    };
    const Case cases[] = {
        {"", 1, 0},
        {"repeatcount=\"1\"", 1, 1},
        {"repeatcount=\"1\"", 2, 0},
    };
    for (const Case& c : cases) {
        TKVView* view = NewDocument();
        ASSERT_NE(view, nullptr);
        WriteMacro("end.xml", c.root, "<CMD_NEWDIAGRAM/>");
        RecordingMessages messages;
        Play(view, messages, m_Dir.File("end.xml"));
        // The commands follow the start with no turn of the event loop between them, so no step
        // has run yet.
        for (int i = 0; i < c.ends; ++i)
            Command(view, "ICM_ENDMACRO");
        ASSERT_TRUE(PlayToEnd());
        EXPECT_EQ(view->CountDiagrams(), c.diagrams) << c.root << " " << c.ends;
        // Ending a playback asks for no file.
        EXPECT_EQ(messages.m_Files.size(), 1u);
        view->GetDocument()->Modify(false);
        m_Manager->CloseDocument(view->GetDocument(), true);
        wxTheApp->ProcessIdle();
    }
}

TEST_F(ViewMacro, MacroMenuStatesFollowTheRecorder)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    // A new update event is not enabled until a handler says so, so a true result means that the
    // view answered.
    auto enabled = [view](const char* name) {
        wxUpdateUIEvent event(XRCID(name));
        view->ProcessEvent(event);
        return event.GetEnabled();
    };
    EXPECT_TRUE(enabled("ICM_RECORDMACRO"));
    EXPECT_TRUE(enabled("ICM_PLAYMACRO"));
    EXPECT_FALSE(enabled("ICM_ENDMACRO"));
    Command(view, "ICM_RECORDMACRO");
    EXPECT_FALSE(enabled("ICM_RECORDMACRO"));
    EXPECT_FALSE(enabled("ICM_PLAYMACRO"));
    EXPECT_TRUE(enabled("ICM_ENDMACRO"));
    RecordingMessages messages;
    // No file answer is queued, so the dialog is cancelled and the recording dropped. The recorder
    // is then free to play.
    Command(view, "ICM_ENDMACRO");
    WriteMacro("one.xml", "", "<CMD_NEWDIAGRAM/>");
    Play(view, messages, m_Dir.File("one.xml"));
    // Checked right after the start, before any step has run: playing blocks a new recording and a
    // second playback, and leaves the end command open.
    EXPECT_FALSE(enabled("ICM_RECORDMACRO"));
    EXPECT_FALSE(enabled("ICM_PLAYMACRO"));
    EXPECT_TRUE(enabled("ICM_ENDMACRO"));
    ASSERT_TRUE(PlayToEnd());
    EXPECT_TRUE(enabled("ICM_RECORDMACRO"));
    EXPECT_FALSE(enabled("ICM_ENDMACRO"));
}

// A diagram step finds its target by the window id and not by which diagram is active. A step that
// the diagram refuses ends the macro, unlike a refused sub-macro, after which playback goes on.
TEST_F(ViewMacro, DiagramStepsReachTheNamedDiagramAndARefusedStepStopsThePlayback)
{
    TKVView* view = NewDocument();
    ASSERT_NE(view, nullptr);
    view->NewDiagram();
    view->NewDiagram();
    view->RenumberChildren();
    const std::vector<TKVGraphControl*> diagrams = view->DiagramWindows();
    ASSERT_EQ(diagrams.size(), 2u);
    // The second diagram's legend goes on top ("checked" is the command's
    // state); a graph the diagram lacks stops the macro before its last step.
    WriteMacro("diagram.xml", "",
               "<CMD_LEGENDONTOP window=\"2002\" checked=\"1\"/>"
               "<CMD_SELECTGRAPH window=\"2001\" index=\"7\"/><CMD_NEWDIAGRAM/>");
    RecordingMessages messages;
    Play(view, messages, m_Dir.File("diagram.xml"));
    ASSERT_TRUE(PlayToEnd());
    // The flag is one bit of m_AutoMode. Looking at both diagrams shows that the step reached 2002
    // and left 2001 alone.
    EXPECT_EQ(diagrams[0]->m_DiagData.m_AutoMode & DiagDataBaseObj::kLegendOnTop, 0);
    EXPECT_NE(diagrams[1]->m_DiagData.m_AutoMode & DiagDataBaseObj::kLegendOnTop, 0);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading macro!");
    // Still the two diagrams from the start: the last step would have added a third.
    EXPECT_EQ(view->CountDiagrams(), 2);
    EXPECT_FALSE(view->IsPlayingMacro());
}
