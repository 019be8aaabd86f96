// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVOptionenDlg.h"

#include "app/services/AppSettings.h"
#include "app/services/Choosers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

/// Style characters are '0' plus the bits 1 bold, 2 italic, 4 underline; a
/// box shows checked when all bits of its mask (0x31, 0x32, 0x34) are set.
constexpr char16_t kBoldMask = 0x31, kItalicMask = 0x32, kUnderlineMask = 0x34;

// Tests that every bit of the mask is set, not just one. The masks share the bits 0x30 of the
// digit '0', so a test for any common bit would find bold in an italic '2': 0x32 & 0x31 is 0x30,
// which is not 0x31.
bool HasStyle(char16_t style, char16_t mask)
{
    return (style & mask) == mask;
}

} // namespace

// Loads the dialog, binds its buttons and fills the controls from AppSettings. The values travel
// back in ApplyOptions, so an option added to FillControls needs its counterpart there.
bool TKVOptionenDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgOptionen", id, title))
        return false;
    Bind(wxEVT_BUTTON, &TKVOptionenDlg::OnReset, this, XRCID("ID_RESET"));
    Bind(wxEVT_BUTTON, &TKVOptionenDlg::OnLabelColour, this, XRCID("ID_LABELCOLOUR"));
    Bind(wxEVT_BUTTON, &TKVOptionenDlg::OnCommentColour, this, XRCID("ID_COMMENTCOLOUR"));
    Bind(wxEVT_BUTTON, &TKVOptionenDlg::OnDiagColour, this, XRCID("ID_DIAGCOLOUR"));
    Bind(wxEVT_BUTTON, &TKVOptionenDlg::OnSelectPath, this, XRCID("ID_SELPATH"));
    FillControls();
    return true;
}

// Returns the control with this resource name, or null when it is missing or of another class.
// Checked and SetChecked allow for null; the direct uses for text, radio and spin controls expect
// the resource to contain them.
template <class T>
T* TKVOptionenDlg::Control(const char* name) const
{
    return wxDynamicCast(FindWindow(XRCID(name)), T);
}

// A missing box reads as unchecked, so ApplyOptions then stores the option as off.
bool TKVOptionenDlg::Checked(const char* name) const
{
    const wxCheckBox* box = Control<wxCheckBox>(name);
    return box && box->GetValue();
}

void TKVOptionenDlg::SetChecked(const char* name, bool checked)
{
    if (wxCheckBox* box = Control<wxCheckBox>(name))
        box->SetValue(checked);
}

