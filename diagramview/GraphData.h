// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/RVPStr.h"

#include <cstdint>

/// GraphData: what the graph dialog edits of one graph (its legend text,
/// style, symbol, options, colour and the Y axis it uses in each diagram)
/// and of its diagram's legend. Owned by the caller.
struct GraphData {
    uint8_t m_XAxis0 = 0; ///< X axis in diagram 1, passed through
    uint8_t m_XAxis1 = 0;
    uint8_t m_YAxis0 = 0; ///< Y axis (0-4) in diagram 1
    uint8_t m_YAxis1 = 0;
    uint16_t m_Options = 0; ///< GraphDataObj option bits; bits above 3 pass through
    uint16_t m_Style = 0; ///< 0 marked points, 1 lines, 2 both; +4 splines
    uint16_t m_Symbol = 0; ///< bit 0: without symbol; the rest passes through
    RVPStr m_Name;
    RVPStr m_Source; ///< the information line, shown only
    uint32_t m_Colour = 0; ///< 0x00BBGGRR; 0: none offered (a new graph)
    FontRec m_FontLegend;
    int32_t m_LegendFrame = 0;
};
