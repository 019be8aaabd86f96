// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagDataObj.h"
#include "diagramview/KVGraphCalcTarget.h"
#include "diagramview/TKVBerechnenDlg.h"
#include "eval/ParserBaseObj.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/utils.h>

#include <algorithm>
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
        functions.Current().EditLabel().Assign(u"[f]");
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

namespace {

// The document's evaluator, with a user who presses the dialog's Abort
// button while the k-th evaluation is made (in a run: when the run that
// holds it ends); with a delay every point is evaluated on its own and
// takes that long. Runs that go on past the points asked for count every
// point they make.
class AbortingEvaluator : public ParserBaseObj<double> {
public:
    bool Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                  std::vector<bool>* used) override
    {
        if (!m_InRun)
            Count(1);
        if (m_Delay.count() > 0)
            wxMilliSleep(static_cast<unsigned long>(m_Delay.count()));
        return ParserBaseObj<double>::Evaluate(result, x, y, error, helper, keepText, used);
    }
    int EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper, bool keepText,
                    std::vector<bool>* used) override
    {
        if (m_Delay.count() > 0)
            return ParserObj::EvaluateRun(xs, count, results, y, error, helper, keepText, used);
        m_InRun = true;
        const int done = ParserBaseObj<double>::EvaluateRun(xs, count, results, y, error, helper, keepText, used);
        m_InRun = false;
        Count(done);
        return done;
    }
    int EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                         bool keepText, std::vector<bool>* used) override
    {
        if (m_Delay.count() > 0)
            return ParserObj::EvaluateRunAhead(xs, keep, count, results, y, error, helper, keepText, used);
        m_InRun = true;
        const int done =
            ParserBaseObj<double>::EvaluateRunAhead(xs, keep, count, results, y, error, helper, keepText, used);
        m_InRun = false;
        Count(done);
        return done;
    }
    int m_Calls = 0;
    int m_AbortAt = 0;
    std::chrono::milliseconds m_Delay{0};
    wxWindow* m_Dialog = nullptr;

private:
    void Count(int evaluations)
    {
        const int before = m_Calls;
        m_Calls += evaluations;
        if (before < m_AbortAt && m_Calls >= m_AbortAt && m_Dialog) {
            wxWindow* abort = m_Dialog->FindWindow(wxID_CANCEL);
            EXPECT_NE(abort, nullptr);
            if (abort) {
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                click.SetEventObject(abort);
                abort->GetEventHandler()->ProcessEvent(click);
            }
        }
    }
    bool m_InRun = false;
};

// "[f] = expression" over 0..points-1 in a new diagram, as "New graph"
// calculates it, aborted as the evaluator says.
struct Calculation {
    Calculation(uint32_t points, const char16_t* expression)
    {
        functions.Add();
        functions.Current().EditLabel().Assign(u"[f]");
        functions.Current().m_expression.Assign(expression);
        evaluator.SetFunctionList(&functions);
        diagram.m_Data.m_Points = points;
        diagram.m_Data.m_Plot0.m_XAxes[0].m_Min = 0;
        diagram.m_Data.m_Plot0.m_XAxes[0].m_Max = points - 1;
        request.m_Diagram = &diagram;
        request.m_FunctionName = u"f";
    }
    int Run()
    {
        TKVBerechnenDlg dialog(nullptr, TKVBerechnenDlg::kDialogId, "Calculate 'f'", evaluator);
        evaluator.m_Dialog = &dialog;
        dialog.SetCalculation(&request);
        const int result = dialog.Calculate();
        dialog.Hide();
        return result;
    }
    FunctionArrObj functions;
    AbortingEvaluator evaluator;
    FakeDiagram diagram;
    BerechnenData request;
};

} // namespace

