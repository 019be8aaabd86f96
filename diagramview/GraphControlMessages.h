// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the diagram window's messages and dialogs share: their caption, their
// parent and the plain warning.
#include "app/services/KVMessages.h"

#include <wx/app.h>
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

} // namespace graphcontrol
