// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's commands under Xvfb: their update rules, the context menu,
// recording into a macro and playing macro files back, damaged ones included.
#include "tests/support/EditorWindowSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include "app/services/KVMacroSink.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"
#include "embed/GripEvents.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <vector>

using namespace editortest;

namespace {

// Drives real TKVEdit windows inside a frame with menu, key, mouse and update events, then checks
// their text, selection, flags and the macro steps they record. Every test starts with a new frame
// and a reset recorder installed as the macro sink. Playback tests record in one editor or write a
// macro by hand, load the file and run it through Play(), which sends a step to the window whose
// id it names. Editors that matter to a macro therefore carry fixed ids, 1000 unless a test needs
// two at once.
class EditorCommands : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "commands", wxDefaultPosition, wxSize(640, 420));
        // Sits at y 360, below the 350 pixels an editor from Make() takes, and is a child of the
        // frame, which deletes it.
        m_other = new TKVEdit(m_frame, 1001, wxPoint(0, 360), wxSize(600, 40), 0, "KV-Edit", ZahlFormatObj(), 1);
        m_frame->Show();
        Yield();
        // The recorder is shared by the whole process, so what an earlier test left in it has to
        // go before this test records or plays.
        MyMacroRecorder::ResetForTesting();
        MyMacroRecorder::InstallAsMacroSink();
    }
    void TearDown() override
    {
        // The provider goes first, so the sink no longer leads to the recorder while that is reset
        // and while the frame takes its editors down.
        KVMacroSink::SetProvider(nullptr);
        MyMacroRecorder::ResetForTesting();
        // Destroy() on a top-level window only schedules the deletion. The Yield() after it gives
        // the pending work a turn before the next test builds its frame.
        m_frame->Destroy();
        Yield();
    }
    // The frame owns the editor, so the pointer is never deleted by hand. Two editors alive in one
    // test need different ids, because recorded steps and Play() tell windows apart by id alone.
    TKVEdit* Make(int mode, int id = 1000)
    {
        return new TKVEdit(m_frame, id, wxPoint(0, 0), wxSize(600, 350), 0, "KV_Edit_Search", ZahlFormatObj(), mode);
    }
    // Positions are column first, counted from 0, then line, counted from 1: {2, 1} stands before
    // the third character of the first line. The selection is set on the model directly, without
    // any key or mouse event, so the view has to be refreshed afterwards.
    static void Load(TKVEdit& edit, const char16_t* text, TextPos anchor, TextPos caret)
    {
        edit.InsertText(RVPStr(text), false, false, false);
        edit.Model().Selection().Assign(anchor, caret, false);
        edit.RefreshView(false);
    }
    // ProcessEvent() runs the handlers before it returns, so callers can check the result at once.
    // A command the target does not handle climbs to its parents, up to the frame.
    static void Menu(wxWindow* target, int id, int checked = 0)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }
    /// Plays the loaded macro as the document view does: each step a menu
    /// command with the step as client data, sent to the window it names.
    void Play(TKVEdit& target)
    {
        MyMacroRecorder* recorder = MyMacroRecorder::Get();
        // CurrentCommand() gives the first step of the loaded macro and NextCommand() moves on; a
        // null pointer means the steps have run out.
        for (KVXmlNode* step = MyMacroRecorder::CurrentCommand(); step; step = recorder->NextCommand()) {
            int id = 0;
            wxWindow* window = &target;
            // A step without a window attribute, or with the target's own id, stays with the
            // target. So does one whose id matches no window below the target.
            if (MyMacroRecorder::GetIntProperty(step->GetProperties(), "window", id) && id != target.GetId())
                if (wxWindow* found = wxWindow::FindWindowById(id, &target))
                    window = found;
            wxCommandEvent event(wxEVT_MENU, MyMacroRecorder::CommandIdOf(step));
            // The client data is how the handler reaches the step's attributes and text. The
            // pointer belongs to the recorder's tree and is only lent for the call.
            event.SetClientData(step);
            event.SetEventObject(window);
            int checked = 0;
            MyMacroRecorder::GetIntProperty(step->GetProperties(), "checked", checked);
            event.SetInt(checked);
            window->GetEventHandler()->ProcessEvent(event);
            // A handler that refuses its step ends the playback. The remaining steps must then not
            // be sent, and FinishMacro() is skipped because playing is already over.
            if (!recorder->IsPlaying())
                return;
        }
        recorder->FinishMacro();
    }
    /// Ends the recording into a macro file, closes source and plays the
    /// file into a new document editor, which holds text (if any) first.
    TKVEdit* ReplayInNewEditor(TKVEdit* source, const char16_t* text = u"", TextPos anchor = {0, 1},
                               TextPos caret = {0, 1})
    {
        // Lives until the function returns, so the macro file is there for writing, loading and
        // playing.
        TempDir dir;
        EXPECT_TRUE(MyMacroRecorder::Get()->FinishMacro(dir.File("macro.xml")));
        // The source goes before Make() creates the target, since both use id 1000 and the
        // recorded steps must find only one such window. Callers have to read what they need from
        // the source beforehand.
        source->Destroy();
        TKVEdit* target = Make(4);
        // Text that a test loaded before it started recording is in no step, so the target needs
        // the same text and selection to start from.
        if (*text)
            Load(*target, text, anchor, caret);
        EXPECT_TRUE(MyMacroRecorder::Get()->LoadMacro(dir.File("macro.xml")));
        Play(*target);
        return target;
    }
    std::vector<std::string> StepNames()
    {
        // Reads the recorder's live tree in recording order, so it works in the middle of a
        // recording. A missing root gives an empty list.
        std::vector<std::string> names;
        KVXmlNode* root = MyMacroRecorder::Get()->GetRoot();
        for (KVXmlNode* step = root ? root->GetChildren() : nullptr; step; step = step->GetNext())
            names.push_back(ToWxString(step->GetName()).utf8_string());
        return names;
    }

    wxFrame* m_frame = nullptr;
    TKVEdit* m_other = nullptr; ///< takes the focus when the editor should not have it
};

