// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagDataObj.h"
#include "diagram/HiRec.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The changes the diagram window's commands make to a diagram's settings,
/// apart from the window: narrowing and widening the ranges, the Fourier
/// counter, switching the second diagram off, deleting labels, and the name
/// a saved graph file gets. diagram is the selected diagram, 0 or 1.
namespace DiagramEdits {

/// Range factors of the increase (narrow) and decrease (widen) commands.
constexpr double kIncreaseFactor = 8.0 / 7.0;
constexpr double kDecreaseFactor = 0.8;

/// Switches both automatic ranges off, scales every shown Y axis of the
/// plot and its X axis 0 by factor (ScaleAxisRange; a range that would
/// become invalid stays). The plot's Y cursor ends at 4, its X cursor at 0.
void ScaleRanges(DiagDataObj& diagram, int selected, double factor);

/// Result bits of the Fourier settings: one of the 0xF0 bits marks values
/// that were accepted; the rest is the output scaling.
constexpr uint32_t kFourierValidBits = 0xF0;
enum class FourierScaling : uint32_t {
    kMinusOneToOne = 0, ///< sums shown from -1 to 1
    kZeroToOne = 1, ///< from 0 to 1
    kUnchanged = 2, ///< the output is not adjusted
};
enum class FourierOutcome {
    kInvalid, ///< nothing changed
    kHelperOnly, ///< only the helper variable was set
    kScaled, ///< axes, plot, term and automatic ranges were set too
};
/// The smallest fundamental accepted; lower ones would give axes no range.
constexpr double kMinFundamental = 1e-18;

/// Applies confirmed Fourier settings: hi (its Start is the fundamental)
/// becomes the helper variable in Fourier-counter mode. For the scalings 0
/// and 1 the selected plot's axes (X 0: +-0.75 / fundamental in "[s]",
/// linear; Y 0: -1.3 to 1.3, linear) go into plot 0 with conversion 0,
/// flag byte 0, mode (mode & 2) | 1 and a title; the term becomes
/// "4\pi*y" or "2\pi*y+1\2", post-processing goes on, the X range stops
/// being automatic and the Y range becomes automatic. Invalid (nothing
/// changed) without a valid bit, with a fundamental not above
/// kMinFundamental, or when the X range would not be a valid range.
FourierOutcome ApplyFourier(DiagDataObj& diagram, int selected, const HiRec& hi, uint32_t result);

/// Plot 1 off (conversion 8, plot index 1), keeping its mode, title and
/// digits.
void SwitchSecondDiagramOff(DiagDataObj& diagram);

/// Removes the labels of the selected diagram (by their second-plot flag);
/// the others stay. Returns how many went.
int DeleteLabelsOf(LabelArrObj& labels, int selected);

/// path with ".grd" appended when its file name part (after the last '/')
/// has no dot; a dot in a folder name does not count.
std::u16string GraphFileName(const std::u16string& path);

/// text with every line end (LF, CR or CR LF) made CR LF, the line end
/// the graph text reader takes.
std::u16string WithCrLf(std::u16string_view text);

} // namespace DiagramEdits
