// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramEdits.h"

#include <gtest/gtest.h>

#include <string>

using namespace DiagramEdits;

namespace {

// Both plots get the same values, so a change to the wrong one shows up. Y axis 0 is shown and Y
// axis 2 is not, which separates the axes an edit may touch from those it must leave.
DiagDataObj WithRanges(double xMin, double xMax)
{
    DiagDataObj d;
    // The legend bit is there to show that an edit clears the automatic bits without wiping the
    // rest of m_AutoMode.
    d.m_AutoMode = DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY | DiagDataBaseObj::kLegendOnTop;
    for (PlotRec* plot : {&d.m_Plot0, &d.m_Plot1}) {
        plot->m_XAxes[0].m_Min = xMin;
        plot->m_XAxes[0].m_Max = xMax;
        plot->m_YAxes[0].m_Min = xMin;
        plot->m_YAxes[0].m_Max = xMax;
        plot->m_YAxes[0].m_Options = AchsenRec::kShown;
        plot->m_YAxes[2].m_Min = 0;
        plot->m_YAxes[2].m_Max = 10;
        plot->m_YAxes[2].m_Options = 0; // not shown
        plot->m_XCursor = 3;
        plot->m_YCursor = 1;
    }
    return d;
}

// The mode is deliberately not kFourierCounter, so the tests can tell whether ApplyFourier
// switched it.
HiRec Fundamental(double start)
{
    HiRec hi;
    hi.m_Start = start;
    hi.m_End = 20;
    hi.m_Step = 1;
    hi.m_Label = u"n";
    hi.m_Mode = HiRec::kParameter;
    return hi;
}

} // namespace

TEST(DiagramRangeScaling, IncreaseNarrowsDecreaseWidensTheSelectedPlotOnly)
{
    struct Case {
        double factor, min, max, wantMin, wantMax;
    };
    // The centre stays in place. Increasing shrinks 0 to 7 to a width of 5, one unit off each end;
    // decreasing stretches 0 to 10 to a width of 14, two units more at each end.
    for (const Case& c : {Case{kIncreaseFactor, 0, 7, 1, 6}, Case{kDecreaseFactor, 0, 10, -2, 12}}) {
        DiagDataObj d = WithRanges(c.min, c.max);
        ScaleRanges(d, 1, c.factor);
        const PlotRec& plot = d.m_Plot1;
        EXPECT_NEAR(plot.m_XAxes[0].m_Min, c.wantMin, 1e-12);
        EXPECT_NEAR(plot.m_XAxes[0].m_Max, c.wantMax, 1e-12);
        EXPECT_NEAR(plot.m_YAxes[0].m_Min, c.wantMin, 1e-12);
        EXPECT_NEAR(plot.m_YAxes[0].m_Max, c.wantMax, 1e-12);
        // A Y axis that is not shown keeps its range; the other plot is untouched.
        EXPECT_EQ(plot.m_YAxes[2].m_Min, 0);
        EXPECT_EQ(plot.m_YAxes[2].m_Max, 10);
        EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Max, c.max);
        // Scaling also resets the cursors, which WithRanges had set to 3 and 1.
        EXPECT_EQ(plot.m_XCursor, 0u);
        EXPECT_EQ(plot.m_YCursor, 4u);
        // Both automatic bits are cleared along with the manual change of the ranges, while the
        // legend bit survives.
        EXPECT_EQ(d.m_AutoMode, uint32_t(DiagDataBaseObj::kLegendOnTop));
    }
}

TEST(DiagramFourier, ScalingsSetAxesTermAndHelperVariable)
{
    DiagDataObj d = WithRanges(0, 7);
    d.m_Plot0.m_Mode = PlotRec::kFrame | PlotRec::kEndValues;
    d.m_Plot0.m_Conversion = PlotRec::kDecibel;
    // The logarithmic option has to go, because the new X range starts below zero.
    d.m_Plot0.m_XAxes[0].m_Options = AchsenRec::kLogarithmic | AchsenRec::kShown;
    EXPECT_EQ(ApplyFourier(d, 0, Fundamental(50), 0xF0), FourierOutcome::kScaled);
    const PlotRec& p = d.m_Plot0;
    // The range reaches 0.75 / start to either side: 0.75 / 50 = 0.015 here, and 0.75 / 10 = 0.075
    // for the second diagram below.
    EXPECT_DOUBLE_EQ(p.m_XAxes[0].m_Min, -0.015);
    EXPECT_DOUBLE_EQ(p.m_XAxes[0].m_Max, 0.015);
    EXPECT_EQ(std::u16string(p.m_XAxes[0].m_Unit.Text()), u"[s]");
    EXPECT_EQ(p.m_XAxes[0].m_Options, uint32_t(AchsenRec::kShown));
    EXPECT_EQ(p.m_YAxes[0].m_Min, -1.3);
    EXPECT_EQ(p.m_YAxes[0].m_Max, 1.3);
    EXPECT_EQ(p.m_Conversion, PlotRec::kRealPart);
    EXPECT_EQ(p.m_Mode, PlotRec::kFrame | 1);
    EXPECT_EQ(std::u16string(p.m_Title.Text()), u"Fourier summing-Values -1 to 1");
    EXPECT_EQ(std::u16string(d.m_PostProcTerm.Text()), u"4\\pi*y");
    // The switch is set in the settings and in the graph list, which have to agree.
    EXPECT_EQ(d.m_PostProc, 1);
    EXPECT_EQ(d.m_Graphs.m_PostProc, 1);
    // The X range is now fixed, so its automatic bit is cleared; the one for Y stays set.
    EXPECT_EQ(d.m_AutoMode & (DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY), uint32_t(DiagDataBaseObj::kAutoY));
    EXPECT_EQ(d.m_Hi.m_Mode, HiRec::kFourierCounter);
    EXPECT_EQ(d.m_Hi.m_Start, 50);
    EXPECT_EQ(std::u16string(d.m_Hi.m_Label.Text()), u"n");

    DiagDataObj second = WithRanges(0, 7);
    // Plot 1 is the selected one here, and the other result code leads to a different term.
    EXPECT_EQ(ApplyFourier(second, 1, Fundamental(10), 0xF1), FourierOutcome::kScaled);
    EXPECT_EQ(std::u16string(second.m_PostProcTerm.Text()), u"2\\pi*y+1\\2");
    // The selected plot's axes land in plot 0, axes 1-4 with them.
    EXPECT_DOUBLE_EQ(second.m_Plot0.m_XAxes[0].m_Max, 0.075);
    EXPECT_EQ(second.m_Plot0.m_YAxes[2].m_Options, second.m_Plot1.m_YAxes[2].m_Options);
}

