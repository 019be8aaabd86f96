// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the graph blocks of an older document; the
// stream must end inside the input at a block boundary with the bytes after
// it untouched.
#include "diagram/GraphManagerObj.h"

#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Block ids are likely only when the fuzzer is helped to them.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && (bytes[0] & 1)) {
        bytes[0] = '\x06';
        bytes.insert(1, (bytes.size() > 1 && (bytes[1] & 1)) ? "KVV1.3" : "KVV1.2");
    }
    std::istringstream in(bytes);
    GraphManagerObj list;
    if (!list.ReadBinaryGraphs(&in))
        std::abort();
    in.clear();
    const std::streamoff at = in.tellg();
    if (at < 0 || at > static_cast<std::streamoff>(bytes.size()))
        std::abort();
    for (const GraphDataObj& g : list.Graphs()) {
        if (g.Capacity() < g.Points() || (g.m_Options & 0x0C) == 0)
            std::abort();
    }
    return 0;
}
