// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphMouse.h"

#include "base/ZahlFormatObj.h"
#include "diagram/AxisRanges.h"
#include "diagram/DiagDataBaseObj.h"
#include "diagram/KVDiagObj.h"
#include "diagram/LabelObj.h"
#include "eval/FpuGuard.h"

#include <cmath>

namespace GraphMouse {

// Turns mouse positions on a diagram into actions: what a press starts, which cursor shows, and
// how a finished drag changes axes, legend or label. ModeForPress and CursorFor both read a
// GraphHit and take the first part that matches, so the order of their tests is the priority where
// parts overlap. ZoomToRectangle works through the plot's axis cursors and leaves both at 0, while
// the two move functions turn pixel distances into units relative to the drawing's size.
int ModeForPress(const GraphHit& hit, bool zoomTool)
{
    // A handle's number is itself the mode, so the handle numbers and the modes below kBody must
    // stay in step.
    if (hit.Handle < GraphMouseMode::kBody)
        return hit.Handle;
    if (hit.Legend > 0)
        return GraphMouseMode::kDragGraph;
    if (hit.Legend == -2)
        return GraphMouseMode::kMoveLegend;
    if (hit.OnLabel)
        return GraphMouseMode::kMoveLabel;
    if (hit.InPlotArea)
        return zoomTool ? GraphMouseMode::kZoom : GraphMouseMode::kTrackMarker;
    return GraphMouseMode::kBody;
}

// An open popup menu and an unselected diagram settle the cursor before the hit is looked at. The
// handles come next, and therefore win even over a drag in progress.
GraphCursor CursorFor(const GraphHit& hit, bool selected, bool popupMenu, int mouseMode, bool zoomTool)
{
    if (popupMenu)
        return GraphCursor::Arrow;
    if (!selected)
        return GraphCursor::Move;
    switch (hit.Handle) {
    case 0:
    case 1:
        return GraphCursor::SizeVertical;
    case 2:
    case 3:
        return GraphCursor::SizeHorizontal;
    case 4:
    case 7:
        return GraphCursor::SizeNwSe;
    case 5:
    case 6:
        return GraphCursor::SizeNeSw;
    default:
        break;
    }
    // Any mode but kBody keeps the move cursor, whatever part the mouse passes over, so the tests
    // below apply only while no such mode is active.
    if (hit.Legend == -2 || mouseMode != GraphMouseMode::kBody)
        return GraphCursor::Move;
    if (hit.Legend > 0)
        return GraphCursor::Hand;
    if (hit.OnLabel)
        return GraphCursor::Move;
    if (hit.InTitle)
        return GraphCursor::Hand;
    if (hit.InPlotArea)
        return zoomTool ? GraphCursor::Magnifier : GraphCursor::Cross;
    return GraphCursor::Move;
}

bool ZoomToRectangle(KVDiagObj& diagram, int pressX, int pressY, int releaseX, int releaseY, bool* faulted)
{
    if (faulted)
        *faulted = false;
    PlotRec* plot = diagram.Plot();
    if (!plot)
        return false;
    // The new limits are built in copies, so a rejected rectangle leaves the plot's axes as they
    // were and the pixel conversions do not meet half-changed limits.
    AchsenRec xAxes[PlotRec::kAxes];
    AchsenRec yAxes[PlotRec::kAxes];
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        xAxes[i] = plot->m_XAxes[i];
        yAxes[i] = plot->m_YAxes[i];
    }
    // A pair of limits counts only when both convert to finite numbers; the
    // first fault ends the conversions, and what was converted before it
    // stays.
    bool fault = false;
    auto convert = [&](AchsenRec& axis, double a, double b) {
        if (fault)
            return;
        // The axis at fault keeps its old limits. If these and the others pass the range test, the
        // zoom is still applied and returns true with *faulted set.
        if (!std::isfinite(a) || !std::isfinite(b)) {
            fault = true;
            return;
        }
        axis.m_Min = a;
        axis.m_Max = b;
    };
    {
        const FpuGuard guard;
        plot->m_XCursor = 0;
        convert(xAxes[0], diagram.PixelToX(releaseX), diagram.PixelToX(pressX));
        for (uint32_t i = 0; i < PlotRec::kAxes; ++i) {
            if (!yAxes[i].IsShown())
                continue;
            // The cursor is set to each shown Y axis before its conversion, so one pixel height
            // gives every axis limits of its own.
            plot->m_YCursor = i;
            convert(yAxes[i], diagram.PixelToY(releaseY), diagram.PixelToY(pressY));
        }
    }
    if (faulted)
        *faulted = fault;
    // The drag may run in either direction, so the limits are ordered before the range is tested.
    OrderAxisLimits(xAxes[0]);
    bool valid = IsValidAxisRange(*plot, xAxes[0]);
    for (uint32_t i = 0; i < PlotRec::kAxes; ++i) {
        if (!yAxes[i].IsShown())
            continue;
        OrderAxisLimits(yAxes[i]);
        valid = valid && IsValidAxisRange(*plot, yAxes[i]);
    }
    // Both cursors go back to 0 before the result is acted on, for a rejected zoom as well.
    plot->m_XCursor = 0;
    plot->m_YCursor = 0;
    if (!valid)
        return false;
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        plot->m_XAxes[i] = xAxes[i];
        plot->m_YAxes[i] = yAxes[i];
    }
    return true;
}

