// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's mouse under Xvfb: clicks, Shift and the left margin, drags,
// double clicks, the wheel, the scrollbar's line tip and the hover value,
// asked of a parent that answers as the document view does.
#include "tests/support/EditorWindowSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

using namespace editortest;

namespace {

// Drives an editor in a real frame with synthetic mouse, scroll, focus and key events, then
// compares its selection, first visible line and small tip windows with fixed expectations. The
// fixture nests frame, ValueParent and editor, because a value request climbs from the editor to
// the parent, which notes the line and answers by opening the value window. Tests load a text
// first and derive each click point from a text position, so they do not depend on font sizes.
// Positions read {column, line}, with columns counted from 0 and lines from 1. Timed scrolling and
// hovering advance only when Yield runs the pending events.
std::u16string Repeat(const std::u16string& line, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

/// Stands where the document view stands: answers the value request of its
/// editor with a fixed value and notes the lines asked for.
class ValueParent : public wxPanel {
public:
    explicit ValueParent(wxWindow* parent)
        : wxPanel(parent)
    {
        // A menu event is a command event and climbs from a window to its parents, so binding it
        // here catches the request an editor inside this panel raises.
        Bind(wxEVT_MENU, &ValueParent::OnValue, this, XRCID("ICM_WERTBERECHNEN"));
    }
    // Line numbers in the order they were asked. It is not cleared during a test, so an empty list
    // proves that no request has arrived since SetUp.
    std::vector<int> m_asked;

private:
    void OnValue(wxCommandEvent& event)
    {
        // The request carries the line in the event's integer. It is noted before the cast, so the
        // request counts whoever sent it.
        m_asked.push_back(event.GetInt());
        // The answer goes back to the sender, not to a fixed editor, because some tests put
        // several editors into one parent. The cast gives null for another kind of object, and
        // then nothing is shown.
        if (auto* edit = wxDynamicCast(event.GetEventObject(), TKVEdit))
            edit->ShowValueWindow("Function value (x = 0) : 4");
    }
};

class EditorMouse : public testing::Test {
protected:
    // The editor needs the focus before a test starts: a click into an unfocused editor only
    // focuses it and leaves the caret alone. The frame is therefore shown and its events are run
    // first, and the second Yield lets the focus change arrive.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "mouse", wxDefaultPosition, wxSize(640, 360));
        m_parent = new ValueParent(m_frame);
        m_edit = Make(4);
        m_frame->Show();
        Yield();
        m_edit->SetFocus();
        Yield();
    }
    // Destroying a frame is put off until the event loop is idle, so Yield gives it the chance to
    // go before the next test builds its own. The parent and the editors are its children and go
    // with it.
    void TearDown() override
    {
        m_frame->Destroy();
        Yield();
    }
    // The mode decides what the editor offers: the tests here use 4 for the document editor, 2 for
    // an equations editor and 1 for one in a dialog. The parent owns the result.
    TKVEdit* Make(int mode)
    {
        return new TKVEdit(m_parent, 1000, wxPoint(0, 0), wxSize(600, 300), 0, "KV_Edit_Search", ZahlFormatObj(), mode);
    }
    // The selection is assigned after the text is inserted, because inserting moves the caret. The
    // anchor is the fixed end and the caret the moving one, so the caret may come before the
    // anchor.
    void Load(const std::u16string& text, TextPos anchor, TextPos caret)
    {
        m_edit->Clear();
        m_edit->InsertText(RVPStr(text.c_str()), false, false, false);
        Sel().Assign(anchor, caret, false);
        m_edit->RefreshView(false);
    }
    SelectionRecord& Sel() { return m_edit->Model().Selection(); }
    wxPoint PointOf(TextPos pos) { return editortest::PointOf(*m_edit, pos); }
    // An x of 2 pixels lies left of the text, and the y of column 0 picks the line.
    wxPoint Margin(int line) { return wxPoint(2, PointOf(TextPos{0, line}).y); }
    void Mouse(wxEventType type, wxPoint point, bool shift = false, bool ctrl = false)
    {
        editortest::Mouse(m_edit, type, point, shift, ctrl);
    }
    // Press and release share the point and the modifier keys, with no motion between them, so
    // this can never count as a drag.
    void Click(wxPoint point, bool shift = false, bool ctrl = false)
    {
        Mouse(wxEVT_LEFT_DOWN, point, shift, ctrl);
        Mouse(wxEVT_LEFT_UP, point, shift, ctrl);
    }

    wxFrame* m_frame = nullptr;
    ValueParent* m_parent = nullptr;
    TKVEdit* m_edit = nullptr;
};

// ---- Clicks ----------------------------------------------------------------

struct ClickCase {
    const char* what;
    TextPos anchorBefore;
    TextPos caretBefore;
    int line; ///< 0: click at `at`, else in the margin of that line
    TextPos at;
    bool shift;
    bool ctrl;
    TextPos anchor;
    TextPos caret;
};

TEST_F(EditorMouse, ClicksPlaceTheCaretAndSelectAsTheTableSays)
{
    const ClickCase cases[] = {
        {"plain click", {1, 1}, {1, 1}, 0, {2, 2}, false, false, {2, 2}, {2, 2}},
        {"shift extends from the anchor", {1, 1}, {1, 1}, 0, {3, 2}, true, false, {1, 1}, {3, 2}},
        {"shift reduces", {1, 1}, {4, 2}, 0, {2, 2}, true, false, {1, 1}, {2, 2}},
        {"ctrl outside the margin is a plain click", {1, 1}, {1, 1}, 0, {3, 2}, false, true, {3, 2}, {3, 2}},
        {"margin selects the line", {1, 1}, {1, 1}, 2, {}, false, false, {0, 2}, {4, 2}},
        {"shift margin below selects whole lines", {1, 1}, {1, 1}, 3, {}, true, false, {0, 1}, {2, 3}},
        {"shift margin above starts that line", {2, 3}, {2, 3}, 1, {}, true, false, {2, 3}, {0, 1}},
        {"ctrl margin selects everything", {1, 2}, {1, 2}, 2, {}, false, true, {0, 1}, {2, 3}},
    };
    for (const ClickCase& c : cases) {
        // Loading again for each row keeps the rows independent of the selection the row before
        // left behind.
        Load(u"ab\r\ncdef\r\ngh", c.anchorBefore, c.caretBefore);
        // 0 can mean "no margin click" because line numbers start at 1.
        const wxPoint point = c.line != 0 ? Margin(c.line) : PointOf(c.at);
        Click(point, c.shift, c.ctrl);
        EXPECT_EQ(Sel().Anchor(), c.anchor) << c.what;
        EXPECT_EQ(Sel().Caret(), c.caret) << c.what;
    }
}

TEST_F(EditorMouse, TheFirstClickIntoAnUnfocusedEditorOnlyFocusesIt)
{
    // The second editor exists only to take the focus away. It sits below the first one, so it
    // does not cover the clicked point.
    TKVEdit* other = new TKVEdit(m_parent, 1001, wxPoint(0, 300), wxSize(600, 50), 0, "KV-Edit", ZahlFormatObj(), 4);
    other->SetFocus();
    Yield();
    Load(u"abc", {0, 1}, {0, 1});
    // The same click is sent twice. The first leaves the caret at {0,1} and only brings the focus,
    // the second moves the caret to {2,1}.
    Click(PointOf(TextPos{2, 1}));
    Yield();
    EXPECT_EQ(wxWindow::FindFocus(), m_edit);
    EXPECT_EQ(Sel().Caret(), (TextPos{0, 1}));
    Click(PointOf(TextPos{2, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{2, 1}));
}

TEST_F(EditorMouse, DraggingSelectsAndTheMarginDragTakesWholeLines)
{
    Load(u"ab\r\ncdef\r\ngh", {0, 1}, {0, 1});
    Mouse(wxEVT_LEFT_DOWN, PointOf(TextPos{1, 1}));
    // The caret must follow during the motion, before the button is released. The release at the
    // same point then changes nothing.
    Mouse(wxEVT_MOTION, PointOf(TextPos{2, 2}));
    EXPECT_EQ(Sel().Anchor(), (TextPos{1, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{2, 2}));
    Mouse(wxEVT_LEFT_UP, PointOf(TextPos{2, 2}));
    EXPECT_EQ(Sel().Caret(), (TextPos{2, 2}));

    Mouse(wxEVT_LEFT_DOWN, Margin(1));
    Mouse(wxEVT_MOTION, Margin(2));
    Mouse(wxEVT_LEFT_UP, Margin(2));
    EXPECT_EQ(Sel().Anchor(), (TextPos{0, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{4, 2}));
}

TEST_F(EditorMouse, APressInsideTheSelectionPlacesTheCaretOnlyWhenReleasedThere)
{
    Load(u"abcdef", {1, 1}, {5, 1});
    const wxPoint inside = PointOf(TextPos{3, 1});
    // The press lands at column 3, inside the selected columns 1 to 5. It could be the start of
    // dragging the text, so the decision waits for the release.
    Mouse(wxEVT_LEFT_DOWN, inside);
    EXPECT_EQ(Sel().Anchor(), (TextPos{1, 1})) << "the press keeps the selection";
    Mouse(wxEVT_MOTION, inside + wxPoint(5, 0));
    EXPECT_EQ(Sel().Caret(), (TextPos{5, 1})) << "5 pixels are no drag yet";
    // Released without a drag, the press turns into a plain click and both ends collapse to column
    // 3.
    Mouse(wxEVT_LEFT_UP, inside);
    EXPECT_EQ(Sel().Anchor(), (TextPos{3, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{3, 1}));
}

TEST_F(EditorMouse, DoubleClickSelectsTheTermOrTheWholeTextLine)
{
    Load(u"f(x) = a*(b+c)\r\n a note", {0, 1}, {0, 1});
    // Column 11 is the plus sign in "f(x) = a*(b+c)". The smallest bracketed term around it runs
    // from column 9 to 14, brackets included.
    const wxPoint plus = PointOf(TextPos{11, 1});
    // the order in which the toolkit reports a double click
    Mouse(wxEVT_LEFT_DOWN, plus);
    Mouse(wxEVT_LEFT_UP, plus);
    Mouse(wxEVT_LEFT_DOWN, plus);
    Mouse(wxEVT_LEFT_DCLICK, plus);
    Mouse(wxEVT_LEFT_UP, plus);
    EXPECT_EQ(Sel().Anchor(), (TextPos{9, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{14, 1}));
    // The menu command starts from the selection the double click left, so it must come directly
    // after it. It widens "(b+c)" to "a*(b+c)", which begins at column 7.
    wxCommandEvent extend(wxEVT_MENU, XRCID("CMD_EXTENDSEL"));
    m_edit->GetEventHandler()->ProcessEvent(extend);
    EXPECT_EQ(Sel().Anchor(), (TextPos{7, 1})) << "the command widens on: the right-hand side";

    // The second line begins with a blank and is plain text, so the double click takes all 7
    // characters instead of looking for a term.
    Mouse(wxEVT_LEFT_DCLICK, PointOf(TextPos{3, 2}));
    EXPECT_EQ(Sel().Anchor(), (TextPos{0, 2}));
    EXPECT_EQ(Sel().Caret(), (TextPos{7, 2}));
}

TEST_F(EditorMouse, DraggingBelowTheWindowScrollsDownStepByStep)
{
    const std::u16string text = Repeat(u"x\r\n", 60);
    Load(text, {0, 1}, {0, 1});
    Mouse(wxEVT_LEFT_DOWN, PointOf(TextPos{0, 1}));
    Mouse(wxEVT_MOTION, wxPoint(100, m_edit->GetClientSize().GetHeight() + 20));
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 2);
    // The pressed mouse resting there keeps scrolling, paced by the timer.
    wxMilliSleep(300);
    // The sleep blocks the event loop, so timer events that came due meanwhile are handled only
    // here. How many steps that makes depends on timing, hence the check for "more than 2" and no
    // exact number.
    Yield();
    EXPECT_GT(m_edit->GetFirstVisibleLine(), 2);
    Mouse(wxEVT_LEFT_UP, wxPoint(100, m_edit->GetClientSize().GetHeight() + 20));
    // Read after the release, so the later comparison shows that a further 200 ms no longer moves
    // the text.
    const int top = m_edit->GetFirstVisibleLine();
    EXPECT_GT(Sel().Caret().Line, top) << "the selection follows into the scrolled lines";
    wxMilliSleep(200);
    Yield();
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), top) << "the release stops scrolling";
}

TEST_F(EditorMouse, PositionAtPointKeepsTheSelection)
{
    Load(u"ab\r\ncdef", {1, 1}, {2, 2});
    // The result is an offset into the whole text, where a line break counts as two characters:
    // "ab\r\n" makes 4, plus column 3 gives 7.
    EXPECT_EQ(m_edit->PositionAtPoint(PointOf(TextPos{3, 2}).x, PointOf(TextPos{3, 2}).y), 4 + 3);
    EXPECT_EQ(m_edit->PositionAtPoint(2, PointOf(TextPos{0, 1}).y), 0) << "the margin keeps column 0";
    EXPECT_EQ(Sel().Anchor(), (TextPos{1, 1}));
    EXPECT_EQ(Sel().Caret(), (TextPos{2, 2}));
}

// ---- Wheel and scrollbar ------------------------------------------------------

TEST_F(EditorMouse, HalfWheelStepsScrollOnEverySecondEvent)
{
    const std::u16string text = Repeat(u"x\r\n", 40);
    Load(text, {0, 1}, {0, 1});
    m_edit->SetTopLine(5, false);
    std::vector<int> tops;
    for (int i = 0; i < 4; ++i) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        // Half a wheel step, downward. The halves add up: after the first the top line is still 5,
        // the second completes a step of one line and gives 6, the third leaves 6 and the fourth
        // gives 7.
        wheel.m_wheelRotation = -60;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 1;
        m_edit->GetEventHandler()->ProcessEvent(wheel);
        tops.push_back(m_edit->GetFirstVisibleLine());
    }
    EXPECT_EQ(tops, (std::vector<int>{5, 6, 6, 7}));
}

TEST_F(EditorMouse, TheLineTipNamesTheLineUntilTheThumbIsReleased)
{
    Load(Repeat(u"y\r\n", 11) + u"f(x) = x^2\r\n" + Repeat(u"y\r\n", 18), {0, 1}, {0, 1});
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 11);
    ASSERT_NE(m_edit->GetLineTip(), nullptr);
    EXPECT_EQ(m_edit->GetLineTip()->GetText(), "Line 12 : 'f(x)'");
    EXPECT_TRUE(m_edit->GetLineTip()->IsShown());
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 1) << "the text waits for the release";
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 12);
    EXPECT_EQ(m_edit->GetLineTip()->GetText(), "Line 13");
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBRELEASE, 11);
    EXPECT_EQ(m_edit->GetLineTip(), nullptr);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 12);

    // Any other scroll event and the loss of the focus close it too.
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 3);
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_LINEDOWN, 0);
    EXPECT_EQ(m_edit->GetLineTip(), nullptr);
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 3);
    wxFocusEvent lost(wxEVT_KILL_FOCUS);
    m_edit->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(m_edit->GetLineTip(), nullptr);

    // It never outlives its editor.
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 3);
    // A weak reference turns null when its window is destroyed, so it can still be tested after
    // the editor is gone. A plain pointer would dangle.
    wxWeakRef<ToolWindow> tip = m_edit->GetLineTip();
    ASSERT_TRUE(tip);
    m_edit->Destroy();
    // The destroyed editor must not be reached through the fixture any more.
    m_edit = nullptr;
    EXPECT_FALSE(tip);
}

