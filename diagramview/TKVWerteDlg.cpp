// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVWerteDlg.h"

#include "editor/TKVEdit.h"

// Puts the caller's text into the inherited editor once the base dialog is created; on OK the
// edited text is copied out before the editor's buffer is cleared.
TKVWerteDlg::TKVWerteDlg(RVPStr* text)
    : m_Text(text)
{
}

bool TKVWerteDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!TKVEditDlg::Create(parent, id, title))
        return false;
    TKVEdit* editor = GetEditor();
    editor->InsertText(*m_Text, false, true, false);
    editor->SetSelection(0, 0, true);
    return true;
}

void TKVWerteDlg::OnOK()
{
    TKVEdit* editor = GetEditor();
    *m_Text = editor->GetText();
    editor->Model().ClearTextBuffer();
    EndModal(wxID_OK);
}