TEST(CalcFamily, OneGraphPerHelperValueEachNamedOnce)
{
    const struct {
        const char* what;
        int mode;
        const char16_t* list;
        std::vector<std::u16string> prefixes; // of the stored graphs' names
        const char* lastMessage;
    } cases[] = {
        {"parameter 1 to 3",
         HiRec::kParameter,
         u"",
         {u"f Hi= 1", u"f Hi= 2", u"f Hi= 3"},
         "Value calculation - parameter 3"},
        // The list cannot be read past its first value: one pass only.
        {"list with an unreadable value",
         HiRec::kParameterList,
         u"1, x, 3",
         {u"f Hi= 1"},
         "Value calculation - parameter 1"},
    };
    for (const auto& c : cases) {
        Calculation run(11, u"SQT(10-X)*HI");
        DiagDataObj& d = run.diagram.m_Data;
        d.m_Hi.m_Mode = c.mode;
        d.m_Hi.m_Start = 1;
        d.m_Hi.m_End = 3;
        d.m_Hi.m_Step = 1;
        d.m_Hi.m_ParList = c.list;
        TKVBerechnenDlg dialog(nullptr, TKVBerechnenDlg::kDialogId, "Calculate 'f'", run.evaluator);
        dialog.SetCalculation(&run.request);
        EXPECT_EQ(dialog.Calculate(), 5100) << c.what;
        EXPECT_EQ(dialog.GetMessage(), c.lastMessage) << c.what;
        dialog.Hide();
        FakeDiagram& diagram = run.diagram;
        const BerechnenData& request = run.request;
        EXPECT_EQ(request.m_Error.m_code, 0) << c.what;
        // Every name was free: no pass was offered twice.
        EXPECT_EQ(diagram.m_Checks, static_cast<int>(c.prefixes.size())) << c.what;
        const DatFeldObj& graphs = diagram.m_Data.m_Graphs.Graphs();
        ASSERT_EQ(graphs.Count(), static_cast<int>(c.prefixes.size())) << c.what;
        auto prefix = c.prefixes.begin();
        for (const GraphDataObj& g : graphs) {
            EXPECT_EQ(std::u16string(g.Name()).rfind(*prefix++, 0), 0u) << c.what << ": " << ToWxString(g.Name());
            EXPECT_EQ(std::u16string(g.Name()).find(u'\''), std::u16string::npos) << c.what;
            EXPECT_EQ(g.Points(), 11u) << c.what;
        }
    }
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

// The dialog looks at its Abort button when the progress reaches its next
// tenth, and stores the points until there. The points are made in runs of
// the evaluator: a run of points that show nothing but their values goes
// on past that tenth (to the end of the pass or 512 points), and when Abort
// comes before the run's end the last point stored is made once more, so
// that the entries stand as it left them; with history every point is made
// in its step. The first two evaluations are the pre-run's, point k is
// evaluation k + 2.
TEST(CalcAbort, AbortIsAnsweredAtTheNextTenthWithThePointsUntilThere)
{
    const struct {
        const char* what;
        const char16_t* expression; // 3 X
        uint32_t points;
        int abortAt; // evaluation
        uint32_t stored; // points of the stored graph, 0: none stored
        int evaluated; // evaluations made in all
    } cases[] = {
        {"after the first point", u"X*3", 10, 1, 0, 2 + 10 + 1},
        {"at the 10th point of 100", u"X*3", 100, 12, 10, 2 + 100 + 1},
        {"at the 5th point of 100", u"X*3", 100, 7, 10, 2 + 100 + 1},
        {"at the 50th point of 1000, inside a run", u"X*3", 1000, 52, 100, 2 + 512 + 1},
        {"at the 10th point of 100, with history", u"S(0, 3)", 100, 12, 10, 2 + 10},
    };
    for (const auto& c : cases) {
        Calculation run(c.points, c.expression);
        run.evaluator.m_AbortAt = c.abortAt;
        EXPECT_EQ(run.Run(), 5101) << c.what;
        EXPECT_EQ(run.request.m_Error.m_code, 0) << c.what;
        const GraphManagerObj& graphs = run.diagram.m_Data.m_Graphs;
        ASSERT_EQ(graphs.GraphCount(), c.stored ? 1 : 0) << c.what;
        // Nothing is evaluated after the Abort is answered.
        EXPECT_EQ(run.evaluator.m_Calls, c.evaluated) << c.what;
        if (!c.stored)
            continue;
        const GraphDataObj& g = graphs.Graphs().Current();
        ASSERT_EQ(g.Points(), c.stored) << c.what;
        EXPECT_DOUBLE_EQ(g.XData()[c.stored - 1], c.stored - 1.0) << c.what;
        EXPECT_DOUBLE_EQ(g.YData()[c.stored - 1].m_re, 3.0 * (c.stored - 1)) << c.what;
    }
}

// Slow points: the dialog also looks at its events by the clock, well
// before the first tenth.
TEST(CalcAbort, SlowPointsAreAbortedBeforeTheirTenth)
{
    Calculation run(1000, u"X*3");
    run.evaluator.m_AbortAt = 3;
    run.evaluator.m_Delay = std::chrono::milliseconds(5);
    EXPECT_EQ(run.Run(), 5101);
    EXPECT_LE(run.evaluator.m_Calls, 60);
    ASSERT_EQ(run.diagram.m_Data.m_Graphs.GraphCount(), 1);
    const GraphDataObj& g = run.diagram.m_Data.m_Graphs.Graphs().Current();
    EXPECT_EQ(static_cast<int>(g.Points()), run.evaluator.m_Calls - 2);
    EXPECT_DOUBLE_EQ(g.YData()[g.Points() - 1].m_re, 3.0 * g.XData()[g.Points() - 1]);
}
