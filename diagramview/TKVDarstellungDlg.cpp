// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVDarstellungDlg.h"

#include "app/services/Choosers.h"
#include "diagram/DarstellungsData.h"
#include "diagramview/DialogFields.h"

#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>

#include <cmath>

namespace {

// The plot flag boxes with their bits.
struct FlagBox {
    const char* name;
    int32_t bit;
};
// Create and OnOK both walk this table, so an entry added here is shown and stored without further
// code. OnOK rebuilds m_PlotFlags from zero, so a bit without an entry is lost on OK.
constexpr FlagBox kPlotFlags[] = {
    {"ID_DIAGTITEL", PlotRec::kTitleIsCaption}, {"ID_DIARAHMEN", PlotRec::kFrame},
    {"ID_XALLLINES", PlotRec::kAllXHelpLines},  {"ID_YALLLINES", PlotRec::kAllYHelpLines},
    {"ID_SW22", PlotRec::kVerticalXLabels},     {"ID_SW23", PlotRec::kEndValues},
};
// "ID_HIMODE2" followed by the mode's digit.
const char* const kHelperModes[] = {"ID_HIMODE20", "ID_HIMODE21", "ID_HIMODE22",
                                    "ID_HIMODE23", "ID_HIMODE24", "ID_HIMODE25"};

// Touches only the given bit; the other options of the axis stay as they are. With options 5 and
// bit 4, off gives 1 and on leaves 5.
void SetFlag(uint32_t& options, uint32_t bit, bool on)
{
    options = on ? (options | bit) : (options & ~bit);
}

} // namespace

// The dialog keeps the pointer and writes through it until it closes, so the record has to outlive
// the dialog.
TKVDarstellungDlg::TKVDarstellungDlg(DarstellungsData* data)
    : m_Data(data)
{
}

// The list has no entry of its own for 3, so the values above 2 move down by one: 2 stays 2, 3
// also gives 2, 4 gives 3 and 7 gives 6.
int TKVDarstellungDlg::ConversionEntry(int conversion)
{
    return conversion > 2 ? conversion - 1 : conversion;
}

// Reverses ConversionEntry except for 3, which is shown as entry 2 and comes back as 2. Entry 3
// gives 4 and entry 6 gives 7; a negative entry, meaning no selection, gives 0.
int TKVDarstellungDlg::ConversionOf(int entry)
{
    if (entry < 0)
        return 0;
    return entry >= 3 ? entry + 1 : entry;
}

uint32_t TKVDarstellungDlg::PointCount(double typed)
{
    // Tested before the cast, since a double too large for uint32_t has no defined conversion.
    // Infinity ends here as well.
    if (typed > 2000000.0)
        return 2000001;
    // The negated comparison also catches NaN, which fails every comparison and would otherwise
    // reach the cast. 1.9 gives 1 and 2.7 gives 2.
    if (!(typed >= 2.0))
        return 1;
    return static_cast<uint32_t>(std::trunc(typed));
}

