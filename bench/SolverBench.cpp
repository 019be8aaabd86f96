// SPDX-License-Identifier: GPL-3.0-or-later
// Whole solve requests through the solver object as the solver dialog drives
// it (prepare, then elimination steps until one returns false): linear
// systems of 4, 8 and 12 equations with small integer and with decimal
// coefficients, and the nested fraction y = 1/(1+1/(1+...1/(1+x))) of depth
// 5 and 20 solved for x. Prints the time of each request, whether it was
// solved, and the 12x12 systems against their budget of 100 ms.
#include "solver/SolverObj.h"

#include "bench/RateReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct BenchSystem {
    std::string name;
    std::vector<std::pair<std::u16string, std::u16string>> equations;
    std::u16string searched;
    std::u16string keep;
};

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

/// A fixed, well-conditioned n x n system (diagonally dominant, so it has
/// one solution) with coefficients from a small linear congruential
/// sequence; decimals scales them to two decimal places.
BenchSystem Linear(int n, bool decimals)
{
    BenchSystem s;
    s.name = std::string(decimals ? "decimal_" : "integer_") + std::to_string(n) + "x" + std::to_string(n);
    unsigned seed = 12345u + static_cast<unsigned>(n);
    const auto next = [&seed](int lo, int hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + static_cast<int>((seed >> 16) % static_cast<unsigned>(hi - lo + 1));
    };
    const auto number = [decimals](int v) {
        if (!decimals)
            return std::to_string(v);
        const int whole = v / 4;
        const int part = (v < 0 ? -v : v) % 4 * 25;
        std::string text = (v < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
        if (part != 0)
            text += "." + std::to_string(part);
        return text;
    };
    for (int i = 0; i < n; ++i) {
        std::string left;
        for (int j = 0; j < n; ++j) {
            int c = i == j ? next(3 * n, 4 * n) : next(-4, 4);
            if (c == 0)
                continue;
            const std::string text = number(c);
            if (!left.empty() && text[0] != '-')
                left += "+";
            left += text + "*[x" + std::to_string(j + 1) + "]";
        }
        s.equations.push_back({Wide(left), Wide(number(next(-9, 9)))});
    }
    s.searched = u"x1";
    return s;
}

BenchSystem Nested(int depth)
{
    std::string right = "1+[x]";
    for (int i = 1; i < depth; ++i)
        right = "1+1/(" + right + ")";
    BenchSystem s{"nested_depth_" + std::to_string(depth), {{u"[y]", Wide("1/(" + right + ")")}}, u"x", u"[y]"};
    return s;
}

const std::vector<BenchSystem>& Systems()
{
    static const std::vector<BenchSystem> systems = {
        Linear(4, false), Linear(8, false), Linear(12, false), Linear(4, true),
        Linear(8, true),  Linear(12, true), Nested(5),         Nested(20),
    };
    return systems;
}

/// One request as the dialog runs it; true when the searched label was
/// solved for.
bool Solve(const BenchSystem& system)
{
    FunctionArrObj list;
    for (const auto& [left, right] : system.equations) {
        list.Add();
        list.Current().SetLabel(RVPStr(left.c_str()));
        list.Current().m_expression = RVPStr(right.c_str());
    }
    RVPStr protocol;
    SolverObj solver(&list, RVPStr(system.searched.c_str()), RVPStr(system.keep.c_str()), RVPStr(), 0,
                     DefaultNumListFormat, nullptr, &protocol);
    solver.PrepareSolver();
    while (solver.EliminationStep() && solver.ErrorCode() == 0) { }
    return solver.Solved() && solver.ErrorCode() == 0;
}

std::map<std::string, int> g_outcome; // 1 solved, 0 not

void BM_Solve(benchmark::State& state, const BenchSystem* system)
{
    bool solved = false;
    for (auto _ : state)
        solved = Solve(*system);
    g_outcome[system->name] = solved ? 1 : 0;
    state.counters["solved"] = solved ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    for (const BenchSystem& s : Systems())
        benchmark::RegisterBenchmark(("solve/" + s.name).c_str(), BM_Solve, &s)->Unit(benchmark::kMillisecond);
    ComparingArguments arguments(argc, argv);
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    constexpr double kBudgetMs = 100.0;
    std::printf("\n%-18s %12s %8s %14s\n", "system", "best ms", "solved", "of 100 ms");
    for (const BenchSystem& s : Systems()) {
        const double rate = reporter.m_rates["solve/" + s.name];
        if (rate <= 0)
            continue;
        const double ms = 1000.0 / rate;
        std::printf("%-18s %12.3f %8s", s.name.c_str(), ms, g_outcome[s.name] ? "yes" : "no");
        if (s.name.find("12x12") != std::string::npos)
            std::printf(" %13.2fx", ms / kBudgetMs);
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}
