// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DiagramSurface.h"

#include <vector>

/// One graph's connecting line, point by point in drawing coordinates,
/// clipped at the plot area so that it reaches the edge exactly where it
/// leaves or enters. Straight curves are drawn as they go; consecutive
/// visible segments of a thin pen (width 0 or 1) go out as one polyline,
/// which gives the same pixels as one line per segment at a fraction of the
/// cost. Spline curves are collected into batches of at most about 1000
/// points, each drawn as one spline; a batch that is cut continues from the
/// last point of the one before.
///
/// Start begins a curve, LineTo continues it, Flush ends it (a new curve
/// needs Start again). A segment between two points outside the area is not
/// drawn, even where it passes through the area.
class CurvePlotter {
public:
    static constexpr std::size_t kSplineBatch = 1000;

    /// The area the curve is clipped at, bounds included.
    void SetArea(int left, int right, int top, int bottom);

    /// Starts a curve at p without drawing; drops a spline batch that was
    /// not flushed.
    void Start(DiagramPoint p, bool spline);
    void LineTo(DiagramSurface& surface, DiagramPoint p);
    /// Draws what is still pending.
    void Flush(DiagramSurface& surface);

private:
    bool Inside(DiagramPoint p) const { return m_left <= p.x && p.x <= m_right && m_top <= p.y && p.y <= m_bottom; }
    void Segment(DiagramSurface& surface, DiagramPoint from, DiagramPoint to);
    void DrawRun(DiagramSurface& surface);
    void DrawBatch(DiagramSurface& surface);
    void Append(DiagramPoint p) { m_batch.push_back(p); }

    int m_left = 0;
    int m_right = 0;
    int m_top = 0;
    int m_bottom = 0;
    bool m_penDown = false; // the last point lay inside
    DiagramPoint m_last;
    bool m_spline = false;
    bool m_hasBatch = false;
    std::vector<DiagramPoint> m_batch; // the current spline batch
    std::vector<DiagramPoint> m_run; // consecutive thin segments not yet drawn
};
