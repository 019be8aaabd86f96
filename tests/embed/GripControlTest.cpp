// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmbedTestSupport.h"

#include "embed/GripControlCanvas.h"
#include "embed/GripParentControl.h"

#include <wx/settings.h>
#include <wx/uiaction.h>

#include <algorithm>

namespace {

// A control that paints itself red.
class RedControl : public GripControl {
public:
    // Fills the whole area, so a pixel of another colour must come from something drawn on top,
    // such as a handle.
    void Draw(wxDC& dc, bool, const wxSize& size) override
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxRED_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
    }
    double GetAspectRatio() override { return m_Aspect; }
    // 0 leaves corner drags free. A test sets 2.0 to hold the width at twice the height.
    double m_Aspect = 0.0;
};

using GripControlTest = EmbedFixture;

TEST_F(GripControlTest, ClickSelectsAndDragMovesPastTheThreshold)
{
    // Created with new and not deleted here, because a wxWidgets parent deletes its child windows.
    auto* control = new RedControl;
    ASSERT_TRUE(control->Create(m_Host, 4001, wxPoint(100, 100), wxSize(200, 100)));
    Settle();
    EXPECT_EQ(CountNotices(wxEVT_GRIP_CREATED, 4001), 1);

    // First click: selects, handles shown, nothing moves.
    Mouse(control, wxEVT_LEFT_DOWN, 50, 50, true);
    // Checked before the release: the press alone selects.
    EXPECT_TRUE(control->IsSelected());
    Mouse(control, wxEVT_LEFT_UP, 50, 50, false);
    EXPECT_EQ(control->GetPosition(), wxPoint(100, 100));

    // 10 pixels is not yet a drag.
    const size_t hostChildren = m_Host->GetChildren().size();
    Mouse(control, wxEVT_LEFT_DOWN, 50, 50, true);
    Mouse(control, wxEVT_MOTION, 60, 60, true);
    // The outline adds children to the host, so an unchanged child count shows that no drag has
    // begun.
    EXPECT_EQ(m_Host->GetChildren().size(), hostChildren);
    Mouse(control, wxEVT_LEFT_UP, 60, 60, false);
    EXPECT_EQ(control->GetPosition(), wxPoint(100, 100));

    // 11 pixels is; the outline shows while dragging and goes at the end.
    Mouse(control, wxEVT_LEFT_DOWN, 50, 50, true);
    Mouse(control, wxEVT_MOTION, 61, 50, true);
    Mouse(control, wxEVT_MOTION, 80, 90, true);
    EXPECT_GT(m_Host->GetChildren().size(), hostChildren);
    Mouse(control, wxEVT_LEFT_UP, 80, 90, false);
    Settle();
    EXPECT_EQ(m_Host->GetChildren().size(), hostChildren);
    // The control moves by release minus press: 80 - 50 = 30 and 90 - 50 = 40, added to (100,
    // 100).
    EXPECT_EQ(control->GetPosition(), wxPoint(130, 140));
    EXPECT_EQ(control->GetSize(), wxSize(200, 100));
    // No zoom has been set, so the unscaled position equals the real one.
    EXPECT_EQ(control->GetZoomState().unscaledX, 130);
    EXPECT_GE(CountNotices(wxEVT_GRIP_MOVED, 4001), 1);
}

