// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "diagram/GraphDataObj.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <utility>

/// DatFeldObj ("Datenfeld": data array): the graphs of one diagram, by value,
/// in display order, with a cursor. New elements are default graphs.
///
/// A value table deletes the graphs of the last one and stores a graph every
/// pass: the elements of deleted graphs are kept (a few, with small value
/// arrays) for the graphs appended next, so that storing a pass needs no new
/// list element, text or value room.
class DatFeldObj : public ListObj<GraphDataObj> {
public:
    /// Elements kept by ClearKeepingElements at most, and the most points
    /// of room their value arrays keep (so at most about 1.5 MiB are kept).
    static constexpr size_t kSpareGraphs = 32;
    static constexpr size_t kSpareRoom = 2048;

    DatFeldObj() = default;
    /// Copies the graphs only: kept elements stay with their list.
    DatFeldObj(const DatFeldObj& other)
        : ListObj<GraphDataObj>(other)
    {
    }
    DatFeldObj& operator=(const DatFeldObj& other)
    {
        ListObj<GraphDataObj>::operator=(other);
        return *this;
    }
    ~DatFeldObj() override = default;

    /// Clear, keeping up to kSpareGraphs of the elements with the room of
    /// their texts and of value arrays of at most kSpareRoom points (each
    /// their own, not shared with another graph).
    void ClearKeepingElements();
    /// Append(std::move(graph)), into a kept element when there is one:
    /// graph keeps its texts and settings, count 0, two zero points, in
    /// the kept element's arrays when their room is at most twice graph's
    /// points (the room a graph of as many points written next takes).
    /// The graph appended takes colour, not graph's (its colour is the
    /// caller's to count: GraphManagerObj's tally). Returns the graph
    /// appended. (Inline: a value table stores every pass so.)
    GraphDataObj& AppendReusing(GraphDataObj&& graph, uint32_t colour)
    {
        if (m_Spare.empty()) [[unlikely]]
            return AppendNew(std::move(graph), colour);
        const size_t points = std::max<size_t>(graph.Points(), 2);
        // The append changes the layout before the element takes its colour.
        GraphDataObj& element = AppendFrom(m_Spare);
        element.MoveAssignExchanging(graph, std::min(2 * points, kSpareRoom), colour);
        return element;
    }

private:
    /// AppendReusing without a kept element.
    GraphDataObj& AppendNew(GraphDataObj&& graph, uint32_t colour);

    std::list<GraphDataObj> m_Spare;
};
