// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagUndoArr.h"

#include <utility>

namespace {

// The tests run in the order functions, settings, whole diagram; a kind
// holds settings or the whole diagram, never both.
TKVGraphControlData Snapshot(uint32_t kind, const TKVGraphControlData& state)
{
    TKVGraphControlData saved;
    if (kind & DiagUndoItem::kFunctions)
        saved.m_FunctionList = state.m_FunctionList;
    if (kind & DiagUndoItem::kSettings)
        TKVGraphControlData::CopySettingsPart(state.m_DiagData, saved.m_DiagData);
    if (kind & DiagUndoItem::kDiagram)
        saved.m_DiagData = state.m_DiagData;
    return saved;
}

} // namespace

void DiagUndoItem::Save(uint32_t kind, const TKVGraphControlData& state)
{
    m_Kind = kind;
    m_Data = Snapshot(kind, state);
}

void DiagUndoItem::Exchange(TKVGraphControlData& state)
{
    TKVGraphControlData saved = Snapshot(m_Kind, state);
    if (m_Kind & kFunctions)
        state.m_FunctionList = m_Data.m_FunctionList;
    if (m_Kind & kSettings)
        TKVGraphControlData::CopySettingsPart(m_Data.m_DiagData, state.m_DiagData);
    if (m_Kind & kDiagram)
        state.m_DiagData = m_Data.m_DiagData;
    m_Data = std::move(saved);
}

void DiagUndoArr::Push(uint32_t kind, const TKVGraphControlData& state, long depth)
{
    if (depth <= 0)
        return;
    while (m_Position < Count())
        m_Items.pop_back();
    while (Count() > 0 && static_cast<long>(Count()) >= depth) {
        m_Items.pop_front();
        --m_Position;
    }
    m_Items.emplace_back().Save(kind, state);
    m_Position = Count();
}

bool DiagUndoArr::Step(bool redo, TKVGraphControlData& state)
{
    if (redo ? !CanRedo() : !CanUndo())
        return false;
    if (redo)
        ++m_Position;
    m_Items[static_cast<size_t>(m_Position - 1)].Exchange(state);
    if (!redo)
        --m_Position;
    // A settings step brings back PostProc and its term but not the graph
    // list or the function list; without this the graphs would be
    // post-processed with the switch and term of the undone state.
    state.SyncPostProcessing();
    return true;
}

void DiagUndoArr::Clear()
{
    m_Items.clear();
    m_Position = 0;
}
