// SPDX-License-Identifier: GPL-3.0-or-later
#include "GraphControlHost.h"
#include "app/services/MyMacroRecorder.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

namespace {

// Drives a real TKVGraphControl in a hosted window and checks its data, its notices to the host
// and its painting. A test fills a DiagDataObj, hands it to MakeWindow, then acts on the window
// through menu events or direct calls. Effects are read from the window's own m_DiagData and from
// m_Notices, which gathers notice names in the order they arrive. That list keeps growing, so a
// test that checks a second action must clear it first.
GraphDataObj Graph(const char16_t* name, std::vector<std::pair<double, double>> points)
{
    GraphDataObj g;
    g.SetName(name);
    // The count has to be set before the loop, which writes XData() and YData() by index up to
    // that count.
    g.SetCount(static_cast<uint32_t>(points.size()));
    for (uint32_t i = 0; i < points.size(); ++i) {
        g.XData()[i] = points[i].first;
        g.YData()[i] = Cpx(points[i].second);
    }
    return g;
}

class GraphControlFixture : public GraphControlHost {
protected:
    // One graph "f" with the points (0,1), (1,2), (2,3) and the term Y*10. Tests below rely on
    // these exact values, for example YData()[2] being 3.
    static DiagDataObj StoredWithGraph()
    {
        DiagDataObj stored;
        stored.m_Graphs.AddGraph(Graph(u"f", {{0, 1}, {1, 2}, {2, 3}}), false);
        stored.m_PostProcTerm = u"Y*10";
        return stored;
    }

    // Sends the menu event by its XRC name straight to the window's handler. ProcessEvent runs
    // synchronously, so results can be checked on the next line. The event's int carries the check
    // state, which is where wxCommandEvent::IsChecked() looks for it.
    void Command(TKVGraphControl* window, const char* name, bool checked)
    {
        wxCommandEvent event(wxEVT_MENU, wxXmlResource::GetXRCID(name));
        event.SetInt(checked ? 1 : 0);
        window->GetEventHandler()->ProcessEvent(event);
    }
};

} // namespace

TEST_F(GraphControlFixture, AspectRatioFollowsSecondDiagram)
{
    DiagDataObj stored;
    TKVGraphControl* one = MakeWindow(stored);
    EXPECT_DOUBLE_EQ(one->GetAspectRatio(), 1.414);
    // With m_Conversion at 0 the height is 5000 * 1.414 = 7070; here it is half of that, 3535.
    // Dividing 5000 by 1.414 would give 3536, so this exact value also pins how the height is
    // computed.
    EXPECT_EQ(one->GetDrawingSize(true, true), wxSize(5000, 3535));
    stored.m_Plot1.m_Conversion = 0;
    TKVGraphControl* two = MakeWindow(stored);
    EXPECT_DOUBLE_EQ(two->GetAspectRatio(), 0.7072135785007072);
    EXPECT_EQ(two->GetDrawingSize(true, true), wxSize(5000, 7070));
}

TEST_F(GraphControlFixture, CreatedWindowHoldsACopyWithTermBound)
{
    DiagDataObj stored = StoredWithGraph();
    TKVGraphControl* window = MakeWindow(stored);
    // Emptying the source after creation shows that the window does not share its graph list.
    stored.m_Graphs.ClearGraphs();
    // Must be an ASSERT: the next line builds a string from this pointer, which is undefined for
    // null.
    ASSERT_NE(window->GetCurrentGraphName(), nullptr);
    EXPECT_EQ(std::u16string(window->GetCurrentGraphName()), u"f");
    EXPECT_NE(window->FindGraph(u"f"), nullptr);
    EXPECT_EQ(window->FindGraph(u"g"), nullptr);
    EXPECT_EQ(window->m_FunctionList.Current().m_expression, u"Y*10");
    EXPECT_EQ(window->GetSelectedDiagram(), 0);
    EXPECT_TRUE(window->IsLayoutValid());
}