TEST_F(GripControlTest, DraggingHandlesResizes)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4001, wxPoint(100, 100), wxSize(200, 100));
    // A first click only selects, as in the test above. The next press then meets a selected
    // control with its handles shown.
    Mouse(control, wxEVT_LEFT_DOWN, 5, 5, true);
    Mouse(control, wxEVT_LEFT_UP, 5, 5, false);
    // Bottom-right handle: hit centre (195, 95).
    Mouse(control, wxEVT_LEFT_DOWN, 195, 95, true);
    // Moves by (20, 20), so 200 x 100 becomes 220 x 120 and the top-left corner stays.
    Mouse(control, wxEVT_MOTION, 215, 115, true);
    Mouse(control, wxEVT_LEFT_UP, 215, 115, false);
    Settle();
    EXPECT_EQ(control->GetRect(), wxRect(100, 100, 220, 120));
    EXPECT_GE(CountNotices(wxEVT_GRIP_RESIZED, 4001), 1);

    // Top-left with aspect 2: dragged to 100 x 30 gives 100 x 50, bottom-right kept.
    control->SetSize(100, 100, 200, 100);
    control->m_Aspect = 2.0;
    // The pointer goes by (100, 70), leaving 200 - 100 = 100 wide and 100 - 70 = 30 high. Aspect 2
    // raises the height to 100 / 2 = 50. The bottom-right corner stays at (300, 200), which puts
    // the top-left at (200, 150).
    Mouse(control, wxEVT_LEFT_DOWN, 6, 6, true);
    Mouse(control, wxEVT_MOTION, 106, 76, true);
    Mouse(control, wxEVT_LEFT_UP, 106, 76, false);
    EXPECT_EQ(control->GetRect(), wxRect(200, 150, 100, 50));

    // Too small: unchanged.
    Mouse(control, wxEVT_LEFT_DOWN, 95, 45, true);
    // The control is now 100 x 50, so (95, 45) is its bottom-right handle. Going 85 to the left
    // would leave 15 pixels of width, below the minimum of 20, and the whole change is refused.
    Mouse(control, wxEVT_MOTION, 10, 45, true);
    Mouse(control, wxEVT_LEFT_UP, 10, 45, false);
    EXPECT_EQ(control->GetRect(), wxRect(200, 150, 100, 50));
}

// Ctrl with an arrow moves by one pixel, and Shift added to it resizes by one pixel instead. The
// result of Key tells whether the control consumed the key or let it go on to others.
TEST_F(GripControlTest, CtrlArrowsMoveAndResize)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4001, wxPoint(50, 60), wxSize(100, 80));
    EXPECT_TRUE(Key(control, WXK_RIGHT, true, true));
    EXPECT_EQ(control->GetSize(), wxSize(101, 80));
    EXPECT_TRUE(Key(control, WXK_RIGHT, true));
    EXPECT_EQ(control->GetPosition(), wxPoint(51, 60));
    EXPECT_TRUE(Key(control, WXK_UP, true));
    EXPECT_EQ(control->GetPosition(), wxPoint(51, 59));
    EXPECT_TRUE(Key(control, WXK_DOWN, true, true));
    EXPECT_EQ(control->GetSize(), wxSize(101, 81));
    // Right alone is consumed and does nothing; Alt+Right and other keys go on.
    EXPECT_TRUE(Key(control, WXK_RIGHT));
    EXPECT_EQ(control->GetRect(), wxRect(51, 59, 101, 81));
    EXPECT_FALSE(Key(control, WXK_RIGHT, true, false, true));
    EXPECT_FALSE(Key(control, 'A', true));
    // Keyboard changes must reach the unscaled values too, or the next zoom would bring back the
    // old rectangle.
    EXPECT_EQ(control->GetZoomState().unscaledWidth, 101);
    EXPECT_EQ(control->GetZoomState().unscaledY, 59);

    // Shrinking stops at no size: -1 would mean "keep" and less is no size.
    control->SetSize(51, 59, 1, 2);
    // The width goes from 1 to 0 in the first round and the height from 2 to 0 in the second. The
    // third round presses on at 0, where a plain subtraction would give -1.
    for (int i = 0; i < 3; ++i) {
        Key(control, WXK_LEFT, true, true);
        Key(control, WXK_UP, true, true);
    }
    EXPECT_EQ(control->GetSize(), wxSize(0, 0));
    EXPECT_EQ(control->GetZoomState().unscaledWidth, 0);
    EXPECT_EQ(control->GetZoomState().unscaledHeight, 0);
}

