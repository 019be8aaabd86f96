// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVFunktionsPanel.h"

#include "app/services/KVHelpController.h"
#include "dialogs/KVPanelHost.h"
#include "document/KVLabelCollector.h"
#include "eval/FunctionTable.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

// Lets the user pick a function or label by category and hands it to the host as text to insert.
// Choosing a category refills the name list through FillFunctions, choosing a name writes a call
// template into the selection field, and Insert or a double click passes that field's text on with
// the range to select. Row 0 means "no table row", which is how a label is told from a table
// entry. Create must succeed before the other non-static methods run, because it sets the control
// pointers they use without checks.
wxIMPLEMENT_ABSTRACT_CLASS(TKVFunktionsPanel, wxPanel);

namespace {

constexpr int kHelpTopic = 3006;

// Both texts stay untranslated here: wxTRANSLATE only marks them for the message catalogue, and
// CategoryName and CategoryDescription translate them on each call.
struct Category {
    const char* name;
    const char* description;
};

// The index of a category is the group of the table rows it lists.
const Category kCategories[TKVFunktionsPanel::kCategoryCount] = {
    {wxTRANSLATE("All"), wxTRANSLATE("All available funktions, Operators and Labels.")},
    {wxTRANSLATE("General Functions"), wxTRANSLATE("General mathematical funktions.")},
    {wxTRANSLATE("Labels"), wxTRANSLATE("All Labels of entered equations.")},
    {wxTRANSLATE("Complex Functions"), wxTRANSLATE("Special function for complex numbers.")},
    {wxTRANSLATE("Constants"), wxTRANSLATE("General mathematical constants.")},
    {wxTRANSLATE("Variables"), wxTRANSLATE("Variables that get set during calculation.")},
    {wxTRANSLATE("Obsolete"), wxTRANSLATE("Functions for compatibility with older program versions.")},
    {wxTRANSLATE("Operators"), wxTRANSLATE("All available operators.")},
    {wxTRANSLATE("Conversion Functions"), wxTRANSLATE("Functions for conversion of numbers in other systems.")},
    {wxTRANSLATE("Angular Functions"), wxTRANSLATE("All available triangular functions.")},
};

/// The table row named exactly name (rows 1 to 79), or 0.
int FindRow(const wxString& name)
{
    // The search starts at row 1, so that the result 0 can stand for "not found".
    for (int row = 1; row < kFunctionTableRows; ++row)
        if (ToWxString(FunctionTable[row].name) == name)
            return row;
    return 0;
}

} // namespace

TKVFunktionsPanel::TKVFunktionsPanel(long options, KVPanelHost& host)
    : m_Options(options)
    , m_Host(host)
{
}

bool TKVFunktionsPanel::Create(wxWindow* parent)
{
    // Loads into this already constructed object, so the handlers bound below can be members of
    // this class.
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "pnlFunktionen"))
        return false;
    m_Categories = XRCCTRL(*this, "ID_FUKAT", wxListBox);
    m_Functions = XRCCTRL(*this, "ID_FUNKTIONEN", wxListBox);
    m_Selection = XRCCTRL(*this, "ID_SELECTION", wxTextCtrl);
    m_Description = XRCCTRL(*this, "ID_FUDESC", wxStaticText);
    // A resource that lacks one of the four controls counts as a failed load, and no handler is
    // bound then.
    if (!m_Categories || !m_Functions || !m_Selection || !m_Description)
        return false;
    Bind(wxEVT_LISTBOX, &TKVFunktionsPanel::OnCategorySelected, this, XRCID("ID_FUKAT"));
    Bind(wxEVT_LISTBOX, &TKVFunktionsPanel::OnFunctionSelected, this, XRCID("ID_FUNKTIONEN"));
    Bind(wxEVT_LISTBOX_DCLICK, &TKVFunktionsPanel::OnInsert, this, XRCID("ID_FUNKTIONEN"));
    Bind(wxEVT_BUTTON, &TKVFunktionsPanel::OnInsert, this, wxID_YES);
    Bind(wxEVT_BUTTON, &TKVFunktionsPanel::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &TKVFunktionsPanel::OnHelp, this, wxID_HELP);
    Bind(wxEVT_TEXT, &TKVFunktionsPanel::OnSelectionChanged, this, XRCID("ID_SELECTION"));
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    FillCategories();
    return true;
}

wxString TKVFunktionsPanel::CategoryName(int index)
{
    // An index outside 0 to 9 gives an empty string instead of reading past the table.
    return index >= 0 && index < kCategoryCount ? wxGetTranslation(kCategories[index].name) : wxString();
}

wxString TKVFunktionsPanel::CategoryDescription(int index)
{
    return index >= 0 && index < kCategoryCount ? wxGetTranslation(kCategories[index].description) : wxString();
}

void TKVFunktionsPanel::FillCategories()
{
    m_Categories->Clear();
    for (int i = 0; i < kCategoryCount; ++i)
        m_Categories->Append(CategoryName(i));
    FillFunctions(0); // "All", although no category is selected yet
    if (wxWindow* insert = FindWindow(wxID_YES))
        insert->Disable();
    m_Categories->SetFocus();
}

