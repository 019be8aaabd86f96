// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: dragging the selected text out, and the text position under the
// pointer that drops use.
#include "editor/TKVEdit.h"

#include "editor/KVEditTextData.h"

wxDragResult TKVEdit::DragSelection()
{
    FormatStrObj text;
    if (!m_model.GetSelectedStyledText(text, false, false))
        return wxDragNone;
    int from = 0;
    int to = 0;
    m_model.GetSelection(from, to);
    SelectionRecord& sel = m_model.Selection();
    sel.Normalise();
    const TextPos start = m_model.ClampPosition(sel.From);
    KVEditTextData data(text, false);
    m_ownDrag = OwnDrag{true, false, from, to};
    wxDragResult result = wxDragNone;
    if (m_dragRunner) {
        result = m_dragRunner(data, *this);
    } else {
        wxDropSource source(data, this);
        result = source.DoDragDrop(wxDrag_DefaultMove);
    }
    const bool droppedHere = m_ownDrag.droppedHere;
    m_ownDrag = OwnDrag{};
    if (result == wxDragMove)
        m_model.FinishTextMove(from, to, start, droppedHere);
    return result;
}
