// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

/// GraphladenData ("Graph laden": load a graph). The settings of one graph
/// import from a text file; the application keeps a default copy in its
/// settings and the import dialog works on a copy of that.
struct GraphladenData {
    int m_mode = 0; // bit 0 sort by rising X, bit 1 always load from the text file
    wxString m_fileText; // path of the file to read; never stored in the settings
    wxString m_decSeparator; // decimal separator of the file's numbers
    wxString m_listSeparator; // separator between the columns
    bool m_tabSeparator = true;
    bool m_spaceSeparator = true;
    bool m_imaginaryDataIncluded = true;
    bool m_headerIncluded = false;
    bool m_xValuesIncluded = true;
    int m_xValuesColumn = 1;
};
