// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TKVEditSearch.h"

/// TKVChildEdit: the editor inside an equations window (mode 2). It tells
/// its frame when it gains or loses the focus, so the frame shows its grab
/// handles while the caret is inside, and its context menu can delete the
/// equations window.
class TKVChildEdit : public TKVEditSearch {
public:
    TKVChildEdit() = default;
    TKVChildEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, const ZahlFormatObj& numberFormat)
        : TKVEditSearch(parent, id, pos, size, style, name, numberFormat, 2)
    {
    }

    /// Deletes the equations window after the current event: the focus goes
    /// to the window, and "ICM_DELWINDOW" with the window as its object is
    /// queued to the document editor (which the view deletes it through).
    void DeleteWindow();

protected:
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnRightUp(wxMouseEvent& event);

private:
    void NotifyFrame(wxEventType type);

    wxDECLARE_DYNAMIC_CLASS(TKVChildEdit);
    wxDECLARE_EVENT_TABLE();
};
