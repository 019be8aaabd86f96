// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVNaeherungDlg.h"

#include "app/services/AppSettings.h"
#include "approx/FuGenObj.h"
#include "approx/NaeherungDataType.h"
#include "base/ZahlFormatObj.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

/// The type buttons: "ID_SW1" and the digit of their fit type.
constexpr int kTypeButtons[] = {kApproxPolynomial, kApproxLinear, kApproxExponential, kApproxPower, kApproxQuadratic};

// Maps a fit type to the resource name of its radio button. Types without a case of their own, the
// polynomial among them, get "ID_SW10", so the three-point exponential, which has no button, must
// be sorted out by the caller.
const char* TypeButtonName(int type)
{
    switch (type) {
    case kApproxLinear:
        return "ID_SW12";
    case kApproxExponential:
        return "ID_SW13";
    case kApproxPower:
        return "ID_SW14";
    case kApproxQuadratic:
        return "ID_SW15";
    default:
        return "ID_SW10";
    }
}

/// The most points the polynomial takes from a graph, and every other fit.
constexpr int kMaxPolynomialPoints = 1000;
constexpr int kMaxRegressionPoints = 20;

/// The application's number format: the user's separators with
/// "/Formats/Winseparators", else the built-in ones.
NumListFormat ApplicationFormat()
{
    // Only the two separators are replaced; the other fields keep the values of
    // DefaultNumListFormat. The settings are read on each call, so nothing here has to be
    // refreshed when they change.
    const AppSettings& settings = AppSettings::Get();
    wxString decimal, list;
    settings.GetCurrentSeparators(decimal, list);
    NumListFormat format = DefaultNumListFormat;
    format.m_DecimalSeparator = FromWxString(decimal);
    format.m_ListSeparator = FromWxString(list);
    return format;
}

} // namespace

TKVNaeherungDlg::TKVNaeherungDlg(NaeherungDataType& record)
    : m_Record(record)
{
}

TKVNaeherungDlg::~TKVNaeherungDlg() = default;

// Finds a control by resource name and checks its class. The result is null when the name is
// missing or the control is not a T; callers that use it unchecked rely on "dlgNaeherung"
// containing that control.
template <class T>
T* TKVNaeherungDlg::Control(const char* name) const
{
    return wxDynamicCast(FindWindow(XRCID(name)), T);
}

// Binds the handlers, then copies the record into the controls. The text fields are filled with
// ChangeValue, which sends no wxEVT_TEXT, so OnX1X2Changed does not run while only some of the
// fields are filled; UpdateX3 is called once at the end instead.
bool TKVNaeherungDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgNaeherung", id, title))
        return false;
    m_PointList = Control<wxListBox>("ID_PARAMETER");
    Bind(wxEVT_TEXT, &TKVNaeherungDlg::OnX1X2Changed, this, XRCID("ID_X1"));
    Bind(wxEVT_TEXT, &TKVNaeherungDlg::OnX1X2Changed, this, XRCID("ID_X2"));
    Bind(wxEVT_TEXT_ENTER, &TKVNaeherungDlg::OnAddPoint, this, XRCID("ID_NEWLINE"));
    Bind(wxEVT_BUTTON, &TKVNaeherungDlg::OnAddPoint, this, wxID_YES);
    Bind(wxEVT_BUTTON, &TKVNaeherungDlg::OnDeletePoint, this, wxID_NO);
    Bind(wxEVT_BUTTON, &TKVNaeherungDlg::OnDeleteAllPoints, this, XRCID("IDIGNORE"));
    Bind(wxEVT_LISTBOX, &TKVNaeherungDlg::OnPointSelected, this, XRCID("ID_PARAMETER"));
    Bind(wxEVT_CHECKBOX, &TKVNaeherungDlg::OnSourceChanged, this, XRCID("ID_CURGRAPH"));
    for (const int type : kTypeButtons)
        Bind(wxEVT_RADIOBUTTON, &TKVNaeherungDlg::OnTypeChanged, this, XRCID(TypeButtonName(type)));

    const int type = ApproximationTypeOf(m_Record.m_Mode);
    // The three-point exponential is chosen by the notebook page, not by a radio button, so no
    // button is set for it.
    if (type != kApproxThreePointExponential)
        if (auto* button = Control<wxRadioButton>(TypeButtonName(type)))
            button->SetValue(true);
    if (auto* book = Control<wxNotebook>("ID_PARAMBK"))
        book->SetSelection(type == kApproxThreePointExponential ? 1 : 0);
    Control<wxCheckBox>("ID_CURGRAPH")->SetValue(m_Record.m_CurGraph);
    Control<wxTextCtrl>("ID_ERGEBNIS")->ChangeValue(ToWxString(m_Record.m_ErgStr));
    if (m_PointList) {
        // The record keeps the points as one string separated by blanks. wxTOKEN_STRTOK drops
        // empty pieces, so a leading or doubled blank adds no empty line to the list.
        wxStringTokenizer pieces(ToWxString(m_Record.m_ParamStr), " ", wxTOKEN_STRTOK);
        while (pieces.HasMoreTokens())
            m_PointList->Append(pieces.GetNextToken());
    }
    static const char* const xNames[] = {"ID_X1", "ID_X2", "ID_X3"};
    static const char* const yNames[] = {"ID_Y1", "ID_Y2", "ID_Y3"};
    for (int i = 0; i < 3; ++i) {
        Control<wxTextCtrl>(xNames[i])->ChangeValue(ToWxString(m_Record.m_XStr[i]));
        Control<wxTextCtrl>(yNames[i])->ChangeValue(ToWxString(m_Record.m_YStr[i]));
    }
    // Needs the X1 and X2 fields filled above, and replaces the third X text just taken from the
    // record with the computed one.
    UpdateX3();
    UpdateSourceState();
    // The range has to be set before the value, because a spin control holds its value within its
    // range and a stored count of 500 could otherwise be cut to an earlier limit.
    SetPointRange(type);
    if (auto* spin = Control<wxSpinCtrl>("ID_NUMPTS"))
        spin->SetValue(m_Record.m_NumPts);
    Control<wxTextCtrl>("ID_ERGEBNIS")->SetFocus();
    return true;
}

