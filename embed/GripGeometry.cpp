// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Column (0 left, 1 middle, 2 right) and row (0 top, 1 middle, 2 bottom) of
// each handle, in handle order.
constexpr int kColumn[8] = {1, 1, 0, 2, 0, 0, 2, 2};
constexpr int kRow[8] = {0, 2, 1, 1, 0, 2, 0, 2};

} // namespace

bool GripRect::Intersects(const GripRect& other) const
{
    // An empty rectangle covers no pixel, so it intersects nothing, even when its corner lies
    // inside the other.
    if (width <= 0 || height <= 0 || other.width <= 0 || other.height <= 0)
        return false;
    const long long left = x > other.x ? x : other.x;
    const long long top = y > other.y ? y : other.y;
    // Right and bottom are exclusive and computed in 64 bits, so x + width can't overflow. Spans
    // 0-9 and 10-19 give left 10 and right 10, which counts as no overlap.
    const long long right = std::min(static_cast<long long>(x) + width, static_cast<long long>(other.x) + other.width);
    const long long bottom =
        std::min(static_cast<long long>(y) + height, static_cast<long long>(other.y) + other.height);
    return left < right && top < bottom;
}

void GripZoomState::SetRealSize(int width, int height)
{
    // This test stops rounding drift. At zoom 0.5 an unscaled width of 101 is applied as 50; when
    // the size notice reports 50, nothing changes, whereas dividing back would turn 101 into 100.
    if (width == realWidth && height == realHeight)
        return;
    unscaledWidth = GripGeometry::ZoomUnscale(zoom, width);
    unscaledHeight = GripGeometry::ZoomUnscale(zoom, height);
    realWidth = width;
    realHeight = height;
}

void GripZoomState::SetRealPosition(int x, int y)
{
    if (x == realX && y == realY)
        return;
    unscaledX = GripGeometry::ZoomUnscale(zoom, x);
    unscaledY = GripGeometry::ZoomUnscale(zoom, y);
    realX = x;
    realY = y;
}

GripRect GripZoomState::ApplyZoom(float newZoom, int oldOffsetX, int oldOffsetY, int offsetX, int offsetY)
{
    // Zero, negative, infinite and NaN zooms all fail this test and leave the record untouched,
    // zoom included.
    if (std::isfinite(newZoom) && newZoom > 0.0f) {
        // The change of scroll offset is applied in unscaled units, before the zoom. At unscaled x
        // 100, scrolling from 0 to 40 at zoom 2 gives (100 + 0 - 40) * 2 = 120. The unscaled
        // fields are read but not written here.
        realX = GripGeometry::ZoomScale(newZoom, static_cast<long long>(unscaledX) + oldOffsetX - offsetX);
        realY = GripGeometry::ZoomScale(newZoom, static_cast<long long>(unscaledY) + oldOffsetY - offsetY);
        realWidth = GripGeometry::ZoomScale(newZoom, unscaledWidth);
        realHeight = GripGeometry::ZoomScale(newZoom, unscaledHeight);
        zoom = newZoom;
    }
    return GripRect{realX, realY, realWidth, realHeight};
}

