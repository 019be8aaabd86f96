// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisTicks.h"

#include "diagram/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Computes tick positions for linear and logarithmic axes, and either measures their labels or
// draws ticks and labels, depending on m_draw. The measuring pass has to come first: it enlarges
// the label width and height that the TickAxis points to, and the drawing pass uses them to space
// and place labels. LinearTicks and LogTicks each generate the tick values, format them with
// FormatTickValue and pass them to MeasureTickLabel, or through Map to Line and DrawTickLabel.
// Both passes walk the same values, so the measured sizes cover every label drawn.
constexpr DiagramColour kBlack = 0;
constexpr DiagramColour kHelpGrey = 0x646464; // red, green, blue 100
// Far more ticks than any axis shows; the loops end there even when the
// step is lost in the precision of the tick values.
constexpr int kMaxTicks = 100000;

// Guards both tick loops; the logarithm also needs a minimum above zero.
bool IsRange(const AxisView& v)
{
    return std::isfinite(v.min) && std::isfinite(v.max) && v.min < v.max && (!v.log || v.min > 0.0);
}

double Pow10(int e)
{
    return std::pow(10.0, e);
}

} // namespace

AxisTicks::AxisTicks(const TickFrame& frame, DiagramSurface& surface, bool draw)
    : m_frame(frame)
    , m_surface(surface)
    , m_draw(draw)
{
}

// Scales the range by a power of ten to between 10 and 100, picks a step of 2, 5, 10 or 20 there
// and scales it back. For 0 to 250, p is -1 and s is 25, which gives 5 and thus a step of 50 with
// two subdivisions.
LinearStep AxisTicks::ChooseLinearStep(double min, double max, int digits)
{
    const double r = max - min;
    // L = 10^digits, at least 10; kept in 64 bits, which hold 10^18.
    const int places = std::clamp(digits, 1, 18);
    std::int64_t limit = 1;
    for (int d = 0; d < places; ++d)
        limit *= 10;
    // c tells how many times the range fits into the magnitude of its midpoint; the larger it is,
    // the more digits the labels need to differ.
    double c = std::trunc(std::fabs(max + min) * 0.5 / r);
    // An infinite c would never shrink in the loop below, and neither infinity nor NaN may reach
    // the integer cast.
    if (!std::isfinite(c))
        c = static_cast<double>(limit);
    while (c > static_cast<double>(limit))
        c = std::trunc(c / 10.0);
    if (c < 1.0)
        c = 1.0;
    // c now lies between 1 and limit, so the division is defined and q is at least 1.
    const std::int64_t q = limit / static_cast<std::int64_t>(c);

    int p = 0;
    // The bounds on p end both searches even if the range cannot be scaled to between 10 and 100.
    while (Pow10(p) * r < 10.0 && p < 400)
        ++p;
    while (Pow10(p) * r >= 100.0 && p > -400)
        --p;
    std::int64_t s = TruncClamped(Pow10(p) * r, 0, 99);
    // When the digits can tell apart fewer than ten steps, the ticks get coarser. For 1000 to 1005
    // with three digits, c is 200 and q is 5, so s grows from 50 to 100 and the step from 1 to 2.
    if (q < 10)
        s = s * 10 / q;
    LinearStep result;
    int number;
    if (s <= 20) {
        number = 2;
        result.subdivisions = 2;
    } else if (s <= 40) {
        number = 5;
        result.subdivisions = 2;
    } else if (s <= 80) {
        number = 10;
        result.subdivisions = 2;
    } else {
        number = 20;
        result.subdivisions = 4;
    }
    result.step = number * Pow10(-p);
    return result;
}

int AxisTicks::LabelSpacing(int size, double pixelsPerStep)
{
    // Returns n so that every n-th tick has room for a label with a tenth to spare: size 40 at 15
    // pixels per step gives 44 / 15 + 1 = 3.93, cut to 3.
    return TruncClamped(size * 1.1 / pixelsPerStep + 1.0, 1, kMaxTicks, 1);
}