TEST_F(EditorMouse, WithLiveScrollingOrOutsideTheDocumentEditorThereIsNoTip)
{
    const std::u16string text = Repeat(u"y\r\n", 30);
    Load(text, {0, 1}, {0, 1});
    m_edit->SetDisplayFlag(true, TKVEdit::kLiveScroll, false);
    m_edit->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 9);
    EXPECT_EQ(m_edit->GetLineTip(), nullptr);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 10);

    // This editor has live scrolling left as it was, so the missing tip comes from its mode.
    TKVEdit* equations = Make(2);
    equations->InsertText(RVPStr(text.c_str()), false, false, false);
    equations->ScrollVertical(wxEVT_SCROLLWIN_THUMBTRACK, 9);
    EXPECT_EQ(equations->GetLineTip(), nullptr);
}

TEST_F(EditorMouse, AnEquationsEditorKeepsItsCaretVisibleInTheDocumentEditor)
{
    const std::u16string text = Repeat(u"y\r\n", 60);
    Load(text, {0, 1}, {0, 1});
    // The window starts at y 250 and is 90 high, so its lower part lies beyond the 300 pixel high
    // document editor. Moving the caret down inside it must scroll the outer editor.
    wxWindow* equations = new wxWindow(m_edit, 3001, wxPoint(20, 250), wxSize(300, 90));
    auto* inner = new TKVEdit(equations, 1001, wxPoint(10, 10), wxSize(280, 70), 0, "Equations", ZahlFormatObj(), 2);
    inner->InsertText(RVPStr(u"a\r\nb\r\nc\r\nd\r\ne"), false, false, false);
    inner->Model().Selection().Assign(TextPos{0, 1}, TextPos{0, 1}, false);
    inner->RefreshView(false);
    for (int i = 0; i < 3; ++i)
        Key(inner, WXK_DOWN);
    const int line = (inner->LineUnits(4)) * inner->GetHalfLineUnit();
    // Lower edge of the inner caret in the document editor's coordinates: the offsets of both
    // nested windows, the caret's own y and the height of its line are added up.
    const int caretBottom = equations->GetPosition().y + inner->GetPosition().y + inner->GetCaretPixel().y + line;
    EXPECT_GT(m_edit->GetFirstVisibleLine(), 1);
    EXPECT_LE(caretBottom, m_edit->GetClientSize().GetHeight());
    EXPECT_LT(equations->GetPosition().y, 250);

    // and upwards again, while the document editor can scroll up
    for (int i = 0; i < 3; ++i)
        Key(inner, WXK_UP);
    // Without the caret's height added, the sum is the caret's upper edge. Subtracting a line asks
    // for one more line of room above it.
    EXPECT_GE(equations->GetPosition().y + inner->GetPosition().y + inner->GetCaretPixel().y - line, 0);
}

