// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's dialog commands end to end under Xvfb: each dialog is
// opened by its command, worked through its controls and confirmed or
// cancelled. A confirmed change is one undo step, a notice to the view and a
// macro step holding only what changed, which plays back into another
// window; Cancel leaves the diagram, the undo chain and the notices alone.
#include "app/services/AppSettings.h"
#include "app/services/KVFontDialog.h"
#include "app/services/KVMacroSink.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagramview/DialogFields.h"
#include "diagramview/TKVGraphControl.h"
#include "diagramview/TKVWerteDlg.h"
#include "editor/TKVEdit.h"
#include "resources/EmbeddedResources.h"
#include "tests/diagramview/GraphControlHost.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/xrc/xmlres.h>

#include <set>
#include <string>
#include <vector>

namespace {

using D = DialogDriver;

using diagviewtest::Graph;

// The XML tree and the diagram hold text as RVPStr. The round trip through wxString gives a
// std::string, which gtest can compare with plain literals and print on failure.
std::string Narrow(const RVPStr& text)
{
    return ToWxString(text).ToStdString();
}

// The names of the elements below node that hold no elements themselves.
void Leaves(const KVXmlNode* node, std::set<std::string>& names)
{
    // Walks depth first and adds a name only where the nesting ends. A Font group holding Size
    // gives "Size" but not "Font", and a Title element holding text gives "Title". The set drops
    // repeats and order, so two leaves of the same name in different groups count once.
    for (const KVXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != KVXML_ELEMENT_NODE)
            continue;
        bool inner = false;
        // One element child is enough to make this node a group. Text or other nodes beside it do
        // not turn it into a value.
        for (const KVXmlNode* c = child->GetChildren(); c; c = c->GetNext())
            inner = inner || c->GetType() == KVXML_ELEMENT_NODE;
        if (inner)
            Leaves(child, names);
        else if (child->GetChildren()) // an empty group holds no value
            names.insert(Narrow(child->GetName()));
    }
}

// Each test builds a window with Make, queues handlers in m_User for the dialogs it expects, and
// then sends a Command. Afterwards it checks the diagram data, the undo chain, m_Notices and the
// recorded steps. The recorder is reached through a static accessor rather than owned by the
// fixture, so SetUp and TearDown both reset it to keep steps from leaking between tests.
class GraphControlDialogs : public GraphControlHost {
protected:
    static void SetUpTestSuite() { dialogtest::LoadResources(); }
    void SetUp() override
    {
        // The two names in the list are the ones the tests later look for in m_Notices.
        ShowHost(wxSize(760, 560), wxSize(740, 520), {"ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED"}, true);
        MyMacroRecorder::ResetForTesting();
        MyMacroRecorder::InstallAsMacroSink();
        // Recording starts last, on the freshly reset recorder, so Steps and LastStep see only
        // what the running test does.
        MyMacroRecorder::Get()->StartRecording();
    }
    void TearDown() override
    {
        // The provider is taken away before the recorder is reset, so the windows still alive at
        // this point no longer reach the recorder through the sink while the base class takes the
        // host down.
        KVMacroSink::SetProvider(nullptr);
        MyMacroRecorder::ResetForTesting();
        GraphControlHost::TearDown();
        wxYield(); // deletes the frame
    }