RVPStr AxisTicks::FormatTickValue(double value, bool pad, int mode, bool leading) const
{
    RVPStr text;
    const ZahlFormatObj fallback;
    const ZahlFormatObj& format = m_frame.format ? *m_frame.format : fallback;
    // A negative digits count is raised to 0 first, as the cast to unsigned would turn it into a
    // huge number.
    format.FormatNumber(text, value, mode, static_cast<unsigned>(std::max(m_frame.digits, 0)));
    const std::u16string_view view = text.View();
    // Padding keeps one blank on the side facing the axis, in front when leading is set and behind
    // otherwise. Without padding, blanks are trimmed from both ends, and an all-blank text becomes
    // empty.
    if (pad) {
        if (!leading && (view.empty() || view.back() != u' '))
            text.AppendChar(u' ');
        else if (leading && (view.empty() || view.front() != u' '))
            text.InsertChar(0, u' ');
    } else {
        const size_t first = view.find_first_not_of(u' ');
        if (first == std::u16string_view::npos) {
            text.Truncate(0);
        } else {
            const size_t last = view.find_last_not_of(u' ');
            // The trimmed text is built in a second string because the view refers to the
            // characters of the first.
            RVPStr trimmed;
            trimmed.Assign(view.data() + first, static_cast<uint32_t>(last - first + 1));
            text = trimmed;
        }
    }
    return text;
}

// Sizes only ever grow here, so the caller has to reset them before a new measuring pass.
void AxisTicks::MeasureTickLabel(const RVPStr& text, TickAxis& axis)
{
    const DiagramTextSize extent = m_surface.GetTextExtent(text.View());
    int& width = *axis.labelWidth;
    int& height = *axis.labelHeight;
    if (axis.yDirection) {
        width = std::max(width, extent.width + m_frame.labelDistance);
        height = std::max(height, extent.height);
    } else if (m_frame.mode & PlotRec::kVerticalXLabels) {
        // Turned labels swap roles: the text height becomes the width along the axis, which
        // LabelSpacing and NearEnd then use.
        const int blanks = m_surface.GetTextExtent(u"  ").width;
        width = std::max(width, extent.height);
        height = std::max(height, extent.width + m_frame.labelDistance + blanks);
    } else {
        width = std::max(width, extent.width);
        height = std::max(height, extent.height * 3 / 2 + m_frame.labelDistance);
    }
}

void AxisTicks::DrawTickLabel(const TickAxis& axis, int position, const RVPStr& text, TextAlignObj& piece)
{
    piece.m_text = text;
    piece.Measure(m_surface);
    if (axis.yDirection) {
        const int x = axis.opposite ? m_frame.right + m_frame.labelDistance + axis.offset
                                    : m_frame.left - m_frame.labelDistance - axis.offset;
        // The label is anchored at its bottom, so half the common label height moves its middle
        // onto the tick.
        piece.Draw(m_surface, x, position + *axis.labelHeight / 2);
    } else {
        const int q = (m_frame.mode & PlotRec::kVerticalXLabels) ? *axis.labelWidth : *axis.labelHeight;
        piece.Draw(m_surface, position, m_frame.bottom + m_frame.labelDistance + q / 4);
    }
}

void AxisTicks::DrawXTick(int px, bool longLine)
{
    // The line runs through the whole plot area; a long one also sticks out below it towards the
    // label.
    m_surface.DrawLine(px, longLine ? m_frame.bottom + m_frame.labelDistance : m_frame.bottom, px, m_frame.top);
}

void AxisTicks::DrawYTick(int py, bool longLine, int offset, bool opposite)
{
    const int reach = longLine ? m_frame.labelDistance : 0;
    // Only an unshifted axis on the normal side draws lines across the plot area. Shifted and
    // opposite axes get short marks outside it, and their help lines have no length.
    if (opposite)
        m_surface.DrawLine(m_frame.right + offset, py, m_frame.right + offset + reach, py);
    else
        m_surface.DrawLine(m_frame.left - offset - reach, py, offset != 0 ? m_frame.left - offset : m_frame.right, py);
}

int AxisTicks::Map(const TickAxis& axis, double v) const
{
    return axis.yDirection ? AxisMapping::YToPixel(axis.view, m_frame.top, m_frame.bottom, v)
                           : AxisMapping::XToPixel(axis.view, m_frame.left, m_frame.right, v);
}

void AxisTicks::Line(const DiagramPen& pen, const TickAxis& axis, int p, bool longLine)
{
    m_surface.SetPen(pen);
    if (axis.yDirection)
        DrawYTick(p, longLine, axis.offset, axis.opposite);
    else
        DrawXTick(p, longLine);
    // The default pen is restored so that later drawing does not inherit the tick's pen.
    m_surface.SetPen(DiagramPen{});
}

