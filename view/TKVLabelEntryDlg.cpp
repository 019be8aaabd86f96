// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVLabelEntryDlg.h"

#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVLabelComboBox.h"
#include "view/TKVView.h"

#include <wx/combobox.h>
#include <wx/xrc/xmlres.h>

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
    event.Skip();
    auto* box = wxDynamicCast(FindWindow(XRCID("ID_LABEL")), wxComboBox);
    if (!box || !m_View)
        return;
    const wxString text = box->GetValue();
    box->Clear();
    for (const RVPStr& label : TKVLabelComboBox::EditorLabels(*m_View, false))
        box->Append(ToWxString(label));
    box->ChangeValue(text);
}

void TKVLabelEntryDlg::OnInsert(wxCommandEvent&)
{
    auto* box = wxDynamicCast(FindWindow(XRCID("ID_LABEL")), wxComboBox);
    if (!m_View)
        return;
    TKVEdit* editor = m_View->GetLastFocusedEditor();
    if (!editor)
        editor = m_View->GetMainEditor();
    if (!box || !editor)
        return;
    const RVPStr text = FromWxString("[" + box->GetValue() + "]");
    int from = 0;
    int to = 0;
    editor->GetSelection(from, to);
    editor->InsertText(text, false, true, true);
    const int caret = from + static_cast<int>(text.Length());
    editor->SetSelection(caret, caret, true);
    editor->SetFocus();
}

void TKVLabelEntryDlg::OnCancel()
{
    Hide();
}
