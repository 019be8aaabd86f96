// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphMouse.h"
#include "base/KVXmlNode.h"
#include "diagram/DiagDataObj.h"
#include "diagram/GraphControlRules.h"
#include "diagram/GraphMacroStep.h"
#include "diagram/KVDiagObj.h"
#include "diagram/LabelGeometry.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace M = GraphMouseMode;

// ---- Update rules -------------------------------------------------------------

struct RuleCase {
    // Looked up with FindGraphControlRule, so it must match an entry of the rule table letter for
    // letter. It also labels a failing row in the test output.
    const char* command;
    GraphControlState state;
    bool enabled;
    // Compared with Checkable && Checked, so false stands both for a rule without a check mark and
    // for one whose mark is off.
    bool checked;
};

// The baseline for the cases: everything except the focus keeps its default, so a state built on
// it differs only in what the case changes.
GraphControlState Focused()
{
    GraphControlState s;
    s.Focused = true;
    return s;
}

// Takes the state by value, so the one passed in stays as it was and can serve as the base of
// several others. The change is a plain function pointer, which a lambda converts to only if it
// captures nothing.
GraphControlState With(GraphControlState s, void (*change)(GraphControlState&))
{
    change(s);
    return s;
}

TEST(GraphControlRules, EnableAndCheckByWindowState)
{
    // Graphs, labels and modes are filled in although the focus is missing, so a disabled result
    // can't be blamed on an empty window. The CMD_AUTOY row also shows that a check mark is kept
    // while the item is disabled.
    const GraphControlState unfocused = With(Focused(), [](GraphControlState& s) {
        s.Focused = false;
        s.HasGraphs = true;
        s.LabelCount = 3;
        s.AutoMode = 0x302;
        s.PostProc = 1;
    });
    const GraphControlState graphs = With(Focused(), [](GraphControlState& s) { s.HasGraphs = true; });
    const GraphControlState oneLabel = With(Focused(), [](GraphControlState& s) { s.LabelCount = 1; });
    // Builds on oneLabel, so the label that enables CMD_MOVELABEL is still there and the mouse
    // mode adds only the check mark.
    const GraphControlState movingLabel = With(oneLabel, [](GraphControlState& s) { s.MouseMode = M::kMoveLabel; });
    const GraphControlState movingLegend = With(graphs, [](GraphControlState& s) { s.MouseMode = M::kMoveLegend; });
    // Has no graphs, so the rows using it show that these switches need just the focus. Only the
    // kAutoX and kLegendOnTop bits are set in AutoMode: CMD_AUTOX comes out checked and CMD_AUTOY
    // unchecked from the same state.
    const GraphControlState settings = With(Focused(), [](GraphControlState& s) {
        s.AutoMode = DiagDataBaseObj::kAutoX | DiagDataBaseObj::kLegendOnTop;
        s.PostProc = 1;
        s.SecondDiagram = true;
        s.HelperMode = 3;
    });
    const GraphControlState marker = With(graphs, [](GraphControlState& s) { s.DifferenceShown = true; });
    // Commands are paired with states on both sides of their condition. CMD_PEAK, for instance, is
    // off with the focus alone and on once there are graphs, while CMD_ZOOMIN is on without
    // graphs. wxID_COPY gets a default state to show that it needs nothing at all.
    const RuleCase cases[] = {
        {"wxID_COPY", GraphControlState{}, true, false},
        {"wxID_CUT", Focused(), false, false},
        {"CMD_ZOOMIN", Focused(), true, false},
        {"CMD_ZOOMIN", unfocused, false, false},
        {"CMD_INCREASE", Focused(), true, false},
        {"CMD_PEAK", Focused(), false, false},
        {"CMD_PEAK", graphs, true, false},
        {"ICM_SAVEGRAPH", unfocused, false, false},
        {"ICM_GRAPHOPTIONS", graphs, true, false},
        {"CMD_DELETEGRAPH", graphs, true, false},
        {"CMD_DELALLLABELS", Focused(), false, false},
        {"CMD_DELALLLABELS", oneLabel, true, false},
        {"ICM_SELECTLABEL", unfocused, false, false},
        {"CMD_MOVELABEL", oneLabel, true, false},
        {"CMD_MOVELABEL", movingLabel, true, true},
        {"CMD_MOVELABEL", Focused(), false, false},
        {"ICM_MOVELEGEND", graphs, true, false},
        {"ICM_MOVELEGEND", movingLegend, true, true},
        {"ICM_MOVELEGEND", Focused(), false, false},
        {"CMD_AUTOX", settings, true, true},
        {"CMD_AUTOY", settings, true, false},
        {"CMD_AUTOY", unfocused, false, true},
        {"CMD_POSTPROC", settings, true, true},
        {"CMD_POSTPROC", Focused(), true, false},
        {"CMD_SECONDDIAGRAM", settings, true, true},
        {"ICM_FOURDIALOG", settings, true, true},
        {"ICM_FOURDIALOG", Focused(), true, false},
        {"CMD_LEGENDONTOP", settings, true, true},
        {"CMD_MARK", marker, true, true},
        {"CMD_MARK", Focused(), false, false},
    };
    for (const RuleCase& c : cases) {
        const GraphControlRuleEntry* entry = FindGraphControlRule(c.command);
        // Has to be an ASSERT, since the next line dereferences the entry and a misspelt command
        // gives null.
        ASSERT_NE(entry, nullptr) << c.command;
        const GraphControlItemState item = EvaluateGraphControlRule(entry->Rule, c.state);
        EXPECT_EQ(item.Enabled, c.enabled) << c.command;
        EXPECT_EQ(item.Checkable && item.Checked, c.checked) << c.command;
    }
}

