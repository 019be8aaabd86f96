// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving documents of three shapes at about 1, 10 and 100 MB:
// graph-heavy (a few large graphs), mixed (function lines, graphs of some
// thousand points, labels) and element-dense (many small elements, small
// graphs with tiny base64 sections). Four benchmarks for each shape and
// size, run as repetitions in random interleaving:
//   open     processor time of LoadDocumentFile, and the most heap (every
//            allocation, malloc as well as new) it held beyond what it
//            started with;
//   expat    processor time of expat's bare parse of the same file;
//   save     wall time of SaveDocumentFile;
//   write    wall time of writing the same bytes with a plain buffered
//            stream and the same final flush to the disk;
//   replace  wall time of the same bytes written in one piece through the
//            save's safe replacement (temporary file, flush to the disk,
//            rename): what the save pays besides making the bytes.
// The table at the end compares the best repetition of each side: the open
// beside expat (x_expat), its peak heap beside the file size (x_file) and
// the save beside the plain write (x_write). Aims: 2 for each. x_replace,
// the save beside the replacement, has no aim.
//
//   document_bench [sizes in MB, default 1 10 100] [--rounds=N] [--shape=graph|mixed|dense]
//                  [--separators=comma] [benchmark options]
// --rounds sets the repetitions of each benchmark (default 3).
// --separators=comma makes, opens and saves the documents with the list
// separator ";" and the decimal comma, so that every function line with a
// number is converted on open and twice on save; without it the separators
// are the stored ones.
#include "RateReporter.h"
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"
#include "document/KVSafeFileWriter.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// Every allocation of the process is counted: the document's texts live in
// malloc'ed buffers, which counting new alone would miss.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_realloc(void* p, size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<size_t> g_Current{0};
std::atomic<size_t> g_Peak{0};

