// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagObj.h"

#include "diagram/PixelMath.h"

#include <cmath>

namespace {

// Works out where the parts of one diagram go and paints them, using a single routine for both
// jobs. Layout runs DrawAxes with draw false to learn text sizes, takes the margins those sizes
// need off the given rectangle and stores what remains as the plot area. A later DrawAxes with
// draw true paints with the stored sizes, titles and column widths, so Layout has to come first.
// The plot record is borrowed through a pointer, and its X and Y cursors serve as loop variables,
// so most calls here move them.
constexpr DiagramColour kBlack = 0;

bool IsOpposite(const AchsenRec& axis)
{
    return (axis.m_Options & AchsenRec::kOpposite) != 0;
}

FontRec DefaultFont()
{
    FontRec font;
    font.m_face = u"Arial";
    font.m_size = 12;
    return font;
}

} // namespace

DiagObj::DiagObj()
    : m_tickFont(DefaultFont())
    , m_captionFont(DefaultFont())
    , m_titleFont(DefaultFont())
{
}

// The base class scales with this rectangle and the curve clips against its own copy, so both have
// to change together.
void DiagObj::SetArea(int left, int right, int top, int bottom)
{
    SkalObj::SetArea(left, right, top, bottom);
    m_curve.SetArea(left, right, top, bottom);
}

// Copies the current geometry and sizes, so a frame taken before the area changes is out of date
// afterwards.
TickFrame DiagObj::Frame() const
{
    TickFrame frame;
    frame.left = m_left;
    frame.right = m_right;
    frame.top = m_top;
    frame.bottom = m_bottom;
    frame.labelDistance = m_sizes.labelDistance;
    frame.wideLineWidth = m_sizes.wideLineWidth;
    frame.mode = m_mode;
    frame.digits = m_digits;
    // The diagram is itself the number format, through its ZahlFormatObj base, so the frame may
    // not outlive this object.
    frame.format = this;
    return frame;
}

// Hands out pointers to the axis's own label sizes, which is how a measuring run leaves its
// results in the plot record for Layout and YLabelColumnWidth. The opposite flag counts for Y axes
// only.
TickAxis DiagObj::Tick(AchsenRec& axis, bool yDirection, int offset) const
{
    TickAxis tick;
    tick.view = View(axis);
    tick.labelWidth = &axis.m_TickLabelWidth;
    tick.labelHeight = &axis.m_TickLabelHeight;
    tick.yDirection = yDirection;
    tick.opposite = yDirection && IsOpposite(axis);
    tick.offset = offset;
    return tick;
}

void DiagObj::RunTicks(AxisTicks& ticks, AchsenRec& axis, bool yDirection, int offset)
{
    TickAxis tick = Tick(axis, yDirection, offset);
    if (axis.IsLog())
        ticks.LogTicks(tick);
    else
        ticks.LinearTicks(tick);
}