// Walks the whole rule table instead of a list of names, so a rule added later is covered at once
// and fails here if it is enabled without focus.
TEST(GraphControlRules, EveryRuleButCopyIsOffWithoutFocus)
{
    // The focus is left at its default, which must be false for this test to mean anything. Graphs
    // and labels are present so that their absence can't be what disables a rule.
    GraphControlState state;
    state.HasGraphs = true;
    state.LabelCount = 5;
    for (const GraphControlRuleEntry& entry : GraphControlRules())
        EXPECT_EQ(EvaluateGraphControlRule(entry.Rule, state).Enabled, std::string(entry.Command) == "wxID_COPY")
            << entry.Command;
    EXPECT_EQ(FindGraphControlRule("CMD_UNKNOWN"), nullptr);
}

// ---- Press modes and cursors --------------------------------------------------

GraphHit Hit(int handle, int legend, bool label, bool title, bool plot)
{
    // In the cases below handle 8 means that no handle was hit. A legend value of -1 means no
    // legend, -2 the legend as a whole, and 0 or more an entry in it.
    return GraphHit{handle, legend, label, title, plot};
}

// The rows peel off one target after another to fix the precedence: handle, legend entry, legend,
// label, plot area. For a handle the mode is the handle's own number, so handle 3 gives mode 3.
// The last row shows that the zoom tool has no effect outside the plot area.
TEST(GraphMouse, PressStartsTheGestureOfWhatLiesUnderIt)
{
    struct Case {
        GraphHit hit;
        bool zoomTool;
        int mode;
    } cases[] = {
        {Hit(3, 2, false, false, true), false, 3}, // a handle wins over all
        {Hit(8, 2, true, false, true), false, M::kDragGraph},
        {Hit(8, -2, true, false, true), false, M::kMoveLegend},
        {Hit(8, -1, true, false, true), false, M::kMoveLabel},
        {Hit(8, -1, false, false, true), false, M::kTrackMarker},
        {Hit(8, -1, false, false, true), true, M::kZoom},
        {Hit(8, -1, false, true, false), true, M::kBody},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphMouse::ModeForPress(c.hit, c.zoomTool), c.mode);
}

