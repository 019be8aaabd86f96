// SPDX-License-Identifier: GPL-3.0-or-later
// Typesets a document of 1,000 mixed formula lines with the real measuring
// window, as opening a document does; reports lines per second. Needs a
// display: run under xvfb-run.
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "bench/BenchToolkit.h"
#include "eval/TextScanners.h"
#include "typeset/BruchCalcObj.h"
#include "typeset/BruchType.h"
#include "typeset/TKVTextCalc.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <vector>

namespace {

const char16_t* const kLines[] = {
    u"[y](x) = (x+1)\\(2*x)^2 \"comment\"",     u"[f](x) = 2*(1+x^((x+1)\\(2*x)))\\(1+x^2) - sin(x)/3",
    u"[g](t) = e^(-t\\2)*cos(2*pi*t)",          u"[h](x) = sqrt(x^2+1)\\(x-1) + ((x\\2)\\3)",
    u"[p](x) = 3*x^3 - 2*x^2 + x - 7",          u"[r](x) = [R1]*[R2]\\([R1]+[R2])",
    u"[q](x) = abs(sin(x))^(1\\3) \"cube root", u"[s](x) = max(x, 1\\x) + min(x^2, 2)",
};

TKVTextCalc* g_calc = nullptr;

void TypesetDocument(benchmark::State& state)
{
    std::vector<BruchType> lines(1000);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].SourceText.Assign(kLines[i % std::size(kLines)]);
    const ZahlFormatObj format;
    for (auto _ : state) {
        // One measuring session per pass, as the editor lays out a whole
        // document inside one.
        g_calc->BeginCalc();
        for (BruchType& line : lines) {
            // What the editor's layout does per formula line.
            line.DisplayText.Clear();
            line.HasError = false;
            line.ErrorPos = 0;
            const char16_t* source = line.SourceText.Buffer();
            int prefix = FindTermSeparator(source, &line.HasError) + 1;
            while (source[prefix] == u' ')
                ++prefix;
            int width = g_calc->MeasureMarkedRun(source, prefix, true).width;
            line.DisplayText.Append(source, static_cast<uint32_t>(prefix));
            BruchCalcObj typesetter(&line, &format, g_calc, false, true);
            bool termFlag = false, fractionFlag = false;
            width += typesetter.TypesetExpression(source + prefix, width, termFlag, fractionFlag,
                                                  typesetter.GetMarkerCounter() + 1, true, prefix);
            line.Width = width;
            benchmark::DoNotOptimize(line.Width);
        }
        g_calc->EndCalc();
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * lines.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(TypesetDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks(argc, argv, wxDefaultSize, [](wxFrame* frame) {
        g_calc = new TKVTextCalc(frame, wxID_ANY); // owned by the frame
        TKVTextCalc::GetFontMetrics(g_calc, g_calc->GetMetrics(), wxFont(wxFontInfo(12).FaceName("Arial")));
    });
}
