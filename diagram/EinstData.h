// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/HiRec.h"

#include <cstdint>

/// EinstData ("Einstellungen": settings): how a diagram calculates new graphs.
/// The application keeps one as the defaults for new diagrams.
class EinstData {
public:
    /// Points of a new calculation; the properties dialog allows 2 to this.
    static constexpr uint32_t kMaxPoints = 2000000;

    uint32_t m_Points = 200;
    HiRec m_Hi;
    /// 1: evaluations keep the function texts unchanged (the evaluator's
    /// keep-text); other values let the evaluator rewrite them.
    int32_t m_Debug = 1;
    /// Non-zero: the view recalculates the graphs after the functions changed.
    int32_t m_AutoUpdate = 1;
    double m_CXMin = 1.0; ///< calculation range when m_XMode is 1
    double m_CXMax = 10.0;
    /// 0: calculate over the first plot's current X axis (its range and log
    /// flag); 1: over m_CXMin..m_CXMax with m_XLog.
    int32_t m_XMode = 0;
    int32_t m_XLog = 0; ///< with m_XMode 1: geometric X steps
};
