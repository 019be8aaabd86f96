// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a run of graph blocks, as a paste or drop does;
// every block read must write back to the same length and read again to
// the same graph.
#include "diagram/GraphDataObj.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0;
    while (offset < size) {
        GraphDataObj g;
        const size_t length = g.Unflatten(data + offset, size - offset);
        if (length == 0)
            break;
        std::vector<uint8_t> again;
        if (g.Flatten(again) != length)
            std::abort();
        GraphDataObj back;
        if (back.Unflatten(again.data(), again.size()) != length || back.Points() != g.Points())
            std::abort();
        offset += length;
    }
    return 0;
}
