// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TextPos.h"

class KVEditObserver;

/// SelectionRecord: an editor's selection. The anchor is the end that stays
/// when the selection is extended, the caret the end where the caret stands;
/// the selection is empty when both are equal. Anchor and caret change only
/// through Assign, which records the change into a macro when asked.
///
/// From, To, PaintState, ExtendCounter and PreviousCaret are working fields
/// of the editor's operations and painter: From/To are refreshed by
/// Normalise, PaintState is 0 before the selection's start, 1 inside, 2 past
/// its end while lines are drawn in order.
class SelectionRecord {
public:
    /// Anchor and caret at (0, 1), macro switch on, owner as given (none:
    /// nothing is ever recorded).
    explicit SelectionRecord(KVEditObserver* owner = nullptr);
    /// Copies anchor, caret and previous caret; the copy has the macro switch
    /// on and no owner, so it records nothing.
    SelectionRecord(const SelectionRecord& other);
    /// Not assignable: put a saved copy back with Assign(copy.Anchor(),
    /// copy.Caret(), false) and its PreviousCaret.
    SelectionRecord& operator=(const SelectionRecord&) = delete;

    /// Stores anchor and caret. When record is true, the record has an
    /// owner, the macro switch is on, the owner records and either end
    /// changed, the owner receives RecordSelection(anchor, caret) first.
    void Assign(TextPos anchor, TextPos caret, bool record);

    TextPos Anchor() const { return m_anchor; }
    TextPos Caret() const { return m_caret; }
    bool IsEmpty() const { return m_anchor == m_caret; }

    /// Sets From and To to anchor and caret, ordered (From <= To).
    void Normalise();

    KVEditObserver* Owner() const { return m_owner; }
    void SetOwner(KVEditObserver* owner) { m_owner = owner; }
    /// When off, Assign never records.
    bool MacroSwitch() const { return m_macroSwitch; }
    void SetMacroSwitch(bool on) { m_macroSwitch = on; }

    /// State of the extend-selection command.
    int ExtendCounter = 0;
    /// 0 before the selection's start, 1 inside, 2 past its end.
    int PaintState = 0;
    /// The selection ordered; valid after Normalise.
    TextPos From;
    TextPos To;
    /// The caret before the latest key or mouse action (partial repaint).
    TextPos PreviousCaret;

private:
    TextPos m_anchor{0, 1};
    TextPos m_caret{0, 1};
    KVEditObserver* m_owner = nullptr;
    bool m_macroSwitch = true;
};
