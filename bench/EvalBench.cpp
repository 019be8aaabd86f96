// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluator speed over typical function lines, through the path value tables
// take (bind, reset the history, evaluate point by point), for the real and
// the complex evaluator, with the texts kept and rewritten, through the
// compiled form and by reading the texts, against muparser on the same
// expressions when it is installed. Prints per line the ratio of the
// compiled form to muparser and to reading the texts.
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>
#ifdef KV_HAVE_MUPARSER
#include <muParser.h>
#endif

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

struct Variant {
    bool keepText;
    bool compiled;
};

template <typename P>
void BM_Kalvora(benchmark::State& state, const BenchExpression* expression, Variant variant)
{
    P parser;
    parser.SetCompiled(variant.compiled);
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
        // As the diagram calculation drives it: the cursor on the entry and
        // one error record for the whole pass (an evaluation that does not
        // fail leaves both as they are).
        parser.SetFunctionList(&list);
        parser.ResetHistory();
        list.Goto(entry);
        ParserObj::FehlerRec error;
        Cpx value;
        for (int i = 0; i < kPoints; ++i) {
            parser.Evaluate(&value, XAt(i), Cpx(), &error, 0.0, variant.keepText, nullptr);
            sink += value.m_re;
        }
        if (error.m_code != 0 || list.Index() != entry)
            state.SkipWithError("the line failed");
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kPoints);
}

#ifdef KV_HAVE_MUPARSER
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
#endif

std::string Name(const char* kind, bool keepText, bool compiled, const char* line)
{
    return std::string(kind) + (keepText ? "/kept/" : "/rewritten/") + (compiled ? "compiled/" : "reading/") + line;
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchExpression& e : Expressions()) {
        for (bool keepText : {true, false}) {
            for (bool compiled : {true, false}) {
                const Variant variant{keepText, compiled};
                benchmark::RegisterBenchmark(Name("real", keepText, compiled, e.name).c_str(),
                                             BM_Kalvora<ParserBaseObj<double>>, &e, variant);
                benchmark::RegisterBenchmark(Name("complex", keepText, compiled, e.name).c_str(),
                                             BM_Kalvora<ParserBaseObj<Cpx>>, &e, variant);
            }
        }
#ifdef KV_HAVE_MUPARSER
        if (e.muparser)
            benchmark::RegisterBenchmark((std::string("muparser/") + e.name).c_str(), BM_Muparser, &e);
#endif
    }
    ComparingArguments arguments(argc, argv);
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Per line and variant: compiled/muparser and compiled/reading (both as
    // ratios of evaluations per second; above 1 is faster).
    std::printf("\n%-14s %-18s %14s %12s %12s\n", "line", "variant", "compiled/s", "/muparser", "/reading");
    for (const BenchExpression& e : Expressions()) {
        const double mu = reporter.m_rates[std::string("muparser/") + e.name];
        for (const char* kind : {"real", "complex"}) {
            for (bool keepText : {true, false}) {
                const double compiled = reporter.m_rates[Name(kind, keepText, true, e.name)];
                const double reading = reporter.m_rates[Name(kind, keepText, false, e.name)];
                if (compiled <= 0)
                    continue; // filtered out
                const std::string variant = std::string(kind) + (keepText ? " kept" : " rewritten");
                char vsMu[32] = "n/a";
                if (mu > 0)
                    std::snprintf(vsMu, sizeof vsMu, "%.3f", compiled / mu);
                std::printf("%-14s %-18s %14.0f %12s %12.3f\n", e.name, variant.c_str(), compiled, vsMu,
                            reading > 0 ? compiled / reading : 0.0);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