    // Two graphs over the same X values: f rises as 1, 2, 3 and h falls as 2, 1, 0. Goto and
    // FetchCurrentGraph leave f as the current graph, and tests depend on that: they expect the
    // name "f", a first Y value of 1, and a clash when f is renamed to "h".
    static DiagDataObj Stored()
    {
        DiagDataObj d;
        d.m_Graphs.AddGraph(Graph(u"f", {{0, 1}, {1, 2}, {2, 3}}), false);
        d.m_Graphs.AddGraph(Graph(u"h", {{0, 2}, {1, 1}, {2, 0}}), false);
        d.m_Graphs.Graphs().Goto(0);
        d.m_Graphs.FetchCurrentGraph();
        return d;
    }
    // The default argument is evaluated at each call, so no two windows share a data object. A
    // second window in the same test is given its own id, 2002. The host is the parent and
    // destroys the window, so callers must not delete the returned pointer.
    TKVGraphControl* Make(const DiagDataObj& stored = Stored(), int id = 2001)
    {
        auto* window = new TKVGraphControl;
        window->Create(m_Host, id, stored, DefaultNumListFormat, wxPoint(10, 10), wxSize(500, 400));
        // Painting and pending events are worked off here, so a command sent by the test meets a
        // window that has finished its start-up events.
        window->Update();
        wxYield();
        return window;
    }
    // ProcessEvent runs the handler before it returns, including any modal dialog the command
    // opens, so the dialog handlers must be queued in m_User beforehand. GetXRCID makes up a new
    // id for a name it does not know; a misspelt command therefore raises no error here and shows
    // up only as a missing effect.
    static void Command(TKVGraphControl* w, const char* name, int i = 0, long extra = 0)
    {
        wxCommandEvent event(wxEVT_MENU, wxXmlResource::GetXRCID(name));
        event.SetEventObject(w);
        event.SetInt(i);
        event.SetExtraLong(extra);
        w->GetEventHandler()->ProcessEvent(event);
    }
    /// The recorded steps, by name.
    static std::vector<std::string> Steps()
    {
        // Only element nodes are steps; text or comment nodes between them are skipped. Names come
        // in recording order, so comparing the whole vector checks number and order together.
        std::vector<std::string> names;
        for (const KVXmlNode* s = MyMacroRecorder::Get()->GetRoot()->GetChildren(); s; s = s->GetNext())
            if (s->GetType() == KVXML_ELEMENT_NODE)
                names.push_back(Narrow(s->GetName()));
        return names;
    }
    // Returns a pointer into the recorder's own tree, not a copy, and null when nothing was
    // recorded. Most tests therefore assert on Steps before using it. It is not const because
    // Replay hands the node on as client data.
    static KVXmlNode* LastStep()
    {
        KVXmlNode* last = nullptr;
        for (KVXmlNode* s = MyMacroRecorder::Get()->GetRoot()->GetChildren(); s; s = s->GetNext())
            if (s->GetType() == KVXML_ELEMENT_NODE)
                last = s;
        return last;
    }
    static std::set<std::string> LeavesOf(const KVXmlNode* step)
    {
        std::set<std::string> names;
        Leaves(step, names);
        return names;
    }
    /// Plays a recorded step into target, as the view's playback does.
    static void Replay(TKVGraphControl* target, KVXmlNode* step)
    {
        // The command id comes from the step itself, so one helper plays back any kind of step.
        // The event carries the node as a bare pointer and does not own it; that is enough because
        // ProcessEvent finishes within this call.
        wxCommandEvent event(wxEVT_MENU, MyMacroRecorder::CommandIdOf(step));
        event.SetClientData(step);
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }
    /// Nothing happened to the window: no undo step, no notice, no macro step.
    void ExpectUntouched(TKVGraphControl* w)
    {
        // The counts run from the start of the test and are not reset between commands, so this
        // check fits only before the first confirmed change. All three are EXPECT, so one failure
        // does not hide the others.
        EXPECT_EQ(w->GetUndoChain().Count(), 0);
        EXPECT_TRUE(m_Notices.empty());
        EXPECT_TRUE(Steps().empty());
    }

    // Handlers are used up one per dialog, in the order the dialogs open. m_Ids and m_Titles keep
    // growing during a test, which is why later checks use an index or back().
    DialogDriver m_User;
    // Collects the message boxes in m_Shown and the text prompts in m_TextEntries, so tests can
    // check wording and captions.
    RecordingMessages m_Messages;
};

// ---- Diagram properties ---------------------------------------------------------------

