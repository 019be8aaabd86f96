// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/app.h>

/// The application's top window, the parent of the view's messages and
/// dialogs; null while no application runs.
inline wxWindow* KVTopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}
