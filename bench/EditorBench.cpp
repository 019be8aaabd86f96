// SPDX-License-Identifier: GPL-3.0-or-later
// The formula editor window on documents of 1,000 and 10,000 mixed formula
// lines: loading with the full layout and one paint into a memory bitmap,
// then typing 100 characters at the end of a long line, each with its
// re-layout and the paint of what it invalidated. Needs a display: run under
// xvfb-run. Targets: a keystroke under 2 ms, 10,000 lines laid out in 200 ms.
//
// KeystrokeSpread types at the end of line 1 (the widest line, so every key
// widens the text), line 5,000 and the last line of a 10,000-line document,
// each after two other 10,000-line documents were loaded, painted and closed
// in the process (and at line 1 once more with none before, to compare),
// times every keystroke on its own and prints the median and the 90th
// percentile per case; target: the 90th percentile under 2 ms.
#include "bench/BenchToolkit.h"
#include "editor/TKVEdit.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

const char16_t* const kLines[] = {
    u"[y](x) = (x+1)\\(2*x)^2 \"comment\"",       u"[f](x) = 2*(1+x^((x+1)\\(2*x)))\\(1+x^2) - SIN(x)/3",
    u"[g](x) = EXP(-x\\2)*COS(2*PI*x)",           u" a text line between the formulas",
    u"[h](x) = SQRT(x^2+1)\\(x-1) + ((x\\2)\\3)", u"[p](x) = 3*x^3 - 2*x^2 + x - 7",
    u"[r](x) = [R1]*[R2]\\([R1]+[R2])",           u"[s](x) = MAX(x, 1\\x) + MIN(x^2, 2)",
};

wxFrame* g_frame = nullptr;

/// lines mixed formula lines; the first is the one of kLines at first.
RVPStr Document(int lines, int first = 0)
{
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        if (i)
            text += u"\r\n";
        text += kLines[static_cast<size_t>(i + first) % std::size(kLines)];
    }
    return RVPStr(text.c_str());
}

