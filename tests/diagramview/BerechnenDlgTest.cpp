// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagDataObj.h"
#include "diagramview/KVGraphCalcTarget.h"
#include "diagramview/TKVBerechnenDlg.h"
#include "eval/ParserBaseObj.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// The diagram window as the dialog sees it: its record and a name check
// that, like a user, adds "'" to a taken name.
class FakeDiagram : public KVGraphCalcTarget {
public:
    DiagDataObj& CalcData() override { return m_Data; }
    int CheckFunctionName(RVPStr& name, wxWindow*, bool) override
    {
        ++m_Checks;
        while (name.Length() == 0 || m_Data.m_Graphs.FindGraph(name.Buffer()))
            name.AppendChar(u'\'');
        return 5100;
    }
    DiagDataObj m_Data;
    int m_Checks = 0;
};

// The document side: a function list with "[f] = <expression>" and the
// request the view fills for "New graph".
struct CalcView : ::testing::Test {
    void Function(const char16_t* expression)
    {
        functions.Add();
        functions.Current().m_label.Assign(u"[f]");
        functions.Current().m_expression.Assign(expression);
        evaluator.SetFunctionList(&functions);
        request.m_Diagram = &diagram;
        request.m_FunctionName = u"f";
    }
    int Run()
    {
        TKVBerechnenDlg dialog(nullptr, TKVBerechnenDlg::kDialogId, "Calculate 'f'", evaluator);
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.GetId(), 3007);
        dialog.SetCalculation(&request);
        const int result = dialog.Calculate();
        dialog.Hide();
        return result;
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> names;
        for (const GraphDataObj& g : diagram.m_Data.m_Graphs.Graphs())
            names.push_back(g.Name());
        return names;
    }

    FunctionArrObj functions;
    ParserBaseObj<double> evaluator;
    FakeDiagram diagram;
    BerechnenData request;
};

} // namespace

TEST_F(CalcView, NewGraphIsStoredAsTheActiveGraph)
{
    Function(u"X*2");
    diagram.m_Data.m_Points = 10;
    EXPECT_EQ(Run(), 5100);
    ASSERT_EQ(Names(), std::vector<std::u16string>{u"f"});
    const GraphDataObj& g = diagram.m_Data.m_Graphs.Graphs().Current();
    ASSERT_EQ(g.Points(), 10u);
    EXPECT_DOUBLE_EQ(g.YData()[9].m_re, 20);
    EXPECT_EQ(g.m_Color, GraphManagerObj::kDefaultColours[0]);
    EXPECT_EQ(g.m_Options & 0x0C, 0x0C);
    EXPECT_EQ(diagram.m_Data.m_AkGraph, 1);

    // Calculated again as a new graph: the name check makes it unique.
    EXPECT_EQ(Run(), 5100);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"f", u"f'"}));
    EXPECT_EQ(diagram.m_Data.m_Graphs.Graphs().Current().m_Color, GraphManagerObj::kDefaultColours[1]);
    EXPECT_EQ(diagram.m_Data.m_AkGraph, 2);
}

TEST_F(CalcView, ParameterFamilyStoresOneGraphPerValue)
{
    Function(u"SQT(10-X)*HI");
    diagram.m_Data.m_Points = 10;
    diagram.m_Data.m_Plot0.m_XAxes[0].m_Max = 10;
    diagram.m_Data.m_Hi.m_Mode = HiRec::kParameter;
    diagram.m_Data.m_Hi.m_Start = 1;
    diagram.m_Data.m_Hi.m_End = 3;
    diagram.m_Data.m_Hi.m_Step = 1;
    EXPECT_EQ(Run(), 5100);
    EXPECT_EQ(request.m_Error.m_code, 0);
    const std::vector<std::u16string> names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].rfind(u"f Hi= 1", 0), 0u);
    EXPECT_EQ(names[2].rfind(u"f Hi= 3", 0), 0u);
    for (const GraphDataObj& g : diagram.m_Data.m_Graphs.Graphs())
        EXPECT_EQ(g.Points(), 10u);
}

TEST_F(CalcView, ReplaceTargetsTheGraphTheNameSearchFinds)
{
    Function(u"X+100");
    diagram.m_Data.m_Points = 3;
    for (int i = 0; i < 2; ++i) {
        GraphDataObj old;
        old.SetName(u"f");
        old.SetCount(2);
        old.m_Color = 0x10 + i;
        diagram.m_Data.m_Graphs.AddGraph(old, true);
    }
    request.m_ReplaceGraph = 1;
    EXPECT_EQ(Run(), 5100);
    const DatFeldObj& graphs = diagram.m_Data.m_Graphs.Graphs();
    ASSERT_EQ(graphs.Count(), 2);
    EXPECT_EQ(graphs.begin()->Points(), 2u);
    const GraphDataObj& second = *std::next(graphs.begin());
    EXPECT_EQ(second.Points(), 3u);
    EXPECT_EQ(second.m_Color, 0x11u);
    EXPECT_EQ(diagram.m_Data.m_AkGraph, 2);
}

