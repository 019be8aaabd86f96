// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/MyMacroRecorder.h"

#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

namespace {

// The commands the window classes would register from their event tables.
int RegisterTestCommands()
{
    // Names registered from here on go into this list until another one is selected. An id of 0
    // stands for the resource id of the name, so CMD_NEWDIAGRAM gets XRCID("CMD_NEWDIAGRAM").
    SelectCommandList("TKVView");
    RegisterCommandName("wxID_COPY", wxID_COPY);
    RegisterCommandName("CMD_NEWDIAGRAM", 0);
    RegisterCommandName("ICM_RECORDMACRO", 0); // registered, but never recorded
    SelectCommandList("TKVEdit");
    RegisterCommandName("CMD_FRACTIONVIEW", 0);
    RegisterCommandName("wxID_COPY", wxID_COPY); // the view's entry is found first
    return 0;
}
// Runs during static initialization, so the lists are filled once, before any test starts.
// RegistrationKeepsOrderAndIds expects exactly three entries for TKVView; a command added there
// changes that count.
const int s_Registered = RegisterTestCommands();

std::string Narrow(const RVPStr& text)
{
    return ToWxString(text).utf8_string();
}

std::string Attr(const KVXmlNode* node, const char* name)
{
    const KVXmlProperty* p = MyMacroRecorder::LookupProperty(node->GetProperties(), name);
    return p ? Narrow(p->GetValue()) : "<none>";
}

std::vector<const KVXmlNode*> Steps(const MyMacroRecorder* r)
{
    // The pointers belong to the recorder's tree and are good only while it keeps that macro.
    // Without a root the list is empty.
    std::vector<const KVXmlNode*> out;
    for (const KVXmlNode* n = r->GetRoot() ? r->GetRoot()->GetChildren() : nullptr; n; n = n->GetNext())
        out.push_back(n);
    return out;
}

wxCommandEvent Menu(int id, int checked = 0)
{
    wxCommandEvent event(wxEVT_MENU, id);
    // A menu event carries the check mark of its item in the event's integer.
    event.SetInt(checked);
    return event;
}

// Plays a loaded macro the way the view's player does and lists the names of
// the steps it would dispatch ("name@window").
std::vector<std::string> PlayAll(int limit = 100)
{
    // The limit counts rounds, not steps, and ends the loop if a macro never finishes. The round
    // that finds no current step uses one up too.
    std::vector<std::string> played;
    while (limit-- > 0) {
        KVXmlNode* step = MyMacroRecorder::CurrentCommand();
        if (!step) {
            // No current step means this pass is through. FinishMacro returns false when there is
            // more to play, another repetition or the macro that called this one, and the loop
            // then goes on with it.
            if (MyMacroRecorder::Get()->FinishMacro())
                break;
            continue;
        }
        if (step->GetName() == u"ICM_SUBMACRO") {
            // There is no NextCommand for this step: StartSubMacro moves the calling macro past it
            // whether the file could be loaded or not. Calling it here as well would skip a step.
            played.push_back("sub:" +
                             std::string(MyMacroRecorder::StartSubMacro(ToWxString(MyMacroRecorder::GetStepText(step)))
                                             ? "ok"
                                             : "failed"));
            continue;
        }
        played.push_back(Narrow(step->GetName()) + "@" + Attr(step, "window"));
        MyMacroRecorder::Get()->NextCommand();
    }
    return played;
}

// The recorder is one object for the whole process, so it is reset on both sides of each test;
// otherwise a recording or a playing macro would leak into the next one.
class MacroRecorderTest : public testing::Test {
protected:
    void SetUp() override { MyMacroRecorder::ResetForTesting(); }
    void TearDown() override { MyMacroRecorder::ResetForTesting(); }
    MyMacroRecorder* R() { return MyMacroRecorder::Get(); }
};

TEST_F(MacroRecorderTest, RecordEventTakesRecordableRegisteredCommandsOnly)
{
    R()->RecordEvent(Menu(wxID_COPY), 1000); // not recording: nothing
    R()->StartRecording();
    R()->RecordEvent(Menu(wxID_COPY), 1000);
    // A set check mark is written as checked="1"; an unset one leaves the property out, as the
    // third expected row shows.
    R()->RecordEvent(Menu(XRCID("CMD_FRACTIONVIEW"), 1), 1001);
    R()->RecordEvent(Menu(XRCID("CMD_FRACTIONVIEW"), 0), 1001);
    // Window 0 stands for no particular window, and the step gets no window property.
    R()->RecordEvent(Menu(XRCID("CMD_NEWDIAGRAM")), 0);
    R()->RecordEvent(Menu(XRCID("ICM_RECORDMACRO")), 1000); // ICM_ names are never recorded
    R()->RecordEvent(Menu(XRCID("CMD_NOT_REGISTERED")), 1000); // in no list
    R()->RecordEvent(Menu(wxID_REVERT), 0); // the general list
    wxCommandEvent button(wxEVT_BUTTON, wxID_COPY);
    R()->RecordEvent(button, 1000); // not a menu command
    // While suppressed, a command that would otherwise be recorded leaves no step, although
    // recording goes on.
    R()->SetSuppress(true);
    R()->RecordEvent(Menu(wxID_COPY), 1000);
    R()->SetSuppress(false);

    struct {
        const char* name;
        const char* window;
        const char* checked;
    } expected[] = {
        {"wxID_COPY", "1000", "<none>"},        {"CMD_FRACTIONVIEW", "1001", "1"},
        {"CMD_FRACTIONVIEW", "1001", "<none>"}, {"CMD_NEWDIAGRAM", "<none>", "<none>"},
        {"wxID_REVERT", "<none>", "<none>"},
    };
    // Ten commands were sent while recording, and five of them must have become steps, in the
    // order sent.
    const auto steps = Steps(R());
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Narrow(steps[i]->GetName()), expected[i].name) << i;
        EXPECT_EQ(Attr(steps[i], "window"), expected[i].window) << i;
        EXPECT_EQ(Attr(steps[i], "checked"), expected[i].checked) << i;
    }
    // During a recording the current command is the step recorded last.
    EXPECT_EQ(MyMacroRecorder::CurrentCommand(), steps.back());
}