TKVEdit* NewEditor()
{
    return new TKVEdit(g_frame, 1000, wxPoint(0, 0), wxSize(800, 600), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
}

void PaintAll(TKVEdit& edit, wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    edit.PaintLines(dc, wxRect(edit.GetClientSize()));
}

void LoadLayoutPaint(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const RVPStr text = Document(count);
    TKVEdit* edit = NewEditor();
    wxBitmap bitmap(800, 600, 24);
    for (auto _ : state) {
        edit->Clear();
        edit->InsertText(text, false, false, false);
        PaintAll(*edit, bitmap);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    edit->Destroy();
}
BENCHMARK(LoadLayoutPaint)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The full layout alone (as a zoom or a display flag does), for the 200 ms target.
void FullLayout(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TKVEdit* edit = NewEditor();
    edit->InsertText(Document(count), false, false, false);
    for (auto _ : state)
        edit->DoLayoutLines(1, edit->Model().LineCount(), false);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    state.counters["ratio to 200 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.2,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    edit->Destroy();
}
BENCHMARK(FullLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

/// One keystroke as the user makes it: the character, its handling and the
/// paint of the caret line it invalidated.
void TypeKey(TKVEdit& edit, wxBitmap& bitmap, char16_t c)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = event.m_uniChar = c;
    edit.GetEventHandler()->ProcessEvent(event);
    wxRect rect;
    if (edit.CaretLineRect(rect)) {
        wxMemoryDC dc(bitmap);
        edit.PaintLines(dc, rect);
    }
}

/// n Backspaces, taking back what a round of keys typed.
void Backspaces(TKVEdit& edit, int n)
{
    for (int i = 0; i < n; ++i) {
        wxKeyEvent back(wxEVT_KEY_DOWN);
        back.m_keyCode = WXK_BACK;
        edit.GetEventHandler()->ProcessEvent(back);
    }
}

void Keystroke(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TKVEdit* edit = NewEditor();
    edit->InsertText(Document(count), false, false, false);
    // The caret at the end of a long formula line near the end of the text.
    const int line = count - 7; // list index of a "[f](x) = ..." line
    edit->Model().Selection().Assign(TextPos{edit->Model().VisibleLength(line), line},
                                     TextPos{edit->Model().VisibleLength(line), line}, false);
    edit->EnsureCaretVisible();
    wxBitmap bitmap(800, 600, 24);
    const std::u16string typed = u"+x^2\\3";
    long keys = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            TypeKey(*edit, bitmap, typed[static_cast<size_t>(keys++) % typed.size()]);
        state.PauseTiming();
        Backspaces(*edit, 100);
        state.ResumeTiming();
    }
    state.counters["ms/key"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100 / 1000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ratio to 2 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100 * 0.002,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    edit->Destroy();
}
BENCHMARK(Keystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// A 10,000-line document opened (laid out, painted), worked in and closed.
void OpenAndClose(wxBitmap& bitmap)
{
    TKVEdit* edit = NewEditor();
    edit->InsertText(Document(10000, 3), false, false, false);
    PaintAll(*edit, bitmap);
    TypeKey(*edit, bitmap, u'x');
    edit->Destroy();
}

/// CPU time of this thread in ms: what the keystroke itself costs, without
/// the time a busy machine gives to others.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    const size_t at = std::min(samples.size() - 1, static_cast<size_t>(p * static_cast<double>(samples.size())));
    return samples[at];
}

struct SpreadResult {
    const char* where;
    int before; ///< documents opened and closed before

    double median;
    double p90;
    double cpuMedian;
    double cpuP90;
};
std::vector<SpreadResult> g_spread;

void KeystrokeSpread(benchmark::State& state)
{
    const int count = 10000;
    const int line = state.range(0) == 0 ? 1 : state.range(0) == 1 ? 5000 : count;
    wxBitmap bitmap(800, 600, 24);
    std::vector<double> samples;
    std::vector<double> cpu;
    const std::u16string typed = u"+x^2\\3";
    const int before = static_cast<int>(state.range(1));
    for (auto _ : state) {
        for (int i = 0; i < before; ++i)
            OpenAndClose(bitmap);
        TKVEdit* edit = NewEditor();
        // Line 1 is the widest line: "[f](x) = 2*(1+x^((x+1)\\(2*x)))...".
        edit->InsertText(Document(count, 1), false, false, false);
        PaintAll(*edit, bitmap);
        const TextPos end{edit->Model().VisibleLength(line), line};
        edit->Model().Selection().Assign(end, end, false);
        edit->EnsureCaretVisible();
        PaintAll(*edit, bitmap);
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < 100; ++i) {
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = ThreadCpuMs();
                TypeKey(*edit, bitmap, typed[static_cast<size_t>(i) % typed.size()]);
                cpu.push_back(ThreadCpuMs() - cpuStart);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                samples.push_back(took.count());
            }
            state.PauseTiming();
            Backspaces(*edit, 100);
            state.ResumeTiming();
        }
        edit->Destroy();
    }
    const double median = Percentile(samples, 0.5);
    const double p90 = Percentile(samples, 0.9);
    state.counters["median ms"] = median;
    state.counters["p90 ms"] = p90;
    state.counters["p90 ratio to 2 ms"] = p90 / 2.0;
    g_spread.push_back({line == 1           ? "line 1"
                            : line == count ? "last line"
                                            : "line 5,000",
                        before, median, p90, Percentile(cpu, 0.5), Percentile(cpu, 0.9)});
}
// The target's cases first; then line 1 in a process that opened nothing
// before, for the comparison.
BENCHMARK(KeystrokeSpread)
    ->Args({0, 2})
    ->Args({1, 2})
    ->Args({2, 2})
    ->Args({0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int result = RunWindowBenchmarks(argc, argv, wxSize(820, 640), [](wxFrame* frame) { g_frame = frame; });
    if (!g_spread.empty()) {
        std::printf("\nKeystrokes in a 10,000-line document after other 10,000-line documents were opened and "
                    "closed\n");
        std::printf("%-12s %7s %10s %10s %18s %14s %11s\n", "caret at", "before", "median ms", "p90 ms",
                    "p90 ratio to 2 ms", "CPU median ms", "CPU p90 ms");
        for (const SpreadResult& r : g_spread)
            std::printf("%-12s %7d %10.3f %10.3f %18.2f %14.3f %11.3f\n", r.where, r.before, r.median, r.p90,
                        r.p90 / 2.0, r.cpuMedian, r.cpuP90);
    }
    return result;
}
