// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a run of graph blocks, as a paste or drop does
// (GraphBlockReader); every block read must lie inside the data, write back
// to the same length and read again to the same graph.
#include "diagram/GraphBlockReader.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GraphBlockReader reader(data, size);
    size_t offset = 0;
    GraphDataObj g;
    while (reader.Next(g) == GraphBlockReader::Result::kGraph) {
        const size_t length = reader.Position() - offset;
        if (reader.Position() > size || length != g.BlockLength())
            std::abort();
        std::vector<uint8_t> again;
        if (g.Flatten(again) != length || !GraphBlockReader::IsValidBlock(again.data(), again.size()))
            std::abort();
        GraphDataObj back;
        if (back.Unflatten(again.data(), again.size()) != length || back.Points() != g.Points())
            std::abort();
        offset = reader.Position();
    }
    return 0;
}