// ---- Hover value ------------------------------------------------------------------

TEST_F(EditorMouse, AMouseRestingOnALineAsksItsValueAndTheWindowFollowsTheMouse)
{
    Load(u"f(x) = 4\r\ng(x) = 4\r\nh(x) = 4", {0, 1}, {0, 1});
    Mouse(wxEVT_MOTION, PointOf(TextPos{1, 1}));
    const wxPoint rest = PointOf(TextPos{3, 2});
    Mouse(wxEVT_MOTION, rest);
    EXPECT_TRUE(m_edit->IsHoverTimerRunning());
    EXPECT_EQ(m_edit->GetHoverLine(), 2);
    // The events sent above do not move the real pointer. It is put on the same point here, for
    // code that asks the display where the mouse is.
    wxUIActionSimulator().MouseMove(m_edit->ClientToScreen(rest));
    Yield();

    wxMilliSleep(600);
    Yield(); // the hover timer fires
    EXPECT_EQ(m_parent->m_asked, (std::vector<int>{2}));
    ToolWindow* value = m_edit->GetValueWindow();
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->IsShown());
    EXPECT_EQ(value->GetText(), "Function value (x = 0) : 4");
    // The value window's position is relative to its own parent, which need not be the editor, so
    // the expected point is converted by way of the screen. It lies 10 pixels to the right of the
    // mouse.
    const wxPoint expected = value->GetParent()->ScreenToClient(m_edit->ClientToScreen(rest + wxPoint(10, 0)));
    EXPECT_EQ(value->GetPosition(), expected);
    EXPECT_TRUE(m_edit->IsHoverTimerRunning()) << "it closes again after a while";

    // Both offsets are measured from the resting point: up to 5 pixels on each axis keep the
    // window, 6 on one axis close it.
    Mouse(wxEVT_MOTION, rest + wxPoint(5, -5));
    EXPECT_NE(m_edit->GetValueWindow(), nullptr) << "5 pixels keep it";
    Mouse(wxEVT_MOTION, rest + wxPoint(0, 6));
    EXPECT_EQ(m_edit->GetValueWindow(), nullptr) << "6 pixels close it";

    // The timer firing again while it is shown closes it as well; a key too.
    m_edit->HoverValue();
    ASSERT_NE(m_edit->GetValueWindow(), nullptr);
    // The same call opens the window when none is shown and closes it when one is, which is how
    // the timer ends the display.
    m_edit->HoverValue();
    EXPECT_EQ(m_edit->GetValueWindow(), nullptr);
    m_edit->HoverValue();
    Key(m_edit, WXK_RIGHT);
    EXPECT_EQ(m_edit->GetValueWindow(), nullptr);
}

