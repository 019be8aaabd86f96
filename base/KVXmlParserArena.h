// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/// KVXmlParserArena: the memory of one expat parser. The parser keeps a
/// record for every distinct element name it meets until it is freed, and
/// the document format numbers its elements ("Function1" ... "Function129600"),
/// so a large document makes it allocate one small block per element and
/// give them all back at the end. Taken from the C library one by one, those
/// blocks cost a header each, and freeing them leaves the allocator a list of
/// as many pieces to merge on a later large request (within the open and in
/// the save that follows it). Here the small blocks are cut from chunks of
/// up to 64 KB and given back all at once with the arena; blocks the parser frees before
/// then stay taken (the parser frees few small blocks while it parses: its
/// names, tags and tables live until it ends). Larger blocks (buffers, text
/// pools) come from the C library as before.
///
/// Suite() is handed to XML_ParserCreate_MM; the arena must outlive the
/// parser (free the parser first). Expat passes its allocator no context,
/// so the suite uses the arena made last on the calling thread: arenas of
/// one thread nest as scopes do, and a parser is used on the thread, and
/// while no younger arena lives on it, of the arena it was made with.
class KVXmlParserArena {
public:
    /// Blocks up to this many bytes come from the chunks.
    static constexpr size_t kSmallBlock = 256;
    /// Bytes of the first chunk; each next one is twice as large, up to
    /// kChunkSize. A small document takes one small chunk.
    static constexpr size_t kFirstChunk = size_t(1) << 12;
    static constexpr size_t kChunkSize = size_t(1) << 16;

    KVXmlParserArena();
    ~KVXmlParserArena();
    KVXmlParserArena(const KVXmlParserArena&) = delete;
    KVXmlParserArena& operator=(const KVXmlParserArena&) = delete;

    /// The suite whose functions use this arena. Blocks are aligned to 8
    /// bytes (the parser's records hold pointers and integers only).
    const XML_Memory_Handling_Suite* Suite() const { return &m_suite; }

    void* Allocate(size_t size);
    void* Reallocate(void* block, size_t size);
    void Free(void* block);

    /// Gives every chunk back at once, for the next parser to start afresh.
    /// The parser that used them must already be freed.
    void Recycle();

    /// Bytes of chunks held: how much the parser's records have grown.
    size_t ChunkBytes() const { return m_chunkBytes; }

private:
    struct Chunk {
        uintptr_t start;
        uintptr_t end;
    };
    /// The chunk block was cut from, or null when it came from the C
    /// library.
    const Chunk* ChunkOf(const void* block) const;
    void* AllocateSmall(size_t size);

    XML_Memory_Handling_Suite m_suite;
    std::vector<Chunk> m_chunks; // sorted by address
    size_t m_chunkBytes = 0;
    size_t m_nextChunk = kFirstChunk;
    char* m_next = nullptr; // free room of the current chunk
    char* m_end = nullptr;
    KVXmlParserArena* m_previous; // the thread's arena before this one
};
