// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVUmformenDlg.h"

#include "dialogs/KVComboBoxHistory.h"
#include "document/AuflVorlageObj.h"
#include "document/KVComboData.h"
#include "document/KVSolveTemplates.h"
#include "document/UmformenData.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <iterator>

// Moves the solve settings between the caller's record and the dialog's controls. LoadTemplate
// copies a stored template into the record and then shows the record, so the controls are filled
// from the record and not from the template itself; OnOK takes the opposite way. The template box
// leaves out template 0, so its entry i stands for template i + 1, and m_loaded holds the template
// index, not the box index.
wxBEGIN_EVENT_TABLE(TKVUmformenDlg, TKVHilfeDlg)
    EVT_BUTTON(XRCID("ID_DELTEMPLATE"), TKVUmformenDlg::OnDeleteTemplate)
    EVT_COMBOBOX(XRCID("ID_TEMPLATE"), TKVUmformenDlg::OnTemplateSelected)
wxEND_EVENT_TABLE()

namespace {

// The option boxes by the Append bit each one shows.
struct OptionBox {
    const char* name;
    int16_t bit;
};
// Read in both directions: LoadTemplate ticks the boxes from the bits and OnOK collects the bits
// from the boxes, so a new option needs just a row here.
constexpr OptionBox kOptionBoxes[] = {
    {"ID_GLANH", UmformenData::kAppendResult}, {"ID_GLDEBUG", UmformenData::kSingleStep},
    {"ID_SW25", UmformenData::kShorting},      {"ID_COMMENT", UmformenData::kAddComment},
    {"ID_RULES", UmformenData::kShowRules},
};

} // namespace

TKVUmformenDlg::TKVUmformenDlg(UmformenData& record)
    : m_record(record)
{
}

// Gives null when the control is missing or of another class, which is why callers test the
// result.
template <typename T>
T* TKVUmformenDlg::Control(const char* name) const
{
    return wxDynamicCast(FindWindow(XRCID(name)), T);
}

bool TKVUmformenDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgUmformen", id, title))
        return false;
    m_resultBox = Control<wxComboBox>("ID_ERGEBNIS");
    m_keepBox = Control<wxComboBox>("ID_PARAMETER");
    m_keepTogetherBox = Control<wxComboBox>("ID_ERGEBNIS1");
    m_templateBox = Control<wxComboBox>("ID_TEMPLATE");
    const std::pair<wxComboBox*, KVComboData*> histories[] = {{m_resultBox, m_record.m_ResultHistory},
                                                              {m_keepBox, m_record.m_KeepHistory},
                                                              {m_keepTogetherBox, m_record.m_KeeptogetherHistory}};
    for (const auto& [box, history] : histories)
        if (box && history)
            LoadComboHistory(*box, *history);
    if (m_templateBox) {
        m_templateBox->Clear();
        // With three templates the box gets two entries, entry 0 being template 1. The count test
        // also keeps std::next from stepping past the end of an empty list.
        if (m_record.m_Templates && m_record.m_Templates->Count() > 1)
            for (auto it = std::next(m_record.m_Templates->begin()); it != m_record.m_Templates->end(); ++it)
                m_templateBox->Append(ToWxString(it->m_Name));
    }
    m_loaded = 0;
    LoadTemplate(0);
    if (m_templateBox)
        m_templateBox->SetFocus();
    return true;
}

// An index outside the list copies nothing, and the controls then show the record as it stands.
// That is the case for index 0 when the document has no templates.
void TKVUmformenDlg::LoadTemplate(int index)
{
    AuflVorlageObj* templates = m_record.m_Templates;
    if (templates && index >= 0 && index < templates->Count()) {
        templates->Goto(index);
        KVSolveTemplates::CopyToRecord(templates->Current(), m_record);
    }
    const std::pair<wxComboBox*, const RVPStr*> texts[] = {{m_resultBox, &m_record.m_ErgStr},
                                                           {m_keepBox, &m_record.m_KeepStr},
                                                           {m_keepTogetherBox, &m_record.m_KeeptogetherStr},
                                                           {m_templateBox, &m_record.m_Name}};
    for (const auto& [box, text] : texts)
        if (box)
            box->SetValue(ToWxString(*text));
    // Mode 1 selects "ID_SW21" and mode 0 "ID_SW20"; OnOK reads back only the first of these.
    const std::string radio = "ID_SW2" + std::to_string(m_record.m_SelectionMode);
    if (auto* button = Control<wxRadioButton>(radio.c_str()))
        button->SetValue(true);
    if (auto* box = Control<wxCheckBox>("ID_SW10"))
        box->SetValue(m_record.m_Mode != 0);
    for (const OptionBox& option : kOptionBoxes)
        if (auto* box = Control<wxCheckBox>(option.name))
            box->SetValue((m_record.m_Append & option.bit) != 0);
    if (auto* definitions = Control<wxTextCtrl>("ID_DEFINITIONS")) {
        definitions->Clear();
        for (const RVPStr& definition : m_record.m_ParamList)
            definitions->AppendText(ToWxString(definition) + "\n");
    }
    // Template 0 cannot be deleted; OnDeleteTemplate refuses it as well.
    if (auto* button = Control<wxButton>("ID_DELTEMPLATE"))
        button->Enable(index > 0);
}

