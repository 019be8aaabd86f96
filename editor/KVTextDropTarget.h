// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/FormatStrObj.h"

#include <wx/dnd.h>

class TKVEdit;

/// Takes text dropped on a formula editor: from our editors with its style
/// codes, from other programs as plain text. The editor's own drag may not
/// drop inside the range it drags (a drop at its end is fine); text from
/// anywhere else may go anywhere. The editor creates one and its window owns
/// it.
class KVTextDropTarget : public wxDropTarget {
public:
    explicit KVTextDropTarget(TKVEdit* editor);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult suggested) override;
    /// Follows the pointer with the text position under it (the selection
    /// stays); the suggested result.
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult suggested) override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;

    /// The drop itself: the caret goes to the text position under (x, y);
    /// unless refused the text is inserted there as one undo step and
    /// selected. False when refused.
    bool DropText(wxCoord x, wxCoord y, const FormatStrObj& text);

private:
    TKVEdit* m_editor; // not owned
};
