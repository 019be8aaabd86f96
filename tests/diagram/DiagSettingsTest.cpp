// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/AxisRanges.h"
#include "diagram/DiagDataObj.h"
#include "diagram/DiagramImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets eight fields in one call, so the golden record does not lean on the defaults for them; tw
// and th are the tick label's width and height.
void SetAxis(AchsenRec& a, uint32_t options, const char16_t* unit, double min, double max, int tw, int th, double scale,
             double logOffset)
{
    a.m_Options = options;
    a.m_Unit = unit;
    a.m_Min = min;
    a.m_Max = max;
    a.m_TickLabelWidth = tw;
    a.m_TickLabelHeight = th;
    a.m_Scale = scale;
    a.m_LogOffset = logOffset;
}

void SetFont(FontRec& f, const char16_t* face, int size, int style, uint32_t colour)
{
    f.m_face = face;
    f.m_size = size;
    f.m_style = style;
    f.m_colour = colour;
}

// The record whose image tests/data/diagram/diagram-image.bin holds.
DiagDataObj GoldenSettings()
{
    // Fields get values that mostly differ from the defaults and from their neighbours, so that a
    // swapped or dropped field changes the image. The golden test compares the image with stored
    // bytes, so a changed value here needs a matching fixture file. The copy, read and repair
    // tests also start from this record and repeat some of its numbers.
    DiagDataObj d;
    // The two words, and m_Reserved further down, hold repeated-digit patterns that are easy to
    // find in a byte dump. DiagramImage::Read does not hand them on to its target.
    d.m_IOWord0 = 0x11111111;
    d.m_IOWord1 = 0x22222222;
    d.m_Points = 321;
    d.m_Hi.m_ListPos = 2;
    d.m_Hi.m_ParList = u"1, 2.5 ,3";
    d.m_Hi.m_Start = 1.0;
    d.m_Hi.m_End = 3.0;
    d.m_Hi.m_Step = 0.5;
    d.m_Hi.m_Mode = HiRec::kParameterList;
    d.m_Hi.m_Label = u"Freq";
    d.m_Hi.m_Unit = u"Hz";
    d.m_Debug = 0;
    d.m_AutoUpdate = 1;
    d.m_CXMin = -2.5;
    d.m_CXMax = 7.25;
    d.m_XMode = 1;
    d.m_XLog = 1;
    d.m_PostProc = 1;
    d.m_PostProcTerm = u"Y*2";
    SetFont(d.m_FontLegend, u"Liberation Sans", 15, 2, 0x102030);
    d.m_LegendFrame = 0;
    SetFont(d.m_FontAxis, u"Arial", 16, 0, 0);
    SetFont(d.m_FontTitle, u"Arial", 24, 1, 0xFF);
    SetFont(d.m_FontAxisLabels, u"Arial", 14, 4, 0);
    PlotRec& p0 = d.m_Plot0;
    // Gives each axis a plain range of 1 to 10 with no options. This has to come before the three
    // calls below, which overwrite single axes.
    for (AchsenRec& a : p0.m_XAxes)
        SetAxis(a, 0, u"", 1, 10, 0, 0, 0, 0);
    for (AchsenRec& a : p0.m_YAxes)
        SetAxis(a, 0, u"", 1, 10, 0, 0, 0, 0);
    SetAxis(p0.m_XAxes[0], 2, u"t", 0, 5, 30, 12, 50.5, 0);
    SetAxis(p0.m_YAxes[0], 3, u"U", 0.1, 100, 40, 13, 70.25, -160);
    SetAxis(p0.m_YAxes[1], 6, u"I", -1, 1, 0, 0, 0, 0);
    p0.m_XCursor = 0;
    p0.m_YCursor = 1;
    SetPlotSettings(p0, PlotRec::kDecibel, 0, 0x21, u"Bode", 4);
    PlotRec& p1 = d.m_Plot1;
    for (AchsenRec* axes : {p1.m_XAxes, p1.m_YAxes}) {
        for (int i = 0; i < PlotRec::kAxes; ++i)
            SetAxis(axes[i], i == 0 ? 2 : 0, u"", 1, 10, 0, 0, 0, 0);
    }
    SetPlotSettings(p1, PlotRec::kPhase, 1, 0, u"", 3);
    p1.m_SameXAndYScale = 1;
    // 4 is also the cursor value of a default record. It comes through DiagramImage::Read
    // unchanged, whereas CheckAxes turns it into 0.
    p1.m_XCursor = 4;
    p1.m_YCursor = 4;
    d.m_AutoMode = 0x302;
    d.m_AkGraph = 2;
    d.m_WinXPos = 100;
    d.m_WinYPos = 40;
    d.m_WinHeight = 300;
    d.m_WinWidth = 400;
    d.m_LegX = 12;
    // Negative on purpose of the round trip: the sign has to come back as well.
    d.m_LegY = -7;
    d.m_Colour = 0xE0E0E0;
    d.m_Reserved = 0x33333333;
    return d;
}

} // namespace