TEST(GraphMouse, CursorFollowsPositionAndGesture)
{
    using C = GraphCursor;
    struct Case {
        GraphHit hit;
        // Wins over the position: an unselected graph shows the move cursor even over its plot
        // area, where a selected one would show the cross.
        bool selected;
        // Wins over the handles: with a popup open, handle 0 gives the arrow and not a sizing
        // cursor.
        bool popup;
        // The gesture in progress can override the target. The same legend entry shows the hand in
        // kBody, but the move cursor once kMoveLegend is running.
        int mode;
        bool zoomTool;
        C cursor;
    } cases[] = {
        {Hit(8, -1, false, false, true), false, false, M::kBody, false, C::Move},
        {Hit(0, -1, false, false, true), true, true, M::kBody, false, C::Arrow},
        {Hit(1, -1, false, false, false), true, false, M::kBody, false, C::SizeVertical},
        {Hit(2, -1, false, false, false), true, false, M::kBody, false, C::SizeHorizontal},
        {Hit(7, -1, false, false, false), true, false, M::kBody, false, C::SizeNwSe},
        {Hit(6, -1, false, false, false), true, false, M::kBody, false, C::SizeNeSw},
        {Hit(8, -2, false, false, false), true, false, M::kBody, false, C::Move},
        {Hit(8, 1, false, false, true), true, false, M::kBody, false, C::Hand},
        {Hit(8, 1, false, false, true), true, false, M::kMoveLegend, false, C::Move},
        {Hit(8, -1, true, true, true), true, false, M::kBody, false, C::Move},
        {Hit(8, -1, false, true, false), true, false, M::kBody, false, C::Hand},
        {Hit(8, -1, false, false, true), true, false, M::kBody, true, C::Magnifier},
        {Hit(8, -1, false, false, true), true, false, M::kBody, false, C::Cross},
        {Hit(8, -1, false, false, false), true, false, M::kBody, false, C::Move},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(GraphMouse::CursorFor(c.hit, c.selected, c.popup, c.mode, c.zoomTool), c.cursor) << i;
    }
}

// ---- Zoom, legend and label moves ---------------------------------------------

// Plot area 0..1000 × 0..800 showing X 0..10 and Y 0..100.
class PlotFixture : public testing::Test {
protected:
    // The defaults must come first, as they would otherwise overwrite the ranges, and Bind last,
    // so that the diagram is set up with the final values.
    PlotFixture()
    {
        SetDefaultAxes(m_plot);
        m_plot.m_XAxes[0].m_Min = 0;
        m_plot.m_XAxes[0].m_Max = 10;
        m_plot.m_YAxes[0].m_Min = 0;
        m_plot.m_YAxes[0].m_Max = 100;
        Bind();
    }
    // Hands the diagram the address of m_plot, not a copy: zooming through m_diagram changes
    // m_plot directly. Call it again after changing an axis range, before the next conversion or
    // zoom.
    void Bind() { m_diagram.SetAxes(0, 1000, 0, 800, &m_plot); }

    PlotRec m_plot;
    KVDiagObj m_diagram;
};

// Pixel Y grows downwards while values grow upwards. X 100 to 500 of 1000 pixels on 0..10 gives 1
// to 5. Y 200 lies 600 of 800 pixels above the bottom, which is 75 on 0..100, and Y 600 gives 25.
TEST_F(PlotFixture, ZoomTakesTheRectangleDrawnInEitherDirection)
{
    ASSERT_TRUE(GraphMouse::ZoomToRectangle(m_diagram, 100, 200, 500, 600));
    const PlotRec forward = m_plot;
    EXPECT_NEAR(forward.m_XAxes[0].m_Min, 1.0, 1e-9);
    EXPECT_NEAR(forward.m_XAxes[0].m_Max, 5.0, 1e-9);
    EXPECT_NEAR(forward.m_YAxes[0].m_Min, 25.0, 1e-9);
    EXPECT_NEAR(forward.m_YAxes[0].m_Max, 75.0, 1e-9);

    // The first zoom has already narrowed the axes, so the full ranges are restored and bound
    // again. Otherwise the second rectangle would be applied to 1..5 and 25..75.
    m_plot.m_XAxes[0].m_Max = 10;
    m_plot.m_XAxes[0].m_Min = 0;
    m_plot.m_YAxes[0].m_Min = 0;
    m_plot.m_YAxes[0].m_Max = 100;
    Bind();
    ASSERT_TRUE(GraphMouse::ZoomToRectangle(m_diagram, 500, 600, 100, 200));
    EXPECT_DOUBLE_EQ(m_plot.m_XAxes[0].m_Min, forward.m_XAxes[0].m_Min);
    EXPECT_DOUBLE_EQ(m_plot.m_XAxes[0].m_Max, forward.m_XAxes[0].m_Max);
    EXPECT_DOUBLE_EQ(m_plot.m_YAxes[0].m_Min, forward.m_YAxes[0].m_Min);
    EXPECT_DOUBLE_EQ(m_plot.m_YAxes[0].m_Max, forward.m_YAxes[0].m_Max);
    EXPECT_EQ(m_plot.m_XCursor, 0u);
}