// m_LegX counts ten-thousandths of the width: dx = -30 at width 600 adds -500. It is held at 0 or
// below, even when the width is not positive and nothing was added. The 64-bit product keeps a
// large dx from overflowing.
void MoveLegend(DiagDataBaseObj& settings, int dx, int dy, int width, int height)
{
    if (width > 0)
        settings.m_LegX += static_cast<int32_t>(static_cast<int64_t>(dx) * 10000 / width);
    if (settings.m_LegX > 0)
        settings.m_LegX = 0;
    // A full height is 7070 units, or twice that with a second plot: dy = 10 at height 707 adds
    // 100, or 200.
    const int64_t perHeight = settings.HasSecondPlot() ? 14140 : 7070;
    if (height > 0)
        settings.m_LegY += static_cast<int32_t>(perHeight * dy / height);
}

// Offsets are thousandths of the plot's size, cut towards zero: dx = -1 at width 300 is -3.33 and
// adds -3. A size of 0 or less skips its direction and so avoids the division.
void MoveLabel(LabelObj& label, int dx, int dy, int plotWidth, int plotHeight)
{
    if (plotWidth > 0)
        label.m_XOffs += static_cast<int32_t>(std::trunc(static_cast<double>(dx) / plotWidth * 1000.0));
    if (plotHeight > 0)
        label.m_YOffs += static_cast<int32_t>(std::trunc(static_cast<double>(dy) / plotHeight * 1000.0));
}

RVPStr CoordinateReadout(double x, double y, const ZahlFormatObj& format, int mode)
{
    std::u16string text = u" X:";
    RVPStr number;
    format.FormatNumber(number, x, mode, 0);
    text += number.View();
    // A comma stands in only for a null separator; an empty one is used as it is. With ";" the
    // text has the form " X:2; Y:3".
    text += format.ListSeparator() ? format.ListSeparator() : u",";
    text += u" Y:";
    format.FormatNumber(number, y, mode, 0);
    text += number.View();
    return RVPStr(text.c_str());
}

bool InTitleBox(const KVDiagObj& diagram, int x, int y)
{
    const TextAlignObj& title = diagram.CaptionPiece();
    if (title.m_text.View().empty())
        return false;
    // The title's anchor is the middle of the diagram's width and a quarter of the title's height
    // less than m_top: top 40 and height 20 give 35.
    const DiagramPoint corner =
        title.GetTopLeft(diagram.m_left + (diagram.m_right - diagram.m_left) / 2, diagram.m_top - title.m_height / 4);
    // Vertical text swaps the measured width and height to get the box's extent on screen.
    const int across = title.m_verticalText ? title.m_height : title.m_width;
    const int along = title.m_verticalText ? title.m_width : title.m_height;
    // The last pixel is corner + extent - 1: a box 40 across from x = 100 covers 100 to 139.
    return corner.x <= x && x <= corner.x + across - 1 && corner.y <= y && y <= corner.y + along - 1;
}

} // namespace GraphMouse