TEST(DiagramSettings, DefaultRecord)
{
    const DiagDataObj d;
    EXPECT_EQ(d.m_Points, 200u);
    EXPECT_EQ(d.m_CXMin, 1.0);
    EXPECT_EQ(d.m_CXMax, 10.0);
    EXPECT_EQ(d.m_Hi.m_Mode, HiRec::kOff);
    EXPECT_EQ(d.m_Debug, 1);
    EXPECT_EQ(d.m_AutoUpdate, 1);
    EXPECT_EQ(d.m_AutoMode, 0x200u);
    EXPECT_EQ(d.m_WinXPos, 250);
    EXPECT_EQ(d.m_WinYPos, 20);
    EXPECT_EQ(d.m_WinWidth, 378);
    EXPECT_EQ(d.m_WinHeight, 267);
    EXPECT_EQ(d.m_Colour, 0xFFFFFFu);
    EXPECT_EQ(std::u16string(d.m_FontTitle.m_face.Text()), u"Arial");
    EXPECT_EQ(d.m_FontTitle.m_size, 24);
    EXPECT_EQ(d.m_FontTitle.m_style, 1);
    EXPECT_EQ(d.m_FontLegend.m_size, 15);
    EXPECT_EQ(d.m_Plot0.m_Conversion, 0);
    EXPECT_EQ(d.m_Plot1.m_Conversion, 8);
    // Plot 1 is filled with defaults like plot 0, yet that alone does not make it count as
    // present.
    EXPECT_FALSE(d.HasSecondPlot());
    EXPECT_EQ(d.m_Plot1.m_PlotIndex, 1);
    for (const PlotRec* p : {&d.m_Plot0, &d.m_Plot1}) {
        EXPECT_EQ(p->m_NumDigits, 3);
        EXPECT_EQ(p->m_XCursor, 4u);
        EXPECT_EQ(p->m_YCursor, 4u);
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            for (const AchsenRec* a : {&p->m_XAxes[i], &p->m_YAxes[i]}) {
                EXPECT_EQ(a->m_Min, 1.0);
                EXPECT_EQ(a->m_Max, 10.0);
                EXPECT_EQ(a->IsShown(), i == 0);
            }
        }
    }
}

TEST(DiagramSettings, SetDefaultsKeepsTermAndHelperVariable)
{
    // The term and the helper mode must survive SetDefaults. The changed point count is the
    // control: its return from 7 to 200 proves that the defaults were really applied.
    DiagDataObj d;
    d.m_PostProcTerm = u"Y+1";
    d.m_Hi.m_Mode = HiRec::kParameter;
    d.m_Points = 7;
    d.SetDefaults();
    EXPECT_EQ(std::u16string(d.m_PostProcTerm.Text()), u"Y+1");
    EXPECT_EQ(d.m_Hi.m_Mode, HiRec::kParameter);
    EXPECT_EQ(d.m_Points, 200u);
}