// An expected step. The numbers are the start and end positions, column before line, and together
// with the text they matter only for CMD_EDITINSERT; for other steps ExpectSteps compares the name
// alone.
struct TextStep {
    const char* name;
    int sx = 0, sy = 0, ex = 0, ey = 0;
    const char* text = "";
};

void ExpectSteps(const MyMacroRecorder* r, const std::vector<TextStep>& expected)
{
    const auto steps = Steps(r);
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Narrow(steps[i]->GetName()), expected[i].name) << i;
        if (std::string(expected[i].name) != "CMD_EDITINSERT")
            continue;
        int sx, sy, ex, ey;
        MyMacroRecorder::GetPositionProperties(steps[i]->GetProperties(), sx, sy, ex, ey);
        EXPECT_EQ((std::vector<int>{sx, sy, ex, ey}),
                  (std::vector<int>{expected[i].sx, expected[i].sy, expected[i].ex, expected[i].ey}))
            << i;
        // The inserted text is the content of the step's first child node, which must exist even
        // when the text is empty.
        const KVXmlNode* text = steps[i]->GetChildren();
        ASSERT_NE(text, nullptr) << i;
        EXPECT_EQ(Narrow(text->GetContent()), expected[i].text) << i;
    }
}

TEST_F(MacroRecorderTest, TypedCharactersJoinIntoOneInsertStep)
{
    R()->StartRecording();
    // The column passed is the one after the character, so 'a' at 1 covers 0 to 1. 'b' at 2 starts
    // where that step ends and extends it to 0 to 2.
    R()->RecordChar(u'a', 1000, 1, 3);
    R()->RecordChar(u'b', 1000, 2, 3);
    R()->RecordCommand("CMD_EDITRETURN", 1000);
    R()->RecordChar(u'c', 1000, 1, 4);
    // The last step ended at column 1, but 'd' covers 4 to 5, so it cannot be joined to "c".
    R()->RecordChar(u'd', 1000, 5, 4); // caret moved: new step
    // The column would fit, since 5 to 6 follows "d" directly; only the other window forces a new
    // step.
    R()->RecordChar(u'e', 1001, 6, 4); // other window: new step
    R()->RecordChar(u'\t', 1001, 7, 4); // a tab survives the escaping
    ExpectSteps(R(),
                {{"CMD_EDITINSERT", 0, 3, 2, 3, "ab"},
                 {"CMD_EDITRETURN", 0, 0, 0, 0, ""},
                 {"CMD_EDITINSERT", 0, 4, 1, 4, "c"},
                 {"CMD_EDITINSERT", 4, 4, 5, 4, "d"},
                 {"CMD_EDITINSERT", 5, 4, 7, 4, "e\t"}});
}