// Rebuilds the name list from the function table and the editor's labels, then clears the
// selection field, since its text belonged to the old list.
void TKVFunktionsPanel::FillFunctions(int category)
{
    m_Functions->Clear();
    for (int row = 1; row < kFunctionTableRows; ++row) {
        // Category 0 takes every row; another category takes the rows whose group equals its
        // index.
        if (category != 0 && category != FunctionGroup(row))
            continue;
        const wxString name = ToWxString(FunctionTable[row].name);
        m_Functions->Append(LowerCase() ? name.Lower() : name);
    }
    if (category == 0 || category == kLabelCategory) {
        // Without a target editor the list simply holds no labels.
        if (TKVEdit* editor = m_Host.TargetEditor()) {
            // The lines are collected anew into a local array on each call, so the labels show the
            // editor's state at the time of the category choice.
            FunctionArrObj lines;
            m_Host.CollectFunctions(lines, *editor);
            RVPStrSet labels;
            int index = 0;
            for (const CpxObj& entry : lines) {
                if (index++ == 0)
                    continue; // the placeholder
                // An entry's own label and its expression both go into the same set, so a name
                // found in several lines is listed once.
                CollectLabels(entry.Label(), labels, false);
                CollectLabels(entry.m_expression, labels, false);
            }
            for (const RVPStr& label : labels)
                m_Functions->Append(ToWxString(label)); // never lower-cased
        }
    }
    m_Selection->SetValue(wxString());
    UpdateInsertButton();
    SetDescription(CategoryDescription(category));
}

void TKVFunktionsPanel::OnCategorySelected(wxCommandEvent&)
{
    const int category = m_Categories->GetSelection();
    if (category != wxNOT_FOUND)
        FillFunctions(category);
}

void TKVFunktionsPanel::OnFunctionSelected(wxCommandEvent&)
{
    const int selected = m_Functions->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    wxString text = m_Functions->GetString(selected);
    const wxString lookup = LowerCase() ? text.Upper() : text;
    // In the label category the table is not searched, so a label spelled like a table name is
    // still treated as a label. Elsewhere a lower-cased entry was put back into capitals above,
    // because FindRow compares exactly.
    const int row = m_Categories->GetSelection() == kLabelCategory ? 0 : FindRow(lookup);
    wxString description;
    if (row == 0) {
        description = _("Returns the value of the function with the specified name.");
    } else {
        const int arguments = FunctionArgCount(row);
        if (arguments > 0) {
            // The separator is asked from the host at each selection, so the template follows the
            // host's current number format. With ";" and two arguments, F becomes "F(Arg1;Arg2)".
            const wxString separator = ToWxString(m_Host.NumberFormat().m_ListSeparator);
            text += "(";
            for (int i = 1; i <= arguments; ++i) {
                if (i > 1)
                    text += separator;
                // The placeholder number is the last digit of the position, so a tenth argument
                // would read "Arg0".
                text += wxString::Format("Arg%d", i % 10);
            }
            text += ")";
        }
        description = wxGetTranslation(ToWxString(FunctionTable[row].help));
    }
    m_Selection->SetValue(text);
    UpdateInsertButton();
    SetDescription(description);
}

// Works out the range to select from the first "(" and the last ")". For "F(Arg1;Arg2)" the length
// is 12, from is 2 and to is 11, which covers "Arg1;Arg2". Without parentheses both ends are the
// text length, so the range is empty and lies behind the name.
void TKVFunktionsPanel::OnInsert(wxCommandEvent&)
{
    wxString text = m_Selection->GetValue();
    const int length = static_cast<int>(text.length());
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    int from = open == wxString::npos ? length : static_cast<int>(open) + 1;
    int to = close == wxString::npos ? length : static_cast<int>(close);
    // A ")" in front of the "(" would turn the range round: ")(" gives from 2 and to 0, and to is
    // raised to 2.
    if (to < from)
        to = from;
    if (m_Categories->GetSelection() == kLabelCategory) {
        text = "[" + text + "]";
        // Both brackets are counted, which puts an empty range behind the closing one: the label
        // "f" becomes "[f]" and its range moves from 1 to 3.
        from += 2;
        to += 2;
    }
    m_Host.InsertTextAtCursor(FromWxString(text), from, to);
}

void TKVFunktionsPanel::OnClose(wxCommandEvent&)
{
    // Destroy ends the life of this panel, so no member may be used after it.
    Destroy();
}

void TKVFunktionsPanel::OnHelp(wxCommandEvent&)
{
    KVHelpController::Get().DisplayTopic(kHelpTopic);
}

void TKVFunktionsPanel::OnSelectionChanged(wxCommandEvent&)
{
    UpdateInsertButton();
}

void TKVFunktionsPanel::UpdateInsertButton()
{
    if (wxWindow* insert = FindWindow(wxID_YES))
        insert->Enable(!m_Selection->GetValue().empty());
}

void TKVFunktionsPanel::SetDescription(const wxString& text)
{
    // Without this style the static text would resize itself to each new label and leave the size
    // the layout gave it.
    m_Description->SetWindowStyle(m_Description->GetWindowStyle() | wxST_NO_AUTORESIZE);
    m_Description->SetLabel(text);
}
