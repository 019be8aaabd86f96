// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/LabelPainter.h"

#include "base/RVPStr.h"
#include "diagram/AxisMapping.h"
#include "diagram/ClipSegment.h"
#include "diagram/PixelMath.h"
#include "diagram/SkalObj.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Draws labels with their boxes and arrows over a pair of diagrams, and finds or shifts a label by
// its box. DrawText is the one place that lays out the lines and stores the box size in the label.
// DrawAll paints a box before its text, so it uses the size from an earlier pass, and MeasureAll
// has to run first when text, font or zoom has changed. Position reads the first axes directly and
// leaves the plot's cursors alone. A label is placed in its own diagram, while its font and
// arrowhead are scaled by the selected one.
constexpr DiagramColour kBlack = 0;
constexpr DiagramColour kLightGrey = 0xC0C0C0;

int Width(const SkalObj& d)
{
    return d.m_right - d.m_left;
}

int Height(const SkalObj& d)
{
    return d.m_bottom - d.m_top;
}

// The label's text split at CR, LF and CR LF; an empty line is one blank.
std::vector<std::u16string> TextLines(const RVPStr& text)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    const std::u16string_view p = text.View();
    const size_t length = p.size();
    for (size_t i = 0; i < length; ++i) {
        if (p[i] == u'\r' || p[i] == u'\n') {
            lines.push_back(line.empty() ? u" " : line);
            line.clear();
            if (p[i] == u'\r' && i + 1 < length && p[i + 1] == u'\n')
                ++i;
        } else {
            line += p[i];
        }
    }
    // Added unconditionally, so an empty text gives one blank line and a closing break gives a
    // last blank one: "a", CR LF, "b", LF becomes "a", "b" and a blank.
    lines.push_back(line.empty() ? u" " : line);
    return lines;
}

} // namespace

// Any selected value other than 1 means the first diagram, which keeps the index within the array.
LabelPainter::LabelPainter(const SkalObj* (&diagrams)[2], int selected, const ZahlFormatObj& format, int numberMode)
    : m_Diagrams{diagrams[0], diagrams[1]}
    , m_Selected(selected == 1 ? 1 : 0)
    , m_Format(format)
    , m_NumberMode(numberMode)
{
}

// The pointer is not checked, so the second entry must be set before a label with kSecondPlot is
// placed, even if that plot is switched off.
const SkalObj& LabelPainter::DiagramOf(const LabelObj& label) const
{
    return *m_Diagrams[(label.m_Flags & LabelObj::kSecondPlot) ? 1 : 0];
}

DiagramPoint LabelPainter::Position(const LabelObj& label, bool withOffsets) const
{
    const SkalObj& d = DiagramOf(label);
    // On the main axes: the plot's cursors follow whichever graph was drawn
    // last, and a label must not move with them.
    DiagramPoint p{d.m_left, d.m_bottom};
    // Without a plot there is no value scale, and the lower left corner of the plot area stands in
    // for the anchor.
    if (const PlotRec* plot = d.Plot()) {
        p.x = AxisMapping::XToPixel(SkalObj::View(plot->m_XAxes[0]), d.m_left, d.m_right, label.m_XPos);
        p.y = AxisMapping::YToPixel(SkalObj::View(plot->m_YAxes[0]), d.m_top, d.m_bottom, label.m_YPos);
    }
    if (withOffsets) {
        // An offset of -50 in an area 640 pixels wide moves the box 32 pixels to the left. The
        // result is clamped because converting a double beyond the int range is undefined.
        p.x += TruncClamped(label.m_XOffs * static_cast<double>(Width(d)) * 0.001, -kPixelLimit, kPixelLimit);
        p.y += TruncClamped(label.m_YOffs * static_cast<double>(Height(d)) * 0.001, -kPixelLimit, kPixelLimit);
    }
    return p;
}