TEST_F(GripControlTest, ZoomPlacesAndUserResizeStoresUnscaled)
{
    auto* control = new RedControl;
    control->Create(m_Host, 2001, wxPoint(10, 20), wxSize(100, 50));
    control->SetZoom(2.0f, 0, 0, 0, 0);
    EXPECT_EQ(control->GetRect(), wxRect(20, 40, 200, 100));
    // Lets pending size and move events run. They report the zoomed rectangle, which must not be
    // stored as a new unscaled one.
    Settle();
    EXPECT_EQ(control->GetZoomState().unscaledX, 10);
    EXPECT_EQ(control->GetZoomState().unscaledWidth, 100);
    // Stands for a resize by the user at zoom 2: 150 / 2 = 75 and 100 / 2 = 50 are stored. The -1
    // coordinates mean "keep the position" here, since no flag allows them as real ones.
    control->SetSize(-1, -1, 150, 100, wxSIZE_AUTO);
    EXPECT_EQ(control->GetZoomState().unscaledWidth, 75);
    EXPECT_EQ(control->GetZoomState().unscaledHeight, 50);
    control->SetZoom(1.0f, 0, 0, 0, 0);
    EXPECT_EQ(control->GetRect(), wxRect(10, 20, 75, 50));
}

// -1 is an ordinary coordinate for a control scrolled or moved just past the
// parent's left or top edge, not "keep where it is".
TEST_F(GripControlTest, MinusOneIsAPositionLikeAnyOther)
{
    auto* zoomed = new RedControl;
    zoomed->Create(m_Host, 2001, wxPoint(9, 20), wxSize(100, 50));
    // The last two arguments are the scroll offset, subtracted before scaling: 9 - 10 = -1 and 20
    // - 21 = -1.
    zoomed->SetZoom(1.0f, 0, 0, 10, 21);
    EXPECT_EQ(zoomed->GetPosition(), wxPoint(-1, -1));

    auto* keyed = new RedControl;
    keyed->Create(m_Host, 2002, wxPoint(0, 0), wxSize(100, 50));
    Key(keyed, WXK_LEFT, true);
    EXPECT_EQ(keyed->GetPosition(), wxPoint(-1, 0));
    // Now both coordinates are -1 at once, and the size must survive as well.
    Key(keyed, WXK_UP, true);
    EXPECT_EQ(keyed->GetRect(), wxRect(-1, -1, 100, 50));
    EXPECT_EQ(keyed->GetZoomState().unscaledX, -1);
    EXPECT_EQ(keyed->GetZoomState().unscaledY, -1);

    auto* dragged = new RedControl;
    dragged->Create(m_Host, 2003, wxPoint(30, 50), wxSize(100, 80));
    Mouse(dragged, wxEVT_LEFT_DOWN, 50, 40, true);
    Mouse(dragged, wxEVT_LEFT_UP, 50, 40, false);
    Mouse(dragged, wxEVT_LEFT_DOWN, 50, 40, true);
    // 19 - 50 = -31, which takes x from 30 to -1 while y stays at 50.
    Mouse(dragged, wxEVT_MOTION, 19, 40, true);
    Mouse(dragged, wxEVT_LEFT_UP, 19, 40, false);
    EXPECT_EQ(dragged->GetRect(), wxRect(-1, 50, 100, 80));
}

