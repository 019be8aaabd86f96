// SPDX-License-Identifier: GPL-3.0-or-later
#include "CountingEvaluator.h"
#include "DiagramTestSupport.h"
#include "diagram/DiagDataObj.h"
#include "diagram/TKVFunktionCalc.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using diagtest::CountingEvaluator;

namespace {

struct Pass {
    std::u16string caption;
    std::vector<double> xs;
    std::vector<double> ys;
};

// Steps a calculation to its end as the progress dialog does and returns
// the graph of every pass (the points stored when the pass ended).
// The caption and the points stored of the pass that just ended.
Pass PassOf(const TKVFunktionCalc& calc)
{
    Pass p;
    RVPStr caption;
    calc.GetResultCaption(caption);
    p.caption = caption.View();
    for (uint32_t i = 0; i < calc.PointIndex(); ++i) {
        p.xs.push_back(calc.OutputGraph().XData()[i]);
        p.ys.push_back(calc.OutputGraph().YData()[i].m_re);
    }
    return p;
}

std::vector<Pass> RunAll(TKVFunktionCalc& calc)
{
    std::vector<Pass> passes;
    auto take = [&] { passes.push_back(PassOf(calc)); };
    int pass = calc.PassCounter();
    bool more = true;
    for (int guard = 0; more && guard < 100000; ++guard) {
        more = calc.Step();
        if (calc.PassCounter() != pass) {
            take();
            pass = calc.PassCounter();
        }
    }
    take();
    return passes;
}

struct CalcFixture : ::testing::Test {
    CalcFixture()
    {
        diagram.m_Points = 4;
        diagram.m_Plot0.m_XAxes[0].m_Min = 1;
        diagram.m_Plot0.m_XAxes[0].m_Max = 4;
        request.m_Target = &diagram;
        request.m_FunctionName = u"[f]";
    }
    void SetHi(int mode, double start, double end, double step, const char16_t* list = u"")
    {
        diagram.m_Hi.m_Mode = mode;
        diagram.m_Hi.m_Start = start;
        diagram.m_Hi.m_End = end;
        diagram.m_Hi.m_Step = step;
        diagram.m_Hi.m_ParList = list;
    }
    DiagDataObj diagram;
    ParserObj::FehlerRec error;
    TKVFunktionCalcData request{&error};
    CountingEvaluator evaluator;
};

std::vector<double> Repeat(std::vector<double> part, int times)
{
    std::vector<double> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

// What each helper mode evaluates, in order: the evaluator's running
// functions (S, D, DIFF, AVG) see exactly this sequence.
TEST_F(CalcFixture, EvaluationsPerHelperMode)
{
    const std::vector<double> prerunPass{1, 2, 1, 2, 3, 4};
    const struct {
        const char* what;
        int mode;
        double start, end, step;
        const char16_t* list;
        std::vector<double> xs;
        std::vector<double> helpers;
        size_t passes;
    } cases[] = {
        {"off", HiRec::kOff, 7, 0, 0, u"", prerunPass, Repeat({7}, 6), 1},
        {"variable", HiRec::kVariable, 2, 9, 1, u"", prerunPass, Repeat({2}, 6), 1},
        {"sum counter",
         HiRec::kSumCounter,
         1,
         3,
         1,
         u"",
         {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4},
         Repeat({1, 2, 3}, 4),
         1},
        {"parameter", HiRec::kParameter, 1, 3, 1, u"", Repeat(prerunPass, 3),
         [] {
             std::vector<double> h;
             for (double v : {1, 2, 3})
                 for (int i = 0; i < 6; ++i)
                     h.push_back(v);
             return h;
         }(),
         3},
        {"parameter list", HiRec::kParameterList, 0, 0, 0, u"5, 6", Repeat(prerunPass, 2),
         [] {
             std::vector<double> h(6, 5.0);
             h.insert(h.end(), 6, 6.0);
             return h;
         }(),
         2},
        {"Fourier counter", HiRec::kFourierCounter, 1, 5, 2, u"", {1, 3, 5}, {1, 3, 5}, 1},
        // A list that cannot be read further ends with the pass before.
        {"parameter list with an unreadable value", HiRec::kParameterList, 0, 0, 0, u"1, x, 3", prerunPass,
         Repeat({1}, 6), 1},
    };
    for (const auto& c : cases) {
        SetHi(c.mode, c.start, c.end, c.step, c.list);
        CountingEvaluator fresh;
        TKVFunktionCalc calc(fresh, request);
        ASSERT_FALSE(calc.IsRefused()) << c.what;
        const std::vector<Pass> passes = RunAll(calc);
        EXPECT_EQ(fresh.Xs(), c.xs) << c.what;
        EXPECT_EQ(fresh.Helpers(), c.helpers) << c.what;
        EXPECT_EQ(passes.size(), c.passes) << c.what;
        EXPECT_TRUE(calc.IsFinished()) << c.what;
        EXPECT_EQ(error.m_code, 0) << c.what;
        for (const Pass& p : passes)
            EXPECT_EQ(p.xs, (std::vector<double>{1, 2, 3, 4})) << c.what;
    }
}

TEST_F(CalcFixture, ParameterPassesHaveTheirOwnValuesAndCaptions)
{
    SetHi(HiRec::kParameter, 1, 3, 1);
    for (const char16_t* label : {u"", u"U"}) {
        diagram.m_Hi.m_Label = label;
        diagram.m_Hi.m_Unit = label[0] ? u"mV" : u"";
        TKVFunktionCalc calc(evaluator, request);
        const std::vector<Pass> passes = RunAll(calc);
        ASSERT_EQ(passes.size(), 3u);
        EXPECT_EQ(passes[1].ys, (std::vector<double>{12, 22, 32, 42}));
        for (int k = 0; k < 3; ++k) {
            RVPStr expected(label[0] ? u"f U=" : u"f Hi=");
            RVPStr number;
            diagram.m_Graphs.FormatNumber(number, k + 1, kNumThree, 0);
            expected.Append(number.Buffer());
            expected.Append(diagram.m_Hi.m_Unit.Text());
            EXPECT_EQ(passes[k].caption, std::u16string(expected.View())) << k;
        }
    }
}

// A caption is the name without its brackets (cut at a zero unit inside
// them), else the whole name, followed by the sum caption in the sum modes.
TEST_F(CalcFixture, CaptionsBeginWithTheNameAsWritten)
{
    const struct {
        std::u16string name;
        std::u16string caption;
    } cases[] = {
        {u"[f]", u"f"},
        {u"g", u"g"},
        {u"[]", u""},
        {u"x]", u"x]"},
        {u"[long name of an entry]", u"long name of an entry"},
        {std::u16string(u"[a\0b]", 5), u"a"},
        {std::u16string(u"a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const int mode : {HiRec::kOff, HiRec::kSumCounter}) {
        SetHi(mode, 1, 3, 1);
        for (const auto& c : cases) {
            request.m_FunctionName = c.name;
            TKVFunktionCalc calc(evaluator, request);
            RVPStr caption(u"left over");
            calc.GetResultCaption(caption);
            RVPStr sum;
            AppendSumCaption(diagram.m_Hi, sum, diagram.m_Graphs);
            EXPECT_EQ(std::u16string(caption.View()), c.caption + std::u16string(sum.View()))
                << mode << " " << c.caption.size();
        }
    }
}

TEST_F(CalcFixture, SumCounterSumsOverTheHelperValues)
{
    SetHi(HiRec::kSumCounter, 1, 3, 1);
    TKVFunktionCalc calc(evaluator, request);
    const std::vector<Pass> passes = RunAll(calc);
    // x*10 + hi summed over hi = 1, 2, 3.
    EXPECT_EQ(passes.back().ys, (std::vector<double>{36, 66, 96, 126}));
    EXPECT_EQ(passes.back().caption.rfind(u"f S ", 0), 0u);
}

TEST_F(CalcFixture, FamilyOnAFunctionDefinedExactlyOnTheRange)
{
    // Like SQT(10-X) over 1..10: any X past 10 fails.
    diagram.m_Points = 10;
    diagram.m_Plot0.m_XAxes[0].m_Max = 10;
    evaluator.m_FailWhen = [](double x) { return x > 10; };
    SetHi(HiRec::kParameter, 1, 3, 1);
    TKVFunktionCalc calc(evaluator, request);
    const std::vector<Pass> passes = RunAll(calc);
    EXPECT_EQ(error.m_code, 0);
    ASSERT_EQ(passes.size(), 3u);
    for (const Pass& p : passes)
        EXPECT_EQ(p.xs.size(), 10u);
}

TEST_F(CalcFixture, RangesAndSourceGraph)
{
    diagram.m_Points = 200;
    diagram.m_Plot0.m_XAxes[0].m_Max = 10;
    {
        TKVFunktionCalc calc(evaluator, request);
        const Pass p = RunAll(calc).back();
        ASSERT_EQ(p.xs.size(), 200u);
        EXPECT_DOUBLE_EQ(p.xs[100], 1 + 100 * 9.0 / 199);
        EXPECT_NEAR(p.xs.back(), 10, 1e-12);
    }
    diagram.m_Points = 4;
    diagram.m_XMode = 1;
    diagram.m_XLog = 1;
    diagram.m_CXMin = 1;
    diagram.m_CXMax = 1000;
    {
        TKVFunktionCalc calc(evaluator, request);
        const Pass p = RunAll(calc).back();
        ASSERT_EQ(p.xs.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(p.xs[i], std::pow(10.0, i), 1e-9);
    }
    GraphDataObj source;
    source.SetCount(50);
    for (int i = 0; i < 50; ++i) {
        source.XData()[i] = -i;
        source.YData()[i] = Cpx(0, i);
    }
    source.m_XAxisIndex0 = 2;
    request.m_SourceGraph = &source;
    CountingEvaluator counted;
    TKVFunktionCalc calc(counted, request);
    const Pass p = RunAll(calc).back();
    ASSERT_EQ(p.xs.size(), 50u);
    EXPECT_EQ(p.xs[49], -49.0);
    EXPECT_EQ(counted.m_Calls.back().y, Cpx(0, 49));
    EXPECT_EQ(diagram.m_Plot0.m_XCursor, 2u);
}

TEST_F(CalcFixture, ErrorAtTheFifthEvaluationKeepsFourPoints)
{
    SetHi(HiRec::kSumCounter, 1, 1, 1); // no pre-run: one evaluation per point
    diagram.m_Points = 10;
    diagram.m_Plot0.m_XAxes[0].m_Max = 10;
    evaluator.m_FailAt = 5;
    TKVFunktionCalc calc(evaluator, request);
    const Pass p = RunAll(calc).back();
    EXPECT_EQ(p.xs.size(), 4u);
    EXPECT_TRUE(calc.IsFinished());
    EXPECT_EQ(error.m_code, 105);
    EXPECT_EQ(error.m_lastX, 5.0);
}

// A pass's first two points are made once before it (the pre-run); a
// failure there ends the calculation, after the step that made the pre-run
// has made the pass's first point once more, as it makes it after any
// pre-run.
TEST_F(CalcFixture, ErrorInThePreRunEndsTheCalculation)
{
    SetHi(HiRec::kParameter, 1, 3, 1);
    const struct {
        int failAt;
        std::vector<double> xs; // evaluated
        std::vector<size_t> stored; // points of each pass stored
    } cases[] = {
        {1, {1, 1}, {0}},
        {2, {1, 2, 1}, {0}},
        {3, {1, 2, 1}, {0}},
        {8, {1, 2, 1, 2, 3, 4, 1, 2, 1}, {4, 0}},
    };
    for (const auto& c : cases) {
        CountingEvaluator fresh;
        fresh.m_FailAt = c.failAt;
        TKVFunktionCalc calc(fresh, request);
        const std::vector<Pass> passes = RunAll(calc);
        EXPECT_EQ(fresh.Xs(), c.xs) << c.failAt;
        std::vector<size_t> stored;
        for (const Pass& p : passes)
            stored.push_back(p.xs.size());
        EXPECT_EQ(stored, c.stored) << c.failAt;
        EXPECT_NE(error.m_code, 0) << c.failAt;
        EXPECT_TRUE(calc.IsFinished()) << c.failAt;
    }
}

TEST_F(CalcFixture, ProbeMakesOneEvaluationAndStoresNothing)
{
    for (int mode : {HiRec::kOff, HiRec::kParameter, HiRec::kSumCounter, HiRec::kFourierCounter}) {
        SetHi(mode, 1, 5, 2);
        for (bool returns : {false, true}) {
            CountingEvaluator fresh;
            fresh.m_Returns = returns;
            request.m_Probe = 1;
            TKVFunktionCalc calc(fresh, request);
            calc.Step();
            EXPECT_EQ(fresh.m_Calls.size(), 1u) << mode;
            EXPECT_EQ(request.m_Probe, returns ? 1 : 0) << mode;
            EXPECT_EQ(calc.PointIndex() > diagram.m_Points || calc.PointIndex() == diagram.m_Points + 1, true);
        }
    }
}

TEST_F(CalcFixture, UsedEntriesGoToTheEvaluationsOfTheFirstPointOnly)
{
    const struct {
        const char* what;
        int mode;
        size_t withUsed; // the first calls that get the vector
    } cases[] = {
        {"one evaluation per point", HiRec::kOff, 1},
        {"a sum over three helper values", HiRec::kSumCounter, 3},
    };
    for (const auto& c : cases) {
        SetHi(c.mode, 1, 3, 1);
        std::vector<bool> used(3, false);
        request.m_UsedEntries = &used;
        CountingEvaluator fresh;
        TKVFunktionCalc calc(fresh, request);
        RunAll(calc);
        EXPECT_TRUE(used[0]) << c.what;
        ASSERT_GT(fresh.m_Calls.size(), c.withUsed + 1) << c.what;
        for (size_t i = 0; i < fresh.m_Calls.size(); ++i)
            EXPECT_EQ(fresh.m_Calls[i].withUsed, i < c.withUsed) << c.what << " call " << i + 1;
        EXPECT_TRUE(fresh.m_Calls[0].keepText) << c.what;
    }
}

TEST_F(CalcFixture, SettingsThatCannotEndAreRefusedBeforeAnyEvaluation)
{
    const struct {
        const char* what;
        int mode;
        double start, end, step;
        uint32_t points;
        const char16_t* message;
    } cases[] = {
        {"one point", HiRec::kOff, 0, 0, 0, 1, u"Number of points must be between 2 and 2000000 !"},
        {"too many points", HiRec::kOff, 0, 0, 0, 2000001, u"Number of points must be between 2 and 2000000 !"},
        {"step 0", HiRec::kParameter, 1, 3, 0, 4, u"Invalid values entered, operation cancelled."},
        {"negative step upwards", HiRec::kSumCounter, 1, 3, -1, 4, u"Invalid values entered, operation cancelled."},
        {"endless family", HiRec::kParameter, 0, 1, 1e-12, 4, u"Invalid values entered, operation cancelled."},
        {"Fourier start 0", HiRec::kFourierCounter, 0, 5, 2, 4, u"Invalid values entered, operation cancelled."},
        {"Fourier step 0", HiRec::kFourierCounter, 1, 5, 0, 4, u"Invalid values entered, operation cancelled."},
        {"Fourier end below", HiRec::kFourierCounter, 1, 2, 2, 4, u"Invalid values entered, operation cancelled."},
        {"Fourier too many", HiRec::kFourierCounter, 1, 3e6, 2, 4, u"Invalid values entered, operation cancelled."},
        {"Fourier negative step", HiRec::kFourierCounter, 5, 1, -2, 4, u"Invalid values entered, operation cancelled."},
    };
    for (const auto& c : cases) {
        SetHi(c.mode, c.start, c.end, c.step);
        diagram.m_Points = c.points;
        CountingEvaluator fresh;
        TKVFunktionCalc calc(fresh, request);
        EXPECT_EQ(std::u16string(calc.RefusalMessage()), c.message) << c.what;
        EXPECT_FALSE(calc.Step()) << c.what;
        EXPECT_TRUE(calc.IsFinished()) << c.what;
        EXPECT_TRUE(fresh.m_Calls.empty()) << c.what;
    }
    SetHi(HiRec::kOff, 0, 0, 0);
    diagram.m_Points = 4;
    diagram.m_Plot0.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
    diagram.m_Plot0.m_XAxes[0].m_Min = 0;
    TKVFunktionCalc calc(evaluator, request);
    EXPECT_TRUE(calc.IsRefused());
}

TEST_F(CalcFixture, FourierSynthesisOfASquareWave)
{
    // Coefficients of a unit square wave at f, 3f, 5f, ...: the function is
    // evaluated at the helper values; answer 4/pi for every harmonic, so the
    // synthesis is sum 4/(pi k) sin(k w), the square wave's Fourier series.
    SetHi(HiRec::kFourierCounter, 1, 41, 2);
    diagram.m_Points = 5;
    diagram.m_Plot0.m_XAxes[0].m_Min = 0.05;
    diagram.m_Plot0.m_XAxes[0].m_Max = 0.45;
    evaluator.m_Function = [](double, double) { return Cpx(4 / 3.141592653589793); };
    TKVFunktionCalc calc(evaluator, request);
    const Pass p = RunAll(calc).back();
    EXPECT_EQ(evaluator.m_Calls.size(), 21u);
    ASSERT_EQ(p.ys.size(), 5u);
    for (double y : p.ys)
        EXPECT_NEAR(y, 1.0, 0.06);
}

TEST_F(CalcFixture, ResultGraphLandsInTheDiagram)
{
    diagram.m_Graphs.AddGraph(diagtest::MakeGraph(u"red one", {{1, 1}, {2, 2}}), false);
    TKVFunktionCalc calc(evaluator, request);
    RunAll(calc);
    RVPStr name;
    calc.GetResultCaption(name);
    EXPECT_EQ(std::u16string(name.View()), u"f");
    calc.SetResultGraph(name.Buffer(), 1, 0x1, 3);
    calc.AddResultGraph(name.Buffer());
    EXPECT_EQ(diagram.m_AkGraph, 2);
    const GraphDataObj& added = diagram.m_Graphs.Graphs().Current();
    EXPECT_EQ(std::u16string(added.Name()), u"f");
    EXPECT_EQ(added.Points(), 4u);
    EXPECT_EQ(added.m_Color, GraphManagerObj::kDefaultColours[1]);
    EXPECT_EQ(added.m_Options, 0x0D);
    EXPECT_EQ(added.m_Style, 3);

    // Replace keeps the drawing settings of the diagram's current graph.
    diagram.m_Graphs.SelectGraph(1);
    diagram.m_Graphs.CurrentGraph().m_YAxisIndex0 = 3;
    evaluator.m_Function = [](double x, double) { return Cpx(-x); };
    TKVFunktionCalc again(evaluator, request);
    RunAll(again);
    again.SetResultGraph(u"red one", 0, 13, 1);
    again.ReplaceCurrentGraph();
    EXPECT_EQ(diagram.m_AkGraph, 1);
    const GraphDataObj& replaced = *diagram.m_Graphs.Graphs().begin();
    EXPECT_EQ(replaced.Points(), 4u);
    EXPECT_EQ(replaced.YData()[3], Cpx(-4));
    EXPECT_EQ(replaced.m_Color, GraphManagerObj::kDefaultColours[0]);
    EXPECT_EQ(replaced.m_YAxisIndex0, 3);
}

// A pass stored under another name than SetResultGraph gave it (the dialog
// passes the same text, but need not): the name given last is stored, also
// where one name begins the other. The names given as texts, or as strings:
// the same string (changed in between to the name added, as the dialog may
// rename it, or not), another string, the same string after another name
// was set as a text, or the same string added once more without a new Set.
TEST_F(CalcFixture, ResultGraphTakesTheNameItIsAddedUnder)
{
    const struct {
        const char16_t* set;
        const char16_t* added;
        const char16_t* stored;
    } cases[] = {
        {u"f Hi= 1", u"f Hi= 1", u"f Hi= 1"},
        {u"f Hi= 1", u"f Hi= 10", u"f Hi= 10"},
        {u"f Hi= 10", u"f Hi= 1", u"f Hi= 1"},
        {u"abc", u"abd", u"abd"},
        {u"abc", u"", u""},
        {u"", u"x", u"x"},
        {u"x", nullptr, u""},
        {u"", nullptr, u""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int way = 0; way < 5; ++way) {
            if (way != 0 && !cases[i].added)
                continue;
            diagram.m_Graphs.ClearGraphs();
            TKVFunktionCalc calc(evaluator, request);
            RunAll(calc);
            RVPStr name(cases[i].set);
            RVPStr other(cases[i].added);
            if (way == 0) {
                calc.SetResultGraph(cases[i].set, 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(cases[i].added);
            } else if (way == 1) {
                calc.SetResultGraph(name, 0, GraphDataObj::kDefaultOptions, 1);
                if (std::u16string_view(cases[i].set) != cases[i].added)
                    name = cases[i].added;
                calc.AddResultGraph(name);
            } else if (way == 2) {
                calc.SetResultGraph(name, 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(other);
            } else if (way == 3) {
                other = cases[i].set;
                name = cases[i].added;
                calc.SetResultGraph(name, 0, GraphDataObj::kDefaultOptions, 1);
                calc.SetResultGraph(other.Buffer(), 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(name);
            } else {
                name = cases[i].added;
                calc.SetResultGraph(name, 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(name);
                calc.AddResultGraph(name);
            }
            EXPECT_EQ(std::u16string(diagram.m_Graphs.Graphs().Current().Name()), cases[i].stored) << i << " " << way;
            EXPECT_EQ(std::u16string(calc.OutputGraph().Name()), cases[i].stored) << i << " " << way;
        }
    }
}

// A pass named from the string GetResultCaption wrote (unchanged since: its
// name is then taken by its length, no terminator looked for) gets the name
// the same text gives as a text, up to its first zero unit and 255 units:
// names with a zero unit (in brackets and without), names longer than a
// graph's, whole helper values and others, with a unit and without, and the
// string changed after the caption (units behind a zero unit appended).
TEST_F(CalcFixture, PassesNamedFromTheirCaptionsTakeTheTextsName)
{
    const std::u16string names[] = {
        u"[f]",
        u"g",
        std::u16string(u"[a\0b]", 5),
        std::u16string(u"a\0b", 3),
        u"[" + std::u16string(300, u'g') + u"]",
        std::u16string(250, u'h'),
    };
    for (const std::u16string& name : names) {
        for (const char16_t* unit : {u"", u"mV"}) {
            for (const double step : {1.0, 0.5}) {
                for (const bool changed : {false, true}) {
                    request.m_FunctionName = name;
                    SetHi(HiRec::kParameter, 1, 3, step);
                    diagram.m_Hi.m_Unit = unit;
                    diagram.m_Graphs.ClearGraphs();
                    TKVFunktionCalc calc(evaluator, request);
                    int pass = calc.PassCounter();
                    bool more = true;
                    while (more) {
                        more = calc.Step();
                        if (calc.PassCounter() == pass && more)
                            continue;
                        pass = calc.PassCounter();
                        RVPStr caption;
                        calc.GetResultCaption(caption);
                        if (changed)
                            caption.AppendUnits(u"\0z", 2);
                        // The text's name, as a text names the graph. (The
                        // name field of a graph's block holds its name's
                        // units: a zero unit taken into it would show there.)
                        const auto nameField = [](const GraphDataObj& g) {
                            std::vector<uint8_t> block;
                            g.Flatten(block);
                            return std::vector<uint8_t>(block.begin() + 88, block.begin() + 600);
                        };
                        calc.SetResultGraph(caption.Buffer(), 0, GraphDataObj::kDefaultOptions, 1);
                        EXPECT_EQ(std::u16string(calc.OutputGraph().Name()),
                                  std::u16string(caption.Buffer()).substr(0, 255));
                        const std::vector<uint8_t> expected = nameField(calc.OutputGraph());
                        calc.SetResultGraph(u"other", 0, GraphDataObj::kDefaultOptions, 1);
                        calc.SetResultGraph(caption, 0, GraphDataObj::kDefaultOptions, 1);
                        EXPECT_EQ(nameField(calc.OutputGraph()), expected)
                            << name.size() << " " << step << " " << changed;
                        calc.AddResultGraph(caption);
                        EXPECT_EQ(nameField(diagram.m_Graphs.Graphs().Current()), expected);
                    }
                    EXPECT_EQ(diagram.m_Graphs.GraphCount(), step == 1.0 ? 3 : 5);
                }
            }
        }
    }
}

// A family stored as the progress dialog stores it, again after its graphs
// were deleted (whose elements and room the new passes take), and with
// fewer and then more points: the diagram holds exactly the passes stored.
// Each calculation's output graph begins without a name (it names its passes
// in the room the last one's name left).
TEST_F(CalcFixture, FamiliesStoredAgainAfterTheGraphsWereDeletedHoldTheirPasses)
{
    SetHi(HiRec::kParameter, 1, 4, 1);
    for (const uint32_t points : {4u, 4u, 3u, 9u}) {
        diagram.m_Points = points;
        diagram.m_Graphs.ClearGraphs();
        TKVFunktionCalc calc(evaluator, request);
        EXPECT_EQ(std::u16string(calc.OutputGraph().Name()), u"");
        std::vector<Pass> passes;
        int pass = calc.PassCounter();
        bool more = true;
        while (more) {
            more = calc.Step();
            if (calc.PassCounter() != pass || !more) {
                passes.push_back(PassOf(calc));
                RVPStr name;
                calc.GetResultCaption(name);
                calc.SetResultGraph(name.Buffer(), 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(name.Buffer());
                pass = calc.PassCounter();
            }
        }
        diagram.m_Graphs.SelectFirstGraph();
        ASSERT_EQ(passes.size(), 4u);
        ASSERT_EQ(diagram.m_Graphs.GraphCount(), 4);
        EXPECT_EQ(diagram.m_AkGraph, 4);
        size_t k = 0;
        for (const GraphDataObj& g : std::as_const(diagram.m_Graphs).Graphs()) {
            EXPECT_EQ(std::u16string(g.Name()), passes[k].caption);
            EXPECT_EQ(g.m_Color, GraphManagerObj::kDefaultColours[k]);
            ASSERT_EQ(g.Points(), points);
            for (uint32_t i = 0; i < points; ++i) {
                EXPECT_EQ(g.XData()[i], passes[k].xs[i]);
                EXPECT_EQ(g.YData()[i], Cpx(passes[k].ys[i])) << points << " " << k << " " << i;
                EXPECT_EQ(g.YData()[i], Cpx(g.XData()[i] * 10 + double(k + 1)));
            }
            ++k;
        }
    }
}

// Value tables of one pass made one after the other over the last one, as
// the window makes them (its graphs deleted, the pass stored, the first graph
// taken as the current graph): each new table's output graph may take the
// room of the arrays the current graph let go. The diagram's graph and the
// current graph hold exactly the table's points; a table whose first point
// fails is stored with no points, while the current graph, taking a graph
// without points, keeps the leading values it had.
TEST_F(CalcFixture, TablesMadeAgainOverTheLastOneHoldTheirOwnPoints)
{
    const struct {
        uint32_t points;
        double offset; // y = 10 x + offset
        bool failsFirst;
    } tables[] = {{4, 1, false}, {4, 2, false}, {3, 3, false}, {9, 4, false},
                  {4, 5, true},  {4, 6, false}, {2, 7, false}};
    std::vector<double> lastXs; // the current graph's values before the table
    for (const auto& t : tables) {
        SCOPED_TRACE(t.offset);
        diagram.m_Points = t.points;
        evaluator.m_Function = [&t](double x, double) { return Cpx(x * 10 + t.offset); };
        evaluator.m_FailAt = t.failsFirst ? static_cast<int>(evaluator.m_Calls.size()) + 1 : 0;
        diagram.m_Graphs.ClearGraphs();
        error = ParserObj::FehlerRec();
        TKVFunktionCalc calc(evaluator, request);
        while (calc.Step()) { }
        RVPStr name;
        calc.GetResultCaption(name);
        calc.SetResultGraph(name.Buffer(), 0, GraphDataObj::kDefaultOptions, 1);
        calc.AddResultGraph(name.Buffer());
        diagram.m_Graphs.SelectFirstGraph();
        ASSERT_EQ(diagram.m_Graphs.GraphCount(), 1);
        const GraphDataObj& stored = *std::as_const(diagram.m_Graphs).Graphs().begin();
        const GraphDataObj& current = std::as_const(diagram.m_Graphs).CurrentGraph();
        if (t.failsFirst) {
            EXPECT_EQ(stored.Points(), 0u);
            ASSERT_EQ(stored.Capacity(), 2u);
            EXPECT_EQ(current.Points(), 0u);
            // Its X values are the run's; of its Y values the second was
            // never written, and holds nothing of the table before.
            EXPECT_EQ(stored.XData()[1], 2.0);
            EXPECT_EQ(stored.YData()[1], Cpx());
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(current.XData()[i], lastXs[i]);
            continue;
        }
        ASSERT_EQ(stored.Points(), t.points);
        ASSERT_EQ(current.Points(), t.points);
        lastXs.clear();
        for (uint32_t i = 0; i < t.points; ++i) {
            const double x = 1 + 3.0 * i / (t.points - 1);
            EXPECT_DOUBLE_EQ(stored.XData()[i], x);
            EXPECT_EQ(stored.YData()[i], Cpx(stored.XData()[i] * 10 + t.offset));
            EXPECT_EQ(current.XData()[i], stored.XData()[i]);
            EXPECT_EQ(current.YData()[i], stored.YData()[i]);
            lastXs.push_back(stored.XData()[i]);
        }
    }
}

namespace {

struct TableOutcome {
    std::vector<Pass> passes;
    ParserObj::FehlerRec error;
    std::vector<Cpx> values; // of the entries afterwards
    std::vector<int> flags;
};

using Lines = std::vector<std::pair<const char16_t*, const char16_t*>>;

void FillLines(FunctionArrObj& list, const Lines& lines, const std::vector<const char16_t*>& params)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        list.Add();
        list.Current().SetLabel(RVPStr(lines[i].first));
        list.Current().SetParamText(RVPStr(params[i]));
        list.Current().m_expression.Assign(lines[i].second);
    }
    list.Goto(list.Count() - 1);
}

void NoteEntries(const FunctionArrObj& list, TableOutcome& out)
{
    for (const CpxObj& entry : list) {
        out.values.push_back(entry.m_value);
        out.flags.push_back(entry.m_flags);
    }
}

TableOutcome CalculateTable(const Lines& lines, const std::vector<const char16_t*>& params, const DiagDataObj& settings)
{
    FunctionArrObj list;
    FillLines(list, lines, params);
    ParserBaseObj<double> evaluator;
    evaluator.SetFunctionList(&list);
    DiagDataObj diagram = settings;
    TableOutcome out;
    TKVFunktionCalcData request(&out.error);
    request.m_Target = &diagram;
    request.m_FunctionName = u"[f]";
    TKVFunktionCalc calc(evaluator, request);
    out.passes = RunAll(calc);
    NoteEntries(list, out);
    return out;
}

// The same table the long way: every evaluation the calculation makes, one
// Evaluate each (per pass the two points of the pre-run first, then every
// point until one fails).
TableOutcome EvaluateTable(const Lines& lines, const std::vector<const char16_t*>& params, double min, double max,
                           uint32_t points, bool log, const std::vector<double>& helpers, uint32_t stopAt = UINT32_MAX)
{
    FunctionArrObj list;
    FillLines(list, lines, params);
    ParserBaseObj<double> evaluator;
    evaluator.SetFunctionList(&list);
    TableOutcome out;
    std::vector<double> xs(points);
    const double step = log ? std::exp(std::log(max / min) / (points - 1)) : (max - min) / (points - 1);
    for (uint32_t i = 0; i < points; ++i)
        xs[i] = log ? (i == 0 ? min : xs[i - 1] * step) : min + i * step;
    for (double helper : helpers) {
        evaluator.ResetHistory();
        Pass pass;
        for (uint32_t i = 0; i < 2; ++i) {
            Cpx value;
            evaluator.Evaluate(&value, xs[i], Cpx(), &out.error, helper, true, nullptr);
        }
        for (uint32_t i = 0; i < points && i < stopAt && out.error.m_code == 0; ++i) {
            Cpx value;
            evaluator.Evaluate(&value, xs[i], Cpx(), &out.error, helper, true, nullptr);
            if (out.error.m_code == 0) {
                pass.xs.push_back(xs[i]);
                pass.ys.push_back(value.m_re);
            }
        }
        out.passes.push_back(pass);
        if (out.error.m_code != 0)
            break;
    }
    NoteEntries(list, out);
    return out;
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The passes of two calculations, point for point to the bit.
void ExpectSamePasses(const std::vector<Pass>& a, const std::vector<Pass>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t p = 0; p < a.size(); ++p) {
        ASSERT_EQ(a[p].xs.size(), b[p].xs.size()) << p;
        for (size_t i = 0; i < a[p].xs.size(); ++i) {
            ASSERT_TRUE(SameBits(a[p].xs[i], b[p].xs[i])) << p << " " << i;
            ASSERT_TRUE(SameBits(a[p].ys[i], b[p].ys[i])) << p << " " << i;
        }
    }
}

} // namespace

// Plain points of a pass go to the evaluator in runs where it makes them
// so: tables, failures and what the entries hold afterwards are what
// evaluating every point by itself gives.
TEST(ValueTableRuns, GiveWhatPointsOneByOneGive)
{
    struct Case {
        const char* what;
        Lines lines; // the last is [f]
        std::vector<const char16_t*> params;
        double min, max;
        uint32_t points;
        bool log;
        bool family; // helper values 1, 2, 3
    };
    const Case cases[] = {
        {"a polynomial", {{u"[f]", u"3*X^3-2*X^2+X-7"}}, {u""}, -5, 5, 1000, false, false},
        {"calls made quietly",
         {{u"[g]", u"[t]^2+1"}, {u"[f]", u"[g](X)*[g](X+1)"}},
         {u"(t)", u""},
         0,
         3,
         300,
         false,
         false},
        {"a failure inside a run", {{u"[f]", u"SQRT(50-X)"}}, {u""}, 0, 100, 201, false, false},
        {"a failing call",
         {{u"[g]", u"SQRT([t])"}, {u"[f]", u"[g](X)+[g](X-1)"}},
         {u"(t)", u""},
         5,
         -5,
         100,
         false,
         false},
        {"a logarithmic range", {{u"[f]", u"1/X+X"}}, {u""}, 1, 1000, 500, true, false},
        {"a family", {{u"[f]", u"HI*X^2"}}, {u""}, 0, 1, 150, false, true},
        {"history", {{u"[f]", u"S(0, X^2)"}}, {u""}, 0, 1, 100, false, false},
        // Overflows at the pre-run's first point, one a later division
        // takes back to a number, and a family whose last pass fails there.
        {"an overflow at the first point", {{u"[f]", u"EXP(1000-X)"}}, {u""}, 0, 10, 11, false, false},
        {"an overflow taken back", {{u"[f]", u"1/(1+EXP(1000-X))"}}, {u""}, 0, 2000, 11, false, false},
        {"a family failing at a pass's first point", {{u"[f]", u"SQRT(2.5-HI)+X"}}, {u""}, 0, 1, 50, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagDataObj settings;
        settings.m_Points = c.points;
        settings.m_Plot0.m_XAxes[0].m_Min = c.min;
        settings.m_Plot0.m_XAxes[0].m_Max = c.max;
        if (c.log)
            settings.m_Plot0.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
        if (c.family) {
            settings.m_Hi.m_Mode = HiRec::kParameter;
            settings.m_Hi.m_Start = 1;
            settings.m_Hi.m_End = 3;
            settings.m_Hi.m_Step = 1;
        }
        const TableOutcome runs = CalculateTable(c.lines, c.params, settings);
        const TableOutcome single = EvaluateTable(c.lines, c.params, c.min, c.max, c.points, c.log,
                                                  c.family ? std::vector<double>{1, 2, 3} : std::vector<double>{0});
        ASSERT_NO_FATAL_FAILURE(ExpectSamePasses(runs.passes, single.passes));
        EXPECT_EQ(runs.error.m_code, single.error.m_code);
        EXPECT_EQ(runs.error.m_position, single.error.m_position);
        EXPECT_EQ(runs.error.m_function, single.error.m_function);
        EXPECT_TRUE(SameBits(runs.error.m_lastX, single.error.m_lastX));
        EXPECT_EQ(runs.flags, single.flags);
        for (size_t e = 0; e < runs.values.size(); ++e)
            EXPECT_TRUE(SameBits(runs.values[e].m_re, single.values[e].m_re)) << e;
    }
}

namespace {

// The document's evaluator, counting the points its runs make.
class RunCountingEvaluator : public ParserBaseObj<double> {
public:
    int EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                         bool keepText, std::vector<bool>* used) override
    {
        const int done =
            ParserBaseObj<double>::EvaluateRunAhead(xs, keep, count, results, y, error, helper, keepText, used);
        m_Made += done;
        return done;
    }
    int m_Made = 0;
};

} // namespace

// Where the points of a run show nothing but their values, the run goes on
// past the tenth its step ends at. Stopped at a tenth in the middle of such
// a run (the user's Abort), the calculation keeps the points up to there,
// and the entries stand as the last of them left them: what evaluating
// point by point up to there gives. Calls behind a branch leave the entries
// as the points that made them left them: those runs end at the tenths.
TEST(ValueTableRuns, StoppedInTheMiddleOfALongerRunKeepWhatPointsOneByOneKeep)
{
    struct Case {
        const char* what;
        Lines lines; // the last is [f]
        std::vector<const char16_t*> params;
        bool log;
        bool ahead; // points are made past the tenth
    };
    const Case cases[] = {
        {"a polynomial", {{u"[f]", u"3*X^3-2*X^2+X-7"}}, {u""}, false, true},
        {"a logarithmic range", {{u"[f]", u"1/X+X"}}, {u""}, true, true},
        {"calls made quietly", {{u"[g]", u"[t]^2+1"}, {u"[f]", u"[g](X)*[g](X+1)"}}, {u"(t)", u""}, false, true},
        {"calls behind a branch",
         {{u"[g]", u"[t]^2+1"}, {u"[h]", u"[t]*3"}, {u"[f]", u"IF(SIN(X*20), [g](X), [h](X+1))"}},
         {u"(t)", u"(t)", u""},
         false,
         false},
    };
    constexpr uint32_t kPoints = 1000;
    constexpr uint32_t kStopAt = 300; // the third tenth, inside the first run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FunctionArrObj list;
        FillLines(list, c.lines, c.params);
        RunCountingEvaluator evaluator;
        evaluator.SetFunctionList(&list);
        DiagDataObj diagram;
        diagram.m_Points = kPoints;
        diagram.m_Plot0.m_XAxes[0].m_Min = 1;
        diagram.m_Plot0.m_XAxes[0].m_Max = 5;
        if (c.log)
            diagram.m_Plot0.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
        TableOutcome stopped;
        TKVFunktionCalcData request(&stopped.error);
        request.m_Target = &diagram;
        request.m_FunctionName = u"[f]";
        TKVFunktionCalc calc(evaluator, request);
        while (calc.PointIndex() < kStopAt && calc.Step()) { }
        ASSERT_EQ(calc.PointIndex(), kStopAt);
        if (c.ahead)
            EXPECT_GT(evaluator.m_Made, static_cast<int>(kStopAt));
        else
            EXPECT_EQ(evaluator.m_Made, static_cast<int>(kStopAt));
        calc.Stop();
        calc.SetResultGraph(u"f", 0, GraphDataObj::kDefaultOptions, 1);
        calc.AddResultGraph(u"f");
        const GraphDataObj& stored = diagram.m_Graphs.Graphs().Current();
        Pass pass;
        for (uint32_t i = 0; i < stored.Points(); ++i) {
            pass.xs.push_back(stored.XData()[i]);
            pass.ys.push_back(stored.YData()[i].m_re);
        }
        stopped.passes.push_back(pass);
        NoteEntries(list, stopped);

        const TableOutcome single = EvaluateTable(c.lines, c.params, 1, 5, kPoints, c.log, {0}, kStopAt);
        ASSERT_NO_FATAL_FAILURE(ExpectSamePasses(stopped.passes, single.passes));
        EXPECT_EQ(stopped.error.m_code, 0);
        EXPECT_EQ(stopped.flags, single.flags);
        ASSERT_EQ(stopped.values.size(), single.values.size());
        for (size_t e = 0; e < stopped.values.size(); ++e)
            EXPECT_TRUE(SameBits(stopped.values[e].m_re, single.values[e].m_re)) << e;
    }
}

// Sums and Fourier coefficients over the helper values and graphs made from
// another graph's points go to the evaluator in runs too: what they give,
// a failure on the way included, is what an evaluator that makes every
// point by itself (reading the texts) gives.
TEST(ValueTableRuns, SumsFourierAndSourceGraphsGiveWhatPointsOneByOneGive)
{
    struct Case {
        const char* what;
        const char16_t* text;
        int mode;
        double start, end, step;
        bool source;
    };
    const Case cases[] = {
        {"a sum", u"HI*X^2+SQRT(X+1)", HiRec::kSumCounter, 1, 150, 1, false},
        {"a sum failing on the way", u"SQRT(70-HI*X)", HiRec::kSumCounter, 1, 150, 1, false},
        {"Fourier coefficients", u"4/(PI*X)+X^-2", HiRec::kFourierCounter, 1, 181, 2, false},
        {"Fourier coefficients failing", u"SQRT(95-X)", HiRec::kFourierCounter, 1, 181, 2, false},
        {"a source graph", u"Y*X^4-HI", HiRec::kOff, 0, 0, 0, true},
        {"a source graph failing on the way", u"SQRT(Y)+X", HiRec::kOff, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GraphDataObj source;
        source.SetCount(300);
        for (int i = 0; i < 300; ++i) {
            source.XData()[i] = i * 0.1 - 5;
            source.YData()[i] = Cpx(i < 230 ? 2.0 + i : -1.0);
        }
        struct Outcome {
            std::vector<Pass> passes;
            ParserObj::FehlerRec error;
            double hiValue = 0;
            std::vector<int> flags;
        };
        auto calculate = [&](bool compiled) {
            FunctionArrObj list;
            FillLines(list, {{u"[f]", c.text}}, {u""});
            ParserBaseObj<double> evaluator;
            evaluator.SetCompiled(compiled);
            evaluator.SetFunctionList(&list);
            DiagDataObj diagram;
            diagram.m_Points = 40;
            diagram.m_Plot0.m_XAxes[0].m_Min = 0.05;
            diagram.m_Plot0.m_XAxes[0].m_Max = 3;
            diagram.m_Hi.m_Mode = c.mode;
            diagram.m_Hi.m_Start = c.start;
            diagram.m_Hi.m_End = c.end;
            diagram.m_Hi.m_Step = c.step;
            Outcome out;
            TKVFunktionCalcData request(&out.error);
            request.m_Target = &diagram;
            request.m_FunctionName = u"[f]";
            if (c.source)
                request.m_SourceGraph = &source;
            TKVFunktionCalc calc(evaluator, request);
            out.passes = RunAll(calc);
            out.hiValue = calc.HiValue();
            for (const CpxObj& entry : list)
                out.flags.push_back(entry.m_flags);
            return out;
        };
        const Outcome runs = calculate(true);
        const Outcome single = calculate(false);
        ASSERT_NO_FATAL_FAILURE(ExpectSamePasses(runs.passes, single.passes));
        if (c.mode != HiRec::kFourierCounter || runs.error.m_code == 0) {
            EXPECT_GT(runs.passes.back().xs.size(), 1u);
        }
        EXPECT_EQ(runs.error.m_code, single.error.m_code);
        EXPECT_EQ(runs.error.m_position, single.error.m_position);
        EXPECT_EQ(runs.error.m_function, single.error.m_function);
        EXPECT_TRUE(SameBits(runs.hiValue, single.hiValue));
        EXPECT_EQ(runs.flags, single.flags);
    }
}

// The progress dialog looks at Abort when the progress moves on: a run ends
// with the first point of the next tenth, yet most points still come in runs.
TEST(ValueTableRuns, EndAtEveryTenthOfTheProgress)
{
    for (const uint32_t points : {10u, 100u, 999u, 1000u, 20000u}) {
        FunctionArrObj list;
        list.Add();
        list.Current().EditLabel().Assign(u"[f]");
        list.Current().m_expression.Assign(u"X*X+1");
        ParserBaseObj<double> evaluator;
        evaluator.SetFunctionList(&list);
        DiagDataObj diagram;
        diagram.m_Points = points;
        ParserObj::FehlerRec error;
        TKVFunktionCalcData request(&error);
        request.m_Target = &diagram;
        request.m_FunctionName = u"[f]";
        TKVFunktionCalc calc(evaluator, request);
        std::vector<uint32_t> tenthsAt; // the point index at each change
        int steps = 0;
        int progress = calc.GetProgress();
        while (calc.Step()) {
            ++steps;
            if (calc.GetProgress() != progress) {
                const uint32_t index = calc.PointIndex();
                // The point before the step's last is still in the old tenth.
                EXPECT_EQ(static_cast<int>(uint64_t(index - 1) * 10 / points) - 1, progress) << points;
                tenthsAt.push_back(index);
                progress = calc.GetProgress();
            }
        }
        EXPECT_EQ(error.m_code, 0);
        EXPECT_EQ(calc.PointIndex(), points);
        EXPECT_EQ(tenthsAt.size(), 10u) << points;
        EXPECT_LE(steps, static_cast<int>(points / 64 + 12)) << points;
    }
}

namespace {

// The document's evaluator making no point past a step's own: every step of
// a pass then makes its points in a run of its own, none only takes points
// made ahead (the calculation's slow way through its steps).
class StepByStepEvaluator : public ParserBaseObj<double> {
public:
    int EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                         bool keepText, std::vector<bool>* used) override
    {
        return ParserBaseObj<double>::EvaluateRunAhead(xs, keep, std::min(keep, count), results, y, error, helper,
                                                       keepText, used);
    }
};

// What the caller sees after a step.
struct StepSeen {
    bool more;
    uint32_t index;
    int pass;
    int progress;
    bool finished;
    bool operator==(const StepSeen&) const = default;
};

// A table driven as the progress dialog drives it, up to its end or to an
// Abort after the given step (from 1): what every step showed, the graphs
// stored, the error and what the entries hold at the end.
struct DrivenTable {
    std::vector<StepSeen> steps;
    std::vector<Pass> stored;
    ParserObj::FehlerRec error;
    std::vector<Cpx> values;
    std::vector<int> flags;
};

enum class Source { kRange, kGraphOfTheRange };

DrivenTable DriveTable(ParserBaseObj<double>& evaluator, const Lines& lines, const std::vector<const char16_t*>& params,
                       const DiagDataObj& settings, Source source, int abortAfter = -1)
{
    FunctionArrObj list;
    FillLines(list, lines, params);
    evaluator.SetFunctionList(&list);
    DiagDataObj diagram = settings;
    // The range's X values as a graph of the diagram: the same points
    // without the pre-run and passes of a plain range.
    GraphDataObj graph;
    if (source == Source::kGraphOfTheRange) {
        const AchsenRec& axis = diagram.m_Plot0.m_XAxes[0];
        const uint32_t n = diagram.m_Points;
        graph.SetCount(n);
        for (uint32_t i = 0; i < n; ++i) {
            graph.XData()[i] = axis.m_Min + i * ((axis.m_Max - axis.m_Min) / (n - 1));
            graph.YData()[i] = Cpx(0.0);
        }
    }
    DrivenTable out;
    TKVFunktionCalcData request(&out.error);
    request.m_Target = &diagram;
    request.m_FunctionName = u"[f]";
    if (source == Source::kGraphOfTheRange)
        request.m_SourceGraph = &graph;
    TKVFunktionCalc calc(evaluator, request);
    auto store = [&] {
        RVPStr name;
        calc.GetResultCaption(name);
        if (calc.PointIndex() < 2)
            return;
        calc.SetResultGraph(name, 0, GraphDataObj::kDefaultOptions, 1);
        calc.AddResultGraph(name);
        const GraphDataObj& g = diagram.m_Graphs.Graphs().Current();
        Pass p;
        p.caption = name.View();
        for (uint32_t i = 0; i < g.Points(); ++i) {
            p.xs.push_back(g.XData()[i]);
            p.ys.push_back(g.YData()[i].m_re);
        }
        out.stored.push_back(p);
    };
    bool more = true;
    bool aborted = false;
    while (more) {
        const int pass = calc.PassCounter();
        more = calc.Step();
        const bool passStored = calc.PassCounter() != pass;
        out.steps.push_back({more, calc.PointIndex(), calc.PassCounter(), calc.GetProgress(), calc.IsFinished()});
        if (passStored)
            store();
        if (static_cast<int>(out.steps.size()) == abortAfter) {
            calc.Stop();
            if (!passStored)
                store();
            aborted = true;
            break;
        }
        if (calc.IsFinished())
            break;
    }
    if (!aborted)
        store();
    for (const CpxObj& entry : list) {
        out.values.push_back(entry.m_value);
        out.flags.push_back(entry.m_flags);
    }
    return out;
}

// Whether step k (from 0) shows the caller something new: a run that ends
// inside a tenth (after its most points) ends a step that stores points and
// changes nothing else.
bool ShowsNew(const std::vector<StepSeen>& steps, size_t k)
{
    if (k == 0)
        return true;
    const StepSeen& s = steps[k];
    const StepSeen& before = steps[k - 1];
    return s.index <= before.index || s.progress != before.progress || s.pass != before.pass || s.more != before.more ||
        s.finished != before.finished;
}

std::vector<StepSeen> Shown(const std::vector<StepSeen>& steps)
{
    std::vector<StepSeen> shown;
    for (size_t k = 0; k < steps.size(); ++k) {
        if (ShowsNew(steps, k))
            shown.push_back(steps[k]);
    }
    return shown;
}

// The step (from 1) that shows the n-th news (from 1), 0 for none.
int StepShowing(const std::vector<StepSeen>& steps, int n)
{
    for (size_t k = 0; k < steps.size(); ++k) {
        if (ShowsNew(steps, k) && --n == 0)
            return static_cast<int>(k) + 1;
    }
    return 0;
}

void ExpectSameDriven(const DrivenTable& a, const DrivenTable& b)
{
    ASSERT_EQ(Shown(a.steps), Shown(b.steps));
    ASSERT_NO_FATAL_FAILURE(ExpectSamePasses(a.stored, b.stored));
    for (size_t p = 0; p < a.stored.size(); ++p)
        EXPECT_EQ(a.stored[p].caption, b.stored[p].caption);
    EXPECT_EQ(a.error.m_code, b.error.m_code);
    EXPECT_EQ(a.error.m_position, b.error.m_position);
    EXPECT_EQ(a.error.m_function, b.error.m_function);
    EXPECT_TRUE(SameBits(a.error.m_lastX, b.error.m_lastX));
    EXPECT_EQ(a.flags, b.flags);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (size_t e = 0; e < a.values.size(); ++e)
        EXPECT_TRUE(SameBits(a.values[e].m_re, b.values[e].m_re)) << e;
}

} // namespace

// The steps that only take points made ahead, the end of a pass whose points
// a run made and the beginning of a family's next pass take quick ways. The
// progress dialog sees through them what it sees where every step makes its
// own points and a pass begins the general way (the points of a graph of the
// same X values): the same progress, pass and end after every step, the same
// graphs, error and entries at the end and after an Abort at any step.
TEST(ValueTableRuns, QuickStepsShowWhatStepsMakingTheirPointsShow)
{
    struct Case {
        const char* what;
        Lines lines; // the last is [f]
        std::vector<const char16_t*> params;
        double min, max;
        std::vector<uint32_t> points;
        int mode; // of the helper variable
        const char16_t* list; // the parameter list
    };
    const Lines calls{{u"[g]", u"[t]^2+HI"}, {u"[f]", u"[g](X)*HI+X"}};
    const Case cases[] = {
        {"a single pass", calls, {u"(t)", u""}, -2, 3, {2, 3, 9, 10, 11, 100, 1000, 5000}, HiRec::kOff, u""},
        {"a family", calls, {u"(t)", u""}, -2, 3, {2, 4, 9, 10, 23, 100, 1000}, HiRec::kParameter, u""},
        {"a parameter list", calls, {u"(t)", u""}, 0, 1, {3, 50, 700}, HiRec::kParameterList, u"1, 2.5, 4"},
        {"a family failing in a pass",
         {{u"[f]", u"SQRT(60-HI*X)"}},
         {u""},
         0,
         30,
         {7, 100, 1000},
         HiRec::kParameter,
         u""},
        {"a family failing at a pass's first point",
         {{u"[f]", u"SQRT(2.5-HI)+X"}},
         {u""},
         0,
         1,
         {5, 100},
         HiRec::kParameter,
         u""},
    };
    for (const Case& c : cases) {
        for (const uint32_t points : c.points) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << points << " points");
            DiagDataObj settings;
            settings.m_Points = points;
            settings.m_Plot0.m_XAxes[0].m_Min = c.min;
            settings.m_Plot0.m_XAxes[0].m_Max = c.max;
            settings.m_Hi.m_Mode = c.mode;
            settings.m_Hi.m_Start = 1;
            settings.m_Hi.m_End = 3;
            settings.m_Hi.m_Step = 1;
            settings.m_Hi.m_ParList = c.list;
            ParserBaseObj<double> quick;
            const DrivenTable all = DriveTable(quick, c.lines, c.params, settings, Source::kRange);
            StepByStepEvaluator slow;
            ASSERT_NO_FATAL_FAILURE(
                ExpectSameDriven(all, DriveTable(slow, c.lines, c.params, settings, Source::kRange)));
            ParserBaseObj<double> general;
            const DrivenTable graph = DriveTable(general, c.lines, c.params, settings, Source::kGraphOfTheRange);
            ASSERT_EQ(Shown(all.steps), Shown(graph.steps));
            ASSERT_NO_FATAL_FAILURE(ExpectSamePasses(all.stored, graph.stored));
            EXPECT_EQ(all.error.m_code, graph.error.m_code);
            // An Abort after every step of the shorter tables (the longer
            // ones: in their first passes) that ends at a point where a step
            // of the slow way ends too.
            const DrivenTable slowAll = DriveTable(slow, c.lines, c.params, settings, Source::kRange);
            const int steps = std::min(static_cast<int>(all.steps.size()), 60);
            int shown = 0;
            for (int k = 1; k <= steps; ++k) {
                if (!ShowsNew(all.steps, static_cast<size_t>(k - 1)))
                    continue;
                const int slowK = StepShowing(slowAll.steps, ++shown);
                ASSERT_GT(slowK, 0);
                SCOPED_TRACE(testing::Message() << "Abort after step " << k);
                ParserBaseObj<double> quickAgain;
                StepByStepEvaluator slowAgain;
                ASSERT_NO_FATAL_FAILURE(
                    ExpectSameDriven(DriveTable(quickAgain, c.lines, c.params, settings, Source::kRange, k),
                                     DriveTable(slowAgain, c.lines, c.params, settings, Source::kRange, slowK)));
            }
        }
    }
}

// A caller may take a pass after the step that stores its last point, before
// the step that ends it, and step on; or it may write an error into the
// record there. The steps then go on as they do otherwise (one pass after
// the other), or the calculation ends at that step.
TEST(ValueTableRuns, APassTakenOrFailedBeforeItsEndStepEndsAsBefore)
{
    FunctionArrObj list;
    FillLines(list, {{u"[f]", u"HI*X^2"}}, {u""});
    for (const uint32_t points : {2u, 7u, 100u, 1000u}) {
        SCOPED_TRACE(testing::Message() << points << " points");
        DiagDataObj settings;
        settings.m_Points = points;
        settings.m_Hi.m_Mode = HiRec::kParameter;
        settings.m_Hi.m_Start = 1;
        settings.m_Hi.m_End = 3;
        settings.m_Hi.m_Step = 1;
        // taken: the pass taken early; failed: an error written there.
        auto drive = [&](bool taken, bool failed) {
            ParserBaseObj<double> evaluator;
            evaluator.SetFunctionList(&list);
            DiagDataObj diagram = settings;
            ParserObj::FehlerRec error;
            TKVFunktionCalcData request(&error);
            request.m_Target = &diagram;
            request.m_FunctionName = u"[f]";
            TKVFunktionCalc calc(evaluator, request);
            std::vector<StepSeen> steps;
            bool more = true;
            while (more && steps.size() < 10000) {
                more = calc.Step();
                steps.push_back({more, calc.PointIndex(), calc.PassCounter(), calc.GetProgress(), calc.IsFinished()});
                if (calc.PointIndex() == points && steps.back().pass == 1 && more &&
                    (steps.size() < 2 || steps[steps.size() - 2].index < points)) {
                    if (taken) {
                        calc.SetResultGraph(u"f", 0, GraphDataObj::kDefaultOptions, 1);
                        calc.AddResultGraph(u"f");
                    }
                    if (failed)
                        error.m_code = 7;
                }
            }
            return steps;
        };
        const std::vector<StepSeen> plain = drive(false, false);
        EXPECT_EQ(plain.back().pass, 3);
        EXPECT_EQ(drive(true, false), plain);
        const std::vector<StepSeen> failed = drive(false, true);
        ASSERT_FALSE(failed.empty());
        EXPECT_FALSE(failed.back().more);
        EXPECT_TRUE(failed.back().finished);
        EXPECT_EQ(failed.back().pass, 1);
        EXPECT_EQ(failed.back().index, points);
    }
}