// Copies AppSettings into the controls and overwrites whatever they showed. It runs at Create and
// again after a reset, so it has to set both states of each box and not only check the ones that
// are on.
void TKVOptionenDlg::FillControls()
{
    const AppSettings& s = AppSettings::Get();
    SetChecked("ID_SW10", s.m_numberFormat != 0);
    SetChecked("ID_SW21", s.m_winSeparators != 0);
    SetChecked("ID_SW20", (s.m_options & kOptLowerCaseNames) != 0);
    SetChecked("ID_WARN_SOLVE", (s.m_options & kOptRemindSave) != 0);
    SetChecked("ID_WARN_DELETE", (s.m_options & kOptConfirmDelete) != 0);
    SetChecked("ID_DIAGAVAIL", (s.m_diagFlags & 0x01) != 0);
    SetChecked("ID_EMFFORMAT", (s.m_options & kOptMetafileAsXpm) != 0);
    SetChecked("ID_REALRESULTS", (s.m_options & kOptRealOnly) != 0);
    SetChecked("ID_FUNCSELVISIBLE", (s.m_options & kOptOpenFunctionPanel) != 0);
    Control<wxTextCtrl>("ID_ERGEBNIS")->ChangeValue(s.m_filePath);

    SetChecked("ID_LABELBOLD", HasStyle(s.m_labelFontStyle, kBoldMask));
    SetChecked("ID_LABELITALIC", HasStyle(s.m_labelFontStyle, kItalicMask));
    SetChecked("ID_LABELUNDERLINE", HasStyle(s.m_labelFontStyle, kUnderlineMask));
    SetChecked("ID_COMMENTBOLD", HasStyle(s.m_commentFontStyle, kBoldMask));
    SetChecked("ID_COMMENTITALIC", HasStyle(s.m_commentFontStyle, kItalicMask));
    SetChecked("ID_COMMENTUNDERLINE", HasStyle(s.m_commentFontStyle, kUnderlineMask));
    SetChecked("ID_SCROLLTRACK", (s.m_editFlags & 0x01) != 0);

    // This box is the inverse of its bit: it is checked while bit 0 of m_graphSymb is clear.
    // ApplyOptions inverts it again.
    SetChecked("ID_GRAPHSYMBOL", (s.m_graphSymb & 0x01) == 0);
    SetChecked("ID_GRAPHFETT", (s.m_graphOpt & 0x01) != 0);
    // Bit 0 is tested first, so a value with both bits set, 3, selects "ID_INTERPTS". Neither bit
    // selects "ID_SINGLEPTS".
    const char* interpolation = (s.m_graphDarst & 0x01) ? "ID_INTERPTS"
        : (s.m_graphDarst & 0x02)                       ? "ID_INTERPTSM"
                                                        : "ID_SINGLEPTS";
    Control<wxRadioButton>(interpolation)->SetValue(true);
    SetChecked("ID_DIAGFRAME", (s.m_diagFlags & 0x02) != 0);
    SetChecked("ID_DIAGENDVALUES", (s.m_diagFlags & 0x04) != 0);
    SetChecked("ID_DIAGXVALUESVERT", (s.m_diagFlags & 0x08) != 0);
    Control<wxSpinCtrl>("ID_DIAGUNDOCOUNT")->SetValue(int(s.m_undoCount));

    const GraphladenData& load = s.m_graphladen;
    SetChecked("ID_GRAPHSORT", (load.m_mode & 0x01) != 0);
    SetChecked("ID_GRAPHTEXT", (load.m_mode & 0x02) != 0);
    Control<wxTextCtrl>("ID_DEC_SEPARATOR")->ChangeValue(load.m_decSeparator);
    Control<wxTextCtrl>("ID_LIST_SEPARATOR")->ChangeValue(load.m_listSeparator);
    SetChecked("ID_TAB", load.m_tabSeparator);
    SetChecked("ID_SPACE", load.m_spaceSeparator);
    SetChecked("ID_IMG_DATA", load.m_imaginaryDataIncluded);
    SetChecked("ID_HEADER", load.m_headerIncluded);
    SetChecked("ID_XVALUES", load.m_xValuesIncluded);
    Control<wxSpinCtrl>("ID_XCOLUMN")->SetValue(load.m_xValuesColumn);

    if (wxWindow* first = FindWindow(XRCID("ID_SW10")))
        first->SetFocus();
}

