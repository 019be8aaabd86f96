// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/string.h>

namespace cliptest {

/// The clipboard's plain text; empty when it holds none or does not open.
inline wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

} // namespace cliptest
