// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/GraphDataObj.h"

#include <cstddef>

/// KVOwedYZeros: the Y values a streamed read has not written yet. In a
/// document the X values of a graph come in a section of their own, and its
/// Y values in the next one, which writes every Y value the X values' count
/// made: so the new points' Y values are not zero-filled when the X values
/// make them (a large graph's array would be written twice), but owed here,
/// and zeroed only when the next thing read is not that graph's Y values.
/// The reader settles before it reads anything else, and at the read's end
/// (also one that failed), so no one sees the unwritten values.
class KVOwedYZeros {
public:
    /// Graph's Y values from index from on (up to its arrays' length) hold
    /// no value yet. Zeros owed to another graph are settled first.
    void Owe(GraphDataObj& graph, std::size_t from)
    {
        Settle();
        m_Graph = &graph;
        m_From = from;
    }
    bool IsFor(const GraphDataObj& graph) const { return m_Graph == &graph; }
    /// The Y values owed were written (or dropped with the points).
    void Forget() { m_Graph = nullptr; }
    /// Writes the zeros owed, if any.
    void Settle()
    {
        if (m_Graph)
            m_Graph->ZeroFrom(m_Graph->Capacity(), m_From);
        m_Graph = nullptr;
    }

private:
    GraphDataObj* m_Graph = nullptr;
    std::size_t m_From = 0;
};