// ---- Update rules ------------------------------------------------------------

struct RuleCase {
    const char* command;
    int mode;
    bool focused;
    const char16_t* text;
    TextPos anchor;
    TextPos caret;
    // Replaces the editor's own flags completely: a flag not named here is switched off, even if a
    // new editor has it on.
    int flags; ///< display flags
    // The character is typed after the text is loaded, because loading alone leaves nothing to
    // undo, as the wxID_UNDO row without typing shows.
    bool typed; ///< one character typed, so there is something to undo
    bool enabled;
    bool checked;
};

// The stock commands named here map to wxWidgets' own constants. Other names go through XRCID(),
// which returns the same number for the same name throughout the process, so the ids match those
// the editor uses without a resource file being loaded.
int IdOf(const char* name)
{
    const std::string n(name);
    if (n == "wxID_COPY")
        return wxID_COPY;
    if (n == "wxID_CUT")
        return wxID_CUT;
    if (n == "wxID_UNDO")
        return wxID_UNDO;
    if (n == "wxID_REDO")
        return wxID_REDO;
    return XRCID(name);
}

TEST_F(EditorCommands, UpdateRulesEnableAndCheckAsTheTableSays)
{
    constexpr int kDefault = TKVEdit::kFractionView | TKVEdit::kMarkLabels;
    // An anchor equal to the caret means no selection: copying "x+1" with both at {0, 1} is
    // disabled, while {1, 1} to {2, 1} selects the "+" and enables cutting. Enabled and checked
    // are independent. With only kMarkLabels set, CMD_MARKLABELS is greyed out but keeps its check
    // mark, whereas CMD_SHOWALLBRACKETS loses both when the fraction view is off.
    const RuleCase cases[] = {
        {"wxID_COPY", 4, true, u"x+1", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"wxID_COPY", 4, false, u"x+1", {0, 1}, {3, 1}, kDefault, false, true, false},
        {"wxID_CUT", 4, true, u"x+1", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"wxID_CUT", 2, true, u"x+1", {1, 1}, {2, 1}, kDefault, false, true, false},
        {"CMD_COPYBRACKETS", 4, true, u"x+1", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"CMD_COPYBRACKETS", 1, true, u"x+1", {3, 1}, {0, 1}, kDefault, false, true, false},
        {"wxID_UNDO", 4, true, u"x", {1, 1}, {1, 1}, kDefault, true, true, false},
        {"wxID_UNDO", 4, false, u"x", {1, 1}, {1, 1}, kDefault, true, false, false},
        {"wxID_UNDO", 4, true, u"x", {1, 1}, {1, 1}, kDefault, false, false, false},
        {"wxID_REDO", 4, true, u"x", {1, 1}, {1, 1}, kDefault, true, false, false},
        {"CMD_FRACTIONVIEW", 4, true, u"x", {0, 1}, {0, 1}, kDefault, false, true, true},
        {"CMD_FRACTIONVIEW", 4, true, u"x", {0, 1}, {0, 1}, TKVEdit::kMarkLabels, false, true, false},
        {"CMD_FRACTIONVIEW", 4, false, u"x", {0, 1}, {0, 1}, kDefault, false, false, true},
        {"CMD_SHOWALLBRACKETS", 4, true, u"x", {0, 1}, {0, 1}, kDefault | TKVEdit::kShowAllBrackets, false, true, true},
        {"CMD_SHOWALLBRACKETS", 4, true, u"x", {0, 1}, {0, 1}, TKVEdit::kShowAllBrackets, false, false, false},
        {"CMD_SHOWALLBRACKETS", 4, false, u"x", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"CMD_MARKLABELS", 4, true, u"x", {0, 1}, {0, 1}, kDefault, false, true, true},
        {"CMD_MARKLABELS", 4, true, u"x", {0, 1}, {0, 1}, TKVEdit::kMarkLabels, false, false, true},
        {"CMD_HIDEDIAGS", 4, true, u"x", {0, 1}, {0, 1}, kDefault | TKVEdit::kHideEmbedded, false, true, true},
        {"CMD_HIDEDIAGS", 2, true, u"x", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"CMD_HIDEDIAGS", 1, true, u"x", {0, 1}, {0, 1}, kDefault, false, false, false},
        {"CMD_HIDEDIAGS", 4, false, u"x", {0, 1}, {0, 1}, kDefault, false, false, false},
        // the comment-font rule: a focused editor whose caret stands on a
        // text line that is not empty
        {"CMD_FONTBOLD", 4, true, u" note\r\nf(x) = x", {2, 1}, {2, 1}, kDefault, false, true, false},
        {"CMD_FONTBOLD", 4, true, u" note\r\nf(x) = x", {2, 2}, {2, 2}, kDefault, false, false, false},
        {"CMD_FONTBOLD", 4, true, u" note\r\n", {0, 2}, {0, 2}, kDefault, false, false, false},
        {"CMD_FONTBOLD", 4, false, u" note", {2, 1}, {2, 1}, kDefault, false, false, false},
        {"CMD_FONTITALIC", 4, true, u" note", {2, 1}, {2, 1}, kDefault, false, true, false},
        {"CMD_FONTUNDERLINE", 2, true, u"f(x) = x", {2, 1}, {2, 1}, kDefault, false, false, false},
        {"CMD_COMMENTFONT", 4, true, u" note", {2, 1}, {2, 1}, kDefault, false, true, false},
        {"ICM_FONTHEIGHT", 4, true, u" note", {2, 1}, {2, 1}, kDefault, false, true, false},
    };
    for (const RuleCase& c : cases) {
        // Each row gets its own editor and destroys it at the end, so undo history, flags and
        // focus do not carry over to the next row.
        TKVEdit* edit = Make(c.mode);
        Load(*edit, c.text, c.anchor, c.caret);
        if (c.typed)
            Type(edit, u"y");
        // Walks the bits 1, 2, 4 and 8 and sets or clears each one. A new flag with a higher bit
        // would be passed over until this limit is raised.
        for (int flag = 1; flag <= 8; flag <<= 1)
            edit->SetDisplayFlag((c.flags & flag) != 0, flag, false);
        (c.focused ? static_cast<wxWindow*>(edit) : m_other)->SetFocus();
        // The focus change can arrive through the event loop, and the rules depend on it, so
        // pending events are handled before the rule is asked.
        Yield();
        wxUpdateUIEvent update(IdOf(c.command));
        update.SetEventObject(edit);
        // Sending the update event directly asks the rule now instead of waiting for idle time.
        // The handler writes its answer into the event, which is read back below.
        edit->GetEventHandler()->ProcessEvent(update);
        EXPECT_EQ(update.GetEnabled(), c.enabled) << c.command << " mode " << c.mode << " focused " << c.focused;
        EXPECT_EQ(update.GetChecked(), c.checked) << c.command << " mode " << c.mode << " focused " << c.focused;
        edit->Destroy();
    }
}