TEST_F(GripControlTest, ShowingThenHidingHandlesRestoresThePicture)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4001, wxPoint(10, 10), wxSize(120, 80));
    // The reference picture, taken before the control is ever selected.
    const wxImage before = Paint(control);
    EXPECT_EQ(before.GetRed(2, 2), 255);
    EXPECT_EQ(before.GetGreen(2, 2), 0);

    control->ShowHandles(true);
    const wxImage shown = Paint(control);
    // Handles at the corners and edge middles, in the inverse of the window colour.
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // One point in each of four handle squares. At 120 x 80 the top middle square covers x from 55
    // to 64, the left middle one y from 35 to 44, and the bottom-right one starts at (110, 70).
    for (const wxPoint& p : {wxPoint(2, 2), wxPoint(60, 2), wxPoint(117, 77), wxPoint(2, 40)}) {
        EXPECT_EQ(shown.GetRed(p.x, p.y), 255 - window.Red()) << p.x << "," << p.y;
        EXPECT_EQ(shown.GetGreen(p.x, p.y), 255 - window.Green()) << p.x << "," << p.y;
    }
    EXPECT_EQ(shown.GetRed(60, 40), 255); // the body is untouched

    control->ShowHandles(false);
    const wxImage after = Paint(control);
    ASSERT_EQ(after.GetSize(), before.GetSize());
    // Compares every byte, three per pixel, so a single leftover handle pixel fails the test.
    EXPECT_TRUE(
        std::equal(before.GetData(), before.GetData() + before.GetWidth() * before.GetHeight() * 3, after.GetData()));

    // Drawing the handles leaves the context as it was.
    wxBitmap bitmap(20, 20, 24);
    wxMemoryDC dc(bitmap);
    // An unusual function and pen are set first. With the defaults, a routine that merely reset
    // the context instead of restoring it would go unnoticed.
    dc.SetLogicalFunction(wxINVERT);
    dc.SetPen(*wxGREEN_PEN);
    control->DrawHandles(dc);
    EXPECT_EQ(dc.GetLogicalFunction(), wxINVERT);
    EXPECT_EQ(dc.GetPen().GetColour(), *wxGREEN);
}

TEST_F(GripControlTest, DestroyQueuesTheNoticeWithTheId)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4002, wxPoint(0, 0), wxSize(50, 50));
    Settle();
    // Drops the notices from creation, leaving only what Destroy causes.
    m_Notices.clear();
    control->Destroy();
    EXPECT_EQ(CountNotices(wxEVT_GRIP_DESTROYED, 4002), 0); // queued, not sent
    Settle();
    // The id has to travel inside the queued event, because the control is no longer there to be
    // asked when the host reads it.
    EXPECT_EQ(CountNotices(wxEVT_GRIP_DESTROYED, 4002), 1);
    EXPECT_EQ(m_Host->FindWindow(4002), nullptr);
}

TEST_F(GripControlTest, CutDeletesOnlyAfterItsHandler)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4003, wxPoint(0, 0), wxSize(50, 50));
    Settle();
    // The control is still handling this event. Deleting it inside the handler would let
    // ProcessEvent return into a destroyed window, so the deletion waits for the event loop.
    EXPECT_TRUE(Command(control, wxID_CUT));
    EXPECT_EQ(m_Host->FindWindow(4003), control); // still alive after the handler
    Settle();
    EXPECT_EQ(m_Host->FindWindow(4003), nullptr);
    EXPECT_EQ(CountNotices(wxEVT_GRIP_DESTROYED, 4003), 1);
}

TEST_F(GripControlTest, ParentControlPlacesItsInnerChildAndFollowsItsFocus)
{
    auto* control = new GripParentControl;
    control->Create(m_Host, 3001, wxPoint(0, 0), wxSize(200, 100));
    auto* inner = new wxWindow(control, wxID_ANY);
    control->SetInnerChild(inner);
    control->SetSize(300, 150);
    // A border of 10 on each side: 300 - 20 = 280 and 150 - 20 = 130.
    EXPECT_EQ(inner->GetRect(), wxRect(10, 10, 280, 130));
    // Ctrl+Shift+arrows may make the control smaller than its border: the
    // inner child then shrinks to nothing instead of keeping its old size.
    for (const wxSize& size : {wxSize(21, 40), wxSize(20, 40), wxSize(19, 19), wxSize(12, 5)}) {
        // Widths 21, 20 and 19 give 1, 0 and a clamped 0. Unclamped, 19 - 20 = -1 would be read by
        // wxWidgets as "keep the old width".
        control->SetSize(size);
        EXPECT_EQ(inner->GetSize(), wxSize(std::max(0, size.x - 20), std::max(0, size.y - 20)))
            << size.x << " x " << size.y;
    }

    // The focus notices reach the control as command events, so the test sends them directly and
    // needs no real keyboard focus.
    wxCommandEvent focus(wxEVT_GRIP_CHILD_FOCUS, 0);
    control->GetEventHandler()->ProcessEvent(focus);
    EXPECT_TRUE(control->IsSelected());
    wxCommandEvent lost(wxEVT_GRIP_CHILD_KILL_FOCUS, 0);
    control->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(control->IsSelected());
}