void AxisTicks::PrepareLabelPiece(const TickAxis& axis, TextAlignObj& piece) const
{
    // These anchors must match the positions DrawTickLabel computes: Y labels end at the axis on
    // the left or begin at it on the right, and X labels hang centred below the area.
    if (axis.yDirection) {
        piece.m_horizontal = axis.opposite ? TextAlignObj::kLeft : TextAlignObj::kRight;
        piece.m_vertical = TextAlignObj::kBottom;
        piece.m_verticalText = false;
    } else {
        piece.m_horizontal = TextAlignObj::kCentreH;
        piece.m_vertical = TextAlignObj::kTop;
        piece.m_verticalText = (m_frame.mode & PlotRec::kVerticalXLabels) != 0;
    }
}

// Both passes come through here, so the end labels also count towards the measured sizes that
// NearEnd relies on.
void AxisTicks::EndValues(TickAxis& axis, TextAlignObj& piece)
{
    if (!(m_frame.mode & PlotRec::kEndValues))
        return;
    const int start = axis.yDirection ? m_frame.bottom : m_frame.left;
    const int end = axis.yDirection ? m_frame.top : m_frame.right;
    const RVPStr minText = FormatTickValue(axis.view.min, axis.yDirection, kNumShortThree, axis.opposite);
    const RVPStr maxText = FormatTickValue(axis.view.max, axis.yDirection, kNumShortThree, axis.opposite);
    if (m_draw) {
        DrawTickLabel(axis, start, minText, piece);
        DrawTickLabel(axis, end, maxText, piece);
    } else {
        MeasureTickLabel(minText, axis);
        MeasureTickLabel(maxText, axis);
    }
}

// Keeps ordinary labels off the end values. With a label height of 10 and bottom at 200, a Y tick
// at 190 is too near, since 190 + 11 exceeds 200.
bool AxisTicks::NearEnd(const TickAxis& axis, int px) const
{
    if (!(m_frame.mode & PlotRec::kEndValues))
        return false;
    if (axis.yDirection) {
        const double h = 1.1 * *axis.labelHeight;
        return px + h > m_frame.bottom || px - h < m_frame.top;
    }
    const double w = 1.1 * *axis.labelWidth;
    return px - w < m_frame.left || px + w > m_frame.right;
}

void AxisTicks::LinearTicks(TickAxis& axis)
{
    const AxisView& view = axis.view;
    if (!IsRange(view))
        return;
    const LinearStep chosen = ChooseLinearStep(view.min, view.max, m_frame.digits);
    const double step = chosen.step;
    const int parts = chosen.subdivisions;
    if (!(step > 0.0) || !std::isfinite(step))
        return;

    const DiagramPen labelPen{kBlack, 0, DiagramPenStyle::Solid};
    const DiagramPen zeroPen{kBlack, m_frame.wideLineWidth, DiagramPenStyle::Solid};
    const DiagramPen helpPen{kHelpGrey, 0, DiagramPenStyle::Dot};
    TextAlignObj piece;
    PrepareLabelPiece(axis, piece);
    int n = 1;
    if (m_draw)
        n = LabelSpacing(axis.yDirection ? *axis.labelHeight : *axis.labelWidth, view.scale * step);

    // k × step is the last multiple of step below min.
    double k = std::trunc(view.min / step);
    // Truncation goes towards zero, so a negative or exact quotient can land at or above min. For
    // min -3 and step 2, k is -1 and has to become -2.
    if (k * step >= view.min)
        k -= 1.0;
    int i = n;
    // Starts the label counter so that zero gets a label. With k = -5 and n = 3, i starts at 2,
    // the tick at k = -4 stays bare, and those at -3 and 0 are labelled.
    if (m_draw && k < 0.0)
        i = n - static_cast<int>(std::fmod(std::fabs(k + 1.0), static_cast<double>(n)));

    EndValues(axis, piece);

    int j = 0;
    // Finds the first help line at or above min. For min 3, step 2 and two parts, k is 1 and j
    // becomes 1, the line at 3; for min 3.5, j reaches 2 and is reset to 0, so no help line
    // precedes the first tick.
    while (j * step / parts + k * step < view.min && j <= parts)
        ++j;
    if (j >= parts)
        j = 0;

    for (int count = 0; k * step < view.max && count < kMaxTicks; ++count) {
        if (j > 0) {
            for (; j < parts; ++j) {
                const double v = j * step / parts + k * step;
                if (v > view.max)
                    break;
                if (m_draw)
                    Line(helpPen, axis, Map(axis, v), false);
            }
        }
        k += 1.0;
        const double v = k * step;
        if (v > view.max)
            continue;
        // The measuring pass takes every tick, because the label spacing is known only once the
        // sizes are.
        const RVPStr text = FormatTickValue(v, axis.yDirection, kNumDigits, axis.opposite);
        if (!m_draw)
            MeasureTickLabel(text, axis);
        if (++i > n)
            i = 1;
        if (m_draw) {
            const int p = Map(axis, v);
            if (i == 1) {
                if (!NearEnd(axis, p))
                    DrawTickLabel(axis, p, text, piece);
                // k moves in whole numbers, so the comparison with zero is exact. The line is
                // drawn even where NearEnd suppresses the label.
                Line(k == 0.0 ? zeroPen : labelPen, axis, p, true);
            } else {
                Line(helpPen, axis, p, false);
            }
        }
        j = 1;
    }

    // A shifted or opposite Y axis needs its own vertical line, as its ticks do not start at the
    // left edge of the area.
    if (m_draw && axis.yDirection && (axis.offset != 0 || axis.opposite)) {
        m_surface.SetPen(labelPen);
        const int x = axis.opposite ? m_frame.right + axis.offset : m_frame.left - axis.offset;
        m_surface.DrawLine(x, m_frame.top, x, m_frame.bottom);
        m_surface.SetPen(DiagramPen{});
    }
}