TEST_F(GraphControlDialogs, PropertiesOkAppliesOnceAndRecordsOnlyTheChange)
{
    TKVGraphControl* w = Make();
    // Starting at -1 makes the later checks fail if the handler never ran, since the expected
    // values are 1 and 2.
    int page = -1, axis = -1;
    m_User.Then([&](wxDialog& d) {
        page = DialogFields(&d).Find<wxNotebook>("ID_NOTEBOOK")->GetSelection();
        axis = DialogFields(&d).Selection("ID_AXISNUMBER");
        D::Check(d, "ID_DIAGTITEL", true);
        D::Type(d, "ID_DIAGTEXT", "Response");
        D::Press(d, wxID_OK);
    });
    // The first number selects the notebook page and the second the Y axis, as the two checks
    // below confirm.
    Command(w, "ICM_DIAGRAMOPTIONS", 1, 2); // as a double click on the title over Y axis 2
    EXPECT_EQ(page, 1);
    EXPECT_EQ(axis, 2);
    // This must be an ASSERT: the next check reads m_Titles[0], which does not exist if no dialog
    // came up.
    ASSERT_EQ(m_User.m_Ids, std::vector<int>{3003});
    EXPECT_EQ(m_User.m_Titles[0], "Diagram properties");
    EXPECT_EQ(std::u16string(w->m_DiagData.m_Plot0.m_Title.Text()), u"Response");
    EXPECT_TRUE(w->m_DiagData.m_Plot0.m_Mode & PlotRec::kTitleIsCaption);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    EXPECT_EQ(m_Notices, (std::vector<std::string>{"ICM_SETMODIFIED", "ICM_SETDIAGMODIFIED"}));
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_MODIFYDIAGRAM"});
    // The typed text shows up as Title and the ticked box as Mode. A further name here would mean
    // that an untouched setting was recorded, and playback would then overwrite that setting in
    // another diagram.
    EXPECT_EQ(LeavesOf(LastStep()), (std::set<std::string>{"Title", "Mode"}));

    TKVGraphControl* other = Make(Stored(), 2002);
    Replay(other, LastStep());
    EXPECT_EQ(std::u16string(other->m_DiagData.m_Plot0.m_Title.Text()), u"Response");

    w->StepUndo(false);
    EXPECT_EQ(std::u16string(w->m_DiagData.m_Plot0.m_Title.Text()), u"");
}

TEST_F(GraphControlDialogs, PropertiesCancelChangesNothing)
{
    TKVGraphControl* w = Make();
    const uint32_t points = w->m_DiagData.m_Points;
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_PUNKTE", "33");
        D::Press(d, "wxID_YES"); // a chooser opened and cancelled writes nothing
        D::Press(d, wxID_CANCEL);
    });
    Command(w, "ICM_DIAGRAMOPTIONS");
    EXPECT_EQ(w->m_DiagData.m_Points, points);
    ExpectUntouched(w);
}

TEST_F(GraphControlDialogs, PropertiesComeBackWithTheTypedValuesUntilTheyPass)
{
    // The first handler leaves two unusable values: 1 point is below the minimum of 2, and -1
    // cannot bound a logarithmic axis. The second handler corrects both. The test expects two
    // messages but only two showings of the dialog, and one undo step for the whole exchange.
    TKVGraphControl* w = Make();
    wxString shownAgain;
    m_User
        .Then([](wxDialog& d) {
            D::Type(d, "ID_PUNKTE", "1");
            D::Type(d, "ID_X1", "5"); // X range typed: the automatic X range ends
            // Number fields accept a term: 2*5 must arrive as an axis maximum of 10.
            D::Type(d, "ID_X2", "2*5");
            // The axis is selected before the Y fields are filled in, because those controls
            // belong to the axis chosen at that moment. The second handler selects axis 3 again
            // for the same reason before it types 0.5.
            D::Select(d, "ID_AXISNUMBER", 3);
            D::Check(d, "ID_YLOG", true);
            D::Type(d, "ID_Y1", "-1");
            D::Press(d, wxID_OK);
        })
        .Then([&shownAgain](wxDialog& d) {
            shownAgain = D::Text(d, "ID_PUNKTE");
            D::Type(d, "ID_PUNKTE", "50");
            D::Select(d, "ID_AXISNUMBER", 3);
            D::Type(d, "ID_Y1", "0.5");
            D::Press(d, wxID_OK);
        });
    // The automatic X range is switched on first; otherwise the later check that typing a range
    // ended it would prove nothing.
    w->m_DiagData.m_AutoMode |= DiagDataBaseObj::kAutoX;
    Command(w, "ICM_DIAGRAMOPTIONS");
    ASSERT_EQ(m_User.m_Ids.size(), 2u);
    ASSERT_EQ(m_Messages.m_Shown.size(), 2u);
    EXPECT_EQ(m_Messages.m_Shown[0].m_Text, "Number of points must be between 2 and 2000000 !");
    EXPECT_EQ(m_Messages.m_Shown[0].m_Caption, "Kalvora");
    EXPECT_EQ(m_Messages.m_Shown[1].m_Text, "In logarithmic mode only positive values !");
    EXPECT_EQ(m_Messages.m_Shown[1].m_Caption, "Y axis 3");
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_YAxes[3].m_Min, 0.5);
    EXPECT_TRUE(w->m_DiagData.m_Plot0.m_YAxes[3].IsLog());
    EXPECT_FALSE(w->m_DiagData.m_AutoMode & DiagDataBaseObj::kAutoY);
    EXPECT_EQ(shownAgain, "1");
    EXPECT_EQ(w->m_DiagData.m_Points, 50u);
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Min, 5);
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 10);
    EXPECT_FALSE(w->m_DiagData.m_AutoMode & DiagDataBaseObj::kAutoX);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
}

