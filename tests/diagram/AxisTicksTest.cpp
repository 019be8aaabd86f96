// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/AxisTicks.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct StepCase {
    double min, max;
    int digits;
    double step;
    int subdivisions;
};

TEST(AxisTicksTest, LinearStepFollowsRangeAndDigits)
{
    const StepCase cases[] = {
        {0, 10, 3, 2, 2},
        {1000, 1001, 3, 2, 4}, // coarsened: 1000.5 cannot be told from 1000 in three digits
        {0, 1, 3, 0.2, 2},
        {0, 35, 3, 5, 2},
        {0, 7, 3, 1, 2},
        {0, 90, 3, 20, 4},
        {0, 100, 3, 20, 2},
        {-7, 3, 3, 2, 2},
        {1e-9, 2e-9, 3, 2e-10, 2},
        // Digit counts beyond ten: 10^(digits-1) is no 32-bit number.
        {1e15, 1e15 + 1, 12, 2, 4},
        {1e15, 1e15 + 1, 30, 0.2, 2},
        {1e15, 1e15 + 1, 0, 2, 4},
    };
    for (const StepCase& c : cases) {
        const LinearStep s = AxisTicks::ChooseLinearStep(c.min, c.max, c.digits);
        EXPECT_NEAR(s.step, c.step, c.step * 1e-12) << c.min << ".." << c.max << " digits " << c.digits;
        EXPECT_EQ(s.subdivisions, c.subdivisions) << c.min << ".." << c.max << " digits " << c.digits;
    }
}

class TicksFixture : public testing::Test {
protected:
    TicksFixture()
    {
        m_frame.left = 100;
        m_frame.right = 1100;
        m_frame.top = 0;
        m_frame.bottom = 1000;
        m_frame.format = &m_format;
    }

    TickAxis Axis(bool y, bool log, double min, double max)
    {
        TickAxis axis;
        axis.yDirection = y;
        axis.view.log = log;
        axis.view.min = min;
        axis.view.max = max;
        AxisMapping::Derive(axis.view, 1000);
        axis.labelWidth = &m_labelWidth;
        axis.labelHeight = &m_labelHeight;
        return axis;
    }

    // Both passes, as the diagram runs them.
    void Run(TickAxis axis)
    {
        AxisTicks measure(m_frame, m_surface, false);
        axis.view.log ? measure.LogTicks(axis) : measure.LinearTicks(axis);
        EXPECT_TRUE(m_surface.m_calls.empty()) << "the measuring pass draws nothing";
        AxisTicks draw(m_frame, m_surface, true);
        axis.view.log ? draw.LogTicks(axis) : draw.LinearTicks(axis);
    }

    // Lines drawn with the given pen style and width.
    std::vector<std::string> Lines(DiagramPenStyle style, int width) const
    {
        std::vector<std::string> out;
        size_t line = 0;
        for (const std::string& call : m_surface.m_calls)
            if (call.compare(0, 5, "line ") == 0) {
                const DiagramPen& pen = m_surface.m_linePens[line++];
                if (pen.style == style && pen.width == width)
                    out.push_back(call);
            }
        return out;
    }

    ZahlFormatObj m_format;
    TickFrame m_frame;
    RecordingSurface m_surface;
    int m_labelWidth = 0;
    int m_labelHeight = 0;
};

TEST_F(TicksFixture, LinearXAxisZeroToTen)
{
    Run(Axis(false, false, 0, 10));
    // Majors every 2 (100 units per unit), long into the label row; the zero
    // line wide; help lines at the odd values.
    EXPECT_EQ(Lines(DiagramPenStyle::Solid, 30), (std::vector<std::string>{"line 100,1100 100,0"}));
    EXPECT_EQ(Lines(DiagramPenStyle::Solid, 0),
              (std::vector<std::string>{"line 300,1100 300,0", "line 500,1100 500,0", "line 700,1100 700,0",
                                        "line 900,1100 900,0", "line 1100,1100 1100,0"}));
    EXPECT_EQ(Lines(DiagramPenStyle::Dot, 0),
              (std::vector<std::string>{"line 200,1000 200,0", "line 400,1000 400,0", "line 600,1000 600,0",
                                        "line 800,1000 800,0", "line 1000,1000 1000,0"}));
    EXPECT_EQ(m_surface.Texts(), "0.002.004.006.008.0010.0");
    // The largest label "10.0" is four characters wide; X labels are 1.5
    // rows plus the label distance high, and sit centred below the axis.
    EXPECT_EQ(m_labelWidth, 32);
    EXPECT_EQ(m_labelHeight, 18 + 100);
    EXPECT_EQ(m_surface.Calls("text ").front(), "text 0 84,1129");
}

TEST_F(TicksFixture, CrowdedLabelsFallOnMultiplesOfTheSpacing)
{
    // -7..3 on Y: step 2 is 200 units; labels 200 high need every second major.
    TickAxis axis = Axis(true, false, -7, 3);
    AxisTicks measure(m_frame, m_surface, false);
    measure.LinearTicks(axis);
    m_labelHeight = 200;
    AxisTicks draw(m_frame, m_surface, true);
    draw.LinearTicks(axis);
    EXPECT_EQ(m_surface.Texts(), "-4.00  0.00 ");
    // Y labels are padded and right-aligned left of the axis (at 700 for -4),
    // their bottom half a label below the tick.
    EXPECT_EQ(m_surface.Calls("text ").front(), "text - -48,788");
}

