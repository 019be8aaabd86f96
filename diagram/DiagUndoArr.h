// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/TKVGraphControlData.h"

#include <cstdint>
#include <deque>

/// DiagUndoItem: one step of a diagram window's undo chain: which parts of
/// the window's state it holds (the kind) and a snapshot of them. The parts
/// the kind does not name hold the defaults of a new record.
struct DiagUndoItem {
    /// Bits of m_Kind. Steps are pushed as kDiagram, kSettings or
    /// kSettings | kFunctions.
    enum Kind : uint32_t {
        kFunctions = 1, ///< the window's function list
        kDiagram = 2, ///< the whole diagram: settings, labels and graphs
        kSettings = 4, ///< settings and labels without the graphs
        kSettingsAndFunctions = kSettings | kFunctions,
    };

    uint32_t m_Kind = 0;
    TKVGraphControlData m_Data;

    /// Saves the parts of state that kind names into this item; the parts
    /// kind does not name hold defaults.
    void Save(uint32_t kind, const TKVGraphControlData& state);
    /// Swaps the parts named by the item's kind between item and state, so
    /// the item then holds what an opposite step brings back.
    void Exchange(TKVGraphControlData& state);
};

/// DiagUndoArr: the undo chain of a diagram window. Items before the position
/// hold the state before a change (undo), items from it on the states an undo
/// replaced (redo). The oldest item is first.
class DiagUndoArr {
public:
    /// Stores the parts of state named by kind as a new step before a change:
    /// the redo steps go, then the oldest steps until fewer than depth remain.
    /// Depth 0 or below keeps no undo at all.
    void Push(uint32_t kind, const TKVGraphControlData& state, long depth);
    /// Undoes (redo false) or redoes one step by exchanging an item with
    /// state; false, nothing changed, when there is no such step. Afterwards
    /// the post-processing term and switch follow the restored settings.
    bool Step(bool redo, TKVGraphControlData& state);

    bool CanUndo() const { return m_Position > 0; }
    bool CanRedo() const { return m_Position < Count(); }
    /// The number of steps that can be undone.
    int Position() const { return m_Position; }
    int Count() const { return static_cast<int>(m_Items.size()); }
    const DiagUndoItem& Item(int index) const { return m_Items.at(static_cast<size_t>(index)); }
    void Clear();

private:
    std::deque<DiagUndoItem> m_Items;
    int m_Position = 0;
};
