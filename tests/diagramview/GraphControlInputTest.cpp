// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVMacroSink.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/GraphMouse.h"
#include "diagram/LabelGeometry.h"
#include "diagramview/KVGraphDropTarget.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDiagramXml.h"
#include "platform/KVClipboardFormats.h"
#include "resources/EmbeddedResources.h"
#include "tests/diagramview/GraphControlHost.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <cmath>

#include <wx/app.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace Mode = GraphMouseMode;

// Builds a straight line of 11 points at x = 0 to 10 with y = slope * x. With slope 0.5 the last
// value is 5, the number the drag test looks for in the dropped copy.
GraphDataObj Line(const char16_t* name, double slope)
{
    GraphDataObj g;
    g.SetName(name);
    g.SetCount(11);
    for (uint32_t i = 0; i <= 10; ++i) {
        g.XData()[i] = i;
        g.YData()[i] = Cpx(slope * i);
    }
    // This assignment replaces the whole option set of the new graph instead of adding a bit to
    // it.
    g.m_Options = GraphDataObj::kOptDiagram1;
    return g;
}

// Two graphs over fixed ranges X 0..10, Y 0..10, a title and one label.
DiagDataObj Stored()
{
    DiagDataObj d;
    // Automatic scaling is switched off so that the ranges given below hold. Several tests compare
    // the limits with exactly 0 and 10 afterwards.
    d.m_AutoMode = 0;
    d.m_Plot0.m_XAxes[0].m_Min = 0;
    d.m_Plot0.m_XAxes[0].m_Max = 10;
    d.m_Plot0.m_YAxes[0].m_Min = 0;
    d.m_Plot0.m_YAxes[0].m_Max = 10;
    d.m_Plot0.m_Title = u"Response";
    d.m_Plot0.m_Mode |= 1; // the title is the caption
    // The order matters: f becomes graph 1 and g graph 2, and the tests use these one-based
    // numbers for legend entries, for m_AkGraph and in macro steps.
    d.m_Graphs.AddGraph(Line(u"f", 1), false);
    d.m_Graphs.AddGraph(Line(u"g", 0.5), false);
    d.m_Labels.Add();
    LabelObj& label = d.m_Labels.Current();
    label.m_Label = u"Peak";
    label.m_Flags = LabelObj::kShowText | LabelObj::kFrame;
    label.m_XPos = 5;
    label.m_YPos = 5;
    return d;
}

// Drives a diagram window with hand-made events that go straight into its event handler, so a
// gesture has run its course when the helper returns. The macro recorder is installed as the sink
// in SetUp. A test can therefore record gestures, write them to a file, load them again and feed
// the steps to a second window through Play, then compare the data of both.
class GraphControlInput : public GraphControlHost {
protected:
    void SetUp() override
    {
        // Takes the place of the base SetUp, which would open a frame of its own. Just two notices
        // are bound here, so a test that compares m_Notices sees these two names and no others.
        // The last argument makes the frame the application's top window.
        ShowHost(wxSize(700, 520), wxSize(680, 460), {"ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED"}, true);
        // The tests read field 1 for the pointer coordinates and field 2 for the crosshair or
        // difference readout, so three fields are needed.
        m_Frame->CreateStatusBar(3);
        // The recorder outlives a single test, so its state is reset before it is installed; steps
        // left by an earlier test must not show up in this one.
        MyMacroRecorder::ResetForTesting();
        MyMacroRecorder::InstallAsMacroSink();
    }
    void TearDown() override
    {
        // The sink is detached before the recorder is reset and the windows go down, so that
        // nothing they send on the way reaches the recorder.
        KVMacroSink::SetProvider(nullptr);
        MyMacroRecorder::ResetForTesting();
        GraphControlHost::TearDown();
        wxYield(); // deletes the frame
    }

    // Creates a window as a child of the host, which owns it, and lets pending events run so that
    // the layout is there before a test asks for geometry. The default data is built afresh for
    // each call, so two windows made this way start equal but share nothing.
    TKVGraphControl* Make(const DiagDataObj& stored = Stored(), int id = 2001)
    {
        auto* window = new TKVGraphControl;
        window->Create(m_Host, id, stored, DefaultNumListFormat, wxPoint(10, 10), wxSize(566, 400));
        wxYield();
        return window;
    }

    // Sends one mouse event synchronously, without moving the real pointer. A test has to supply
    // the full sequence of events itself.
    static void Mouse(TKVGraphControl* w, wxEventType type, wxPoint p)
    {
        wxMouseEvent event(type);
        event.SetPosition(p);
        // A motion is sent with the left button held, which is what makes it part of a drag. A
        // release carries the button as up, as wxWidgets does.
        event.m_leftDown = type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION;
        event.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(event);
    }
    /// Press, move in steps to the end point, release.
    static void Drag(TKVGraphControl* w, wxPoint from, wxPoint to)
    {
        Mouse(w, wxEVT_LEFT_DOWN, from);
        // Four steps with integer division: a distance of 30 gives offsets 7, 15, 22 and 30. The
        // last step has i = 4 and so lands exactly on the end point, where the release follows.
        for (int i = 1; i <= 4; ++i)
            Mouse(w, wxEVT_MOTION, from + wxPoint((to.x - from.x) * i / 4, (to.y - from.y) * i / 4));
        Mouse(w, wxEVT_LEFT_UP, to);
    }
    /// A first click selects the window (focus and handles).
    static void Select(TKVGraphControl* w)
    {
        // The click goes 3 pixels inside the right edge and 40 below the middle; in a client area
        // of 566 by 400 that is (563, 240).
        const wxSize size = w->GetClientSize();
        Mouse(w, wxEVT_LEFT_DOWN, wxPoint(size.x - 3, size.y / 2 + 40));
        Mouse(w, wxEVT_LEFT_UP, wxPoint(size.x - 3, size.y / 2 + 40));
        // Focus is also requested directly and the events are then processed, because menu states,
        // context menus and the coordinate display are tested on a focused window.
        w->SetFocus();
        wxYield();
    }
    // Sends just the key-down event, with no character or key-up event after it. The modifiers
    // default to released.
    static void Key(TKVGraphControl* w, int code, bool control = false, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetControlDown(control);
        event.SetShiftDown(shift);
        event.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(event);
    }
    // Sends the command registered under an XRC name. The event's integer stays 0, so commands
    // that carry a checked state, such as CMD_MARK, are built by hand in the tests that need them.
    static void Menu(TKVGraphControl* w, const char* name)
    {
        wxCommandEvent event(wxEVT_MENU, wxXmlResource::GetXRCID(name));
        event.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(event);
    }
    /// The first client point for which test holds, scanning the window.
    static wxPoint Find(TKVGraphControl* w, const std::function<bool(int, int)>& test)
    {
        // Scans row by row from the top left, so the result is the leftmost match in the topmost
        // matching row, at the rim of an area and not in its middle. If nothing matches, the test
        // is marked as failed but goes on with (0, 0).
        const wxSize size = w->GetClientSize();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (test(x, y))
                    return {x, y};
        ADD_FAILURE() << "no such point";
        return {0, 0};
    }
    static wxPoint LegendEntry(TKVGraphControl* w, int number)
    {
        // The middle of the points the entry takes.
        FunkMenueObj& legend = w->InputGeometry().Legend();
        // HitTest gives the one-based number of the entry under a point, so the place of an entry
        // is found by asking for every client point. This keeps the tests free of assumptions
        // about the legend's layout.
        const wxSize size = w->GetClientSize();
        wxRect hits;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (legend.HitTest(x, y) == number)
                    hits = hits.IsEmpty() ? wxRect(x, y, 1, 1) : hits.Union(wxRect(x, y, 1, 1));
        EXPECT_FALSE(hits.IsEmpty()) << "no legend entry " << number;
        return {hits.x + hits.width / 2, hits.y + hits.height / 2};
    }
    static wxPoint LabelCentre(TKVGraphControl* w)
    {
        // Uses whichever label is current in the array, so a test with several labels has to
        // choose one first. Half the size stored on the label is added to its position in the
        // upper diagram.
        LabelObj& label = w->m_DiagData.m_Labels.Current();
        const DiagramPoint p = LabelGeometry::Position(label, w->InputGeometry().Diagram(0), true);
        return {p.x + label.m_LabelWidth / 2, p.y + label.m_LabelHeight / 2};
    }
    static void Play(TKVGraphControl* target)
    {
        MyMacroRecorder* recorder = MyMacroRecorder::Get();
        // Runs a loaded macro the way a player would: each step is sent as its menu command with
        // the step itself as client data. The steps go to the given target whatever window number
        // they name, which lets steps recorded in window 2001 run in window 2002.
        for (KVXmlNode* step = MyMacroRecorder::CurrentCommand(); step; step = recorder->NextCommand()) {
            wxCommandEvent event(wxEVT_MENU, MyMacroRecorder::CommandIdOf(step));
            event.SetClientData(step);
            event.SetEventObject(target);
            // Stays 0 when the step has no such property, so the command then arrives as
            // unchecked.
            int checked = 0;
            MyMacroRecorder::GetIntProperty(step->GetProperties(), "checked", checked);
            event.SetInt(checked);
            target->GetEventHandler()->ProcessEvent(event);
            // A handler that refuses its step stops the playback. The loop then leaves at once,
            // without sending the rest and without finishing the macro a second time.
            if (!recorder->IsPlaying())
                return;
        }
        recorder->FinishMacro();
    }
    static bool LoadMacro(const char* steps)
    {
        // The steps are wrapped in a root element and written to a temporary file, since the
        // recorder loads macros by path.
        const std::string text =
            std::string("<?xml version=\"1.0\"?>\n<Kalvora_Macro version=\"1.0\">") + steps + "</Kalvora_Macro>\n";
        const wxString path = wxFileName::CreateTempFileName("kvmacro");
        // The wxFile is a temporary object, destroyed at the end of this statement. That closes
        // the file before the recorder opens it.
        wxFile(path, wxFile::write).Write(text.data(), text.size());
        const bool loaded = MyMacroRecorder::Get()->LoadMacro(path);
        // The file is removed before the result is returned, so a macro that fails to load leaves
        // nothing behind either.
        wxRemoveFile(path);
        return loaded;
    }