void DiagObj::Layout(int (&area)[4], PlotRec* plot, const FontRec& tickFont, const FontRec& captionFont,
                     const FontRec& titleFont, DiagramColour background, const ZahlFormatObj& format, unsigned mode,
                     int digits, DiagramSurface& surface)
{
    m_Format = format.m_Format;
    m_background = background;
    m_tickFont = tickFont;
    m_captionFont = captionFont;
    m_titleFont = titleFont;
    m_plot = plot;
    m_mode = mode;
    m_digits = digits;
    // With no plot the fonts, mode and digits are already stored, but area and the scaling
    // rectangle stay as they were.
    if (!m_plot)
        return;
    bool anyOpposite = false;
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        // Hidden Y axes and X axes above 0 are not run through the ticks, so without this reset
        // they would keep sizes from an earlier layout.
        m_plot->m_XAxes[i].m_TickLabelWidth = m_plot->m_XAxes[i].m_TickLabelHeight = 0;
        AchsenRec& y = m_plot->m_YAxes[i];
        y.m_TickLabelWidth = y.m_TickLabelHeight = 0;
        anyOpposite = anyOpposite || (y.IsShown() && IsOpposite(y));
    }
    // The measuring pass formats the labels against the area as given.
    m_left = area[0];
    m_right = area[1];
    m_top = area[2];
    m_bottom = area[3];
    DrawAxes(surface, false);

    for (int i = 0; i < 4; ++i)
        m_outer[i] = area[i];
    m_plot->m_XCursor = 0;
    const AchsenRec& x0 = m_plot->m_XAxes[0];
    int left = area[0];
    int right = area[1];
    int top = area[2];
    int bottom = area[3];
    // Margins are the measured sizes plus some air: a label height of 20 takes 24 pixels off the
    // bottom.
    bottom -= static_cast<int>(x0.m_TickLabelHeight * 1.2);
    if (!m_xTitles[0].m_text.View().empty())
        bottom -= static_cast<int>(m_xTitles[0].m_height * 1.2);
    top += static_cast<int>(m_caption.m_height * 1.5);
    // The last X label is centred on its tick and may stick out to the right. A label width of 40
    // reserves 24 + 5 = 29 pixels; a shown right-hand axis makes room with its own column instead.
    if (!anyOpposite)
        right -= static_cast<int>(x0.m_TickLabelWidth * 1.2 * 0.5) + 5; // half the last X label
    // Left label columns are stacked outwards from the plot area, axis 0
    // innermost; right-side columns the same way from the right edge.
    for (m_plot->m_YCursor = 0; m_plot->m_YCursor < PlotRec::kAxes; ++m_plot->m_YCursor) {
        const int i = static_cast<int>(m_plot->m_YCursor);
        // Kept for DrawTitles and HitTestYAxis, which have to use the same columns as this layout.
        m_columnWidths[i] = YLabelColumnWidth();
        if (m_plot->CurrentY().IsShown()) {
            if (IsOpposite(m_plot->CurrentY()))
                right -= m_columnWidths[i];
            else
                left += m_columnWidths[i];
        }
    }
    // The measuring pass set the four edges directly; only this call also gives the curve its new
    // clipping area.
    SetArea(left, right, top, bottom);
    area[0] = left;
    area[1] = right;
    area[2] = top;
    area[3] = bottom;
}

// Label width and title height, each with a fifth added: labels 30 wide and a title 15 high give
// 36 + 18 = 54. The title's height counts as width because Y titles are written vertically.
int DiagObj::YLabelColumnWidth() const
{
    if (!m_plot)
        return 0;
    const AchsenRec& axis = m_plot->CurrentY();
    if (!axis.IsShown())
        return 0;
    int width = static_cast<int>(axis.m_TickLabelWidth * 1.2);
    // A finished cursor loop leaves the cursor at kAxes, one past the last title; the modulo keeps
    // the index in range.
    const size_t i = m_plot->m_YCursor % PlotRec::kAxes;
    if (i < m_yTitles.size() && !m_yTitles[i].m_text.View().empty())
        width += static_cast<int>(m_yTitles[i].m_height * 1.2);
    return width;
}

