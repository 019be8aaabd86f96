// SPDX-License-Identifier: GPL-3.0-or-later
// The approximation command of a document view: the dialog run through its
// "In_sert" button, the line it appends, the points it picks from a graph
// and the messages of what it refuses.
#include "app/services/AppSettings.h"
#include "diagram/DiagDataObj.h"
#include "diagram/GraphDataObj.h"
#include "diagramview/TKVGraphControl.h"
#include "dialogs/TKVNaeherungDlg.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "eval/ParserBaseObj.h"
#include "view/TKVView.h"

#include "tests/support/RecordingMessages.h"
#include "tests/view/DocumentViewHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using viewtest::Yield;

/// Presses a button of the open approximation dialog once its modal run
/// has started.
void PressInDialogLater(int button)
{
    // The lambda waits in the pending event queue until the dialog's modal loop runs it, so this
    // has to be called before the command, which does not return until the dialog closes. The
    // button id is captured by value because this function has returned by then.
    wxTheApp->CallAfter([button] {
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* dialog = wxDynamicCast(top, TKVNaeherungDlg)) {
                wxWindow* control = dialog->FindWindow(button);
                ASSERT_NE(control, nullptr);
                wxCommandEvent event(wxEVT_BUTTON, button);
                event.SetEventObject(control);
                // Command events travel up from the button to its dialog, so the dialog handles
                // this one as it would a click.
                control->GetEventHandler()->ProcessEvent(event);
                return;
            }
        ADD_FAILURE() << "no approximation dialog open";
    });
}

// Each test starts with a new document whose main editor holds "a = 1" and which counts as
// unmodified. Tests fill the document's approximation record, run the command or
// InsertApproximation, then compare the text, the record and the recorded messages.
class ViewApproxTest : public viewtest::DocumentViewHost {
protected:
    static void SetUpTestSuite() { LoadResources(); }
    void SetUp() override
    {
        // Both settings are fixed before the base SetUp and Create, so the document comes up under
        // them. The point strings and formulas expected below are spelled for this one format.
        m_Settings.m_numberFormat = 0;
        m_Settings.m_winSeparators = 0;
        DocumentViewHost::SetUp();
        m_View = Create();
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_View
        // unchecked.
        ASSERT_NE(m_View, nullptr);
        m_Doc = m_View->GetKVDocument();
        m_Edit = m_View->GetMainEditor();
        m_Edit->SetSize(0, 0, 780, 580);
        m_Edit->InsertText(RVPStr(u"a = 1"), false, true, false);
        // Clears the flag after the setup's own insertion, so that a later IsModified speaks for
        // the command alone.
        m_Doc->Modify(false);
        Yield();
    }

    // Makes a graph "g" with x = i - 5 and y = x^2 + i the view's active diagram: 11 points run
    // from x = -5 to 5, and a single point is (-5, 25).
    TKVGraphControl* AddDiagramWithGraph(int points)
    {
        DiagDataObj data;
        auto* diagram = new TKVGraphControl;
        diagram->Create(m_Edit, 2001, data, DefaultNumListFormat, wxPoint(10, 200), wxSize(300, 200));
        GraphDataObj graph;
        graph.SetName(u"g");
        graph.SetCount(static_cast<uint32_t>(points));
        for (int i = 0; i < points; ++i) {
            graph.XData()[i] = i - 5.0;
            // The imaginary part is 1 throughout, so a point list showing only x^2 proves that
            // just the real part is taken.
            graph.YData()[i] = Cpx(graph.XData()[i] * graph.XData()[i], 1.0);
        }
        diagram->m_DiagData.m_Graphs.AddGraph(graph, false);
        m_View->SetActiveDiagram(diagram);
        return diagram;
    }

    std::u16string Text() { return std::u16string(m_Edit->GetText().View()); }
    std::u16string Selected()
    {
        int from = 0, to = 0;
        m_Edit->GetSelection(from, to);
        return Text().substr(from, to - from);
    }
    void Command(const char* name) { DocumentViewHost::Command(m_View, name); }
    // A reference into the document: what a test sets here is what the view reads, and what the
    // view stores back can be read here.
    NaeherungDataType& Record() { return m_Doc->m_Approx; }