TEST_F(EditorMouse, NoValueIsAskedOverAnEmbeddedWindowUnfocusedOrInADialog)
{
    Load(u"f(x) = 4\r\ng(x) = 4", {0, 1}, {0, 1});
    const wxPoint rest = PointOf(TextPos{3, 1});
    wxUIActionSimulator().MouseMove(m_edit->ClientToScreen(rest));
    Yield();
    {
        // The small window covers the pointer from 5 pixels before it to 15 after it. Being a
        // local object it disappears at the end of the block, so it cannot influence the checks
        // that follow.
        wxWindow embedded(m_edit, wxID_ANY, rest - wxPoint(5, 5), wxSize(20, 20));
        m_edit->HoverValue();
        EXPECT_TRUE(m_parent->m_asked.empty()) << "over an embedded window";
    }
    TKVEdit* elsewhere =
        new TKVEdit(m_parent, 1001, wxPoint(0, 300), wxSize(600, 50), 0, "KV-Edit", ZahlFormatObj(), 1);
    elsewhere->SetFocus();
    Yield();
    m_edit->HoverValue();
    EXPECT_TRUE(m_parent->m_asked.empty()) << "without the focus";

    m_edit->Destroy();
    // The pointer has to be replaced at once, since the old editor is gone. The new one takes the
    // same place with mode 1.
    m_edit = Make(1);
    m_edit->SetFocus();
    Yield();
    m_edit->HoverValue();
    EXPECT_TRUE(m_parent->m_asked.empty()) << "in a dialog";
}

} // namespace
