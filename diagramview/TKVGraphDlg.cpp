// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVGraphDlg.h"

#include "app/services/Choosers.h"
#include "diagram/GraphDataObj.h"
#include "diagramview/DialogFields.h"
#include "diagramview/GraphData.h"

#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Shows a GraphData record in a dialog: Create fills the controls from it, and EndModal reads them
// back before it passes the code on, so the buttons for wxID_YES and wxID_NO store the same fields
// and differ only in the code. The colour and legend font handlers work on the record directly
// while the dialog stays open. kSplines is a bit of m_Style that combines with the values 0, 1 and
// 2, so both directions treat it apart from them.
constexpr uint16_t kSplines = 4;

// The option bits the dialog shows, with their boxes.
struct OptionBox {
    const char* name;
    uint16_t bit;
};
constexpr OptionBox kOptionBoxes[] = {
    {"ID_GRAPHFETT", GraphDataObj::kOptBold},
    {"ID_GRAPHPOSTPROC", GraphDataObj::kOptNoPostProc},
    {"ID_GRAPHDIAG1", GraphDataObj::kOptDiagram1},
    {"ID_GRAPHDIAG2", GraphDataObj::kOptDiagram2},
};

// Each entry stands at the position equal to its number, so the selected index is itself the axis
// number and EndModal need not parse the text.
wxArrayString AxisNumbers()
{
    wxArrayString entries;
    for (int i = 0; i < 5; ++i)
        entries.Add(wxString::Format("%u", i));
    return entries;
}

} // namespace

TKVGraphDlg::TKVGraphDlg(GraphData* data)
    : m_Data(data)
{
}

bool TKVGraphDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgGraph", id, title))
        return false;
    const DialogFields fields(this);
    const GraphData& d = *m_Data;
    fields.SetText("ID_GRAPHTEXT", ToWxString(d.m_Name));

    // The source line gets the room of the name row, its tail kept.
    if (auto* source = fields.Find<wxStaticText>("ID_GRAPHFILE")) {
        const wxWindow* name = FindWindow(wxXmlResource::GetXRCID("ID_GRAPHTEXT"));
        const wxWindow* label = FindWindow(wxXmlResource::GetXRCID("ID_LABEL"));
        // A control that is not found adds 0, which only shortens the line.
        const int width = (name ? name->GetSize().x : 0) + (label ? label->GetSize().x : 0);
        wxClientDC dc(this);
        // Measured in the label's own font, as widths taken in another font would not match what
        // is shown.
        dc.SetFont(source->GetFont());
        const wxString text = ToWxString(d.m_Source);
        const wxString fitted = FitSourceLine(text, width, [&dc](const wxString& s) { return dc.GetTextExtent(s).x; });
        source->SetLabel(fitted);
        if (fitted != text)
            source->SetToolTip(ToWxString(d.m_Name));
    }

    // Without the splines bit, 0 means points, 1 lines and 2 both. A style of 6 leaves 2 here and
    // has bit 4 set, so all three boxes are checked.
    const int style = d.m_Style & ~kSplines;
    fields.SetChecked("ID_MARKPOINTS", style == 0 || style == 2);
    fields.SetChecked("ID_GRAPHINTERPOLATE", style == 1 || style == 2);
    fields.SetChecked("ID_GRAPHSPLINES", (d.m_Style & kSplines) != 0);
    // The low bit works in reverse: the box is checked while it is clear. EndModal stores it the
    // same way round.
    fields.SetChecked("ID_GRAPHSYMBOL", (d.m_Symbol & 1) == 0);
    for (const OptionBox& box : kOptionBoxes)
        fields.SetChecked(box.name, (d.m_Options & box.bit) != 0);
    fields.SetChecked("ID_RAHMEN", d.m_LegendFrame != 0);
    fields.FillChoice("ID_YAXIS1", AxisNumbers(), d.m_YAxis0);
    fields.FillChoice("ID_YAXIS2", AxisNumbers(), d.m_YAxis1);

    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID("ID_GRAPHINTERPOLATE"));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); }, wxID_NO);
    Bind(wxEVT_BUTTON, &TKVGraphDlg::OnColour, this, wxXmlResource::GetXRCID("IDRETRY"));
    Bind(wxEVT_BUTTON, &TKVGraphDlg::OnLegendFont, this, wxXmlResource::GetXRCID("IDIGNORE"));
    fields.Focus("ID_GRAPHTEXT");
    // Setting a box from code sends no checkbox event, so the first state has to be set here,
    // after the boxes are filled.
    UpdateEnabling();
    return true;
}

void TKVGraphDlg::UpdateEnabling()
{
    const DialogFields fields(this);
    fields.Enable("ID_GRAPHSPLINES", fields.Checked("ID_GRAPHINTERPOLATE"));
}

void TKVGraphDlg::OnColour(wxCommandEvent&)
{
    ChooseColour(this, m_Data->m_Colour, _("Graph color"));
}

void TKVGraphDlg::OnLegendFont(wxCommandEvent&)
{
    ChooseFont(this, m_Data->m_FontLegend, _("Legend"));
}

void TKVGraphDlg::EndModal(int code)
{
    const DialogFields fields(this);
    GraphData& d = *m_Data;
    d.m_Name = FromWxString(fields.Text("ID_GRAPHTEXT").Left(255));
    const bool marks = fields.Checked("ID_MARKPOINTS");
    const bool lines = fields.Checked("ID_GRAPHINTERPOLATE");
    // This assignment drops the old splines bit, so the bit is added afterwards. Neither box
    // checked gives 0, the same as points alone.
    d.m_Style = static_cast<uint16_t>((marks && lines) ? 2 : lines ? 1 : 0);
    if (fields.Checked("ID_GRAPHSPLINES"))
        d.m_Style |= kSplines;
    d.m_Symbol = static_cast<uint16_t>(fields.Checked("ID_GRAPHSYMBOL") ? (d.m_Symbol & ~1u) : (d.m_Symbol | 1u));
    for (const OptionBox& box : kOptionBoxes) {
        // Cleared first and then set if checked, so option bits outside the table keep their
        // values.
        d.m_Options &= static_cast<uint16_t>(~box.bit);
        if (fields.Checked(box.name))
            d.m_Options |= box.bit;
    }
    d.m_LegendFrame = fields.Checked("ID_RAHMEN") ? 1 : 0;
    const int y0 = fields.Selection("ID_YAXIS1"), y1 = fields.Selection("ID_YAXIS2");
    // No selection is negative and becomes axis 0; cast directly, -1 would be stored as 255.
    d.m_YAxis0 = static_cast<uint8_t>(y0 < 0 ? 0 : y0);
    d.m_YAxis1 = static_cast<uint8_t>(y1 < 0 ? 0 : y1);
    TKVHilfeDlg::EndModal(code);
}
