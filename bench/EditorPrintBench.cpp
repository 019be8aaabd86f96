// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and Replace All over long documents of formula lines: every page
// of an A4 printout (pagination and the page drawn into a memory bitmap),
// and Replace All of a name that occurs twice per line. Both must grow
// linearly with the document: compare the 2,000 with the 8,000 line runs
// (per-line rates close to each other). Needs a display: run under xvfb-run.
#include "bench/BenchToolkit.h"
#include "editor/TKVEditSearch.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <string>

namespace {

wxFrame* g_frame = nullptr;

RVPStr Document(int lines)
{
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        if (i)
            text += u"\r\n";
        text += i % 3 == 0 ? u"[f](x) = (x+1)\\(2*x)^2 \"comment\"" : u"[g](x) = SIN(x)/3 + x^2";
    }
    return RVPStr(text.c_str());
}

TKVEditSearch* NewEditor(int lines)
{
    auto* edit = new TKVEditSearch(g_frame, 1000, wxPoint(0, 0), wxSize(800, 600), 0, "KV_Edit_Search", ZahlFormatObj(),
                                   4); // a child of the frame, destroyed below
    TKVEdit::PageSetup a4;
    a4.paperWidth = 210;
    a4.paperHeight = 297;
    edit->SetPageSetup(a4);
    edit->InsertText(Document(lines), false, false, false);
    return edit;
}

void PrintAllPages(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TKVEditSearch* edit = NewEditor(count);
    wxBitmap page(793, 1122, 24);
    int pages = 0;
    for (auto _ : state) {
        const int unit = edit->BeginPrintLayout();
        pages = 0;
        for (int position = 1;;) {
            ++pages;
            if (edit->Paginate(unit, position) <= 0)
                break;
        }
        wxMemoryDC dc(page);
        for (int p = 1; p <= pages; ++p)
            edit->PrintPage(dc, p);
        edit->EndPrintLayout();
    }
    state.counters["pages"] = pages;
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    edit->Destroy();
}
BENCHMARK(PrintAllPages)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void ReplaceAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TKVEditSearch* edit = NewEditor(count);
    const RVPStr text = Document(count);
    for (auto _ : state) {
        state.PauseTiming();
        edit->Clear();
        edit->InsertText(text, false, false, false);
        edit->SetSelection(0, 0, false);
        edit->GetFindData().SetFindString("SIN");
        edit->GetFindData().SetReplaceString("COS");
        edit->GetFindData().SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
        state.ResumeTiming();
        edit->RunSearch(TKVEditSearch::kReplaceAll);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    edit->Destroy();
}
BENCHMARK(ReplaceAll)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, wxSize(820, 640), [](wxFrame* frame) { g_frame = frame; });
}
