// SPDX-License-Identifier: GPL-3.0-or-later
// Graph drawing through the diagram object against the plain toolkit
// polyline: a 100,000-point graph into a 1000 x 700 memory bitmap, and the
// same points straight onto the context with one DrawLines; then a whole
// diagram with a 2,000,000-point graph (the largest the program allows).
// Prints both times of the first pair and their ratio at the end. Needs a
// display: run under xvfb-run.
#include "bench/BenchToolkit.h"
#include "diagram/DiagDataObj.h"
#include "diagram/DiagramPainter.h"
#include "diagram/KVDiagObj.h"
#include "diagramview/WxDiagramSurface.h"

#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr double kZoom = 0.05; // screen zoom: graph lines 1 unit wide

void FillGraph(DiagDataObj& data, unsigned n)
{
    data.m_Plot0.m_XAxes[0].m_Min = 0.0;
    data.m_Plot0.m_XAxes[0].m_Max = 1.0;
    data.m_Plot0.m_YAxes[0].m_Min = -1.2;
    data.m_Plot0.m_YAxes[0].m_Max = 1.2;
    GraphDataObj graph;
    graph.SetCount(n);
    for (unsigned i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / (n - 1);
        graph.XData()[i] = x;
        graph.YData()[i] = Cpx(std::sin(40.0 * x) * std::cos(3.0 * x));
    }
    graph.m_Options = GraphDataObj::kOptDiagram1; // not bold
    graph.m_Symbol = 1;
    data.m_Graphs.AddGraph(graph, false);
    data.m_Graphs.SelectFirstGraph();
}

struct Bitmap {
    Bitmap()
        : bitmap(kWidth, kHeight, 24)
        , dc(bitmap)
    {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

// A 100,000-point graph laid out once in a diagram on a bitmap.
struct LaidOutGraph {
    LaidOutGraph()
        : surface(target.dc)
    {
        FillGraph(data, 100000);
        painter.Paint(data, surface, kWidth, kHeight, kZoom, false);
        data.m_Plot0.m_XCursor = data.m_Plot0.m_YCursor = 0;
    }
    DiagDataObj data;
    Bitmap target;
    WxDiagramSurface surface;
    DiagramPainter painter;
};

void GraphThroughDiagramObject(benchmark::State& state)
{
    LaidOutGraph laid;
    KVDiagObj& diagram = laid.painter.Diagram(0);
    for (auto _ : state) {
        laid.data.m_Plot0.m_XCursor = laid.data.m_Plot0.m_YCursor = 0;
        diagram.DrawGraph(0x0000FF, laid.surface);
    }
}
BENCHMARK(GraphThroughDiagramObject)->Unit(benchmark::kMillisecond);

void StraightPolyline(benchmark::State& state)
{
    LaidOutGraph laid;
    const KVDiagObj& diagram = laid.painter.Diagram(0);
    const GraphDataObj& graph = laid.data.m_Graphs.CurrentGraph();
    wxMemoryDC& dc = laid.target.dc;
    std::vector<wxPoint> points(graph.Points());
    for (unsigned i = 0; i < graph.Points(); ++i)
        points[i] = wxPoint(diagram.XToPixel(graph.XData()[i]), diagram.YToPixel(graph.YData()[i].m_re));
    dc.SetPen(wxPen(*wxBLUE, 1));
    for (auto _ : state)
        dc.DrawLines(static_cast<int>(points.size()), points.data());
}
BENCHMARK(StraightPolyline)->Unit(benchmark::kMillisecond);

void WholeDiagramTwoMillionPoints(benchmark::State& state)
{
    DiagDataObj data;
    FillGraph(data, 2000000);
    DiagramPainter painter;
    for (auto _ : state) {
        Bitmap target;
        WxDiagramSurface surface(target.dc);
        painter.Paint(data, surface, kWidth, kHeight, kZoom, false);
    }
}
BENCHMARK(WholeDiagramTwoMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(5);

/// Keeps the mean CPU time of every run to print the ratio afterwards (the
/// real time of a loaded machine says little about the drawing).
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_times[run.benchmark_name()] = run.cpu_accumulated_time / run.iterations;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times; // CPU seconds per iteration
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto object = reporter.m_times.find("GraphThroughDiagramObject");
    const auto straight = reporter.m_times.find("StraightPolyline");
    if (object != reporter.m_times.end() && straight != reporter.m_times.end() && straight->second > 0)
        std::printf(
            "100,000 points (CPU time): diagram object %.2f ms, straight polyline %.2f ms, ratio %.2f (target 1.5)\n",
            object->second * 1e3, straight->second * 1e3, object->second / straight->second);
    const auto whole = reporter.m_times.find("WholeDiagramTwoMillionPoints/iterations:5");
    if (whole != reporter.m_times.end())
        std::printf("2,000,000 points (CPU time): whole diagram %.0f ms (target 500)\n", whole->second * 1e3);
    wxEntryCleanup();
    return 0;
}
