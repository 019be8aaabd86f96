// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/GraphDataObj.h"

#include <cstddef>
#include <cstdint>

/// GraphBlockReader: walks the flat graph blocks of a "Kalvora Graph 1.1"
/// buffer from the clipboard or a drop, one after another. Every block is
/// checked before anything of it is read: at least the 1128-byte record left,
/// start and end words that hold exactly the count's X values (a start word
/// of 0 holds none), the whole block (1128 + 24 x count) inside the data, at
/// most 2000000 points, and the format id, name and file name terminated
/// inside their fields. The first block is always read; a further one only
/// while more than a bare record (1128 bytes) is left, so a graph of no
/// points at the very end of the data is no block and ends the walk.
class GraphBlockReader {
public:
    enum class Result {
        kGraph, ///< the next graph was read
        kEnd, ///< no further block
        kInvalid, ///< the next block failed a check; nothing of it was read
    };

    GraphBlockReader(const uint8_t* data, size_t size);

    /// Reads the next block into graph. An empty buffer, or one too short
    /// for its first record, is invalid; after kInvalid the walk stays there.
    Result Next(GraphDataObj& graph);
    /// Bytes consumed so far.
    size_t Position() const { return m_Position; }

    /// Whether the block at data passes the checks above within available.
    static bool IsValidBlock(const uint8_t* data, size_t available);

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_Failed = false;
};
