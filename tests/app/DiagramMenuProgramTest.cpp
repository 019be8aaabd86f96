// SPDX-License-Identifier: GPL-3.0-or-later
// The Diagram menu of the running program, chosen from the document frame's
// menu bar with the focus in the document's diagram: graphs edited, copied,
// saved and loaded, the marker moved, labels added and chosen, the window's
// properties switched, and the diagram deleted. Dialogs are answered as the
// user answers them. Runs under Xvfb.
#include "app/KVDocManager.h"
#include "app/services/AppSettings.h"
#include "diagram/DiagDataObj.h"
#include "diagram/KVDiagObj.h"
#include "diagramview/TKVGraphControl.h"
#include "diagramview/TKVWerteDlg.h"
#include "editor/TKVEditSearch.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/ClipboardSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>

#include <cmath>

using namespace editortest;
using namespace menutest;

namespace {

using D = DialogDriver;

class DiagramMenuProgram : public ProgramMenuTest {
protected:
    void SetUp() override
    {
        ProgramMenuTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(m_Diagram, nullptr);
        m_Edit->SetFocus();
        Yield();
        Type(m_Edit, u"[f] = (x-5)^2");
        Yield();
        Choose("Calculate/New graph");
        ASSERT_NE(m_Diagram->FindGraph(u"f"), nullptr);
        FocusDiagram();
    }
    int Graphs() const { return m_Diagram->m_DiagData.m_Graphs.GraphCount(); }
    const GraphDataObj& F() const { return *m_Diagram->FindGraph(u"f"); }
    /// The x of the point the marker of the first plot stands on.
    double MarkerX() { return F().XData()[m_Diagram->Diagram(0).MarkerIndex()]; }
};

TEST_F(DiagramMenuProgram, GraphMenuEditsCopiesSavesAndLoadsGraphs)
{
    RecordingMessages messages;
    DialogDriver user;

    // Properties: the graph renamed.
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_GRAPHTEXT", "g");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Graph/Graph properties...");
    ASSERT_EQ(user.m_Titles.size(), 1u);
    ASSERT_NE(m_Diagram->FindGraph(u"g"), nullptr);
    EXPECT_EQ(m_Diagram->FindGraph(u"f"), nullptr);
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_GRAPHTEXT", "f");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Graph/Graph properties...");
    ASSERT_NE(m_Diagram->FindGraph(u"f"), nullptr);

    // The value table takes a typed point.
    const uint32_t points = F().Points();
    user.Then([](wxDialog& d) {
        static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(u"-100 7\r\n"), false, true, false);
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Graph/Value table...");
    EXPECT_EQ(user.m_Titles.back(), "Modify data points - f");
    ASSERT_EQ(F().Points(), points + 1);
    EXPECT_EQ(F().XData()[0], -100);
    EXPECT_EQ(F().YData()[0].m_re, 7);

    // A graph from typed values.
    user.Then([](wxDialog& d) {
            D::Type(d, "ID_GRAPHTEXT", "typed");
            D::Press(d, wxID_NO); // "Values..."
        })
        .Then([](wxDialog& d) {
            static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(u"0 1\r\n1 4\r\n2 9"), false, true, false);
            D::Press(d, wxID_OK);
        });
    Choose("Diagram/Graph/New graph from values...");
    const GraphDataObj* typed = m_Diagram->FindGraph(u"typed");
    ASSERT_NE(typed, nullptr);
    ASSERT_EQ(typed->Points(), 3u);
    EXPECT_EQ(typed->YData()[2].m_re, 9);
    ASSERT_EQ(Graphs(), 2);

    // The user makes "typed" the current graph with the cursor keys, and
    // copies it as a table of values.
    m_Diagram->Refresh();
    m_Diagram->Update();
    Yield();
    Key(m_Diagram, WXK_UP);
    for (int i = 0; i < Graphs() && std::u16string(m_Diagram->GetCurrentGraphName()) != u"typed"; ++i)
        Key(m_Diagram, WXK_DOWN);
    ASSERT_EQ(std::u16string(m_Diagram->GetCurrentGraphName()), u"typed");
    Choose("Diagram/Graph/Copy graph");
    const wxString copied = cliptest::ClipboardText();
    EXPECT_TRUE(copied.StartsWith("X-Werte")) << copied;
    EXPECT_EQ(copied.Freq('\n'), 4) << copied;

    // Saved to a graph file, deleted, and loaded back from it.
    const wxString file = m_Program.Dir().File("typed");
    user.Then([&file](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", file);
        D::Check(d, "ID_GRAPHGRD", true);
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Graph/Save graphs...");
    AppSettings::Get().m_graphspeichern.m_flags = 0;
    ASSERT_TRUE(wxFileName::FileExists(file + ".grd"));
    {
        RecordingMessages sure({wxYES, wxYES});
        Choose("Diagram/Graph/Delete graph");
        EXPECT_EQ(Graphs(), 1);
        EXPECT_EQ(m_Diagram->FindGraph(u"typed"), nullptr);
    }
    user.Then([&file](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", file + ".grd");
        D::Type(d, "ID_DEC_SEPARATOR", ".");
        D::Type(d, "ID_LIST_SEPARATOR", ",");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Graph/Load graphs...");
    ASSERT_EQ(Graphs(), 2);
    ASSERT_NE(m_Diagram->FindGraph(u"typed"), nullptr);
    EXPECT_EQ(m_Diagram->FindGraph(u"typed")->Points(), 3u);
    EXPECT_EQ(m_Diagram->FindGraph(u"typed")->YData()[1].m_re, 4);

    {
        RecordingMessages sure({wxYES, wxYES});
        Choose("Diagram/Graph/Delete all graphs");
        EXPECT_EQ(Graphs(), 0);
    }
    EXPECT_TRUE(m_View->GetDocument()->IsModified());
}

TEST_F(DiagramMenuProgram, AnAddedGraphBecomesTheCurrentOne)
{
    RecordingMessages messages({wxYES, wxYES, wxYES, wxYES});
    DialogDriver user;
    // "f" saved to a graph file, then renamed, so that the loaded copy is
    // told apart from it.
    const wxString file = m_Program.Dir().File("f");
    user.Then([&file](wxDialog& d) {
            D::Type(d, "ID_GRAPHFILE", file);
            D::Check(d, "ID_GRAPHGRD", true);
            D::Press(d, wxID_OK);
        })
        .Then([](wxDialog& d) {
            D::Type(d, "ID_GRAPHTEXT", "kept");
            D::Press(d, wxID_OK);
        });
    Choose("Diagram/Graph/Save graphs...");
    AppSettings::Get().m_graphspeichern.m_flags = 0;
    ASSERT_TRUE(wxFileName::FileExists(file + ".grd"));
    Choose("Diagram/Graph/Graph properties...");
    ASSERT_NE(m_Diagram->FindGraph(u"kept"), nullptr);

    const struct {
        const char* entry;
        DialogDriver::Script script;
        const char16_t* added;
    } ways[] = {
        {"Diagram/Graph/New graph from values...",
         [](wxDialog& d) {
             D::Type(d, "ID_GRAPHTEXT", "typed");
             D::Press(d, wxID_NO); // "Values..."
         },
         u"typed"},
        {"Diagram/Graph/Load graphs...",
         [&file](wxDialog& d) {
             D::Type(d, "ID_GRAPHFILE", file + ".grd");
             D::Type(d, "ID_DEC_SEPARATOR", ".");
             D::Type(d, "ID_LIST_SEPARATOR", ",");
             D::Press(d, wxID_OK);
         },
         u"f"},
    };
    for (const auto& way : ways) {
        user.Then(way.script);
        if (way.added == std::u16string(u"typed"))
            user.Then([](wxDialog& d) {
                static_cast<TKVWerteDlg&>(d).GetEditor()->InsertText(RVPStr(u"0 1\r\n1 4"), false, true, false);
                D::Press(d, wxID_OK);
            });
        Choose(way.entry);
        ASSERT_EQ(Graphs(), 2) << way.entry;
        ASSERT_NE(m_Diagram->FindGraph(way.added), nullptr) << way.entry;
        // Still the current one once the diagram has been drawn again.
        m_Diagram->Refresh();
        m_Diagram->Update();
        Yield();
        EXPECT_EQ(std::u16string(m_Diagram->GetCurrentGraphName()), way.added) << way.entry;
        EXPECT_EQ(m_Diagram->m_DiagData.m_AkGraph, 2) << way.entry;
        // So Delete graph takes the new graph, not the one before it.
        Choose("Diagram/Graph/Delete graph");
        ASSERT_EQ(Graphs(), 1) << way.entry;
        EXPECT_NE(m_Diagram->FindGraph(u"kept"), nullptr) << way.entry;
        EXPECT_EQ(m_Diagram->FindGraph(way.added), nullptr) << way.entry;
    }
}

TEST_F(DiagramMenuProgram, MarkMenuMovesTheMarkerAlongTheGraph)
{
    const uint32_t last = F().Points() - 1;
    Choose("Diagram/Mark/Left");
    EXPECT_EQ(m_Diagram->Diagram(0).MarkerIndex(), 0u);
    Choose("Diagram/Mark/Right");
    EXPECT_EQ(m_Diagram->Diagram(0).MarkerIndex(), last);
    // (x-5)^2: the smallest value at x = 5, the largest at the end farther
    // from it.
    const double step = F().XData()[1] - F().XData()[0];
    ASSERT_LT(F().XData()[0], 5 - step);
    ASSERT_GT(F().XData()[last], 5 + step);
    Choose("Diagram/Mark/Min");
    EXPECT_NEAR(MarkerX(), 5, step);
    Choose("Diagram/Mark/Max");
    const double left = std::abs(F().XData()[0] - 5);
    const double right = std::abs(F().XData()[last] - 5);
    EXPECT_EQ(m_Diagram->Diagram(0).MarkerIndex(), left > right ? 0u : last);
    // From the left end the next extremum is the minimum.
    Choose("Diagram/Mark/Left");
    Choose("Diagram/Mark/Peak");
    EXPECT_NEAR(MarkerX(), 5, step);

    // The helper crosshair goes on at the marker and off again, and the
    // entry shows which.
    m_Diagram->Update();
    Yield();
    EXPECT_FALSE(Checked("Diagram/Mark/Helper mark"));
    Choose("Diagram/Mark/Helper mark");
    EXPECT_TRUE(m_Diagram->Diagram(0).DifferenceMarker().IsShown());
    EXPECT_EQ(m_Diagram->Diagram(0).DifferenceMarker().GetX(), m_Diagram->Diagram(0).PositionMarker().GetX());
    EXPECT_TRUE(Checked("Diagram/Mark/Helper mark"));
    Choose("Diagram/Mark/Helper mark");
    EXPECT_FALSE(m_Diagram->Diagram(0).DifferenceMarker().IsShown());
    EXPECT_FALSE(Checked("Diagram/Mark/Helper mark"));
}

TEST_F(DiagramMenuProgram, LabelMenuAddsShowsChoosesAndDeletesLabels)
{
    RecordingMessages messages;
    DialogDriver user;
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_LABEL", "start");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Label/Add label");
    ASSERT_EQ(m_Diagram->m_DiagData.m_Labels.Count(), 1);
    LabelObj& label = *m_Diagram->m_DiagData.m_Labels.begin();
    EXPECT_EQ(std::u16string(label.m_Label.View()), u"start");

    // A label pushed out of the plot comes back inside.
    label.m_XOffs = 5000;
    Choose("Diagram/Label/Show labels");
    EXPECT_LT(label.m_XOffs, 1000);

    // Chosen from the list of labels, it becomes the current one and its
    // own menu opens.
    std::vector<wxString> opened;
    m_Diagram->SetMenuRunner([&opened](wxMenu& menu, const wxPoint&, TKVGraphControl&) {
        for (wxMenuItem* item : menu.GetMenuItems())
            opened.push_back(item->GetItemLabelText());
    });
    messages.m_ChoiceAnswers = {0};
    Choose("Diagram/Label/Select label");
    ASSERT_EQ(messages.m_Choices.size(), 1u);
    EXPECT_EQ(messages.m_Choices[0].m_Choices, wxArrayString(1, "start"));
    EXPECT_EQ(m_Diagram->GetCurrentLabel(), &label);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0], "Label options");

    // The label's own menu, chosen after Select label as the user picks its
    // entries: options (renamed), moved with the cursor keys, deleted.
    auto pick = [this](const wxString& entry) {
        m_Diagram->SetMenuRunner([entry](wxMenu& menu, const wxPoint&, TKVGraphControl& window) {
            for (wxMenuItem* item : menu.GetMenuItems())
                if (item->GetItemLabelText() == entry) {
                    wxCommandEvent chosen(wxEVT_MENU, item->GetId());
                    chosen.SetEventObject(&window);
                    chosen.SetInt(item->IsCheckable() ? 1 : 0);
                    window.GetEventHandler()->ProcessEvent(chosen);
                    return;
                }
            ADD_FAILURE() << "no entry " << entry;
        });
    };
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_LABEL", "begin");
        D::Press(d, wxID_OK);
    });
    pick("Label options");
    messages.m_ChoiceAnswers = {0};
    Choose("Diagram/Label/Select label");
    EXPECT_EQ(std::u16string(label.m_Label.View()), u"begin");

    const int32_t x = label.m_XOffs;
    const int32_t y = label.m_YOffs;
    pick("Move label with cursors");
    messages.m_ChoiceAnswers = {0};
    Choose("Diagram/Label/Select label");
    for (int i = 0; i < 4; ++i)
        Key(m_Diagram, WXK_RIGHT);
    Key(m_Diagram, WXK_UP);
    Key(m_Diagram, WXK_RETURN);
    Yield();
    EXPECT_GT(label.m_XOffs, x);
    EXPECT_LT(label.m_YOffs, y);

    pick("Delete label");
    messages.m_ChoiceAnswers = {0};
    Choose("Diagram/Label/Select label");
    m_Diagram->SetMenuRunner({});
    EXPECT_EQ(m_Diagram->m_DiagData.m_Labels.Count(), 0);

    // Delete all labels takes every one.
    for (const char* text : {"one", "two"}) {
        user.Then([text](wxDialog& d) {
            D::Type(d, "ID_LABEL", text);
            D::Press(d, wxID_OK);
        });
        Choose("Diagram/Label/Add label");
    }
    ASSERT_EQ(m_Diagram->m_DiagData.m_Labels.Count(), 2);
    Choose("Diagram/Label/Delete all labels");
    EXPECT_EQ(m_Diagram->m_DiagData.m_Labels.Count(), 0);
}

