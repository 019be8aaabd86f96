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
    for (GraphDataObj& g : deleted)
        g.ClearValues(kSpareRoom);
    m_Spare.splice(m_Spare.end(), deleted);
}

void DatFeldObj::AppendReusing(GraphDataObj&& graph)
{
    if (m_Spare.empty()) {
        Append(std::move(graph));
        return;
    }
    const size_t points = std::max<size_t>(graph.Points(), 2);
    AppendFrom(m_Spare).MoveAssignExchanging(graph, std::min(2 * points, kSpareRoom));
}
