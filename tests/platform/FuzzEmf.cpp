// SPDX-License-Identifier: GPL-3.0-or-later
// Metafile validation and the record walk of playback, on any bytes. Drawing
// goes to a sink that only checks what it is given, so no display is needed.
#include "platform/KVEmfInterpreter.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVPackedDib.h"

#include <cstdlib>

namespace {

class CheckingSink : public KVEmfSink {
public:
    void Polygon(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { Touch(p); }
    void PolyPolygon(const std::vector<std::vector<KVEmfPoint>>& polygons, const KVEmfState&) override
    {
        for (const auto& p : polygons)
            Touch(p);
    }
    void Polyline(const std::vector<KVEmfPoint>& p, const KVEmfState&) override { Touch(p); }
    void Rectangle(int, int, int, int, const KVEmfState&) override { }
    void Ellipse(int, int, int, int, const KVEmfState&) override { }
    void RoundRect(int, int, int, int, int, int, const KVEmfState&) override { }
    void Text(const std::u16string& text, int, int, const std::vector<int>& offsets, const KVEmfState& s) override
    {
        // The spacing is either absent or one entry per unit and the end.
        if (!offsets.empty() && offsets.size() != text.size() + 1)
            abort();
        m_Sum += text.size() + s.font.face.size() + offsets.size();
    }
    void Pixel(int, int, uint32_t) override { }
    void Bitmap(const KVPackedDib& b, int, int, int, int) override { m_Sum += b.ToRgb().size(); }
    void Clip(const KVEmfRegion* region) override
    {
        if (region == nullptr)
            return;
        // The clip's rectangles are disjoint and never empty.
        const auto& rects = region->Rects();
        if (rects.size() > KVEmfRegion::kMaxRects)
            abort();
        for (size_t i = 0; i < rects.size() && i < 64; ++i) {
            if (rects[i].IsEmpty())
                abort();
            for (size_t k = i + 1; k < rects.size() && k < 64; ++k)
                if (rects[i].left < rects[k].right && rects[k].left < rects[i].right &&
                    rects[i].top < rects[k].bottom && rects[k].top < rects[i].bottom)
                    abort();
        }
    }

private:
    void Touch(const std::vector<KVEmfPoint>& p)
    {
        for (const auto& pt : p)
            m_Sum += static_cast<size_t>(pt.x) ^ static_cast<size_t>(pt.y);
    }
    size_t m_Sum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto metafile = KVEnhMetaFile::FromBytes(data, size);
    if (!metafile)
        return 0;
    // Valid bytes stay verbatim and validate again.
    const auto again = KVEnhMetaFile::FromBytes(metafile->Bytes().data(), metafile->Bytes().size());
    if (!again || again->Bytes() != metafile->Bytes())
        abort();
    int w = 0, h = 0;
    metafile->NaturalSize(96, w, h);
    CheckingSink sink;
    KVEmfInterpreter::Play(*metafile, sink, 0, 0, 320, 200);
    KVEmfInterpreter::Play(*metafile, sink, -5, 7, 1, 3);
    return 0;
}
