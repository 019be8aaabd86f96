// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/LabelGeometry.h"

#include "base/ZahlFormatObj.h"
#include "diagram/KVDiagObj.h"
#include "diagram/LabelObj.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace LabelGeometry {

namespace {

// Turns label anchors and offsets into pixel boxes, and back again when a box is pushed into its
// plot area. Measure stores the box size in the label, and HitTest and KeepInside only read that
// size, so it has to be measured beforehand. Position is the common step of both and resets the
// plot's axis cursors, so code that needs another axis afterwards must select it again.
bool OnSecond(const LabelObj& label)
{
    return (label.m_Flags & LabelObj::kSecondPlot) != 0;
}

// The label's lines as shown: an empty text line counts as one blank.
std::u16string NextLine(std::u16string_view& rest)
{
    // CR LF counts as one break, so "a", CR LF, CR LF, "b" gives "a", a blank and "b". A break at
    // the very end leaves rest empty, and the caller's loop then stops without a further line.
    const size_t end = rest.find_first_of(u"\r\n");
    std::u16string line(rest.substr(0, end));
    if (end == std::u16string_view::npos) {
        rest = {};
    } else {
        size_t next = end + 1;
        if (rest[end] == u'\r' && next < rest.size() && rest[next] == u'\n')
            ++next;
        rest.remove_prefix(next);
    }
    return line.empty() ? std::u16string(u" ") : line;
}

} // namespace

DiagramPoint Position(const LabelObj& label, const KVDiagObj& diagram, bool withOffsets)
{
    // A label's anchor is given in units of the first X and Y axis.
    if (PlotRec* plot = diagram.Plot()) {
        plot->m_XCursor = 0;
        plot->m_YCursor = 0;
    }
    DiagramPoint p{diagram.XToPixel(label.m_XPos), diagram.YToPixel(label.m_YPos)};
    if (withOffsets) {
        // An offset of 250 in a plot 800 pixels wide moves the box 200 pixels. Fractions are cut
        // towards zero.
        p.x +=
            static_cast<int>(std::trunc(label.m_XOffs * static_cast<double>(diagram.m_right - diagram.m_left) * 0.001));
        p.y +=
            static_cast<int>(std::trunc(label.m_YOffs * static_cast<double>(diagram.m_bottom - diagram.m_top) * 0.001));
    }
    return p;
}

void Measure(LabelObj& label, const KVDiagObj& diagram, const ZahlFormatObj& format, int numberMode,
             DiagramSurface& surface)
{
    const DiagramFont font = diagram.CreateFont(label.m_Font);
    surface.SetFont(&font);
    // The height of one sample line sets the margins: at 16 pixels the box gets 8 more in width
    // and 2 more in height than its lines.
    const int h = surface.GetTextExtent(u"Mg").height;
    int width = 0;
    int height = 0;
    auto measure = [&](std::u16string_view line) {
        const DiagramTextSize size = surface.GetTextExtent(line);
        width = std::max(width, size.width);
        height += size.height;
    };
    if (label.m_Flags & LabelObj::kShowText) {
        std::u16string_view rest = label.m_Label.View();
        // The body runs before the test, so an empty text still takes up one blank line.
        do
            measure(NextLine(rest));
        while (!rest.empty());
    }
    RVPStr number;
    if (label.m_Flags & LabelObj::kShowX) {
        format.FormatNumber(number, label.m_XPos, numberMode, 0);
        measure(u"X = " + std::u16string(number.View()));
    }
    if (label.m_Flags & LabelObj::kShowY) {
        format.FormatNumber(number, label.m_YPos, numberMode, 0);
        measure(u"Y = " + std::u16string(number.View()));
    }
    label.m_LabelWidth = width + h / 2;
    label.m_LabelHeight = height + h / 8;
    surface.SetFont(nullptr);
}

// The lowest-numbered label wins where boxes overlap. Each label tried becomes the list's current
// one, so after a miss the cursor stands on the last label.
int HitTest(LabelArrObj& labels, const KVDiagObj& first, const KVDiagObj& second, bool secondOn, int x, int y)
{
    for (int i = 0; i < labels.Count(); ++i) {
        labels.Goto(i);
        const LabelObj& label = labels.Current();
        if (OnSecond(label) && !secondOn)
            continue;
        const DiagramPoint box = Position(label, OnSecond(label) ? second : first, true);
        if (box.x <= x && x <= box.x + label.m_LabelWidth && box.y <= y && y <= box.y + label.m_LabelHeight)
            return i + 1;
    }
    return 0;
}

void KeepInside(LabelObj& label, const KVDiagObj& diagram)
{
    const int width = diagram.m_right - diagram.m_left;
    const int height = diagram.m_bottom - diagram.m_top;
    // The offsets are fractions of these sizes; an empty plot area would mean dividing by zero.
    if (width <= 0 || height <= 0)
        return;
    const DiagramPoint box = Position(label, diagram, true);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A box wider than the plot is thus pinned to the left edge, and one that is too
    // high to the top.
    const int left = std::clamp(box.x, diagram.m_left, std::max(diagram.m_left, diagram.m_right - label.m_LabelWidth));
    const int top = std::clamp(box.y, diagram.m_top, std::max(diagram.m_top, diagram.m_bottom - label.m_LabelHeight));
    const DiagramPoint anchor = Position(label, diagram, false);
    // Worked out afresh from the bare anchor, not added to the old offset: 100 pixels right of it
    // in a plot 800 wide gives 125.
    label.m_XOffs = static_cast<int32_t>(std::trunc((left - anchor.x) * 1000.0 / width));
    label.m_YOffs = static_cast<int32_t>(std::trunc((top - anchor.y) * 1000.0 / height));
}

} // namespace LabelGeometry
