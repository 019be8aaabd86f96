// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/DialogFields.h"

#include "app/services/AppSettings.h"
#include "eval/FpuGuard.h"
#include "eval/ParserBaseObj.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// Reads and writes dialog controls by resource name, and converts between numbers or formulas and
// their text. Each accessor looks its control up anew and tries the control types it supports in
// turn, so one call serves, for example, both check boxes and radio buttons. DialogNumbers takes
// separators and number mode from the settings once, when it is constructed, and uses them for all
// its conversions.
bool DialogFields::Checked(const char* name) const
{
    if (const auto* box = Find<wxCheckBox>(name))
        return box->GetValue();
    if (const auto* radio = Find<wxRadioButton>(name))
        return radio->GetValue();
    return false;
}

void DialogFields::SetChecked(const char* name, bool checked) const
{
    if (auto* box = Find<wxCheckBox>(name))
        box->SetValue(checked);
    else if (auto* radio = Find<wxRadioButton>(name))
        radio->SetValue(checked);
}

wxString DialogFields::Text(const char* name) const
{
    if (const auto* text = Find<wxTextCtrl>(name))
        return text->GetValue();
    if (const auto* label = Find<wxStaticText>(name))
        return label->GetLabel();
    return wxString();
}

void DialogFields::SetText(const char* name, const wxString& text) const
{
    if (auto* field = Find<wxTextCtrl>(name))
        field->ChangeValue(text);
    else if (auto* label = Find<wxStaticText>(name))
        label->SetLabel(text);
}

int DialogFields::Selection(const char* name) const
{
    const auto* choice = Find<wxChoice>(name);
    // wxNOT_FOUND stands for a missing control as well as for a choice with nothing selected.
    return choice ? choice->GetSelection() : wxNOT_FOUND;
}

void DialogFields::FillChoice(const char* name, const wxArrayString& entries, int selection) const
{
    if (auto* choice = Find<wxChoice>(name)) {
        // Replacing the entries drops the old selection, so the new one is set afterwards.
        choice->Set(entries);
        choice->SetSelection(selection);
    }
}

int DialogFields::Value(const char* name) const
{
    const auto* spin = Find<wxSpinCtrl>(name);
    // A missing control gives 0, which a caller can't tell from a real value of 0.
    return spin ? spin->GetValue() : 0;
}

void DialogFields::SetValue(const char* name, int value) const
{
    if (auto* spin = Find<wxSpinCtrl>(name))
        spin->SetValue(value);
}

void DialogFields::Enable(const char* name, bool enable) const
{
    // Searches for a plain wxWindow, so this works for every kind of control.
    if (wxWindow* control = m_Dialog->FindWindow(wxXmlResource::GetXRCID(name)))
        control->Enable(enable);
}

bool DialogFields::IsEnabled(const char* name) const
{
    const wxWindow* control = m_Dialog->FindWindow(wxXmlResource::GetXRCID(name));
    // IsThisEnabled looks at the control's own state; IsEnabled would also report false while a
    // parent is disabled.
    return control && control->IsThisEnabled();
}

void DialogFields::Focus(const char* name) const
{
    if (wxWindow* control = m_Dialog->FindWindow(wxXmlResource::GetXRCID(name)))
        control->SetFocus();
}

namespace {

NumListFormat CurrentFormat()
{
    wxString decimal, list;
    AppSettings::Get().GetCurrentSeparators(decimal, list);
    const RVPStr listText = FromWxString(list);
    const RVPStr decimalText = FromWxString(decimal);
    // A null buffer falls back to a comma for lists and a point for decimals.
    return NumListFormat(listText.Buffer() ? listText.Buffer() : u",",
                         decimalText.Buffer() ? decimalText.Buffer() : u".", 2);
}

} // namespace

DialogNumbers::DialogNumbers()
    : m_Format(CurrentFormat())
    , m_Mode(static_cast<int>(AppSettings::Get().m_numberFormat))
{
}

wxString DialogNumbers::Format(double value) const
{
    RVPStr text;
    m_Format.FormatNumber(text, value, m_Mode, 0);
    return ToWxString(text).Strip(wxString::both);
}

double DialogNumbers::Read(const wxString& text) const
{
    // Outer spaces are removed before the scan, and a null buffer is passed on as an empty text.
    const RVPStr value = FromWxString(text.Strip(wxString::both));
    return m_Format.ToDouble(value.Buffer() ? value.Buffer() : u"");
}

double DialogNumbers::Evaluate(const wxString& text) const
{
    const RVPStr formula = FromWxString(text);
    // Each call builds its own evaluator, so nothing defined in one formula carries over to the
    // next.
    ParserBaseObj<double> evaluator(m_Format.m_Format);
    const FpuGuard guard;
    try {
        return evaluator.EvaluateText(formula.Buffer(), 0.0); // 0 for a faulty formula
    } catch (...) {
        // Whatever is thrown ends here as 0, so the result alone does not tell a failed formula
        // from one whose value is 0.
        return 0;
    }
}

wxString DialogNumbers::ToDisplay(const char16_t* stored) const
{
    RVPStr text(stored);
    // Converts in place. With a decimal comma and a semicolon between list items, a stored 1.5,2
    // is shown as 1,5;2.
    m_Format.InternalToDisplay(text);
    return ToWxString(text);
}

RVPStr DialogNumbers::ToStored(const wxString& shown) const
{
    RVPStr text = FromWxString(shown);
    // The reverse of ToDisplay; use the same DialogNumbers object for both, since another may hold
    // different separators.
    m_Format.DisplayToInternal(text);
    return text;
}
