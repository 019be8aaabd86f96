// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/HtmlPageTypes.h"

#include <wx/sysopt.h>

void UseBuiltInPageTypes()
{
    // Read by wxFileSystemHandler::GetMimeTypeFromExt on every lookup.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
}
