// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/UndoData.h"

// Keeps the undo and redo items in one list, split by the list's current index. Recording either
// extends the current item or cuts off the redo part and appends a new one; BeginStep hands out an
// item to apply and EndStep settles the index. The placeholder at element 0 keeps the index valid
// when nothing can be undone.
UndoData::UndoData()
{
    Clear();
}

void UndoData::Clear()
{
    m_items.Clear();
    m_items.Add();
}

void UndoData::DropRedoItems()
{
    const int position = Position();
    // Deletes from the end, then restores the index that Goto moved. With 5 elements and position
    // 2, elements 4 and 3 go.
    while (m_items.Count() - 1 > position) {
        m_items.Goto(m_items.Count() - 1);
        m_items.DeleteCurrent();
    }
    m_items.Goto(position);
}

void UndoData::Record(TextPos start, TextPos end, TextPos caret, const RVPStr& text, bool textBeforeCodes)
{
    DropRedoItems();
    m_items.Add();
    UndoItem& item = m_items.Current();
    item.Start = start;
    item.End = end;
    item.Caret = caret;
    item.Text = text;
    item.TextBeforeCodes = textBeforeCodes;
}

void UndoData::RecordTyping(TextPos from, TextPos to, char16_t replaced)
{
    if (Position() > 0) {
        UndoItem& q = Current();
        const bool insertOnly = q.Start == q.End;
        // A deletion of "x" at column 3 left an insert-only item. Typing "a" there makes its range
        // 3..4, so one undo removes "a" and brings "x" back. An overwriting character gets a new
        // item instead.
        if (insertOnly && from == q.Start && replaced == 0) {
            DropRedoItems();
            Current().End = to;
            return;
        }
        if (!insertOnly && from == q.End) {
            DropRedoItems();
            // Fetched again rather than using q, since list elements may have been deleted in
            // between.
            UndoItem& item = Current();
            item.End = to;
            if (replaced != 0)
                item.Text.InsertUnits(item.Text.Length(), &replaced, 1);
            return;
        }
    }
    const char16_t one[2] = {replaced, 0};
    Record(from, to, from, RVPStr(replaced ? one : u""));
}

namespace {

bool HoldsPageBreak(const RVPStr& text)
{
    return text.View().find(u"\fP") != std::u16string_view::npos;
}

} // namespace

void UndoData::RecordDeletionText(TextPos newPos, TextPos oldPos, const RVPStr& text)
{
    // A deletion that took a page break stays an item of its own: merged
    // with its neighbours its range could no longer say on which side of
    // the line break the page-break code stood.
    if (Position() > 0 && !HoldsPageBreak(text) && !HoldsPageBreak(Current().Text)) {
        UndoItem& q = Current();
        // Forward delete: the caret stays, and the text removed now stood behind the text removed
        // before. Deleting "b" and then "c" at column 3 collects "bc".
        if (q.Start == q.End && newPos == q.Start && oldPos == q.Start) {
            DropRedoItems();
            UndoItem& item = Current();
            item.Text.InsertUnits(item.Text.Length(), text.Buffer(), text.Length());
            item.Start = item.End = item.Caret = newPos;
            return;
        }
        // Backspace: the caret was at the item's start and moved left, so the text goes in front
        // and the item moves to the new caret.
        if (q.Start == q.End && oldPos == q.Start) {
            DropRedoItems();
            UndoItem& item = Current();
            item.Text.InsertUnits(0, text.Buffer(), text.Length());
            item.Start = item.End = item.Caret = newPos;
            return;
        }
    }
    Record(newPos, newPos, newPos, text);
}

void UndoData::RecordDeletion(TextPos newPos, TextPos oldPos, char16_t character)
{
    const char16_t one[2] = {character, 0};
    RecordDeletionText(newPos, oldPos, FormatStrObj(one));
}

UndoItem* UndoData::BeginStep(bool redo)
{
    if (redo) {
        if (!CanRedo())
            return nullptr;
        // With items 1..3 and position 2, undo applies item 2 and ends at 1; redo then goes to 2
        // first and applies the same item.
        m_items.Goto(Position() + 1);
    } else if (!CanUndo()) {
        return nullptr;
    }
    return &m_items.Current();
}

void UndoData::EndStep(bool redo)
{
    // Call this only after BeginStep returned an item: an undo step at position 0 would move the
    // index to -1.
    if (!redo)
        m_items.Goto(Position() - 1);
}