TEST_F(MacroRecorderTest, InsertedTextSplitsAtLineBreaks)
{
    struct {
        const char16_t* text;
        std::vector<TextStep> steps;
    } cases[] = {
        {u"x\ny", {{"CMD_EDITINSERT", 5, 2, 6, 2, "x"}, {"CMD_EDITRETURN"}, {"CMD_EDITINSERT", 0, 3, 1, 3, "y"}}},
        {u"ab\r\ncd", {{"CMD_EDITINSERT", 5, 2, 7, 2, "ab"}, {"CMD_EDITRETURN"}, {"CMD_EDITINSERT", 0, 3, 2, 3, "cd"}}},
        {u"a\r\rb",
         {{"CMD_EDITINSERT", 5, 2, 6, 2, "a"},
          {"CMD_EDITRETURN"},
          {"CMD_EDITINSERT", 0, 3, 0, 3, ""},
          {"CMD_EDITRETURN"},
          {"CMD_EDITINSERT", 0, 4, 1, 4, "b"}}},
        {u"end\n", {{"CMD_EDITINSERT", 5, 2, 8, 2, "end"}, {"CMD_EDITRETURN"}}},
        {u"", {{"CMD_EDITINSERT", 5, 2, 5, 2, ""}}},
        {u"a&b<c>", {{"CMD_EDITINSERT", 5, 2, 11, 2, "a&b<c>"}}},
    };
    for (const auto& c : cases) {
        // Starting again drops the steps of the case before, so each case sees only its own.
        R()->StartRecording();
        R()->RecordText(c.text, 1000, 5, 2);
        SCOPED_TRACE(ToWxString(c.text).utf8_string());
        ExpectSteps(R(), c.steps);
    }
}

TEST_F(MacroRecorderTest, RecordedMacroSavedLoadedAndPlayedRunsTheSameStepsInOrder)
{
    TempDir dir;
    R()->StartRecording();
    R()->RecordEvent(Menu(XRCID("CMD_NEWDIAGRAM")), 0);
    // Tab, quotes and ampersand are in the text because they are what XML escaping or white space
    // handling could change on the way through the file.
    R()->RecordText(u"f(x)=x^2\t\"c&d\"", 1000, 0, 1);
    R()->RecordEvent(Menu(wxID_COPY), 1000);
    R()->RecordEvent(Menu(XRCID("CMD_FRACTIONVIEW"), 1), 1000);
    ASSERT_TRUE(R()->FinishMacro(dir.File("macro.xml")));
    EXPECT_FALSE(R()->IsRecording());

    ASSERT_TRUE(R()->LoadMacro(dir.File("macro.xml")));
    EXPECT_TRUE(R()->IsPlaying());
    EXPECT_FALSE(R()->IsRecording());
    // After loading, the first step is current, so its successor is the inserted text.
    KVXmlNode* insert = MyMacroRecorder::CurrentCommand()->GetNext();
    EXPECT_EQ(Narrow(MyMacroRecorder::GetStepText(insert)), "f(x)=x^2\t\"c&d\"");
    EXPECT_EQ(MyMacroRecorder::CommandIdOf(insert->GetNext()), wxID_COPY);
    EXPECT_EQ(Attr(insert->GetNext()->GetNext(), "checked"), "1");
    EXPECT_EQ(PlayAll(),
              (std::vector<std::string>{"CMD_NEWDIAGRAM@<none>", "CMD_EDITINSERT@1000", "wxID_COPY@1000",
                                        "CMD_FRACTIONVIEW@1000"}));
    EXPECT_FALSE(R()->IsPlaying());

    // Ending a recording without a file name writes nothing.
    R()->StartRecording();
    R()->RecordEvent(Menu(wxID_COPY), 1000);
    // An empty path still ends the recording and counts as success, but the steps are dropped with
    // the root.
    EXPECT_TRUE(R()->FinishMacro(""));
    EXPECT_EQ(R()->GetRoot(), nullptr);
}