TEST_F(PlotFixture, ZoomChangesOnlyShownYAxesAndRefusesAFlatRectangle)
{
    // Axis 2 is switched on and spans -1..1. The rectangle covers the upper half of the plot,
    // pixel 0 to 400 of 800, so the axis must end up at 0..1.
    m_plot.m_YAxes[2].m_Options |= AchsenRec::kShown;
    m_plot.m_YAxes[2].m_Min = -1;
    m_plot.m_YAxes[2].m_Max = 1;
    m_plot.m_YAxes[3].m_Min = 7; // hidden: keeps its range
    m_plot.m_YAxes[3].m_Max = 8;
    Bind();
    ASSERT_TRUE(GraphMouse::ZoomToRectangle(m_diagram, 0, 0, 1000, 400));
    EXPECT_NEAR(m_plot.m_YAxes[2].m_Min, 0.0, 1e-9);
    EXPECT_NEAR(m_plot.m_YAxes[2].m_Max, 1.0, 1e-9);
    EXPECT_EQ(m_plot.m_YAxes[3].m_Min, 7);
    EXPECT_EQ(m_plot.m_YAxes[3].m_Max, 8);

    const PlotRec before = m_plot;
    Bind();
    // Both corners lie at Y 300, so the height is zero. The width of 500 pixels doesn't help: the
    // zoom is refused as a whole and X keeps its range too.
    EXPECT_FALSE(GraphMouse::ZoomToRectangle(m_diagram, 100, 300, 600, 300));
    EXPECT_EQ(m_plot.m_XAxes[0].m_Min, before.m_XAxes[0].m_Min);
    EXPECT_EQ(m_plot.m_XAxes[0].m_Max, before.m_XAxes[0].m_Max);
    EXPECT_EQ(m_plot.m_YAxes[0].m_Max, before.m_YAxes[0].m_Max);
}

TEST_F(PlotFixture, AFaultingConversionKeepsWhatWasConvertedBeforeIt)
{
    m_plot.m_YAxes[1].m_Options |= AchsenRec::kShown;
    m_plot.m_YAxes[1].m_Min = -5;
    m_plot.m_YAxes[1].m_Max = 5;
    Bind();
    // Y axis 0 converts; the scale of Y axis 1 has broken down (a division
    // by zero), so it and every axis after it keep their ranges.
    m_plot.m_YAxes[1].m_Scale = 0;
    bool faulted = false;
    // Succeeds in spite of the fault, because the X range and Y axis 0 were already converted. The
    // fault is reported only through the extra argument.
    ASSERT_TRUE(GraphMouse::ZoomToRectangle(m_diagram, 100, 200, 500, 600, &faulted));
    EXPECT_TRUE(faulted);
    EXPECT_NEAR(m_plot.m_XAxes[0].m_Min, 1.0, 1e-9);
    EXPECT_NEAR(m_plot.m_YAxes[0].m_Max, 75.0, 1e-9);
    EXPECT_EQ(m_plot.m_YAxes[1].m_Min, -5);
    EXPECT_EQ(m_plot.m_YAxes[1].m_Max, 5);

    // A fault in the first X conversion leaves nothing to zoom with.
    const PlotRec before = m_plot;
    Bind();
    // Cleared after Bind, so that binding can't replace the broken scale before the zoom uses it.
    m_plot.m_XAxes[0].m_Scale = 0;
    GraphMouse::ZoomToRectangle(m_diagram, 100, 200, 500, 600, &faulted);
    EXPECT_TRUE(faulted);
    EXPECT_EQ(m_plot.m_XAxes[0].m_Min, before.m_XAxes[0].m_Min);
    EXPECT_EQ(m_plot.m_XAxes[0].m_Max, before.m_XAxes[0].m_Max);
    EXPECT_EQ(m_plot.m_YAxes[0].m_Max, before.m_YAxes[0].m_Max);
}

