// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "editor/TextPos.h"
#include "typeset/FormatStrObj.h"

/// UndoItem: how to get an editor's text back: the range Start..End is
/// replaced by Text, inserted at Caret after the range was removed. Start
/// equals End for an item that only inserts. Text may hold line breaks
/// "\r\n" and style codes (size units of 0 included: it is kept by length).
///
/// A column can have style codes standing at it. Within one line, the two
/// flags say on which side of them the item works: RangeBeforeCodes, the
/// removed range takes the codes at Start with it (a cut does); TextBeforeCodes,
/// Text goes in front of the codes at Caret (text that was cut with its
/// leading codes goes back in front of the codes that followed it). Typed
/// text stands behind the codes, so both are false for it.
struct UndoItem {
    FormatStrObj Text;
    TextPos Start;
    TextPos End;
    TextPos Caret;
    bool RangeBeforeCodes = false;
    bool TextBeforeCodes = false;
};

/// UndoArr: the list of undo items; element 0 is a placeholder never applied.
class UndoArr : public ListObj<UndoItem> { };

/// UndoData: an editor's undo store. The undo position is the index of the
/// most recent undoable item: items 1..position can be undone, the items
/// after it redone. Undoing applies an item and turns it into its inverse,
/// so redo applies the same item again (KVEditModel::UndoStep).
///
/// Every recorded change, a merge into the current item included, first
/// drops the redo items: they describe positions in a text that no longer
/// exists once anything else changed.
class UndoData {
public:
    /// One placeholder, position 0.
    UndoData();

    /// Drops every item and puts back the placeholder (position 0).
    void Clear();

    int Position() const { return m_items.Index(); }
    /// Number of elements, the placeholder included.
    int Count() const { return m_items.Count(); }
    bool CanUndo() const { return Position() > 0; }
    bool CanRedo() const { return Position() < Count() - 1; }

    /// The item at the undo position (the placeholder at position 0).
    UndoItem& Current() { return m_items.Current(); }
    const UndoItem& Current() const { return m_items.Current(); }

    /// Drops the redo items and appends a new current item.
    void Record(TextPos start, TextPos end, TextPos caret, const RVPStr& text, bool textBeforeCodes = false);

    /// One typed character or line break, from the caret before to the caret
    /// after; replaced is the character overwritten (0: none). Merges into
    /// the current item when it continues it: an insert-only item at from
    /// becomes a replace item, a replace item ending at from grows (and
    /// collects replaced).
    void RecordTyping(TextPos from, TextPos to, char16_t replaced);

    /// A deleted text at newPos; oldPos is the caret before the deletion
    /// (equal to newPos for a forward delete, after it for a backspace).
    /// Consecutive forward deletes at one place append to the current
    /// insert-only item, consecutive backspaces put their text in front;
    /// deletions that hold a page-break code are never merged.
    void RecordDeletionText(TextPos newPos, TextPos oldPos, const RVPStr& text);
    /// RecordDeletionText with one character.
    void RecordDeletion(TextPos newPos, TextPos oldPos, char16_t character);

    /// Starts one undo or redo step: the item to apply, or null when the
    /// step is not possible. Redo advances the position first.
    UndoItem* BeginStep(bool redo);
    /// Ends the step begun by BeginStep: undo moves the position back.
    void EndStep(bool redo);

private:
    void DropRedoItems();

    UndoArr m_items;
};