void DiagObj::DrawAxes(DiagramSurface& surface, bool draw)
{
    if (!m_plot)
        return;
    const DiagramFont tickFont = CreateFont(m_tickFont);
    const DiagramFont titleFont = CreateFont(m_titleFont);
    const DiagramFont captionFont = CreateFont(m_captionFont);
    const DiagramColour savedColour = surface.GetTextColour();

    if (!draw) {
        surface.SetTextColour(m_captionFont.m_colour);
        surface.SetFont(&captionFont);
        // A text given to SetCaption shows up only after the next measuring pass, since drawing
        // uses m_caption.
        m_caption.m_text = m_captionText;
        m_caption.Measure(surface);
        m_caption.m_horizontal = TextAlignObj::kCentreH;
        m_caption.m_vertical = TextAlignObj::kBottom;

        surface.SetFont(&titleFont);
        m_xTitles.assign(PlotRec::kAxes, TextAlignObj{});
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            TextAlignObj& title = m_xTitles[i];
            title.m_text = m_plot->m_XAxes[i].m_Unit.Text();
            title.Measure(surface);
            title.m_horizontal = TextAlignObj::kCentreH;
            title.m_vertical = TextAlignObj::kBottom;
        }
        // Axis 0 counts whether shown or not, so one further shown axis is enough to number the
        // titles.
        int count = 1;
        for (int i = 1; i < PlotRec::kAxes; ++i)
            count += m_plot->m_YAxes[i].IsShown() ? 1 : 0;
        m_yTitles.assign(PlotRec::kAxes, TextAlignObj{});
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            TextAlignObj& title = m_yTitles[i];
            RVPStr text;
            // With axes 0 and 2 shown the titles start with "[0] " and "[2] ". The prefix also
            // makes the title of an axis without a unit non-empty, so it still gets room in its
            // column.
            if (count > 1) {
                text = u"[";
                text.AppendInt(i);
                text.Append(u"] ");
            }
            text.Append(m_plot->m_YAxes[i].m_Unit.Text());
            title.m_text = text;
            title.Measure(surface);
            title.m_horizontal = TextAlignObj::kLeft;
            title.m_vertical = TextAlignObj::kCentreV;
            title.m_verticalText = true;
        }
    } else {
        const DiagramBrush savedBrush = surface.GetBrush();
        // The pen takes the background colour too, so the filled rectangle shows no outline.
        surface.SetPen({m_background, 1, DiagramPenStyle::Solid});
        surface.SetBrush({m_background, DiagramBrushStyle::Solid});
        surface.DrawRectangle(m_left, m_top, m_right - m_left, m_bottom - m_top);
        surface.SetPen({});
        surface.SetBrush(savedBrush);
    }

    surface.SetTextColour(m_tickFont.m_colour);
    surface.SetFont(&tickFont);
    AxisTicks ticks(Frame(), surface, draw);
    int leftOffset = 0;
    int rightOffset = 0;
    for (m_plot->m_YCursor = 0; m_plot->m_YCursor < PlotRec::kAxes; ++m_plot->m_YCursor) {
        AchsenRec& axis = m_plot->CurrentY();
        const bool opposite = IsOpposite(axis);
        // The axis has to run before its column width is added, because in the measuring pass that
        // run supplies the label width.
        if (axis.IsShown())
            RunTicks(ticks, axis, true, opposite ? rightOffset : leftOffset);
        (opposite ? rightOffset : leftOffset) += YLabelColumnWidth();
    }
    // The loop ended one past the last axis; this puts the cursor back on a valid one.
    m_plot->m_YCursor = PlotRec::kAxes - 1;
    m_plot->m_XCursor = 0;
    RunTicks(ticks, m_plot->CurrentX(), false, 0);

    if (draw) {
        if (m_mode & PlotRec::kFrame) {
            surface.SetPen({kBlack, m_sizes.frameWidth, DiagramPenStyle::Solid});
            surface.DrawLine(m_left, m_top, m_right, m_top);
            surface.DrawLine(m_right, m_top, m_right, m_bottom);
            surface.DrawLine(m_right, m_bottom, m_left, m_bottom);
            surface.DrawLine(m_left, m_bottom, m_left, m_top);
            surface.SetPen({});
        }
        surface.SetTextColour(m_captionFont.m_colour);
        surface.SetFont(&captionFont);
        m_caption.Draw(surface, m_left + (m_right - m_left) / 2, m_top - m_caption.m_height / 4);
        surface.SetTextColour(m_titleFont.m_colour);
        surface.SetFont(&titleFont);
        DrawTitles(surface);
    }
    // The surface was given pointers to fonts that are local to this function, so they must be
    // deselected before it returns.
    surface.SetFont(nullptr);
    surface.SetTextColour(savedColour);
}

