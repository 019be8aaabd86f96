// SPDX-License-Identifier: GPL-3.0-or-later
// Imports arbitrary text as pasted graph text (the first byte picks the
// switches); a successful import gives graphs of at least two points, and
// their graph text reads back.
#include "diagram/GraphManagerObj.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t switches = data[0];
    std::u16string text;
    for (size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    // Mostly plain characters, so numbers and separators come up often.
    if (switches & 0x80) {
        for (char16_t& c : text)
            c = u" \t,;.-+0123456789eEKmu\r\nab"[c % 27];
    }
    GraphManagerObj list;
    const NumListFormat format((switches & 0x40) ? u";" : u",", (switches & 0x40) ? u"," : u".", 2);
    const bool ok = list.ImportText(nullptr, text.c_str(), switches & 1, true, false, true, switches & 2, switches & 4,
                                    &format, switches & 8, 1 + (switches >> 4) % 3, switches & 0x10, switches & 0x20);
    if (!ok) {
        if (list.HasGraphs())
            std::abort();
        return 0;
    }
    for (const GraphDataObj& g : list.Graphs()) {
        if (g.Points() < 2)
            std::abort();
    }
    RVPStr out;
    list.ExportText(nullptr, &out, false, true, false, true);
    GraphManagerObj back;
    if (!back.ImportText(nullptr, out.Buffer(), false, true, false, true, true, false, nullptr, true, 1, true, true))
        std::abort();
    if (back.CurrentGraph().Points() != list.CurrentGraph().Points())
        std::abort();
    return 0;
}
