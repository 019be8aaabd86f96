// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVTextDropTarget.h"

#include "editor/KVEditTextData.h"
#include "editor/TKVEdit.h"

KVTextDropTarget::KVTextDropTarget(TKVEdit* editor)
    : wxDropTarget(new KVEditTextData) // the target owns it
    , m_editor(editor)
{
}

wxDragResult KVTextDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult suggested)
{
    return OnDragOver(x, y, suggested);
}

wxDragResult KVTextDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested)
{
    m_editor->PositionAtPoint(x, y);
    return suggested;
}

wxDragResult KVTextDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult suggested)
{
    if (!GetData())
        return wxDragNone;
    // The cast holds because the constructor gave the base class a KVEditTextData.
    const FormatStrObj text = static_cast<KVEditTextData*>(GetDataObject())->ReceivedText();
    return DropText(x, y, text) ? suggested : wxDragNone;
}

bool KVTextDropTarget::DropText(wxCoord x, wxCoord y, const FormatStrObj& text)
{
    const int p = m_editor->PositionAtPoint(x, y);
    // InsertStyledText inserts at the selection, so the caret goes to the drop point first. A drop
    // refused below leaves it there.
    m_editor->SetSelection(p, p, true);
    // For a drag of 5..9, drops at 5 to 8 are refused, while one at 9, right behind the source,
    // goes through.
    const bool own = m_editor->IsOwnDragActive();
    // The range the drag started with: the drop comes before the source is
    // deleted, so nothing has moved yet.
    if (own && m_editor->OwnDragFrom() <= p && p < m_editor->OwnDragTo())
        return false;
    if (text.Length() == 0)
        return false;
    m_editor->Model().InsertStyledText(text, true, true, true);
    int from = 0;
    int end = 0;
    // Only the end is needed: it shows how far the insertion reached. The copy must stay selected,
    // as FinishTextMove takes its place from the selection after a drop in the same editor.
    m_editor->GetSelection(from, end);
    m_editor->SetSelection(p, end, true);
    if (own)
        m_editor->NoteOwnDrop();
    return true;
}