TEST_F(DiagramMenuProgram, WindowPropertiesSwitchTheDiagramsSettings)
{
    DiagDataObj& data = m_Diagram->m_DiagData;
    // The on/off entries: each turns its setting over and shows it.
    const struct {
        const char* path;
        std::function<bool()> on;
    } switches[] = {
        {"Diagram/Window properties/X automatic", [&] { return (data.m_AutoMode & DiagDataBaseObj::kAutoX) != 0; }},
        {"Diagram/Window properties/Y automatic", [&] { return (data.m_AutoMode & DiagDataBaseObj::kAutoY) != 0; }},
        {"Diagram/Window properties/Legend on top",
         [&] { return (data.m_AutoMode & DiagDataBaseObj::kLegendOnTop) != 0; }},
        {"Diagram/Window properties/Post processor", [&] { return data.m_PostProc == 1; }},
    };
    for (const auto& s : switches) {
        const bool before = s.on();
        EXPECT_EQ(Checked(s.path), before) << s.path;
        Choose(s.path);
        EXPECT_NE(s.on(), before) << s.path;
        EXPECT_EQ(Checked(s.path), !before) << s.path;
        Choose(s.path);
        EXPECT_EQ(s.on(), before) << s.path;
    }

    // Increase narrows the range about its middle by 1/7 of its width at
    // either end; Decrease widens it by a fifth.
    const AchsenRec x = data.m_Plot0.m_XAxes[0];
    const double width = x.m_Max - x.m_Min;
    Choose("Diagram/Window properties/Increase range");
    const AchsenRec narrower = data.m_Plot0.m_XAxes[0];
    EXPECT_NEAR(narrower.m_Min, x.m_Min + width / 7, 1e-4 * width);
    EXPECT_NEAR(narrower.m_Max, x.m_Max - width / 7, 1e-4 * width);
    Choose("Diagram/Window properties/Decrease range");
    const double narrowWidth = narrower.m_Max - narrower.m_Min;
    EXPECT_NEAR(data.m_Plot0.m_XAxes[0].m_Min, narrower.m_Min - 0.2 * narrowWidth, 1e-4 * width);
    EXPECT_NEAR(data.m_Plot0.m_XAxes[0].m_Max, narrower.m_Max + 0.2 * narrowWidth, 1e-4 * width);

    DialogDriver user;
    // The second diagram comes on through its properties.
    user.Then([](wxDialog& d) { D::Press(d, wxID_OK); });
    Choose("Diagram/Window properties/Second diagram");
    ASSERT_EQ(user.m_Titles.size(), 1u);
    EXPECT_TRUE(data.HasSecondPlot());
    EXPECT_TRUE(Checked("Diagram/Window properties/Second diagram"));
    Choose("Diagram/Window properties/Second diagram");
    EXPECT_FALSE(data.HasSecondPlot());

    // Fourier mode set in its dialog.
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_FOUOBW", "3");
        D::Choose(d, "ID_SW30");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Window properties/Fourier mode...");
    EXPECT_EQ(user.m_Ids.back(), 3005);
    EXPECT_EQ(data.m_Hi.m_Mode, HiRec::kFourierCounter);

    // The diagram's title typed into its properties.
    user.Then([](wxDialog& d) {
        D::Type(d, "ID_DIAGTEXT", "Response");
        D::Press(d, wxID_OK);
    });
    Choose("Diagram/Diagram properties...");
    EXPECT_EQ(user.m_Titles.back().BeforeFirst(' '), "Diagram");
    EXPECT_EQ(std::u16string(data.m_Plot0.m_Title.Text()), u"Response");
}

