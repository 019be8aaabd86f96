// SPDX-License-Identifier: GPL-3.0-or-later
// The side panel commands of the view: made once, then shown and hidden;
// opened from a document's panel codes and stored back into them.
#include "dialogs/TKVEinzelwertPanel.h"
#include "dialogs/TKVFunktionsPanel.h"
#include "dialogs/TKVSubmodulesPanel.h"

#include "tests/view/PanelFixture.h"

#include <wx/menu.h>

namespace {

using namespace paneltest;

class SidePanelsTest : public PanelTest {
protected:
    int CountPanels(const char* name) const
    {
        int count = 0;
        for (wxWindow* child : m_Frame->GetChildren())
            count += child->GetId() == wxXmlResource::GetXRCID(name);
        return count;
    }
    // The command's menu check, as the view's update handler sets it.
    static bool Checked(TKVView* view, const char* command)
    {
        wxUpdateUIEvent event(XRCID(command));
        event.SetEventObject(view->GetFrame());
        view->GetFrame()->GetEventHandler()->ProcessEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    }
};

TEST_F(SidePanelsTest, EachCommandMakesItsPanelOnceThenShowsAndHidesIt)
{
    struct Case {
        const char* command;
        const char* panel;
        wxClassInfo* kind;
    } cases[] = {
        {"ICM_SELECTFUNCTION", "pnlFunktionen", CLASSINFO(TKVFunktionsPanel)},
        {"ICM_SUBMODULES", "pnlSubmodules", CLASSINFO(TKVSubmodulesPanel)},
        {"ICM_SINGLEVALUE", "pnlEinzelwert", CLASSINFO(TKVEinzelwertPanel)},
    };
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        view->GetDocument()->Modify(false);
        const int layouts = m_Frame->m_Layouts;
        EXPECT_FALSE(Checked(view, c.command)) << c.command;
        Command(view, c.command);
        wxWindow* panel = view->FindSidePanel(c.panel);
        ASSERT_NE(panel, nullptr) << c.command;
        EXPECT_TRUE(panel->IsKindOf(c.kind)) << c.command;
        EXPECT_EQ(panel->GetParent(), m_Frame);
        EXPECT_TRUE(panel->IsShown()) << c.command;
        EXPECT_GT(panel->GetSize().GetHeight(), 30) << c.command; // sized to its controls
        EXPECT_EQ(m_Frame->m_Layouts, layouts + 1);
        EXPECT_TRUE(view->GetDocument()->IsModified());
        EXPECT_TRUE(Checked(view, c.command)) << c.command;

        Command(view, c.command);
        EXPECT_EQ(view->FindSidePanel(c.panel), panel);
        EXPECT_FALSE(panel->IsShown()) << c.command;
        EXPECT_FALSE(Checked(view, c.command)) << c.command; // hidden, though it still exists
        Command(view, c.command);
        EXPECT_TRUE(panel->IsShown()) << c.command;
        EXPECT_EQ(CountPanels(c.panel), 1) << c.command;
        EXPECT_EQ(m_Frame->m_Layouts, layouts + 3);

        // Its close button destroys it; the command then makes a new one.
        Press(panel, wxID_CANCEL);
        wxTheApp->ProcessIdle();
        EXPECT_EQ(view->FindSidePanel(c.panel), nullptr) << c.command;
        Command(view, c.command);
        EXPECT_EQ(CountPanels(c.panel), 1) << c.command;
    }
}

TEST_F(SidePanelsTest, ADocumentOpensThePanelsItsCodesName)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVDocument* doc = view->GetKVDocument();
    // The function panel hidden, the single-value panel and the submodules
    // panel shown, then an unknown code.
    for (int code : {0x04, 0x11, 0x09, 0x40}) {
        doc->m_OpenPanels.Add();
        doc->m_OpenPanels.Current() = code;
    }
    m_Settings.m_options = kOptOpenFunctionPanel; // not a second function panel
    view->BuildViewFromDocument(false);
    Yield();
    ASSERT_NE(view->FindSidePanel("pnlFunktionen"), nullptr);
    EXPECT_FALSE(view->FindSidePanel("pnlFunktionen")->IsShown());
    EXPECT_EQ(CountPanels("pnlFunktionen"), 1);
    ASSERT_NE(view->FindSidePanel("pnlEinzelwert"), nullptr);
    EXPECT_TRUE(view->FindSidePanel("pnlEinzelwert")->IsShown());
    ASSERT_NE(view->FindSidePanel("pnlSubmodules"), nullptr);
    EXPECT_TRUE(view->FindSidePanel("pnlSubmodules")->IsShown());
    EXPECT_FALSE(doc->IsModified()); // the build's own changes are cleared

    // Stored back in child order with their shown bits.
    KVDaten data(doc->GetNumberFormat());
    DiagDataPtArrObj diagrams;
    view->StoreViewInDocument(data, diagrams);
    std::vector<int> codes(data.m_OpenPanels.begin(), data.m_OpenPanels.end());
    EXPECT_EQ(codes, (std::vector<int>{0x04, 0x11, 0x09}));
}

TEST_F(SidePanelsTest, TheOptionOpensTheFunctionPanelWithEachDocument)
{
    m_Settings.m_options = kOptOpenFunctionPanel;
    TKVView* view = Open(); // the queued command has run
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->FindSidePanel("pnlFunktionen"), nullptr);
    EXPECT_TRUE(view->FindSidePanel("pnlFunktionen")->IsShown());
    EXPECT_EQ(CountPanels("pnlFunktionen"), 1);
    EXPECT_FALSE(view->GetDocument()->IsModified());
}

TEST_F(SidePanelsTest, TextsGoToTheLastFocusedEditorWithTheirRangeSelected)
{
    TKVView* view = Open();
    ASSERT_NE(view, nullptr);
    TKVEditSearch* editor = view->GetMainEditor();
    editor->InsertText(u"a = 12", false, false, false);
    editor->SetSelection(4, 6, false); // replaced
    view->InsertTextAtCursor(u"MIN(Arg1,Arg2)", 4, 13);
    EXPECT_EQ(Text(*editor), u"a = MIN(Arg1,Arg2)");
    EXPECT_EQ(Selected(*editor), std::make_pair(8, 17));
    EXPECT_EQ(view->GetLastFocusedEditor(), static_cast<TKVEdit*>(editor));
    ASSERT_TRUE(editor->UndoStep(false));
    EXPECT_EQ(Text(*editor), u"a = 12");
}

} // namespace
