// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels of the running program in a main frame of 1024 x 768:
// every combination of them opened from the menus one after the other, and
// every button of every open panel reachable by the user, whole, inside the
// frame, the panel column scrolled to it where the column scrolls. Runs
// under Xvfb.
#include "app/KVMDIChildFrame.h"
#include "app/MyFrame.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbox.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

struct SidePanel {
    const char* entry; // the menu entry that shows and hides it
    const char* name;
};

const SidePanel kPanels[] = {
    {"Insert/Function select...", "pnlFunktionen"},
    {"Calculate/Define submodules...", "pnlSubmodules"},
    {"Calculate/Calculate values...", "pnlEinzelwert"},
    {"Calculate/Solve interactively...", "pnlInteractiveSolver"},
};

// The shown buttons among window's descendants.
void CollectButtons(wxWindow* window, std::vector<wxButton*>& buttons)
{
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown())
            continue;
        if (auto* button = wxDynamicCast(child, wxButton))
            buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

std::string Describe(const wxRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
        std::to_string(r.height);
}

// window's rectangle in the client area of ancestor, as the windows place
// each other (the display may still be moving them there). A box's children
// sit inside its frame, below its label.
wxRect RectIn(wxWindow* window, wxWindow* ancestor)
{
    wxRect rect = window->GetRect();
    for (wxWindow* parent = window->GetParent(); parent && parent != ancestor; parent = parent->GetParent()) {
        rect.Offset(parent->GetPosition() + parent->GetClientAreaOrigin());
        if (auto* box = wxDynamicCast(parent, wxStaticBox)) {
            int top = 0, other = 0;
            box->GetBordersForSizer(&top, &other);
            rect.Offset(other, top);
        }
    }
    return rect;
}

class PanelColumnProgram : public ProgramMenuTest {
protected:
    void SetUp() override
    {
        ProgramMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        MyFrame* main = wxGetApp().GetMainFrame();
        main->Restore();
        main->SetSize(0, 0, 1024, 768);
        editortest::Yield();
        m_Child = wxDynamicCast(m_View->GetFrame(), KVMDIChildFrame);
        ASSERT_NE(m_Child, nullptr);
        m_Edit->SetFocus();
        // The function panel may come with each document: all start hidden.
        for (const SidePanel& panel : kPanels)
            Show(panel, false);
    }

    void Show(const SidePanel& panel, bool shown)
    {
        wxWindow* window = m_View->FindSidePanel(panel.name);
        if ((window && window->IsShown()) != shown)
            Choose(panel.entry);
    }

    KVMDIChildFrame* m_Child = nullptr;
};

TEST_F(PanelColumnProgram, EveryButtonOfEveryCombinationOfPanelsIsReachableWhole)
{
    const wxRect frame = wxGetApp().GetMainFrame()->GetScreenRect();
    ASSERT_LE(frame.GetHeight(), 768);
    // The document's frame does not move while the panels come and go.
    const wxRect document(m_Child->GetClientAreaOrigin() + m_Child->GetScreenPosition(), m_Child->GetClientSize());
    ASSERT_TRUE(frame.Contains(document)) << Describe(document) << " in " << Describe(frame);
    KVPanelColumn* column = m_Child->GetPanelColumn();
    // Counting up through the combinations and down again opens and closes
    // the panels in many orders, with the column scrolled from the last
    // look at a button.
    const unsigned all = (1u << std::size(kPanels)) - 1;
    for (unsigned step = 1; step < 2 * all; ++step) {
        const unsigned mask = step <= all ? step : 2 * all - step;
        std::string names;
        for (size_t i = 0; i < std::size(kPanels); ++i)
            if (mask & (1u << i))
                names += std::string(names.empty() ? "" : " + ") + kPanels[i].name;
        SCOPED_TRACE(names);
        for (size_t i = 0; i < std::size(kPanels); ++i)
            Show(kPanels[i], mask & (1u << i));
        ASSERT_TRUE(column->IsShown());
        const std::vector<wxWindow*> shown = column->ShownPanels();
        ASSERT_EQ(shown.size(), static_cast<size_t>(__builtin_popcount(mask)));
        // The column lies inside the document's frame, beside the editor.
        const wxRect visible(RectIn(column, m_Child).GetPosition(), column->GetClientSize());
        EXPECT_TRUE(wxRect(m_Child->GetClientSize()).Contains(visible)) << Describe(visible);
        EXPECT_LE(column->GetRect().GetRight(), m_Edit->GetRect().GetLeft());

        for (wxWindow* panel : shown) {
            std::vector<wxButton*> buttons;
            CollectButtons(panel, buttons);
            ASSERT_FALSE(buttons.empty()) << panel->GetName();
            for (wxButton* button : buttons) {
                const std::string what = panel->GetName().utf8_string() + " " + button->GetLabel().utf8_string() +
                    " (" + std::to_string(button->GetId()) + ")";
                // Whole: as high as it asks to be, and inside its panel.
                EXPECT_GE(button->GetSize().GetHeight(), button->GetBestSize().GetHeight()) << what;
                const wxRect inPanel = RectIn(button, panel);
                EXPECT_TRUE(wxRect(panel->GetClientSize()).Contains(inPanel))
                    << what << " at " << Describe(inPanel) << " in a panel of " << panel->GetClientSize().y;
                // Scrolled to, it shows in the column.
                int perX = 0, perY = 0;
                column->GetScrollPixelsPerUnit(&perX, &perY);
                if (perY > 0)
                    column->Scroll(-1, column->CalcUnscrolledPosition(RectIn(button, column).GetTopLeft()).y / perY);
                const wxRect inColumn = RectIn(button, column);
                EXPECT_TRUE(wxRect(column->GetClientSize()).Contains(inColumn))
                    << what << " at " << Describe(inColumn) << " in a column of " << column->GetClientSize().y;
            }
        }
    }
}

TEST_F(PanelColumnProgram, TheWheelOverAChoiceScrollsTheColumnAndLeavesTheChoice)
{
    for (const SidePanel& panel : kPanels)
        Show(panel, true);
    KVPanelColumn* column = m_Child->GetPanelColumn();
    ASSERT_GT(column->GetVirtualSize().y, column->GetClientSize().y) << "the column scrolls";
    auto* conversion = wxDynamicCast(m_View->FindSidePanel("pnlEinzelwert")->FindWindow(XRCID("ID_CONV")), wxChoice);
    ASSERT_NE(conversion, nullptr);
    const int chosen = conversion->GetSelection();
    column->Scroll(-1, 0);
    m_Edit->SetFocus();
    // One notch down, as the toolkit reports it, with the pointer over the
    // choice that the scrolling brought there.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(conversion);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    conversion->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_FALSE(wheel.GetSkipped()) << "taken from the choice";
    EXPECT_EQ(column->GetViewStart().y, 3);
    EXPECT_EQ(conversion->GetSelection(), chosen);
    // The choice the user works in keeps the wheel.
    conversion->SetFocus();
    editortest::Yield();
    if (wxWindow::FindFocus() == conversion) {
        wheel.Skip(false);
        conversion->GetEventHandler()->ProcessEvent(wheel);
        EXPECT_TRUE(wheel.GetSkipped());
        EXPECT_EQ(column->GetViewStart().y, 3);
    }
}

} // namespace
