// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphManagerObj.h"

#include "eval/FpuGuard.h"
#include "eval/ParserObj.h"

#include <algorithm>
#include <utility>

GraphManagerObj::GraphManagerObj() = default;

GraphManagerObj::GraphManagerObj(const GraphManagerObj& other)
    : ZahlFormatObj(other.m_Format)
    , m_PostProc(other.m_PostProc)
    , m_CurrentGraph(other.m_CurrentGraph)
    , m_Graphs(other.m_Graphs)
{
}

GraphManagerObj& GraphManagerObj::operator=(const GraphManagerObj& other)
{
    if (this != &other) {
        m_Format = other.m_Format;
        m_PostProc = other.m_PostProc;
        m_CurrentGraph = other.m_CurrentGraph;
        m_Graphs = other.m_Graphs;
    }
    return *this;
}

void GraphManagerObj::Init(int postProc, const ZahlFormatObj& format)
{
    m_Format = format.m_Format;
    m_PostProc = postProc;
    SelectFirstGraph();
}

int GraphManagerObj::SelectFirstGraph()
{
    m_Graphs.First();
    if (!m_Graphs.HasCurrent())
        return -1;
    TakeAsCurrent(m_Graphs.Current());
    return 0;
}

bool GraphManagerObj::SelectGraph(int n)
{
    if (!m_Graphs.HasCurrent())
        return false;
    if (n == -1) {
        if (!m_Graphs.Next())
            return false;
    } else if (n >= 1 && n <= m_Graphs.Count()) {
        m_Graphs.Goto(n - 1);
    } else {
        return false;
    }
    TakeAsCurrent(m_Graphs.Current());
    return true;
}

void GraphManagerObj::TakeAsCurrent(const GraphDataObj& graph)
{
    // A graph with points replaces the current graph's arrays: where nothing
    // else shares them (the list's graph they came from was deleted) and
    // they are small, their room is kept for the next value table's output
    // graph. (Without points the current graph keeps its leading values.)
    if (graph.Points() != 0 && m_CurrentGraph.OwnsValues() && m_CurrentGraph.Room() <= DatFeldObj::kSpareRoom &&
        m_SpareRoom.Room() < m_CurrentGraph.Room())
        m_SpareRoom.SwapValues(m_CurrentGraph);
    graph.CopyTo(m_CurrentGraph, true);
}

void GraphManagerObj::TakeSpareRoom(GraphDataObj& graph, uint32_t points)
{
    if (graph.OwnsValues() || m_SpareRoom.Room() < points || !m_SpareRoom.OwnsValues())
        return;
    m_SpareRoom.ClearValues(DatFeldObj::kSpareRoom);
    graph.SwapValues(m_SpareRoom);
}

bool GraphManagerObj::FetchCurrentGraph()
{
    if (m_Graphs.HasCurrent())
        TakeAsCurrent(m_Graphs.Current());
    return true;
}

void GraphManagerObj::StoreGraph(const GraphDataObj& graph, bool applyToAll, bool withValues)
{
    if (!m_Graphs.HasCurrent())
        return;
    if (applyToAll) {
        constexpr uint16_t kOwnBits = GraphDataObj::kOptLinked | GraphDataObj::kOptNoPostProc;
        for (GraphDataObj& g : m_Graphs) {
            g.m_Symbol = graph.m_Symbol;
            g.m_Style = graph.m_Style;
            g.m_Options = static_cast<uint16_t>((graph.m_Options & ~kOwnBits) | (g.m_Options & kOwnBits));
        }
    }
    graph.CopyTo(m_Graphs.Current(), withValues);
}

void GraphManagerObj::StoreGraph(GraphDataObj&& graph)
{
    if (m_Graphs.HasCurrent())
        m_Graphs.Current() = std::move(graph);
}

void GraphManagerObj::DeleteCurrentGraph()
{
    m_Graphs.DeleteCurrent();
}

void GraphManagerObj::GetCurrentGraph(GraphDataObj& dest) const
{
    m_CurrentGraph.CopyTo(dest, true);
}

void GraphManagerObj::CopyGraph(const GraphDataObj& source, GraphDataObj& dest, bool withValues)
{
    source.CopyTo(dest, withValues);
}

namespace {

// The slot of eight of a colour, which a multiplication finds: default
// colour i has slot i, so that a graph's colour is compared with the one
// default colour of its slot only, without a branch, and the count of a
// slot is that colour's (a value table adds a graph a pass, each of another
// colour than the one before).
constexpr uint32_t ColourSlot(uint32_t colour)
{
    return static_cast<uint32_t>(colour * 0x7080E122u) >> 29;
}

struct SlotColours {
    uint32_t colours[8] = {};
};

constexpr SlotColours MakeSlotColours()
{
    SlotColours table;
    for (uint32_t& c : table.colours)
        c = 0xFFFFFFFFu; // no default colour: what such a slot counts is not read
    for (int i = 0; i < 6; ++i)
        table.colours[ColourSlot(GraphManagerObj::kDefaultColours[i])] = GraphManagerObj::kDefaultColours[i];
    return table;
}

constexpr SlotColours kSlotColours = MakeSlotColours();

constexpr bool EachColourInItsSlot()
{
    for (uint32_t i = 0; i < 6; ++i)
        if (ColourSlot(GraphManagerObj::kDefaultColours[i]) != i)
            return false;
    return true;
}
static_assert(EachColourInItsSlot(), "default colour i has slot i");

} // namespace