TEST(DiagramSettings, CopySettingsHonoursItsFlags)
{
    // The added label and graph give the flags something to carry over; the golden record has
    // neither.
    DiagDataObj source = GoldenSettings();
    source.m_Labels.Add();
    source.m_Graphs.AddGraph(diagtest::MakeGraph(u"g", {{1, 1}, {2, 2}}), false);
    DiagDataObj target;
    // These differ from the source's 2 and 0x11111111, so an unwanted copy of either would show.
    target.m_AkGraph = 5;
    target.m_IOWord0 = 9;
    target.CopySettings(source, false, false);
    // With both flags false the window position, labels and graphs stay the target's own, while
    // the point count, cursor and helper texts come across.
    EXPECT_EQ(target.m_WinXPos, 250);
    EXPECT_EQ(target.m_Labels.Count(), 0);
    EXPECT_FALSE(target.m_Graphs.HasGraphs());
    EXPECT_EQ(target.m_AkGraph, 5);
    EXPECT_EQ(target.m_IOWord0, 9u);
    EXPECT_EQ(target.m_Points, 321u);
    EXPECT_EQ(target.m_Plot0.m_YCursor, 1u);
    EXPECT_EQ(std::u16string(target.m_Hi.m_Label.Text()), u"Freq");

    // Both flags change together, so this pins their joint effect and not which flag governs what.
    target.CopySettings(source, true, true);
    EXPECT_EQ(target.m_WinXPos, 100);
    EXPECT_EQ(target.m_Labels.Count(), 1);
    EXPECT_EQ(target.m_Graphs.GraphCount(), 1);
}

TEST(DiagramSettings, CheckAxesResetsOnlyTheBrokenPlot)
{
    DiagDataObj d;
    // Minimum equal to maximum leaves an empty range, which is what breaks plot 0.
    d.m_Plot0.m_XAxes[0].m_Min = 5;
    d.m_Plot0.m_XAxes[0].m_Max = 5;
    d.m_Plot0.m_XAxes[0].m_Options |= AchsenRec::kLogarithmic;
    // A marker on an axis that is not itself broken. Its loss shows that CheckAxes resets the axes
    // of the whole plot, not just the bad one.
    d.m_Plot0.m_YAxes[2].m_Unit = u"kept?";
    // Still a valid range, 2 to 10. A reset of plot 1 would turn the 2 into 1.
    d.m_Plot1.m_YAxes[0].m_Min = 2;
    d.CheckAxes();
    EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Min, 1.0);
    EXPECT_EQ(d.m_Plot0.m_XAxes[0].m_Max, 10.0);
    // The range is replaced but the logarithmic option survives the reset.
    EXPECT_TRUE(d.m_Plot0.m_XAxes[0].IsLog());
    EXPECT_EQ(std::u16string(d.m_Plot0.m_YAxes[2].m_Unit.Text()), u"");
    EXPECT_EQ(d.m_Plot1.m_YAxes[0].m_Min, 2.0);
    // The cursors go from their default 4 to 0 even in the plot whose axes were left alone.
    EXPECT_EQ(d.m_Plot1.m_XCursor, 0u);
    EXPECT_EQ(d.m_Plot1.m_YCursor, 0u);
}

TEST(DiagramSettings, TextsAreCutAt99Units)
{
    DiagDataObj d;
    // 21 units over the limit, so a cut is certain to be needed.
    const std::u16string longText(120, u'u');
    d.m_Plot0.m_XAxes[0].m_Unit = longText.c_str();
    SetPlotSettings(d.m_Plot0, 0, 0, 0, longText.c_str(), 3);
    // The texts are checked on a copy, so the limit must hold by the time a record has been
    // copied, wherever the cut is made.
    const DiagDataObj copy(d);
    EXPECT_EQ(std::u16string(copy.m_Plot0.m_XAxes[0].m_Unit.Text()), longText.substr(0, 99));
    EXPECT_EQ(std::u16string(copy.m_Plot0.m_Title.Text()), longText.substr(0, 99));
}

TEST(DiagramImage, MatchesGoldenBytes)
{
    EXPECT_EQ(DiagramImage::Write(GoldenSettings()), diagtest::ReadFixture("diagram-image.bin"));
}

TEST(DiagramImage, ReadsTheSettingsBackButNotWordsCurrentGraphOrGraphs)
{
    const std::vector<uint8_t> image = diagtest::ReadFixture("diagram-image.bin");
    DiagDataObj target;
    // The target starts with its own graph and current graph index, different from the image's
    // index 2, to show that reading leaves both in place.
    target.m_Graphs.AddGraph(GraphDataObj(), false);
    target.m_AkGraph = 1;
    ASSERT_TRUE(DiagramImage::Read(image.data(), image.size(), target));
    EXPECT_EQ(target.m_AkGraph, 1);
    EXPECT_EQ(target.m_IOWord0, 0u);
    EXPECT_EQ(target.m_Reserved, 0u);
    EXPECT_EQ(target.m_Graphs.GraphCount(), 1);
    // Everything else comes back as written.
    DiagDataObj expected = GoldenSettings();
    // Brings the expected record in line with what Read leaves out, so that the remaining fields
    // can be compared in one go.
    expected.m_IOWord0 = expected.m_IOWord1 = expected.m_Reserved = 0;
    expected.m_AkGraph = 1;
    DiagDataObj compare = target;
    // The golden record has no graphs, so the target's own one is removed from the copy before the
    // images are compared.
    compare.m_Graphs.ClearGraphs();
    std::vector<uint8_t> again = DiagramImage::Write(compare);
    std::vector<uint8_t> wanted = DiagramImage::Write(expected);
    EXPECT_EQ(again, wanted);

    // One byte short is refused outright, unlike out-of-range values, which are repaired.
    EXPECT_FALSE(DiagramImage::Read(image.data(), image.size() - 1, target));
}

