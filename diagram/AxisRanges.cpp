// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisRanges.h"

#include <cmath>
#include <utility>

namespace {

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
        v = -phase / x * 0.5 * kInvPi;
        break;
    }
    case PlotRec::kLocus:
        v = z.m_im;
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
    return max - min > std::fabs(max + min) / d;
}

void OrderAxisLimits(AchsenRec& axis)
{
    if (axis.m_Max < axis.m_Min)
        std::swap(axis.m_Min, axis.m_Max);
}

bool ScaleAxisRange(const PlotRec& plot, AchsenRec& axis, double factor)
{
    if (!(std::fabs(axis.m_Max) < 1e100) || !(std::fabs(axis.m_Min) < 1e100))
        return false;
    AchsenRec copy = axis;
    if (!copy.IsLog()) {
        double d = copy.m_Max - copy.m_Min;
        if (d < 1e-12)
            d = 1.0;
        copy.m_Min -= (1.0 - factor) * d;
        copy.m_Max += (1.0 - factor) * d;
    } else {
        if (!(std::fabs(copy.m_Min) > 1e-100 && std::fabs(copy.m_Max) > 1e-100))
            return false;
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
    int count = 1;
    for (plot.m_YCursor = 1; plot.m_YCursor < PlotRec::kAxes; ++plot.m_YCursor) {
        if (plot.m_YAxes[plot.m_YCursor].IsShown())
            ++count;
    }
    plot.m_YCursor = PlotRec::kAxes - 1;
    return count;
}
