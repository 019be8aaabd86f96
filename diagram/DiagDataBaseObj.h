// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"
#include "base/FontRec.h"
#include "diagram/EinstData.h"
#include "diagram/LabelObj.h"
#include "diagram/PlotRec.h"

#include <cstdint>

/// DiagDataBaseObj: the display settings of a diagram window on top of its
/// calculation settings: post-processing, labels, fonts, the two plots, the
/// legend and the window rectangle.
class DiagDataBaseObj : public EinstData {
public:
    /// Bits of m_AutoMode.
    enum AutoModeBit : uint32_t {
        kLegendOnTop = 0x2,
        kAutoX = 0x100, ///< X ranges follow the graph data
        kAutoY = 0x200, ///< Y ranges follow the graph data
    };

    /// Diagram 2 is on while the second plot's conversion is not "off".
    bool HasSecondPlot() const { return m_Plot1.m_Conversion != PlotRec::kPlotOff; }
    PlotRec& Plot(int index) { return index == 1 ? m_Plot1 : m_Plot0; }
    const PlotRec& Plot(int index) const { return index == 1 ? m_Plot1 : m_Plot0; }

    int32_t m_PostProc = 0; ///< 1: the post-processing term acts
    FixedText100 m_PostProcTerm;
    LabelArrObj m_Labels;
    FontRec m_FontLegend;
    int32_t m_LegendFrame = 1;
    FontRec m_FontAxis; ///< tick labels
    FontRec m_FontTitle;
    FontRec m_FontAxisLabels; ///< axis captions
    PlotRec m_Plot0;
    PlotRec m_Plot1;
    uint32_t m_AutoMode = kAutoY;
    int32_t m_AkGraph = 0; ///< 1-based number of the current graph, 0 none
    /// The window in the editor, in 1/96 inch.
    int32_t m_WinXPos = 250;
    int32_t m_WinYPos = 20;
    int32_t m_WinHeight = 267;
    int32_t m_WinWidth = 378;
    int32_t m_LegX = 0; ///< legend position
    int32_t m_LegY = 0;
    uint32_t m_Colour = 0xFFFFFF; ///< background, 0x00BBGGRR
    uint32_t m_Reserved = 0; ///< carried by the copy constructor only
};