TEST_F(DiagramMenuProgram, TheLegendMovesTheDiagramIsCopiedAndDeleted)
{
    const int legendX = m_Diagram->m_DiagData.m_LegX;
    const int legendY = m_Diagram->m_DiagData.m_LegY;
    Choose("Diagram/Graph/Move legend with cursors");
    for (int i = 0; i < 4; ++i)
        Key(m_Diagram, WXK_LEFT);
    Key(m_Diagram, WXK_DOWN);
    Key(m_Diagram, WXK_RETURN);
    Yield();
    EXPECT_TRUE(m_Diagram->m_DiagData.m_LegX != legendX || m_Diagram->m_DiagData.m_LegY != legendY);

    // Edit > Copy offers what to copy: the diagram with its graphs goes to
    // the clipboard as a picture too, and pastes into a new diagram window.
    {
        RecordingMessages messages;
        messages.m_ChoiceAnswers = {3}; // "Diagram with graphs"
        menutest::Choose(FrameOf(*m_View), "Edit/Copy");
        ASSERT_EQ(messages.m_Choices.size(), 1u);
        EXPECT_EQ(messages.m_Choices[0].m_Choices.size(), 4u);
        ASSERT_TRUE(wxTheClipboard->Open());
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
        wxTheClipboard->Close();
    }
    m_Edit->SetFocus();
    Yield();
    Choose("Insert/New diagram window");
    TKVGraphControl* second = m_View->ActiveDiagram();
    ASSERT_NE(second, m_Diagram);
    ASSERT_EQ(second->FindGraph(u"f"), nullptr);
    second->SetFocus();
    Yield();
    Choose("Edit/Paste");
    EXPECT_NE(second->FindGraph(u"f"), nullptr);
    FocusDiagram();

    // Only the diagram with the focus can be deleted.
    m_Edit->SetFocus();
    Yield();
    EXPECT_FALSE(menutest::Enabled(FrameOf(*m_View), "Diagram/Delete diagram window"));
    FocusDiagram();
    RecordingMessages sure({wxYES});
    Choose("Diagram/Delete diagram window");
    wxTheApp->ProcessIdle();
    Yield();
    // The pasted one stays; it becomes active again when the user clicks it.
    EXPECT_EQ(m_View->CountDiagrams(), 1);
    EXPECT_NE(second->FindGraph(u"f"), nullptr);
}

} // namespace
