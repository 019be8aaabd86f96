// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as from the command line and driven as a user drives
// it: a function typed into the new document, "New graph" from the menu,
// the graph in the document's diagram, an error shown at its place in the
// line, and the value of the line shown when the mouse rests on it. Runs
// under Xvfb.
#include "app/KVMDIChildFrame.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVEditSearch.h"
#include "editor/ToolWindow.h"
#include "view/TKVView.h"

#include "tests/app/ProgramSession.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

using namespace editortest;

namespace {

/// "New graph" as the menu sends it, through the document's frame.
void NewGraph(TKVView& view)
{
    auto* frame = wxDynamicCast(view.GetFrame(), KVMDIChildFrame);
    ASSERT_NE(frame, nullptr);
    wxCommandEvent newGraph(wxEVT_MENU, XRCID("CMD_NEWGRAPH"));
    newGraph.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(newGraph);
    Yield();
}

TEST(GraphProgram, TypedFunctionBecomesAGraphAndShowsItsValue)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    wxDocument* doc = wxGetApp().GetDocManager()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    TKVEdit* edit = view->GetMainEditor();
    ASSERT_NE(edit, nullptr);
    // A new document comes with its diagram.
    TKVGraphControl* diagram = view->ActiveDiagram();
    ASSERT_NE(diagram, nullptr);
    edit->SetFocus();
    Yield();
    ASSERT_EQ(wxWindow::FindFocus(), edit);

    // A parameter list other than a graph's name is refused; the user asks
    // to see where, and the caret goes to the start of the expression.
    Type(edit, u"[f](x) = x^2");
    Yield();
    ASSERT_EQ(Text(*edit), u"[f](x) = x^2");
    {
        RecordingMessages messages({wxYES});
        NewGraph(*view);
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Syntax error occured !\n\nShow error position ?");
        EXPECT_NE(messages.m_Shown[0].m_Style & wxYES_NO, 0);
        int from = -1;
        int to = -1;
        edit->GetSelection(from, to);
        EXPECT_EQ(from, 9);
        EXPECT_EQ(to, 9);
        EXPECT_EQ(diagram->FindGraph(u"f"), nullptr);
    }

    // The user deletes the parameter list with the keyboard and asks again.
    Key(edit, WXK_HOME);
    for (int i = 0; i < 3; ++i)
        Key(edit, WXK_RIGHT);
    for (int i = 0; i < 3; ++i)
        Key(edit, WXK_DELETE);
    Yield();
    ASSERT_EQ(Text(*edit), u"[f] = x^2");
    RecordingMessages messages;
    NewGraph(*view);
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
    const GraphDataObj* f = diagram->FindGraph(u"f");
    ASSERT_NE(f, nullptr);
    const AchsenRec& range = diagram->m_DiagData.m_Plot0.m_XAxes[0];
    ASSERT_EQ(f->Points(), diagram->m_DiagData.m_Points);
    EXPECT_DOUBLE_EQ(f->XData()[0], range.m_Min);
    EXPECT_DOUBLE_EQ(f->XData()[f->Points() - 1], range.m_Max);
    for (uint32_t i = 0; i < f->Points(); ++i)
        EXPECT_NEAR(f->YData()[i].m_re, f->XData()[i] * f->XData()[i], 1e-9) << i;
    EXPECT_TRUE(doc->IsModified());

    // The mouse comes to rest on the line: its value appears beside it.
    edit->SetFocus();
    Yield();
    wxUIActionSimulator user;
    user.MouseMove(edit->ClientToScreen(wxPoint(TKVEdit::kTextLeft + 20, edit->GetHalfLineUnit())));
    ToolWindow* shown = nullptr;
    for (int i = 0; i < 60 && !shown; ++i) {
        wxMilliSleep(50);
        Yield();
        shown = edit->GetValueWindow();
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetText(), "Function value (x = 0) : 0");
}

} // namespace