TEST_F(GraphControlDialogs, SwitchingTheSecondDiagramOnGoesThroughItsProperties)
{
    TKVGraphControl* w = Make();
    // Two commands follow, so two handlers are queued. Cancelling the first dialog must leave the
    // second diagram off, and confirming the second switches it on with the conversion chosen
    // there.
    m_User.Then([](wxDialog& d) { D::Press(d, wxID_CANCEL); }).Then([](wxDialog& d) {
        D::Select(d, "ID_CONVERSION", 4); // phase
        D::Press(d, wxID_OK);
    });
    Command(w, "CMD_SECONDDIAGRAM", 1);
    EXPECT_FALSE(w->m_DiagData.HasSecondPlot());
    Command(w, "CMD_SECONDDIAGRAM", 1);
    EXPECT_TRUE(w->m_DiagData.HasSecondPlot());
    EXPECT_EQ(w->m_DiagData.m_Plot1.m_Conversion, PlotRec::kPhase);
    EXPECT_EQ(w->m_DiagData.m_Plot1.m_PlotIndex, 1);
    EXPECT_EQ(m_User.m_Titles.size(), 2u);

    // With both diagrams on, the title names the one being edited.
    m_User.Then([](wxDialog& d) { D::Press(d, wxID_CANCEL); });
    Command(w, "ICM_DIAGRAMOPTIONS");
    // The expected ending is worked out from the selected diagram, so the check holds whichever of
    // the two is active.
    EXPECT_TRUE(m_User.m_Titles.back().EndsWith(w->GetSelectedDiagram() == 1 ? " #2" : " #1"))
        << m_User.m_Titles.back();
}

// ---- Graph properties and values ------------------------------------------------

TEST_F(GraphControlDialogs, GraphPropertiesRenameAndStyle)
{
    TKVGraphControl* w = Make();
    m_User.Then([](wxDialog& d) {
        EXPECT_EQ(D::Text(d, "ID_GRAPHTEXT"), "f");
        EXPECT_TRUE(D::Enabled(d, "wxID_OK"));
        D::Type(d, "ID_GRAPHTEXT", "g");
        D::Check(d, "ID_GRAPHFETT", false);
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_GRAPHOPTIONS");
    EXPECT_EQ(m_User.m_Ids, std::vector<int>{3004});
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"g");
    EXPECT_FALSE(w->m_DiagData.m_Graphs.CurrentGraph().m_Options & GraphDataObj::kOptBold);
    // The rename edits the graph in place. A count of 3 would mean that a copy was added under the
    // new name.
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 2);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    EXPECT_EQ(m_Notices, std::vector<std::string>{"ICM_SETMODIFIED"});
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_MODIFYGRAPH"});
    // Options is listed because clearing the bold box changed a flag, so the graph must have been
    // bold before.
    EXPECT_EQ(LeavesOf(LastStep()), (std::set<std::string>{"Name", "Options"}));
    int all = -1;
    // The allgraphs property tells playback how far the step reaches: 0 after OK, as here, and 1
    // after the button that applies the style to every graph.
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(LastStep()->GetProperties(), "allgraphs", all));
    EXPECT_EQ(all, 0);

    TKVGraphControl* other = Make(Stored(), 2002);
    Replay(other, LastStep());
    EXPECT_EQ(std::u16string(other->GetCurrentGraphName()), u"g");
}

TEST_F(GraphControlDialogs, GraphPropertiesCancelOrARefusedNameChangeNothing)
{
    TKVGraphControl* w = Make();
    m_User
        .Then([](wxDialog& d) {
            D::Type(d, "ID_GRAPHTEXT", "other");
            D::Check(d, "ID_RAHMEN", false);
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) {
            // The clash opens a prompt for another name. Cancelling that prompt drops the whole
            // dialog, including the frame box cleared below, so the legend frame has to keep its
            // old value too.
            D::Type(d, "ID_GRAPHTEXT", "h"); // taken by the other graph
            D::Check(d, "ID_RAHMEN", false);
            D::Press(d, wxID_OK);
        });
    const int32_t frame = w->m_DiagData.m_LegendFrame;
    Command(w, "ICM_GRAPHOPTIONS");
    Command(w, "ICM_GRAPHOPTIONS"); // the name prompt is cancelled
    ASSERT_EQ(m_Messages.m_TextEntries.size(), 1u);
    EXPECT_EQ(m_Messages.m_TextEntries[0].m_Message, "Function name already used !");
    EXPECT_EQ(m_Messages.m_TextEntries[0].m_Default, "h");
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"f");
    EXPECT_EQ(w->m_DiagData.m_LegendFrame, frame);
    ExpectUntouched(w);
}

