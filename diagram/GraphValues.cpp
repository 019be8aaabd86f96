// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphValues.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

static_assert(sizeof(Cpx) == 2 * sizeof(double) && alignof(Cpx) <= alignof(std::max_align_t));
static_assert(std::is_trivially_copyable_v<Cpx> && std::is_trivially_destructible_v<Cpx>);

GraphValues::Block* GraphValues::SharedZeroPoints()
{
    // Held by this static for good and counted by none of its holders
    // (kUncounted stays, so it is always shared): every graph that would
    // write it takes a block of its own first, and taking or letting it go
    // costs no atomic operation.
    static Block* const shared = [] {
        Block* block = Allocate(2, 2);
        block->refs.store(kUncounted, std::memory_order_relaxed);
        std::fill_n(XOf(block), 2, 0.0);
        std::fill_n(YOf(block), 2, Cpx());
        return block;
    }();
    return shared;
}

GraphValues::Block* GraphValues::TryAllocate(size_t room, size_t length, bool zeroed) noexcept
{
    const size_t xRoom = (room + 1) & ~size_t(1);
    const size_t bytes = sizeof(Block) + xRoom * sizeof(double) + room * sizeof(Cpx);
    void* memory = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!memory)
        return nullptr;
    Block* block = new (memory) Block;
    block->refs.store(1, std::memory_order_relaxed);
    block->length = length;
    block->room = room;
    block->pad = 0;
    return block;
}

GraphValues::Block* GraphValues::Allocate(size_t room, size_t length)
{
    Block* block = TryAllocate(room, length, false);
    if (!block)
        throw std::bad_alloc();
    return block;
}

GraphValues::Block* GraphValues::CopyOf(size_t room, size_t keep) const
{
    Block* block = Allocate(room, keep);
    std::memcpy(XOf(block), XOf(m_Block), keep * sizeof(double));
    std::memcpy(static_cast<void*>(YOf(block)), YOf(m_Block), keep * sizeof(Cpx));
    return block;
}

void GraphValues::Hold(Block* block) noexcept
{
    if (block->refs.load(std::memory_order_relaxed) != kUncounted)
        block->refs.fetch_add(1, std::memory_order_relaxed);
}

GraphValues::GraphValues() noexcept
    : m_Block(SharedZeroPoints())
{
}

GraphValues::GraphValues(const GraphValues& other) noexcept
    : m_Block(other.m_Block)
{
    Hold(m_Block);
}

GraphValues& GraphValues::operator=(const GraphValues& other) noexcept
{
    if (m_Block != other.m_Block) {
        Hold(other.m_Block);
        Replace(other.m_Block);
    }
    return *this;
}

GraphValues::GraphValues(GraphValues&& other) noexcept
    : m_Block(std::exchange(other.m_Block, SharedZeroPoints()))
{
}

GraphValues& GraphValues::operator=(GraphValues&& other) noexcept
{
    if (this != &other)
        Replace(std::exchange(other.m_Block, SharedZeroPoints()));
    return *this;
}

GraphValues::~GraphValues()
{
    Release();
}

void GraphValues::Release() noexcept
{
    // (A block counted by its holders never reaches kUncounted.)
    if (m_Block->refs.load(std::memory_order_relaxed) == kUncounted)
        return;
    if (m_Block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        m_Block->~Block();
        std::free(m_Block);
    }
}

void GraphValues::Replace(Block* block) noexcept
{
    Release();
    m_Block = block;
}

void GraphValues::CopyShared()
{
    Replace(CopyOf(m_Block->length, m_Block->length));
}

namespace {

// An allocation this large comes straight from the system's zeroed pages,
// natively and under the sanitizers (a small one would be cleared by the
// allocator as a whole).
constexpr size_t kFreshZeroBytes = size_t(256) << 10;

} // namespace

GraphValues::Block* GraphValues::ZeroedCopy(size_t length, size_t x, size_t y, size_t zeroBytes) const noexcept
{
    // Worth it where the zeros are nearly all of a large block: natively a
    // large block may come from memory used before, which calloc clears as
    // a whole, and that must cost no more than writing the zeros here.
    const size_t blockBytes = length * (sizeof(double) + sizeof(Cpx));
    if (zeroBytes < kFreshZeroBytes || zeroBytes < blockBytes - blockBytes / 16)
        return nullptr;
    Block* block = TryAllocate(length, length, true);
    if (block) {
        std::memcpy(XOf(block), XOf(m_Block), x * sizeof(double));
        std::memcpy(static_cast<void*>(YOf(block)), YOf(m_Block), y * sizeof(Cpx));
    }
    return block;
}

void GraphValues::ResizeBlock(size_t length, bool fillX, bool fillY)
{
    const size_t old = m_Block->length;
    if (IsShared() || length > m_Block->room) {
        // Only the leading values that stay are copied; growing in place
        // of the block's own takes at least twice the length.
        const size_t keep = std::min(length, old);
        const size_t room = IsShared() ? length : std::max(length, 2 * old);
        const size_t zeroBytes = (length - keep) * ((fillX ? sizeof(double) : 0) + (fillY ? sizeof(Cpx) : 0));
        if (room == length) {
            // New points of zeros: from a zeroed block, not written.
            if (Block* block = ZeroedCopy(length, keep, keep, zeroBytes)) {
                Replace(block);
                return;
            }
        }
        Replace(CopyOf(room, keep));
    }
    if (length > old) {
        if (fillX)
            std::fill(XOf(m_Block) + old, XOf(m_Block) + length, 0.0);
        if (fillY)
            std::fill(YOf(m_Block) + old, YOf(m_Block) + length, Cpx());
    }
    m_Block->length = length;
}

void GraphValues::ZeroFrom(size_t x, size_t y) noexcept
{
    const size_t length = m_Block->length;
    x = std::min(x, length);
    y = std::min(y, length);
    if (Block* block = ZeroedCopy(length, x, y, (length - x) * sizeof(double) + (length - y) * sizeof(Cpx))) {
        Replace(block);
        return;
    }
    // Small, with values worth keeping in place, or without memory for a
    // fresh block: the zeros are written here.
    std::fill(XOf(m_Block) + x, XOf(m_Block) + length, 0.0);
    std::fill(YOf(m_Block) + y, YOf(m_Block) + length, Cpx());
}

void GraphValues::Compact()
{
    if (IsShared() || m_Block->room > m_Block->length)
        Replace(CopyOf(m_Block->length, m_Block->length));
}

void GraphValues::ReplaceByZeroPoints()
{
    Block* shared = SharedZeroPoints();
    if (m_Block != shared)
        Replace(shared);
}
