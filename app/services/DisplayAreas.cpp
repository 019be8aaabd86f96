// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/DisplayAreas.h"

#include <wx/display.h>

// Asks the toolkit for the display count and collects the geometries in index order, so entry i
// belongs to display i.
std::vector<wxRect> ConnectedDisplayAreas()
{
    std::vector<wxRect> areas;
    const unsigned count = wxDisplay::GetCount();
    for (unsigned i = 0; i < count; ++i)
        areas.push_back(wxDisplay(i).GetGeometry());
    return areas;
}