TEST_F(GraphControlDialogs, AllAppliesTheStyleToEveryGraph)
{
    TKVGraphControl* w = Make();
    m_User.Then([](wxDialog& d) {
        D::Check(d, "ID_MARKPOINTS", true);
        D::Check(d, "ID_GRAPHINTERPOLATE", true);
        D::Press(d, wxID_YES);
    });
    Command(w, "ICM_GRAPHOPTIONS");
    GraphManagerObj& graphs = w->m_DiagData.m_Graphs;
    // Goto moves the list's position, so after this loop the last graph is the one the list stands
    // on. The remaining check reads only the recorded step and does not depend on it.
    for (int i = 0; i < graphs.GraphCount(); ++i) {
        graphs.Graphs().Goto(i);
        EXPECT_EQ(graphs.Graphs().Current().m_Style, 2) << i;
    }
    int all = -1;
    MyMacroRecorder::GetIntProperty(LastStep()->GetProperties(), "allgraphs", all);
    EXPECT_EQ(all, 1);
}

TEST_F(GraphControlDialogs, ValueTableTakesTheEditedPointsOnlyOnOk)
{
    TKVGraphControl* w = Make();
    // Builds a handler that inserts the given text and confirms. The lambda keeps only the
    // pointer, which is fine for string literals because they live as long as the program. The
    // cast assumes the next dialog is the value table, so the handler must be queued for exactly
    // that one.
    auto type = [](const char16_t* text) {
        return [text](wxDialog& d) {
            static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(text), false, true, false);
            D::Press(d, wxID_OK);
        };
    };
    m_User.Then([](wxDialog& d) {
        static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(u"-1 7\r\n"), false, true, false);
        D::Press(d, wxID_CANCEL);
    });
    Command(w, "ICM_GRAPHVALUETABLE");
    EXPECT_EQ(m_User.m_Ids, std::vector<int>{3015});
    EXPECT_EQ(m_User.m_Titles[0], "Modify data points - f");
    EXPECT_EQ(w->m_DiagData.m_Graphs.CurrentGraph().Points(), 3u);
    ExpectUntouched(w);

    // An emptied table is refused with a message, and the graph keeps its three points.
    m_User.Then([](wxDialog& d) {
        static_cast<TKVWerteDlg&>(d).GetEditor()->Clear();
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_GRAPHVALUETABLE");
    ASSERT_EQ(m_Messages.m_Shown.size(), 1u);
    EXPECT_EQ(m_Messages.m_Shown[0].m_Text, "Invalid entry !");
    EXPECT_EQ(w->m_DiagData.m_Graphs.CurrentGraph().Points(), 3u);
    ExpectUntouched(w);

    m_User.Then(type(u"-1 7\r\n"));
    Command(w, "ICM_GRAPHVALUETABLE");
    const GraphDataObj& graph = w->m_DiagData.m_Graphs.CurrentGraph();
    // Three stored points and one typed pair make four. The new pair has the smallest X, so it
    // must come first in the data wherever it was typed.
    ASSERT_EQ(graph.Points(), 4u);
    EXPECT_EQ(graph.XData()[0], -1) << "sorted by X";
    EXPECT_EQ(graph.YData()[0].m_re, 7);
    EXPECT_EQ(std::u16string(graph.Name()), u"f");
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    EXPECT_EQ(Steps(), std::vector<std::string>{"CMD_MODIFYGRAPH"});
}

TEST_F(GraphControlDialogs, NewGraphFromTypedValues)
{
    TKVGraphControl* w = Make();
    // Three handlers serve two commands. The first command uses one, and its cancel brings the
    // message about missing values. The second command uses the other two, because the values
    // button opens the table from within the properties dialog.
    m_User
        .Then([](wxDialog& d) {
            EXPECT_FALSE(D::Enabled(d, "wxID_OK"));
            EXPECT_FALSE(D::Enabled(d, "wxID_YES"));
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) {
            D::Type(d, "ID_GRAPHTEXT", "typed");
            D::Press(d, wxID_NO); // "Values..."
        })
        .Then([](wxDialog& d) {
            // The last pair has no line break after it and must still count, giving three points
            // with 9 as the last Y value.
            static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(u"0 1\r\n1 4\r\n2 9"), false, true, false);
            D::Press(d, wxID_OK);
        });
    Command(w, "ICM_GRAPHFROMVALUES");
    ASSERT_EQ(m_Messages.m_Shown.size(), 1u);
    EXPECT_EQ(m_Messages.m_Shown[0].m_Text, "No or not enough values for graph !");
    ExpectUntouched(w);

    Command(w, "ICM_GRAPHFROMVALUES");
    EXPECT_EQ(m_User.m_Titles[1], "New graph from values");
    EXPECT_EQ(m_User.m_Titles[2], "Modify data points - typed");
    GraphManagerObj& graphs = w->m_DiagData.m_Graphs;
    ASSERT_EQ(graphs.GraphCount(), 3);
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"typed");
    EXPECT_EQ(graphs.CurrentGraph().Points(), 3u);
    EXPECT_EQ(graphs.CurrentGraph().YData()[2].m_re, 9);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_ADDGRAPH"});

    // Playback goes into a diagram without any graphs, so the step has to carry the complete new
    // graph: its name and all three points.
    TKVGraphControl* other = Make(DiagDataObj(), 2002);
    Replay(other, LastStep());
    ASSERT_EQ(other->m_DiagData.m_Graphs.GraphCount(), 1);
    EXPECT_EQ(std::u16string(other->GetCurrentGraphName()), u"typed");
    EXPECT_EQ(other->m_DiagData.m_Graphs.CurrentGraph().Points(), 3u);
    w->StepUndo(false);
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 2);
}

