// SPDX-License-Identifier: GPL-3.0-or-later
// Text assembly appends in loops, and list walks step the cursor: both must
// stay cheap (few reallocations, one step per neighbouring index).
#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"

#include <benchmark/benchmark.h>

static void BM_AppendCharLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new string in every pass, so growth from empty is timed each time and not just appends
        // into room already taken.
        RVPStr s;
        for (int i = 0; i < n; ++i)
            s.AppendChar(static_cast<char16_t>(u'a' + i % 26));
        benchmark::DoNotOptimize(s.Buffer());
    }
    // Counts characters, so the rates for 100 and 10,000 show whether an append gets dearer as the
    // text grows.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendCharLoop)->Arg(100)->Arg(10000);

static void BM_AppendNumbers(benchmark::State& state)
{
    for (auto _ : state) {
        RVPStr s;
        for (int i = 0; i < 1000; ++i) {
            // Covers -500 to 499: negative numbers, zero, and one to three digits.
            s.AppendInt(i - 500);
            s.AppendChar(u',');
        }
        benchmark::DoNotOptimize(s.Buffer());
    }
}
BENCHMARK(BM_AppendNumbers);

static void BM_FunctionListStepwiseGoto(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    FunctionArrObj list;
    list.Goto(n);
    for (auto _ : state) {
        // Each index is one above the last, except for the jump from n back to 1 that begins a
        // pass, one move in 1,000 here.
        for (int i = 1; i <= n; ++i) {
            list.Goto(i);
            benchmark::DoNotOptimize(&list.Current());
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FunctionListStepwiseGoto)->Arg(1000);
