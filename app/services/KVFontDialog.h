// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/font.h>

class wxCheckBox;
class wxColourPickerCtrl;
class wxListBox;
class wxSpinCtrl;
class wxStaticText;

/// The font dialog of the program: face, size, bold, italic, underline and
/// colour, with a sample. GTK's own font dialog has no colour or underline,
/// and the toolkit's generic one is not built into its GTK library.
class KVFontDialog : public wxDialog {
public:
    KVFontDialog(wxWindow* parent, const wxFont& font, const wxColour& colour, const wxString& title);

    /// The font and colour as the controls stand.
    wxFont GetChosenFont() const;
    wxColour GetChosenColour() const;

    // The controls, for tests that drive the dialog.
    wxListBox* FaceList() const { return m_faces; }
    wxSpinCtrl* SizeControl() const { return m_size; }
    wxCheckBox* BoldBox() const { return m_bold; }
    wxCheckBox* ItalicBox() const { return m_italic; }
    wxCheckBox* UnderlineBox() const { return m_underline; }
    wxColourPickerCtrl* ColourControl() const { return m_colour; }

private:
    void UpdateSample();

    wxListBox* m_faces = nullptr;
    wxSpinCtrl* m_size = nullptr;
    wxCheckBox* m_bold = nullptr;
    wxCheckBox* m_italic = nullptr;
    wxCheckBox* m_underline = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxStaticText* m_sample = nullptr;
    wxString m_initialFace; // kept when the face is not installed
};