// ---- Labels ---------------------------------------------------------------------------

TEST_F(GraphControlDialogs, AddLabelAtTheCrosshairOrNotAtAll)
{
    TKVGraphControl* w = Make();
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_LABEL", "start");
        D::Press(d, wxID_CANCEL);
    });
    Command(w, "ICM_ADDLABEL");
    EXPECT_EQ(m_User.m_Ids, std::vector<int>{3017});
    EXPECT_EQ(w->m_DiagData.m_Labels.Count(), 0);
    ExpectUntouched(w);

    m_User.Then([](wxDialog& d) {
        EXPECT_TRUE(D::Checked(d, "ID_SHOWX") && D::Checked(d, "ID_SHOWY") && D::Checked(d, "ID_FRAME"));
        // The field is read back as a number, so the check does not depend on how the dialog
        // formats it.
        EXPECT_EQ(DialogNumbers().Read(D::Text(d, "ID_YPOS")), 1) << "the first point of f";
        D::Type(d, "ID_LABEL", "start");
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_ADDLABEL");
    ASSERT_EQ(w->m_DiagData.m_Labels.Count(), 1);
    const LabelObj& label = *w->m_DiagData.m_Labels.begin();
    EXPECT_EQ(std::u16string(label.m_Label.View()), u"start");
    EXPECT_EQ(label.m_Flags, 0x76u);
    EXPECT_EQ(label.m_YPos, 1);
    EXPECT_GT(label.m_LabelWidth, 0) << "measured";
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    EXPECT_EQ(m_Notices, std::vector<std::string>{"ICM_SETMODIFIED"});
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_ADDLABEL"});

    TKVGraphControl* other = Make(Stored(), 2002);
    Replay(other, LastStep());
    ASSERT_EQ(other->m_DiagData.m_Labels.Count(), 1);
    EXPECT_EQ(std::u16string(other->m_DiagData.m_Labels.begin()->m_Label.View()), u"start");
    // The same flags as in the first window show that they travel with the step instead of being
    // taken from the dialog's defaults.
    EXPECT_EQ(other->m_DiagData.m_Labels.begin()->m_Flags, 0x76u);
}

TEST_F(GraphControlDialogs, LabelOptionsRecordOnlyWhatChanged)
{
    DiagDataObj stored = Stored();
    for (const char16_t* text : {u"one", u"two"}) {
        stored.m_Labels.Add();
        stored.m_Labels.Current().m_Label = text;
        stored.m_Labels.Current().m_Flags = LabelObj::kShowText | LabelObj::kFrame;
    }
    TKVGraphControl* w = Make(stored);
    // Labels are numbered from 1 here, so 2 selects "two". The recorded group name Label2 uses the
    // same counting.
    ASSERT_TRUE(w->SelectLabel(2));
    // Recording is started again after the selection, so the checks below concern only what the
    // label dialog does.
    MyMacroRecorder::Get()->StartRecording();
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_LABEL", "second");
        D::Press(d, wxID_CANCEL);
    });
    Command(w, "ICM_LABELOPTIONS");
    EXPECT_EQ(std::u16string(w->GetCurrentLabel()->m_Label.View()), u"two");
    ExpectUntouched(w);

    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_LABEL", "second");
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_LABELOPTIONS");
    EXPECT_EQ(std::u16string(w->GetCurrentLabel()->m_Label.View()), u"second");
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_MODIFYLABEL"});
    const KVXmlNode* step = LastStep();
    ASSERT_NE(step->GetChildren(), nullptr);
    EXPECT_EQ(Narrow(step->GetChildren()->GetName()), "Label2");
    EXPECT_EQ(LeavesOf(step), std::set<std::string>{"Label"});
    w->StepUndo(false);
    // The second label is reached by its position in the list, so the check does not depend on
    // which label is selected after the undo.
    EXPECT_EQ(std::u16string((++w->m_DiagData.m_Labels.begin())->m_Label.View()), u"two");
}