TEST_F(GripControlTest, CanvasPassesNoticesOnAndFitsItsScrollArea)
{
    auto* canvas = new GripControlCanvas;
    canvas->Create(m_Host, wxID_ANY, wxPoint(0, 0), wxSize(100, 40));
    auto* a = new RedControl;
    auto* b = new RedControl;
    std::vector<std::pair<wxEventType, int>> heard[2];
    a->Create(canvas, 11, wxPoint(0, 0), wxSize(100, 50));
    b->Create(canvas, 12, wxPoint(200, 10), wxSize(30, 30));
    int i = 0;
    // The handlers are bound after both controls exist and before Settle, and still hear both
    // creations, because those notices are queued. Each lambda copies i and so keeps writing to
    // its own list, while heard is shared by reference.
    for (GripControl* c : {static_cast<GripControl*>(a), static_cast<GripControl*>(b)}) {
        for (const auto& type : {wxEVT_GRIP_SIBLING_CREATED, wxEVT_GRIP_SIBLING_MOVED, wxEVT_GRIP_SIBLING_RESIZED})
            c->Bind(type, [&heard, i](wxCommandEvent& e) { heard[i].emplace_back(e.GetEventType(), e.GetId()); });
        ++i;
    }
    Settle();
    EXPECT_FALSE(canvas->IsLayoutPending());
    // The scroll area ends at the last pixel of the outermost children: 200 + 30 - 1 = 229 from b
    // and 0 + 50 - 1 = 49 from a.
    EXPECT_EQ(canvas->GetVirtualSize(), wxSize(229, 49));
    for (auto& list : heard) {
        // Both lists must hold both ids, so a control also hears of its own creation.
        EXPECT_NE(std::find(list.begin(), list.end(), std::pair<wxEventType, int>(wxEVT_GRIP_SIBLING_CREATED, 11)),
                  list.end());
        EXPECT_NE(std::find(list.begin(), list.end(), std::pair<wxEventType, int>(wxEVT_GRIP_SIBLING_CREATED, 12)),
                  list.end());
    }
}

} // namespace

namespace {

// The same through the display server: real pointer events, real capture.
TEST_F(GripControlTest, RealPointerDragMovesTheControl)
{
    auto* control = new RedControl;
    control->Create(m_Host, 4001, wxPoint(100, 100), wxSize(200, 100));
    Settle();
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates.
    const wxPoint start = control->ClientToScreen(wxPoint(50, 50));
    sim.MouseMove(start);
    Settle();
    sim.MouseClick();
    Settle();
    ASSERT_TRUE(control->IsSelected());
    wxMilliSleep(600); // a second press at once would be a double click
    sim.MouseDown();
    Settle();
    // The first step is exactly 10 pixels and does not start a drag, the second does. The full
    // distance from the press still counts, so the control ends at 100 + 40 = 140 on both axes.
    for (int step = 1; step <= 4; ++step) {
        sim.MouseMove(start + wxPoint(10 * step, 10 * step));
        Settle();
    }
    sim.MouseUp();
    Settle();
    EXPECT_EQ(control->GetPosition(), wxPoint(140, 140));
}

} // namespace
