// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

/// KVByteBuffer: bytes gathered for a file. Unlike a string it never fills
/// room it is about to overwrite: a writer asks for room (Room), writes
/// into it through a pointer, in steps of fixed size where that is quicker
/// even if a step runs past what it keeps, and then marks where the kept
/// bytes end (SetEnd).
class KVByteBuffer {
public:
    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const { return m_capacity; }
    const char* Data() const { return m_data.get(); }
    char* Data() { return m_data.get(); }
    std::string_view View() const { return {m_data.get(), m_size}; }

    /// Room for at least n bytes past the end; what is written there is not
    /// kept until SetEnd. The pointer stays valid until the next call that
    /// may grow the buffer.
    char* Room(std::size_t n)
    {
        if (m_capacity - m_size < n)
            Grow(m_size + n);
        return m_data.get() + m_size;
    }
    /// The kept bytes end at end, a pointer into the room given last.
    void SetEnd(const char* end) { m_size = static_cast<std::size_t>(end - m_data.get()); }

    void Append(const char* bytes, std::size_t n)
    {
        char* out = Room(n);
        if (n > 0)
            std::memcpy(out, bytes, n);
        m_size += n;
    }
    void Append(std::string_view bytes) { Append(bytes.data(), bytes.size()); }
    void Push(char c)
    {
        *Room(1) = c;
        ++m_size;
    }
    /// Drops the bytes from size on.
    void Truncate(std::size_t size) { m_size = std::min(size, m_size); }
    void Clear() { m_size = 0; }
    /// Capacity of at least n bytes, the kept bytes unchanged.
    void Reserve(std::size_t n)
    {
        if (n > m_capacity)
            Reallocate(n);
    }
    /// Exchanges bytes and room with other.
    void Swap(KVByteBuffer& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }

private:
    void Grow(std::size_t needed) { Reallocate(std::max(needed, 2 * m_capacity)); }
    void Reallocate(std::size_t capacity)
    {
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};