// Fills the controls first, then binds the handlers, and last loads the Y axis and sets the
// enabling, which both read the controls. If the resource fails to load, the record is not
// touched.
bool TKVDarstellungDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgDarstellung", id, title))
        return false;
    const DialogFields fields(this);
    const DialogNumbers numbers;
    DarstellungsData& d = *m_Data;

    // The range is set before the value, so that the value meets the limits 1 to 10 and not those
    // the control was loaded with.
    if (auto* digits = fields.Find<wxSpinCtrl>("ID_NUMDIGITS"))
        digits->SetRange(1, 10);
    fields.SetValue("ID_NUMDIGITS", d.m_NumDigits);
    fields.SetChecked("ID_POSTPROC", d.m_PostProc);
    fields.SetText("ID_POSTTERM", ToWxString(d.m_PostProcTerm));
    fields.SetText("ID_DIAGTEXT", ToWxString(d.m_Title));

    // The modulo keeps the index inside the array when the cursor is past the last axis. OnOK uses
    // the same expression and so writes back to the axis shown here.
    const AchsenRec& x = d.m_XAxes[d.m_XCursor % PlotRec::kAxes];
    fields.SetText("ID_X1", numbers.Format(x.m_Min));
    fields.SetText("ID_X2", numbers.Format(x.m_Max));
    fields.SetText("ID_X3", ToWxString(x.m_Unit.Text()));
    fields.SetChecked("ID_XLOG", x.IsLog());
    fields.SetChecked("ID_SAMEXANDYSCALING", d.m_SameXAndYScale);
    for (const FlagBox& box : kPlotFlags)
        fields.SetChecked(box.name, (d.m_PlotFlags & box.bit) != 0);

    const EinstData& e = d.m_Einst;
    fields.SetText("ID_CALCX1", numbers.Format(e.m_CXMin));
    fields.SetText("ID_CALCX2", numbers.Format(e.m_CXMax));
    fields.SetText("ID_PUNKTE", wxString::Format("%u", e.m_Points));
    const HiRec& hi = e.m_Hi;
    fields.SetText("ID_HIBEZEICHNER", ToWxString(hi.m_Label.Text()));
    fields.SetText("ID_HIEINHEIT", ToWxString(hi.m_Unit.Text()));
    fields.SetText("ID_HISTARTWERT", numbers.Format(hi.m_Start));
    fields.SetText("ID_HIENDWERT", numbers.Format(hi.m_End));
    fields.SetText("ID_HISCHRITTWEITE", numbers.Format(hi.m_Step));
    fields.SetText("ID_PARAMETER", numbers.ToDisplay(hi.m_ParList.Text()));
    // The mode is an index into kHelperModes, which has six entries; any other value must not
    // reach the array.
    if (hi.m_Mode >= 0 && hi.m_Mode <= 5)
        fields.SetChecked(kHelperModes[hi.m_Mode], true);
    fields.SetChecked(e.m_XMode == 1 ? "ID_VALUERANGE1" : "ID_VALUERANGE0", true);
    fields.SetChecked("ID_FEHLERPOS", e.m_Debug != 0);
    fields.SetChecked("ID_AUTOUPDATE", e.m_AutoUpdate != 0);
    fields.SetChecked("ID_CALCXLOG", e.m_XLog != 0);

    wxArrayString axes;
    for (unsigned i = 0; i < PlotRec::kAxes; ++i)
        axes.Add(wxString::Format("%u", i));
    fields.FillChoice("ID_AXISNUMBER", axes, d.m_FirstYAxis >= 0 && d.m_FirstYAxis < 5 ? d.m_FirstYAxis : 0);
    wxArrayString conversions;
    // wxTRANSLATE only marks the texts for the catalogue; wxGetTranslation looks them up when the
    // dialog opens. The order is fixed by ConversionEntry and ConversionOf, which work on
    // positions: "Phase" is entry 4 and stands for the value 5.
    for (const char* entry :
         {wxTRANSLATE("Real part"), wxTRANSLATE("Imaginary part"), wxTRANSLATE("Absolute"), wxTRANSLATE("Absolute, dB"),
          wxTRANSLATE("Phase"), wxTRANSLATE("Delay"), wxTRANSLATE("Ortskurve")})
        conversions.Add(wxGetTranslation(entry));
    fields.FillChoice("ID_CONVERSION", conversions, ConversionEntry(d.m_Conversion));
    if (auto* notebook = fields.Find<wxNotebook>("ID_NOTEBOOK"))
        if (d.m_FirstPage >= 0 && d.m_FirstPage < static_cast<int>(notebook->GetPageCount()))
            notebook->SetSelection(static_cast<size_t>(d.m_FirstPage));

    // Passing true saves the fields of the axis being left, so edits to several axes survive
    // switching. They are in the record from then on, before OK is pressed.
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { ShowYAxis(true); }, wxXmlResource::GetXRCID("ID_AXISNUMBER"));
    for (const char* name : {"ID_DIAGTITEL", "ID_POSTPROC"})
        Bind(
            wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID(name));
    for (const char* name : kHelperModes)
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID(name));
    for (const char* name : {"ID_VALUERANGE0", "ID_VALUERANGE1"})
        Bind(
            wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID(name));
    // The font buttons use the stock ids wxID_YES and wxID_NO merely as identifiers; their
    // handlers open a chooser and do not end the dialog.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(this, m_Data->m_FontAxis, _("Axis numbers")); }, wxID_YES);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(this, m_Data->m_FontTitle, _("Diagram titel")); }, wxID_NO);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseFont(this, m_Data->m_FontAxisLabels, _("Axis labels")); },
        wxXmlResource::GetXRCID("IDRETRY"));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColour(this, m_Data->m_Colour, _("Diagram color")); },
        wxXmlResource::GetXRCID("ID_COLOUR"));

    // Nothing may be stored yet: the Y fields hold no axis data, and storing them would overwrite
    // axis 0.
    ShowYAxis(false);
    UpdateEnabling();
    return true;
}