TEST_F(EditorCommands, ADialogEditorPastesTextItselfOtherEditorsLeaveItToTheView)
{
    TKVEdit* dialogEdit = Make(1);
    // Gets its own id because both editors are alive together.
    TKVEdit* documentEdit = Make(4, 1002);
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject("ab"));
    wxTheClipboard->Close();
    for (TKVEdit* edit : {dialogEdit, documentEdit}) {
        wxUpdateUIEvent update(wxID_PASTE);
        update.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(update);
        // GetSetEnabled() tells whether a handler gave an answer at all. The document editor must
        // not enable the command itself, as that decision is left to its parents.
        EXPECT_EQ(update.GetSetEnabled() && update.GetEnabled(), edit == dialogEdit);
        // From the document editor the command climbs to the frame, which binds no paste handler
        // in this test, so its text stays empty.
        Menu(edit, wxID_PASTE);
    }
    EXPECT_EQ(Text(*dialogEdit), u"ab");
    EXPECT_EQ(Text(*documentEdit), u"");
}

TEST_F(EditorCommands, DisplayCommandsSetTheirFlagAndMarkTheEditorModified)
{
    TKVEdit* edit = Make(4);
    Menu(edit, XRCID("CMD_FRACTIONVIEW"), 0);
    EXPECT_EQ(edit->GetDisplayFlags() & TKVEdit::kFractionView, 0);
    EXPECT_TRUE(edit->IsModified());
    Menu(edit, XRCID("CMD_SHOWALLBRACKETS"), 1);
    EXPECT_NE(edit->GetDisplayFlags() & TKVEdit::kShowAllBrackets, 0);
    // A plain child window is enough to play the embedded diagram; it is created visible, so the
    // hiding below is the command's doing.
    wxWindow* embedded = new wxWindow(edit, 2001, wxPoint(20, 20), wxSize(40, 40));
    Menu(edit, XRCID("CMD_HIDEDIAGS"), 1);
    EXPECT_FALSE(embedded->IsShown());
}