TEST_F(MacroRecorderTest, RepeatCountAndStepping)
{
    TempDir dir;
    // The count tells how often the macro is repeated after its first pass, so repeatcount 2 means
    // 3 plays. A negative number or one that cannot be read gives a single play.
    struct {
        const char* root;
        size_t plays;
        bool stepping;
    } cases[] = {
        {"<Kalvora_Macro repeatcount=\"2\">", 3, false},
        {"<Kalvora_Macro repeatcount=\"-3\" stepping=\"1\">", 1, true}, // negative counts as 0
        {"<Kalvora_Macro repeatcount=\"x\" stepping=\"0\">", 1, false},
        {"<Kalvora_Macro>", 1, false},
        {"<Other_Root repeatcount=\"1\">", 2, false}, // the root's name is not compared
    };
    for (const auto& c : cases) {
        // The closing tag is cut from the opening one: the text after "<" up to the first blank or
        // ">", which is Kalvora_Macro for the first row.
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + c.root +
            "<CMD_A window=\"1000\"/><CMD_B/></" + std::string(c.root + 1, strcspn(c.root + 1, " >")) + ">";
        dir.Write("m.xml", text.c_str());
        ASSERT_TRUE(R()->LoadMacro(dir.File("m.xml"))) << c.root;
        EXPECT_EQ(R()->IsStepping(), c.stepping) << c.root;
        // Each pass has the two steps CMD_A and CMD_B, so 3 plays list 6 steps.
        EXPECT_EQ(PlayAll().size(), 2 * c.plays) << c.root;
    }
}

TEST_F(MacroRecorderTest, StoppingDuringPlaybackDropsPendingRepetitions)
{
    TempDir dir;
    dir.Write("m.xml", "<Kalvora_Macro repeatcount=\"5\"><CMD_A/><CMD_B/></Kalvora_Macro>");
    ASSERT_TRUE(R()->LoadMacro(dir.File("m.xml")));
    // Moves to the second step, so the stop comes in the middle of a pass with five repetitions
    // still waiting.
    R()->NextCommand();
    EXPECT_TRUE(R()->StopMacro());
    EXPECT_FALSE(R()->IsPlaying());
    // The count must be cleared with the steps; otherwise the FinishMacro below would report a
    // repetition still to come.
    EXPECT_EQ(R()->GetRepeatCount(), 0);
    EXPECT_EQ(MyMacroRecorder::CurrentCommand(), nullptr);
    EXPECT_TRUE(R()->FinishMacro()); // nothing left to repeat
}