TEST(DiagramFourier, UnadjustedOutputOnlySetsTheHelperVariable)
{
    DiagDataObj d = WithRanges(0, 7);
    // A copy taken before the call, to compare the fields that must not move.
    const DiagDataObj before = d;
    EXPECT_EQ(ApplyFourier(d, 0, Fundamental(50), 0xF2), FourierOutcome::kHelperOnly);
    EXPECT_EQ(d.m_Hi.m_Mode, HiRec::kFourierCounter);
    EXPECT_EQ(d.m_Hi.m_End, 20);
    EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Max, 7);
    EXPECT_EQ(d.m_PostProc, before.m_PostProc);
    EXPECT_EQ(d.m_AutoMode, before.m_AutoMode);
}

TEST(DiagramFourier, InvalidSettingsChangeNothing)
{
    // The first pair fails because of its result code, the others because of the start: too small,
    // zero, negative or infinite. The pair with 0xF2 shows that the start is checked even when no
    // axis would be scaled.
    for (const auto& [start, result] : {std::pair{50.0, 0x00u}, std::pair{1e-18, 0xF0u}, std::pair{0.0, 0xF1u},
                                        std::pair{-3.0, 0xF2u}, std::pair{1.0 / 0.0, 0xF0u}}) {
        DiagDataObj d = WithRanges(0, 7);
        EXPECT_EQ(ApplyFourier(d, 0, Fundamental(start), result), FourierOutcome::kInvalid) << start;
        // WithRanges leaves m_Hi alone, so kOff means that the passed kParameter record was not
        // stored either.
        EXPECT_EQ(d.m_Hi.m_Mode, HiRec::kOff) << start;
        EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Max, 7) << start;
    }
}

TEST(DiagramEdits, SecondDiagramOffKeepsItsLook)
{
    DiagDataObj d;
    // Gives the second plot a look of its own, so that each value checked below can be recognised
    // after switching off.
    SetPlotSettings(d.m_Plot1, PlotRec::kPhase, 0, 0x21, u"Phase", 5);
    SwitchSecondDiagramOff(d);
    EXPECT_FALSE(d.HasSecondPlot());
    EXPECT_EQ(d.m_Plot1.m_PlotIndex, 1);
    EXPECT_EQ(d.m_Plot1.m_Mode, 0x21);
    EXPECT_EQ(d.m_Plot1.m_NumDigits, 5);
    EXPECT_EQ(std::u16string(d.m_Plot1.m_Title.Text()), u"Phase");
}

TEST(DiagramEdits, DeletingLabelsKeepsThoseOfTheOtherDiagram)
{
    LabelArrObj labels;
    // The bit 0x08 marks the labels of the second diagram. Two of them stand next to each other at
    // the end, so a deletion that skips the entry after a removed one would leave a label behind.
    for (uint32_t flags : {0x10u, 0x18u, 0x10u, 0x18u, 0x18u}) {
        labels.Add();
        labels.Current().m_Flags = flags;
    }
    EXPECT_EQ(DeleteLabelsOf(labels, 1), 3);
    ASSERT_EQ(labels.Count(), 2);
    for (const LabelObj& label : labels)
        EXPECT_EQ(label.m_Flags, 0x10u);
    EXPECT_EQ(DeleteLabelsOf(labels, 0), 2);
    EXPECT_EQ(labels.Count(), 0);
}

TEST(DiagramEdits, GraphFileNameGetsTheExtensionOnlyWithoutADotInTheName)
{
    // Only a dot after the last slash counts, so neither "data.v2/" nor "./" keeps the extension
    // from being added.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"curve", u"curve.grd"},
        {u"/home/me/curve.txt", u"/home/me/curve.txt"},
        {u"/home/me/data.v2/curve", u"/home/me/data.v2/curve.grd"},
        {u"./curve", u"./curve.grd"},
    };
    for (const auto& [in, want] : cases)
        EXPECT_EQ(GraphFileName(in), want);
}

TEST(DiagramEdits, EveryLineEndBecomesCrLf)
{
    // A CR LF pair counts as one line end and must not be doubled, while a lone CR or LF grows
    // into a pair. The empty line before the 7 is kept.
    EXPECT_EQ(WithCrLf(u"1 2\n3 4\r5 6\r\n\n7"), u"1 2\r\n3 4\r\n5 6\r\n\r\n7");
}