    // Gives the frame a toolbar with the zoom tool pressed; with it, a press inside a plot starts
    // a zoom rectangle. The tests call this before they create the window, so the frame's layout
    // is settled by then.
    void PressZoomTool()
    {
        wxToolBar* bar = m_Frame->CreateToolBar();
        bar->AddCheckTool(XRCID("CMD_ZOOMIN"), "Zoom", wxBitmap(16, 16));
        bar->Realize();
        // ToggleTool changes the state without sending a command event, so the pressed tool is
        // visible just as state of the toolbar.
        bar->ToggleTool(XRCID("CMD_ZOOMIN"), true);
    }
    // Asks the window for the state of a command as wxWidgets does before showing a menu.
    static bool Enabled(TKVGraphControl* w, int id, bool* checked = nullptr)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(event);
        // The value counts as checked only if the handler answered the question and said yes. The
        // result for enabled works the same way, so false can mean disabled or not answered.
        if (checked)
            *checked = event.GetSetChecked() && event.GetChecked();
        return event.GetSetEnabled() && event.GetEnabled();
    }
};

} // namespace

// ---- Zoom ----------------------------------------------------------------------------

TEST_F(GraphControlInput, ZoomRectangleGivesTheSameRangesInEitherDirection)
{
    // Draws the same rectangle once from the upper left to the lower right and once backwards,
    // each time in a fresh window. Both runs must give ordered limits, a minimum below a maximum,
    // whatever corner the drag began at.
    PressZoomTool();
    AchsenRec zoomed[2][2];
    for (int direction = 0; direction < 2; ++direction) {
        TKVGraphControl* w = Make();
        Select(w);
        // Both automatic modes are set here so that the check further down can show the zoom
        // clears them; Stored() leaves them off.
        w->m_DiagData.m_AutoMode = DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY;
        KVDiagObj& diagram = w->InputGeometry().Diagram(0);
        // Point a lies a quarter across the plot and 20 pixels below its top, b halfway across and
        // 20 above its bottom. On an X range of 0 to 10 that is roughly 2.5 to 5.
        const wxPoint a(diagram.m_left + (diagram.m_right - diagram.m_left) / 4, diagram.m_top + 20);
        const wxPoint b(diagram.m_left + (diagram.m_right - diagram.m_left) / 2, diagram.m_bottom - 20);
        // The expected values are to be read on the first X and Y axis, the ones whose limits are
        // compared below.
        diagram.Plot()->m_XCursor = 0;
        diagram.Plot()->m_YCursor = 0;
        // Read before the drag, because the zoom changes the ranges and with them the conversion
        // from pixels to values.
        const double xa = diagram.PixelToX(a.x), xb = diagram.PixelToX(b.x);
        const double ya = diagram.PixelToY(a.y), yb = diagram.PixelToY(b.y);
        // Drops what creating and selecting the window sent, so that the list compared below holds
        // just the notices of the zoom, in their order.
        m_Notices.clear();
        Mouse(w, wxEVT_LEFT_DOWN, direction == 0 ? a : b);
        EXPECT_EQ(w->GetMouseMode(), Mode::kZoom);
        Mouse(w, wxEVT_MOTION, (a + b) / 2);
        // The rubber band exists from the first motion to the release; the check after the release
        // expects it gone.
        EXPECT_FALSE(w->GetRubberBand().IsEmpty());
        Mouse(w, wxEVT_MOTION, direction == 0 ? b : a);
        Mouse(w, wxEVT_LEFT_UP, direction == 0 ? b : a);
        EXPECT_TRUE(w->GetRubberBand().IsEmpty());
        EXPECT_EQ(w->GetMouseMode(), Mode::kBody);
        const PlotRec& plot = w->m_DiagData.m_Plot0;
        // The recalculation after the zoom rounds the limits to the axes'
        // six significant digits.
        EXPECT_NEAR(plot.m_XAxes[0].m_Min, xa, 1e-5 * std::abs(xa));
        EXPECT_NEAR(plot.m_XAxes[0].m_Max, xb, 1e-5 * std::abs(xb));
        // Pixel rows grow downwards while values grow upwards, so the lower point b gives the
        // minimum and the upper point a the maximum.
        EXPECT_NEAR(plot.m_YAxes[0].m_Min, yb, 1e-5 * std::abs(yb));
        EXPECT_NEAR(plot.m_YAxes[0].m_Max, ya, 1e-5 * std::abs(ya));
        EXPECT_EQ(w->m_DiagData.m_AutoMode & (DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY), 0u);
        EXPECT_EQ(m_Notices, (std::vector<std::string>{"ICM_SETMODIFIED", "ICM_SETDIAGMODIFIED"}));
        // The axes are copied because the window, and the data with it, is destroyed at the end of
        // the pass.
        zoomed[direction][0] = plot.m_XAxes[0];
        zoomed[direction][1] = plot.m_YAxes[0];
        EXPECT_TRUE(w->GetUndoChain().CanUndo());
        w->Destroy();
    }
    EXPECT_DOUBLE_EQ(zoomed[0][0].m_Min, zoomed[1][0].m_Min);
    EXPECT_DOUBLE_EQ(zoomed[0][1].m_Max, zoomed[1][1].m_Max);
}

// Losing the mouse capture in the middle of a zoom must drop the rectangle and return to the
// normal mode, with no range applied.
TEST_F(GraphControlInput, LostCaptureEndsAZoomWithoutChangingTheRanges)
{
    PressZoomTool();
    TKVGraphControl* w = Make();
    Select(w);
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const wxPoint a(diagram.m_left + 30, diagram.m_top + 30);
    Mouse(w, wxEVT_LEFT_DOWN, a);
    Mouse(w, wxEVT_MOTION, a + wxPoint(60, 60));
    ASSERT_FALSE(w->GetRubberBand().IsEmpty());
    wxMouseCaptureLostEvent lost(w->GetId());
    w->GetEventHandler()->ProcessEvent(lost);
    EXPECT_TRUE(w->GetRubberBand().IsEmpty());
    EXPECT_EQ(w->GetMouseMode(), Mode::kBody);
    // The release that still arrives after the lost capture finds no zoom under way. If it applied
    // the old rectangle, the upper X limit would no longer be exactly 10.
    Mouse(w, wxEVT_LEFT_UP, a + wxPoint(60, 60));
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 10);
}