TEST_F(EditorCommands, TheContextMenuOffersTheEditCommands)
{
    // The XRC handlers and resources are global to the process, so they are set up once even if
    // the test runs repeatedly.
    static bool loaded = false;
    if (!loaded) {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
        loaded = true;
    }
    TKVEdit* edit = Make(1);
    // The menu is attached to no window, so the caller has to delete it.
    std::unique_ptr<wxMenu> menu(edit->CreateContextMenu());
    ASSERT_TRUE(menu);
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        ids.push_back(item->GetId());
    // The whole list is compared, so the order and the place of the separator count as well as the
    // commands.
    EXPECT_EQ(ids,
              (std::vector<int>{wxID_CUT, wxID_COPY, XRCID("CMD_COPYBRACKETS"), wxID_PASTE, wxID_SEPARATOR,
                                wxID_SELECTALL, XRCID("CMD_EXTENDSEL")}));
}

// ---- Recording ------------------------------------------------------------------

TEST_F(EditorCommands, HandledCommandsAreRecordedOnceButNotInADialog)
{
    TKVEdit* edit = Make(4);
    Load(*edit, u"abc", {0, 1}, {0, 1});
    TKVEdit* dialogEdit = Make(1, 1005);
    // Stands in for the view: it consumes the paste that the editor passes on, and records
    // nothing.
    m_frame->Bind(
        wxEVT_MENU, [](wxCommandEvent&) {}, wxID_PASTE);
    // Recording starts after Load(), which keeps the loaded text out of the steps.
    MyMacroRecorder::Get()->StartRecording();
    Menu(edit, XRCID("CMD_FRACTIONVIEW"), 1);
    Menu(edit, wxID_PASTE); // goes on to the view, which records it itself
    Menu(dialogEdit, wxID_SELECTALL);
    Menu(edit, wxID_SELECTALL);
    // Of four commands two are recorded: the paste was left to the frame and the dialog's editor
    // records none. The selection step in front of wxID_SELECTALL stores where the selection
    // stood, so playback begins from the same place.
    EXPECT_EQ(StepNames(), (std::vector<std::string>{"CMD_FRACTIONVIEW", "CMD_SETEDITSELECTION", "wxID_SELECTALL"}));
    const KVXmlNode* first = MyMacroRecorder::Get()->GetRoot()->GetChildren();
    int window = 0, checked = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(first->GetProperties(), "window", window));
    EXPECT_EQ(window, 1000);
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(first->GetProperties(), "checked", checked));
}

