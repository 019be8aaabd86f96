// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlParserArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The parser's functions find their arena here: expat passes no context to
// its allocator. Set for the time of each parser's life by its arena.
thread_local KVXmlParserArena* t_arena = nullptr;

constexpr size_t kAlignment = 8;

void* ArenaMalloc(size_t size)
{
    return t_arena->Allocate(size);
}

void* ArenaRealloc(void* block, size_t size)
{
    return t_arena->Reallocate(block, size);
}

void ArenaFree(void* block)
{
    t_arena->Free(block);
}

} // namespace

KVXmlParserArena::KVXmlParserArena()
    : m_suite{ArenaMalloc, ArenaRealloc, ArenaFree}
    , m_previous(t_arena)
{
    t_arena = this;
}

KVXmlParserArena::~KVXmlParserArena()
{
    for (uintptr_t chunk : m_chunks)
        std::free(reinterpret_cast<void*>(chunk));
    t_arena = m_previous;
}

bool KVXmlParserArena::IsSmall(const void* block) const
{
    const uintptr_t chunk = reinterpret_cast<uintptr_t>(block) & ~(kChunkSize - 1);
    return std::binary_search(m_chunks.begin(), m_chunks.end(), chunk);
}

void* KVXmlParserArena::AllocateSmall(size_t size)
{
    size = (std::max<size_t>(size, 1) + kAlignment - 1) & ~(kAlignment - 1);
    if (static_cast<size_t>(m_end - m_next) < size) {
        void* chunk = std::aligned_alloc(kChunkSize, kChunkSize);
        if (!chunk)
            return nullptr;
        const uintptr_t address = reinterpret_cast<uintptr_t>(chunk);
        try {
            m_chunks.insert(std::upper_bound(m_chunks.begin(), m_chunks.end(), address), address);
        } catch (...) {
            std::free(chunk);
            return nullptr;
        }
        m_next = static_cast<char*>(chunk);
        m_end = m_next + kChunkSize;
    }
    void* block = m_next;
    m_next += size;
    return block;
}

void* KVXmlParserArena::Allocate(size_t size)
{
    if (size <= kSmallBlock)
        return AllocateSmall(size);
    return std::malloc(size);
}

void* KVXmlParserArena::Reallocate(void* block, size_t size)
{
    if (!block)
        return Allocate(size);
    if (!IsSmall(block))
        return std::realloc(block, size); // stays with the C library, whatever its size
    void* grown = Allocate(size);
    if (grown) {
        // The old size is not kept: copy what the new block takes, as far
        // as the old block's chunk reaches (the bytes behind the old block
        // are the chunk's own, copying them is harmless; the two blocks may
        // lie in one chunk, so the ranges may overlap).
        const uintptr_t chunkEnd = (reinterpret_cast<uintptr_t>(block) & ~(kChunkSize - 1)) + kChunkSize;
        std::memmove(grown, block, std::min(size, static_cast<size_t>(chunkEnd - reinterpret_cast<uintptr_t>(block))));
    }
    return grown;
}

void KVXmlParserArena::Free(void* block)
{
    if (block && !IsSmall(block))
        std::free(block);
}
