// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the diagram window's messages and dialogs share: their caption, their
// parent, the plain warning and the main frame's status fields.
#include "app/services/KVMessages.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/string.h>

namespace graphcontrol {

inline const wxString kCaption = "Kalvora";

/// The application's top window, the parent of the messages and dialogs.
inline wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

/// Shows text as a warning with OK.
inline void Warn(const wxString& text)
{
    KVMessageBox(text, kCaption, wxOK | wxICON_EXCLAMATION, TopWindow());
}

/// Shows text in a field of the main frame's status bar, when it has one.
inline void SetStatusField(int field, const wxString& text)
{
    auto* frame = wxDynamicCast(TopWindow(), wxFrame);
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar && bar->GetFieldsCount() > field)
        bar->SetStatusText(text, field);
}

} // namespace graphcontrol