void* Counted(void* p)
{
    if (p) {
        const size_t now = g_Current += malloc_usable_size(p);
        size_t peak = g_Peak.load(std::memory_order_relaxed);
        while (now > peak && !g_Peak.compare_exchange_weak(peak, now)) { }
    }
    return p;
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    return Counted(__libc_malloc(size));
}
void free(void* p)
{
    if (p)
        g_Current -= malloc_usable_size(p);
    __libc_free(p);
}
void* calloc(size_t count, size_t size)
{
    return Counted(__libc_calloc(count, size));
}
void* realloc(void* p, size_t size)
{
    const size_t old = p ? malloc_usable_size(p) : 0;
    void* grown = __libc_realloc(p, size);
    if (grown || size == 0)
        g_Current -= old; // the old block is gone (moved, or freed by a size of 0)
    return Counted(grown);
}
void* memalign(size_t alignment, size_t size)
{
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* p = Counted(__libc_memalign(alignment, size));
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

enum class Shape { Graph, Mixed, Dense };

// The number format of the user whose documents are made, opened and saved.
NumListFormat g_Separators = DefaultNumListFormat;

const char* ShapeName(Shape shape)
{
    switch (shape) {
    case Shape::Graph:
        return "graph-heavy";
    case Shape::Mixed:
        return "mixed";
    case Shape::Dense:
        return "element-dense";
    }
    return "";
}

void AddGraph(DiagDataObj& diagram, uint32_t points, int seed)
{
    DatFeldObj& graphs = diagram.m_Graphs.Graphs();
    graphs.Add();
    GraphDataObj& graph = graphs.Current();
    graph.SetCount(points);
    for (uint32_t i = 0; i < points; ++i) {
        graph.XData()[i] = i * 0.001 + seed;
        graph.YData()[i] = Cpx(std::sin(i * 0.001 + seed), std::cos(i * 0.002));
    }
}

void AddLines(KVDaten& data, int lines)
{
    for (int i = 0; i < lines; ++i) {
        data.m_FunctionList->Add();
        RVPStr text(u"[f");
        text.AppendInt(data.m_FunctionList->Count());
        text.Append(u"] = sin(x)*2");
        text.Append(g_Separators.m_DecimalSeparator.Buffer());
        text.Append(u"5+");
        text.AppendInt(i);
        data.m_FunctionList->Current().m_expression = text;
    }
}

void AddLabels(DiagDataObj& diagram, int labels)
{
    for (int i = 0; i < labels; ++i) {
        diagram.m_Labels.Add();
        diagram.m_Labels.Current().m_Label = u"U = 5 V";
        diagram.m_Labels.Current().m_XPos = i;
    }
}

// A document of about mb megabytes (the writer decides the exact size).
void Build(KVDaten& data, Shape shape, double mb)
{
    switch (shape) {
    case Shape::Graph: {
        // 32 bytes of base64 a point; graphs of up to 100,000 points.
        const long points = static_cast<long>(mb * 1e6 / 32.5);
        for (long left = points, n = 0; left > 0; left -= 100000, ++n) {
            data.m_DiagramList->Add();
            AddGraph(data.m_DiagramList->Current(), static_cast<uint32_t>(std::min(left, 100000L)), int(n));
        }
        break;
    }
    case Shape::Mixed: {
        // Per megabyte about 430 function lines, 14 graphs of 1,800 points
        // and 115 labels, in diagrams of 7 graphs.
        const int units = std::max(1, static_cast<int>(mb * 2 + 0.5));
        for (int u = 0; u < units; ++u) {
            AddLines(data, 215);
            data.m_DiagramList->Add();
            DiagDataObj& diagram = data.m_DiagramList->Current();
            for (int g = 0; g < 7; ++g)
                AddGraph(diagram, 1800, u * 7 + g);
            AddLabels(diagram, 57);
        }
        break;
    }
    case Shape::Dense: {
        // Per megabyte about 28,000 elements: function lines, and small
        // graphs of three points each with their own two base64 sections.
        const int units = std::max(1, static_cast<int>(mb * 10 + 0.5));
        for (int u = 0; u < units; ++u) {
            AddLines(data, 1200);
            data.m_DiagramList->Add();
            DiagDataObj& diagram = data.m_DiagramList->Current();
            for (int g = 0; g < 60; ++g)
                AddGraph(diagram, 3, u * 60 + g);
            AddLabels(diagram, 10);
        }
        break;
    }
    }
}

struct Fixture {
    Shape shape;
    double mb;
    std::string file; // the document as the program writes it
    std::string bytes; // its bytes, for the plain write
    double peakMB = 0; // the most any open held
    double heldMB = 0; // what the opened document holds
};

std::string Name(const char* side, const Fixture& f)
{
    char size[32];
    std::snprintf(size, sizeof size, "%g", f.mb);
    return std::string(side) + "/" + ShapeName(f.shape) + "/" + size;
}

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

// The same bytes through a plain buffered stream, flushed to the disk as
// the document writer does.
bool PlainWrite(const std::string& bytes, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Prepare(Fixture& f, int index)
{
    f.file = "/tmp/kv_document_bench_" + std::to_string(getpid()) + "_" + std::to_string(index) + ".rud";
    KVDaten data(g_Separators);
    Build(data, f.shape, f.mb);
    if (SaveDocumentFile(data, f.file, nullptr) != KVSafeFileWriter::Result::Written) {
        std::fprintf(stderr, "cannot write %s\n", f.file.c_str());
        return false;
    }
    f.bytes = FileBytes(f.file);
    return true;
}

void BM_Open(benchmark::State& state, Fixture* f)
{
    for (auto _ : state) {
        const size_t start = g_Current.load();
        g_Peak = start;
        KVDaten data(g_Separators);
        if (LoadDocumentFile(data, f->file) != KVLoadResult::Loaded)
            state.SkipWithError("open failed");
        f->peakMB = std::max(f->peakMB, (g_Peak.load() - start) / 1e6);
        f->heldMB = (g_Current.load() - start) / 1e6;
        state.PauseTiming(); // freeing the document is no part of the open
        data.ResetToNew();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f->bytes.size()));
}

void BM_Expat(benchmark::State& state, Fixture* f)
{
    for (auto _ : state)
        if (!ParseWithExpatOnly(f->file))
            state.SkipWithError("parse failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f->bytes.size()));
}

void BM_Save(benchmark::State& state, Fixture* f)
{
    KVDaten data(g_Separators);
    LoadDocumentFile(data, f->file);
    const std::string saved = f->file + ".saved";
    for (auto _ : state)
        if (SaveDocumentFile(data, saved, nullptr) != KVSafeFileWriter::Result::Written)
            state.SkipWithError("save failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f->bytes.size()));
    std::remove(saved.c_str());
}

void BM_Replace(benchmark::State& state, Fixture* f)
{
    const std::string replaced = f->file + ".replaced";
    const auto write = [&](std::ostream& out) {
        out.write(f->bytes.data(), static_cast<std::streamsize>(f->bytes.size()));
        return true;
    };
    for (auto _ : state)
        if (KVSafeFileWriter::Write(replaced, write) != KVSafeFileWriter::Result::Written)
            state.SkipWithError("replace failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f->bytes.size()));
    std::remove(replaced.c_str());
}

void BM_Write(benchmark::State& state, Fixture* f)
{
    const std::string plain = f->file + ".plain";
    for (auto _ : state)
        if (!PlainWrite(f->bytes, plain))
            state.SkipWithError("write failed");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f->bytes.size()));
    std::remove(plain.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<double> sizes;
    int rounds = 3;
    std::vector<Shape> shapes = {Shape::Graph, Shape::Mixed, Shape::Dense};
    std::vector<char*> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--shape=", 8) == 0) {
            const std::string name = argv[i] + 8;
            shapes = {name == "graph" ? Shape::Graph : name == "mixed" ? Shape::Mixed : Shape::Dense};
        } else if (std::strcmp(argv[i], "--separators=comma") == 0) {
            g_Separators = NumListFormat(u";", u",", 2);
        } else if (std::strncmp(argv[i], "--", 2) == 0) {
            rest.push_back(argv[i]); // the benchmark library's own
        } else {
            sizes.push_back(std::atof(argv[i]));
        }
    }
    if (sizes.empty())
        sizes = {1, 10, 100};
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(rounds);
    rest.push_back(repetitions.data());

    std::vector<Fixture> fixtures;
    for (double mb : sizes)
        for (Shape shape : shapes)
            fixtures.push_back({shape, mb, {}, {}});
    for (size_t i = 0; i < fixtures.size(); ++i) {
        Fixture& f = fixtures[i];
        if (!Prepare(f, static_cast<int>(i)))
            return 1;
        // One operation per repetition: a repetition of a large document
        // takes long enough by itself.
        benchmark::RegisterBenchmark(Name("open", f).c_str(), BM_Open, &f)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("expat", f).c_str(), BM_Expat, &f)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("save", f).c_str(), BM_Save, &f)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("write", f).c_str(), BM_Write, &f)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("replace", f).c_str(), BM_Replace, &f)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    int restArgc = static_cast<int>(rest.size());
    rest.push_back(nullptr);
    ComparingArguments arguments(restArgc, rest.data());
    benchmark::Initialize(arguments.Argc(), arguments.Argv());
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-14s %8s | %9s %9s %7s | %8s %8s %6s | %9s %9s %7s | %10s %9s\n", "shape", "file MB", "open ms",
                "expat ms", "x_expat", "peak MB", "held MB", "x_file", "save ms", "write ms", "x_write", "replace ms",
                "x_replace");
    for (const Fixture& f : fixtures) {
        const double mb = f.bytes.size() / 1e6;
        // Best rate of each side, as the time of one operation.
        auto ms = [&](const char* side) {
            // The library adds the iteration count and the time kind to the name.
            const std::string name = Name(side, f) + "/";
            double rate = 0;
            for (const auto& [run, best] : reporter.m_rates)
                if (run.compare(0, name.size(), name) == 0)
                    rate = best;
            return rate > 0 ? f.bytes.size() / rate * 1e3 : 0.0;
        };
        const double open = ms("open"), expat = ms("expat"), save = ms("save"), write = ms("write");
        const double replace = ms("replace");
        std::printf("%-14s %8.1f | %9.1f %9.1f %7.2f | %8.1f %8.1f %6.2f | %9.1f %9.1f %7.2f | %10.1f %9.2f\n",
                    ShapeName(f.shape), mb, open, expat, expat > 0 ? open / expat : 0.0, f.peakMB, f.heldMB,
                    f.peakMB / mb, save, write, write > 0 ? save / write : 0.0, replace,
                    replace > 0 ? save / replace : 0.0);
    }
    benchmark::Shutdown();
    for (const Fixture& f : fixtures)
        std::remove(f.file.c_str());
    return 0;
}