// ---- Legend and labels ---------------------------------------------------------------

TEST_F(GraphControlInput, LegendDragsLeftButNeverRightOfItsDefaultPlace)
{
    TKVGraphControl* w = Make();
    Select(w);
    FunkMenueObj& legend = w->InputGeometry().Legend();
    // HitTest returns -2 on the part of the legend that belongs to no entry. A press there moves
    // the legend, while a press on an entry picks up the graph.
    const wxPoint free = Find(w, [&](int x, int y) { return legend.HitTest(x, y) == -2; });
    Mouse(w, wxEVT_LEFT_DOWN, free);
    EXPECT_EQ(w->GetMouseMode(), Mode::kMoveLegend);
    Mouse(w, wxEVT_MOTION, free + wxPoint(-30, 0));
    // Both motions are measured from the press point, so the total is (-60, 20) and not the sum of
    // the two offsets.
    Mouse(w, wxEVT_MOTION, free + wxPoint(-60, 20));
    Mouse(w, wxEVT_LEFT_UP, free + wxPoint(-60, 20));
    const int width = w->GetClientSize().x, height = w->GetClientSize().y;
    // The offset is kept in ten-thousandths of the client width. With a width of 566 it is -600000
    // / 566 = -1060, truncated toward zero.
    EXPECT_EQ(w->m_DiagData.m_LegX, -60 * 10000 / width);
    // The vertical offset is scaled by 7070 over the client height: with a height of 400, 141400 /
    // 400 gives 353.
    EXPECT_EQ(w->m_DiagData.m_LegY, 7070 * 20 / height);

    // The legend has moved, so its free area is looked up again; the old point may lie outside it.
    const wxPoint moved = Find(w, [&](int x, int y) { return w->InputGeometry().Legend().HitTest(x, y) == -2; });
    // The way of 200 pixels to the right is longer than the 60 it was moved left, so without a
    // limit the offset would turn positive. It has to stop at 0.
    Drag(w, moved, moved + wxPoint(200, 0));
    EXPECT_EQ(w->m_DiagData.m_LegX, 0);
}

TEST_F(GraphControlInput, LabelDragsWithTheMouseAndEscRevertsAKeyboardMove)
{
    TKVGraphControl* w = Make();
    Select(w);
    const wxPoint centre = LabelCentre(w);
    Drag(w, centre, centre + wxPoint(40, -24));
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const LabelObj& label = w->m_DiagData.m_Labels.Current();
    // Label offsets are kept in thousandths of the plot's width and height, truncated toward zero.
    // In a plot 400 pixels wide, 40 pixels give 100.
    EXPECT_EQ(label.m_XOffs, static_cast<int>(40.0 / (diagram.m_right - diagram.m_left) * 1000));
    EXPECT_EQ(label.m_YOffs, static_cast<int>(-24.0 / (diagram.m_bottom - diagram.m_top) * 1000));
    EXPECT_EQ(w->GetCurrentLabel(), &label);

    // The position after the mouse drag is the one Esc has to bring back, so it is noted here and
    // not taken from the stored data.
    const int x = label.m_XOffs, y = label.m_YOffs;
    const int undoSteps = w->GetUndoChain().Count();
    Menu(w, "CMD_MOVELABEL");
    bool checked = false;
    EXPECT_TRUE(Enabled(w, XRCID("CMD_MOVELABEL"), &checked));
    EXPECT_TRUE(checked);
    for (int i = 0; i < 4; ++i)
        Key(w, WXK_RIGHT);
    // Keyboard moves show a rubber band as well, so there is something to clear when Esc ends the
    // mode.
    EXPECT_FALSE(w->GetRubberBand().IsEmpty());
    Key(w, WXK_ESCAPE);
    EXPECT_EQ(label.m_XOffs, x);
    EXPECT_EQ(label.m_YOffs, y);
    EXPECT_EQ(w->GetMouseMode(), Mode::kBody);
    // The abandoned move still leaves one more step in the undo chain, although the offsets are
    // back at their old values.
    EXPECT_EQ(w->GetUndoChain().Count(), undoSteps + 1);
    EXPECT_TRUE(w->GetRubberBand().IsEmpty());

    Menu(w, "CMD_MOVELABEL");
    Key(w, WXK_DOWN);
    Key(w, WXK_DOWN);
    // Return keeps the move. Two presses of Down count as 10 pixels, so one press is 5; in a plot
    // 250 pixels high that adds 40 to the vertical offset.
    Key(w, WXK_RETURN);
    EXPECT_EQ(label.m_XOffs, x);
    EXPECT_EQ(label.m_YOffs, y + static_cast<int>(10.0 / (diagram.m_bottom - diagram.m_top) * 1000));
}

TEST_F(GraphControlInput, ClickOnALegendEntrySelectsItsGraph)
{
    TKVGraphControl* w = Make();
    Select(w);
    // Recording starts after the window has been selected, so the first recorded step is the one
    // from the click on the legend.
    MyMacroRecorder::Get()->StartRecording();
    const wxPoint g = LegendEntry(w, 2);
    Mouse(w, wxEVT_LEFT_DOWN, g);
    // The press alone enters the graph drag mode, since it is still open whether a drag follows. A
    // release without movement turns it into a plain selection.
    EXPECT_EQ(w->GetMouseMode(), Mode::kDragGraph);
    Mouse(w, wxEVT_LEFT_UP, g);
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"g");
    EXPECT_EQ(w->m_DiagData.m_AkGraph, 2);
    const KVXmlNode* step = MyMacroRecorder::Get()->GetRoot()->GetChildren();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetName(), u"CMD_SELECTGRAPH");
    int index = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(step->GetProperties(), "index", index));
    // The recorded index is the one-based graph number, equal to m_AkGraph. The variable starts at
    // 0, so a property that was not read could not pass.
    EXPECT_EQ(index, 2);

    Key(w, WXK_UP);
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"f");
    Key(w, WXK_UP); // the first graph stays
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"f");
}

TEST_F(GraphControlInput, DoubleClickAsksForThePropertiesOfWhatLiesUnderIt)
{
    TKVGraphControl* w = Make();
    Select(w);
    std::vector<std::string> asked;
    // The handlers sit on the window itself and do not skip the event, so the request ends here.
    // Its integer is noted with the name, as it tells which page is wanted.
    for (const char* name : {"ICM_GRAPHOPTIONS", "ICM_LABELOPTIONS", "ICM_DIAGRAMOPTIONS"})
        w->Bind(
            wxEVT_MENU,
            [&asked, name](wxCommandEvent& e) {
                asked.push_back(name + std::string(" ") + std::to_string(e.GetInt()));
            },
            XRCID(name));
    // The order in which wxWidgets reports a double click: press, release, double click, release.
    // The first pair also does its normal work, so a click on an entry selects it before the
    // properties are asked for.
    auto doubleClick = [&](wxPoint p) {
        Mouse(w, wxEVT_LEFT_DOWN, p);
        Mouse(w, wxEVT_LEFT_UP, p);
        Mouse(w, wxEVT_LEFT_DCLICK, p);
        Mouse(w, wxEVT_LEFT_UP, p);
    };
    doubleClick(LegendEntry(w, 1));
    doubleClick(LabelCentre(w));
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    doubleClick(wxPoint(diagram.m_left + 5, diagram.m_bottom - 5));
    doubleClick(Find(w, [&](int x, int y) { return GraphMouse::InTitleBox(w->InputGeometry().Diagram(0), x, y); }));
    // One request for each double click, in the order made. The plot area and the title box ask
    // for the same dialog but with different integers, 0 and 1.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"ICM_GRAPHOPTIONS 0", "ICM_LABELOPTIONS 0", "ICM_DIAGRAMOPTIONS 0",
                                        "ICM_DIAGRAMOPTIONS 1"}));
    EXPECT_EQ(w->GetMouseMode(), Mode::kBody);
}