TEST_F(TicksFixture, LinearTicksOfTheCoarsenedStep)
{
    Run(Axis(false, false, 1000, 1001));
    EXPECT_EQ(Lines(DiagramPenStyle::Solid, 0), (std::vector<std::string>{"line 100,1100 100,0"}));
    EXPECT_EQ(Lines(DiagramPenStyle::Dot, 0),
              (std::vector<std::string>{"line 600,1000 600,0", "line 1100,1000 1100,0"}));
}

TEST_F(TicksFixture, LogAxisThinsHelpLinesAndLabelsOverManyDecades)
{
    Run(Axis(false, true, 1, 1e6));
    // Six decades: lines for the mantissas 1, 3, 5, 7 and 9 only, labels at the decades.
    EXPECT_EQ(Lines(DiagramPenStyle::Solid, 0).size(), 7u);
    EXPECT_EQ(Lines(DiagramPenStyle::Dot, 0).size(), 24u);
    EXPECT_EQ(m_surface.Texts(), "1.0010.01001.00K10.0K100K1.00M");

    m_surface.m_calls.clear();
    m_surface.m_linePens.clear();
    m_frame.mode = PlotRec::kAllXHelpLines;
    Run(Axis(false, true, 1, 1e6));
    EXPECT_EQ(Lines(DiagramPenStyle::Dot, 0).size(), 48u);
}

TEST_F(TicksFixture, LogAxisWithinOneDecadeLabelsEveryMantissa)
{
    Run(Axis(false, true, 2, 15));
    EXPECT_EQ(Lines(DiagramPenStyle::Dot, 0).size(), 8u); // 2 .. 9
    EXPECT_EQ(Lines(DiagramPenStyle::Solid, 0).size(), 1u); // 10
    EXPECT_EQ(m_surface.Texts(), "2.003.004.005.006.007.008.009.0010.0");
}

TEST_F(TicksFixture, BrokenRangesDrawNothingAndEnd)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        bool log;
        double min, max;
    } cases[] = {
        {false, 5, 5}, {false, 6, 5}, {false, kNaN, 5}, {false, 0, kInf}, {true, 0, 10}, {true, -1, 10}, {true, 10, 1},
    };
    for (const auto& c : cases)
        for (bool y : {false, true})
            Run(Axis(y, c.log, c.min, c.max));
    EXPECT_TRUE(m_surface.m_calls.empty());

    // Ranges whose steps are lost in the precision of the values still end.
    m_surface.m_calls.clear();
    Run(Axis(false, false, 1e20, 1e20 + 1e5));
    m_surface.m_calls.clear();
    Run(Axis(true, true, 1e-300, 1e300));
    m_surface.m_calls.clear();
    Run(Axis(false, false, 1e-320, 3e-320));
    SUCCEED();
}

TEST_F(TicksFixture, EndValuesLabelTheEndsAndKeepTicksOffThem)
{
    m_frame.mode = PlotRec::kEndValues;
    Run(Axis(false, false, 1.9, 9.5));
    // The ends come first, in the short form: 1.9 at the left end, 9.5 at
    // the right. The major 2 lies within 1.1 label widths of the end and
    // goes unlabelled.
    EXPECT_EQ(m_surface.Calls("text ").front(), "text 1 84,1129");
    EXPECT_EQ(m_surface.Texts(), "1.909.503.004.005.006.007.008.009.00");
}

struct YTickCase {
    bool longLine;
    int offset;
    bool opposite;
    const char* expected;
};

TEST_F(TicksFixture, YTickGeometry)
{
    m_frame.labelDistance = 50;
    const YTickCase cases[] = {
        {true, 0, false, "line 50,400 1100,400"}, // the first left axis draws the grid line
        {false, 0, false, "line 100,400 1100,400"},
        {true, 200, false, "line -150,400 -100,400"}, // an outer axis only its tick
        {false, 200, false, "line -100,400 -100,400"},
        {true, 0, true, "line 1100,400 1150,400"},
        {true, 80, true, "line 1180,400 1230,400"},
    };
    for (const YTickCase& c : cases) {
        m_surface.m_calls.clear();
        AxisTicks(m_frame, m_surface, true).DrawYTick(400, c.longLine, c.offset, c.opposite);
        EXPECT_EQ(m_surface.m_calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(TicksFixture, LabelTextsAndMeasures)
{
    AxisTicks ticks(m_frame, m_surface, false);
    auto text = [&](double v, bool pad, bool leading) {
        return RecordingSurface::Utf8(ticks.FormatTickValue(v, pad, kNumDigits, leading).View());
    };
    EXPECT_EQ(text(2.5, false, false), "2.50");
    // Numbers come with a sign column and a blank for the missing prefix
    // letter; padding adds a blank only where there is none.
    EXPECT_EQ(text(2.5, true, false), " 2.50 ");
    EXPECT_EQ(text(2.5, true, true), " 2.50 ");
    EXPECT_EQ(text(-2.5, false, false), "-2.50");
    EXPECT_EQ(text(-2.5, true, true), " -2.50 ");

    TickAxis x = Axis(false, false, 0, 1);
    m_frame.mode = PlotRec::kVerticalXLabels;
    AxisTicks vertical(m_frame, m_surface, false);
    vertical.MeasureTickLabel(u"12345", x);
    EXPECT_EQ(m_labelWidth, 12); // across: the text height
    EXPECT_EQ(m_labelHeight, 40 + 100 + 16); // upwards: text, label distance and two blanks

    TickAxis y = Axis(true, false, 0, 1);
    m_labelWidth = m_labelHeight = 0;
    vertical.MeasureTickLabel(u"123", y);
    EXPECT_EQ(m_labelWidth, 24 + 100);
    EXPECT_EQ(m_labelHeight, 12);
}

} // namespace
