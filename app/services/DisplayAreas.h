// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/gdicmn.h>

#include <vector>

/// The rectangles of the connected displays, in screen coordinates.
/// Needs a running windowed toolkit.
std::vector<wxRect> ConnectedDisplayAreas();
