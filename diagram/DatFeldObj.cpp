// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DatFeldObj.h"

#include <algorithm>
#include <iterator>
#include <utility>

void DatFeldObj::ClearKeepingElements()
{
    std::list<GraphDataObj> deleted;
    ClearInto(deleted);
    const size_t keep = kSpareGraphs - std::min(kSpareGraphs, m_Spare.size());
    if (deleted.size() > keep)
        deleted.erase(std::next(deleted.begin(), static_cast<std::ptrdiff_t>(keep)), deleted.end());
    // A graph that lost its arrays (another graph shared them: the current
    // graph mostly shares the first) goes behind those that kept their room,
    // so that the graphs added next give their room to the graph they came
    // from for as long as kept room lasts.
    size_t left = deleted.size();
    for (auto it = deleted.begin(); left > 0; --left) {
        const auto next = std::next(it);
        // (Their values are not read: a graph appended into an element
        // replaces them.)
        if (!it->DropValues(kSpareRoom))
            deleted.splice(deleted.end(), deleted, it);
        it = next;
    }
    m_Spare.splice(m_Spare.end(), deleted);
}

GraphDataObj& DatFeldObj::AppendNew(GraphDataObj&& graph, uint32_t colour)
{
    Append(std::move(graph));
    Current().m_Color = colour;
    return Current();
}