void GraphManagerObj::CountColours(int64_t (&tally)[8]) const
{
    for (int i = 0; i < 8; ++i)
        tally[i] = i;
    for (const GraphDataObj& g : m_Graphs) {
        const uint32_t slot = ColourSlot(g.m_Color);
        tally[slot] += g.m_Color == kSlotColours.colours[slot] ? kTallyUnit : 0;
    }
}

int GraphManagerObj::DefaultColourIndex() const
{
    if (TallyStands())
        return ChooseColour(m_Tally.counts);
    int64_t tally[8];
    CountColours(tally);
    return ChooseColour(tally);
}

void GraphManagerObj::AddGraph(const GraphDataObj& graph, bool keepColour)
{
    AddGraph(GraphDataObj(graph), keepColour);
}

void GraphManagerObj::AddGraph(GraphDataObj&& graph, bool keepColour)
{
    // Mostly the tally stands (a value table adds its passes one after the
    // other): the default colour without a walk over the graphs. A graph
    // that keeps its colour needs no tally, and none is made for it.
    bool counted = TallyStands();
    uint32_t colour = graph.m_Color;
    if (!keepColour) {
        if (!counted)
            CountColours(m_Tally.counts);
        counted = true;
        colour = kDefaultColours[ChooseColour(m_Tally.counts)];
    }
    m_Graphs.AppendReusing(std::move(graph), colour);
    if (counted) {
        // Nothing but the graph appended changed here (its colour written
        // uncounted or counted), and the tally counts it.
        const uint32_t slot = ColourSlot(colour);
        m_Tally.counts[slot] += colour == kSlotColours.colours[slot] ? kTallyUnit : 0;
        m_Tally.layout = m_Graphs.Layout();
        m_Tally.changes = GraphColour::Changes();
    }
}

void GraphManagerObj::ClearGraphs()
{
    m_Graphs.ClearKeepingElements();
}

void GraphManagerObj::ApplyPostProcessing(ParserObj& evaluator)
{
    if (m_PostProc != 1 || (m_CurrentGraph.m_Options & GraphDataObj::kOptNoPostProc))
        return;
    FunctionArrObj* list = evaluator.GetFunctionList();
    if (!list || !list->HasCurrent() || list->Current().m_expression.Length() == 0)
        return;
    const double* x = std::as_const(m_CurrentGraph).XData();
    Cpx* y = m_CurrentGraph.YData();
    // Every point of the graph through the line, under one guard (nothing
    // but the evaluations runs in the loop).
    const HeldFpuGuard held;
    for (uint32_t i = 0; i < m_CurrentGraph.Points(); ++i) {
        Cpx result;
        y[i] = evaluator.EvaluateChecked(x[i], y[i], &result) ? result : Cpx();
    }
}

void GraphManagerObj::CopyGraphs(GraphManagerObj& source)
{
    m_Graphs.First();
    source.m_Graphs.First();
    int index = 0;
    for (GraphDataObj& from : source.m_Graphs) {
        // Goto(0) on an empty list appends nothing.
        if (index >= m_Graphs.Count())
            m_Graphs.Add();
        else
            m_Graphs.Goto(index);
        // Moves the values: the source keeps name and settings, count 0.
        m_Graphs.Current() = std::move(from);
        ++index;
    }
    if (index > 0)
        source.m_Graphs.Goto(index - 1);
    m_PostProc = source.m_PostProc;
    m_Format = source.m_Format;
}

size_t GraphManagerObj::FlattenAllGraphs(ParserObj& evaluator, std::vector<uint8_t>& buffer)
{
    if (!HasGraphs())
        return 0;
    const GraphDataObj kept(m_CurrentGraph);
    const int cursor = m_Graphs.Index();
    const size_t start = buffer.size();
    for (const GraphDataObj& g : m_Graphs) {
        g.CopyTo(m_CurrentGraph, true);
        ApplyPostProcessing(evaluator);
        m_CurrentGraph.Flatten(buffer);
    }
    m_Graphs.Goto(cursor);
    m_CurrentGraph = kept;
    return buffer.size() - start;
}

int GraphManagerObj::FindGraphIndex(const char16_t* name) const
{
    const std::u16string_view wanted(name ? name : u"");
    int found = 0;
    int number = 0;
    for (const GraphDataObj& g : m_Graphs) {
        ++number;
        if (std::u16string_view(g.Name()) == wanted)
            found = number;
    }
    return found;
}

GraphDataObj* GraphManagerObj::FindGraph(const char16_t* name)
{
    const int number = FindGraphIndex(name);
    if (number == 0)
        return nullptr;
    auto it = m_Graphs.begin();
    std::advance(it, number - 1);
    return &*it;
}
