// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/SkalObj.h"

// Ties a rectangle to the axes of a plot and converts between world values and pixels through
// AxisMapping. SetArea stores the derived scale and offset in the axis records, and the
// conversions read them back for the axes the cursors select, so cursors are chosen after SetArea
// and before converting.
void SkalObj::SetZoom(double zoom)
{
    m_zoom = zoom;
    m_textSize = static_cast<float>(kTextSizePerZoom * zoom);
    m_sizes = ScaleSizes::ForZoom(zoom);
}

void SkalObj::SetAxes(int left, int right, int top, int bottom, PlotRec* plot)
{
    // Bound first, because SetArea derives into whichever plot is set.
    m_plot = plot;
    SetArea(left, right, top, bottom);
}

AxisView SkalObj::View(const AchsenRec& axis)
{
    AxisView view;
    view.log = axis.IsLog();
    view.min = axis.m_Min;
    view.max = axis.m_Max;
    view.scale = axis.m_Scale;
    view.logOffset = axis.m_LogOffset;
    return view;
}

void SkalObj::SetArea(int left, int right, int top, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    if (!m_plot)
        return;
    auto derive = [](AchsenRec& axis, int span) {
        AxisView view = View(axis);
        AxisMapping::Derive(view, span);
        // Derive works on a copy, so its results must be written back to the axis. Objects sharing
        // a plot share these values: the last SetArea wins.
        axis.m_Scale = view.scale;
        axis.m_LogOffset = view.logOffset;
    };
    for (m_plot->m_XCursor = 0; m_plot->m_XCursor < PlotRec::kAxes; ++m_plot->m_XCursor)
        derive(m_plot->CurrentX(), right - left);
    for (m_plot->m_YCursor = 0; m_plot->m_YCursor < PlotRec::kAxes; ++m_plot->m_YCursor)
        derive(m_plot->CurrentY(), bottom - top);
    // The loops end at 5, which would wrap to axis 0.
    m_plot->m_XCursor = m_plot->m_YCursor = PlotRec::kAxes - 1;
}

int SkalObj::XToPixel(double x) const
{
    // Without a plot, pixels fall back to the left or bottom edge and world values to 0.
    return m_plot ? AxisMapping::XToPixel(View(m_plot->CurrentX()), m_left, m_right, x) : m_left;
}

int SkalObj::YToPixel(double y) const
{
    return m_plot ? AxisMapping::YToPixel(View(m_plot->CurrentY()), m_top, m_bottom, y) : m_bottom;
}

double SkalObj::PixelToX(int px) const
{
    return m_plot ? AxisMapping::PixelToX(View(m_plot->CurrentX()), m_left, px) : 0.0;
}

double SkalObj::PixelToY(int py) const
{
    return m_plot ? AxisMapping::PixelToY(View(m_plot->CurrentY()), m_bottom, py) : 0.0;
}
