// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as from the command line: a function typed into the
// new document becomes a graph, the document is saved, closed and opened
// again, and comes back with the same lines, diagram, graph values and
// window places. Runs under Xvfb.
#include "app/KVMDIChildFrame.h"
#include "app/KVZoomBox.h"
#include "diagram/DiagDataObj.h"
#include "diagramview/TKVGraphControl.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "view/TKVView.h"

#include "tests/app/ProgramSession.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include <vector>

using namespace editortest;

namespace {

/// A menu command as the document's frame sends it.
void Menu(TKVView& view, int id)
{
    wxWindow* frame = view.GetFrame();
    ASSERT_NE(frame, nullptr);
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    Yield();
}

TKVView* ViewOf(wxDocument* doc)
{
    return doc ? wxDynamicCast(doc->GetFirstView(), TKVView) : nullptr;
}

/// The equations windows among the main editor's children.
std::vector<TKVEquationsControl*> EquationsWindows(TKVView& view)
{
    std::vector<TKVEquationsControl*> windows;
    for (wxWindow* child : view.GetMainEditor()->GetChildren())
        if (auto* window = wxDynamicCast(child, TKVEquationsControl))
            windows.push_back(window);
    return windows;
}

TEST(DocumentProgram, SavedDocumentReopensAsItWasClosed)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    KVDocManager& manager = *wxGetApp().GetDocManager();
    wxDocument* doc = manager.GetCurrentDocument();
    TKVView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    TKVEdit* edit = view->GetMainEditor();
    TKVGraphControl* diagram = view->ActiveDiagram();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(diagram, nullptr);
    edit->SetFocus();
    Yield();

    Type(edit, u"[a] = 3");
    Key(edit, WXK_RETURN);
    Type(edit, u"[f] = x^2+[a]");
    Yield();
    ASSERT_EQ(Text(*edit), u"[a] = 3\r\n[f] = x^2+[a]");
    RecordingMessages messages;
    Menu(*view, XRCID("CMD_NEWGRAPH"));
    ASSERT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
    const GraphDataObj* f = diagram->FindGraph(u"f");
    ASSERT_NE(f, nullptr);
    const std::vector<double> xs(f->XData(), f->XData() + f->Points());
    std::vector<double> ys;
    for (uint32_t i = 0; i < f->Points(); ++i)
        ys.push_back(f->YData()[i].m_re);
    ASSERT_GT(xs.size(), 2u);
    EXPECT_DOUBLE_EQ(ys[0], xs[0] * xs[0] + 3);

    // The user moves the diagram, adds an equations window with a line in
    // it, and sets the caret into the first line.
    diagram->SetSize(wxRect(40, 120, 320, 240));
    const wxRect place = diagram->GetRect();
    edit->SetFocus();
    Yield();
    Menu(*view, XRCID("CMD_NEWEQUATIONS"));
    ASSERT_EQ(EquationsWindows(*view).size(), 1u);
    TKVEquationsControl* equations = EquationsWindows(*view)[0];
    equations->SetSize(wxRect(400, 60, 200, 120));
    const wxRect equationsPlace = equations->GetRect();
    equations->GetEditor()->SetFocus();
    Yield();
    Type(equations->GetEditor(), u"y = 2*x");
    Yield();
    edit->SetFocus();
    const int caret = edit->LineStart(0) + 2;
    edit->SetSelection(caret, caret, false);
    Yield();

    // The user picks 150% in the zoom box of the main toolbar.
    KVZoomBox* zoomBox = wxGetApp().m_zoomBox;
    ASSERT_NE(zoomBox, nullptr);
    const int entry = zoomBox->FindString("150%");
    ASSERT_NE(entry, wxNOT_FOUND);
    zoomBox->SetSelection(entry);
    wxCommandEvent pick(wxEVT_COMBOBOX, zoomBox->GetId());
    pick.SetEventObject(zoomBox);
    pick.SetInt(entry);
    pick.SetString("150%");
    zoomBox->GetEventHandler()->ProcessEvent(pick);
    Yield();
    EXPECT_FLOAT_EQ(edit->GetZoom(), 1.5f);
    EXPECT_FLOAT_EQ(EquationsWindows(*view)[0]->GetEditor()->GetZoom(), 1.5f);
    // Zoom moves the embedded windows with the text: their places are
    // taken now.
    const wxRect zoomedPlace = diagram->GetRect();
    const wxRect zoomedEquationsPlace = equations->GetRect();
    EXPECT_GT(zoomedPlace.GetWidth(), place.GetWidth());
    EXPECT_GT(zoomedEquationsPlace.GetBottom(), equationsPlace.GetBottom());
    zoomBox->SetSelection(zoomBox->FindString("100%"));

    // Save (under a name given before), then close the document.
    const wxString path = program.Dir().File("graph.rud");
    doc->SetFilename(path, true);
    doc->SetDocumentSaved(true);
    Menu(*view, wxID_SAVE);
    ASSERT_TRUE(wxFileName::FileExists(path));
    EXPECT_FALSE(doc->IsModified());
    Menu(*view, wxID_CLOSE);
    Yield();
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(manager.GetDocumentsVector().empty());

    // Opened again, as from the file history.
    wxDocument* again = manager.CreateDocument(path, wxDOC_SILENT);
    Yield();
    TKVView* reopened = ViewOf(again);
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(again->IsModified());
    TKVEdit* editor = reopened->GetMainEditor();
    ASSERT_NE(editor, nullptr);
    // Every function line comes back with its line break: the empty last
    // line is not a function and is left out again at the next save.
    EXPECT_EQ(Text(*editor), u"[a] = 3\r\n[f] = x^2+[a]\r\n");
    int from = -1;
    int to = -1;
    editor->GetSelection(from, to);
    EXPECT_EQ(from, caret);
    EXPECT_EQ(to, caret);

    const std::vector<TKVEquationsControl*> windows = EquationsWindows(*reopened);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->GetRect(), zoomedEquationsPlace);
    EXPECT_FLOAT_EQ(editor->GetZoom(), 1.5f);
    EXPECT_FLOAT_EQ(windows[0]->GetEditor()->GetZoom(), 1.5f);
    EXPECT_EQ(zoomBox->GetValue(), "150%"); // the box shows the document's zoom
    RVPStr equationsText;
    windows[0]->GetText(equationsText);
    EXPECT_EQ(std::u16string(equationsText.View()), u"y = 2*x");

    const std::vector<TKVGraphControl*> diagrams = reopened->DiagramWindows();
    ASSERT_EQ(diagrams.size(), 1u);
    EXPECT_EQ(diagrams[0]->GetRect(), zoomedPlace);
    EXPECT_EQ(diagrams[0]->m_DiagData.m_Graphs.GraphCount(), 1);
    const GraphDataObj* g = diagrams[0]->FindGraph(u"f");
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Points(), xs.size());
    for (uint32_t i = 0; i < g->Points(); ++i) {
        EXPECT_DOUBLE_EQ(g->XData()[i], xs[i]) << i;
        EXPECT_DOUBLE_EQ(g->YData()[i].m_re, ys[i]) << i;
    }
}

} // namespace
