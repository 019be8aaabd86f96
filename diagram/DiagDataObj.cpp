// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagDataObj.h"

#include "diagram/AxisRanges.h"

#include <cmath>

namespace {

// Sets up, copies and repairs the stored settings of one diagram. Both constructors go through
// SetDefaults, while CopySettings takes over another diagram's values field by field. CheckAxes
// and RepairSettings both judge axes by IsValidAxisRange but differ in reach: the first replaces
// all axes of a plot, the second only the axis that fails.
void SetFontDefaults(FontRec& font, int size)
{
    font.m_face = u"Arial";
    font.m_size = size;
}

// Does not move a value to the nearest bound: anything outside low..high becomes replacement, so a
// point count of 1 turns into 200, not 2. Returns true when it replaced the value.
template <typename T>
bool Clamp(T& value, T low, T high, T replacement)
{
    if (value >= low && value <= high)
        return false;
    value = replacement;
    return true;
}

} // namespace

DiagDataObj::DiagDataObj()
{
    // SetDefaults leaves the helper variable and the term alone, so a new object has to set them
    // here.
    InitHiRec(m_Hi);
    m_PostProcTerm = u"";
    // The plots' axes are as InitAxisArray leaves them (no options, no
    // unit, cursor 0) and their titles empty as made; SetDefaults sets
    // every font's face and size.
    SetDefaults();
}

DiagDataObj::DiagDataObj(const NumListFormat& format)
    : DiagDataObj()
{
    m_Graphs.m_Format = format;
}

void DiagDataObj::SetDefaults()
{
    m_WinXPos = 250;
    m_WinYPos = 20;
    m_WinHeight = 267;
    m_WinWidth = 378;
    m_LegX = 0;
    m_LegY = 0;
    SetFontDefaults(m_FontLegend, 15);
    SetFontDefaults(m_FontAxis, 15);
    SetFontDefaults(m_FontTitle, 24);
    SetFontDefaults(m_FontAxisLabels, 15);
    m_LegendFrame = 1;
    // SetFontDefaults writes only face and size, so the title's style needs its own line.
    m_FontTitle.m_style = FontRec::kBold;
    m_AutoMode = kAutoY;
    m_PostProc = 0;
    m_XLog = 0;
    m_XMode = 0;
    m_CXMin = 1.0;
    m_CXMax = 10.0;
    m_Debug = 1;
    m_AutoUpdate = 1;
    m_AkGraph = 0;
    m_Points = 200;
    m_Colour = 0xFFFFFF;
    SetPlotSettings(m_Plot0, PlotRec::kRealPart, 0, 0, u"", 3);
    SetPlotSettings(m_Plot1, PlotRec::kPlotOff, 1, 0, u"", 3);
    SetDefaultAxes(m_Plot0);
    SetDefaultAxes(m_Plot1);
}

// Fields are listed one by one because some must keep the target's value. A field added to the
// base classes is therefore not copied here until it gets a line, whereas the defaulted copy
// operations pick it up by themselves.
void DiagDataObj::CopySettings(DiagDataObj& source, bool withWindowRect, bool withLabelsAndGraphs)
{
    if (&source == this)
        return;
    m_PostProc = source.m_PostProc;
    m_PostProcTerm = source.m_PostProcTerm;
    if (withLabelsAndGraphs)
        m_Labels = source.m_Labels;
    m_FontLegend = source.m_FontLegend;
    m_FontAxis = source.m_FontAxis;
    m_FontTitle = source.m_FontTitle;
    m_FontAxisLabels = source.m_FontAxisLabels;
    m_LegendFrame = source.m_LegendFrame;
    if (withLabelsAndGraphs)
        m_Graphs.CopyGraphs(source.m_Graphs);
    m_Plot0 = source.m_Plot0;
    m_Plot1 = source.m_Plot1;
    m_AutoMode = source.m_AutoMode;
    if (withWindowRect) {
        m_WinXPos = source.m_WinXPos;
        m_WinYPos = source.m_WinYPos;
        m_WinHeight = source.m_WinHeight;
        m_WinWidth = source.m_WinWidth;
    }
    m_LegX = source.m_LegX;
    m_LegY = source.m_LegY;
    m_XLog = source.m_XLog;
    m_XMode = source.m_XMode;
    m_CXMin = source.m_CXMin;
    m_CXMax = source.m_CXMax;
    m_Debug = source.m_Debug;
    m_Points = source.m_Points;
    m_AutoUpdate = source.m_AutoUpdate;
    m_Hi = source.m_Hi;
    m_Colour = source.m_Colour;
}