void DiagObj::DrawTitles(DiagramSurface& surface)
{
    if (m_xTitles.size() < PlotRec::kAxes || m_yTitles.size() < PlotRec::kAxes)
        return; // never measured
    const TextAlignObj& x0 = m_xTitles[0];
    // The title is aligned by its bottom edge, hence the extra 11/10 of its own height below the
    // tick labels: 22 pixels for a height of 20.
    if (!x0.m_text.View().empty())
        x0.Draw(surface, m_left + (m_right - m_left) / 2,
                m_bottom + m_plot->m_XAxes[0].m_TickLabelHeight + x0.m_height * 11 / 10);
    const int y = m_top + (m_bottom - m_top) / 2;
    for (int i = 0; i < PlotRec::kAxes; ++i) {
        const AchsenRec& axis = m_plot->m_YAxes[i];
        TextAlignObj& title = m_yTitles[i];
        if (!axis.IsShown() || title.m_text.View().empty())
            continue;
        const bool opposite = IsOpposite(axis);
        // Each title sits at the outer edge of its own column.
        int sum = 0;
        // Left titles are placed from the outer rectangle inwards, so they skip the columns
        // further out (j > i); right titles start at the plot area and include their own column (j
        // <= i). With left columns 40, 30 and 20 wide for axes 0 to 2, the title of axis 0 starts
        // 50 pixels in.
        for (int j = 0; j < PlotRec::kAxes; ++j) {
            const AchsenRec& other = m_plot->m_YAxes[j];
            if (other.IsShown() && IsOpposite(other) == opposite && (opposite ? j <= i : j > i))
                sum += m_columnWidths[j];
        }
        if (opposite) {
            title.m_horizontal = TextAlignObj::kRight;
            title.Draw(surface, m_right + sum - title.m_height / 5, y);
        } else {
            title.m_horizontal = TextAlignObj::kLeft;
            title.Draw(surface, m_outer[0] + title.m_height / 5 + sum, y);
        }
    }
}

// Rebuilds the label columns from the widths of the last Layout. With m_left 100 and left columns
// 40 and 30 wide, axis 0 covers x 60 to 99 and axis 1 covers 30 to 59. On a hit the Y cursor stays
// on that axis.
int DiagObj::HitTestYAxis(int x, int y)
{
    if (!m_plot)
        return 0;
    int leftSum = 0;
    int rightSum = 0;
    for (m_plot->m_YCursor = 0; m_plot->m_YCursor < PlotRec::kAxes; ++m_plot->m_YCursor) {
        const AchsenRec& axis = m_plot->CurrentY();
        if (!axis.IsShown())
            continue;
        const int w = m_columnWidths[m_plot->m_YCursor];
        int columnLeft;
        if (IsOpposite(axis)) {
            columnLeft = m_right + rightSum;
            rightSum += w;
        } else {
            leftSum += w;
            columnLeft = m_left - leftSum;
        }
        if (columnLeft <= x && x <= columnLeft + w - 1 && m_top <= y && y <= m_bottom - 1)
            return static_cast<int>(m_plot->m_YCursor);
    }
    return 0;
}

int DiagObj::GetEqualScaleCorrection()
{
    if (!m_plot)
        return 0;
    m_plot->m_XCursor = 0;
    m_plot->m_YCursor = 0;
    const AchsenRec& x = m_plot->CurrentX();
    const AchsenRec& y = m_plot->CurrentY();
    if (x.IsLog() || y.IsLog())
        return 0;
    const double dx = x.m_Max - x.m_Min;
    const double dy = y.m_Max - y.m_Min;
    // Logarithmic axes and ranges differing by more than a factor of ten get no correction. The
    // negated test also catches NaN.
    if (!(dy * 0.1 <= dx) || dy < dx * 0.1)
        return 0;
    // For an X range of 20, a Y range of 10 and a height of 300 the width should be 600; a plot
    // area 400 wide then gives a correction of 200.
    const double width = dx / dy * (m_bottom - m_top);
    return TruncClamped(width, -kPixelLimit, kPixelLimit, 0) - (m_right - m_left);
}

// Mapping uses the axes the plot's cursors point to, so the cursors must be set before a curve is
// started and left alone until it is flushed.
void DiagObj::MoveTo(double x, double y, bool spline)
{
    m_curve.Start({XToPixel(x), YToPixel(y)}, spline);
}

void DiagObj::LineTo(DiagramSurface& surface, double x, double y)
{
    m_curve.LineTo(surface, {XToPixel(x), YToPixel(y)});
}

void DiagObj::FlushCurve(DiagramSurface& surface)
{
    m_curve.Flush(surface);
}
