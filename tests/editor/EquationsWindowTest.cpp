// SPDX-License-Identifier: GPL-3.0-or-later
// Equations windows inside the document editor: focus, keys, text, drawing.
#include "tests/support/EditorWindowSupport.h"

#include "editor/TKVChildEdit.h"
#include "editor/TKVEquationsControl.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <functional>

using namespace editortest;

namespace {

/// Catches what the equations window asks of the document editor.
class RequestCatcher : public wxEvtHandler {
public:
    // Without Skip() the event ends here and does not travel on to the handlers of the editor the
    // catcher is pushed onto. Only the object pointer is kept, since the queued event does not
    // outlive its delivery.
    void OnDelete(wxCommandEvent& event) { m_deleted = event.GetEventObject(); }
    wxObject* m_deleted = nullptr;
};

// The windows are nested: m_frame holds m_main, which holds m_equations, which holds m_inner.
// Parents own their children, so these are plain pointers and destroying the frame ends them all.
class EquationsWindow : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "equations", wxDefaultPosition, wxSize(640, 400));
        m_main =
            new TKVEditSearch(m_frame, 1000, wxPoint(0, 0), wxSize(600, 340), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
        m_frame->Show();
        m_equations = new TKVEquationsControl;
        // A fatal failure in SetUp() makes gtest skip the test body, so the tests use m_equations
        // and m_inner unchecked. TearDown() still runs, and needs only m_frame.
        ASSERT_TRUE(m_equations->Create(m_main, 3001, wxPoint(60, 40), wxSize(200, 120),
                                        wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxWANTS_CHARS, ZahlFormatObj(), true));
        m_inner = m_equations->GetEditor();
        ASSERT_NE(m_inner, nullptr);
        // The two lines matter to the tests: one compares the text exactly, another expects the
        // drawn text to be taller than one line.
        m_inner->InsertText(RVPStr(u"a = 1\r\nb = 2"), false, false, false);
        Yield();
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only schedules the deletion; events have to run
        // afterwards for it to happen before the next test.
        m_frame->Destroy();
        Yield();
    }
    /// Runs action and waits for window's focus event (the toolkit may send
    /// it some time after the focus has moved).
    bool FocusBy(wxWindow* window, const std::function<void()>& action)
    {
        bool got = false;
        // Skip() passes the event on to the window's own focus handling, which would otherwise
        // never see it.
        auto handler = [&got](wxFocusEvent& event) {
            got = true;
            event.Skip();
        };
        // Bound before the action runs, because the focus event can also arrive while the action
        // is still executing.
        window->Bind(wxEVT_SET_FOCUS, handler);
        action();
        // Gives up after 200 rounds of 2 ms sleep, at least 400 ms, so a display that gives no
        // focus fails the test instead of hanging it.
        for (int i = 0; i < 200 && !got; ++i) {
            Yield();
            wxMilliSleep(2);
        }
        Yield();
        // The handler refers to the local variable got, so it must be gone before this function
        // returns. Unbind() needs the same functor object that was bound, hence the named lambda.
        window->Unbind(wxEVT_SET_FOCUS, handler);
        return got && wxWindow::FindFocus() == window;
    }

    wxFrame* m_frame = nullptr;
    TKVEditSearch* m_main = nullptr;
    TKVEquationsControl* m_equations = nullptr;
    TKVChildEdit* m_inner = nullptr;
};

TEST_F(EquationsWindow, HoldsAnEditorTenPixelsInsideAndGivesItsText)
{
    EXPECT_EQ(m_inner->GetParent(), m_equations);
    EXPECT_EQ(m_inner->GetMode(), 2);
    EXPECT_EQ(m_inner->GetName(), "Equations");
    // 200 x 120 less 10 on each side leaves 180 x 100; after the resize below, 220 x 150 leaves
    // 200 x 130.
    EXPECT_EQ(m_inner->GetRect(), wxRect(10, 10, 180, 100));
    EXPECT_TRUE(m_inner->GetDisplayFlags() & TKVEdit::kLiveScroll);
    RVPStr text;
    m_equations->GetText(text);
    EXPECT_EQ(text, u"a = 1\r\nb = 2");
    m_equations->SetSize(220, 150);
    EXPECT_EQ(m_inner->GetRect(), wxRect(10, 10, 200, 130));
    EXPECT_DOUBLE_EQ(m_equations->GetAspectRatio(), 220.0 / 150.0);
}

