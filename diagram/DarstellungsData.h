// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/RVPStr.h"
#include "diagram/AchsenRec.h"
#include "diagram/EinstData.h"
#include "diagram/PlotRec.h"

#include <cstdint>

/// DarstellungsData ("Darstellung": display): what the diagram properties
/// dialog edits of one plot and of its diagram. Owned by the caller; the
/// dialog writes its fields on OK, the four choosers (fonts and colour) at
/// once, and the Y axes as the user switches between them.
struct DarstellungsData {
    int32_t m_PlotFlags = 0; ///< the plot's PlotRec::ModeBit bits 0-5
    bool m_PostProc = false;
    RVPStr m_PostProcTerm;
    uint8_t m_Conversion = PlotRec::kRealPart; ///< 0-7, never "off"
    uint32_t m_Colour = 0xFFFFFF; ///< background, 0x00BBGGRR
    AchsenRec m_XAxes[PlotRec::kAxes];
    uint32_t m_XCursor = 0; ///< the X axis the dialog edits; it never changes it
    AchsenRec m_YAxes[PlotRec::kAxes];
    uint32_t m_YCursor = 0; ///< follows the Y axis shown
    RVPStr m_Title;
    FontRec m_FontAxis; ///< numbers at the axes
    FontRec m_FontTitle;
    FontRec m_FontAxisLabels;
    EinstData m_Einst; ///< points, helper variable, calculation range
    int32_t m_NumDigits = 3;
    int32_t m_FirstPage = 0; ///< notebook page shown first: 0 ranges, 1 styles, 2 calculation, 3 Hi
    int32_t m_FirstYAxis = 0; ///< Y axis shown first, 0-4
    bool m_SameXAndYScale = false;
};