void DiagDataObj::CheckAxes()
{
    for (PlotRec* plot : {&m_Plot0, &m_Plot1}) {
        plot->m_XCursor = 0;
        plot->m_YCursor = 0;
        // Only the axes with index 0 are tested; an unusable range on axes 1-4 passes unnoticed
        // here.
        if (!IsValidAxisRange(*plot, plot->m_XAxes[0]) || !IsValidAxisRange(*plot, plot->m_YAxes[0]))
            SetDefaultAxes(*plot);
    }
}

bool DiagDataObj::RepairSettings(bool mainAxes)
{
    bool changed = false;
    // The |= evaluates its right side even when changed is already true, so every repair below
    // still runs; a short-circuiting || would stop after the first.
    changed |= Clamp<uint32_t>(m_Points, 2, kMaxPoints, 200);
    changed |= Clamp<int32_t>(m_Hi.m_Mode, HiRec::kSumCounter, HiRec::kParameterList, HiRec::kOff);
    // The position may equal the length, just behind the last character: with 5 characters 5 stays
    // and 6 becomes 0.
    const uint32_t listLength = static_cast<uint32_t>(std::u16string_view(m_Hi.m_ParList.Text()).size());
    changed |= Clamp<uint32_t>(m_Hi.m_ListPos, 0, listLength, 0);
    for (double* value : {&m_CXMin, &m_CXMax, &m_Hi.m_Start, &m_Hi.m_End, &m_Hi.m_Step}) {
        if (!std::isfinite(*value)) {
            *value = 0.0;
            changed = true;
        }
    }
    // An "off" first plot comes back as kRealPart; only the second may stay off.
    changed |= Clamp<uint8_t>(m_Plot0.m_Conversion, 0, PlotRec::kLocus, PlotRec::kRealPart);
    changed |= Clamp<uint8_t>(m_Plot1.m_Conversion, 0, PlotRec::kPlotOff, PlotRec::kPlotOff);
    // Equal bounds force the index to the plot's own number and still report whether it differed.
    changed |= Clamp<uint8_t>(m_Plot0.m_PlotIndex, 0, 0, 0);
    changed |= Clamp<uint8_t>(m_Plot1.m_PlotIndex, 1, 1, 1);
    for (PlotRec* plot : {&m_Plot0, &m_Plot1}) {
        changed |= Clamp<uint32_t>(plot->m_XCursor, 0, PlotRec::kAxes - 1, 0);
        changed |= Clamp<uint32_t>(plot->m_YCursor, 0, PlotRec::kAxes - 1, 0);
        // Has to come before the axis loop: IsValidAxisRange gets the whole plot and its verdict
        // can depend on the digit count.
        changed |= Clamp<int32_t>(plot->m_NumDigits, 1, 10, 3);
        // Each unusable axis is repaired by itself (the default range, its
        // name and options kept): the plot's other axes stay as they were.
        for (int i = mainAxes ? 0 : 1; i < PlotRec::kAxes; ++i) {
            for (AchsenRec* axis : {&plot->m_XAxes[i], &plot->m_YAxes[i]}) {
                // Axis 0 is tested even when it is not shown; a hidden axis 1-4 keeps whatever
                // range it has.
                if ((i == 0 || axis->IsShown()) && !IsValidAxisRange(*plot, *axis)) {
                    axis->m_Min = 1.0;
                    axis->m_Max = 10.0;
                    // One digit cannot tell the ends of even the default range apart.
                    if (!IsValidAxisRange(*plot, *axis))
                        plot->m_NumDigits = 3;
                    changed = true;
                }
            }
        }
    }
    for (GraphDataObj& graph : m_Graphs.Graphs()) {
        for (uint8_t* index : {&graph.m_XAxisIndex0, &graph.m_XAxisIndex1, &graph.m_YAxisIndex0, &graph.m_YAxisIndex1})
            changed |= Clamp<uint8_t>(*index, 0, PlotRec::kAxes - 1, 0);
    }
    // The number is 1-based and 0 means none. With three graphs 0 to 3 stay and 4 becomes 1; with
    // an empty list anything but 0 becomes 0.
    if (m_AkGraph < 0 || m_AkGraph > m_Graphs.GraphCount()) {
        m_AkGraph = m_Graphs.HasGraphs() ? 1 : 0;
        changed = true;
    }
    return changed;
}
