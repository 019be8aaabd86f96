// SPDX-License-Identifier: GPL-3.0-or-later
// The scanner runs for every number literal the evaluator meets, the
// formatter for every value a table or diagram shows.
#include "base/ZahlFormatObj.h"

#include <benchmark/benchmark.h>

namespace {

// The format objects here are built before the timed loops, so only scanning, formatting and
// converting count. One iteration of this benchmark scans all five texts, so its reported time is
// for five scans.
void BM_ScanNumber(benchmark::State& state)
{
    const ZahlFormatObj format;
    const char16_t* texts[] = {u"12.5", u"1.5e-3", u"4.7kOhm", u"3 1/2", u"0.123456789"};
    for (auto _ : state) {
        for (const char16_t* text : texts) {
            unsigned position = 0;
            int error = 0;
            benchmark::DoNotOptimize(format.ScanNumber(text, position, error));
        }
    }
}
BENCHMARK(BM_ScanNumber);

void BM_FormatNumber(benchmark::State& state)
{
    const ZahlFormatObj format(NumListFormat(u";", u",", 1));
    const int mode = static_cast<int>(state.range(0));
    RVPStr out;
    double value = 1234.5678;
    for (auto _ : state) {
        format.FormatNumber(out, value, mode, 4);
        benchmark::DoNotOptimize(out.Buffer());
        // Feeds a new value to each pass: 1234.5678, then 456.791, and so on down towards
        // 0.001/0.63, about 0.00159. The added 1e-3 keeps it from shrinking to zero, and long runs
        // mostly format values near that limit.
        value = value * 0.37 + 1e-3;
    }
}
BENCHMARK(BM_FormatNumber)->DenseRange(0, 7);

void BM_InternalToDisplay(benchmark::State& state)
{
    const ZahlFormatObj format(NumListFormat(u";", u",", 0));
    const RVPStr line(u"[Ua]=f(0.5,2.25)*\"gain 1.5\"+g(1.5,[k.1],3)/0.25");
    RVPStr text;
    for (auto _ : state) {
        // Both conversions work on the text in place, so each pass starts from a new copy, whose
        // cost is part of the time.
        text = line;
        format.InternalToDisplay(text);
        format.DisplayToInternal(text);
        benchmark::DoNotOptimize(text.Buffer());
    }
}
BENCHMARK(BM_InternalToDisplay);

} // namespace