void TKVUmformenDlg::OnTemplateSelected(wxCommandEvent&)
{
    if (!m_templateBox)
        return;
    // Box entry 1 is template 2. Without a selection GetSelection gives -1, which leads to
    // template 0.
    m_loaded = m_templateBox->GetSelection() + 1;
    LoadTemplate(m_loaded);
}

void TKVUmformenDlg::OnDeleteTemplate(wxCommandEvent&)
{
    AuflVorlageObj* templates = m_record.m_Templates;
    if (m_loaded < 1 || !templates || m_loaded >= templates->Count())
        return;
    // For m_loaded 2 this deletes box entry 1, which keeps the box and the template list in step.
    if (m_templateBox && static_cast<unsigned>(m_loaded - 1) < m_templateBox->GetCount())
        m_templateBox->Delete(static_cast<unsigned>(m_loaded - 1));
    templates->Goto(m_loaded);
    templates->DeleteCurrent();
    // The old index would now name the template that followed the deleted one, so the dialog
    // returns to template 0.
    m_loaded = 0;
    LoadTemplate(0);
}

// Called by OnOK and OnCancel alike, so label texts typed before a cancel still reach the
// histories.
void TKVUmformenDlg::StoreHistories()
{
    const std::pair<wxComboBox*, KVComboData*> histories[] = {{m_resultBox, m_record.m_ResultHistory},
                                                              {m_keepBox, m_record.m_KeepHistory},
                                                              {m_keepTogetherBox, m_record.m_KeeptogetherHistory}};
    for (const auto& [box, history] : histories)
        if (box && history)
            StoreComboHistory(*box, *history);
}

void TKVUmformenDlg::OnOK()
{
    const std::pair<wxComboBox*, RVPStr*> texts[] = {{m_resultBox, &m_record.m_ErgStr},
                                                     {m_keepBox, &m_record.m_KeepStr},
                                                     {m_keepTogetherBox, &m_record.m_KeeptogetherStr},
                                                     {m_templateBox, &m_record.m_Name}};
    // The template name goes into the record only; the template list is not changed here.
    for (const auto& [box, text] : texts)
        if (box)
            *text = FromWxString(box->GetValue());
    StoreHistories();
    if (auto* selected = Control<wxRadioButton>("ID_SW21"))
        m_record.m_SelectionMode = selected->GetValue() ? 1 : 0;
    if (auto* box = Control<wxCheckBox>("ID_SW10"))
        m_record.m_Mode = box->GetValue() ? 1 : 0;
    // Built up from zero, so a bit without a ticked box in the table does not survive from the old
    // value.
    int16_t append = 0;
    for (const OptionBox& option : kOptionBoxes)
        if (auto* box = Control<wxCheckBox>(option.name); box && box->GetValue())
            append = static_cast<int16_t>(append | option.bit);
    m_record.m_Append = append;
    m_record.m_ParamList.Clear();
    if (auto* definitions = Control<wxTextCtrl>("ID_DEFINITIONS")) {
        for (int line = 0; line < definitions->GetNumberOfLines(); ++line) {
            const wxString text = definitions->GetLineText(line);
            // LoadTemplate ends every definition with a line break, which leaves an empty last
            // line in the control. Skipping empty lines keeps it from becoming a definition.
            if (text.empty())
                continue;
            m_record.m_ParamList.Add();
            m_record.m_ParamList.Current() = FromWxString(text);
        }
    }
    EndModal(wxID_OK);
}

void TKVUmformenDlg::OnCancel()
{
    StoreHistories();
    EndModal(wxID_CANCEL);
}