TEST_F(EditorCommands, EmbeddedWindowsRecordTheirMovesAndOneDeletion)
{
    TKVEdit* edit = Make(4);
    wxWindow* embedded = new wxWindow(edit, 2001, wxPoint(20, 30), wxSize(40, 50));
    MyMacroRecorder::Get()->StartRecording();
    // The event carries only the window's id, so the editor has to find the child by it and read
    // the position from the window itself.
    wxCommandEvent moved(wxEVT_GRIP_MOVED, 2001);
    edit->GetEventHandler()->ProcessEvent(moved);
    // The child is gone before its event is sent, so the editor must record the deletion from the
    // id alone. The list below also shows that destroying the window adds no second step.
    embedded->Destroy();
    wxCommandEvent destroyed(wxEVT_GRIP_DESTROYED, 2001);
    edit->GetEventHandler()->ProcessEvent(destroyed);
    EXPECT_EQ(StepNames(), (std::vector<std::string>{"CMD_RESIZEWINDOW", "CMD_DELWINDOW"}));
    const KVXmlNode* move = MyMacroRecorder::Get()->GetRoot()->GetChildren();
    int x = 0, y = 0, right = 0, bottom = 0;
    MyMacroRecorder::GetPositionProperties(move->GetProperties(), x, y, right, bottom);
    // The step stores edges, not a size: 20 + 40 gives the right edge 60 and 30 + 50 the bottom
    // edge 80.
    EXPECT_EQ((std::vector<int>{x, y, right, bottom}), (std::vector<int>{20, 30, 60, 80}));
    EXPECT_TRUE(edit->IsModified());
}

TEST_F(EditorCommands, DeletingAnEquationsWindowIsAskedOfTheDocumentEditorAfterTheEvent)
{
    TKVEdit* document = Make(4);
    wxWindow* equations = new wxWindow(document, 3001, wxPoint(20, 20), wxSize(200, 100));
    // Three levels are needed: the inner editor gets the command, its parent is the window to
    // delete, and the document editor around both is asked to do it.
    TKVEdit* inner = new TKVEdit(equations, 1001, wxPoint(10, 10), wxSize(180, 80), 0, "Equations", ZahlFormatObj(), 2);
    std::vector<wxObject*> asked;
    document->Bind(
        wxEVT_MENU, [&](wxCommandEvent& event) { asked.push_back(event.GetEventObject()); }, XRCID("ICM_DELWINDOW"));
    Menu(inner, XRCID("ICM_DELEDIT"));
    EXPECT_TRUE(asked.empty()) << "queued, not sent at once";
    // The request waits in the event queue until here. Had it been carried out at once, the inner
    // editor would have been destroyed with its parent while its own handler was still running.
    Yield();
    EXPECT_EQ(asked, (std::vector<wxObject*>{equations}));
}

// ---- Playback --------------------------------------------------------------------

TEST_F(EditorCommands, RecordedTypingAndSelectionPlayBackIntoAnEmptyEditor)
{
    TKVEdit* source = Make(4);
    source->SetFocus();
    Yield();
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    // Everything from here on has to be recorded, since the target starts empty and has nothing
    // but the steps to build the text from.
    recorder->StartRecording();
    Type(source, u"f(x) = x^2");
    Key(source, WXK_RETURN);
    Type(source, u" a note");
    Key(source, WXK_LEFT, true);
    Key(source, WXK_LEFT, true);
    Key(source, WXK_UP);
    Key(source, WXK_END);
    Type(source, u"+1");
    // a double click on x selects the right-hand side
    const wxPoint x = PointOf(*source, TextPos{8, 1});
    // A double click reaches a window as down, up, double click, up, so the first pair also moves
    // the caret as a single click would.
    Mouse(source, wxEVT_LEFT_DOWN, x);
    Mouse(source, wxEVT_LEFT_UP, x);
    Mouse(source, wxEVT_LEFT_DCLICK, x);
    Mouse(source, wxEVT_LEFT_UP, x);
    ASSERT_EQ(Text(*source), u"f(x) = x^2+1\r\n a note");
    ASSERT_EQ(source->Model().Selection().Anchor(), (TextPos{7, 1}));
    ASSERT_EQ(source->Model().Selection().Caret(), (TextPos{12, 1}));
    TKVEdit* target = ReplayInNewEditor(source);
    EXPECT_EQ(Text(*target), u"f(x) = x^2+1\r\n a note");
    EXPECT_EQ(target->Model().Selection().Anchor(), (TextPos{7, 1}));
    EXPECT_EQ(target->Model().Selection().Caret(), (TextPos{12, 1}));
}