namespace GripGeometry {

int TruncToInt(double value)
{
    // NaN must be caught first: it fails both comparisons below and would reach the cast, which is
    // undefined for NaN and for values outside the int range.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // The cast rounds towards zero, so -2.7 becomes -2, not -3.
    return static_cast<int>(value);
}

int ZoomScale(float zoom, long long value)
{
    // volatile keeps the product a float even where the compiler could
    // otherwise contract or widen it.
    volatile float product = zoom * static_cast<float>(value);
    return TruncToInt(static_cast<double>(product));
}

int ZoomUnscale(float zoom, int value)
{
    // Without this test a non-zero value would divide to infinity and come back clamped to INT_MAX
    // or INT_MIN.
    if (zoom == 0.0f)
        return 0;
    volatile float quotient = static_cast<float>(value) / zoom;
    return TruncToInt(static_cast<double>(quotient));
}

GripRect HandleDrawRect(int handle, int w, int h)
{
    if (handle < 0 || handle > 7)
        return {};
    // Centres lie 5 pixels in from the edges, so the outer squares touch the border. A width of
    // 100 gives centres 5, 50 and 95, and left edges 0, 45 and 90.
    const int centreX[3] = {5, w / 2, w - 5};
    const int centreY[3] = {5, h / 2, h - 5};
    return GripRect{centreX[kColumn[handle]] - 5, centreY[kRow[handle]] - 5, 10, 10};
}

int HitTestHandle(int x, int y, int w, int h)
{
    // The first match wins, so where squares overlap in a small control the edge handles 0-3 take
    // precedence over the corners 4-7. In a 20 x 20 control, point (5, 3) lies in both the top and
    // the top-left square and gives the top handle.
    for (int handle = 0; handle < 8; ++handle) {
        // For a width of 100 the centres are 6, 50 and 95, so the hit columns are 1-12, 45-56 and
        // 90-101.
        const int cx = (w - 11) * kColumn[handle] / 2 + 6;
        const int cy = (h - 11) * kRow[handle] / 2 + 6;
        if (cx - 5 <= x && x <= cx + 6 && cy - 5 <= y && y <= cy + 6)
            return handle;
    }
    return GripHandleBody;
}

bool DragStarted(int downX, int downY, int x, int y)
{
    // Each axis is tested on its own and strictly: a move of (10, 10) is not yet a drag, (11, 0)
    // is.
    return std::abs(static_cast<long long>(downX) - x) > kDragThreshold ||
        std::abs(static_cast<long long>(downY) - y) > kDragThreshold;
}

GripRect TrackRect(const GripRect& current, int downX, int downY, int x, int y, int handle, double aspect,
                   const GripRect& parentClient)
{
    if (handle < 0 || handle > 8)
        return current;
    // 64-bit while computing: a far drag must not overflow.
    long long rx = current.x, ry = current.y, rw = current.width, rh = current.height;
    // The offset is measured from the press point, so current must be the rectangle that the drag
    // started from, not one returned by an earlier step.
    const long long dx = static_cast<long long>(x) - downX;
    const long long dy = static_cast<long long>(y) - downY;
    switch (handle) {
    case GripHandleTop:
        // Moving the top by dy and shrinking the height by dy leaves the bottom edge where it was;
        // the left-hand cases do the same with x and width.
        ry += dy;
        rh -= dy;
        break;
    case GripHandleBottom:
        rh += dy;
        break;
    case GripHandleLeft:
        rx += dx;
        rw -= dx;
        break;
    case GripHandleRight:
        rw += dx;
        break;
    case GripHandleTopLeft:
        rx += dx;
        ry += dy;
        rw -= dx;
        rh -= dy;
        break;
    case GripHandleBottomLeft:
        rx += dx;
        rw -= dx;
        rh += dy;
        break;
    case GripHandleTopRight:
        rw += dx;
        ry += dy;
        rh -= dy;
        break;
    case GripHandleBottomRight:
        rw += dx;
        rh += dy;
        break;
    default:
        rx += dx;
        ry += dy;
        break;
    }
    // The range test relies on the four corners being numbered consecutively, 4 to 7.
    if (handle >= GripHandleTopLeft && handle <= GripHandleBottomRight && aspect != 0.0 && std::isfinite(aspect)) {
        const long long right = rx + rw;
        const long long bottom = ry + rh;
        // With a positive aspect, the side that is too short for it grows and the other stays. At
        // aspect 2, 100 x 80 becomes 160 x 80, and 200 x 80 becomes 200 x 100.
        if (static_cast<double>(rh) * aspect > static_cast<double>(rw))
            rw = TruncToInt(static_cast<double>(rh) * aspect);
        else
            rh = TruncToInt(static_cast<double>(rw) / aspect);
        // Keep the corner opposite the dragged one in place.
        if (handle == GripHandleTopLeft || handle == GripHandleBottomLeft)
            rx = right - rw;
        if (handle == GripHandleTopLeft || handle == GripHandleTopRight)
            ry = bottom - rh;
    }
    // Tested after the aspect correction, which can change either side. Passing it also guarantees
    // that the casts to int below lose nothing.
    if (rw < kMinTrackSize || rh < kMinTrackSize || rx < INT_MIN || ry < INT_MIN || rx + rw > INT_MAX ||
        ry + rh > INT_MAX)
        return current;
    const GripRect result{static_cast<int>(rx), static_cast<int>(ry), static_cast<int>(rw), static_cast<int>(rh)};
    // A parent client area 60 pixels or less in width or height leaves this rectangle empty, so
    // every drag then gives back current.
    const GripRect inner{parentClient.x + kParentMargin, parentClient.y + kParentMargin,
                         parentClient.width - 2 * kParentMargin, parentClient.height - 2 * kParentMargin};
    if (!result.Intersects(inner))
        return current;
    return result;
}

ArrowKeyResult ArrowKeyAction(ArrowKey key, bool ctrl, bool shift)
{
    ArrowKeyResult result;
    if (key == ArrowKey::None)
        return result;
    result.handled = true;
    // Without Ctrl the result is handled with zero changes, so the caller can consume the key
    // without moving anything.
    if (!ctrl)
        return result;
    // With Shift the same deltas apply to the size: Ctrl+Shift+Left makes the control one pixel
    // narrower, and Ctrl+Left moves it one pixel left.
    result.resize = shift;
    switch (key) {
    case ArrowKey::Left:
        result.dx = -1;
        break;
    case ArrowKey::Up:
        result.dy = -1;
        break;
    case ArrowKey::Right:
        result.dx = 1;
        break;
    case ArrowKey::Down:
        result.dy = 1;
        break;
    case ArrowKey::None:
        break;
    }
    return result;
}

} // namespace GripGeometry
