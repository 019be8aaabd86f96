// SPDX-License-Identifier: GPL-3.0-or-later
// Value tables of 1,000, 5,000 and 2,000,000 points as the progress dialog makes
// them: the calculation loop over the real evaluator, with the texts kept
// as a document calculates them, and each pass stored into the diagram as a
// new graph, which then becomes the current graph. Beside it the evaluator
// alone makes the same table: the run call the loop uses (EvaluateRun) on
// the same lines, X values and helper values, into arrays of the table's
// size, allocated for every table and kept until the next as the loop's
// graphs are, after the two points every pass evaluates once before it
// (Evaluate). Prints points per second of both and the loop's cost on top
// of the run calls (target: below 5 %).
#include "diagram/DiagDataObj.h"
#include "diagram/GraphValueAllocator.h"
#include "diagram/TKVFunktionCalc.h"
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The target holds at 1,000 and 2,000,000 points; 5,000 is a size between
// that the loop was not tuned on (passes of 500 points for the family).
constexpr uint32_t kSizes[] = {1000, 5000, 2000000};
constexpr int kRun = 512; // points per run call at most, as the loop makes them
constexpr double kMinX = 0; // the X axis of every table
constexpr double kMaxX = 100;

struct BenchLine {
    const char16_t* label;
    const char16_t* params;
    const char16_t* expression;
};

struct BenchTable {
    const char* name;
    std::vector<BenchLine> lines; // the last line is the one calculated
    int family; // helper values of a parameter family (1: none)
};

