// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "diagram/DiagramSurface.h"

/// A rectangle in drawing coordinates with a zoom factor: the base of every
/// drawing object of a diagram (scales, axes, markers, legend). The bounds
/// belong to the rectangle.
class GraphObj {
public:
    /// Drawing units per point of a font record's size at zoom 1.
    static constexpr float kTextSizePerZoom = 13.0f;

    bool Contains(int x, int y) const { return m_left <= x && x <= m_right && m_top <= y && y <= m_bottom; }

    /// The font of a record at this object's zoom: size × text size points,
    /// cut toward zero, at least 1; bold, italic and underline from the
    /// style bits. The record's colour is left to the caller.
    DiagramFont CreateFont(const FontRec& font) const;

    double m_zoom = 1.0;
    float m_textSize = kTextSizePerZoom; // 13 × zoom
    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
};