    TKVDocument* m_Doc = nullptr;
    TKVView* m_View = nullptr;
    TKVEditSearch* m_Edit = nullptr;
};

TEST_F(ViewApproxTest, InsertAppendsTheFunctionLineAndSelectsIt)
{
    Record().m_ErgStr = u"p";
    Record().m_ParamStr = u"0,1 1,3 2,7";
    Record().m_Mode = 0;
    RecordingMessages messages;
    PressInDialogLater(wxID_OK);
    Command("ICM_APPROXIMATIONFUNCTION");
    EXPECT_TRUE(messages.m_Shown.empty());
    EXPECT_EQ(Text(), u"a = 1\r\n[p] = 1+x+x^2\r\n");
    // The selection includes the line break put in front, needed because "a = 1" ends without one.
    EXPECT_EQ(Selected(), u"\r\n[p] = 1+x+x^2\r\n");
    EXPECT_TRUE(m_Doc->IsModified());

    // Cancel inserts nothing.
    m_Doc->Modify(false);
    // Another confirmed run would append a second line, so unchanged text shows that the cancel
    // took effect.
    PressInDialogLater(wxID_CANCEL);
    Command("ICM_APPROXIMATIONFUNCTION");
    EXPECT_EQ(Text(), u"a = 1\r\n[p] = 1+x+x^2\r\n");
    EXPECT_TRUE(messages.m_Shown.empty());
}

