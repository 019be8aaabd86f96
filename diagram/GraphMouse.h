// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

class DiagDataBaseObj;
class KVDiagObj;
class LabelObj;
class ZahlFormatObj;

/// The gestures of a diagram window, as the values of its drag mode. 0-7
/// resize the window by a grab handle and 8 moves it (or nothing runs).
namespace GraphMouseMode {
constexpr int kBody = 8;
constexpr int kTrackMarker = 9; ///< the position crosshair follows the pointer
constexpr int kDragGraph = 10; ///< a graph is dragged out of the legend
constexpr int kMoveLegend = 11;
constexpr int kZoom = 12; ///< a zoom rectangle is drawn
constexpr int kMoveLabel = 13;
} // namespace GraphMouseMode

/// What lies under a point of a diagram window.
struct GraphHit {
    int Handle = 8; ///< grab handle 0-7, 8 none
    int Legend = -1; ///< graph number of the legend entry, -2 in the legend on no entry, -1 outside
    bool OnLabel = false;
    bool InTitle = false; ///< in a title text box of a diagram that is on
    bool InPlotArea = false; ///< in the plot area of a diagram that is on
};

/// The cursors of a diagram window (the window maps them in this order).
enum class GraphCursor { Move, Arrow, SizeVertical, SizeHorizontal, SizeNwSe, SizeNeSw, Hand, Magnifier, Cross };

namespace GraphMouse {

/// The gesture a press starts in a window that shows its handles, by what
/// lies under the point; inPlotArea is the plot area of the diagram the
/// press selected. With the zoom-in tool a press in a plot area draws a
/// zoom rectangle instead of tracking the crosshair.
int ModeForPress(const GraphHit& hit, bool zoomTool);

/// The cursor for a point: the move cursor while the window is not
/// selected, the arrow while a context menu is open, the sizing cursors on
/// the handles, then by the gesture and what lies under the point.
GraphCursor CursorFor(const GraphHit& hit, bool selected, bool popupMenu, int mouseMode, bool zoomTool);

/// Zooms the diagram's plot to the rectangle between the press and the
/// release point, drawn in any direction: X axis 0 and every shown Y axis
/// take the values under the two points. Returns false with the plot
/// unchanged when a range would not be valid (a rectangle without height,
/// or narrower than the plot's digits show). A conversion that gives no
/// finite value sets faulted and ends the conversions: the axes converted
/// before it are still zoomed when valid, the others keep their ranges.
/// Both cursors end at 0.
bool ZoomToRectangle(KVDiagObj& diagram, int pressX, int pressY, int releaseX, int releaseY, bool* faulted = nullptr);

/// Moves the legend by (dx, dy) pixels of a client area of width × height:
/// LegX in 1/10000 of the width, never right of the default place (0), LegY
/// in 1/7070 of the height per diagram shown.
void MoveLegend(DiagDataBaseObj& settings, int dx, int dy, int width, int height);

/// Moves a label's box by (dx, dy) pixels of a plot area of the given size:
/// the offsets are thousandths of the plot area, truncated toward zero.
void MoveLabel(LabelObj& label, int dx, int dy, int plotWidth, int plotHeight);

/// " X:" x, the list separator, " Y:" y, each number in format's mode with
/// digit count 0.
RVPStr CoordinateReadout(double x, double y, const ZahlFormatObj& format, int mode);

/// Whether (x, y) lies in the title text box above the plot area, bounds
/// included.
bool InTitleBox(const KVDiagObj& diagram, int x, int y);

} // namespace GraphMouse
