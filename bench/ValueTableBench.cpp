// SPDX-License-Identifier: GPL-3.0-or-later
// Value tables of 1,000, 5,000 and 2,000,000 points as the progress dialog
// makes them (a family's points split over its passes, or, family_10_each,
// each pass a graph of that many points, as the diagram's setting gives
// them): the calculation loop over the real evaluator, with the texts kept
// as a document calculates them, and each pass stored into the diagram as a
// new graph, which then becomes the current graph. Beside it the evaluator
// alone makes the same table: the run call the loop uses (EvaluateRun) on
// the same lines, X values and helper values, into arrays of the table's
// size that it keeps, after the two points every pass evaluates once
// before it (Evaluate). Each side runs alone (loop/, evaluator/: for
// profiles) and both in turns in one process (pair/); prints points per
// second of both and the loop's cost on top of the run calls by the pairs
// (target: below 5 %), beside the one the best rates apart give.
#include "diagram/DiagDataObj.h"
#include "diagram/GraphValueAllocator.h"
#include "diagram/TKVFunktionCalc.h"
#include "eval/ParserBaseObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The target holds at 1,000 and 2,000,000 points; 5,000 is a size between
// that the loop was not tuned on (passes of 500 points for the family).
constexpr uint32_t kSizes[] = {1000, 5000, 2000000};
// Pairs of the largest tables an iteration of the paired benchmark makes:
// one such pair takes most of a second, so the default half second would
// make two, too few for a median that one block on a machine changing its
// speed does not decide.
constexpr int kLargePairs = 5;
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
    bool eachPass = false; // every pass a graph of the table's points, not a share of them
};