TEST_F(GraphControlInput, DoubleClickOnAYAxisOpensThePropertiesAtThatAxis)
{
    DiagDataObj stored = Stored();
    // A third Y axis, index 2, is shown with a range of its own, so that a hit on it can be told
    // from the default axis 0.
    AchsenRec& third = stored.m_Plot0.m_YAxes[2];
    third.m_Options |= AchsenRec::kShown;
    third.m_Min = -100;
    third.m_Max = 100;
    TKVGraphControl* w = Make(stored);
    Select(w);
    std::vector<long> axes;
    w->Bind(
        wxEVT_MENU,
        [&axes](wxCommandEvent& e) {
            EXPECT_EQ(e.GetInt(), 0) << "the axis ranges page";
            axes.push_back(e.GetExtraLong());
        },
        XRCID("ICM_DIAGRAMOPTIONS"));
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    // HitTestYAxis counts from zero, and the same number has to come back in the request's extra
    // long value. The double click inside the plot names no axis and yields 0.
    const wxPoint onThird = Find(w, [&](int x, int y) { return diagram.HitTestYAxis(x, y) == 2; });
    const wxPoint inPlot(diagram.m_left + 5, diagram.m_bottom - 5);
    for (const wxPoint p : {onThird, inPlot}) {
        Mouse(w, wxEVT_LEFT_DOWN, p);
        Mouse(w, wxEVT_LEFT_UP, p);
        Mouse(w, wxEVT_LEFT_DCLICK, p);
        Mouse(w, wxEVT_LEFT_UP, p);
    }
    EXPECT_EQ(axes, (std::vector<long>{2, 0}));
}

TEST_F(GraphControlInput, PointerOverAPlotShowsItsCoordinates)
{
    TKVGraphControl* w = Make();
    Select(w);
    ASSERT_EQ(wxWindow::FindFocus(), w);
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const wxPoint centre((diagram.m_left + diagram.m_right) / 2, (diagram.m_top + diagram.m_bottom) / 2);
    // Both readouts refer to the first axes, so the values computed here and those the window
    // shows use the same scales.
    diagram.Plot()->m_XCursor = diagram.Plot()->m_YCursor = 0;
    const double x = diagram.PixelToX(centre.x), y = diagram.PixelToY(centre.y);
    Mouse(w, wxEVT_MOTION, centre);
    const wxString text = m_Frame->GetStatusBar()->GetStatusText(1);
    // The text has the form " X:5, Y:5". Here the comma is at position 4: Mid(3, 1) gives the
    // first number and Mid(8), four characters after the comma, the second.
    const int comma = text.Find(", Y:");
    ASSERT_TRUE(text.StartsWith(" X:") && comma != wxNOT_FOUND) << text;
    double shownX = 0, shownY = 0;
    // ToCDouble reads the number with a decimal point whatever the locale of the machine is.
    ASSERT_TRUE(text.Mid(3, comma - 3).Strip(wxString::both).ToCDouble(&shownX)) << text;
    ASSERT_TRUE(text.Mid(comma + 4).Strip(wxString::both).ToCDouble(&shownY)) << text;
    EXPECT_NEAR(shownX, x, 1e-4);
    EXPECT_NEAR(shownY, y, 1e-4);
    // The point (2, 2) lies in the corner of the window outside the plot, where the coordinates
    // have to disappear again.
    Mouse(w, wxEVT_MOTION, wxPoint(2, 2));
    EXPECT_EQ(m_Frame->GetStatusBar()->GetStatusText(1), "");
}

// ---- Update rules --------------------------------------------------------------------

TEST_F(GraphControlInput, MenuStatesFollowFocusAndWindowState)
{
    TKVGraphControl* w = Make();
    // Focus goes to the frame first, to show the states of a window that is not focused: copying
    // stays available while the peak search does not.
    m_Frame->SetFocus();
    wxYield();
    EXPECT_TRUE(Enabled(w, wxID_COPY));
    EXPECT_FALSE(Enabled(w, XRCID("CMD_PEAK")));
    Select(w);
    EXPECT_FALSE(Enabled(w, wxID_CUT));
    EXPECT_TRUE(Enabled(w, XRCID("CMD_PEAK")));
    // Starts as true, so the false expected after the call must have been written by it. Stored()
    // has automatic scaling off.
    bool checked = true;
    EXPECT_TRUE(Enabled(w, XRCID("CMD_AUTOX"), &checked));
    EXPECT_FALSE(checked);
    EXPECT_TRUE(Enabled(w, XRCID("ICM_SELECTLABEL")));
    Menu(w, "ICM_MOVELEGEND");
    EXPECT_TRUE(Enabled(w, XRCID("ICM_MOVELEGEND"), &checked));
    EXPECT_TRUE(checked);
    // The same command sent again leaves the mode, so the check mark goes and the mouse mode is
    // normal again.
    Menu(w, "ICM_MOVELEGEND");
    Enabled(w, XRCID("ICM_MOVELEGEND"), &checked);
    EXPECT_FALSE(checked);
    EXPECT_EQ(w->GetMouseMode(), Mode::kBody);
}

// ---- Macro playback ------------------------------------------------------------------

TEST_F(GraphControlInput, RecordedGesturesReplayIntoAFreshWindow)
{
    // Records a zoom, a legend move, a label move and a selection in one window and replays them
    // in another with the same starting data. The places are looked up just before each gesture,
    // because an earlier one may have shifted them.
    PressZoomTool();
    TKVGraphControl* recorded = Make(Stored(), 2001);
    Select(recorded);
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();
    KVDiagObj& diagram = recorded->InputGeometry().Diagram(0);
    Drag(recorded, wxPoint(diagram.m_left + 20, diagram.m_top + 20),
         wxPoint(diagram.m_right - 40, diagram.m_bottom - 30));
    const wxPoint legend =
        Find(recorded, [&](int x, int y) { return recorded->InputGeometry().Legend().HitTest(x, y) == -2; });
    Drag(recorded, legend, legend + wxPoint(-50, 30));
    const wxPoint label = LabelCentre(recorded);
    Drag(recorded, label, label + wxPoint(30, 30));
    const wxPoint g = LegendEntry(recorded, 2);
    Mouse(recorded, wxEVT_LEFT_DOWN, g);
    Mouse(recorded, wxEVT_LEFT_UP, g);
    const wxString path = wxFileName::CreateTempFileName("kvmacro");
    ASSERT_TRUE(recorder->FinishMacro(path));

    // The second window has the id 2002 while the steps were recorded in 2001; Play sends them to
    // it directly.
    TKVGraphControl* fresh = Make(Stored(), 2002);
    ASSERT_TRUE(MyMacroRecorder::Get()->LoadMacro(path));
    wxRemoveFile(path);
    Play(fresh);
    const DiagDataObj& a = recorded->m_DiagData;
    const DiagDataObj& b = fresh->m_DiagData;
    // The limits pass through text in the macro file and are rounded, so they are compared within
    // a relative tolerance and not exactly.
    EXPECT_NEAR(b.m_Plot0.m_XAxes[0].m_Min, a.m_Plot0.m_XAxes[0].m_Min, 1e-5 * a.m_Plot0.m_XAxes[0].m_Max);
    EXPECT_NEAR(b.m_Plot0.m_YAxes[0].m_Max, a.m_Plot0.m_YAxes[0].m_Max, 1e-5 * a.m_Plot0.m_YAxes[0].m_Max);
    EXPECT_EQ(b.m_AutoMode, a.m_AutoMode);
    EXPECT_EQ(b.m_LegX, a.m_LegX);
    // Equality alone would also hold if neither window had changed. This check, like the one on
    // the label offset below, makes sure the move really took place.
    EXPECT_NE(b.m_LegX, 0);
    EXPECT_EQ(b.m_LegY, a.m_LegY);
    // Current() follows the position kept in the label array, so both arrays are set to the first
    // label before they are compared.
    fresh->m_DiagData.m_Labels.Goto(0);
    recorded->m_DiagData.m_Labels.Goto(0);
    EXPECT_EQ(b.m_Labels.Current().m_XOffs, a.m_Labels.Current().m_XOffs);
    EXPECT_NE(b.m_Labels.Current().m_YOffs, 0);
    EXPECT_EQ(b.m_AkGraph, 2);
    EXPECT_EQ(std::u16string(fresh->GetCurrentGraphName()), u"g");
}