TEST_F(GraphControlDialogs, AFontChosenInACancelledDialogStaysOutOfTheDiagram)
{
    DiagDataObj stored = Stored();
    stored.m_Labels.Add();
    stored.m_Labels.Current().m_Flags = LabelObj::kShowText;
    stored.m_Labels.Current().m_Font.m_size = 12;
    TKVGraphControl* w = Make(stored);
    ASSERT_TRUE(w->SelectLabel(1));
    MyMacroRecorder::Get()->StartRecording();
    const int titleSize = w->m_DiagData.m_FontTitle.m_size;
    auto chooseSize = [](int size) {
        return [size](wxDialog& d) {
            static_cast<KVFontDialog&>(d).SizeControl()->SetValue(size);
            D::Press(d, wxID_OK);
        };
    };
    // Pressing the font button opens the chooser inside the first handler, and that press returns
    // only once the chooser's handler is done. Handlers are therefore queued in opening order: the
    // outer dialog first, then its chooser. Sizes 31 and 33 differ from the stored label size of
    // 12, so a leak into the label would show.
    m_User
        .Then([](wxDialog& d) {
            D::Press(d, "ID_FONT");
            D::Press(d, wxID_CANCEL);
        })
        .Then(chooseSize(31))
        .Then([](wxDialog& d) {
            D::Press(d, "wxID_NO"); // the title font
            D::Press(d, wxID_CANCEL);
        })
        .Then(chooseSize(33));
    Command(w, "ICM_LABELOPTIONS");
    Command(w, "ICM_DIAGRAMOPTIONS");
    EXPECT_EQ(w->GetCurrentLabel()->m_Font.m_size, 12);
    EXPECT_EQ(w->m_DiagData.m_FontTitle.m_size, titleSize);
    ExpectUntouched(w);

    m_User
        .Then([](wxDialog& d) {
            D::Press(d, "ID_FONT");
            D::Press(d, wxID_OK);
        })
        .Then(chooseSize(31));
    Command(w, "ICM_LABELOPTIONS");
    EXPECT_EQ(w->GetCurrentLabel()->m_Font.m_size, 31);
    const std::set<std::string> written = LeavesOf(LastStep());
    // Membership is tested instead of the exact set, because the step may write other parts of the
    // font along with its size.
    EXPECT_TRUE(written.count("Size")) << "the font is written";
    for (const char* unchanged : {"Label", "Flags", "XPos", "YPos", "XOffs"})
        EXPECT_FALSE(written.count(unchanged)) << unchanged;
    w->StepUndo(false);
    EXPECT_EQ(w->m_DiagData.m_Labels.begin()->m_Font.m_size, 12);
}

// ---- Fourier ------------------------------------------------------------------------

