// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVLabelEntryDlg.h"

#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVLabelComboBox.h"
#include "view/TKVView.h"

#include <wx/combobox.h>
#include <wx/xrc/xmlres.h>

// Inserts a label chosen or typed in the dialog's box into the formula being edited. Each
// activation event rebuilds the list through TKVLabelComboBox::EditorLabels, and the insert button
// and Enter share one handler. Both paths do nothing once the view is gone or when the box is not
// found.
wxBEGIN_EVENT_TABLE(TKVLabelEntryDlg, TKVHilfeDlg)
    EVT_ACTIVATE(TKVLabelEntryDlg::OnActivate)
    EVT_BUTTON(XRCID("ID_INSERT"), TKVLabelEntryDlg::OnInsert)
    EVT_TEXT_ENTER(XRCID("ID_LABEL"), TKVLabelEntryDlg::OnInsert)
wxEND_EVENT_TABLE()

TKVLabelEntryDlg::TKVLabelEntryDlg(TKVView& view)
    : m_View(&view)
{
}

bool TKVLabelEntryDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    return CreateFromResource(parent, "dlgLabelEntry", id, title);
}

void TKVLabelEntryDlg::OnActivate(wxActivateEvent& event)
{
    // Skipped before the early return, so that the default activation handling runs in every case.
    event.Skip();
    auto* box = wxDynamicCast(FindWindow(XRCID("ID_LABEL")), wxComboBox);
    if (!box || !m_View)
        return;
    const wxString text = box->GetValue();
    box->Clear();
    for (const RVPStr& label : TKVLabelComboBox::EditorLabels(*m_View, false))
        box->Append(ToWxString(label));
    // Restores what Clear removed, without a text event.
    box->ChangeValue(text);
}

void TKVLabelEntryDlg::OnInsert(wxCommandEvent&)
{
    auto* box = wxDynamicCast(FindWindow(XRCID("ID_LABEL")), wxComboBox);
    if (!box || !m_View)
        return;
    // Where any inserted text goes: the single-value panel's formula when
    // it is typed there, else the last focused editor; the caret after it.
    const RVPStr text = FromWxString("[" + box->GetValue() + "]");
    // Both positions are the length of the text: "x" becomes "[x]", and 3, 3 puts the caret behind
    // the bracket with nothing selected.
    const int length = static_cast<int>(text.Length());
    m_View->InsertTextAtCursor(text, length, length);
}

void TKVLabelEntryDlg::OnCancel()
{
    Hide();
}