// Measuring and drawing share this pass, so the stored box matches the lines drawn. With draw
// false only the label's size changes and x and y do not matter.
void LabelPainter::DrawText(DiagramSurface& surface, LabelObj& label, int x, int y, bool draw) const
{
    const DiagramFont font = m_Diagrams[m_Selected]->CreateFont(label.m_Font);
    surface.SetFont(&font);
    const int h = surface.GetTextExtent(u"Mg").height;
    std::vector<std::u16string> lines;
    if (label.m_Flags & LabelObj::kShowText)
        lines = TextLines(label.m_Label);
    for (const auto& [flag, prefix, value] :
         {std::tuple{LabelObj::kShowX, u"X = ", label.m_XPos}, std::tuple{LabelObj::kShowY, u"Y = ", label.m_YPos}}) {
        if (!(label.m_Flags & flag))
            continue;
        RVPStr number;
        m_Format.FormatNumber(number, value, m_NumberMode, 0);
        lines.push_back(std::u16string(prefix) + std::u16string(number.View()));
    }
    int width = 0;
    int height = 0;
    for (const std::u16string& line : lines) {
        const DiagramTextSize size = surface.GetTextExtent(line);
        // The text is inset by half of the margins added below: with h 16 it starts 4 pixels in
        // and 1 down, in a box 8 wider and 2 higher than the lines.
        if (draw)
            surface.DrawText(line, x + h / 4, y + height + h / 16);
        width = std::max(width, size.width);
        height += size.height;
    }
    label.m_LabelWidth = width + h / 2;
    label.m_LabelHeight = height + h / 8;
    surface.SetFont(nullptr);
}

// Labels of the second plot are measured even while it is off, so their sizes are ready when it is
// switched on.
void LabelPainter::MeasureAll(DiagramSurface& surface, LabelArrObj& labels) const
{
    for (LabelObj& label : labels)
        DrawText(surface, label, 0, 0, false);
}

void LabelPainter::DrawAll(DiagramSurface& surface, LabelArrObj& labels, bool secondOn, const LabelObj* moving,
                           DiagramColour background) const
{
    for (LabelObj& label : labels) {
        if ((label.m_Flags & LabelObj::kSecondPlot) && !secondOn)
            continue;
        const DiagramPoint box = Position(label, true);
        const int w = label.m_LabelWidth;
        const int h = label.m_LabelHeight;
        const bool framed = (label.m_Flags & LabelObj::kFrame) != 0;
        const bool transparent = (label.m_Flags & LabelObj::kTransparent) != 0;
        // A transparent label without a frame needs no rectangle at all. An opaque one without a
        // frame gets its outline in the background colour, so that no border shows.
        if (framed || !transparent) {
            const DiagramPen pen = surface.GetPen();
            const DiagramBrush brush = surface.GetBrush();
            surface.SetPen(framed ? DiagramPen{kBlack, surface.PixelWidth(), DiagramPenStyle::Solid}
                                  : DiagramPen{background, surface.PixelWidth(), DiagramPenStyle::Solid});
            if (transparent)
                surface.SetBrush({0, DiagramBrushStyle::Transparent});
            else
                surface.SetBrush({&label == moving ? kLightGrey : background, DiagramBrushStyle::Solid});
            surface.DrawRectangle(box.x, box.y, w, h);
            surface.SetPen(pen);
            surface.SetBrush(brush);
        }
        surface.SetTextColour(label.m_Font.m_colour);
        // The text is drawn without its own background so that the box fill, or the graph under a
        // transparent label, stays visible between the glyphs. The surface's previous setting is
        // put back afterwards.
        const bool transparentText = surface.GetTransparentText();
        surface.SetTransparentText(true);
        DrawText(surface, label, box.x, box.y, true);
        surface.SetTransparentText(transparentText);
        if (label.m_Flags & LabelObj::kArrow) {
            const DiagramPoint p = Position(label, false);
            // The shaft runs from the anchor towards the middle of the box and ends at the border,
            // so it does not cross the text.
            const ClipResult leave = ClipSegment(p.x, p.y, box.x + w / 2.0, box.y + h / 2.0, box.x, box.x + w - 1,
                                                 box.y, box.y + h - 1, true);
            const DiagramPoint e{TruncClamped(leave.x, -kPixelLimit, kPixelLimit),
                                 TruncClamped(leave.y, -kPixelLimit, kPixelLimit)};
            const DiagramPen pen = surface.GetPen();
            const DiagramBrush brush = surface.GetBrush();
            surface.SetPen({kBlack, surface.PixelWidth(), DiagramPenStyle::Solid});
            surface.SetBrush({kBlack, DiagramBrushStyle::Solid});
            surface.DrawLine(p.x, p.y, e.x, e.y);
            const double dx = e.x - p.x;
            const double dy = e.y - p.y;
            // At least 1, so that an anchor lying on the border point gives a zero direction
            // instead of a division by zero.
            const double length = std::max(1.0, std::hypot(dx, dy));
            const double ux = dx / length;
            const double uy = dy / length;
            const double nx = -dy / length;
            const double ny = dx / length;
            // The head grows with the selected diagram: at a width of 1200 it is 20 pixels long
            // and reaches 8 to either side of the shaft.
            const double s = Width(*m_Diagrams[m_Selected]);
            const double along = s / 60.0;
            const double across = s / 150.0;
            auto at = [&](double ax, double ay) {
                return DiagramPoint{static_cast<int>(p.x + ax), static_cast<int>(p.y + ay)};
            };
            // The tip lies on the anchor and the other two corners lie back towards the box. The
            // anchor is repeated to close the outline.
            const DiagramPoint head[4] = {
                p,
                at(along * ux + across * nx, along * uy + across * ny),
                at(along * ux - across * nx, along * uy - across * ny),
                p,
            };
            surface.DrawPolygon(head, 4);
            surface.SetPen(pen);
            surface.SetBrush(brush);
        }
    }
    surface.SetFont(nullptr);
}

