// SPDX-License-Identifier: GPL-3.0-or-later
// Value tables of 100,000 points through the calculation loop and the real
// evaluator, with the texts kept as a document calculates them, beside the
// evaluator alone on the same lines and X values. Prints points per second
// of both and the loop's cost on top of the evaluator (target: below 5 %).
#include "diagram/DiagDataObj.h"
#include "diagram/TKVFunktionCalc.h"
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPoints = 100000;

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
        list.Current().m_label.Assign(line.label);
        list.Current().m_paramText.Assign(line.params);
        list.Current().m_expression.Assign(line.expression);
    }
}

// The diagram: X from 0 to 100, points split over the family's passes.
void Setup(DiagDataObj& d, const BenchTable& table)
{
    d.m_Points = kPoints / table.family;
    d.m_Plot0.m_XAxes[0].m_Min = 0;
    d.m_Plot0.m_XAxes[0].m_Max = 100;
    if (table.family > 1) {
        d.m_Hi.m_Mode = HiRec::kParameter;
        d.m_Hi.m_Start = 1;
        d.m_Hi.m_End = table.family;
        d.m_Hi.m_Step = 1;
    }
}

void BM_Loop(benchmark::State& state, const BenchTable* table)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, *table);
    parser.SetFunctionList(&list);
    double sink = 0;
    for (auto _ : state) {
        DiagDataObj diagram;
        Setup(diagram, *table);
        ParserObj::FehlerRec error;
        TKVFunktionCalcData request(&error);
        request.m_Target = &diagram;
        request.m_FunctionName = u"f";
        list.Goto(list.Count() - 1);
        TKVFunktionCalc calc(parser, request);
        while (calc.Step()) { }
        sink += calc.OutputGraph().YData()[1].m_re;
        if (error.m_code)
            state.SkipWithError("evaluation failed");
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Evaluator(benchmark::State& state, const BenchTable* table)
{
    ParserBaseObj<double> parser;
    FunctionArrObj list;
    Fill(list, *table);
    parser.SetFunctionList(&list);
    const uint32_t perPass = kPoints / table->family;
    const double step = 100.0 / (perPass - 1);
    double sink = 0;
    for (auto _ : state) {
        list.Goto(list.Count() - 1);
        for (int pass = 1; pass <= table->family; ++pass) {
            parser.ResetHistory();
            for (uint32_t i = 0; i < perPass; ++i) {
                Cpx value;
                ParserObj::FehlerRec error;
                parser.Evaluate(&value, i * step, Cpx(), &error, pass, true, nullptr);
                sink += value.m_re;
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchTable& t : Tables()) {
        benchmark::RegisterBenchmark((std::string("loop/") + t.name).c_str(), BM_Loop, &t)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("evaluator/") + t.name).c_str(), BM_Evaluator, &t)
            ->Unit(benchmark::kMillisecond);
    }
    ComparingArguments arguments(argc, argv);
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-14s %16s %16s %10s\n", "table", "loop points/s", "evaluator eval/s", "loop cost");
    for (const BenchTable& t : Tables()) {
        const double loop = reporter.m_rates[std::string("loop/") + t.name];
        const double eval = reporter.m_rates[std::string("evaluator/") + t.name];
        if (loop > 0 && eval > 0)
            std::printf("%-14s %16.0f %16.0f %9.1f%%\n", t.name, loop, eval, (eval / loop - 1.0) * 100.0);
    }
    benchmark::Shutdown();
    return 0;
}
