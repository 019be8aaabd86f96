// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"
#include "diagram/GraphObj.h"
#include "diagram/ScaleSizes.h"

/// A crosshair of a diagram: a dashed vertical and a dashed horizontal line
/// through one point of the plot area (the rectangle of the GraphObj part).
/// It is a decoration kept as state: moving, showing and hiding change the
/// state only, and the window draws the visible crosshairs over its cached
/// picture of the diagram, in copy mode. A line is present only while it
/// lies within the plot area; both lines reach two label distances into the
/// tick-label zone below and left of the area.
class MarkObj : public GraphObj {
public:
    void SetZoom(double zoom);
    /// The plot area and colour; both lines absent, shown.
    void Setup(int left, int right, int top, int bottom, DiagramColour colour);
    /// A new plot area takes both lines away.
    void SetArea(int left, int right, int top, int bottom);
    void SetPosition(int x, int y);
    void SetColour(DiagramColour colour) { m_colour = colour; }
    void Show(bool show) { m_shown = show; }
    /// Takes both lines away; the shown state is kept.
    void Erase();

    /// Whether either line is present.
    bool IsShown() const { return m_vertical || m_horizontal; }
    bool IsShownState() const { return m_shown; }
    /// Whether drawing would put anything on the screen.
    bool IsVisible() const { return m_shown && IsShown(); }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    DiagramColour GetColour() const { return m_colour; }
    const ScaleSizes& Sizes() const { return m_sizes; }

    /// Draws the present lines when shown, and leaves the null pen selected.
    void Draw(DiagramSurface& surface) const;

private:
    ScaleSizes m_sizes;
    DiagramColour m_colour = 0;
    bool m_vertical = false;
    bool m_horizontal = false;
    bool m_shown = false;
    int m_x = 0;
    int m_y = 0;
};
