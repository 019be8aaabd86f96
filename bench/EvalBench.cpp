// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluator speed over typical function lines, for the real and the complex
// evaluator, with the texts kept and rewritten, against muparser on the same
// expressions when it is installed. Each line is measured the two ways its
// callers evaluate: point by point as a value table's loop does (the cursor
// set on the entry and a fresh error record at every point, Evaluate at the
// next x), once inside a HeldFpuGuard the loop opens as the program's point
// loops do and once without, and in runs of kRun points (EvaluateRun), all
// through the compiled form, and point by point by reading the texts.
// Prints per line the ratio of each way to muparser and of the compiled form
// to reading the texts.
#include "eval/FpuGuard.h"
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>
#ifdef KV_HAVE_MUPARSER
#include <muParser.h>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 100000;
constexpr int kRun = 1000; // points per EvaluateRun, as value tables make them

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
        {"poly4_decimal",
         {{u"[p]", u"", u"0.25*X^4-1.5*X^3+2.75*X^2-0.5*X+3.125"}},
         "0.25*x^4-1.5*x^3+2.75*x^2-0.5*x+3.125"},
        {"calls_twice",
         {{u"[q]", u"(u)", u"[u]^3-2.5*[u]"}, {u"[r]", u"", u"[q](X)+[q](X-0.5)"}},
         "(x^3-2.5*x)+((x-0.5)^3-2.5*(x-0.5))"},
        {"rational_root", {{u"[w]", u"", u"(X^2-3*X+2)/(SQRT(ABS(X-5)+1)+X^2)"}}, "(x^2-3*x+2)/(sqrt(abs(x-5)+1)+x^2)"},
        // Lines of the same kinds that no change was tuned on.
        {"untuned_poly", {{u"[n]", u"", u"-0.75*X^4+X^3*2.5-X/4+1.125"}}, "-0.75*x^4+x^3*2.5-x/4+1.125"},
        {"untuned_call_if",
         {{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[k]", u"", u"[h](X)*2+COS(X)"}},
         "(x>1 ? ln(x) : x^2)*2+cos(x)"},
        {"untuned_ratio", {{u"[m]", u"", u"ABS(X-2)/(X^2+1)-SQRT(X+1)"}}, "abs(x-2)/(x^2+1)-sqrt(x+1)"},
    };
    return expressions;
}

double XAt(int i)
{
    return 0.001 * i;
}

/// How the points are evaluated: point by point (compiled, inside a held
/// guard or without, or by reading the texts) or in runs.
enum class Way { Held, Point, Run, Reading };

struct Variant {
    bool keepText;
    Way way;
};

template <typename P>
void BM_Kalvora(benchmark::State& state, const BenchExpression* expression, Variant variant)
{
    P parser;
    parser.SetCompiled(variant.way != Way::Reading);
    double sink = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FunctionArrObj list;
        for (const BenchLine& line : expression->lines) {
            list.Add();
            list.Current().SetLabel(RVPStr(line.label));
            list.Current().SetParamText(RVPStr(line.params));
            list.Current().m_expression.Assign(line.expression);
        }
        const int entry = list.Count() - 1;
        state.ResumeTiming();
        parser.SetFunctionList(&list);
        parser.ResetHistory();
        list.Goto(entry);
        ParserObj::FehlerRec error;
        if (variant.way == Way::Run) {
            double xs[kRun];
            Cpx values[kRun];
            for (int i = 0; i < kPoints && error.m_code == 0; i += kRun) {
                const int count = std::min(kRun, kPoints - i);
                for (int k = 0; k < count; ++k)
                    xs[k] = XAt(i + k);
                // A run may stop early; the rest of it is asked for again.
                for (int k = 0; k < count && error.m_code == 0;) {
                    const int done =
                        parser.EvaluateRun(xs + k, count - k, values, Cpx(), &error, 0.0, variant.keepText, nullptr);
                    for (int j = 0; j < done; ++j)
                        sink += values[j].m_re;
                    k += done;
                }
            }
        } else {
            // As a value table's loop drives it: the cursor set on the entry
            // and a fresh error record at every point.
            std::optional<HeldFpuGuard> held;
            if (variant.way == Way::Held)
                held.emplace();
            for (int i = 0; i < kPoints && error.m_code == 0; ++i) {
                list.Goto(entry);
                error = ParserObj::FehlerRec();
                Cpx value;
                parser.Evaluate(&value, XAt(i), Cpx(), &error, 0.0, variant.keepText, nullptr);
                sink += value.m_re;
            }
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

const char* WayName(Way way)
{
    switch (way) {
    case Way::Held:
        return "held/";
    case Way::Point:
        return "point/";
    case Way::Run:
        return "run/";
    default:
        return "reading/";
    }
}

std::string Name(const char* kind, bool keepText, Way way, const char* line)
{
    return std::string(kind) + (keepText ? "/kept/" : "/rewritten/") + WayName(way) + line;
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchExpression& e : Expressions()) {
        for (bool keepText : {true, false}) {
            for (Way way : {Way::Held, Way::Point, Way::Run, Way::Reading}) {
                const Variant variant{keepText, way};
                benchmark::RegisterBenchmark(Name("real", keepText, way, e.name).c_str(),
                                             BM_Kalvora<ParserBaseObj<double>>, &e, variant);
                benchmark::RegisterBenchmark(Name("complex", keepText, way, e.name).c_str(),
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

    // Per line and variant: each way of the compiled form against muparser,
    // and point by point against reading the texts (all as ratios of
    // evaluations per second; above 1 is faster).
    // "held": point by point inside a HeldFpuGuard; "point": without one.
    std::printf("\n%-14s %-18s %12s %10s %12s %10s %12s %10s %10s\n", "line", "variant", "held/s", "/muparser",
                "point/s", "/muparser", "run/s", "/muparser", "/reading");
    for (const BenchExpression& e : Expressions()) {
        const double mu = reporter.m_rates[std::string("muparser/") + e.name];
        for (const char* kind : {"real", "complex"}) {
            for (bool keepText : {true, false}) {
                const double heldPoint = reporter.m_rates[Name(kind, keepText, Way::Held, e.name)];
                const double point = reporter.m_rates[Name(kind, keepText, Way::Point, e.name)];
                const double run = reporter.m_rates[Name(kind, keepText, Way::Run, e.name)];
                const double reading = reporter.m_rates[Name(kind, keepText, Way::Reading, e.name)];
                if (heldPoint <= 0 && point <= 0 && run <= 0)
                    continue; // filtered out
                const std::string variant = std::string(kind) + (keepText ? " kept" : " rewritten");
                char heldMu[32] = "n/a";
                char pointMu[32] = "n/a";
                char runMu[32] = "n/a";
                if (mu > 0 && heldPoint > 0)
                    std::snprintf(heldMu, sizeof heldMu, "%.3f", heldPoint / mu);
                if (mu > 0 && point > 0)
                    std::snprintf(pointMu, sizeof pointMu, "%.3f", point / mu);
                if (mu > 0 && run > 0)
                    std::snprintf(runMu, sizeof runMu, "%.3f", run / mu);
                std::printf("%-14s %-18s %12.0f %10s %12.0f %10s %12.0f %10s %10.3f\n", e.name, variant.c_str(),
                            heldPoint, heldMu, point, pointMu, run, runMu, reading > 0 ? point / reading : 0.0);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
