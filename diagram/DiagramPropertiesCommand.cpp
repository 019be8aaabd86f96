// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramPropertiesCommand.h"

#include "diagram/AxisRanges.h"

#include <cmath>
#include <utility>

namespace {

// Edits one plot's properties on a copy, so the diagram changes only when Apply is called. The
// constructor fills the record and remembers the first axis ranges, Run alternates the dialog with
// Check until no message is left, and Apply writes the record back. Check also repairs the record
// in place, and its repairs stay for the next round of the dialog. The two automatic-range flags
// start from the diagram and can only go from on to off, even over several rounds.
bool SameRange(const AchsenRec& a, const AchsenRec& b)
{
    return a.m_Min == b.m_Min && a.m_Max == b.m_Max;
}

/// Whether the helper variable makes few enough steps for its mode; start
/// and end are swapped first when the step runs against them.
bool HelperStepsAcceptable(HiRec& hi)
{
    // A start of 10 and an end of 0 with step 1 become 0 and 10. This happens in every mode,
    // before the mode is looked at.
    const double d = hi.m_Step;
    if ((hi.m_Start < hi.m_End && d < 0) || (hi.m_Start > hi.m_End && d > 0))
        std::swap(hi.m_Start, hi.m_End);
    const double n = std::fabs(std::trunc(hi.m_End - hi.m_Start));
    switch (hi.m_Mode) {
    case HiRec::kVariable:
    case HiRec::kOff:
    case HiRec::kParameterList:
        return true;
    case HiRec::kFourierCounter:
        // The limit is multiplied by the step instead of dividing the range by it, so a zero step
        // is refused without a division by zero.
        return d * 1000000.0 > n;
    case HiRec::kSumCounter:
        return d * 1000.0 > n;
    case HiRec::kParameter:
        return d * 100.0 > n;
    default:
        return false;
    }
}

/// The axis checks shared by the X and the Y axes: a logarithmic axis with a
/// negative minimum gets 1 to 10 while its ranges are automatic; then the
/// sign rule and the drawable-range rule.
void CheckAxis(AchsenRec& axis, bool automatic, const PlotRec& digits, const char* caption, int captionNumber,
               std::vector<PropertiesMessage>& messages)
{
    // A logarithmic axis from -5 to 5 becomes 1 to 10 if its range is automatic; otherwise it
    // keeps its values and is reported below. The two checks exclude each other, so an axis gives
    // at most one message. A minimum of exactly 0 passes the sign rule and is left to the range
    // check.
    if (axis.m_Min < 0 && axis.IsLog() && automatic) {
        axis.m_Min = 1.0;
        axis.m_Max = 10.0;
    }
    if (axis.m_Min < 0 && axis.IsLog())
        messages.push_back({caption, captionNumber, "In logarithmic mode only positive values !", -1});
    else if (!IsValidAxisRange(digits, axis))
        messages.push_back({caption, captionNumber, "Value range invalid !", -1});
}

} // namespace

DiagramPropertiesCommand::DiagramPropertiesCommand(const DiagDataObj& diagram, int selected, int firstPage,
                                                   int firstYAxis)
    : m_Reference(diagram)
    , m_AutoX((diagram.m_AutoMode & DiagDataBaseObj::kAutoX) != 0)
    , m_AutoY((diagram.m_AutoMode & DiagDataBaseObj::kAutoY) != 0)
{
    const PlotRec& plot = diagram.Plot(selected);
    DarstellungsData& r = m_Record;
    r.m_PlotFlags = plot.m_Mode;
    r.m_PostProc = diagram.m_PostProc != 0;
    r.m_PostProcTerm = diagram.m_PostProcTerm.Text();
    // Apply writes the record's conversion back, so confirming the dialog for a plot that is off
    // gives it the real part unless another conversion was chosen.
    r.m_Conversion =
        plot.m_Conversion == PlotRec::kPlotOff ? static_cast<uint8_t>(PlotRec::kRealPart) : plot.m_Conversion;
    r.m_Colour = diagram.m_Colour;
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        // The second copy stays untouched, so Check can tell after each round whether a range
        // differs from its first state.
        r.m_XAxes[i] = m_FirstX[i] = plot.m_XAxes[i];
        r.m_YAxes[i] = m_FirstY[i] = plot.m_YAxes[i];
    }
    r.m_XCursor = 0;
    r.m_YCursor = 0;
    r.m_Title = plot.m_Title.Text();
    r.m_FontAxis = diagram.m_FontAxis;
    r.m_FontTitle = diagram.m_FontTitle;
    r.m_FontAxisLabels = diagram.m_FontAxisLabels;
    r.m_Einst = static_cast<const EinstData&>(diagram);
    r.m_NumDigits = plot.m_NumDigits;
    r.m_FirstPage = firstPage;
    r.m_FirstYAxis = firstYAxis;
    r.m_SameXAndYScale = plot.m_SameXAndYScale != 0;
}

