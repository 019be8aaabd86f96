// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVFontDialog.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/fontenum.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <algorithm>

// Builds the controls from the given font and colour and ties their change events to UpdateSample.
// The controls hold the choice: GetChosenFont and GetChosenColour read them afresh, so the sample
// and the result handed to the caller come from the same code. Nothing is written back from here;
// the caller asks for the font and colour once ShowModal has returned OK.
KVFontDialog::KVFontDialog(wxWindow* parent, const wxFont& font, const wxColour& colour, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_initialFace = font.IsOk() ? font.GetFaceName() : wxString();
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    m_faces = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(220, 180), faces, wxLB_SINGLE);
    // FindString ignores case by default, so a face stored in other capitals is still found and
    // then takes the list's spelling.
    const int index = m_faces->FindString(m_initialFace);
    if (index != wxNOT_FOUND) {
        m_faces->SetSelection(index);
        m_faces->EnsureVisible(index);
    }

    const int points = font.IsOk() ? font.GetPointSize() : 10;
    m_size = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 999,
                            std::clamp(points, 1, 999));
    m_bold = new wxCheckBox(this, wxID_ANY, _("&Bold"));
    m_italic = new wxCheckBox(this, wxID_ANY, _("&Italic"));
    m_underline = new wxCheckBox(this, wxID_ANY, _("&Underline"));
    // An invalid font must not be asked for its weight or style, so the boxes stay clear for it.
    if (font.IsOk()) {
        m_bold->SetValue(font.GetWeight() >= wxFONTWEIGHT_BOLD);
        m_italic->SetValue(font.GetStyle() == wxFONTSTYLE_ITALIC);
        m_underline->SetValue(font.GetUnderlined());
    }
    m_colour = new wxColourPickerCtrl(this, wxID_ANY, colour.IsOk() ? colour : *wxBLACK);
    // With auto-resize off, the label keeps its 60-pixel height when the font changes, and the
    // layout does not jump.
    m_sample =
        new wxStaticText(this, wxID_ANY, "AaBbYyZz 123 (x+1)/2", wxDefaultPosition, wxSize(-1, 60), wxST_NO_AUTORESIZE);

    auto* options = new wxBoxSizer(wxVERTICAL);
    options->Add(new wxStaticText(this, wxID_ANY, _("&Size:")), 0, wxBOTTOM, 2);
    options->Add(m_size, 0, wxEXPAND | wxBOTTOM, 8);
    options->Add(m_bold, 0, wxBOTTOM, 4);
    options->Add(m_italic, 0, wxBOTTOM, 4);
    options->Add(m_underline, 0, wxBOTTOM, 8);
    options->Add(new wxStaticText(this, wxID_ANY, _("&Colour:")), 0, wxBOTTOM, 2);
    options->Add(m_colour, 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(m_faces, 1, wxEXPAND | wxRIGHT, 8);
    top->Add(options, 0, wxEXPAND);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(top, 1, wxEXPAND | wxALL, 8);
    main->Add(m_sample, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    main->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(main);

    // Capturing this is sound because the controls are children of the dialog and go with it. Skip
    // lets the toolkit carry on with its own handling of the event.
    auto update = [this](wxEvent& event) {
        UpdateSample();
        event.Skip();
    };
    m_faces->Bind(wxEVT_LISTBOX, update);
    m_size->Bind(wxEVT_SPINCTRL, update);
    for (wxCheckBox* box : {m_bold, m_italic, m_underline})
        box->Bind(wxEVT_CHECKBOX, update);
    m_colour->Bind(wxEVT_COLOURPICKER_CHANGED, update);
    // No event has fired yet, so the first sample is drawn by hand; this needs all the controls to
    // exist.
    UpdateSample();
    Centre(wxBOTH);
}

wxFont KVFontDialog::GetChosenFont() const
{
    const int selection = m_faces->GetSelection();
    // Without a selection the face passed in is returned, so pressing OK does not replace a font
    // that is missing from the list.
    const wxString face = selection != wxNOT_FOUND ? m_faces->GetString(selection) : m_initialFace;
    wxFontInfo info(m_size->GetValue());
    info.Family(wxFONTFAMILY_DEFAULT)
        .Bold(m_bold->GetValue())
        .Italic(m_italic->GetValue())
        .Underlined(m_underline->GetValue())
        .FaceName(face);
    return wxFont(info);
}

wxColour KVFontDialog::GetChosenColour() const
{
    return m_colour->GetColour();
}

void KVFontDialog::UpdateSample()
{
    m_sample->SetFont(GetChosenFont());
    m_sample->SetForegroundColour(GetChosenColour());
    m_sample->Refresh();
}