TEST_F(GraphControlInput, ReplayedGraphsKeepNamesUniqueAndSettingsAreChecked)
{
    DiagDataObj stored = Stored();
    // A value other than the fallback, so that the check on m_Points can tell a replaced setting
    // from one left alone.
    stored.m_Points = 500;
    TKVGraphControl* w = Make(stored);
    RecordingMessages messages;
    // The two added graphs both ask for the name f, which is taken. The third step gives an
    // unusable number of points, and the last sets a symbol for all graphs.
    ASSERT_TRUE(LoadMacro("<CMD_ADDGRAPH window=\"2001\"><Name>f</Name></CMD_ADDGRAPH>"
                          "<CMD_ADDGRAPH window=\"2001\"><Name>f</Name></CMD_ADDGRAPH>"
                          "<CMD_MODIFYDIAGRAM window=\"2001\"><Points>0</Points></CMD_MODIFYDIAGRAM>"
                          "<CMD_MODIFYGRAPH window=\"2001\" allgraphs=\"1\"><Symbol>3</Symbol></CMD_MODIFYGRAPH>"));
    Play(w);
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 4);
    EXPECT_NE(w->FindGraph(u"f (2)"), nullptr);
    EXPECT_NE(w->FindGraph(u"f (3)"), nullptr);
    // A replayed count of 0 is not taken over, and the stored 500 does not survive either: the
    // setting ends at 200.
    EXPECT_EQ(w->m_DiagData.m_Points, 200u);
    // Graph g was not the last one added, so its symbol changes only because the step carries
    // allgraphs.
    EXPECT_EQ(w->FindGraph(u"g")->m_Symbol, 3);
    // The text after << is evaluated only when the check fails, so m_Shown[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
}

TEST_F(GraphControlInput, AReplayedGraphBecomesTheCurrentOne)
{
    TKVGraphControl* w = Make();
    const int before = w->m_DiagData.m_Graphs.GraphCount();
    ASSERT_TRUE(LoadMacro("<CMD_ADDGRAPH window=\"2001\"><Name>h</Name></CMD_ADDGRAPH>"));
    Play(w);
    ASSERT_EQ(w->m_DiagData.m_Graphs.GraphCount(), before + 1);
    // Graph numbers are one-based and the new graph goes to the end: with two graphs before, it is
    // number 3.
    EXPECT_EQ(w->m_DiagData.m_AkGraph, before + 1);
    // Drawn again, the diagram keeps the added graph as its current one.
    w->Refresh();
    // Update paints at once what Refresh has marked, so the name is checked after the drawing and
    // not before it.
    w->Update();
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"h");
}

TEST_F(GraphControlInput, StepsNamingWhatDoesNotExistStopThePlayback)
{
    // The refused steps name graph 3 of two, label 2 of one, a second diagram that is off, and no
    // index. Each is followed by a step that would be valid, to show that playback really ends.
    const char* steps[] = {
        "<CMD_SELECTGRAPH window=\"2001\" index=\"3\"/><CMD_SELECTLABEL window=\"2001\" index=\"1\"/>",
        "<CMD_SELECTLABEL window=\"2001\" index=\"2\"/><CMD_SELECTGRAPH window=\"2001\" index=\"2\"/>",
        "<CMD_SELECTDIAGRAM window=\"2001\" index=\"1\"/><CMD_SELECTGRAPH window=\"2001\" index=\"2\"/>",
        "<CMD_SELECTGRAPH window=\"2001\"/><CMD_SELECTGRAPH window=\"2001\" index=\"2\"/>",
    };
    for (const char* macro : steps) {
        TKVGraphControl* w = Make();
        // Declared inside the loop so that each macro starts with an empty list and exactly one
        // message can be expected.
        RecordingMessages messages;
        ASSERT_TRUE(LoadMacro(macro));
        Play(w);
        ASSERT_EQ(messages.m_Shown.size(), 1u) << macro;
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading macro!");
        EXPECT_FALSE(MyMacroRecorder::Get()->IsPlaying());
        // Nothing after the refused step ran.
        EXPECT_EQ(w->m_DiagData.m_AkGraph, 0) << macro;
        EXPECT_EQ(w->m_DiagData.m_Labels.Count(), 1);
        w->Destroy();
    }
}

// ---- Graph drag and context menus ----------------------------------------------------

namespace {

// Drops what a drag carries on target's drop target, as a drop at a point
// of it would; counts the drags.
TKVGraphControl::DragRunner DropOn(TKVGraphControl* target, int& drags, wxDragResult& result)
{
    // The runner takes the place of the system's drag loop and delivers synchronously. It keeps
    // references to drags and result, so both must live as long as the window may call it. The
    // target must carry a KVGraphDropTarget, since the cast is not checked.
    return [target, &drags, &result](wxDataObject& data, TKVGraphControl&) {
        ++drags;
        auto* drop = static_cast<KVGraphDropTarget*>(target->GetDropTarget());
        result = drop->Deliver(static_cast<wxCustomDataObject&>(data), wxDragCopy);
        return result;
    };
}

std::vector<int> ItemIds(const wxMenu& menu)
{
    // Separators are written as wxID_SEPARATOR, so the list shows the grouping of a menu as well
    // as its commands, in order.
    std::vector<int> ids;
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids.push_back(item->IsSeparator() ? wxID_SEPARATOR : item->GetId());
    return ids;
}

void LoadResources()
{
    // The resource system is shared by the whole process, so the handlers and resources are set up
    // once, however many tests ask for them.
    static bool loaded = false;
    if (!loaded) {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
        loaded = true;
    }
}

} // namespace

TEST_F(GraphControlInput, AGraphDraggedOutOfTheLegendIsAddedToAnotherDiagramOnly)
{
    // The clipboard formats have to be registered before a drag can carry a graph in them.
    KVClipboardFormats::Register();
    TKVGraphControl* a = Make(Stored(), 2001);
    DiagDataObj empty;
    TKVGraphControl* b = Make(empty, 2002);
    b->Move(300, 10);
    Select(a);
    int drags = 0;
    wxDragResult result = wxDragNone;
    a->SetDragRunner(DropOn(b, drags, result));
    const wxPoint g = LegendEntry(a, 2);
    Mouse(a, wxEVT_LEFT_DOWN, g);
    Mouse(a, wxEVT_MOTION, g + wxPoint(10, 0)); // not beyond the threshold yet
    EXPECT_EQ(drags, 0);
    // The drag starts when the pointer is more than 10 pixels away from the press: 10 did nothing,
    // 11 runs it.
    Mouse(a, wxEVT_MOTION, g + wxPoint(11, 0));
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(result, wxDragCopy);
    // The window has given up the mouse capture for the drag but stays in its drag mode until the
    // button is released. That is why the further motion below does not start a second drag.
    EXPECT_FALSE(a->HasCapture());
    EXPECT_EQ(a->GetMouseMode(), Mode::kDragGraph);
    Mouse(a, wxEVT_MOTION, g + wxPoint(40, 0));
    Mouse(a, wxEVT_LEFT_UP, g + wxPoint(40, 0));
    EXPECT_EQ(drags, 1);
    // The dragged graph is the one pressed on, with its values; the source keeps it.
    ASSERT_EQ(b->m_DiagData.m_Graphs.GraphCount(), 1);
    const GraphDataObj* dropped = b->FindGraph(u"g");
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->Points(), 11u);
    // Graph g has slope 0.5, so its value at x = 10 is 5.
    EXPECT_EQ(dropped->YData()[10], Cpx(5));
    EXPECT_EQ(a->m_DiagData.m_Graphs.GraphCount(), 2);

    // Dropped on its own window the name is taken: refused, without a question.
    RecordingMessages messages;
    a->SetDragRunner(DropOn(a, drags, result));
    // The entry has stayed where it was, so the point found earlier still serves. This time the
    // way is vertical, 20 pixels, which is beyond the threshold as well.
    Mouse(a, wxEVT_LEFT_DOWN, g);
    Mouse(a, wxEVT_MOTION, g + wxPoint(0, 20));
    EXPECT_EQ(drags, 2);
    EXPECT_EQ(result, wxDragCancel);
    EXPECT_EQ(a->m_DiagData.m_Graphs.GraphCount(), 2);
    // A name already taken could have led to a request for another one; for a drop it has to be
    // refused silently.
    EXPECT_TRUE(messages.m_TextEntries.empty());
    EXPECT_TRUE(messages.m_Shown.empty());
}

