// SPDX-License-Identifier: GPL-3.0-or-later
// The formula editor window on documents of 1,000 and 10,000 mixed formula
// lines: loading with the full layout and one paint into a memory bitmap,
// then typing 100 characters at the end of a long line, each with its
// re-layout and the paint of what it invalidated. Needs a display: run under
// xvfb-run. Targets: a keystroke under 2 ms, 10,000 lines laid out in 200 ms.
#include "bench/BenchToolkit.h"
#include "editor/TKVEdit.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <string>

namespace {

const char16_t* const kLines[] = {
    u"[y](x) = (x+1)\\(2*x)^2 \"comment\"",       u"[f](x) = 2*(1+x^((x+1)\\(2*x)))\\(1+x^2) - SIN(x)/3",
    u"[g](x) = EXP(-x\\2)*COS(2*PI*x)",           u" a text line between the formulas",
    u"[h](x) = SQRT(x^2+1)\\(x-1) + ((x\\2)\\3)", u"[p](x) = 3*x^3 - 2*x^2 + x - 7",
    u"[r](x) = [R1]*[R2]\\([R1]+[R2])",           u"[s](x) = MAX(x, 1\\x) + MIN(x^2, 2)",
};

wxFrame* g_frame = nullptr;

RVPStr Document(int lines)
{
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        if (i)
            text += u"\r\n";
        text += kLines[i % std::size(kLines)];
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
        for (int i = 0; i < 100; ++i) {
            wxKeyEvent event(wxEVT_CHAR);
            event.m_keyCode = event.m_uniChar = typed[static_cast<size_t>(keys++) % typed.size()];
            edit->GetEventHandler()->ProcessEvent(event);
            // What the key invalidated is painted, as the paint event would.
            wxRect rect;
            if (edit->CaretLineRect(rect)) {
                wxMemoryDC dc(bitmap);
                edit->PaintLines(dc, rect);
            }
        }
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            wxKeyEvent back(wxEVT_KEY_DOWN);
            back.m_keyCode = WXK_BACK;
            edit->GetEventHandler()->ProcessEvent(back);
        }
        state.ResumeTiming();
    }
    state.counters["ms/key"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100 / 1000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ratio to 2 ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100 * 0.002,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    edit->Destroy();
}
BENCHMARK(Keystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, wxSize(820, 640), [](wxFrame* frame) { g_frame = frame; });
}
