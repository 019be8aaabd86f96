// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// CopyUnits: count UTF-16 units from from to to, the two ranges allowed to
/// overlap (as memmove). Up to 16 units (the names and captions of graphs,
/// copied every pass of a value table) go in two moves of the widest block
/// that fits, overlapping where count is not a block's size, every unit read
/// before one is written; more go through the library's copy. The library
/// copy's call and its branches on the size, shared with every other copy of
/// the program, cost more than such a text.
inline void CopyUnits(char16_t* to, const char16_t* from, std::size_t count)
{
    const auto two = [to, from, count](auto block) {
        decltype(block) last;
        std::memcpy(&block, from, sizeof block);
        std::memcpy(&last, from + count - sizeof block / 2, sizeof last);
        std::memcpy(to, &block, sizeof block);
        std::memcpy(to + count - sizeof block / 2, &last, sizeof last);
    };
    using Block16 = uint64_t __attribute__((vector_size(16)));
    if (count > 16)
        std::memmove(to, from, count * sizeof(char16_t));
    else if (count >= 8)
        two(Block16{});
    else if (count >= 4)
        two(uint64_t{});
    else if (count >= 2)
        two(uint32_t{});
    else if (count == 1)
        to[0] = from[0];
}