TEST_F(GraphControlFixture, PostProcessingCommandUndoesWithNoticesInOrder)
{
    TKVGraphControl* window = MakeWindow(StoredWithGraph());
    Command(window, "CMD_POSTPROC", true);
    EXPECT_EQ(window->m_DiagData.m_PostProc, 1);
    // The flag is held twice, in the diagram and in its graph list; do, undo and redo have to keep
    // both in step.
    EXPECT_EQ(window->m_DiagData.m_Graphs.m_PostProc, 1);
    EXPECT_EQ(m_Notices, (std::vector<std::string>{"ICM_GETFUNKTIONS", "ICM_SETMODIFIED"}));

    // Without this the undo's notices would be appended to those of the command.
    m_Notices.clear();
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    window->GetEventHandler()->ProcessEvent(undo);
    EXPECT_EQ(window->m_DiagData.m_PostProc, 0);
    EXPECT_EQ(window->m_DiagData.m_Graphs.m_PostProc, 0);
    // Undo asks for the functions again but, unlike the command itself, sends no ICM_SETMODIFIED.
    EXPECT_EQ(m_Notices, std::vector<std::string>{"ICM_GETFUNKTIONS"});
    EXPECT_FALSE(window->IsLayoutValid());

    wxCommandEvent redo(wxEVT_MENU, wxID_REDO);
    window->GetEventHandler()->ProcessEvent(redo);
    EXPECT_EQ(window->m_DiagData.m_Graphs.m_PostProc, 1);
}

TEST_F(GraphControlFixture, DeleteAllGraphsUndoesToTheSameValues)
{
    TKVGraphControl* window = MakeWindow(StoredWithGraph());
    Command(window, "CMD_DELETEALLGRAPHS", false);
    EXPECT_EQ(window->GetCurrentGraphName(), nullptr);
    EXPECT_EQ(m_Notices, (std::vector<std::string>{"ICM_GETFUNKTIONS", "ICM_SETMODIFIED"}));
    // The argument gives the direction: false undoes the deletion and true, further down, repeats
    // it.
    window->StepUndo(false);
    ASSERT_NE(window->FindGraph(u"f"), nullptr);
    EXPECT_EQ(window->FindGraph(u"f")->YData()[2], Cpx(3));
    window->StepUndo(true);
    EXPECT_EQ(window->FindGraph(u"f"), nullptr);
}

TEST_F(GraphControlFixture, CommandListHoldsTheRecordableNames)
{
    const MacroCommandList* list = GetMacroCommandList("TKVGraphControl");
    // Stops here on null, since the loop dereferences the list.
    ASSERT_NE(list, nullptr);
    std::vector<std::string> names;
    for (const MacroCommandEntry& entry : *list) {
        names.push_back(entry.m_Name);
        // Command() looks up its ids the same way, so a listed name and a menu event sent by that
        // name mean the same command.
        EXPECT_EQ(entry.m_Id, wxXmlResource::GetXRCID(entry.m_Name.c_str()));
    }
    const std::vector<std::string> expected{"CMD_SELECTDIAGRAM", "CMD_ADDGRAPH",
                                            "CMD_MODIFYGRAPH",   "CMD_SELECTGRAPH",
                                            "CMD_MODIFYDIAGRAM", "CMD_MODIFYFOURIERSETTINGS",
                                            "CMD_MODIFYLEGEND",  "CMD_ADDLABEL",
                                            "CMD_MODIFYLABEL",   "CMD_SELECTLABEL",
                                            "CMD_SECONDDIAGRAM", "CMD_POSTPROC",
                                            "CMD_AUTOX",         "CMD_AUTOY",
                                            "CMD_DELLABEL",      "CMD_DELALLLABELS",
                                            "CMD_SHOWLABELS",    "CMD_MOVELABEL",
                                            "CMD_MARK",          "CMD_PEAK",
                                            "CMD_MIN",           "CMD_MAX",
                                            "CMD_LEFT",          "CMD_RIGHT",
                                            "CMD_LEGENDONTOP",   "CMD_DELETEALLGRAPHS",
                                            "CMD_DELETEGRAPH",   "CMD_GRAPHCOPY"};
    // Comparing vectors also fails when the order changes, not only when a name is added or lost.
    EXPECT_EQ(names, expected);
}

TEST_F(GraphControlFixture, FrameIsRedWhileActive)
{
    TKVGraphControl* window = MakeWindow(DiagDataObj());
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    // Paints the frame into the bitmap and samples two pixels: the middle of the left border,
    // which is returned, and the centre, which must keep the window colour in both states. The DC
    // is local, so the bitmap is released before the next call selects it again.
    const auto frameColour = [&] {
        wxMemoryDC dc(bitmap);
        window->DrawFrame(dc, true, false);
        wxColour edge, inside;
        dc.GetPixel(0, size.y / 2, &edge);
        dc.GetPixel(size.x / 2, size.y / 2, &inside);
        EXPECT_EQ(inside, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        return edge;
    };
    EXPECT_EQ(frameColour(), *wxBLACK);
    window->SetActive(true);
    EXPECT_EQ(frameColour(), *wxRED);
}