TEST_F(EquationsWindow, ReturnAndArrowsEnterTheEditorCtrlArrowsMoveTheFrame)
{
    ASSERT_TRUE(FocusBy(m_equations, [this] { m_equations->SetFocus(); })) << "the display gives no focus";
    EXPECT_TRUE(m_equations->IsSelected());
    const wxPoint before = m_equations->GetPosition();
    Key(m_equations, WXK_RIGHT, false, true);
    EXPECT_GT(m_equations->GetPosition().x, before.x);
    EXPECT_EQ(wxWindow::FindFocus(), m_equations);
    EXPECT_TRUE(FocusBy(m_inner, [this] { Key(m_equations, WXK_RETURN); }));
    // The editor's focus keeps the frame's handles; leaving it hides them.
    EXPECT_TRUE(m_equations->IsSelected());
    EXPECT_TRUE(FocusBy(m_main, [this] { m_main->SetFocus(); }));
    EXPECT_FALSE(m_equations->IsSelected());
    ASSERT_TRUE(FocusBy(m_equations, [this] { m_equations->SetFocus(); }));
    EXPECT_TRUE(FocusBy(m_inner, [this] { Key(m_equations, WXK_DOWN); }));
}

TEST_F(EquationsWindow, DeletingQueuesTheRequestToTheDocumentEditor)
{
    RequestCatcher catcher;
    catcher.Bind(wxEVT_MENU, &RequestCatcher::OnDelete, &catcher, XRCID("ICM_DELWINDOW"));
    // A pushed handler sees events before the window does. The catcher lives on the stack, so it
    // must be popped before the test ends; the checks in between are non-fatal, so they cannot
    // skip the pop.
    m_main->PushEventHandler(&catcher);
    m_inner->DeleteWindow();
    EXPECT_EQ(catcher.m_deleted, nullptr); // queued, not at once
    Yield();
    EXPECT_EQ(catcher.m_deleted, m_equations);
    m_main->PopEventHandler();
}

TEST_F(EquationsWindow, DrawsItsFrameAndVisibleLinesAtZoomOne)
{
    auto draw = [this](float zoom) {
        m_inner->SetZoom(zoom);
        wxBitmap bitmap(240, 160, 24);
        {
            // The inner scope destroys the DC and so releases the bitmap before it is converted to
            // an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            m_equations->Draw(dc, true, wxSize(200, 120));
        }
        return bitmap.ConvertToImage();
    };
    const wxImage one = draw(1.0f);
    const wxImage two = draw(2.0f);
    // The black frame of the given size.
    EXPECT_TRUE(IsDark(one, 0, 60));
    // A frame 200 wide and 120 high covers x 0 to 199 and y 0 to 119. The bitmap is larger, so
    // column 210 shows that nothing is drawn beyond the given size.
    EXPECT_TRUE(IsDark(one, 199, 60));
    EXPECT_TRUE(IsDark(one, 100, 119));
    EXPECT_FALSE(IsDark(one, 210, 60));
    // Leaves out 2 pixels on each side, so the frame's own line does not count as text.
    const wxRect inside(2, 2, 196, 116);
    const wxRect text = DarkBox(one, inside);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_GE(text.x, 20); // 10 inside the frame, 10 to the text
    EXPECT_GE(text.y, 10);
    // Two lines, and the same at any zoom of the editor.
    EXPECT_GT(text.height, m_inner->GetMetrics().charHeight);
    EXPECT_EQ(DarkBox(two, inside), text);
    // Without printing only the frame.
    wxBitmap bitmap(240, 160, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        m_equations->Draw(dc, false, wxSize(200, 120));
    }
    EXPECT_TRUE(DarkBox(bitmap.ConvertToImage(), inside).IsEmpty());
}

TEST_F(EquationsWindow, PrintsOnThePageOfTheDocumentEditor)
{
    TKVEdit::PageSetup a4;
    a4.paperWidth = 210;
    a4.paperHeight = 297;
    m_main->SetPageSetup(a4);
    const int unit = m_main->BeginPrintLayout();
    int position = 1;
    EXPECT_EQ(m_main->Paginate(unit, position), 0);
    EXPECT_TRUE(m_main->PrintChildrenOnPage(position, 1, 0, unit));
    // A4 at 96 dpi: 210 / 25.4 * 96 is about 793 pixels, 297 / 25.4 * 96 about 1122.
    wxBitmap page(793, 1122, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ASSERT_TRUE(m_main->PrintPage(dc, 1));
    }
    m_main->EndPrintLayout();
    const wxImage image = page.ConvertToImage();
    // Left margin 56 + (60 - 10): the frame's left edge; its text inside.
    const int left = 56 + 50;
    const int top = 56 + 40;
    // Half way down the 120 high frame, at x 106 and 305, so only the vertical edges are hit and
    // not the corners.
    EXPECT_TRUE(IsDark(image, left, top + 60));
    EXPECT_TRUE(IsDark(image, left + 199, top + 60));
    EXPECT_FALSE(DarkBox(image, wxRect(left + 2, top + 2, 196, 116)).IsEmpty());
}

} // namespace
