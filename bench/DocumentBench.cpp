// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening a document with ten diagrams of 100,000 points each,
// beside the time expat alone needs to parse the same file. peak_MB is the
// most heap the operation held beyond what it started with; raw_MB the
// graph values themselves (24 bytes a point); x_expat the processor time of
// an open over that of a bare parse of the same file. Aims: open within
// twice the bare parse, peak under three times the raw data.
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"

#include <benchmark/benchmark.h>
#include <expat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include <time.h>
#include <unistd.h>

namespace {

std::atomic<size_t> g_Current{0};
std::atomic<size_t> g_Peak{0};

void* Allocate(size_t size)
{
    // A header before each block holds its size, so the delete knows it.
    auto* block = static_cast<size_t*>(std::malloc(size + sizeof(std::max_align_t)));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    const size_t now = g_Current += size;
    size_t peak = g_Peak.load();
    while (now > peak && !g_Peak.compare_exchange_weak(peak, now)) { }
    return reinterpret_cast<char*>(block) + sizeof(std::max_align_t);
}

void Release(void* p)
{
    if (!p)
        return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - sizeof(std::max_align_t));
    g_Current -= *block;
    std::free(block);
}

constexpr int kDiagrams = 10;
constexpr uint32_t kPoints = 100000;
constexpr double kRawMB = kDiagrams * kPoints * 24.0 / 1e6;

const std::string& BenchFile()
{
    static const std::string path = [] {
        std::string name = "/tmp/kv_document_bench_XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd >= 0)
            close(fd);
        KVDaten data;
        for (int d = 0; d < kDiagrams; ++d) {
            data.m_DiagramList->Add();
            GraphDataObj graph;
            graph.SetCount(kPoints);
            for (uint32_t i = 0; i < kPoints; ++i) {
                graph.XData()[i] = i * 0.001;
                graph.YData()[i] = Cpx(std::sin(i * 0.001), std::cos(i * 0.002));
            }
            data.m_DiagramList->Current().m_Graphs.AddGraph(graph, false);
        }
        SaveDocumentFile(data, name, nullptr);
        std::atexit([] { std::remove(BenchFile().c_str()); });
        return name;
    }();
    return path;
}

class PeakScope {
public:
    PeakScope()
        : m_Start(g_Current.load())
    {
        g_Peak = m_Start;
    }
    double PeakMB() const { return (g_Peak.load() - m_Start) / 1e6; }

private:
    size_t m_Start;
};

bool ParseWithExpatOnly(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    XML_Parser parser = XML_ParserCreate(nullptr);
    static char block[65535];
    bool ok = true;
    while (ok && in) {
        in.read(block, sizeof block);
        ok = XML_Parse(parser, block, static_cast<int>(in.gcount()), in.eof()) == XML_STATUS_OK;
    }
    XML_ParserFree(parser);
    return ok;
}

// Processor seconds of this process: steady under a loaded machine.
double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void BM_SaveDocument(benchmark::State& state)
{
    KVDaten data;
    LoadDocumentFile(data, BenchFile());
    const std::string target = BenchFile() + ".saved";
    double peak = 0;
    for (auto _ : state) {
        PeakScope scope;
        benchmark::DoNotOptimize(SaveDocumentFile(data, target, nullptr));
        peak = std::max(peak, scope.PeakMB());
    }
    std::remove(target.c_str());
    state.counters["peak_MB"] = peak;
    state.counters["raw_MB"] = kRawMB;
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_OpenDocument(benchmark::State& state)
{
    BenchFile(); // written before the timing starts
    double peak = 0;
    double openSeconds = 0;
    double expatSeconds = 0;
    for (auto _ : state) {
        PeakScope scope;
        const double start = CpuSeconds();
        {
            KVDaten data;
            benchmark::DoNotOptimize(LoadDocumentFile(data, BenchFile()));
            peak = std::max(peak, scope.PeakMB());
        }
        openSeconds += CpuSeconds() - start;
        state.PauseTiming();
        const double expatStart = CpuSeconds();
        benchmark::DoNotOptimize(ParseWithExpatOnly(BenchFile()));
        expatSeconds += CpuSeconds() - expatStart;
        state.ResumeTiming();
    }
    state.counters["x_expat"] = expatSeconds > 0 ? openSeconds / expatSeconds : 0;
    state.counters["peak_MB"] = peak;
    state.counters["raw_MB"] = kRawMB;
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_ExpatParseOnly(benchmark::State& state)
{
    BenchFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseWithExpatOnly(BenchFile()));
}
BENCHMARK(BM_ExpatParseOnly)->Unit(benchmark::kMillisecond);

} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}