// Copies every control into AppSettings and ends the dialog with wxID_OK. Some fields share their
// word with bits this dialog does not show and are changed bit by bit; others are rebuilt whole
// from the boxes.
void TKVOptionenDlg::ApplyOptions()
{
    AppSettings& s = AppSettings::Get();
    s.m_numberFormat = Checked("ID_SW10") ? 1 : 0;
    // Pairs each box with its bit in m_options, using the same pairs as FillControls.
    const struct {
        const char* name;
        long bit;
    } optionBoxes[] = {
        {"ID_SW20", kOptLowerCaseNames},       {"ID_WARN_SOLVE", kOptRemindSave},
        {"ID_WARN_DELETE", kOptConfirmDelete}, {"ID_EMFFORMAT", kOptMetafileAsXpm},
        {"ID_REALRESULTS", kOptRealOnly},      {"ID_FUNCSELVISIBLE", kOptOpenFunctionPanel},
    };
    for (const auto& box : optionBoxes) {
        // Clearing the bit first and setting it only for a checked box leaves the bits of
        // m_options that are not in the table as they were.
        s.m_options &= ~box.bit;
        if (Checked(box.name))
            s.m_options |= box.bit;
    }
    s.m_winSeparators = Checked("ID_SW21") ? 1 : 0;

    // Kept whole: a path cut short would name another folder, and that one
    // would become the working directory.
    s.m_filePath = Control<wxTextCtrl>("ID_ERGEBNIS")->GetValue();
    // An empty path is stored but leaves the working directory alone.
    if (!s.m_filePath.empty()) {
        wxLogNull quiet; // a folder that cannot be entered leaves the working directory as it is
        wxSetWorkingDirectory(s.m_filePath);
    }

    // Builds a style character by joining the masks of the checked boxes. Bold and underline give
    // 0x31 | 0x34 = 0x35, the character '5', in which HasStyle finds those two but not italic.
    // With no box checked the value is 0, which HasStyle reads as no style at all.
    auto style = [this](const char* bold, const char* italic, const char* underline) {
        char16_t value = 0;
        if (Checked(bold))
            value |= kBoldMask;
        if (Checked(italic))
            value |= kItalicMask;
        if (Checked(underline))
            value |= kUnderlineMask;
        return value;
    };
    s.m_labelFontStyle = style("ID_LABELBOLD", "ID_LABELITALIC", "ID_LABELUNDERLINE");
    s.m_commentFontStyle = style("ID_COMMENTBOLD", "ID_COMMENTITALIC", "ID_COMMENTUNDERLINE");

    // Stores a single value, 1, 2 or 0, and never both bits, since just one of the three radio
    // buttons can be on.
    s.m_graphDarst = Control<wxRadioButton>("ID_INTERPTS")->GetValue() ? 1
        : Control<wxRadioButton>("ID_INTERPTSM")->GetValue()           ? 2
                                                                       : 0;
    // Replaces the whole word: bits other than these four do not survive.
    s.m_diagFlags = (Checked("ID_DIAGAVAIL") ? 0x01 : 0) | (Checked("ID_DIAGFRAME") ? 0x02 : 0) |
        (Checked("ID_DIAGENDVALUES") ? 0x04 : 0) | (Checked("ID_DIAGXVALUESVERT") ? 0x08 : 0);
    // Only bit 0 changes here and in the next line. A checked symbol box clears it, matching the
    // inverted test in FillControls.
    s.m_graphSymb = Checked("ID_GRAPHSYMBOL") ? (s.m_graphSymb & ~1L) : (s.m_graphSymb | 1);
    s.m_graphOpt = Checked("ID_GRAPHFETT") ? (s.m_graphOpt | 1) : (s.m_graphOpt & ~1L);
    s.m_editFlags = Checked("ID_SCROLLTRACK") ? 1 : 0;
    s.m_undoCount = Control<wxSpinCtrl>("ID_DIAGUNDOCOUNT")->GetValue();

    GraphladenData& load = s.m_graphladen;
    load.m_decSeparator = Control<wxTextCtrl>("ID_DEC_SEPARATOR")->GetValue();
    load.m_listSeparator = Control<wxTextCtrl>("ID_LIST_SEPARATOR")->GetValue();
    load.m_tabSeparator = Checked("ID_TAB");
    load.m_spaceSeparator = Checked("ID_SPACE");
    // Bit 0 is sorting and bit 1 is text, as FillControls reads them: both boxes checked give 3.
    load.m_mode = (Checked("ID_GRAPHSORT") ? 1 : 0) | (Checked("ID_GRAPHTEXT") ? 2 : 0);
    load.m_imaginaryDataIncluded = Checked("ID_IMG_DATA");
    load.m_headerIncluded = Checked("ID_HEADER");
    load.m_xValuesIncluded = Checked("ID_XVALUES");
    load.m_xValuesColumn = Control<wxSpinCtrl>("ID_XCOLUMN")->GetValue();
    EndModal(wxID_OK);
}

void TKVOptionenDlg::OnReset(wxCommandEvent&)
{
    // The settings have to be read before the controls are filled, because FillControls takes its
    // values from AppSettings. Entries made in the dialog but not yet applied are lost.
    AppSettings::Get().ReadConfiguration(true);
    FillControls();
}

// The colour is handed over straight from AppSettings and has no control that holds it, which is
// why ApplyOptions stores no colours. The other two colour buttons work the same way.
void TKVOptionenDlg::OnLabelColour(wxCommandEvent&)
{
    ChooseColour(this, AppSettings::Get().m_labelFontColour, _("Label color"));
}

void TKVOptionenDlg::OnCommentColour(wxCommandEvent&)
{
    ChooseColour(this, AppSettings::Get().m_commentFontColour, _("Comment color"));
}

void TKVOptionenDlg::OnDiagColour(wxCommandEvent&)
{
    ChooseColour(this, AppSettings::Get().m_diagColour, _("Diagram color"));
}

void TKVOptionenDlg::OnSelectPath(wxCommandEvent&)
{
    wxTextCtrl* path = Control<wxTextCtrl>("ID_ERGEBNIS");
    // The dialog opens at the path now in the field, which may differ from the stored one. A
    // chosen folder only changes the field; the setting and the working directory follow in
    // ApplyOptions.
    wxDirDialog dialog(this, _("Choose the default document path"), path->GetValue());
    if (dialog.ShowModal() == wxID_OK)
        path->ChangeValue(dialog.GetPath());
}
