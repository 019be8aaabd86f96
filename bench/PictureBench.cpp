// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are validated when a document is read and walked on every paint.
#include "platform/KVEmfInterpreter.h"
#include "platform/KVEmfRecords.h"
#include "platform/KVEmfWriter.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVPackedDib.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A metafile of n rectangles and polylines, as a diagram picture holds.
std::vector<uint8_t> ManyRecords(int n)
{
    KVEmfWriter writer;
    for (int i = 0; i < n; ++i) {
        // Left edges run from 0 to 299 and then start over, so any n keeps the boxes between 0 and
        // 319.
        writer.Box(KVEmf::kRectangle, i % 300, 5, i % 300 + 20, 40);
        std::vector<int32_t> xs, ys;
        for (int p = 0; p < 3; ++p) {
            // Wraps each x below 384; for i = 382 the three points lie at 382, 383 and 0.
            xs.push_back((i + p) % 384);
            ys.push_back(p * 50);
        }
        writer.Poly(KVEmf::kPolyline, KVEmf::kPolyline16, xs, ys);
    }
    KVEmfWriter::Header header;
    // The frame is in hundredths of a millimetre, 2540 to the inch: 4 by 3 inches.
    header.frame = {0, 0, 2540 * 4, 2540 * 3};
    header.handles = 4;
    return writer.Finish(header);
}

// Receives what the interpreter plays and draws nothing, so a walk measures the interpreter and
// the calls into the sink. Passing the point arrays to DoNotOptimize keeps the compiler from
// dropping the work that fills them.
class NullSink : public KVEmfSink {
public:
    void Polygon(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { benchmark::DoNotOptimize(p.data()); }
    void PolyPolygon(const std::vector<std::vector<KVEmfPoint>>& p, const KVEmfState&) override
    {
        benchmark::DoNotOptimize(p.data());
    }
    void Polyline(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { benchmark::DoNotOptimize(p.data()); }
    void Rectangle(int, int, int, int, const KVEmfState&) override { }
    void Ellipse(int, int, int, int, const KVEmfState&) override { }
    void RoundRect(int, int, int, int, int, int, const KVEmfState&) override { }
    void Text(const std::u16string&, int, int, const std::vector<int>&, const KVEmfState&) override { }
    void Pixel(int, int, uint32_t) override { }
    void Bitmap(const KVPackedDib&, int, int, int, int) override { }
    void Clip(const KVEmfRegion*) override { }
};

void BM_MetafileValidate(benchmark::State& state)
{
    // Each step of ManyRecords writes a box and a polyline, so an argument of 1000 means 2,000
    // drawing records.
    const std::vector<uint8_t> bytes = ManyRecords(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KVEnhMetaFile::FromBytes(bytes.data(), bytes.size()));
    // Reporting bytes per second makes the two picture sizes directly comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MetafileValidate)->Arg(1000)->Arg(20000);

void BM_MetafileWalk(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManyRecords(static_cast<int>(state.range(0)));
    // Read once before the loop, so validation stays out of the walk's time.
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    NullSink sink;
    for (auto _ : state)
        KVEmfInterpreter::Play(*metafile, sink, 0, 0, 800, 600);
}
BENCHMARK(BM_MetafileWalk)->Arg(1000)->Arg(20000);

void BM_PackedDibDecode(benchmark::State& state)
{
    // Three bytes per pixel, all of one value, 2,359,296 bytes in total.
    std::vector<uint8_t> rgb(1024 * 768 * 3, 77);
    const std::vector<uint8_t> packed = KVPackedDib::FromRgb(1024, 768, rgb.data()).Write();
    for (auto _ : state) {
        // Parsing and the conversion to RGB are timed together; packing the picture above is not.
        const auto dib = KVPackedDib::Parse(packed.data(), packed.size());
        benchmark::DoNotOptimize(dib->ToRgb());
    }
}
BENCHMARK(BM_PackedDibDecode);

} // namespace

// Defines main, so this cannot be linked into one program with a benchmark that has its own.
BENCHMARK_MAIN();