// Reads X1 and X2 with the application's separators and continues their spacing: 1 and 3 give 3 +
// (3 - 1) = 5. The result is written with the same separators, in engineering or short form as the
// number format setting says.
void TKVNaeherungDlg::UpdateX3()
{
    const ZahlFormatObj format(ApplicationFormat());
    const double x1 = format.ToDouble(FromWxString(Control<wxTextCtrl>("ID_X1")->GetValue()).Buffer());
    const double x2 = format.ToDouble(FromWxString(Control<wxTextCtrl>("ID_X2")->GetValue()).Buffer());
    RVPStr x3;
    format.FormatNumber(x3, x2 + (x2 - x1), AppSettings::Get().m_numberFormat != 0 ? kNumEngineering : kNumShort, 0);
    Control<wxTextCtrl>("ID_X3")->ChangeValue(ToWxString(x3));
}

void TKVNaeherungDlg::UpdateSourceState()
{
    // The record is written here, at Create and at each click, and not first in OnOK.
    const bool fromGraph = Control<wxCheckBox>("ID_CURGRAPH")->GetValue();
    m_Record.m_CurGraph = fromGraph;
    // X3 is derived from X1 and X2, so it stays disabled whatever the source is.
    Control<wxTextCtrl>("ID_X3")->Enable(false);
    // XRCID gives stock names such as "wxID_YES" their standard wx ids, so these buttons are found
    // like the named controls.
    for (const char* name : {"ID_PARAMETER", "ID_NEWLINE", "wxID_YES", "wxID_NO", "IDIGNORE"})
        if (wxWindow* window = FindWindow(XRCID(name)))
            window->Enable(!fromGraph);
    for (const char* name : {"ID_NUMPTSTEXT", "ID_NUMPTS"})
        if (wxWindow* window = FindWindow(XRCID(name)))
            window->Enable(fromGraph);
}

int TKVNaeherungDlg::SelectedType() const
{
    // The first button that is on decides. With none on, the polynomial is the answer.
    for (const int type : kTypeButtons)
        if (auto* button = Control<wxRadioButton>(TypeButtonName(type)); button && button->GetValue())
            return type;
    return kApproxPolynomial;
}

// Limits the number of graph points to 2 up to 1000 for the polynomial and 2 up to 20 for every
// other type. A count of 500 drops to 20 on a change to the linear fit, and stays 20 on a change
// back, since only the limit grows again.
void TKVNaeherungDlg::SetPointRange(int type)
{
    auto* spin = Control<wxSpinCtrl>("ID_NUMPTS");
    if (!spin)
        return;
    const int most = type == kApproxPolynomial ? kMaxPolynomialPoints : kMaxRegressionPoints;
    spin->SetRange(2, most);
    if (spin->GetValue() > most)
        spin->SetValue(most);
}

