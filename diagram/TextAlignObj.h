// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "diagram/DiagramSurface.h"

#include <vector>

/// One piece of diagram text placed by an anchor point and two alignment
/// codes: the diagram title, the axis titles and the tick labels. It is
/// measured character by character and drawn from those widths, one
/// character at a time, so measuring and drawing always agree; vertical text
/// runs upwards (rotated by 90 degrees counter-clockwise).
///
/// The text box is width × height for horizontal text and height × width
/// (height across, width upwards) for vertical text.
class TextAlignObj {
public:
    /// Where the anchor lies across the box.
    enum Horizontal : int { kLeft = 1, kRight = 2, kCentreH = 3 };
    /// Where the anchor lies along the box's height.
    enum Vertical : int { kCentreV = 3, kTop = 4, kBottom = 5 };

    /// Measures the text in the surface's current font and keeps the width
    /// of every character. An empty text measures width 0 and keeps the
    /// height it had.
    DiagramTextSize Measure(DiagramSurface& surface);
    /// Top-left corner of the box that Draw fills for this anchor.
    DiagramPoint GetTopLeft(int x, int y) const;
    /// Draws at the anchor from the last measurement; the caller selects the
    /// font and text colour it was measured in. An empty text draws nothing.
    void Draw(DiagramSurface& surface, int x, int y) const;

    int m_horizontal = kLeft;
    int m_vertical = kTop;
    RVPStr m_text;
    /// Width of character i as measured last. Never shrinks: after a shorter
    /// text the entries beyond its length stay unused.
    std::vector<int> m_charWidths;
    int m_width = 0;
    int m_height = 0;
    bool m_verticalText = false;
};
