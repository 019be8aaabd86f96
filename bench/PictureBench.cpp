// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures are validated when a document is read and walked on every paint.
#include "platform/KVEmfInterpreter.h"
#include "platform/KVEmfRecords.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace KVLittleEndian;

// A metafile of n rectangles and polylines, as a diagram picture holds.
std::vector<uint8_t> ManyRecords(int n)
{
    std::vector<uint8_t> out(88, 0);
    SetU32(out, 0, KVEmf::kHeader);
    SetU32(out, 4, 88);
    SetU32(out, 32, 2540 * 4);
    SetU32(out, 36, 2540 * 3);
    SetU32(out, 40, KVEmf::kSignature);
    SetU32(out, 56, 4);
    SetU32(out, 72, 960);
    SetU32(out, 76, 960);
    SetU32(out, 80, 254);
    SetU32(out, 84, 254);
    for (int i = 0; i < n; ++i) {
        for (uint32_t v : {uint32_t(KVEmf::kRectangle), 24u, uint32_t(i % 300), 5u, uint32_t(i % 300 + 20), 40u})
            PutU32(out, v);
        for (uint32_t v : {uint32_t(KVEmf::kPolyline16), 40u, 0u, 0u, 0u, 0u, 3u})
            PutU32(out, v);
        for (int p = 0; p < 3; ++p)
            PutU32(out, static_cast<uint32_t>((i + p) % 384) | (static_cast<uint32_t>(p * 50) << 16));
    }
    for (uint32_t v : {uint32_t(KVEmf::kEof), 20u, 0u, 16u, 20u})
        PutU32(out, v);
    SetU32(out, 48, static_cast<uint32_t>(out.size()));
    return out;
}

class NullSink : public KVEmfSink {
public:
    void Polygon(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { benchmark::DoNotOptimize(p.data()); }
    void Polyline(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { benchmark::DoNotOptimize(p.data()); }
    void Rectangle(int, int, int, int, const KVEmfState&) override {}
    void Ellipse(int, int, int, int, const KVEmfState&) override {}
    void RoundRect(int, int, int, int, int, int, const KVEmfState&) override {}
    void Text(const std::u16string&, int, int, const KVEmfState&) override {}
    void Pixel(int, int, uint32_t) override {}
    void Bitmap(const KVPackedDib&, int, int, int, int) override {}
};

void BM_MetafileValidate(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManyRecords(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(KVEnhMetaFile::FromBytes(bytes.data(), bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_MetafileValidate)->Arg(1000)->Arg(20000);

void BM_MetafileWalk(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = ManyRecords(static_cast<int>(state.range(0)));
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    NullSink sink;
    for (auto _ : state)
        KVEmfInterpreter::Play(*metafile, sink, 0, 0, 800, 600);
}
BENCHMARK(BM_MetafileWalk)->Arg(1000)->Arg(20000);

void BM_PackedDibDecode(benchmark::State& state)
{
    std::vector<uint8_t> rgb(1024 * 768 * 3, 77);
    const std::vector<uint8_t> packed = KVPackedDib::FromRgb(1024, 768, rgb.data()).Write();
    for (auto _ : state) {
        const auto dib = KVPackedDib::Parse(packed.data(), packed.size());
        benchmark::DoNotOptimize(dib->ToRgb());
    }
}
BENCHMARK(BM_PackedDibDecode);

} // namespace

BENCHMARK_MAIN();