// Both ways of ending a recording: the user's end command and the player's.
TEST_F(MacroRecorderTest, EndingWithAnUnwritableFileFailsAndKeepsTheRecording)
{
    using End = bool (*)(MyMacroRecorder*, const wxString&);
    struct {
        const char* how;
        End end;
    } ends[] = {
        {"StopMacro", [](MyMacroRecorder* r, const wxString& path) { return r->StopMacro(path); }},
        {"FinishMacro", [](MyMacroRecorder* r, const wxString& path) { return r->FinishMacro(path); }},
    };
    for (const auto& e : ends) {
        TempDir dir;
        R()->StartRecording();
        R()->RecordEvent(Menu(wxID_COPY), 1000);
        // Two failures in a row must leave the recorded step alone. Only a successful save may end
        // the recording, or the user could not try another file name.
        EXPECT_FALSE(e.end(R(), "/nonexistent-folder/sub/macro.xml")) << e.how;
        EXPECT_FALSE(e.end(R(), dir.Path())) << e.how; // a folder is no file either
        EXPECT_TRUE(R()->IsRecording()) << e.how;
        ASSERT_EQ(Steps(R()).size(), 1u) << e.how;

        // Another file name then works, with the step recorded before.
        EXPECT_TRUE(e.end(R(), dir.File("macro.xml"))) << e.how;
        EXPECT_FALSE(R()->IsRecording()) << e.how;
        ASSERT_TRUE(R()->LoadMacro(dir.File("macro.xml"))) << e.how;
        EXPECT_EQ(PlayAll(), std::vector<std::string>{"wxID_COPY@1000"}) << e.how;
    }
}

TEST_F(MacroRecorderTest, MalformedOrEmptyMacroFilesAreRefused)
{
    TempDir dir;
    // The flag separates files the XML reader rejects from one that is well formed but has no
    // steps. Both are refused, but only the first kind yields the reader's message.
    struct {
        const char* text;
        bool malformed;
    } files[] = {
        {"", true}, // empty file
        {"<Kalvora_Macro><CMD_A></Kalvora_Macro>", true}, // mismatched tag
        {"<Kalvora_Macro><CMD_A/>", true}, // truncated
        {"<Kalvora_Macro version=\"1.0\"/>", false}, // no steps
        {"not xml at all", true},
        {"<Kalvora_Macro>\xff\xfe</Kalvora_Macro>", true}, // not UTF-8
    };
    for (const auto& f : files) {
        dir.Write("bad.xml", f.text);
        // Loaded twice because the message pointer is optional: first without it, then with it.
        EXPECT_FALSE(R()->LoadMacro(dir.File("bad.xml"))) << f.text;
        // The reader's message is the caller's to show.
        wxString message;
        EXPECT_FALSE(R()->LoadMacro(dir.File("bad.xml"), &message)) << f.text;
        EXPECT_EQ(message.StartsWith("XML parsing error: '"), f.malformed) << f.text << ": " << message;
        EXPECT_FALSE(R()->IsPlaying()) << f.text;
        EXPECT_EQ(MyMacroRecorder::CurrentCommand(), nullptr) << f.text;
    }
    EXPECT_FALSE(R()->LoadMacro(dir.File("missing.xml")));
}

TEST_F(MacroRecorderTest, SubMacrosResolveAgainstTheirFileAndNestOneLevel)
{
    TempDir dir;
    // The step's path is relative to the file that contains it, so parts/sub.xml is looked for
    // under macros.
    dir.Write("macros/main.xml",
              "<Kalvora_Macro><CMD_A/><ICM_SUBMACRO>parts/sub.xml</ICM_SUBMACRO><CMD_B/>"
              "<ICM_SUBMACRO>parts/missing.xml</ICM_SUBMACRO><CMD_C/></Kalvora_Macro>");
    // The file names itself as a sub macro. It exists, yet the step must fail, since a sub macro
    // may not start another. The repeat count of 4 has no effect when it runs as a sub macro.
    dir.Write(
        "macros/parts/sub.xml",
        "<Kalvora_Macro repeatcount=\"4\"><CMD_S1/><ICM_SUBMACRO>sub.xml</ICM_SUBMACRO><CMD_S2/></Kalvora_Macro>");
    // The working directory is elsewhere: the path must not depend on it. It
    // is put back however the test ends.
    struct WorkingDirectory {
        // Initialized before the constructor's body runs, so it holds the old folder and not the
        // new one.
        const wxString m_Saved = wxGetCwd();
        explicit WorkingDirectory(const wxString& dir) { wxSetWorkingDirectory(dir); }
        // This object is declared after the temporary folder and so is destroyed before it; the
        // process has left the folder by the time the TempDir goes.
        ~WorkingDirectory() { wxSetWorkingDirectory(m_Saved); }
    } elsewhere(dir.Path());
    ASSERT_TRUE(R()->LoadMacro(dir.File("macros/main.xml")));
    const auto played = PlayAll();
    // The sub macro's steps come in place of its step, once, and the main macro then goes on with
    // CMD_B. A failed sub macro is passed over and does not stop the playback.
    EXPECT_EQ(played,
              (std::vector<std::string>{"CMD_A@<none>", "sub:ok", "CMD_S1@<none>", "sub:failed", "CMD_S2@<none>",
                                        "CMD_B@<none>", "sub:failed", "CMD_C@<none>"}));
    EXPECT_FALSE(R()->IsPlaying());
}