void TKVDarstellungDlg::ShowYAxis(bool store)
{
    const DialogFields fields(this);
    const int k = fields.Selection("ID_AXISNUMBER");
    // When the choice event arrives the selection has already moved, so the axis being left is
    // known only from m_ShownAxis. Going from 0 to 2, k is 2, the fields are stored into axis 0
    // and then filled from axis 2.
    if (store)
        StoreYAxis(m_ShownAxis);
    m_ShownAxis = k;
    if (k < 0 || k >= PlotRec::kAxes)
        return;
    m_Data->m_YCursor = static_cast<uint32_t>(k);
    const AchsenRec& axis = m_Data->m_YAxes[k];
    const DialogNumbers numbers;
    fields.SetText("ID_Y1", numbers.Format(axis.m_Min));
    fields.SetText("ID_Y2", numbers.Format(axis.m_Max));
    fields.SetText("ID_Y3", ToWxString(axis.m_Unit.Text()));
    fields.SetChecked("ID_YLOG", axis.IsLog());
    fields.SetChecked("ID_RIGHT", (axis.m_Options & AchsenRec::kOpposite) != 0);
    // The main Y axis is always shown, and only it carries the conversion.
    const bool main = k == 0;
    // The box is ticked for axis 0 even if its record lacks the bit, so StoreYAxis sets kShown
    // there.
    fields.SetChecked("ID_VISIBLEAXIS", main || axis.IsShown());
    fields.Enable("ID_VISIBLEAXIS", !main);
    fields.Enable("ID_RIGHT", !main);
    fields.Enable("ID_CONVERSION", main);
}

// Reads whatever the Y fields hold, so k must be the axis on display. An index out of range is
// ignored, which covers a missing selection.
void TKVDarstellungDlg::StoreYAxis(int k)
{
    if (k < 0 || k >= PlotRec::kAxes)
        return;
    const DialogFields fields(this);
    const DialogNumbers numbers;
    m_Data->m_YCursor = static_cast<uint32_t>(k);
    AchsenRec& axis = m_Data->m_YAxes[k];
    axis.m_Min = numbers.Evaluate(fields.Text("ID_Y1"));
    axis.m_Max = numbers.Evaluate(fields.Text("ID_Y2"));
    axis.m_Unit = FromWxString(fields.Text("ID_Y3").Left(99)).Buffer();
    SetFlag(axis.m_Options, AchsenRec::kLogarithmic, fields.Checked("ID_YLOG"));
    SetFlag(axis.m_Options, AchsenRec::kShown, fields.Checked("ID_VISIBLEAXIS"));
    SetFlag(axis.m_Options, AchsenRec::kOpposite, fields.Checked("ID_RIGHT"));
}

