// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisRanges.h"

#include "base/ZahlFormatObj.h"
#include "diagram/GraphManagerObj.h"
#include "eval/FpuGuard.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns complex graph data into Y values and fits the axis ranges of a plot to them.
// ComputeAutoRanges walks the graphs, converts their points with ConvertYValue, gathers the
// extremes in copies of the axes and writes them back once the range checks pass. The plot's X and
// Y cursors are shared state: they select the current axes during the scan, and the functions that
// move them leave them on the last axis.
constexpr double kInvPi = 0.3183098861837907;

double FaultValue(const PlotRec& plot)
{
    const bool positive =
        plot.m_Conversion == PlotRec::kAbsolute2 || plot.m_Conversion == PlotRec::kDecibel || plot.CurrentY().IsLog();
    return positive ? 1e-30 : 0.0;
}

} // namespace

double ConvertYValue(const PlotRec& plot, Cpx z, double& x)
{
    double v = 0.0;
    switch (plot.m_Conversion) {
    case PlotRec::kImagPart:
        v = z.m_im;
        break;
    case PlotRec::kAbsolute:
    case PlotRec::kAbsolute2:
        v = std::hypot(z.m_re, z.m_im);
        break;
    case PlotRec::kDecibel: {
        const double a = std::hypot(z.m_re, z.m_im);
        // The logarithm of zero would be minus infinity, so a zero magnitude returns early.
        if (a == 0.0)
            return FaultValue(plot);
        v = 20.0 * std::log10(a);
        break;
    }
    case PlotRec::kPhase:
        v = std::atan2(z.m_im, z.m_re) * 180.0 * kInvPi;
        break;
    case PlotRec::kDelay: {
        const double phase = std::atan2(z.m_im, z.m_re);
        if (x == 0.0)
            return phase == 0.0 ? 0.0 : FaultValue(plot);
        // This is minus the phase divided by 2 pi x: a phase of -pi/2 at x = 50 gives 0.005.
        v = -phase / x * 0.5 * kInvPi;
        break;
    }
    case PlotRec::kLocus:
        v = z.m_im;
        // The new x goes back through the reference without a finiteness test, so the caller has
        // to make one, as ComputeAutoRanges does.
        x = z.m_re;
        break;
    default:
        v = z.m_re;
        break;
    }
    if (!std::isfinite(v))
        return FaultValue(plot);
    return v;
}

bool IsValidAxisRange(const PlotRec& plot, const AchsenRec& axis)
{
    const double min = axis.m_Min;
    const double max = axis.m_Max;
    if (!std::isfinite(min) || !std::isfinite(max))
        return false;
    if (axis.IsLog() && !(min > 1e-50 && 2.0 * min <= max))
        return false;
    if (!(min < max) || std::fabs(max) >= 1e50)
        return false;
    // The digits count is clamped: beyond 17 a double tells nothing apart.
    const int digits = plot.m_NumDigits < 1 ? 1 : (plot.m_NumDigits > 17 ? 17 : plot.m_NumDigits);
    const double d = std::pow(10.0, digits - 1);
    // With three digits d is 100, so 100 to 101 fails (1 against 2.01) while 100 to 103 passes (3
    // against 2.03).
    return max - min > std::fabs(max + min) / d;
}

void OrderAxisLimits(AchsenRec& axis)
{
    if (axis.m_Max < axis.m_Min)
        std::swap(axis.m_Min, axis.m_Max);
}

// Works on a copy, so the axis changes only after the new range has passed IsValidAxisRange. On a
// linear axis each end moves by (1 - factor) times the width: 0 to 100 becomes -2 to 102 with
// 0.98, and 10 to 90 with 1.1.
bool ScaleAxisRange(const PlotRec& plot, AchsenRec& axis, double factor)
{
    if (!(std::fabs(axis.m_Max) < 1e100) || !(std::fabs(axis.m_Min) < 1e100))
        return false;
    AchsenRec copy = axis;
    if (!copy.IsLog()) {
        double d = copy.m_Max - copy.m_Min;
        // Constant data has no width to scale, so a width of 1 is assumed: a lone 5 with factor
        // 0.98 becomes 4.98 to 5.02.
        if (d < 1e-12)
            d = 1.0;
        copy.m_Min -= (1.0 - factor) * d;
        copy.m_Max += (1.0 - factor) * d;
    } else {
        if (!(std::fabs(copy.m_Min) > 1e-100 && std::fabs(copy.m_Max) > 1e-100))
            return false;
        // On a logarithmic axis the factor only picks the direction, and each end moves by a
        // factor of two: 1 to 1000 becomes 2 to 500 or 0.5 to 2000.
        if (factor > 1.0) {
            copy.m_Min *= 2.0;
            copy.m_Max /= 2.0;
        } else {
            copy.m_Min *= 0.5;
            copy.m_Max /= 0.5;
        }
    }
    if (!IsValidAxisRange(plot, copy))
        return false;
    axis = copy;
    return true;
}

int CountShownYAxes(PlotRec& plot)
{
    // Axis 0 counts whether or not its shown bit is set.
    int count = 1;
    for (plot.m_YCursor = 1; plot.m_YCursor < PlotRec::kAxes; ++plot.m_YCursor) {
        if (plot.m_YAxes[plot.m_YCursor].IsShown())
            ++count;
    }
    // The loop ends with the cursor one past the last axis, so it is set back to a valid index.
    plot.m_YCursor = PlotRec::kAxes - 1;
    return count;
}