// Moves add up in units relative to the size passed in: -50 of 500 gives -1000. The move by +200
// would lead to 3000 and is cut to 0, the rightmost place allowed.
TEST(GraphMouse, LegendNeverMovesRightOfItsDefaultPlace)
{
    DiagDataObj settings;
    GraphMouse::MoveLegend(settings, -50, 35, 500, 353);
    EXPECT_EQ(settings.m_LegX, -1000);
    EXPECT_EQ(settings.m_LegY, 700);
    GraphMouse::MoveLegend(settings, 200, 0, 500, 353);
    EXPECT_EQ(settings.m_LegX, 0);
    settings.m_Plot1.m_Conversion = 0; // two diagrams: half the height per unit
    GraphMouse::MoveLegend(settings, 0, -35, 500, 353);
    // The same 35 pixels that counted 700 before now count 1401. It is not exactly twice 700
    // because the fraction is dropped only after scaling.
    EXPECT_EQ(settings.m_LegY, 700 - 1401);
}

// 7 of 300 is 23.33 thousandths and becomes 23. The negative move checks the direction of
// rounding, since rounding down would give -24.
TEST(GraphMouse, LabelOffsetsAreThousandthsTruncatedTowardZero)
{
    LabelObj label;
    GraphMouse::MoveLabel(label, 7, -7, 300, 300);
    EXPECT_EQ(label.m_XOffs, 23);
    EXPECT_EQ(label.m_YOffs, -23);
}

TEST(GraphMouse, ReadoutUsesTheFormatsListSeparator)
{
    ZahlFormatObj format;
    // Builds the expected text with the same formatter and digits as the readout, so the test pins
    // only the labels and the separator. It captures the format by reference and so follows the
    // later change of separator.
    auto number = [&](double v) {
        RVPStr text;
        format.FormatNumber(text, v, 1, 0);
        return RecordingSurface::Utf8(text.View());
    };
    EXPECT_EQ(RecordingSurface::Utf8(GraphMouse::CoordinateReadout(1.5, 3.25, format, 1).View()),
              " X:" + number(1.5) + ", Y:" + number(3.25));
    format.m_Format.m_ListSeparator = u";";
    EXPECT_EQ(RecordingSurface::Utf8(GraphMouse::CoordinateReadout(-2, 0, format, 1).View()),
              " X:" + number(-2) + "; Y:" + number(0));
}

TEST_F(PlotFixture, LabelsAreFoundInTheirBoxesAndKeptInside)
{
    KVDiagObj second;
    // A copy of the first plot's axes, bound 1000 pixels lower. The same values therefore land at
    // the same X and at Y plus 1000.
    PlotRec secondPlot = m_plot;
    second.SetAxes(0, 1000, 1000, 1800, &secondPlot);
    LabelArrObj labels;
    auto add = [&](double x, double y, uint32_t flags) {
        labels.Add();
        LabelObj& l = labels.Current();
        l.m_XPos = x;
        l.m_YPos = y;
        l.m_Flags = flags;
        l.m_LabelWidth = 50;
        l.m_LabelHeight = 20;
    };
    add(5, 50, LabelObj::kSecondPlot); // at (500, 1400) in diagram 2
    add(5, 50, 0); // at (500, 400)
    // With the second diagram switched off, its label can't be hit even at its exact position.
    EXPECT_EQ(LabelGeometry::HitTest(labels, m_diagram, second, false, 500, 1400), 0);
    // Hits count from 1, with 0 for a miss. The far corner still belongs to the box: 500 + 50 and
    // 1400 + 20 hit, while X 551 further down misses.
    EXPECT_EQ(LabelGeometry::HitTest(labels, m_diagram, second, true, 550, 1420), 1);
    EXPECT_EQ(LabelGeometry::HitTest(labels, m_diagram, second, true, 510, 410), 2);
    // The list index counts from 0, so hit number 2 goes with index 1.
    EXPECT_EQ(labels.Index(), 1);
    EXPECT_EQ(LabelGeometry::HitTest(labels, m_diagram, second, true, 551, 410), 0);

    labels.Goto(1);
    LabelObj& label = labels.Current();
    label.m_XOffs = 2000; // far right and above the plot
    label.m_YOffs = -900;
    LabelGeometry::KeepInside(label, m_diagram);
    // Asks for the position again after KeepInside, which works on the label itself. A box 50 wide
    // fits up to X 950, and the lower bound of 940 leaves some room for rounding while still
    // demanding the right edge.
    const DiagramPoint box = LabelGeometry::Position(label, m_diagram, true);
    EXPECT_LE(box.x + label.m_LabelWidth, 1000);
    EXPECT_GE(box.x, 940);
    EXPECT_EQ(box.y, 0);
}