TEST_F(ViewApproxTest, TheRecordDecidesTheLine)
{
    struct Case {
        const char* what;
        const char16_t* name;
        int16_t mode;
        const char16_t* points;
        const char16_t* line; // appended after "\r\n"; null: refused with message
        const char* message;
    };
    // Expected lines follow from the points: 0,0 1,3 2,8 lie on 2*x+x^2, whose zero constant is
    // left out while the plus sign stays. With equal X, 1,2 and 1,3 ask for two values at x = 1,
    // which no function has.
    const Case cases[] = {
        {"without a name", u"", 0, u"0,1 1,3 2,7", u"1+x+x^2\r\n", nullptr},
        {"an unknown type is the polynomial", u"p", 42, u"0,1 1,3 2,7", u"[p] = 1+x+x^2\r\n", nullptr},
        {"leading sign stays", u"q", 0, u"0,0 1,3 2,8", u"[q] = +2*x+x^2\r\n", nullptr},
        {"linear", u"l", 2, u"0,1 1,2 2,3", u"[l] = +1*x+1\r\n", nullptr},
        {"all zero", u"z", 5, u"-1,0 0,0 1,0", u"[z] = 0\r\n", nullptr},
        {"symmetric quadratic", u"s", 5, u"-2,4 -1,1 0,0 1,1 2,4", u"[s] = 1*x^2\r\n", nullptr},
        {"one point", u"p", 0, u"1,2", nullptr, "Couldn't read points !"},
        {"equal X", u"p", 0, u"1,2 1,3", nullptr, "Function couldn't be generated !"},
        {"equal X, linear", u"p", 2, u"1,2 1,3", nullptr, "Function couldn't be generated !"},
    };
    for (const Case& c : cases) {
        // Selecting everything makes the insertion replace the previous case's text; otherwise the
        // lines would pile up.
        m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
        m_Edit->InsertText(RVPStr(u"a = 1"), false, true, false);
        Record().m_ErgStr = c.name;
        Record().m_Mode = c.mode;
        Record().m_ParamStr = c.points;
        RecordingMessages messages;
        // Called directly, so no dialog opens and no button press has to be queued.
        const bool inserted = m_View->InsertApproximation();
        EXPECT_EQ(inserted, c.line != nullptr) << c.what;
        if (c.line) {
            EXPECT_EQ(Text(), u"a = 1\r\n" + std::u16string(c.line)) << c.what;
            EXPECT_TRUE(messages.m_Shown.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(Text(), u"a = 1") << c.what;
        // Must be fatal, as the lines below index the first message.
        ASSERT_EQ(messages.m_Shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.m_Shown[0].m_Text, c.message) << c.what;
        EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
        EXPECT_EQ(messages.m_Shown[0].m_Style, wxOK | wxICON_WARNING | wxCENTRE);
    }
}

// The values 3, 5, 9 rise by 2 and then 4, a constant factor of 2, as in 1+2*2^x. Only two X
// values are set; the third Y is checked at x = 2, one equal step further on.
TEST_F(ViewApproxTest, ExponentialThroughThreePointsEvaluatesAtThem)
{
    Record().m_ErgStr = u"e";
    Record().m_Mode = 1;
    Record().m_XStr[0] = u"0";
    Record().m_XStr[1] = u"1";
    Record().m_YStr[0] = u"3";
    Record().m_YStr[1] = u"5";
    Record().m_YStr[2] = u"9";
    RecordingMessages messages;
    ASSERT_TRUE(m_View->InsertApproximation());
    const std::u16string text = Text();
    const std::u16string prefix = u"a = 1\r\n[e] = ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u);
    // Cuts off the prefix and the closing "\r\n", two characters, leaving the bare formula for the
    // parser.
    const RVPStr formula(text.substr(prefix.size(), text.size() - prefix.size() - 2).c_str());
    ParserBaseObj<double> parser;
    for (const auto& [x, y] : {std::pair{0.0, 3.0}, {1.0, 5.0}, {2.0, 9.0}}) {
        double value = 0;
        ASSERT_TRUE(parser.TryEvaluateText(formula.Buffer(), x, &value));
        EXPECT_NEAR(value, y, 1e-2);
    }

    // Three points on a line have no exponential.
    Record().m_YStr[2] = u"7";
    // With 3, 5, 7 both rises are 2, so the factor is 1 and nothing grows exponentially.
    ASSERT_FALSE(m_View->InsertApproximation());
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Function couldn't be generated !");
}

TEST_F(ViewApproxTest, PointsFromTheCurrentGraph)
{
    AddDiagramWithGraph(11); // x from -5 to 5, y = x^2 (+ i)
    Record().m_ErgStr = u"g";
    Record().m_Mode = 5;
    Record().m_CurGraph = true;
    Record().m_NumPts = 5;
    // Points left from earlier input, which the graph's points must overwrite.
    Record().m_ParamStr = u"7,7 8,8";
    RecordingMessages messages;
    ASSERT_TRUE(m_View->InsertApproximation());
    // Five of 11 points means steps of 10/4 = 2.5 through the indices: 0, 2.5, 5, 7.5, 10, with
    // halves going up to 3 and 8. Index 3 is x = -2, index 8 is x = 3.
    EXPECT_EQ(Record().m_ParamStr, u"-5,25 -2,4 0,0 3,9 5,25 "); // indices 0, 3, 5, 8, 10
    EXPECT_EQ(Record().m_NumPts, 5);
    EXPECT_EQ(Text().rfind(u"a = 1\r\n[g] = 1*x^2", 0), 0u);

    // More wanted than the graph has: the graph's count, stored back.
    Record().m_NumPts = 20;
    ASSERT_TRUE(m_View->InsertApproximation());
    EXPECT_EQ(Record().m_NumPts, 11);
}

TEST_F(ViewApproxTest, AGraphOfOnePointGivesNoPoints)
{
    AddDiagramWithGraph(1);
    Record().m_Mode = 0;
    Record().m_CurGraph = true;
    // Two usable typed points, so the refusal shows that they do not stand in for a graph that is
    // too short.
    Record().m_ParamStr = u"0,1 1,3";
    RecordingMessages messages;
    EXPECT_FALSE(m_View->InsertApproximation());
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Couldn't read points !");
    EXPECT_EQ(Text(), u"a = 1");
}

} // namespace
