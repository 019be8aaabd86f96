// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Geometry of the resizeable embedded controls: grab handles, hit tests, the
// rectangle a drag gives, and the zoom record. Plain integers only, so the
// rules can be tested without a display; GripControl turns them into pixels.

/// A rectangle in pixels: top-left corner and size.
struct GripRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const GripRect&) const = default;
    /// True when the two rectangles share at least one pixel.
    bool Intersects(const GripRect& other) const;
};

/// Handles 0-7 of a control, 8 for its body.
enum GripHandle : int {
    GripHandleTop = 0,
    GripHandleBottom = 1,
    GripHandleLeft = 2,
    GripHandleRight = 3,
    GripHandleTopLeft = 4,
    GripHandleBottomLeft = 5,
    GripHandleTopRight = 6,
    GripHandleBottomRight = 7,
    GripHandleBody = 8,
};

/// The zoom record of an embedded control: its rectangle at zoom 1 (unscaled)
/// and the rectangle last applied or reported (real), with the zoom in force.
/// The unscaled values change only when a real value really changes, so zooming
/// in and out repeatedly does not let them drift by rounding.
struct GripZoomState {
    int unscaledWidth = 0;
    int unscaledHeight = 0;
    int unscaledX = 0;
    int unscaledY = 0;
    int realX = 0;
    int realY = 0;
    int realWidth = 0;
    int realHeight = 0;
    float zoom = 1.0f;

    /// When (width, height) differs from the real size, the unscaled size becomes
    /// the new size divided by the zoom (truncated) and the real size the new one.
    void SetRealSize(int width, int height);
    /// The same for the position.
    void SetRealPosition(int x, int y);
    /// The real rectangle for a zoom and the parent's scroll offsets (in unscaled
    /// units, before and after the change); stores it with the zoom so that the
    /// set-size and move notices that follow change nothing. A zoom that is not
    /// a positive finite number is ignored (the rectangle stays as it was).
    GripRect ApplyZoom(float newZoom, int oldOffsetX, int oldOffsetY, int offsetX, int offsetY);
};

namespace GripGeometry {

/// Distance the mouse must exceed (in either direction) before a press becomes a drag.
constexpr int kDragThreshold = 10;
/// Smallest width and height a drag may leave.
constexpr int kMinTrackSize = 20;
/// Margin by which the parent's client area is shrunk for the "still visible" rule.
constexpr int kParentMargin = 30;
/// Inset of the inner child of a GripParentControl.
constexpr int kInnerChildInset = 10;

/// The 10 x 10 square drawn for a handle in a client area of w x h.
GripRect HandleDrawRect(int handle, int w, int h);

/// The handle whose hit square contains the client point (x, y), else 8. The
/// hit squares are 12 pixels wide and sit slightly inside the drawn ones.
int HitTestHandle(int x, int y, int w, int h);

/// True once the point has moved more than the threshold from the press point.
bool DragStarted(int downX, int downY, int x, int y);

/// The rectangle that dragging handle (or the body, 8) from the press point to
/// (x, y) gives. All rectangles are in one coordinate system (the screen):
/// current is the control's client rectangle, parentClient the parent's client
/// rectangle. Corners keep a non-zero aspect (width / height) with the opposite
/// corner fixed. A result smaller than 20 x 20, or one sharing no pixel with the
/// parent's client rectangle shrunk by 30, gives current unchanged, as does a
/// handle outside 0-8.
GripRect TrackRect(const GripRect& current, int downX, int downY, int x, int y, int handle, double aspect,
                   const GripRect& parentClient);

/// Converts a product of a float and an int to int by truncation, clamping
/// values outside the int range and giving 0 for NaN.
int TruncToInt(double value);

/// A length or coordinate at a zoom: the float product zoom * value,
/// truncated. In float, so that the embedded windows and the text around
/// them land on the same pixels: at 0.7 a 100 gives 70 (in double 69).
int ZoomScale(float zoom, long long value);
/// The inverse: value / zoom in float, truncated (0 for a zero zoom).
int ZoomUnscale(float zoom, int value);

/// What an arrow key does to a control.
struct ArrowKeyResult {
    bool handled = false; ///< the key was an arrow (consumed, even without effect)
    bool resize = false; ///< true: change the size, false: move
    int dx = 0; ///< change of x or width
    int dy = 0; ///< change of y or height
};

/// Key codes the rule understands; the GUI maps the toolkit's codes onto them.
enum class ArrowKey { None, Left, Up, Right, Down };

/// Ctrl+arrow moves by one pixel, Ctrl+Shift+arrow resizes by one pixel, an
/// arrow without Ctrl is consumed and does nothing; None is not handled.
ArrowKeyResult ArrowKeyAction(ArrowKey key, bool ctrl, bool shift);

} // namespace GripGeometry