TEST_F(CalcView, ReplaceWithoutSuchGraphAsksFirst)
{
    Function(u"X");
    request.m_ReplaceGraph = 1;
    {
        RecordingMessages messages({wxNO});
        EXPECT_EQ(Run(), 5100);
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Graph with name 'f' not found, create new graph ?");
        EXPECT_FALSE(diagram.m_Data.m_Graphs.HasGraphs());
    }
    RecordingMessages messages({wxYES});
    EXPECT_EQ(Run(), 5100);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"f"});
}

TEST_F(CalcView, ErrorsAndRefusedSettings)
{
    Function(u"1/(X-3)");
    diagram.m_Data.m_Points = 6;
    diagram.m_Data.m_Plot0.m_XAxes[0].m_Max = 6;
    EXPECT_EQ(Run(), 5101);
    EXPECT_NE(request.m_Error.m_code, 0);
    ASSERT_EQ(diagram.m_Data.m_Graphs.GraphCount(), 1);
    EXPECT_EQ(diagram.m_Data.m_Graphs.Graphs().Current().Points(), 2u); // the points before the pole

    diagram.m_Data.m_Graphs.ClearGraphs();
    diagram.m_Data.m_Hi.m_Mode = HiRec::kFourierCounter;
    diagram.m_Data.m_Hi.m_Start = 0;
    RecordingMessages messages;
    EXPECT_EQ(Run(), 5101);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Invalid values entered, operation cancelled.");
    EXPECT_FALSE(diagram.m_Data.m_Graphs.HasGraphs());
}

namespace {

// The document's evaluator, with a user who presses the dialog's Abort
// button while the k-th point is evaluated; each evaluation may take a while.
class AbortingEvaluator : public ParserBaseObj<double> {
public:
    bool Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                  std::vector<bool>* used) override
    {
        if (++m_Calls == m_AbortAt && m_Dialog) {
            wxWindow* abort = m_Dialog->FindWindow(wxID_CANCEL);
            EXPECT_NE(abort, nullptr);
            if (abort) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(abort);
                abort->GetEventHandler()->ProcessEvent(click);
            }
        }
        if (m_Delay.count() > 0)
            wxMilliSleep(static_cast<unsigned long>(m_Delay.count()));
        return ParserBaseObj<double>::Evaluate(result, x, y, error, helper, keepText, used);
    }
    // Point by point, each through Evaluate above.
    int EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper, bool keepText,
                    std::vector<bool>* used) override
    {
        return ParserObj::EvaluateRun(xs, count, results, y, error, helper, keepText, used);
    }
    int m_Calls = 0;
    int m_AbortAt = 0;
    std::chrono::milliseconds m_Delay{0};
    wxWindow* m_Dialog = nullptr;
};

} // namespace

TEST(CalcAbort, AbortKeepsThePointsComputedSoFar)
{
    struct Case {
        int m_AbortAt;
        std::chrono::milliseconds m_Delay;
        int m_MaxCalls; // the dialog must have answered by then (the first two points are computed twice)
    };
    // Fast points: the answer comes with the next tenth. Slow points: well
    // before the first tenth, since the dialog also looks at its events by
    // the clock.
    for (const Case& c : {Case{50, std::chrono::milliseconds(0), 103}, Case{3, std::chrono::milliseconds(5), 60}}) {
        FunctionArrObj functions;
        functions.Add();
        functions.Current().m_label.Assign(u"[f]");
        functions.Current().m_expression.Assign(u"X*3");
        AbortingEvaluator evaluator;
        evaluator.SetFunctionList(&functions);
        FakeDiagram diagram;
        diagram.m_Data.m_Points = 1000;
        diagram.m_Data.m_Plot0.m_XAxes[0].m_Max = 999;
        BerechnenData request;
        request.m_Diagram = &diagram;
        request.m_FunctionName = u"f";
        evaluator.m_AbortAt = c.m_AbortAt;
        evaluator.m_Delay = c.m_Delay;

        TKVBerechnenDlg dialog(nullptr, TKVBerechnenDlg::kDialogId, "Calculate 'f'", evaluator);
        evaluator.m_Dialog = &dialog;
        dialog.SetCalculation(&request);
        EXPECT_EQ(dialog.Calculate(), 5101);
        dialog.Hide();
        EXPECT_GE(evaluator.m_Calls, c.m_AbortAt);
        EXPECT_LE(evaluator.m_Calls, c.m_MaxCalls);
        EXPECT_EQ(request.m_Error.m_code, 0);
        // The points until the Abort are in the diagram, once.
        ASSERT_EQ(diagram.m_Data.m_Graphs.GraphCount(), 1);
        const GraphDataObj& g = diagram.m_Data.m_Graphs.Graphs().Current();
        EXPECT_GE(static_cast<int>(g.Points()), c.m_AbortAt);
        EXPECT_LE(static_cast<int>(g.Points()), c.m_MaxCalls);
        EXPECT_DOUBLE_EQ(g.YData()[g.Points() - 1].m_re, 3.0 * g.XData()[g.Points() - 1]);
    }
}
