// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstdint>

/// NaeherungDataType ("Näherung": approximation). The approximation
/// command's settings, kept with the document: the approximation dialog
/// edits them, the command reads them, and a run from a graph stores the
/// points it picked.
struct NaeherungDataType {
    RVPStr m_ErgStr; // name of the function line to create, without brackets
    RVPStr m_ParamStr; // point texts "x<list separator>y", separated by blanks
    RVPStr m_XStr[3]; // X values of the three points of the exponential
    RVPStr m_YStr[3]; // Y values of the three points of the exponential
    int16_t m_Mode = 0; // fit type (ApproximationType)
    bool m_CurGraph = false; // points come from the current graph of the active diagram
    int32_t m_NumPts = 10; // how many points to pick from the graph
};