TEST_F(GraphControlInput, ContextMenusOfferTheCommandsOfWhatLiesUnderTheClick)
{
    LoadResources();
    TKVGraphControl* w = Make();
    std::vector<std::vector<int>> shown;
    bool flagWhileOpen = false;
    // The runner is called in place of the real popup, which would wait for a user. It notes the
    // items and whether the window regards its menu as open during the call.
    w->SetMenuRunner([&](wxMenu& menu, const wxPoint&, TKVGraphControl& window) {
        shown.push_back(ItemIds(menu));
        flagWhileOpen = window.IsPopupMenuOpen();
    });
    auto rightClick = [&](wxPoint p) {
        Mouse(w, wxEVT_RIGHT_DOWN, p);
        Mouse(w, wxEVT_RIGHT_UP, p);
    };
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const wxPoint plot(diagram.m_left + 10, diagram.m_bottom - 10);
    rightClick(plot); // no focus: no menu
    EXPECT_TRUE(shown.empty());

    Select(w);
    // The right click also selects the graph under it, so the commands of the menu that follows
    // act on g.
    rightClick(LegendEntry(w, 2));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(w->IsPopupMenuOpen());
    EXPECT_EQ(std::u16string(w->GetCurrentGraphName()), u"g");
    const int sep = wxID_SEPARATOR;
    EXPECT_EQ(shown[0],
              (std::vector<int>{XRCID("ICM_GRAPHOPTIONS"), XRCID("ICM_GRAPHVALUETABLE"), XRCID("ICM_GRAPHFROMVALUES"),
                                XRCID("CMD_DELETEGRAPH"), XRCID("CMD_DELETEALLGRAPHS"), XRCID("CMD_GRAPHCOPY"), sep,
                                XRCID("ICM_LOADGRAPH"), XRCID("ICM_SAVEGRAPH"), sep, XRCID("ICM_MOVELEGEND")}));

    rightClick(LabelCentre(w));
    ASSERT_EQ(shown.size(), 2u);
    // The menu belongs to the label, and the click has made it the current one, which its commands
    // rely on.
    EXPECT_EQ(shown[1], (std::vector<int>{XRCID("ICM_LABELOPTIONS"), XRCID("CMD_DELLABEL"), XRCID("CMD_MOVELABEL")}));
    EXPECT_EQ(w->GetCurrentLabel(), &w->m_DiagData.m_Labels.Current());

    rightClick(plot);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2],
              (std::vector<int>{wxID_CUT, wxID_COPY, XRCID("CMD_COPYBRACKETS"), wxID_PASTE, sep, XRCID("ICM_DELDIAG"),
                                XRCID("CMD_GRAPHMENU"), XRCID("CMD_LABELMENU"), sep, XRCID("ICM_DIAGRAMOPTIONS")}));
}

TEST_F(GraphControlInput, DeletingTheWindowFromItsContextMenuWaitsForTheMenuToClose)
{
    LoadResources();
    TKVGraphControl* w = Make();
    // Counts the requests that reach the host on behalf of this window; the comparison adds 1 or
    // 0. The host does not delete anything, so the window stays usable.
    int requests = 0;
    m_Host->Bind(
        wxEVT_MENU, [&](wxCommandEvent& e) { requests += e.GetEventObject() == w; }, XRCID("ICM_DELWINDOW"));
    // Starts at -1, so the 0 expected later also proves that the menu runner was called.
    int whileOpen = -1;
    w->SetMenuRunner([&](wxMenu&, const wxPoint&, TKVGraphControl& window) {
        Menu(&window, "ICM_DELDIAG"); // chosen in the menu
        // Pending events are processed while the menu is still open. A request that was merely
        // queued would arrive here, so this shows that it is really held back until the menu has
        // closed.
        wxTheApp->ProcessPendingEvents();
        whileOpen = requests;
    });
    Select(w);
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    Mouse(w, wxEVT_RIGHT_UP, wxPoint(diagram.m_left + 10, diagram.m_bottom - 10));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(whileOpen, 0);
    EXPECT_EQ(requests, 1);
}

TEST_F(GraphControlInput, AZoomWhoseConversionFaultsSaysSoAndKeepsTheRanges)
{
    PressZoomTool();
    TKVGraphControl* w = Make();
    Select(w);
    RecordingMessages messages;
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const wxPoint a(diagram.m_left + 30, diagram.m_top + 30);
    // The press and the motion still use the valid scale, so the zoom is properly under way when
    // the conversion breaks at the release.
    Mouse(w, wxEVT_LEFT_DOWN, a);
    Mouse(w, wxEVT_MOTION, a + wxPoint(60, 60));
    // The X scale breaks down: every value under the pointer is a division by zero.
    w->m_DiagData.m_Plot0.m_XAxes[0].m_Scale = 0;
    Mouse(w, wxEVT_LEFT_UP, a + wxPoint(60, 60));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Value range invalid !");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    // Neither axis may change: the Y values could still be converted, but a zoom is applied as a
    // whole or not at all.
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Min, 0);
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 10);
    EXPECT_EQ(w->m_DiagData.m_Plot0.m_YAxes[0].m_Max, 10);
}

// ---- A whole session replayed --------------------------------------------------------

namespace {

// What the dialog commands record after OK: the step with the values that
// differ from the state before the change.
KVXmlNode* Step(const char* command)
{
    // Adds a step for window 2001 to the running recording and returns it so that the caller can
    // fill it in. The node belongs to the recorder, and recording must have started.
    MyMacroRecorder::Get()->RecordCommand(command, 2001);
    return MyMacroRecorder::CurrentCommand();
}

} // namespace

