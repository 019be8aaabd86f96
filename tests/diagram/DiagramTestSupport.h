// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/GraphDataObj.h"

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace diagtest {

/// The bytes of a file in tests/data/diagram.
inline std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(std::string(KV_TEST_DATA_DIR) + "/diagram/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A graph with the given points (x, re, im).
inline GraphDataObj MakeGraph(const char16_t* name, std::initializer_list<std::pair<double, Cpx>> points)
{
    GraphDataObj g;
    g.SetName(name);
    g.SetCount(static_cast<uint32_t>(points.size()));
    uint32_t i = 0;
    for (const auto& [x, y] : points) {
        g.XData()[i] = x;
        g.YData()[i] = y;
        ++i;
    }
    return g;
}

} // namespace diagtest