namespace {

// Six significant digits, cut as the engineering form writes them.
double CutToSixDigits(double value)
{
    static const ZahlFormatObj format;
    RVPStr text;
    format.FormatNumber(text, value, kNumSix, 0);
    unsigned pos = 0;
    int error = 0;
    const double back = format.ScanNumber(text.Buffer(), pos, error);
    // If the text does not scan back to a finite number, the value is kept uncut.
    return error == 0 && std::isfinite(back) ? back : value;
}

// The first value replaces the range that the copied axis brought along; later ones only extend
// it. The caller keeps one seen flag for each Y axis.
void Widen(AchsenRec& axis, bool& seen, double v)
{
    if (!seen) {
        axis.m_Min = axis.m_Max = v;
        seen = true;
    } else {
        axis.m_Min = std::min(axis.m_Min, v);
        axis.m_Max = std::max(axis.m_Max, v);
    }
}

} // namespace

// A false result does not mean that nothing changed: axes that pass their check are still updated,
// a failing one keeps its former range, and the limits of all axes are cut to six digits either
// way.
bool ComputeAutoRanges(PlotRec& plot, uint32_t autoMode, ParserObj& evaluator, GraphManagerObj& graphs)
{
    const bool autoX = (autoMode & 0x100) != 0;
    const bool autoY = (autoMode & 0x200) != 0;
    // Extremes are gathered in copies because the plot's own X range still serves as a filter
    // during the scan.
    AchsenRec xs[PlotRec::kAxes];
    AchsenRec ys[PlotRec::kAxes];
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        xs[i] = plot.m_XAxes[i];
        ys[i] = plot.m_YAxes[i];
    }
    bool ok = true;
    const FpuGuard guard;
    bool seenY[PlotRec::kAxes] = {};
    bool seenX = false;
    const uint16_t visible = plot.m_PlotIndex == 0 ? GraphDataObj::kOptDiagram1 : GraphDataObj::kOptDiagram2;
    if (graphs.SelectFirstGraph() >= 0) {
        do {
            const GraphDataObj& g = graphs.CurrentGraph();
            const uint8_t xi = plot.m_PlotIndex == 0 ? g.m_XAxisIndex0 : g.m_XAxisIndex1;
            const uint8_t yi = plot.m_PlotIndex == 0 ? g.m_YAxisIndex0 : g.m_YAxisIndex1;
            if (xi < PlotRec::kAxes)
                plot.m_XCursor = xi;
            if (yi < PlotRec::kAxes)
                plot.m_YCursor = yi;
            if (plot.CurrentX().IsLog() && plot.m_Conversion == PlotRec::kLocus)
                plot.CurrentX().m_Options &= ~uint32_t(AchsenRec::kLogarithmic);
            // In a do loop, continue still evaluates the condition, so SelectGraph moves on from a
            // skipped graph too.
            if (!(g.m_Options & visible) || yi >= PlotRec::kAxes)
                continue;
            graphs.ApplyPostProcessing(evaluator);
            const AchsenRec& range = plot.CurrentX();
            for (uint32_t i = 0; i < g.Points(); ++i) {
                double x = g.XData()[i];
                // With a fixed X range, only points inside it may influence the Y range. The locus
                // conversion is exempt because its x is known only after ConvertYValue has run.
                if (!autoX && plot.m_Conversion != PlotRec::kLocus && (x < range.m_Min || x > range.m_Max))
                    continue;
                const double y = ConvertYValue(plot, g.YData()[i], x);
                if (!std::isfinite(x))
                    continue;
                Widen(ys[plot.m_YCursor], seenY[plot.m_YCursor], y);
                if (autoX) {
                    if (!seenX) {
                        xs[plot.m_XCursor].m_Min = xs[plot.m_XCursor].m_Max = x;
                        seenX = true;
                    } else {
                        bool seen = true;
                        Widen(xs[plot.m_XCursor], seen, x);
                    }
                }
            }
        } while (graphs.SelectGraph(-1));
    }
    for (plot.m_YCursor = 0; plot.m_YCursor < PlotRec::kAxes; ++plot.m_YCursor) {
        const uint32_t c = plot.m_YCursor;
        // An axis that received no data counts as successful and keeps its range. The others get a
        // margin of 2 percent of the width at each end, or a factor of two on a logarithmic axis.
        const bool widened = seenY[c] ? ScaleAxisRange(plot, ys[c], 0.98) : true;
        if (autoY) {
            if (widened) {
                plot.m_YAxes[c].m_Min = ys[c].m_Min;
                plot.m_YAxes[c].m_Max = ys[c].m_Max;
            } else {
                ok = false;
            }
        }
        // The cut also applies to limits that were not set automatically.
        plot.m_YAxes[c].m_Min = CutToSixDigits(plot.m_YAxes[c].m_Min);
        plot.m_YAxes[c].m_Max = CutToSixDigits(plot.m_YAxes[c].m_Max);
    }
    for (plot.m_XCursor = 0; plot.m_XCursor < PlotRec::kAxes; ++plot.m_XCursor) {
        const uint32_t c = plot.m_XCursor;
        if (autoX) {
            if (IsValidAxisRange(plot, xs[c])) {
                plot.m_XAxes[c].m_Min = xs[c].m_Min;
                plot.m_XAxes[c].m_Max = xs[c].m_Max;
            } else {
                ok = false;
            }
        }
        plot.m_XAxes[c].m_Min = CutToSixDigits(plot.m_XAxes[c].m_Min);
        plot.m_XAxes[c].m_Max = CutToSixDigits(plot.m_XAxes[c].m_Max);
    }
    plot.m_XCursor = PlotRec::kAxes - 1;
    plot.m_YCursor = PlotRec::kAxes - 1;
    return ok;
}
