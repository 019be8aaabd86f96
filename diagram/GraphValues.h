// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"

#include <atomic>
#include <cstddef>
#include <utility>

/// GraphValues: the value arrays of one graph, X values and complex Y values
/// of one length (at least 2), held in a single block of memory together
/// with their length and a count of the graphs sharing them. Copies share the
/// block; whoever writes makes it its own first (MakeOwn, Resize), so the
/// value arrays of a copied graph are copied only when they change. A value
/// table stores a graph every pass: one block is one allocation, where two
/// arrays and their shared record were three.
class GraphValues {
public:
    /// Two zero points, shared by every graph without values of its own
    /// (nothing allocated, nothing counted).
    GraphValues() noexcept;
    GraphValues(const GraphValues& other) noexcept;
    GraphValues& operator=(const GraphValues& other) noexcept;
    /// Takes the block; other is left with the two shared zero points.
    GraphValues(GraphValues&& other) noexcept;
    GraphValues& operator=(GraphValues&& other) noexcept;
    ~GraphValues();

    size_t Length() const { return m_Block->length; }
    /// Points of room in each array (at least the length).
    size_t Room() const { return m_Block->room; }
    const double* XData() const { return XOf(m_Block); }
    const Cpx* YData() const { return YOf(m_Block); }
    /// Only after MakeOwn or Resize: the block is this graph's alone.
    double* OwnXData() { return XOf(m_Block); }
    Cpx* OwnYData() { return YOf(m_Block); }

    bool IsShared() const { return m_Block->refs.load(std::memory_order_acquire) > 1; }
    /// A block of this graph's own with the same values. (Inline: every
    /// write through a graph's arrays asks for it.)
    void MakeOwn()
    {
        if (IsShared())
            CopyShared();
    }
    /// Makes the arrays this graph's own, length points long, keeping the
    /// leading values: new points are zero, except in an array whose fill
    /// is false (the caller writes them next; they hold no defined value
    /// until then). Growing takes at least twice the length, so a graph
    /// grown point by point is copied a few times only. New points of
    /// zeros that are nearly all of a large new block are not written: the
    /// block comes zeroed from the system.
    void Resize(size_t length, bool fillX, bool fillY)
    {
        // Mostly (a value table's every pass) the block is the graph's own
        // and holds the room, with no new point to fill: only the length
        // changes.
        Block& block = *m_Block;
        if (length <= block.room && (length <= block.length || (!fillX && !fillY)) && !IsShared()) {
            block.length = length;
            return;
        }
        ResizeBlock(length, fillX, fillY);
    }
    /// Only after MakeOwn or Resize: the X values from index x on and the Y
    /// values from index y on become zero (up to the length). When those
    /// zeros are nearly all of a large block, the values kept go into a block
    /// that comes zeroed from the system instead, so pages that hold only
    /// zeros are not written (nor, until read, even mapped).
    void ZeroFrom(size_t x, size_t y) noexcept;
    /// Gives back the room beyond the length.
    void Compact();
    /// Two zero points. A block of this one's own with room for at most
    /// maxRoom points keeps its room (values written next need no new
    /// block); any other is let go for the shared two zero points. Whether
    /// the room stayed.
    bool ClearKeepingRoom(size_t maxRoom)
    {
        // Mostly (a value table's kept graphs) the block is the graph's own
        // and keeps its room. (The shared zero points are always shared.)
        Block& block = *m_Block;
        if (block.room <= maxRoom && !IsShared()) {
            block.length = 2;
            double* x = XOf(&block);
            Cpx* y = YOf(&block);
            x[0] = x[1] = 0.0;
            y[0] = y[1] = Cpx();
            return true;
        }
        ReplaceByZeroPoints();
        return false;
    }
    /// ClearKeepingRoom for a block no one reads before its values are
    /// replaced (a kept list element's): the room stays as there, but the
    /// length and values are left as they are.
    bool KeepRoom(size_t maxRoom)
    {
        if (m_Block->room <= maxRoom && !IsShared())
            return true;
        ReplaceByZeroPoints();
        return false;
    }
    void Swap(GraphValues& other) noexcept { std::swap(m_Block, other.m_Block); }

private:
    struct Block {
        std::atomic<size_t> refs;
        size_t length;
        size_t room; // points of room in each array
        size_t pad; // keeps the X values at the alignment of an allocation
    };
    /// The X values follow the block's record; the Y values follow room X
    /// values (room rounded up to an even count, so both start as an
    /// allocation does).
    static double* XOf(Block* block) { return reinterpret_cast<double*>(block + 1); }
    static Cpx* YOf(Block* block) { return reinterpret_cast<Cpx*>(XOf(block) + ((block->room + 1) & ~size_t(1))); }
    static Block* SharedZeroPoints();
    /// The count of the shared zero points, which no holder changes.
    static constexpr size_t kUncounted = ~size_t{0} >> 1;
    /// One holder more for block (none counted for the shared zero points).
    static void Hold(Block* block) noexcept;
    /// MakeOwn of a shared block.
    void CopyShared();
    /// ClearKeepingRoom where the block does not stay.
    void ReplaceByZeroPoints();
    /// Resize where the block changes or new points are filled.
    void ResizeBlock(size_t length, bool fillX, bool fillY);
    /// A fresh block of room points, length as given, no value written
    /// (zeroed: every value zero); null without memory.
    static Block* TryAllocate(size_t room, size_t length, bool zeroed) noexcept;
    /// The same, never null (std::bad_alloc instead).
    static Block* Allocate(size_t room, size_t length);
    /// A block of this one's first keep values, room points long.
    Block* CopyOf(size_t room, size_t keep) const;
    /// A zeroed block of length points holding this one's first x X values
    /// and first y Y values, when zeroBytes, the bytes that must read zero,
    /// are nearly all of a large block (the system's zeroed pages then need no
    /// writing); else, or without memory, null.
    Block* ZeroedCopy(size_t length, size_t x, size_t y, size_t zeroBytes) const noexcept;
    void Release() noexcept;
    void Replace(Block* block) noexcept;

    Block* m_Block;
};