TEST_F(GraphControlInput, ARecordedSessionReplaysIntoAFreshWindow)
{
    PressZoomTool();
    RecordingMessages messages;
    TKVGraphControl* a = Make(Stored(), 2001);
    Select(a);
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();
    DiagDataObj& d = a->m_DiagData;

    // Diagram properties: the second diagram goes on with its own ranges.
    {
        // The state is copied before the change, because the writer compares against it and puts
        // just the differences into the step.
        const DiagDataObj reference = d;
        d.m_Plot1.m_Conversion = PlotRec::kRealPart;
        d.m_Plot1.m_Title = u"Lower";
        d.m_Plot1.m_XAxes[0].m_Min = 0;
        d.m_Plot1.m_XAxes[0].m_Max = 10;
        d.m_Plot1.m_YAxes[0].m_Min = 0;
        d.m_Plot1.m_YAxes[0].m_Max = 10;
        WriteDiagramSettingsXml(d, Step("CMD_MODIFYDIAGRAM"), &reference);
        // The lower diagram has to be laid out before it can be selected by key and dragged in
        // below.
        a->Redraw();
    }
    // Select the lower diagram and zoom into it.
    Key(a, WXK_DOWN, false, true);
    ASSERT_EQ(a->GetSelectedDiagram(), 1);
    {
        KVDiagObj& lower = a->InputGeometry().Diagram(1);
        Drag(a, wxPoint(lower.m_left + 20, lower.m_top + 10), wxPoint(lower.m_right - 30, lower.m_bottom - 15));
    }
    // Stops the test if the zoom had no effect, as the later comparison would then prove nothing
    // about replaying it.
    ASSERT_NE(d.m_Plot1.m_XAxes[0].m_Max, 10);
    // Add a label, modify the first one, select the new one.
    {
        // A new reference is taken for each label change, so the steps for adding and for
        // modifying hold their own differences and not each other's.
        LabelArrObj reference = d.m_Labels;
        d.m_Labels.Add();
        LabelObj& added = d.m_Labels.Current();
        added.m_Label = u"Added";
        added.m_Flags = 0x76;
        added.m_XPos = 3;
        added.m_YPos = 4;
        WriteLabelsXml(d.m_Labels, Step("CMD_ADDLABEL"), &reference);
    }
    {
        LabelArrObj reference = d.m_Labels;
        // Goto counts from zero, while SelectLabel and the recorded index count from one: Goto(0)
        // is the first label and SelectLabel(2) the added one.
        d.m_Labels.Goto(0);
        d.m_Labels.Current().m_Label = u"Changed";
        d.m_Labels.Current().m_XOffs = 120;
        WriteLabelsXml(d.m_Labels, Step("CMD_MODIFYLABEL"), &reference);
    }
    ASSERT_TRUE(a->SelectLabel(2));
    // Modify the current graph with All: symbol and style go to every graph.
    {
        const DiagDataObj snapshot = d;
        GraphDataObj reference;
        d.m_Graphs.GetCurrentGraph(reference);
        GraphDataObj graph = reference;
        graph.m_Symbol = 4;
        graph.m_Style = 3;
        // Inverted instead of set, so that the value differs from the snapshot whatever the
        // default is.
        d.m_LegendFrame = !d.m_LegendFrame;
        d.m_Graphs.StoreGraph(graph, true, true);
        KVXmlNode* step = Step("CMD_MODIFYGRAPH");
        // Carries the All choice into the macro. Without it the replay would have no sign that the
        // symbol and style are meant for the other graph too.
        step->AddProperty(u"allgraphs", u"1");
        WriteGraphXml(graph, step, &reference);
        // The legend settings go into the same step as the graph's values, each compared with its
        // own reference taken before the change.
        WriteLegendSettingsXml(d, step, &snapshot);
        a->Redraw();
    }
    // Select graph 2 in the legend, then the Fourier settings.
    const wxPoint g = LegendEntry(a, 2);
    Mouse(a, wxEVT_LEFT_DOWN, g);
    EXPECT_EQ(a->GetMouseMode(), Mode::kDragGraph);
    Mouse(a, wxEVT_LEFT_UP, g);
    EXPECT_EQ(d.m_AkGraph, 2);
    HiRec hi;
    hi.m_Start = 50;
    hi.m_End = 9;
    hi.m_Step = 1;
    // Applied through the window itself, which takes care of the recording, unlike the dialog
    // changes above that the test records by hand.
    ASSERT_TRUE(a->ApplyFourierSettings(hi, 0xF0));
    const wxString path = wxFileName::CreateTempFileName("kvmacro");
    ASSERT_TRUE(recorder->FinishMacro(path));

    TKVGraphControl* b = Make(Stored(), 2002);
    ASSERT_TRUE(recorder->LoadMacro(path));
    wxRemoveFile(path);
    Play(b);
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    const DiagDataObj& e = b->m_DiagData;
    // Settings.
    EXPECT_EQ(e.m_Plot1.m_Conversion, d.m_Plot1.m_Conversion);
    EXPECT_EQ(std::u16string(e.m_Plot1.m_Title.Text()), u"Lower");
    // Pairs the diagrams of the recorded window with those of the replayed one, recorded first.
    const std::pair<const PlotRec*, const PlotRec*> plots[] = {{&d.m_Plot0, &e.m_Plot0}, {&d.m_Plot1, &e.m_Plot1}};
    for (const auto& [want, got] : plots) {
        for (const AchsenRec* axes : {want->m_XAxes, want->m_YAxes}) {
            // The loop runs over the recorded axes; the pointer tells whether they are the X or
            // the Y axes, so that the matching set is taken from the other window.
            const AchsenRec* other = axes == want->m_XAxes ? got->m_XAxes : got->m_YAxes;
            // The tolerance follows the span of the axis: a range of 0 to 10 allows a deviation of
            // 0.0001.
            EXPECT_NEAR(other[0].m_Min, axes[0].m_Min, 1e-5 * std::abs(axes[0].m_Max - axes[0].m_Min));
            EXPECT_NEAR(other[0].m_Max, axes[0].m_Max, 1e-5 * std::abs(axes[0].m_Max - axes[0].m_Min));
            EXPECT_EQ(std::u16string(other[0].m_Unit.Text()), std::u16string(axes[0].m_Unit.Text()));
        }
    }
    // The upper diagram began with a limit of 10, so this value shows that the Fourier settings
    // took effect in the replay and did not just leave the starting range.
    EXPECT_NEAR(e.m_Plot0.m_XAxes[0].m_Max, 0.015, 1e-12);
    EXPECT_EQ(e.m_AutoMode, d.m_AutoMode);
    EXPECT_EQ(e.m_PostProc, 1);
    EXPECT_EQ(std::u16string(e.m_PostProcTerm.Text()), u"4\\pi*y");
    // (the evaluator keeps the term in its parsed form)
    EXPECT_EQ(b->m_FunctionList.Current().m_expression.View(), a->m_FunctionList.Current().m_expression.View());
    EXPECT_EQ(e.m_Hi.m_Mode, HiRec::kFourierCounter);
    EXPECT_EQ(e.m_Hi.m_Start, 50);
    EXPECT_EQ(e.m_LegendFrame, d.m_LegendFrame);
    // Labels.
    ASSERT_EQ(e.m_Labels.Count(), 2);
    // Both arrays are moved to the same label before the comparison, since the position is part of
    // each array.
    b->m_DiagData.m_Labels.Goto(0);
    d.m_Labels.Goto(0);
    EXPECT_EQ(e.m_Labels.Current().m_Label, u"Changed");
    EXPECT_EQ(e.m_Labels.Current().m_XOffs, 120);
    b->m_DiagData.m_Labels.Goto(1);
    d.m_Labels.Goto(1);
    EXPECT_EQ(e.m_Labels.Current().m_Label, u"Added");
    EXPECT_EQ(e.m_Labels.Current().m_XOffs, d.m_Labels.Current().m_XOffs);
    EXPECT_EQ(e.m_Labels.Current().m_YOffs, d.m_Labels.Current().m_YOffs);
    EXPECT_EQ(e.m_Labels.Current().m_Flags, 0x76);
    // Graphs and selections.
    ASSERT_EQ(e.m_Graphs.GraphCount(), 2);
    // Both graphs carry the new symbol and style although one was current when they were changed,
    // and both still have their 11 points.
    for (const char16_t* name : {u"f", u"g"}) {
        EXPECT_EQ(b->FindGraph(name)->m_Symbol, 4) << static_cast<char>(name[0]);
        EXPECT_EQ(b->FindGraph(name)->m_Style, 3) << static_cast<char>(name[0]);
        EXPECT_EQ(b->FindGraph(name)->Points(), 11u);
    }
    EXPECT_EQ(e.m_AkGraph, 2);
    EXPECT_EQ(std::u16string(b->GetCurrentGraphName()), u"g");
    EXPECT_EQ(b->GetSelectedDiagram(), 1);
    ASSERT_NE(b->GetCurrentLabel(), nullptr);
    EXPECT_EQ(b->GetCurrentLabel()->m_Label, u"Added");
}

// ---- Keys ----------------------------------------------------------------------------

TEST_F(GraphControlInput, KeysMoveTheCrosshairAndDeleteTheGraphOrTheWindow)
{
    TKVGraphControl* w = Make();
    int removals = 0;
    // Counts the removal requests for this window as they reach the host. The window is not
    // destroyed, so the test can go on sending keys.
    m_Host->Bind(
        wxEVT_MENU, [&](wxCommandEvent& e) { removals += e.GetEventObject() == w; }, XRCID("ICM_DELWINDOW"));
    Select(w);
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    // Switches the crosshair on at the first point, from which the key sequence below starts.
    Menu(w, "CMD_LEFT");
    struct {
        int key;
        unsigned index;
    } const moves[] = {{WXK_RIGHT, 1}, {WXK_NUMPAD6, 11 - 1}, {WXK_LEFT, 9}, {WXK_NUMPAD4, 0}, {WXK_RIGHT, 1}};
    for (const auto& [key, index] : moves) {
        Key(w, key);
        EXPECT_EQ(diagram.MarkerIndex(), index) << key;
    }
    EXPECT_EQ(m_Frame->GetStatusBar()->GetStatusText(2), ToWxString(diagram.PositionReadout()));

    // Delete takes the current graph, one undo step, recorded as the command.
    MyMacroRecorder::Get()->StartRecording();
    Key(w, WXK_DELETE);
    // One of the two graphs is left, which the Ctrl+Delete below must not touch.
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 1);
    EXPECT_EQ(w->GetUndoChain().Position(), 1);
    const KVXmlNode* step = MyMacroRecorder::Get()->GetRoot()->GetChildren();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetName(), u"CMD_DELETEGRAPH");
    // Ctrl+Delete asks the editor to remove the window, graphs or not, once
    // the key has been handled.
    Key(w, WXK_DELETE, true);
    // The request is queued and not sent from within the key handler, so nothing has arrived until
    // the pending events are processed.
    EXPECT_EQ(removals, 0);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 1);
    // Without graphs a plain Delete removes the window too.
    Key(w, WXK_DELETE);
    // The Delete before this one took the last graph. This one finds none left and asks for the
    // window, which makes the second request in all.
    Key(w, WXK_DELETE);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(w->m_DiagData.m_Graphs.GraphCount(), 0);
    EXPECT_EQ(removals, 2);
}

