// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: the selected lines copied as spreadsheet text.
#include "editor/KVSpreadsheetExport.h"
#include "editor/TKVEdit.h"
#include "typeset/StyleCodes.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

bool TKVEdit::CopyForSpreadsheet()
{
    RVStrListObj lines;
    SelectionRecord& sel = m_model.Selection();
    if (!sel.IsEmpty()) {
        sel.Normalise();
        for (int k = sel.From.Line; k <= sel.To.Line; ++k) {
            lines.Add();
            lines.Current() = m_model.ReadLine(k).SourceText;
        }
    }
    KVSpreadsheetExport exporter(m_numberFormat.m_Format, lines);
    RVPStr text;
    exporter.ConvertToSpreadsheet(text);
    RVPStr plain;
    StyleCodes::StripStyleCodes(text, plain);
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    // The rows keep their CR LF: spreadsheets read them as row ends.
    wxTheClipboard->SetData(new wxTextDataObject(ToWxString(plain))); // the clipboard owns it
    wxTheClipboard->Close();
    return true;
}

void TKVEdit::OnSpreadsheetCopy(wxCommandEvent&)
{
    CopyForSpreadsheet();
}