TEST_F(EditorCommands, AChosenFontHeightIsRecordedWithItsSizeAndPlaysBack)
{
    TKVEdit* source = Make(4);
    // Columns 1 to 5 of " a note" cover "a no", so the font change applies to part of the line.
    Load(*source, u" a note", {1, 1}, {5, 1});
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();
    RecordingMessages messages;
    // Answers the size choice by its index in the list; the object has to be alive when the menu
    // command asks.
    messages.m_ChoiceAnswers = {8}; // "20"
    Menu(source, XRCID("ICM_FONTHEIGHT"));
    const std::u16string styled(source->Model().ReadLine(1).SourceText.View());
    // Without a visible change to the source text, the comparison after the replay would also hold
    // for a command that did nothing.
    ASSERT_NE(styled, u" a note");
    KVXmlNode* step = recorder->GetCurrentElement();
    ASSERT_NE(step, nullptr);
    // The menu command ICM_FONTHEIGHT is recorded under another name and with the chosen size in
    // points, not with the index in the list.
    EXPECT_EQ(ToWxString(step->GetName()), "CMD_FONTHEIGHT");
    int points = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(step->GetProperties(), "points", points));
    EXPECT_EQ(points, 20);
    TKVEdit* target = ReplayInNewEditor(source, u" a note", {1, 1}, {5, 1});
    EXPECT_EQ(std::u16string(target->Model().ReadLine(1).SourceText.View()), styled);
}

TEST_F(EditorCommands, PlaybackClampsPositionsAndAddsTheLinesAStepNames)
{
    TempDir dir;
    dir.Write("macro.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvora_Macro version="1.0">
  <CMD_EDITINSERT window="1000" startx="5" starty="7" endx="6" endy="7">q</CMD_EDITINSERT>
  <CMD_EDITINSERT window="1000" startx="4" starty="1" endx="7" endy="1"/>
  <CMD_EDITINSERT window="1000" startx="9" starty="1" endx="10" endy="1">&#128;z</CMD_EDITINSERT>
  <CMD_SETEDITSELECTION window="1000" startx="0" starty="0" endx="99" endy="99"/>
</Kalvora_Macro>
)");
    TKVEdit* target = Make(4);
    Load(*target, u"abc\r\nd\r\ne", {0, 1}, {0, 1});
    ASSERT_TRUE(MyMacroRecorder::Get()->LoadMacro(dir.File("macro.xml")));
    RecordingMessages messages;
    Play(*target);
    // Clamping is silent: positions outside the text are no damage and raise no message.
    EXPECT_TRUE(messages.m_Shown.empty());
    // lines 4 to 7 were added; three blanks at the end of line 1; the control
    // character of the last text does not reach the line
    EXPECT_EQ(Text(*target), u"abc   z\r\nd\r\ne\r\n\r\n\r\n\r\nq");
    EXPECT_EQ(target->Model().Selection().Anchor(), (TextPos{0, 1}));
    EXPECT_EQ(target->Model().Selection().Caret(), (TextPos{1, 7}));
}

TEST_F(EditorCommands, ADamagedStepStopsPlaybackWithAMessage)
{
    // Each entry breaks one rule: a coordinate that is no number, a line too far below the text,
    // too wide a run of blanks, a number in exponent form, and a right edge of 5 left of the left
    // edge 10.
    const char* damaged[] = {
        R"(<CMD_SETEDITSELECTION window="1000" startx="x1" starty="1" endx="1" endy="1"/>)",
        R"(<CMD_EDITINSERT window="1000" startx="0" starty="100000" endx="1" endy="100000">q</CMD_EDITINSERT>)",
        R"(<CMD_EDITINSERT window="1000" startx="1" starty="1" endx="2000000" endy="1"/>)",
        R"(<CMD_EDITINSERT window="1000" startx="1" starty="1e3" endx="2" endy="1">q</CMD_EDITINSERT>)",
        R"(<CMD_RESIZEWINDOW window="2001" startx="10" starty="10" endx="5" endy="40"/>)",
    };
    for (const char* step : damaged) {
        TempDir dir;
        // The damaged step stands between two sound ones. "ab" in the result shows that earlier
        // steps stay applied, and the absence of "cd" that later ones are not run.
        const std::string file = std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<Kalvora_Macro version="1.0">
  <CMD_EDITINSERT window="1000" startx="0" starty="1" endx="2" endy="1">ab</CMD_EDITINSERT>
  )") + step +
            R"(
  <CMD_EDITINSERT window="1000" startx="2" starty="1" endx="4" endy="1">cd</CMD_EDITINSERT>
</Kalvora_Macro>
)";
        dir.Write("macro.xml", file.c_str());
        TKVEdit* target = Make(4);
        // Gives the resize step its window 2001. Play() sends the command to this child, from
        // where it climbs to the editor.
        wxWindow* embedded = new wxWindow(target, 2001, wxPoint(20, 20), wxSize(30, 30));
        ASSERT_TRUE(MyMacroRecorder::Get()->LoadMacro(dir.File("macro.xml")));
        // Created anew in each round, so the count of messages below starts at zero.
        RecordingMessages messages;
        Play(*target);
        EXPECT_EQ(Text(*target), u"ab") << step;
        // Has to stop the test on failure, since the first message is read right after it.
        ASSERT_EQ(messages.m_Shown.size(), 1u) << step;
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading macro!");
        EXPECT_FALSE(MyMacroRecorder::Get()->IsPlaying()) << step;
        EXPECT_EQ(embedded->GetRect(), wxRect(20, 20, 30, 30)) << step;
        target->Destroy();
    }
}

} // namespace