TEST_F(GraphControlInput, WithTheHelperMarkTheStatusShowsTheDifferenceAfterKeysAndLegendClicks)
{
    TKVGraphControl* w = Make();
    Select(w);
    KVDiagObj& diagram = w->InputGeometry().Diagram(0);
    const wxStatusBar* bar = m_Frame->GetStatusBar();
    Menu(w, "CMD_RIGHT");
    // Built by hand because the command depends on its checked state, which the Menu helper leaves
    // at 0.
    wxCommandEvent mark(wxEVT_MENU, XRCID("CMD_MARK"));
    mark.SetInt(1); // checked
    w->GetEventHandler()->ProcessEvent(mark);
    ASSERT_TRUE(diagram.DifferenceMarker().IsShown());
    // The steps run in this order on the same window, each starting from the crosshair position
    // the one before has left.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Left", [&] { Key(w, WXK_LEFT); }},
        {"keypad 4", [&] { Key(w, WXK_NUMPAD4); }},
        {"Right", [&] { Key(w, WXK_RIGHT); }},
        {"Down", [&] { Key(w, WXK_DOWN); }},
        {"legend click",
         [&] {
             const wxPoint entry = LegendEntry(w, 1);
             Mouse(w, wxEVT_LEFT_DOWN, entry);
             Mouse(w, wxEVT_LEFT_UP, entry);
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Makes sure there is a difference to show; otherwise two empty texts would count as equal
        // in the next check.
        ASSERT_NE(diagram.DifferenceReadout().Length(), 0u) << what;
        EXPECT_EQ(bar->GetStatusText(2), ToWxString(diagram.DifferenceReadout())) << what;
    }
}

TEST_F(GraphControlInput, DeletingTheLastGraphClearsTheReadout)
{
    // The three ways to remove graphs must end alike. Stored() has two graphs, so the key and the
    // single delete command are sent twice.
    const std::pair<const char*, std::function<void(TKVGraphControl*)>> deletions[] = {
        {"Delete key",
         [](TKVGraphControl* w) {
             Key(w, WXK_DELETE);
             Key(w, WXK_DELETE);
         }},
        {"delete graph",
         [](TKVGraphControl* w) {
             Menu(w, "CMD_DELETEGRAPH");
             Menu(w, "CMD_DELETEGRAPH");
         }},
        {"delete all graphs", [](TKVGraphControl* w) { Menu(w, "CMD_DELETEALLGRAPHS"); }},
    };
    for (const auto& [what, remove] : deletions) {
        SCOPED_TRACE(what);
        TKVGraphControl* w = Make();
        Select(w);
        Menu(w, "CMD_RIGHT");
        // The readout has to be there first, or its absence after the deletion would mean nothing.
        ASSERT_NE(m_Frame->GetStatusBar()->GetStatusText(2), "");
        remove(w);
        ASSERT_FALSE(w->m_DiagData.m_Graphs.HasGraphs());
        EXPECT_EQ(m_Frame->GetStatusBar()->GetStatusText(2), "");
        EXPECT_EQ(w->Diagram(0).PositionReadout().Length(), 0u);
        w->Destroy();
        // The status bar is shared by the passes, so the old window's events are worked off before
        // the next one writes to it.
        wxYield();
    }
}

TEST_F(GraphControlInput, TheLabelChoiceSelectsTheChosenLabelAndShowsItsMenu)
{
    LoadResources();
    DiagDataObj stored = Stored();
    // Together with the label from Stored() there are three, in the order Peak, Second, Third.
    for (const char16_t* text : {u"Second", u"Third"}) {
        stored.m_Labels.Add();
        stored.m_Labels.Current().m_Label = text;
    }
    TKVGraphControl* w = Make(stored);
    std::vector<std::vector<int>> shown;
    w->SetMenuRunner([&](wxMenu& menu, const wxPoint&, TKVGraphControl&) { shown.push_back(ItemIds(menu)); });
    RecordingMessages messages;
    // The answers are used in turn and count from zero: 2 picks the third label, -1 stands for
    // cancelling the second question.
    messages.m_ChoiceAnswers = {2, -1};
    MyMacroRecorder::Get()->StartRecording();
    Menu(w, "ICM_SELECTLABEL");
    ASSERT_EQ(messages.m_Choices.size(), 1u);
    EXPECT_EQ(messages.m_Choices[0].m_Message, "Chose label:");
    const wxArrayString& offered = messages.m_Choices[0].m_Choices;
    EXPECT_EQ(std::vector<wxString>(offered.begin(), offered.end()),
              (std::vector<wxString>{"Peak", "Second", "Third"}));
    ASSERT_NE(w->GetCurrentLabel(), nullptr);
    EXPECT_EQ(w->GetCurrentLabel()->m_Label, u"Third");
    const KVXmlNode* step = MyMacroRecorder::Get()->GetRoot()->GetChildren();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetName(), u"CMD_SELECTLABEL");
    int index = 0;
    EXPECT_TRUE(MyMacroRecorder::GetIntProperty(step->GetProperties(), "index", index));
    // The macro counts labels from one, so the choice with index 2 is recorded as 3.
    EXPECT_EQ(index, 3);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<int>{XRCID("ICM_LABELOPTIONS"), XRCID("CMD_DELLABEL"), XRCID("CMD_MOVELABEL")}));

    Menu(w, "ICM_SELECTLABEL"); // cancelled: nothing changes, no menu
    EXPECT_EQ(w->GetCurrentLabel()->m_Label, u"Third");
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(GraphControlInput, SwitchingTheSecondDiagramOnReplaysWithItsSettings)
{
    RecordingMessages messages;
    TKVGraphControl* a = Make(Stored(), 2001);
    // The properties dialog confirmed: diagram 2 on, recorded as its step.
    a->Bind(
        wxEVT_MENU,
        [a](wxCommandEvent&) {
            // The lower diagram must already be selected when the properties are asked for, so
            // that the dialog opens on the one just switched on.
            EXPECT_EQ(a->GetSelectedDiagram(), 1);
            // This handler plays the confirmed dialog: it notes the state, sets a conversion for
            // the second diagram and records the difference.
            const DiagDataObj reference = a->m_DiagData;
            a->m_DiagData.m_Plot1.m_Conversion = PlotRec::kPhase;
            WriteDiagramSettingsXml(a->m_DiagData, Step("CMD_MODIFYDIAGRAM"), &reference);
        },
        XRCID("ICM_DIAGRAMOPTIONS"));
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();
    wxCommandEvent on(wxEVT_MENU, XRCID("CMD_SECONDDIAGRAM"));
    // The command is a switch: 1 asks for the second diagram to be on.
    on.SetInt(1);
    on.SetEventObject(a);
    a->GetEventHandler()->ProcessEvent(on);
    ASSERT_TRUE(a->m_DiagData.HasSecondPlot());
    EXPECT_EQ(a->GetSelectedDiagram(), 1);
    const wxString path = wxFileName::CreateTempFileName("kvmacro");
    ASSERT_TRUE(recorder->FinishMacro(path));

    // This window has no handler for the properties request, so the phase conversion checked below
    // can come only from the replayed steps.
    TKVGraphControl* b = Make(Stored(), 2002);
    ASSERT_TRUE(recorder->LoadMacro(path));
    wxRemoveFile(path);
    Play(b);
    EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    EXPECT_EQ(b->m_DiagData.m_Plot1.m_Conversion, PlotRec::kPhase);
    EXPECT_EQ(b->GetSelectedDiagram(), 1);
}
