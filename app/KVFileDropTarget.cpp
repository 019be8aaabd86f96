// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVFileDropTarget.h"

#include "app/KVDocManager.h"

// Passes dropped files to the manager; without one the drop still counts as accepted.
bool KVFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    if (m_Manager)
        m_Manager->OpenFilesSilently(files);
    return true;
}
