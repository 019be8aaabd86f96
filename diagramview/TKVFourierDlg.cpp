// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVFourierDlg.h"

#include "app/services/KVMessages.h"
#include "diagramview/DialogFields.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include <cmath>

// Turns the start, end and step of a helper variable into a fundamental and a number of harmonics,
// lets the user type each in either of two forms, and converts them back on OK. Whatever the
// fields show, m_Fundamental is kept as a frequency and m_Harmonics as a count. The two mode
// members tell which form each field currently holds; the handlers compare them with the radio
// buttons to see whether to convert. Changing the fundamental field, by code or by typing, runs
// OnHarmonicsMode.
TKVFourierDlg::TKVFourierDlg(FourierData* data)
    : m_Data(data)
{
    m_Data->m_Result = 2;
}

double TKVFourierDlg::Reciprocal(double value)
{
    return value > kSmallest ? 0.5 / value : 1.0;
}

// Start 50, end 1050 and step 100 give 1000 / 100 = 10, the reverse of what OnOK writes. A zero
// step, an empty range or a quotient above 1000001 gives 1.
uint32_t TKVFourierDlg::HarmonicsOf(const HiRec& hi)
{
    const double span = hi.m_End - hi.m_Start;
    if (hi.m_Step != 0 && hi.m_End > hi.m_Start && std::fabs(span) <= 1000001.0 * std::fabs(hi.m_Step))
        return static_cast<uint32_t>(std::floor(span / hi.m_Step));
    return 1;
}

bool TKVFourierDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgFourier", id, title))
        return false;
    const DialogFields fields(this);
    fields.SetChecked(m_FundamentalMode ? "ID_SW11" : "ID_SW10", true);
    fields.SetChecked(m_HarmonicsMode ? "ID_SW21" : "ID_SW20", true);
    const char* scaling[] = {"ID_SW30", "ID_SW31", "ID_SW32"};
    if (m_Data->m_Result < 3)
        fields.SetChecked(scaling[m_Data->m_Result], true);

    const HiRec& hi = m_Data->m_Hi;
    m_Harmonics = HarmonicsOf(hi);
    fields.SetText("ID_FOUOBW", wxString::Format("%u", m_Harmonics));
    m_Fundamental = hi.m_Start > kSmallest ? hi.m_Start : 1.0;
    for (const char* name : {"ID_SW10", "ID_SW11"})
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnFundamentalMode(); }, wxXmlResource::GetXRCID(name));
    for (const char* name : {"ID_SW20", "ID_SW21"})
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnHarmonicsMode(); }, wxXmlResource::GetXRCID(name));
    // A new fundamental changes the settling time for the same count, so each edit recomputes the
    // other field.
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnHarmonicsMode(); }, wxXmlResource::GetXRCID("ID_FOUTEXT"));
    // Showing the fundamental is a change of the field: the count is read
    // back from the controls once.
    if (auto* fundamental = fields.Find<wxTextCtrl>("ID_FOUTEXT"))
        fundamental->SetValue(DialogNumbers().Format(m_Fundamental));
    fields.SetText("ID_FOUDESC", ToWxString(hi.m_Label.Text()));
    fields.Focus("ID_FOUDESC");
    return true;
}

void TKVFourierDlg::OnFundamentalMode()
{
    const DialogFields fields(this);
    const DialogNumbers numbers;
    double v = numbers.Read(fields.Text("ID_FOUTEXT"));
    const int q = fields.Checked("ID_SW11") ? 1 : 0;
    // m_Fundamental must get the frequency: taken before the conversion when leaving frequency
    // mode, after it when returning. 50 is kept and shown as 0.01; 0.01 comes back as 50.
    if (q != m_FundamentalMode && q == 1)
        m_Fundamental = v;
    // Between the two quantities the value is converted; within one mode
    // it stays, but a value too small to divide by becomes 1 either way.
    if (q != m_FundamentalMode)
        v = Reciprocal(v);
    else if (!(v > kSmallest))
        v = 1.0;
    if (q != m_FundamentalMode && q == 0)
        m_Fundamental = v;
    // Set before SetValue, whose text event runs OnHarmonicsMode, which reads the field according
    // to this mode.
    m_FundamentalMode = q;
    if (auto* fundamental = fields.Find<wxTextCtrl>("ID_FOUTEXT"))
        fundamental->SetValue(numbers.Format(v));
}

void TKVFourierDlg::OnHarmonicsMode()
{
    const DialogFields fields(this);
    const DialogNumbers numbers;
    double r = numbers.Read(fields.Text("ID_FOUOBW"));
    const int d = fields.Checked("ID_SW21") ? 1 : 0;
    if (m_HarmonicsMode == 1) // the field holds a settling time
        r = (r > kSmallest && m_Fundamental > kSmallest) ? 1.0 / (m_Fundamental * r) : 0.0;
    // The negated test also catches NaN.
    if (r >= 1000000.0 || !(r > 0)) {
        KVMessageBox(_("Too many harmonics, set to maximum"), "Kalvora", wxOK | wxICON_EXCLAMATION, this);
        m_Harmonics = kMaxHarmonics;
    } else {
        m_Harmonics = static_cast<uint32_t>(std::floor(r));
    }
    // Read after the count was worked out with the old fundamental, so the count survives: at 50,
    // a time of 0.002 means 10 harmonics; typing 100 turns the time into 0.001.
    const double typed = numbers.Read(fields.Text("ID_FOUTEXT"));
    m_Fundamental = m_FundamentalMode == 1 ? Reciprocal(typed) : typed;
    if (d == 1)
        r = (m_Harmonics > 0 && m_Fundamental > kSmallest) ? 1.0 / (m_Fundamental * m_Harmonics) : 1.0;
    m_HarmonicsMode = d;
    fields.SetText("ID_FOUOBW", d == 1 ? numbers.Format(r) : wxString::Format("%u", m_Harmonics));
}

void TKVFourierDlg::OnOK()
{
    // Typing in the harmonics field triggers no handler, so its last value is picked up here.
    OnHarmonicsMode();
    const DialogFields fields(this);
    uint32_t scaling = 2;
    if (fields.Checked("ID_SW30"))
        scaling = 0;
    else if (fields.Checked("ID_SW31"))
        scaling = 1;
    m_Data->m_Result = scaling | 0xF0;
    // A fundamental (or pulse width) too small to divide by gives no
    // usable helper variable: the caller reports the values as invalid.
    const double typed = DialogNumbers().Read(fields.Text("ID_FOUTEXT"));
    HiRec& hi = m_Data->m_Hi;
    hi.m_Start = m_Fundamental;
    // Fundamental 50 with 10 harmonics gives step 100 and end 1050. Otherwise the result drops to
    // 0, which no valid choice yields because of the 0xF0 bits.
    if (m_Harmonics > 0 && m_Harmonics < 1000000 && typed > kSmallest) {
        hi.m_Step = 2 * hi.m_Start;
        hi.m_End = m_Harmonics * hi.m_Step + hi.m_Start;
    } else {
        m_Data->m_Result = 0;
    }
    hi.m_Label = FromWxString(fields.Text("ID_FOUDESC").Left(99)).Buffer();
    EndModal(wxID_OK);
}