const std::vector<BenchTable>& Tables()
{
    static const std::vector<BenchTable> tables = {
        {"polynomial", {{u"[p]", u"", u"3*X^3-2*X^2+X-7"}}, 1},
        {"trig_exp", {{u"[t]", u"", u"12.5*SIN(X)^2+EXP(-X/10)*COS(2*X)"}}, 1},
        {"call", {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](X+1)"}}, 1},
        {"family_of_10", {{u"[h]", u"", u"HI*X^2+SIN(HI*X)"}}, 10},
    };
    return tables;
}

void Fill(FunctionArrObj& list, const BenchTable& table)
{
    for (const BenchLine& line : table.lines) {
        list.Add();
        list.Current().SetLabel(RVPStr(line.label));
        list.Current().SetParamText(RVPStr(line.params));
        list.Current().m_expression.Assign(line.expression);
    }
}

// The diagram: X from 0 to 100, points split over the family's passes.
void Setup(DiagDataObj& d, const BenchTable& table, uint32_t points)
{
    d.m_Points = points / table.family;
    d.m_Plot0.m_XAxes[0].m_Min = kMinX;
    d.m_Plot0.m_XAxes[0].m_Max = kMaxX;
    if (table.family > 1) {
        d.m_Hi.m_Mode = HiRec::kParameter;
        d.m_Hi.m_Start = 1;
        d.m_Hi.m_End = table.family;
        d.m_Hi.m_Step = 1;
    }
}

void BM_Loop(benchmark::State& state, const BenchTable* table, uint32_t points)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, *table);
    parser.SetFunctionList(&list);
    // The diagram is there before its value tables; each table is its only graph.
    DiagDataObj diagram;
    Setup(diagram, *table, points);
    double sink = 0;
    for (auto _ : state) {
        diagram.m_Graphs.ClearGraphs();
        ParserObj::FehlerRec error;
        TKVFunktionCalcData request(&error);
        request.m_Target = &diagram;
        request.m_FunctionName = u"f";
        list.Goto(list.Count() - 1);
        TKVFunktionCalc calc(parser, request);
        // As the progress dialog: every pass that ends goes into the diagram.
        RVPStr name;
        int pass = calc.PassCounter();
        bool more = true;
        while (more) {
            more = calc.Step();
            if (calc.PassCounter() != pass || !more) {
                calc.GetResultCaption(name);
                calc.SetResultGraph(name.Buffer(), 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(name.Buffer());
                pass = calc.PassCounter();
            }
        }
        // The window takes the first graph as its current graph.
        diagram.m_Graphs.SelectFirstGraph();
        sink += std::as_const(diagram.m_Graphs).CurrentGraph().YData()[1].m_re;
        if (error.m_code || diagram.m_Graphs.GraphCount() != table->family)
            state.SkipWithError("evaluation failed");
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_Evaluator(benchmark::State& state, const BenchTable* table, uint32_t points)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, *table);
    parser.SetFunctionList(&list);
    const uint32_t perPass = points / table->family;
    const double min = kMinX;
    const double step = (kMaxX - kMinX) / (perPass - 1);
    // Each pass's table, kept until the next table as the diagram keeps
    // the loop's graphs; its arrays are not filled before they are written.
    struct Table {
        std::vector<double, GraphValueAllocator<double>> xs;
        std::vector<Cpx, GraphValueAllocator<Cpx>> ys;
    };
    std::vector<Table> tables;
    double sink = 0;
    for (auto _ : state) {
        tables.clear();
        list.Goto(list.Count() - 1);
        for (int pass = 1; pass <= table->family; ++pass) {
            Table& t = tables.emplace_back();
            t.xs.resize(perPass);
            t.ys.resize(perPass);
            parser.ResetHistory();
            ParserObj::FehlerRec error;
            // The pass's first two points once before it, as every table
            // of a pass with a single helper value makes them.
            for (uint32_t i = 0; i < 2; ++i) {
                Cpx value;
                parser.Evaluate(&value, min + i * step, Cpx(), &error, pass, true, nullptr);
            }
            for (uint32_t i = 0; i < perPass;) {
                const int count = static_cast<int>(std::min<uint32_t>(perPass - i, kRun));
                // The X values as the loop makes them, the same code: from
                // the run's first point on, the indices as ints, in a loop
                // the compiler makes two points at a time (made otherwise,
                // one at a time, they take more instructions, which would
                // hide as many of the loop's own).
                double* xs = t.xs.data() + i;
                const int first = static_cast<int>(i);
                for (int k = 0; k < count; ++k)
                    xs[k] = min + static_cast<double>(first + k) * step;
                i += static_cast<uint32_t>(
                    parser.EvaluateRun(xs, count, t.ys.data() + i, Cpx(), &error, pass, true, nullptr));
            }
            sink += t.ys[1].m_re;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * points);
}

std::string Name(const char* side, const BenchTable& t, uint32_t points)
{
    return std::string(side) + "/" + t.name + "/" + std::to_string(points);
}

} // namespace

int main(int argc, char** argv)
{
    // Freed tables stay with the heap for the next: neither side then pays
    // for the first touch of fresh pages, which on a virtual machine costs
    // more than making the table and varies with the heap's history.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (const uint32_t points : kSizes) {
        for (const BenchTable& t : Tables()) {
            benchmark::RegisterBenchmark(Name("loop", t, points).c_str(), BM_Loop, &t, points)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("evaluator", t, points).c_str(), BM_Evaluator, &t, points)
                ->Unit(benchmark::kMillisecond);
        }
    }
    ComparingArguments arguments(argc, argv);
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-14s %9s %16s %16s %10s\n", "table", "points", "loop points/s", "EvaluateRun pt/s", "loop cost");
    for (const uint32_t points : kSizes) {
        for (const BenchTable& t : Tables()) {
            const double loop = reporter.m_rates[Name("loop", t, points)];
            const double eval = reporter.m_rates[Name("evaluator", t, points)];
            if (loop > 0 && eval > 0)
                std::printf("%-14s %9u %16.0f %16.0f %9.1f%%\n", t.name, points, loop, eval,
                            (eval / loop - 1.0) * 100.0);
        }
    }
    benchmark::Shutdown();
    return 0;
}
