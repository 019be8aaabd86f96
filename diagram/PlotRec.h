// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"
#include "diagram/AchsenRec.h"

#include <cstdint>

/// PlotRec: one plot of a diagram: five X and five Y axes (axis 0 of each
/// direction is the main axis; graphs can be assigned to the others), how
/// complex Y values are shown, display options, title and digits.
///
/// The cursors are working indices: operations on the axes address the
/// current axis through them, and loops over the axes use them as counters
/// and leave them at 4.
struct PlotRec {
    static constexpr int kAxes = 5;

    /// Values of m_Conversion.
    enum Conversion : uint8_t {
        kRealPart = 0,
        kImagPart = 1,
        kAbsolute = 2,
        kAbsolute2 = 3,
        kDecibel = 4, ///< 20 log10 |z|
        kPhase = 5, ///< degrees
        kDelay = 6, ///< -phase / (2 pi x)
        kLocus = 7, ///< X = Re z, Y = Im z
        kPlotOff = 8, ///< only meaningful for the second plot
    };
    /// Bits of m_Mode.
    enum ModeBit : int32_t {
        kTitleIsCaption = 0x01,
        kFrame = 0x02,
        kAllXHelpLines = 0x04,
        kAllYHelpLines = 0x08,
        kVerticalXLabels = 0x10,
        kEndValues = 0x20,
    };

    AchsenRec& CurrentX() { return m_XAxes[m_XCursor % kAxes]; }
    AchsenRec& CurrentY() { return m_YAxes[m_YCursor % kAxes]; }
    const AchsenRec& CurrentX() const { return m_XAxes[m_XCursor % kAxes]; }
    const AchsenRec& CurrentY() const { return m_YAxes[m_YCursor % kAxes]; }

    AchsenRec m_XAxes[kAxes];
    uint32_t m_XCursor = 0; ///< 0-4
    AchsenRec m_YAxes[kAxes];
    uint32_t m_YCursor = 0; ///< 0-4
    uint8_t m_Conversion = kRealPart;
    uint8_t m_PlotIndex = 0; ///< 0 for Plot0, 1 for Plot1
    int32_t m_Mode = 0; ///< ModeBit bits
    FixedText100 m_Title;
    int32_t m_NumDigits = 3; ///< significant digits of the axis numbers
    uint8_t m_SameXAndYScale = 0;
};

/// Five default axes (options 0, empty unit) and the cursor 0.
void InitAxisArray(AchsenRec (&axes)[PlotRec::kAxes], uint32_t& cursor);
/// Sets conversion, plot index, mode, title (cut to 99) and digits, and
/// clears SameXAndYScale.
void SetPlotSettings(PlotRec& plot, uint8_t conversion, uint8_t plotIndex, int32_t mode, const char16_t* title,
                     int32_t numDigits);
/// Every axis: empty unit, range 1..10, shown on axis 0 only; other option
/// bits stay. Both cursors end at 4.
void SetDefaultAxes(PlotRec& plot);
/// Copies both plots field by field (texts cut to 99).
void CopyPlots(PlotRec (&target)[2], const PlotRec (&source)[2]);