const std::vector<BenchTable>& Tables()
{
    static const std::vector<BenchTable> tables = {
        {"polynomial", {{u"[p]", u"", u"3*X^3-2*X^2+X-7"}}, 1},
        {"trig_exp", {{u"[t]", u"", u"12.5*SIN(X)^2+EXP(-X/10)*COS(2*X)"}}, 1},
        {"call", {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](X+1)"}}, 1},
        {"family_of_10", {{u"[h]", u"", u"HI*X^2+SIN(HI*X)"}}, 10},
        {"family_10_each", {{u"[h]", u"", u"HI*X^2+SIN(HI*X)"}}, 10, true},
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

// The points of each pass of a table of points.
uint32_t PassPoints(const BenchTable& table, uint32_t points)
{
    return table.eachPass ? points : points / static_cast<uint32_t>(table.family);
}

// The points all passes of a table make.
uint32_t TablePoints(const BenchTable& table, uint32_t points)
{
    return PassPoints(table, points) * static_cast<uint32_t>(table.family);
}

// The diagram: X from 0 to 100, the points of each pass.
void Setup(DiagDataObj& d, const BenchTable& table, uint32_t points)
{
    d.m_Points = PassPoints(table, points);
    d.m_Plot0.m_XAxes[0].m_Min = kMinX;
    d.m_Plot0.m_XAxes[0].m_Max = kMaxX;
    if (table.family > 1) {
        d.m_Hi.m_Mode = HiRec::kParameter;
        d.m_Hi.m_Start = 1;
        d.m_Hi.m_End = table.family;
        d.m_Hi.m_Step = 1;
    }
}

// The loop's side: the diagram is there before its value tables, and each
// table is its only graph.
class LoopSide {
public:
    LoopSide(const BenchTable& table, uint32_t points)
        : m_table(table)
    {
        Fill(m_list, table);
        m_parser.SetFunctionList(&m_list);
        Setup(m_diagram, table, points);
        // As the progress dialog keeps the name of its passes: no entry
        // reads it.
        m_name.Unwatch();
    }

    /// One table; false where it failed. (Not inline: a profile counts the
    /// tables by its calls.)
    [[gnu::noinline]] bool MakeTable()
    {
        m_diagram.m_Graphs.ClearGraphs();
        ParserObj::FehlerRec error;
        TKVFunktionCalcData request(&error);
        request.m_Target = &m_diagram;
        request.m_FunctionName = u"f";
        m_list.Goto(m_list.Count() - 1);
        TKVFunktionCalc calc(m_parser, request);
        // As the progress dialog: every pass that ends goes into the diagram.
        int pass = calc.PassCounter();
        bool more = true;
        while (more) {
            more = calc.Step();
            if (calc.PassCounter() != pass || !more) {
                calc.GetResultCaption(m_name);
                calc.SetResultGraph(m_name, 0, GraphDataObj::kDefaultOptions, 1);
                calc.AddResultGraph(m_name);
                pass = calc.PassCounter();
            }
        }
        // The window takes the first graph as its current graph.
        m_diagram.m_Graphs.SelectFirstGraph();
        m_sink += std::as_const(m_diagram.m_Graphs).CurrentGraph().YData()[1].m_re;
        return !error.m_code && m_diagram.m_Graphs.GraphCount() == m_table.family;
    }

    double Sink() const { return m_sink; }

private:
    const BenchTable& m_table;
    ParserBaseObj<double> m_parser;
    FunctionArrObj m_list;
    DiagDataObj m_diagram;
    RVPStr m_name;
    double m_sink = 0;
};

// The reference's side: the evaluator alone, writing each pass into arrays
// of its own made once and kept (not filled before they are first written).
// Any room the loop takes or gives back for its graphs is the loop's own
// work: arrays made anew for every pass here would cost more than the
// loop's graphs, which mostly keep their room, and hide as much of it.
class ReferenceSide {
public:
    ReferenceSide(const BenchTable& table, uint32_t points)
        : m_table(table)
        , m_perPass(PassPoints(table, points))
        , m_step((kMaxX - kMinX) / (m_perPass - 1))
    {
        Fill(m_list, table);
        m_parser.SetFunctionList(&m_list);
        m_tables.resize(static_cast<size_t>(table.family));
        for (Table& t : m_tables) {
            t.xs.resize(m_perPass);
            t.ys.resize(m_perPass);
        }
    }

    [[gnu::noinline]] bool MakeTable()
    {
        const double min = kMinX;
        m_list.Goto(m_list.Count() - 1);
        for (int pass = 1; pass <= m_table.family; ++pass) {
            Table& t = m_tables[static_cast<size_t>(pass - 1)];
            m_parser.ResetHistory();
            ParserObj::FehlerRec error;
            // The pass's first two points once before it, as every table
            // of a pass with a single helper value makes them.
            for (uint32_t i = 0; i < 2; ++i) {
                Cpx value;
                m_parser.Evaluate(&value, min + i * m_step, Cpx(), &error, pass, true, nullptr);
            }
            for (uint32_t i = 0; i < m_perPass;) {
                const int count = static_cast<int>(std::min<uint32_t>(m_perPass - i, kRun));
                // The X values as the loop makes them, the same code: from
                // the run's first point on, the indices as ints, in a loop
                // the compiler makes two points at a time (made otherwise,
                // one at a time, they take more instructions, which would
                // hide as many of the loop's own).
                double* xs = t.xs.data() + i;
                const int first = static_cast<int>(i);
                for (int k = 0; k < count; ++k)
                    xs[k] = min + static_cast<double>(first + k) * m_step;
                i += static_cast<uint32_t>(
                    m_parser.EvaluateRun(xs, count, t.ys.data() + i, Cpx(), &error, pass, true, nullptr));
            }
            if (error.m_code)
                return false;
            m_sink += t.ys[1].m_re;
        }
        return true;
    }

    double Sink() const { return m_sink; }

private:
    struct Table {
        std::vector<double, GraphValueAllocator<double>> xs;
        std::vector<Cpx, GraphValueAllocator<Cpx>> ys;
    };
    const BenchTable& m_table;
    const uint32_t m_perPass;
    const double m_step;
    ParserBaseObj<double> m_parser;
    FunctionArrObj m_list;
    std::vector<Table> m_tables;
    double m_sink = 0;
};

template <typename Side>
void BM_Side(benchmark::State& state, const BenchTable* table, uint32_t points)
{
    Side side(*table, points);
    for (auto _ : state) {
        if (!side.MakeTable())
            state.SkipWithError("evaluation failed");
    }
    benchmark::DoNotOptimize(side.Sink());
    state.SetItemsProcessed(state.iterations() * TablePoints(*table, points));
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Tables a block of the paired benchmark: a few milliseconds at every size.
int BlockTables(uint32_t points)
{
    return static_cast<int>(std::max<uint32_t>(1, 200000 / points));
}

// Both sides in turns within one process: a block of the loop's tables and
// a block of the reference's, each begun with one table not timed (the other
// side's work had the caches and predictors), so that each side's timed
// tables run as they would alone. A change of the machine's speed then falls
// on both sides of a pair; the loop's cost is the median over the pairs of
// the blocks' ratio, and each side's rate is taken from its blocks' times.
void BM_Pair(benchmark::State& state, const BenchTable* table, uint32_t points)
{
    using Clock = std::chrono::steady_clock;
    LoopSide loop(*table, points);
    ReferenceSide reference(*table, points);
    const int tables = BlockTables(TablePoints(*table, points));
    std::vector<double> ratios;
    double loopTime = 0;
    double referenceTime = 0;
    bool ok = true;
    const auto block = [&](auto& side) {
        ok = side.MakeTable() && ok;
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < tables; ++i)
            ok = side.MakeTable() && ok;
        return std::chrono::duration<double>(Clock::now() - begin).count();
    };
    const int pairs = points > 100000 ? kLargePairs : 1;
    for (auto _ : state) {
        for (int p = 0; p < pairs; ++p) {
            // Each side goes first in every other pair.
            const bool loopFirst = ratios.size() % 2 == 0;
            const double first = loopFirst ? block(loop) : block(reference);
            const double second = loopFirst ? block(reference) : block(loop);
            const double l = loopFirst ? first : second;
            const double r = loopFirst ? second : first;
            loopTime += l;
            referenceTime += r;
            ratios.push_back(l / r);
        }
    }
    if (!ok)
        state.SkipWithError("evaluation failed");
    benchmark::DoNotOptimize(loop.Sink() + reference.Sink());
    const double made = static_cast<double>(state.iterations()) * pairs * tables * TablePoints(*table, points);
    state.counters["cost_pct"] = (Median(std::move(ratios)) - 1.0) * 100.0;
    state.counters["loop_pts"] = made / loopTime;
    state.counters["ref_pts"] = made / referenceTime;
}

std::string Name(const char* side, const BenchTable& t, uint32_t points)
{
    return std::string(side) + "/" + t.name + "/" + std::to_string(points);
}

} // namespace

int main(int argc, char** argv)
{
    // Freed tables stay with the heap for the next: the loop then does not
    // pay for the first touch of fresh pages, which on a virtual machine costs
    // more than making the table and varies with the heap's history.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (const uint32_t points : kSizes) {
        for (const BenchTable& t : Tables()) {
            // Ten graphs of 2,000,000 points would hold about a gigabyte on
            // each side; passes of 200,000 show the loop's cost there.
            if (t.eachPass && points > 100000)
                continue;
            benchmark::RegisterBenchmark(Name("loop", t, points).c_str(), BM_Side<LoopSide>, &t, points)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("evaluator", t, points).c_str(), BM_Side<ReferenceSide>, &t, points)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("pair", t, points).c_str(), BM_Pair, &t, points)
                ->Unit(benchmark::kMillisecond);
        }
    }
    ComparingArguments arguments(argc, argv);
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The paired figures (median over the repetitions) where they ran; the
    // last column compares the best rates of the two sides run apart.
    std::printf("\n%-14s %9s %16s %16s %10s %10s\n", "table", "points", "loop points/s", "EvaluateRun pt/s",
                "loop cost", "apart");
    for (const uint32_t points : kSizes) {
        for (const BenchTable& t : Tables()) {
            const double loop = reporter.m_rates[Name("loop", t, points)];
            const double eval = reporter.m_rates[Name("evaluator", t, points)];
            std::map<std::string, std::vector<double>>& pair = reporter.m_counters[Name("pair", t, points)];
            if (pair["cost_pct"].empty() && !(loop > 0 && eval > 0))
                continue;
            std::printf("%-14s %9u ", t.name, points);
            if (!pair["cost_pct"].empty())
                std::printf("%16.0f %16.0f %9.1f%% ", Median(pair["loop_pts"]), Median(pair["ref_pts"]),
                            Median(pair["cost_pct"]));
            else
                std::printf("%16.0f %16.0f %10s ", loop, eval, "");
            if (loop > 0 && eval > 0)
                std::printf("%9.1f%%", (eval / loop - 1.0) * 100.0);
            std::printf("\n");
        }
    }
    benchmark::Shutdown();
    return 0;
}