TEST_F(GraphControlDialogs, FourierSettingsApplyRecordAndReplay)
{
    DiagDataObj stored = Stored();
    // The stored range runs from 50 to 550 in steps of 100. Typing 3 must leave start and step
    // alone and move the end to 50 + 3 * 100 = 350.
    stored.m_Hi.m_Start = 50;
    stored.m_Hi.m_End = 550;
    stored.m_Hi.m_Step = 100;
    TKVGraphControl* w = Make(stored);
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_FOUOBW", "3");
        D::Choose(d, "ID_SW30");
        D::Type(d, "ID_FOUDESC", "square");
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_FOURDIALOG");
    EXPECT_EQ(m_User.m_Ids, std::vector<int>{3005});
    const HiRec& hi = w->m_DiagData.m_Hi;
    EXPECT_EQ(hi.m_Mode, HiRec::kFourierCounter);
    EXPECT_EQ(hi.m_Start, 50);
    EXPECT_EQ(hi.m_Step, 100);
    EXPECT_EQ(hi.m_End, 350);
    EXPECT_EQ(std::u16string(hi.m_Label.Text()), u"square");
    EXPECT_EQ(std::u16string(w->m_DiagData.m_PostProcTerm.Text()), u"4\\pi*y");
    EXPECT_DOUBLE_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 0.015);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    ASSERT_EQ(Steps(), std::vector<std::string>{"CMD_MODIFYFOURIERSETTINGS"});

    TKVGraphControl* other = Make(stored, 2002);
    Replay(other, LastStep());
    EXPECT_EQ(other->m_DiagData.m_Hi.m_Mode, HiRec::kFourierCounter);
    EXPECT_EQ(other->m_DiagData.m_Hi.m_End, 350);
    EXPECT_EQ(std::u16string(other->m_DiagData.m_PostProcTerm.Text()), u"4\\pi*y");
}

TEST_F(GraphControlDialogs, FourierCancelOrAnUnusableFundamentalChangeNothing)
{
    TKVGraphControl* w = Make();
    // This has to be a copy; a reference would compare the settings with themselves after the
    // commands.
    const HiRec before = w->m_DiagData.m_Hi;
    m_User
        .Then([](wxDialog& d) {
            D::Type(d, "ID_FOUTEXT", "7");
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) {
            // Zero is refused with a message and the command ends there. The dialog does not come
            // back for a correction, unlike the diagram properties.
            D::Type(d, "ID_FOUTEXT", "0");
            D::Press(d, wxID_OK);
        });
    Command(w, "ICM_FOURDIALOG");
    Command(w, "ICM_FOURDIALOG");
    ASSERT_EQ(m_Messages.m_Shown.size(), 1u);
    EXPECT_EQ(m_Messages.m_Shown[0].m_Text, "Invalid values entered, operation cancelled.");
    EXPECT_EQ(w->m_DiagData.m_Hi.m_Mode, before.m_Mode);
    EXPECT_EQ(w->m_DiagData.m_Hi.m_Start, before.m_Start);
    ExpectUntouched(w);
}

// ---- Graph files --------------------------------------------------------------------

TEST_F(GraphControlDialogs, SaveThenLoadAGraphFileThroughTheDialogs)
{
    TempDir dir;
    // The path has no extension. Ticking the grd box in the dialog makes the saved file end in
    // .grd, which is checked below.
    const wxString path = dir.File("curve");
    TKVGraphControl* w = Make();
    m_User.Then([&path](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", path);
        D::Check(d, "ID_GRAPHGRD", true);
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_SAVEGRAPH");
    EXPECT_EQ(m_User.m_Ids, std::vector<int>{3009});
    ASSERT_TRUE(wxFileExists(path + ".grd"));

    EXPECT_EQ(AppSettings::Get().m_graphspeichern.m_flags, 2);
    ExpectUntouched(w);
    // The save dialog remembers its choice in the application settings, which outlive this test.
    // Setting the flags back keeps the choice from reaching later dialogs.
    AppSettings::Get().m_graphspeichern.m_flags = 0;

    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", "/no/such/file");
        D::Press(d, wxID_CANCEL);
    });
    Command(w, "ICM_LOADGRAPH");
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 2);
    ExpectUntouched(w);

    m_User.Then([&path](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", path + ".grd");
        // Both separators are typed in, so reading the file does not depend on what the dialog
        // offers by default.
        D::Type(d, "ID_DEC_SEPARATOR", ".");
        D::Type(d, "ID_LIST_SEPARATOR", ",");
        D::Press(d, wxID_OK);
    });
    Command(w, "ICM_LOADGRAPH");
    EXPECT_EQ(m_User.m_Ids.back(), 3008);
    // The loaded curve is added as a third graph and becomes the current one, so the point count
    // below is that of the file.
    ASSERT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 3);
    EXPECT_EQ(w->m_DiagData.m_Graphs.CurrentGraph().Points(), 3u);
    EXPECT_EQ(w->GetUndoChain().Count(), 1);
    EXPECT_EQ(m_Notices, std::vector<std::string>{"ICM_SETMODIFIED"});
}

} // namespace