std::vector<PropertiesMessage> DiagramPropertiesCommand::Check(bool confirmed)
{
    DarstellungsData& r = m_Record;
    // Limits are ordered before they are compared, so 10 to 1 entered for a range that was 1 to 10
    // counts as unchanged. The flags must be settled before the axis checks below, because an axis
    // that is still automatic is repaired where a changed one is reported.
    if (confirmed) {
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            OrderAxisLimits(r.m_XAxes[i]);
            OrderAxisLimits(r.m_YAxes[i]);
        }
        if (!SameRange(r.m_XAxes[0], m_FirstX[0]))
            m_AutoX = false;
        for (int i = 0; i < PlotRec::kAxes; ++i)
            if (!SameRange(r.m_YAxes[i], m_FirstY[i]))
                m_AutoY = false;
    }
    std::vector<PropertiesMessage> messages;
    if (!HelperStepsAcceptable(r.m_Einst.m_Hi))
        messages.push_back({"Kalvora", -1, "Too many steps for 'Hi' !", -1});
    if (r.m_Einst.m_Points < 2 || r.m_Einst.m_Points > EinstData::kMaxPoints)
        messages.push_back(
            {"Kalvora", -1, "Number of points must be between 2 and %i !", static_cast<int>(EinstData::kMaxPoints)});
    // Reversed limits are put right silently, so only an empty range, with both limits equal, is
    // left to refuse.
    if (r.m_Einst.m_CXMin > r.m_Einst.m_CXMax)
        std::swap(r.m_Einst.m_CXMin, r.m_Einst.m_CXMax);
    if (r.m_Einst.m_CXMin == r.m_Einst.m_CXMax)
        messages.push_back({"Kalvora", -1, "Invalid X range !", -1});
    // The range check takes its digit count from a plot record, so a temporary one carries the
    // count from the dialog.
    PlotRec digits;
    digits.m_NumDigits = r.m_NumDigits;
    for (int i = 0; i < PlotRec::kAxes; ++i)
        CheckAxis(r.m_YAxes[i], m_AutoY, digits, "Y axis %i", i, messages);
    CheckAxis(r.m_XAxes[0], m_AutoX, digits, "X axis", -1, messages);
    return messages;
}

bool DiagramPropertiesCommand::Run(const RunDialog& dialog, const ShowMessage& show)
{
    // Cancel does not leave the loop while a check fails: the messages are shown and the dialog
    // comes back.
    for (;;) {
        const std::optional<bool> ran = dialog(m_Record);
        if (!ran)
            return false;
        const bool confirmed = *ran;
        const std::vector<PropertiesMessage> messages = Check(confirmed);
        for (const PropertiesMessage& message : messages)
            show(message);
        if (messages.empty())
            return confirmed;
    }
}

void DiagramPropertiesCommand::Apply(DiagDataObj& diagram, int selected) const
{
    const DarstellungsData& r = m_Record;
    // Bits are only cleared here, so an automatic range that was off in the diagram stays off.
    if (!m_AutoX)
        diagram.m_AutoMode &= ~static_cast<uint32_t>(DiagDataBaseObj::kAutoX);
    if (!m_AutoY)
        diagram.m_AutoMode &= ~static_cast<uint32_t>(DiagDataBaseObj::kAutoY);
    // The cast limits the assignment to the calculation settings; the graphs, labels and other
    // parts of the diagram keep their values.
    static_cast<EinstData&>(diagram) = r.m_Einst;
    diagram.m_FontAxis = r.m_FontAxis;
    diagram.m_FontTitle = r.m_FontTitle;
    diagram.m_FontAxisLabels = r.m_FontAxisLabels;
    diagram.m_Colour = r.m_Colour;
    PlotRec& plot = diagram.Plot(selected);
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        plot.m_XAxes[i] = r.m_XAxes[i];
        plot.m_YAxes[i] = r.m_YAxes[i];
    }
    plot.m_XCursor = 0;
    plot.m_YCursor = 0;
    SetPlotSettings(plot, r.m_Conversion, plot.m_PlotIndex, r.m_PlotFlags, r.m_Title.Buffer(), r.m_NumDigits);
    plot.m_SameXAndYScale = r.m_SameXAndYScale ? 1 : 0;
    diagram.m_PostProc = r.m_PostProc ? 1 : 0;
    diagram.m_PostProcTerm = r.m_PostProcTerm.Buffer();
    // The graph list holds its own copy of the post-processing switch, so both must change
    // together.
    diagram.m_Graphs.m_PostProc = diagram.m_PostProc;
}
