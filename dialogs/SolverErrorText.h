// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

/// The translated message of a solver error code (empty for 0); codes
/// without a text of their own read "Unknown error ! Index:" and the code.
wxString SolverErrorText(int code);
