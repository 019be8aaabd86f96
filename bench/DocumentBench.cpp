// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving documents of three shapes at about 1, 10 and 100 MB:
// graph-heavy (a few large graphs), mixed (function lines, graphs of some
// thousand points, labels) and element-dense (many small elements, small
// graphs with tiny base64 sections). For each it prints
//   open     processor time of LoadDocumentFile, beside expat's bare parse
//            of the same file (x_expat), and the most heap the open held
//            beyond what it started with, beside the file size (x_file);
//   save     processor and wall time of SaveDocumentFile, beside writing the
//            same bytes with a plain buffered stream and the same final
//            flush to the disk (x_write).
// Every measurement is repeated (rounds, default 3), the sides interleaved
// in each round, and the best of each side is compared. Aims: open within
// 2x expat and peak under 2x the file; save within 2x the plain write.
//
//   document_bench [sizes in MB, default 1 10 100] [--rounds=N] [--shape=graph|mixed|dense]
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"

#include <expat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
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

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double WallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

enum class Shape { Graph, Mixed, Dense };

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
        text.Append(u"] = sin(x)*2.5+");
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

struct Best {
    double open = 1e30, expat = 1e30, saveCpu = 1e30, saveWall = 1e30, plainWall = 1e30, plainCpu = 1e30;
    double peakMB = 0;
};

void Measure(Shape shape, double mb, int rounds)
{
    const std::string folder = "/tmp";
    const std::string file = folder + "/kv_document_bench_" + std::to_string(getpid()) + ".rud";
    const std::string saved = file + ".saved";
    const std::string plain = file + ".plain";
    double fileMB = 0;
    {
        KVDaten data;
        Build(data, shape, mb);
        if (SaveDocumentFile(data, file, nullptr) != KVSafeFileWriter::Result::Written) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            return;
        }
        struct stat info { };
        ::stat(file.c_str(), &info);
        fileMB = info.st_size / 1e6;
    }
    const std::string bytes = FileBytes(file);
    Best best;
    for (int r = 0; r < rounds; ++r) {
        {
            const size_t start = g_Current.load();
            g_Peak = start;
            const double t0 = CpuSeconds();
            KVDaten data;
            if (LoadDocumentFile(data, file) != KVLoadResult::Loaded)
                std::fprintf(stderr, "open failed\n");
            best.open = std::min(best.open, CpuSeconds() - t0);
            best.peakMB = std::max(best.peakMB, (g_Peak.load() - start) / 1e6);

            const double c0 = CpuSeconds();
            const double w0 = WallSeconds();
            SaveDocumentFile(data, saved, nullptr);
            best.saveCpu = std::min(best.saveCpu, CpuSeconds() - c0);
            best.saveWall = std::min(best.saveWall, WallSeconds() - w0);
        }
        const double e0 = CpuSeconds();
        ParseWithExpatOnly(file);
        best.expat = std::min(best.expat, CpuSeconds() - e0);

        const double p0 = CpuSeconds();
        const double pw0 = WallSeconds();
        PlainWrite(bytes, plain);
        best.plainCpu = std::min(best.plainCpu, CpuSeconds() - p0);
        best.plainWall = std::min(best.plainWall, WallSeconds() - pw0);
    }
    std::printf("%-14s %7.1f MB | open %8.1f ms  expat %7.1f ms  x_expat %5.2f | peak %7.1f MB  x_file %5.2f | "
                "save %8.1f ms (cpu %8.1f)  plain write %7.1f ms (cpu %6.1f)  x_write %5.2f\n",
                ShapeName(shape), fileMB, best.open * 1e3, best.expat * 1e3, best.open / best.expat, best.peakMB,
                best.peakMB / fileMB, best.saveWall * 1e3, best.saveCpu * 1e3, best.plainWall * 1e3,
                best.plainCpu * 1e3, best.saveWall / best.plainWall);
    std::fflush(stdout);
    std::remove(file.c_str());
    std::remove(saved.c_str());
    std::remove(plain.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<double> sizes;
    int rounds = 3;
    std::vector<Shape> shapes = {Shape::Graph, Shape::Mixed, Shape::Dense};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--shape=", 8) == 0) {
            const std::string name = argv[i] + 8;
            shapes = {name == "graph" ? Shape::Graph : name == "mixed" ? Shape::Mixed : Shape::Dense};
        } else {
            sizes.push_back(std::atof(argv[i]));
        }
    }
    if (sizes.empty())
        sizes = {1, 10, 100};
    for (double mb : sizes)
        for (Shape shape : shapes)
            Measure(shape, mb, rounds);
    return 0;
}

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
