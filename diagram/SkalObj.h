// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/AxisMapping.h"
#include "diagram/GraphObj.h"
#include "diagram/PlotRec.h"
#include "diagram/ScaleSizes.h"

/// SkalObj ("Skala": scale). A drawing object bound to the five X and five
/// Y axes of one plot: from the rectangle (the plot area) and each axis's
/// range it derives a linear or logarithmic mapping, and converts world
/// values to drawing coordinates and back on the current axis of each
/// direction (the plot's cursors). It owns nothing: the plot must outlive it,
/// and every object bound to the same plot shares its axes and cursors.
class SkalObj : public GraphObj {
public:
    virtual ~SkalObj() = default;

    /// Stores the zoom and recomputes the text size and the line widths and
    /// distances of Sizes().
    void SetZoom(double zoom);
    /// Binds the plot's axes, then SetArea.
    void SetAxes(int left, int right, int top, int bottom, PlotRec* plot);
    /// Stores the rectangle and derives Scale and LogOffset of all ten axes;
    /// both cursors end at 4. Called again whenever a range, a log flag or
    /// the rectangle changes.
    virtual void SetArea(int left, int right, int top, int bottom);

    int XToPixel(double x) const;
    int YToPixel(double y) const;
    double PixelToX(int px) const;
    double PixelToY(int py) const;

    const ScaleSizes& Sizes() const { return m_sizes; }
    PlotRec* Plot() const { return m_plot; }

    /// The mapping view of an axis record.
    static AxisView View(const AchsenRec& axis);

protected:
    PlotRec* m_plot = nullptr;
    ScaleSizes m_sizes;
};