void AxisTicks::LogTicks(TickAxis& axis)
{
    const AxisView& view = axis.view;
    if (!IsRange(view))
        return;
    const DiagramPen decadePen{kBlack, 0, DiagramPenStyle::Solid};
    const DiagramPen helpPen{kHelpGrey, 0, DiagramPenStyle::Dot};
    TextAlignObj piece;
    PrepareLabelPiece(axis, piece);
    const int size = axis.yDirection ? *axis.labelHeight : *axis.labelWidth;
    int n = 1;
    if (m_draw)
        n = LabelSpacing(size, std::log(10.0) * view.scale);

    EndValues(axis, piece);

    // e: the largest integer with 10^e <= min; min lies between 1e-324 and 1e308.
    int e = 1;
    // Climbs and then descends to the decade at or below min: for min 0.02, e goes from 1 down to
    // -2, and the first value not skipped is 2 x 0.01.
    while (Pow10(e) < view.min && e < 400)
        ++e;
    while (Pow10(e) > view.min && e > -400)
        --e;
    int m = 1;
    int i = n;
    int lastLabel = 0;
    const bool allHelp = (!axis.yDirection && (m_frame.mode & PlotRec::kAllXHelpLines)) ||
        (axis.yDirection && (m_frame.mode & PlotRec::kAllYHelpLines));
    // Up to five decades all multiples get a line; beyond that only the odd ones do, unless all
    // help lines are requested.
    const bool fewDecades = view.min * 100000.0 >= view.max;
    for (int count = 0; count < kMaxTicks; ++count) {
        const double v = m * Pow10(e);
        if (v >= view.min) {
            const RVPStr text = FormatTickValue(v, axis.yDirection, kNumDigits, axis.opposite);
            if (!m_draw) {
                MeasureTickLabel(text, axis);
            } else if (m == 1 || m % 2 == 1 || fewDecades || allHelp) {
                const int p = Map(axis, v);
                Line(m == 1 ? decadePen : helpPen, axis, p, m == 1);
                // Decades always compete for a label, the multiple 3 only while max is below 300
                // times min, and every multiple when the range spans less than one decade.
                const bool candidate = m == 1 || (m == 3 && view.min * 300.0 > view.max) || view.min * 10.0 > view.max;
                if (candidate) {
                    if (++i > n)
                        i = 1;
                    // Multiples lie closer together towards the end of a decade, so the counter
                    // alone is not enough and the distance to the last drawn label is tested as
                    // well.
                    if (i == 1 && !NearEnd(axis, p) && std::abs(p - lastLabel) >= 1.1 * size) {
                        DrawTickLabel(axis, p, text, piece);
                        lastLabel = p;
                    }
                }
            }
        }
        if (++m > 9) {
            m = 1;
            ++e;
        }
        // The next value is tested before it is used, so a tick exactly at max is still drawn.
        if (!(m * Pow10(e) <= view.max))
            break;
    }

    if (m_draw && axis.yDirection && (axis.offset != 0 || axis.opposite)) {
        m_surface.SetPen(decadePen);
        const int x = axis.opposite ? m_frame.right + axis.offset : m_frame.left - axis.offset;
        m_surface.DrawLine(x, m_frame.top, x, m_frame.bottom);
        m_surface.SetPen(DiagramPen{});
    }
}
