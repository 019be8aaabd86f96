// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/BitArrObj.h"

#include <algorithm>

// Stores a set of small numbers as bits, with the highest member and the member count kept beside
// them. Set and Clear keep both up to date, while Increment and OrAssign reset the count to 0
// until CountRange counts again. Copy construction goes through OrAssign and so starts with count
// 0, whereas assignment copies the count.
BitArrObj::BitArrObj(const BitArrObj& other)
{
    OrAssign(other, true);
}

bool BitArrObj::Test(uint32_t index) const
{
    const uint32_t byte = index / 8;
    // An index beyond the stored bytes reads as clear, so callers need no range check.
    return byte < m_bytes.size() && (m_bytes[byte] >> (index % 8) & 1) != 0;
}

void BitArrObj::Set(uint32_t index)
{
    if (Test(index))
        return;
    const uint32_t byte = index / 8;
    if (byte >= m_bytes.size())
        m_bytes.resize(byte + 1, 0);
    m_bytes[byte] = static_cast<uint8_t>(m_bytes[byte] | 1u << (index % 8));
    m_top = std::max(m_top, index);
    ++m_count;
}

void BitArrObj::Clear(uint32_t index)
{
    if (!Test(index))
        return;
    m_bytes[index / 8] = static_cast<uint8_t>(m_bytes[index / 8] & ~(1u << (index % 8)));
    // The count may be 0 here although bits are set, after Increment or OrAssign; the test keeps
    // it from wrapping round.
    if (m_count > 0)
        --m_count;
    if (index == m_top && m_top != 0)
        LowerTop(index - 1);
}

void BitArrObj::Increment()
{
    size_t i = 0;
    for (; i < m_bytes.size(); ++i) {
        // A byte that wraps to 0 carries into the next: FF 00 becomes 00 01.
        if (++m_bytes[i] != 0)
            break;
    }
    if (i == m_bytes.size())
        m_bytes.push_back(1);
    // Adding 1 raises the highest bit by one place at most, as from 0111 (top 2) to 1000 (top 3),
    // so one test is enough if top was right before.
    if (Test(m_top + 1))
        ++m_top;
    m_count = 0;
}

void BitArrObj::OrAssign(const BitArrObj& other, bool forceTop)
{
    if (other.m_top > m_top || forceTop)
        m_top = other.m_top;
    if (m_bytes.size() < other.m_bytes.size())
        m_bytes.resize(other.m_bytes.size() + 1, 0);
    for (size_t i = 0; i < m_bytes.size(); ++i)
        m_bytes[i] = i < other.m_bytes.size() ? static_cast<uint8_t>(m_bytes[i] | other.m_bytes[i]) : 0;
    m_count = 0;
}

void BitArrObj::LowerTop(uint32_t n)
{
    m_top = n;
    // Stops at 0 without testing it: top 0 stands for the empty set as well as for the set holding
    // only 0.
    while (m_top != 0 && !Test(m_top))
        --m_top;
}

uint32_t BitArrObj::CountRange(uint32_t from, int64_t to)
{
    const int64_t last = to < 0 ? m_top : to;
    uint32_t n = 0;
    for (int64_t i = from; i <= last; ++i)
        n += Test(static_cast<uint32_t>(i)) ? 1 : 0;
    m_count = n;
    return n;
}

int64_t BitArrObj::FirstCommon(const BitArrObj& other, uint32_t from) const
{
    for (uint32_t i = from; i <= m_top; ++i) {
        if (Test(i) && other.Test(i))
            return i;
    }
    return -1;
}

uint32_t BitArrObj::CountCommon(const BitArrObj& other, uint32_t from) const
{
    uint32_t n = 0;
    for (uint32_t i = from; i <= m_top; ++i)
        n += Test(i) && other.Test(i) ? 1 : 0;
    return n;
}

bool BitArrObj::Equals(const BitArrObj& other) const
{
    // Running to the larger top finds extra members on either side; differing storage lengths do
    // not matter.
    const uint32_t last = std::max(m_top, other.m_top);
    for (uint32_t i = 0; i <= last; ++i) {
        if (Test(i) != other.Test(i))
            return false;
    }
    return true;
}
