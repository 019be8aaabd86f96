// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/CurvePlotter.h"

#include "diagram/ClipSegment.h"
#include "diagram/PixelMath.h"

// Turns a stream of points into clipped draw calls. LineTo compares whether the last and the new
// point lie inside and passes the visible part on: to m_batch for a spline, otherwise through
// Segment to m_run or straight to the surface. SetArea comes before the first LineTo and Flush
// after the last, since both buffers hold points back.
void CurvePlotter::SetArea(int left, int right, int top, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
}

void CurvePlotter::Start(DiagramPoint p, bool spline)
{
    m_last = p;
    m_penDown = false;
    m_batch.clear();
    m_spline = spline;
    m_hasBatch = spline;
}

void CurvePlotter::LineTo(DiagramSurface& surface, DiagramPoint p)
{
    // With the pen up a repeated point goes on: LineTo to the start point itself finds no
    // crossing, falls back to that point and, if it is inside, puts the pen down.
    if (m_penDown && p == m_last)
        return;
    const bool inside = Inside(p);
    // Entering again begins a new batch; otherwise one spline would bridge the gap where the curve
    // ran outside.
    if (m_spline && inside && !m_penDown) {
        DrawBatch(surface);
        m_hasBatch = true;
    }
    if (inside && m_penDown) {
        if (m_spline)
            Append(p);
        else
            Segment(surface, m_last, p);
    } else if (!inside && !m_penDown) {
        // Stays outside: nothing to draw.
    } else {
        const ClipResult c = ClipSegment(p.x, p.y, m_last.x, m_last.y, m_left, m_right, m_top, m_bottom, m_penDown);
        const DiagramPoint cross{TruncClamped(c.x, -kPixelLimit, kPixelLimit),
                                 TruncClamped(c.y, -kPixelLimit, kPixelLimit)};
        if (m_penDown) { // leaving
            if (m_spline)
                Append(cross);
            else
                Segment(surface, m_last, cross);
        } else { // entering
            if (m_spline) {
                Append(cross);
                Append(p);
            } else {
                Segment(surface, cross, p);
            }
        }
    }
    m_last = p;
    m_penDown = inside;
    if (m_spline && m_batch.size() > kSplineBatch) {
        // DrawBatch empties m_batch and clears m_hasBatch, so the joint is copied before and the
        // flag set again after; without it the next DrawBatch would drop the points.
        const DiagramPoint joint = m_batch.back();
        DrawBatch(surface);
        m_hasBatch = true;
        Append(joint);
    }
}

void CurvePlotter::Flush(DiagramSurface& surface)
{
    DrawRun(surface);
    if (m_spline)
        DrawBatch(surface);
}

void CurvePlotter::Segment(DiagramSurface& surface, DiagramPoint from, DiagramPoint to)
{
    const int width = surface.GetPen().width;
    if (width > 1) {
        // Wide lines end in caps, not joins: drawn one by one as before.
        DrawRun(surface);
        surface.DrawLine(from.x, from.y, to.x, to.y);
        return;
    }
    // Segments A-B and B-C share the run A, B, C; a following D-E draws that run first, then
    // starts its own.
    if (m_run.empty() || !(m_run.back() == from)) {
        DrawRun(surface);
        m_run.push_back(from);
    }
    if (!(m_run.back() == to))
        m_run.push_back(to);
}

void CurvePlotter::DrawRun(DiagramSurface& surface)
{
    // A single point, left by a zero-length segment, is dropped undrawn.
    if (m_run.size() > 1)
        surface.DrawLines(m_run.data(), m_run.size());
    m_run.clear();
}

void CurvePlotter::DrawBatch(DiagramSurface& surface)
{
    if (m_spline && m_hasBatch) {
        if (m_batch.size() > 2)
            surface.DrawSpline(m_batch.data(), m_batch.size());
        else if (m_batch.size() == 2)
            surface.DrawLines(m_batch.data(), m_batch.size());
    }
    m_batch.clear();
    m_hasBatch = false;
}
