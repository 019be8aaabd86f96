// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramEdits.h"

#include "diagram/AxisRanges.h"

namespace DiagramEdits {

// Applies single editing commands to diagram records and label lists in place, and normalises file
// names and text for saving. The functions keep no state between calls, and none depends on
// another having run. Those that walk axes or labels move the record's own cursor and put it on a
// defined position before returning. ApplyFourier makes its checks before its first write, so a
// refused command leaves the diagram untouched.
void ScaleRanges(DiagDataObj& diagram, int selected, double factor)
{
    diagram.m_AutoMode &= ~(DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY);
    PlotRec& plot = diagram.Plot(selected);
    for (plot.m_YCursor = 0; plot.m_YCursor < PlotRec::kAxes; ++plot.m_YCursor) {
        if (plot.CurrentY().IsShown())
            ScaleAxisRange(plot, plot.CurrentY(), factor);
    }
    plot.m_YCursor = PlotRec::kAxes - 1;
    plot.m_XCursor = 0;
    ScaleAxisRange(plot, plot.m_XAxes[0], factor);
}

FourierOutcome ApplyFourier(DiagDataObj& diagram, int selected, const HiRec& hi, uint32_t result)
{
    // Written as a negated comparison so that a NaN fundamental is refused as well.
    if ((result & kFourierValidBits) == 0 || !(hi.m_Start > kMinFundamental))
        return FourierOutcome::kInvalid;
    // A result of 0x11, for example, is accepted and leaves scaling 1, zero to one.
    const uint32_t scaling = result & ~kFourierValidBits;
    const bool scaled = scaling == static_cast<uint32_t>(FourierScaling::kMinusOneToOne) ||
        scaling == static_cast<uint32_t>(FourierScaling::kZeroToOne);
    if (scaled) {
        // Works on a copy, so the range check below can still refuse without having changed the
        // diagram.
        PlotRec axes = diagram.Plot(selected);
        AchsenRec& x = axes.m_XAxes[0];
        // A fundamental of 50 gives -0.015 to 0.015, one and a half periods around zero.
        x.m_Min = -0.75 / hi.m_Start;
        x.m_Max = 0.75 / hi.m_Start;
        x.m_Unit = u"[s]";
        x.m_Options &= ~AchsenRec::kLogarithmic;
        AchsenRec& y = axes.m_YAxes[0];
        y.m_Min = -1.3;
        y.m_Max = 1.3;
        y.m_Unit = u"";
        y.m_Options &= ~AchsenRec::kLogarithmic;
        PlotRec& target = diagram.m_Plot0;
        // The range is checked with the digits of plot 0, where the axes will end up.
        axes.m_NumDigits = target.m_NumDigits;
        if (!IsValidAxisRange(axes, x))
            return FourierOutcome::kInvalid;
        const bool minusOne = scaling == static_cast<uint32_t>(FourierScaling::kMinusOneToOne);
        SetPlotSettings(target, PlotRec::kRealPart, target.m_PlotIndex, (target.m_Mode & PlotRec::kFrame) | 1,
                        minusOne ? u"Fourier summing-Values -1 to 1" : u"Fourier summing-Values 0 to 1",
                        target.m_NumDigits);
        // All axes are taken over, so with diagram 1 selected its axes replace those of plot 0.
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            target.m_XAxes[i] = axes.m_XAxes[i];
            target.m_YAxes[i] = axes.m_YAxes[i];
        }
        target.m_XCursor = 0;
        target.m_YCursor = 0;
        diagram.m_PostProcTerm = minusOne ? u"4\\pi*y" : u"2\\pi*y+1\\2";
        diagram.m_PostProc = 1;
        diagram.m_Graphs.m_PostProc = 1;
        diagram.m_AutoMode = (diagram.m_AutoMode & ~DiagDataBaseObj::kAutoX) | DiagDataBaseObj::kAutoY;
    }
    diagram.m_Hi = hi;
    diagram.m_Hi.m_Mode = HiRec::kFourierCounter;
    return scaled ? FourierOutcome::kScaled : FourierOutcome::kHelperOnly;
}

void SwitchSecondDiagramOff(DiagDataObj& diagram)
{
    PlotRec& plot = diagram.m_Plot1;
    // A copy, because the call below writes to the plot and should not read its title from the
    // record being changed.
    const FixedText100 title = plot.m_Title;
    SetPlotSettings(plot, PlotRec::kPlotOff, 1, plot.m_Mode, title.Text(), plot.m_NumDigits);
}

int DeleteLabelsOf(LabelArrObj& labels, int selected)
{
    const bool second = selected == 1;
    int removed = 0;
    labels.First();
    int index = 0;
    while (index < labels.Count()) {
        labels.Goto(index);
        if (((labels.Current().m_Flags & LabelObj::kSecondPlot) != 0) == second) {
            // The next label moves up to this index, so the index advances only when a label is
            // kept.
            labels.DeleteCurrent();
            ++removed;
        } else {
            ++index;
        }
    }
    labels.First();
    return removed;
}

std::u16string GraphFileName(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    // Searching from here keeps "/a.b/graph" from passing as a name with an extension; it becomes
    // "/a.b/graph.grd".
    const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    if (path.find(u'.', nameStart) != std::u16string::npos)
        return path;
    return path + u".grd";
}

std::u16string WithCrLf(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            out += u"\r\n";
            // Skips the LF of a CR LF pair, which would otherwise come out as two line ends.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace DiagramEdits