TEST(MacroCommandLists, RegistrationKeepsOrderAndIds)
{
    const MacroCommandList* view = GetMacroCommandList("TKVView");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->size(), 3u);
    EXPECT_EQ((*view)[0].m_Name, "wxID_COPY");
    EXPECT_EQ((*view)[0].m_Id, wxID_COPY);
    // Registered with 0, so the id is the one the resource system gives the name.
    EXPECT_EQ((*view)[1].m_Id, XRCID("CMD_NEWDIAGRAM"));
    // Whether the diagram window registered its list depends on the linker
    // taking its code into this program; when it did, the list is its own.
    if (const MacroCommandList* graph = GetMacroCommandList("TKVGraphControl")) {
        EXPECT_NE(graph, view);
        ASSERT_FALSE(graph->empty());
        EXPECT_EQ((*graph)[0].m_Name, "CMD_SELECTDIAGRAM");
    }
    // The tests do not register this list, yet it must exist; it makes wxID_REVERT recordable
    // without a window class.
    const MacroCommandList* general = GetMacroCommandList("general");
    ASSERT_EQ(general->size(), 1u);
    EXPECT_EQ((*general)[0].m_Name, "wxID_REVERT");
    EXPECT_EQ(XRCID("wxID_REVERT"), wxID_REVERT); // step names map back to stock ids
}

} // namespace

TEST(MacroCommandLists, OnlyRecordableNamesAndTheRecordersOwnStepsArePlayable)
{
    struct Case {
        const char16_t* name;
        int id; // wxID_NONE: not played
    };
    // Being registered is not enough: ICM_RECORDMACRO is in the view's list and still gives
    // wxID_NONE. wxID_EXIT is a stock id but in no list, and the lower-case row shows that names
    // are compared with their case.
    const Case cases[] = {
        {u"CMD_NEWDIAGRAM", XRCID("CMD_NEWDIAGRAM")},
        {u"wxID_COPY", wxID_COPY},
        {u"CMD_FRACTIONVIEW", XRCID("CMD_FRACTIONVIEW")},
        {u"wxID_REVERT", wxID_REVERT}, // the general list
        {u"CMD_EDITINSERT", XRCID("CMD_EDITINSERT")}, // written by the recorder itself
        {u"CMD_EDITRETURN", XRCID("CMD_EDITRETURN")},
        {u"ICM_RECORDMACRO", wxID_NONE}, // registered, but not recordable
        {u"ICM_SUBMACRO", wxID_NONE}, // the player's own step
        {u"wxID_EXIT", wxID_NONE},
        {u"CMD_NOSUCHCOMMAND", wxID_NONE},
        {u"cmd_newdiagram", wxID_NONE},
    };
    for (const Case& c : cases) {
        // A bare element with the name is enough, because the lookup does not need a loaded macro.
        const KVXmlNode step(KVXML_ELEMENT_NODE, c.name);
        EXPECT_EQ(MyMacroRecorder::PlayableCommandId(&step), c.id) << ToWxString(c.name);
    }
    // A null step is allowed and gives the same answer as a command that is not playable.
    EXPECT_EQ(MyMacroRecorder::PlayableCommandId(nullptr), wxID_NONE);
}