// The blank line in the middle counts, giving three line heights. The widest line sets the width,
// and the margins are h / 2 across and h / 8 down.
TEST_F(PlotFixture, LabelBoxHoldsEveryShownLine)
{
    RecordingSurface surface;
    LabelObj label;
    label.m_Label = u"ab\r\n\r\nlonger line";
    label.m_Flags = LabelObj::kShowText;
    ZahlFormatObj format;
    LabelGeometry::Measure(label, m_diagram, format, 0, surface);
    const int h = surface.GetTextExtent(u"Mg").height;
    EXPECT_EQ(label.m_LabelWidth, surface.GetTextExtent(u"longer line").width + h / 2);
    EXPECT_EQ(label.m_LabelHeight, 3 * h + h / 8);
    // Replaces the flags, so the text no longer counts and two lines remain. The width check
    // relies on the X line being the wider one, which the longer number 12.5 provides.
    label.m_Flags = LabelObj::kShowX | LabelObj::kShowY;
    label.m_XPos = 12.5;
    LabelGeometry::Measure(label, m_diagram, format, 0, surface);
    RVPStr x;
    format.FormatNumber(x, 12.5, 0, 0);
    EXPECT_EQ(label.m_LabelWidth, surface.GetTextExtent(u"X = " + std::u16string(x.View())).width + h / 2);
    EXPECT_EQ(label.m_LabelHeight, 2 * h + h / 8);
}

// ---- Macro step attributes ----------------------------------------------------

TEST(GraphMacroStep, IndexMustNameSomethingThatExists)
{
    struct Case {
        const char16_t* value; // null: attribute missing
        bool accepted;
        int read;
    } cases[] = {
        {u"2", true, 2},   {u"1", true, 1},   {u"3", false, 0}, {u"0", false, 0},
        {u"-1", false, 0}, {u"2x", false, 0}, {u"", false, 0},  {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        KVXmlNode step(KVXML_ELEMENT_NODE, u"CMD_SELECTGRAPH");
        // A null value leaves the attribute out altogether, which is a different input from an
        // empty one. Both have to be refused.
        if (c.value)
            step.AddProperty(u"index", c.value);
        // Starts at 0, outside the allowed range 1 to 2, so a refused attribute that still wrote
        // its number, such as 3 or -1, would show up.
        int value = 0;
        EXPECT_EQ(GraphMacroStep::ReadIndex(&step, "index", 1, 2, value), c.accepted)
            << (c.value ? RecordingSurface::Utf8(c.value) : "missing");
        EXPECT_EQ(value, c.read);
    }
    // Starts as true so that the check proves the missing attribute actively sets the switch to
    // off and doesn't just leave it alone.
    bool on = true;
    KVXmlNode step(KVXML_ELEMENT_NODE, u"CMD_MODIFYGRAPH");
    EXPECT_TRUE(GraphMacroStep::ReadSwitch(&step, "allgraphs", on));
    EXPECT_FALSE(on);
    step.AddProperty(u"allgraphs", u"yes");
    // A present but unknown word is an error, unlike a missing attribute, which is accepted as
    // off.
    EXPECT_FALSE(GraphMacroStep::ReadSwitch(&step, "allgraphs", on));
}

} // namespace
