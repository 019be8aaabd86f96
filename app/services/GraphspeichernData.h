// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

/// GraphspeichernData ("Graph speichern": save a graph). The settings of one
/// graph export to a text file; the application keeps the default flags.
struct GraphspeichernData {
    // bit 0 engineers' notation, bit 1 own file format with header lines,
    // bit 2 tab between columns, bit 3 list separator between columns
    long m_flags = 0;
    wxString m_fileName;
};
