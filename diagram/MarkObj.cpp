// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/MarkObj.h"

// Keeps a crosshair as a position plus one presence flag per line, and turns these into dashes
// only in Draw. SetArea clears both flags, so SetPosition has to follow it before anything
// appears. SetZoom supplies the dash sizes that Draw steps by.
void MarkObj::SetZoom(double zoom)
{
    m_zoom = zoom;
    m_textSize = static_cast<float>(kTextSizePerZoom * zoom);
    m_sizes = ScaleSizes::ForZoom(zoom);
}

void MarkObj::Setup(int left, int right, int top, int bottom, DiagramColour colour)
{
    SetArea(left, right, top, bottom);
    m_colour = colour;
    m_shown = true;
}

void MarkObj::SetArea(int left, int right, int top, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    m_vertical = m_horizontal = false;
}

void MarkObj::SetPosition(int x, int y)
{
    m_x = x;
    m_y = y;
    // Each line is tested on its own axis, bounds included, so a point left of the area but
    // between top and bottom still keeps its horizontal line.
    m_vertical = m_left <= x && x <= m_right;
    m_horizontal = m_top <= y && y <= m_bottom;
}

void MarkObj::Erase()
{
    m_vertical = m_horizontal = false;
}

void MarkObj::Draw(DiagramSurface& surface) const
{
    if (!m_shown || !IsShown())
        return;
    surface.SetPen({m_colour, m_sizes.crosshairWidth, DiagramPenStyle::Solid});
    const int overhang = 2 * m_sizes.labelDistance;
    if (m_vertical) {
        // From below the area upwards; only the last dash can be shorter.
        int d = m_sizes.dashLength;
        for (int c = m_bottom + overhang; c > m_top; c -= m_sizes.dashPeriod) {
            // With bottom 900, top 0 and the sizes of zoom 1, dashes start at 1100, 850, 600, 350
            // and 100; the last is cut from 150 to 100.
            if (c - d < m_top)
                d = c - m_top;
            surface.DrawLine(m_x, c, m_x, c - d);
        }
    }
    if (m_horizontal) {
        int d = m_sizes.dashLength;
        for (int b = m_left - overhang; b < m_right; b += m_sizes.dashPeriod) {
            if (b + d > m_right)
                d = m_right - b;
            surface.DrawLine(b, m_y, b + d, m_y);
        }
    }
    surface.SetPen({});
}
