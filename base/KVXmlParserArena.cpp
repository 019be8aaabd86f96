// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlParserArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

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
    Recycle();
    t_arena = m_previous;
}

void KVXmlParserArena::Recycle()
{
    for (const Chunk& chunk : m_chunks)
        std::free(reinterpret_cast<void*>(chunk.start));
    m_chunks.clear();
    m_chunkBytes = 0;
    m_nextChunk = kFirstChunk;
    m_next = nullptr;
    m_end = nullptr;
}

const KVXmlParserArena::Chunk* KVXmlParserArena::ChunkOf(const void* block) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(block);
    const auto after = std::upper_bound(m_chunks.begin(), m_chunks.end(), address,
                                        [](uintptr_t a, const Chunk& c) { return a < c.start; });
    if (after == m_chunks.begin())
        return nullptr;
    const Chunk& chunk = *std::prev(after);
    return address < chunk.end ? &chunk : nullptr;
}

void* KVXmlParserArena::AllocateSmall(size_t size)
{
    size = (std::max<size_t>(size, 1) + kAlignment - 1) & ~(kAlignment - 1);
    if (static_cast<size_t>(m_end - m_next) < size) {
        const size_t bytes = m_nextChunk;
        void* chunk = std::malloc(bytes);
        if (!chunk)
            return nullptr;
        const Chunk added{reinterpret_cast<uintptr_t>(chunk), reinterpret_cast<uintptr_t>(chunk) + bytes};
        try {
            m_chunks.insert(std::upper_bound(m_chunks.begin(), m_chunks.end(), added,
                                             [](const Chunk& a, const Chunk& b) { return a.start < b.start; }),
                            added);
        } catch (...) {
            std::free(chunk);
            return nullptr;
        }
        m_chunkBytes += bytes;
        m_nextChunk = std::min(2 * m_nextChunk, kChunkSize);
        m_next = static_cast<char*>(chunk);
        m_end = m_next + bytes;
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
    const Chunk* chunk = ChunkOf(block);
    if (!chunk)
        return std::realloc(block, size); // stays with the C library, whatever its size
    const uintptr_t chunkEnd = chunk->end; // before Allocate adds a chunk
    void* grown = Allocate(size);
    if (grown) {
        // The old size is not kept: copy what the new block takes, as far
        // as the old block's chunk reaches (the bytes behind the old block
        // are the chunk's own, copying them is harmless; the two blocks may
        // lie in one chunk, so the ranges may overlap).
        std::memmove(grown, block, std::min(size, static_cast<size_t>(chunkEnd - reinterpret_cast<uintptr_t>(block))));
    }
    return grown;
}

void KVXmlParserArena::Free(void* block)
{
    if (block && !ChunkOf(block))
        std::free(block);
}
