// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluator speed over typical function lines, through the path value tables
// take (bind, reset the history, evaluate point by point with the texts being
// rewritten), for the real and the complex evaluator, against muparser on the
// same expressions. Prints evaluations per second and the ratio
// Kalvora/muparser per expression at the end.
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 100000;

struct BenchLine {
    const char16_t* label;
    const char16_t* params;
    const char16_t* expression;
};

struct BenchExpression {
    const char* name;
    std::vector<BenchLine> lines; // the last line is the one evaluated
    const char* muparser; // nullptr: muparser has no equivalent
};

const std::vector<BenchExpression>& Expressions()
{
    static const std::vector<BenchExpression> expressions = {
        {"polynomial", {{u"[p]", u"", u"3*X^3-2*X^2+X-7"}}, "3*x^3-2*x^2+x-7"},
        {"trig_exp", {{u"[t]", u"", u"12.5*SIN(X)^2+EXP(-X/10)*COS(2*X)"}}, "12.5*sin(x)^2+exp(-x/10)*cos(2*x)"},
        // muparser has no calls between expressions: the call is written out.
        {"nested_calls", {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](X+1)"}}, "(x^2+1)*((x+1)^2+1)"},
        {"if", {{u"[i]", u"", u"IF(X<50, -X, SQRT(X))"}}, "x<50 ? -x : sqrt(x)"},
        {"integral", {{u"[s]", u"", u"S(0, X^2)"}}, nullptr},
    };
    return expressions;
}

double XAt(int i)
{
    return 0.001 * i;
}

template <typename P>
void BM_Kalvora(benchmark::State& state, const BenchExpression* expression)
{
    P parser;
    double sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FunctionArrObj list;
        for (const BenchLine& line : expression->lines) {
            list.Add();
            list.Current().m_label.Assign(line.label);
            list.Current().m_paramText.Assign(line.params);
            list.Current().m_expression.Assign(line.expression);
        }
        const int entry = list.Count() - 1;
        state.ResumeTiming();
        parser.SetFunctionList(&list);
        parser.ResetHistory();
        for (int i = 0; i < kPoints; ++i) {
            list.Goto(entry);
            Cpx value;
            ParserObj::FehlerRec error;
            parser.Evaluate(&value, XAt(i), Cpx(), &error, 0.0, false, nullptr);
            sink += value.m_re;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Muparser(benchmark::State& state, const BenchExpression* expression)
{
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(expression->muparser);
    double sink = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            x = XAt(i);
            sink += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchExpression& e : Expressions()) {
        benchmark::RegisterBenchmark((std::string("real/") + e.name).c_str(), BM_Kalvora<ParserBaseObj<double>>, &e);
        benchmark::RegisterBenchmark((std::string("complex/") + e.name).c_str(), BM_Kalvora<ParserBaseObj<Cpx>>, &e);
        if (e.muparser)
            benchmark::RegisterBenchmark((std::string("muparser/") + e.name).c_str(), BM_Muparser, &e);
    }
    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-14s %16s %16s %16s %10s %10s\n", "expression", "real eval/s", "complex eval/s", "muparser eval/s",
                "real/mu", "cpx/mu");
    for (const BenchExpression& e : Expressions()) {
        const double real = reporter.m_rates[std::string("real/") + e.name];
        const double cpx = reporter.m_rates[std::string("complex/") + e.name];
        const double mu = e.muparser ? reporter.m_rates[std::string("muparser/") + e.name] : 0.0;
        if (mu > 0)
            std::printf("%-14s %16.0f %16.0f %16.0f %10.3f %10.3f\n", e.name, real, cpx, mu, real / mu, cpx / mu);
        else
            std::printf("%-14s %16.0f %16.0f %16s %10s %10s\n", e.name, real, cpx, "n/a", "n/a", "n/a");
    }
    benchmark::Shutdown();
    return 0;
}
