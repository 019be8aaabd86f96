// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/dnd.h>

class KVDocManager;

/// Files dropped on the main frame open as documents, silently; files no
/// template accepts are ignored.
class KVFileDropTarget : public wxFileDropTarget {
public:
    explicit KVFileDropTarget(KVDocManager* manager)
        : m_Manager(manager)
    {
    }
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    KVDocManager* m_Manager; // not owned
};