TEST_F(EditorCommands, UndoAndRedoFromTheKeysAreRecordedAsTheCommandsAndReplayed)
{
    // Ctrl+Z and Ctrl+Y run the handler the Edit menu and the toolbar reach
    // (their command comes here through the view): the same steps either way.
    struct Case {
        const char* how;
        std::vector<const char*> actions; // after typing "QQ"
        std::vector<std::string> steps;
        std::u16string text;
    };
    // Both typed characters end up in a single insert step, and the selection is stored before the
    // undo. The redo cases append the same kind of pair to this list.
    const std::vector<std::string> undone{"CMD_EDITINSERT", "CMD_SETEDITSELECTION", "wxID_UNDO"};
    std::vector<std::string> redone = undone;
    redone.insert(redone.end(), {"CMD_SETEDITSELECTION", "wxID_REDO"});
    const Case cases[] = {
        {"Ctrl+Z", {"key Z"}, undone, u""},
        {"Undo command", {"wxID_UNDO"}, undone, u""},
        {"Ctrl+Z, Ctrl+Y", {"key Z", "key Y"}, redone, u"QQ"},
        {"Undo, Redo commands", {"wxID_UNDO", "wxID_REDO"}, redone, u"QQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TKVEdit* source = Make(4);
        MyMacroRecorder* recorder = MyMacroRecorder::Get();
        recorder->StartRecording();
        Type(source, u"QQ");
        for (const char* action : c.actions) {
            // An action "key Z" sends the last character together with Ctrl; anything else is a
            // command name for IdOf().
            const std::string a(action);
            if (a.starts_with("key "))
                EXPECT_FALSE(Key(source, a.back(), false, true)) << "the key is taken";
            else
                Menu(source, IdOf(action));
        }
        EXPECT_EQ(StepNames(), c.steps);
        // Undo or redo is the newest step and so the last sibling; the tree is walked to its end
        // to check that the step names the editor's window.
        const KVXmlNode* last = recorder->GetRoot()->GetChildren();
        while (last->GetNext())
            last = last->GetNext();
        int window = 0;
        EXPECT_TRUE(MyMacroRecorder::GetIntProperty(last->GetProperties(), "window", window));
        EXPECT_EQ(window, 1000);
        EXPECT_EQ(Text(*source), c.text);
        TKVEdit* target = ReplayInNewEditor(source);
        EXPECT_EQ(Text(*target), c.text);
        // After an undo the expected text is empty, just like a new editor's, so the modified
        // state is what shows that the steps really ran.
        EXPECT_TRUE(target->Model().IsModified());
        // Frees id 1000 for the source editor of the next case.
        target->Destroy();
    }
    // A dialog's editor undoes from the keys too, recording nothing.
    TKVEdit* dialogEdit = Make(1, 1005);
    MyMacroRecorder::Get()->StartRecording();
    Type(dialogEdit, u"ab");
    Key(dialogEdit, 'Z', false, true);
    EXPECT_EQ(Text(*dialogEdit), u"");
    // The undo worked, yet neither the typing nor the key left a step, although recording was on.
    EXPECT_TRUE(StepNames().empty());
}
