// SPDX-License-Identifier: GPL-3.0-or-later
// Recording undo items and applying them.
#include "editor/KVEditModel.h"

#include "editor/KVEditObserver.h"

#include <algorithm>
#include <utility>

void KVEditModel::RecordUndo(TextPos start, TextPos end, TextPos caret, const RVPStr& text, bool textBeforeCodes)
{
    m_undo.Record(start, end, caret, text, textBeforeCodes);
}

void KVEditModel::RecordTyping(TextPos from, TextPos to, char16_t replaced)
{
    m_undo.RecordTyping(from, to, replaced);
}

void KVEditModel::RecordDeletion(TextPos newPos, TextPos oldPos, char16_t character)
{
    m_undo.RecordDeletion(newPos, oldPos, character);
}

void KVEditModel::RecordDeletionText(TextPos newPos, TextPos oldPos, const RVPStr& text)
{
    m_undo.RecordDeletionText(newPos, oldPos, text);
}

void KVEditModel::ApplyUndoItem(UndoItem& item)
{
    TextPos start = ClampPosition(item.Start);
    TextPos end = ClampPosition(item.End);
    if (end < start)
        std::swap(start, end);
    const int firstLine = std::min(start.Line, ClampPosition(item.Caret).Line);
    FormatStrObj removed;
    if (start != end)
        TakeRange(start, end, true, !item.RangeBeforeCodes, &removed);
    const TextPos caret = ClampPosition(item.Caret);
    const TextPos after = InsertAt(caret, item.Text.View(), item.TextBeforeCodes);
    // The item becomes its own inverse, so the next step in the other
    // direction applies it again: what went in is taken out from the same
    // side of the style codes, what came out goes back to its side.
    item.Start = caret;
    item.End = after;
    item.Caret = start;
    item.Text = removed;
    std::swap(item.RangeBeforeCodes, item.TextBeforeCodes);
    LayoutRange(std::min(firstLine, caret.Line), after.Line);
    MarkModified();
    if (m_observer)
        m_observer->MoveEmbeddedWindows();
}

bool KVEditModel::UndoStep(bool redo)
{
    UndoItem* item = m_undo.BeginStep(redo);
    if (!item)
        return false;
    ApplyUndoItem(*item);
    m_undo.EndStep(redo);
    m_selection.Assign(item->Start, item->End, true);
    if (m_observer)
        m_observer->RefreshView(true);
    return true;
}