// Goto is called only for a hit. The index also counts labels that are skipped, so the returned
// number is the label's place in the whole list, starting at 1.
int LabelPainter::HitTest(LabelArrObj& labels, bool secondOn, int x, int y) const
{
    int index = 0;
    for (const LabelObj& label : labels) {
        if (!((label.m_Flags & LabelObj::kSecondPlot) && !secondOn)) {
            const DiagramPoint box = Position(label, true);
            if (box.x <= x && x <= box.x + label.m_LabelWidth && box.y <= y && y <= box.y + label.m_LabelHeight) {
                labels.Goto(index);
                return index + 1;
            }
        }
        ++index;
    }
    return 0;
}

// Needs a measured label. Returns true when the offsets were changed.
bool LabelPainter::KeepInside(LabelObj& label) const
{
    const SkalObj& area = DiagramOf(label);
    const DiagramPoint box = Position(label, true);
    int dx = box.x < area.m_left ? area.m_left - box.x : 0;
    int dy = box.y < area.m_top ? area.m_top - box.y : 0;
    // Tested after the left edge and overrides it, so a box wider than the plot is aligned to the
    // right edge. In an area from 0 to 100, a box at 10 with width 150 gets dx -60. The bottom
    // edge takes precedence over the top in the same way.
    if (box.x + label.m_LabelWidth > area.m_right)
        dx = area.m_right - box.x - label.m_LabelWidth;
    if (box.y + label.m_LabelHeight > area.m_bottom)
        dy = area.m_bottom - box.y - label.m_LabelHeight;
    if (dx == 0 && dy == 0)
        return false;
    // A collapsed plot area counts as one pixel, which keeps the divisions below defined.
    const int w = std::max(1, Width(area));
    const int h = std::max(1, Height(area));
    // The shift is added to the present offset, since dx is measured from the box already moved by
    // it: -40 pixels in a width of 800 adds -50.
    label.m_XOffs += static_cast<int32_t>(static_cast<double>(dx) / w * 1000.0);
    label.m_YOffs += static_cast<int32_t>(static_cast<double>(dy) / h * 1000.0);
    return true;
}
