// SPDX-License-Identifier: GPL-3.0-or-later
// Recording undo items and applying them.
#include "editor/KVEditModel.h"

#include "editor/KVEditObserver.h"

#include <algorithm>
#include <utility>

void KVEditModel::RecordUndo(TextPos start, TextPos end, TextPos caret, const RVPStr& text)
{
    m_undo.Record(start, end, caret, text);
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
        removed = TakeRange(start, end, true);
    const TextPos caret = ClampPosition(item.Caret);
    const TextPos after = InsertAt(caret, item.Text.View());
    // The item becomes its own inverse, so the next step in the other
    // direction applies it again.
    item.Start = caret;
    item.End = after;
    item.Caret = start;
    item.Text = removed;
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