void TKVNaeherungDlg::OnTypeChanged(wxCommandEvent&)
{
    SetPointRange(SelectedType());
}

void TKVNaeherungDlg::OnPointSelected(wxCommandEvent&)
{
    // Copies the selected point into the entry field, where it can be changed and added as a new
    // point; the list entry itself stays.
    if (m_PointList && m_PointList->GetSelection() != wxNOT_FOUND)
        Control<wxTextCtrl>("ID_NEWLINE")->ChangeValue(m_PointList->GetStringSelection());
}

// Serves both the button and the Enter key in the entry field. An empty text or one already listed
// is refused with a beep and left in the field; an accepted text is appended as typed, without a
// check that it is a number pair.
void TKVNaeherungDlg::OnAddPoint(wxCommandEvent&)
{
    wxTextCtrl* entry = Control<wxTextCtrl>("ID_NEWLINE");
    const wxString text = entry->GetValue();
    if (!m_PointList || text.empty() || m_PointList->FindString(text, false) != wxNOT_FOUND) {
        Beep(); // FindString without case: "1,2E3" is "1,2e3"
        return;
    }
    m_PointList->Append(text);
    entry->Clear();
}

void TKVNaeherungDlg::OnDeletePoint(wxCommandEvent&)
{
    const int selected = m_PointList ? m_PointList->GetSelection() : wxNOT_FOUND;
    if (selected == wxNOT_FOUND) {
        Beep();
        return;
    }
    m_PointList->Delete(static_cast<unsigned>(selected));
}

void TKVNaeherungDlg::OnDeleteAllPoints(wxCommandEvent&)
{
    if (m_PointList)
        m_PointList->Clear();
}

void TKVNaeherungDlg::OnX1X2Changed(wxCommandEvent&)
{
    UpdateX3();
}

void TKVNaeherungDlg::OnSourceChanged(wxCommandEvent&)
{
    UpdateSourceState();
}

// Writes all controls back to the record and then ends the dialog. Nothing is validated on the
// way: the texts go into the record as they were typed.
void TKVNaeherungDlg::OnOK()
{
    m_Record.m_ErgStr = FromWxString(Control<wxTextCtrl>("ID_ERGEBNIS")->GetValue());
    wxString points;
    if (m_PointList)
        for (unsigned i = 0; i < m_PointList->GetCount(); ++i) {
            // The blank is the separator at which Create splits the string again. Listed points A
            // and B with C still in the entry field are stored as "A B C".
            if (i > 0)
                points += ' ';
            points += m_PointList->GetString(i);
        }
    // A point typed but not added still counts.
    const wxString typed = Control<wxTextCtrl>("ID_NEWLINE")->GetValue();
    if (!typed.empty()) {
        points += ' ';
        points += typed;
    }
    m_Record.m_ParamStr = FromWxString(points);
    static const char* const xNames[] = {"ID_X1", "ID_X2", "ID_X3"};
    static const char* const yNames[] = {"ID_Y1", "ID_Y2", "ID_Y3"};
    for (int i = 0; i < 3; ++i) {
        m_Record.m_XStr[i] = FromWxString(Control<wxTextCtrl>(xNames[i])->GetValue());
        m_Record.m_YStr[i] = FromWxString(Control<wxTextCtrl>(yNames[i])->GetValue());
    }
    const auto* book = Control<wxNotebook>("ID_PARAMBK");
    // The notebook page outranks the radio buttons: on page 1 the mode is the three-point
    // exponential whichever button is on. Create makes the same choice in reverse.
    m_Record.m_Mode =
        static_cast<int16_t>(book && book->GetSelection() == 1 ? kApproxThreePointExponential : SelectedType());
    m_Record.m_CurGraph = Control<wxCheckBox>("ID_CURGRAPH")->GetValue();
    if (const auto* spin = Control<wxSpinCtrl>("ID_NUMPTS"))
        m_Record.m_NumPts = spin->GetValue();
    EndModal(wxID_OK);
}

void TKVNaeherungDlg::OnCancel()
{
    EndModal(wxID_CANCEL);
}

void TKVNaeherungDlg::Beep()
{
    wxBell();
}