TEST(DiagramImage, OutOfRangeSettingsAreRepairedOnRead)
{
    DiagDataObj bad = GoldenSettings();
    bad.m_Plot0.m_XCursor = 7;
    bad.m_Plot1.m_YCursor = 0xFFFFFFFF;
    bad.m_Plot0.m_Conversion = 200;
    // The fallback depends on the plot: 200 in plot 0 becomes 0, 9 in plot 1 becomes 8, the same
    // pair a default record holds.
    bad.m_Plot1.m_Conversion = 9;
    bad.m_Plot0.m_NumDigits = 1000;
    bad.m_Points = 0;
    bad.m_Hi.m_Mode = 17;
    bad.m_Hi.m_ListPos = 5000;
    // A logarithmic axis cannot start at -1. The axis is also made shown, since the closing loop
    // lets hidden axes other than index 0 hold any range.
    bad.m_Plot1.m_YAxes[3].m_Options = AchsenRec::kShown | AchsenRec::kLogarithmic;
    bad.m_Plot1.m_YAxes[3].m_Min = -1;
    // One digit is in range but too few for the default axes the repair sets.
    bad.m_Plot1.m_NumDigits = 1;
    std::vector<uint8_t> image = DiagramImage::Write(bad);
    DiagDataObj target;
    // Read still succeeds: bad values are replaced one by one and do not make the image fail.
    ASSERT_TRUE(DiagramImage::Read(image.data(), image.size(), target));
    EXPECT_EQ(target.m_Plot0.m_XCursor, 0u);
    EXPECT_EQ(target.m_Plot1.m_YCursor, 0u);
    EXPECT_EQ(target.m_Plot0.m_Conversion, 0);
    EXPECT_EQ(target.m_Plot1.m_Conversion, 8);
    EXPECT_EQ(target.m_Plot0.m_NumDigits, 3);
    EXPECT_EQ(target.m_Points, 200u);
    EXPECT_EQ(target.m_Hi.m_Mode, HiRec::kOff);
    EXPECT_EQ(target.m_Hi.m_ListPos, 0u);
    // The broken shown axis of plot 1 gets the default range by itself, shown
    // and logarithmic as before; every other axis keeps its own.
    EXPECT_TRUE(target.m_Plot1.m_YAxes[3].IsShown());
    EXPECT_TRUE(target.m_Plot1.m_YAxes[3].IsLog());
    EXPECT_EQ(target.m_Plot1.m_YAxes[3].m_Min, 1.0);
    EXPECT_EQ(target.m_Plot1.m_YAxes[3].m_Max, 10.0);
    EXPECT_EQ(target.m_Plot1.m_YAxes[0].m_Min, bad.m_Plot1.m_YAxes[0].m_Min);
    // 0.1 is not the default minimum of 1.0, so this shows that plot 0 kept its axes although its
    // cursor, conversion and digits were repaired.
    EXPECT_EQ(target.m_Plot0.m_YAxes[0].m_Min, 0.1);
    for (const PlotRec* p : {&target.m_Plot0, &target.m_Plot1}) {
        for (int i = 0; i < PlotRec::kAxes; ++i) {
            for (const AchsenRec* a : {&p->m_XAxes[i], &p->m_YAxes[i]}) {
                // Index 0 is checked even when hidden; the others matter only when shown.
                if (i == 0 || a->IsShown()) {
                    // The plot goes in with the axis. Plot 1 came in with a single digit, so its
                    // axes must pass together with the digit count it has after the repair.
                    EXPECT_TRUE(IsValidAxisRange(*p, *a));
                }
            }
        }
    }
}
