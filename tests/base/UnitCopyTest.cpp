// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UnitCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Every count up to past the library's copy, forwards and backwards into
// the same units (by up to the block sizes) and apart: what memmove gives,
// and nothing outside the count written.
TEST(UnitCopy, CopiesAsMemmoveDoes)
{
    constexpr int kRoom = 64;
    for (size_t count = 0; count <= 40; ++count) {
        for (int shift : {-17, -9, -8, -5, -3, -1, 0, 1, 2, 3, 5, 8, 9, 17, 100}) {
            std::vector<char16_t> got(3 * kRoom), expected(3 * kRoom);
            for (size_t i = 0; i < got.size(); ++i)
                got[i] = expected[i] = static_cast<char16_t>(0x100 + i);
            const size_t from = kRoom;
            // Apart: into the last third.
            const size_t to = shift == 100 ? 2 * kRoom : static_cast<size_t>(static_cast<int>(from) + shift);
            CopyUnits(got.data() + to, got.data() + from, count);
            std::memmove(expected.data() + to, expected.data() + from, count * sizeof(char16_t));
            EXPECT_EQ(got, expected) << count << " " << shift;
        }
    }
}
