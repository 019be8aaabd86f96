// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/PlotRec.h"

// Fills and copies the plot records. InitAxisArray clears the options but leaves the ranges alone,
// while SetDefaultAxes sets the ranges and changes just the shown bit of the options. Both work on
// the plot's own cursors, not on private counters.
void InitAxisArray(AchsenRec (&axes)[PlotRec::kAxes], uint32_t& cursor)
{
    for (AchsenRec& axis : axes) {
        axis.m_Options = 0;
        axis.m_Unit = u"";
        axis.m_TickLabelWidth = 0;
        axis.m_TickLabelHeight = 0;
    }
    cursor = 0;
}

void SetPlotSettings(PlotRec& plot, uint8_t conversion, uint8_t plotIndex, int32_t mode, const char16_t* title,
                     int32_t numDigits)
{
    plot.m_Conversion = conversion;
    plot.m_PlotIndex = plotIndex;
    plot.m_Mode = mode;
    plot.m_Title = title;
    plot.m_NumDigits = numDigits;
    plot.m_SameXAndYScale = 0;
}

void SetDefaultAxes(PlotRec& plot)
{
    auto reset = [](AchsenRec(&axes)[PlotRec::kAxes], uint32_t& cursor) {
        for (cursor = 0; cursor < PlotRec::kAxes; ++cursor) {
            AchsenRec& axis = axes[cursor];
            axis.m_Unit = u"";
            axis.m_Min = 1.0;
            axis.m_Max = 10.0;
            if (cursor == 0)
                axis.m_Options |= AchsenRec::kShown;
            else
                axis.m_Options &= ~uint32_t(AchsenRec::kShown);
        }
        // The loop leaves the cursor at 5, which CurrentX and CurrentY would wrap to axis 0, so it
        // is put back on the last axis.
        cursor = PlotRec::kAxes - 1;
    };
    reset(plot.m_XAxes, plot.m_XCursor);
    reset(plot.m_YAxes, plot.m_YCursor);
}

void CopyPlots(PlotRec (&target)[2], const PlotRec (&source)[2])
{
    // The cursors are copied too, so the target's current axes become those of the source.
    for (int i = 0; i < 2; ++i)
        target[i] = source[i];
}
