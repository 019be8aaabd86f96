// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

/// BitArrObj: a growable set of small non-negative integers (summand
/// numbers, level numbers), bit i in byte i/8, least significant first. It
/// doubles as a binary counter: Increment steps through all subsets in
/// order, and its top follows the highest bit reached.
class BitArrObj {
public:
    /// One zero byte, top 0, count 0.
    BitArrObj() = default;
    virtual ~BitArrObj() = default;
    BitArrObj(const BitArrObj& other);
    BitArrObj& operator=(const BitArrObj& other) = default;

    bool Test(uint32_t index) const;
    /// Sets a clear bit: top rises to index when higher, count grows.
    void Set(uint32_t index);
    /// Clears a set bit: count falls; at a non-zero top the top moves down
    /// to the highest set bit below it.
    void Clear(uint32_t index);

    /// Adds 1 to the bytes read as one little-endian number (a carry out of
    /// the last byte appends one); top grows by 1 when the bit above it is
    /// now set. The count is stale afterwards (0).
    void Increment();
    /// Or-s other into this one; bytes from other's length on become 0.
    /// top := other's top when larger or when forceTop is set.
    void OrAssign(const BitArrObj& other, bool forceTop);
    /// top := n, then lowered while it is not 0 and its bit is clear.
    void LowerTop(uint32_t n);
    /// Counts the set bits from from to to inclusive (to -1: up to top),
    /// stores the number as the count and returns it.
    uint32_t CountRange(uint32_t from, int64_t to = -1);
    /// The first index from from up to top set in both, or -1.
    int64_t FirstCommon(const BitArrObj& other, uint32_t from) const;
    /// The number of indices from from up to top set in both.
    uint32_t CountCommon(const BitArrObj& other, uint32_t from) const;
    /// True when both agree on every index from 0 to the larger top.
    bool Equals(const BitArrObj& other) const;

    uint32_t Top() const { return m_top; }
    /// The number of set bits as last counted or maintained.
    uint32_t Count() const { return m_count; }

private:
    std::vector<uint8_t> m_bytes = std::vector<uint8_t>(1, 0);
    uint32_t m_top = 0;
    uint32_t m_count = 0;
};
