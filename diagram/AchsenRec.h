// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"

#include <cstdint>

/// AchsenRec ("Achse": axis): one axis of a plot, its range and the scale
/// values derived from it when drawing.
struct AchsenRec {
    /// Bits of m_Options.
    enum Option : uint32_t {
        kLogarithmic = 0x1,
        kShown = 0x2,
        kOpposite = 0x4, ///< drawn on the opposite side
    };

    AchsenRec() = default;
    AchsenRec(const AchsenRec& other) = default;
    /// Copies every field (the unit cut to 99 characters).
    AchsenRec& operator=(const AchsenRec& other) = default;

    bool IsLog() const { return (m_Options & kLogarithmic) != 0; }
    bool IsShown() const { return (m_Options & kShown) != 0; }

    uint32_t m_Options = 0;
    FixedText100 m_Unit; ///< the axis name in the caption
    double m_Min = 1.0;
    double m_Max = 10.0;
    int32_t m_TickLabelWidth = 0; ///< measured by the layout
    int32_t m_TickLabelHeight = 0;
    /// Pixels per unit (per unit of the natural logarithm on a logarithmic
    /// axis), set by the scale.
    double m_Scale = 0.0;
    /// ln(Min) x Scale on a logarithmic axis, set by the scale.
    double m_LogOffset = 0.0;
};
