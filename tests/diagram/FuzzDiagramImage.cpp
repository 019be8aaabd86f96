// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a pasted diagram image: every setting that comes
// in must lie in the working ranges, and the axes it leaves must be usable.
#include "diagram/AxisRanges.h"
#include "diagram/DiagDataObj.h"
#include "diagram/DiagramImage.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> image(data, data + size);
    if (image.size() < DiagramImage::kSize)
        image.resize(DiagramImage::kSize, 0);
    DiagDataObj d;
    if (!DiagramImage::Read(image.data(), image.size(), d))
        std::abort();
    for (const PlotRec* p : {&d.m_Plot0, &d.m_Plot1}) {
        if (p->m_XCursor > 4 || p->m_YCursor > 4 || p->m_Conversion > 8 || p->m_NumDigits < 1 || p->m_NumDigits > 10)
            std::abort();
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            for (const AchsenRec* a : {&p->m_XAxes[i], &p->m_YAxes[i]}) {
                if ((i == 0 || a->IsShown()) && !IsValidAxisRange(*p, *a))
                    std::abort();
            }
        }
    }
    if (d.m_Points < 2 || d.m_Points > EinstData::kMaxPoints || d.m_Hi.m_Mode < 0 || d.m_Hi.m_Mode > 5)
        std::abort();
    // Written again, the image reads back to the same bytes.
    const std::vector<uint8_t> again = DiagramImage::Write(d);
    DiagDataObj back;
    DiagramImage::Read(again.data(), again.size(), back);
    if (DiagramImage::Write(back) != again)
        std::abort();
    return 0;
}