// Changes only what can be edited. Disabled fields keep their text, and OnOK still reads them.
void TKVDarstellungDlg::UpdateEnabling()
{
    const DialogFields fields(this);
    fields.Enable("ID_DIAGTEXT", fields.Checked("ID_DIAGTITEL"));
    fields.Enable("ID_POSTTERM", fields.Checked("ID_POSTPROC"));
    const bool list = fields.Checked("ID_HIMODE25");
    // Modes 0 to 3 use start, end and step, mode 5 uses the parameter list, and mode 4 uses
    // neither.
    const bool stepped = !list && !fields.Checked("ID_HIMODE24");
    fields.Enable("ID_PARAMETER", list);
    for (const char* name : {"ID_HISTARTWERT", "ID_HIENDWERT", "ID_HISCHRITTWEITE"})
        fields.Enable(name, stepped);
    const bool own = fields.Checked("ID_VALUERANGE1");
    for (const char* name : {"ID_CALCX1", "ID_CALCX2", "ID_CALCXLOG"})
        fields.Enable(name, own);
}

void TKVDarstellungDlg::OnOK()
{
    const DialogFields fields(this);
    const DialogNumbers numbers;
    DarstellungsData& d = *m_Data;
    d.m_Title = FromWxString(fields.Text("ID_DIAGTEXT"));
    d.m_PostProc = fields.Checked("ID_POSTPROC");
    d.m_PostProcTerm = FromWxString(fields.Text("ID_POSTTERM"));
    d.m_NumDigits = fields.Value("ID_NUMDIGITS");

    AchsenRec& x = d.m_XAxes[d.m_XCursor % PlotRec::kAxes];
    x.m_Min = numbers.Evaluate(fields.Text("ID_X1"));
    x.m_Max = numbers.Evaluate(fields.Text("ID_X2"));
    x.m_Unit = FromWxString(fields.Text("ID_X3").Left(99)).Buffer();
    d.m_Conversion = static_cast<uint8_t>(ConversionOf(fields.Selection("ID_CONVERSION")));
    SetFlag(x.m_Options, AchsenRec::kLogarithmic, fields.Checked("ID_XLOG"));
    d.m_SameXAndYScale = fields.Checked("ID_SAMEXANDYSCALING");
    d.m_PlotFlags = 0;
    for (const FlagBox& box : kPlotFlags)
        if (fields.Checked(box.name))
            d.m_PlotFlags |= box.bit;

    EinstData& e = d.m_Einst;
    e.m_CXMin = numbers.Evaluate(fields.Text("ID_CALCX1"));
    e.m_CXMax = numbers.Evaluate(fields.Text("ID_CALCX2"));
    // The count goes through Read, unlike the limits around it, which go through Evaluate;
    // PointCount then forces it into 1 to 2000001.
    e.m_Points = PointCount(numbers.Read(fields.Text("ID_PUNKTE")));
    HiRec& hi = e.m_Hi;
    hi.m_Start = numbers.Evaluate(fields.Text("ID_HISTARTWERT"));
    hi.m_End = numbers.Evaluate(fields.Text("ID_HIENDWERT"));
    hi.m_Step = numbers.Evaluate(fields.Text("ID_HISCHRITTWEITE"));
    hi.m_Label = FromWxString(fields.Text("ID_HIBEZEICHNER").Left(99)).Buffer();
    hi.m_Unit = FromWxString(fields.Text("ID_HIEINHEIT").Left(99)).Buffer();
    hi.m_ParList = numbers.ToStored(fields.Text("ID_PARAMETER")).Buffer();
    // If no mode button is checked, the mode already in the record stays.
    for (int mode = 0; mode < 6; ++mode)
        if (fields.Checked(kHelperModes[mode]))
            hi.m_Mode = mode;
    e.m_XMode = fields.Checked("ID_VALUERANGE1") ? 1 : 0;
    e.m_Debug = fields.Checked("ID_FEHLERPOS") ? 1 : 0;
    e.m_AutoUpdate = fields.Checked("ID_AUTOUPDATE") ? 1 : 0;
    e.m_XLog = fields.Checked("ID_CALCXLOG") ? 1 : 0;
    // The other axes were stored when the user left them; the one still on display is stored only
    // here.
    StoreYAxis(fields.Selection("ID_AXISNUMBER"));
    EndModal(wxID_OK);
}
