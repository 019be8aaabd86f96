// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram properties command without windows: what its checks refuse and
// repair, how it brings the dialog back, and what it writes into a diagram.
#include "diagram/DiagramPropertiesCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds this by argument-dependent lookup and uses it to print messages in failed
// comparisons. It must therefore stay in the namespace of PropertiesMessage, outside the unnamed
// one below.
void PrintTo(const PropertiesMessage& m, std::ostream* out)
{
    *out << m.m_Caption << " " << m.m_CaptionNumber << ": " << m.m_Text << " " << m.m_TextNumber;
}

namespace {

// A diagram whose stored settings pass every check.
DiagDataObj Valid()
{
    DiagDataObj d;
    d.m_AutoMode = DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY;
    // Each Y axis gets a real range, since an empty one on a single axis is enough to be refused.
    for (AchsenRec& axis : d.m_Plot0.m_YAxes) {
        axis.m_Min = 0;
        axis.m_Max = 5;
    }
    d.m_Plot0.m_XAxes[0].m_Min = 0;
    d.m_Plot0.m_XAxes[0].m_Max = 10;
    return d;
}

// The numbers fill the %i of the caption and of the text; -1 stands where there is none to fill.
const PropertiesMessage kPoints{"Kalvora", -1, "Number of points must be between 2 and %i !", 2000000};
const PropertiesMessage kSteps{"Kalvora", -1, "Too many steps for 'Hi' !", -1};
const PropertiesMessage kXRange{"Kalvora", -1, "Invalid X range !", -1};

// Here the caption carries the number, so the message tells which Y axis was refused.
PropertiesMessage YAxis(int i, const char* text)
{
    return {"Y axis %i", i, text, -1};
}

// Writes only to the record being edited; the diagram the command was built from is not touched.
void SetHelper(DarstellungsData& r, int mode, double start, double end, double step)
{
    r.m_Einst.m_Hi.m_Mode = mode;
    r.m_Einst.m_Hi.m_Start = start;
    r.m_Einst.m_Hi.m_End = end;
    r.m_Einst.m_Hi.m_Step = step;
}

} // namespace

TEST(DiagramPropertiesChecks, EveryRefusalHasItsMessage)
{
    struct Case {
        const char* what;
        std::function<void(DarstellungsData&)> edit;
        std::vector<PropertiesMessage> expected;
    };
    const char* kLogOnly = "In logarithmic mode only positive values !";
    // From 0 to 1000 a step of 1 makes 1000 steps and is refused, while a step of 2 makes 500 and
    // passes. A step of -1 is refused even when counting from 10 down to 0. A step of 0 is refused
    // for a parameter but accepted for a variable and for a parameter list.
    const Case cases[] = {
        {"valid as stored", [](DarstellungsData&) {}, {}},
        {"1 point", [](DarstellungsData& r) { r.m_Einst.m_Points = 1; }, {kPoints}},
        {"2000001 points", [](DarstellungsData& r) { r.m_Einst.m_Points = 2000001; }, {kPoints}},
        {"2 points", [](DarstellungsData& r) { r.m_Einst.m_Points = 2; }, {}},
        {"2000000 points", [](DarstellungsData& r) { r.m_Einst.m_Points = 2000000; }, {}},
        {"sum counter, 1000 steps",
         [](DarstellungsData& r) { SetHelper(r, HiRec::kSumCounter, 0, 1000, 1); },
         {kSteps}},
        {"sum counter, 500 steps", [](DarstellungsData& r) { SetHelper(r, HiRec::kSumCounter, 0, 1000, 2); }, {}},
        {"sum counter, step -1 down",
         [](DarstellungsData& r) { SetHelper(r, HiRec::kSumCounter, 10, 0, -1); },
         {kSteps}},
        {"parameter, step -1 down", [](DarstellungsData& r) { SetHelper(r, HiRec::kParameter, 10, 0, -1); }, {kSteps}},
        {"Fourier, step -1 down",
         [](DarstellungsData& r) { SetHelper(r, HiRec::kFourierCounter, 10, 0, -1); },
         {kSteps}},
        {"parameter, step 0", [](DarstellungsData& r) { SetHelper(r, HiRec::kParameter, 0, 1, 0); }, {kSteps}},
        {"variable, step 0", [](DarstellungsData& r) { SetHelper(r, HiRec::kVariable, 0, 1, 0); }, {}},
        {"parameter list, step 0", [](DarstellungsData& r) { SetHelper(r, HiRec::kParameterList, 0, 9, 0); }, {}},
        {"equal calculation range", [](DarstellungsData& r) { r.m_Einst.m_CXMin = r.m_Einst.m_CXMax = 3; }, {kXRange}},
        {"typed negative log Y 3",
         [](DarstellungsData& r) {
             // This value is typed after the command was built, so it is refused although the Y
             // ranges are automatic. A stored one would be replaced silently.
             r.m_YAxes[3].m_Options |= AchsenRec::kLogarithmic;
             r.m_YAxes[3].m_Min = -1;
         },
         {YAxis(3, kLogOnly)}},
        {"empty Y 1 range",
         [](DarstellungsData& r) { r.m_YAxes[1].m_Max = r.m_YAxes[1].m_Min; },
         {YAxis(1, "Value range invalid !")}},
        {"empty X range",
         [](DarstellungsData& r) { r.m_XAxes[0].m_Max = r.m_XAxes[0].m_Min = 4; },
         {{"X axis", -1, "Value range invalid !", -1}}},
        {"range too fine for two digits",
         [](DarstellungsData& r) {
             // With two digits both 100 and 101 read as 1.0e2, so the range has no width left at
             // the precision that is shown.
             r.m_NumDigits = 2;
             r.m_YAxes[2].m_Min = 100;
             r.m_YAxes[2].m_Max = 101;
         },
         {YAxis(2, "Value range invalid !")}},
        {"every check fails, all in order",
         [](DarstellungsData& r) {
             // The checks do not stop at the first failure. Their messages come in a fixed order:
             // helper steps, points, calculation range, Y axes, X axis.
             SetHelper(r, HiRec::kSumCounter, 0, 1000, 0);
             r.m_Einst.m_Points = 0;
             r.m_Einst.m_CXMin = r.m_Einst.m_CXMax = 1;
             r.m_YAxes[4].m_Max = r.m_YAxes[4].m_Min;
             r.m_XAxes[0].m_Max = r.m_XAxes[0].m_Min;
         },
         {kSteps, kPoints, kXRange, YAxis(4, "Value range invalid !"), {"X axis", -1, "Value range invalid !", -1}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new command, because both the edit and the check can change the record.
        DiagramPropertiesCommand command(Valid(), 0, 0, 0);
        c.edit(command.Record());
        EXPECT_EQ(command.Check(true), c.expected) << c.what;
    }
}

TEST(DiagramPropertiesChecks, RepairsWhatCanBeRepairedInTheRecord)
{
    {
        DiagramPropertiesCommand command(Valid(), 0, 0, 0);
        // With a positive step the reversed limits are simply exchanged, which leaves ten steps
        // from 0 to 10.
        SetHelper(command.Record(), HiRec::kParameter, 10, 0, 1);
        // A reversed calculation range is exchanged as well; only equal limits are refused.
        command.Record().m_Einst.m_CXMin = 5;
        command.Record().m_Einst.m_CXMax = 2;
        command.Record().m_YAxes[2].m_Min = 7; // typed the wrong way round
        command.Record().m_YAxes[2].m_Max = 3;
        EXPECT_TRUE(command.Check(true).empty());
        // The repairs are made in the record itself, so the values are read back from there after
        // the check.
        const DarstellungsData& r = command.Record();
        EXPECT_EQ(r.m_Einst.m_Hi.m_Start, 0);
        EXPECT_EQ(r.m_Einst.m_Hi.m_End, 10);
        EXPECT_EQ(r.m_Einst.m_CXMin, 2);
        EXPECT_EQ(r.m_Einst.m_CXMax, 5);
        EXPECT_EQ(r.m_YAxes[2].m_Min, 3);
        EXPECT_EQ(r.m_YAxes[2].m_Max, 7);
        // Axis 2 was stored as 0 to 5 and now runs from 3 to 7. The X ranges were not edited, so
        // they stay automatic.
        EXPECT_FALSE(command.AutoY()) << "a changed Y range ends the automatic Y ranges";
        EXPECT_TRUE(command.AutoX());
    }
    {
        // A stored logarithmic axis below 0 becomes 1 to 10 silently while
        // the Y ranges are automatic; with them off it is refused.
        DiagDataObj stored = Valid();
        // The bad value is set before the command is built, which makes it a stored value and not
        // a typed one.
        stored.m_Plot0.m_YAxes[3].m_Options |= AchsenRec::kLogarithmic;
        stored.m_Plot0.m_YAxes[3].m_Min = -1;
        DiagramPropertiesCommand automatic(stored, 0, 0, 0);
        EXPECT_TRUE(automatic.Check(true).empty());
        EXPECT_EQ(automatic.Record().m_YAxes[3].m_Min, 1.0);
        EXPECT_EQ(automatic.Record().m_YAxes[3].m_Max, 10.0);
        // Drops the automatic Y bit. The first command was built before this and is not used
        // again.
        stored.m_AutoMode = DiagDataBaseObj::kAutoX;
        DiagramPropertiesCommand fixed(stored, 0, 0, 0);
        EXPECT_EQ(fixed.Check(false),
                  std::vector<PropertiesMessage>{YAxis(3, "In logarithmic mode only positive values !")});
    }
}

TEST(DiagramPropertiesChecks, TheDialogComesBackUntilTheValuesPass)
{
    // Typed values that fail: the dialog comes back on the same record.
    DiagramPropertiesCommand command(Valid(), 0, 0, 0);
    // Collects the point count found at each opening, which shows whether the dialog gets its
    // earlier input back.
    std::vector<uint32_t> pointsSeen;
    std::vector<PropertiesMessage> shown;
    // The first callback stands for the dialog: true confirms, false cancels, and no value means
    // it could not be shown. The second one receives the messages of a failed check.
    const bool applied = command.Run(
        [&](DarstellungsData& r) -> std::optional<bool> {
            pointsSeen.push_back(r.m_Einst.m_Points);
            // The first round types 1, which is refused, and the second types 50, which passes.
            r.m_Einst.m_Points = pointsSeen.size() == 1 ? 1 : 50;
            return true;
        },
        [&](const PropertiesMessage& m) { shown.push_back(m); });
    EXPECT_TRUE(applied);
    // 200 is the stored count and 1 the refused input. Had the record been reset between the
    // rounds, the second entry would be 200 again.
    EXPECT_EQ(pointsSeen, (std::vector<uint32_t>{200, 1}));
    EXPECT_EQ(shown, std::vector<PropertiesMessage>{kPoints});

    // Stored settings that fail bring it back after Cancel too, until they
    // are corrected; a Cancel on valid values ends the command unapplied.
    DiagDataObj stored = Valid();
    stored.m_Points = 1;
    DiagramPropertiesCommand broken(stored, 0, 0, 0);
    int runs = 0;
    shown.clear();
    const bool cancelled = broken.Run(
        [&](DarstellungsData& r) -> std::optional<bool> {
            // The first Cancel leaves the stored 1 in place, so a message follows and the dialog
            // returns. The second round sets 20 before it cancels, and that ends the command.
            if (++runs == 2)
                r.m_Einst.m_Points = 20; // the user corrects it, then cancels once more
            return false;
        },
        [&](const PropertiesMessage& m) { shown.push_back(m); });
    // The corrected value passes the check but is still not applied, because the last answer was
    // Cancel.
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(shown, std::vector<PropertiesMessage>{kPoints});

    // A dialog that cannot be shown ends the command, failing values or not.
    runs = 0;
    // The stored settings still fail here, so only the missing answer can end the loop. Without
    // that exit the dialog would be opened over and over.
    EXPECT_FALSE(DiagramPropertiesCommand(stored, 0, 0, 0)
                     .Run(
                         [&](DarstellungsData&) -> std::optional<bool> {
                             ++runs;
                             return std::nullopt;
                         },
                         [](const PropertiesMessage&) {}));
    EXPECT_EQ(runs, 1);
}

TEST(DiagramPropertiesChecks, ApplyWritesThePlotAndKeepsWhatTheDialogDoesNotOwn)
{
    DiagDataObj diagram = Valid();
    // The values set on plot 2 differ from what is expected later, except for the plot index,
    // which has to survive.
    diagram.m_Plot1.m_Conversion = PlotRec::kPlotOff;
    diagram.m_Plot1.m_PlotIndex = 1;
    diagram.m_Plot1.m_XCursor = 3;
    diagram.m_Plot1.m_SameXAndYScale = 1;

    // Unchanged ranges keep both automatic bits; plot 2 switched off shows
    // conversion 0 and is switched on by confirming.
    DiagramPropertiesCommand command(diagram, 1, 1, 2);
    // A reference into the command: edits made through it are what Check and Apply work on.
    DarstellungsData& r = command.Record();
    EXPECT_EQ(r.m_Conversion, PlotRec::kRealPart);
    EXPECT_EQ(r.m_FirstPage, 1);
    EXPECT_EQ(r.m_FirstYAxis, 2);
    r.m_Conversion = PlotRec::kPhase;
    r.m_Title = u"T";
    r.m_PostProc = true;
    r.m_PostProcTerm = u"2*y";
    r.m_Einst.m_Points = 77;
    r.m_FontTitle.m_size = 31;
    r.m_SameXAndYScale = false;
    // Apply comes only after a passed check, since the check may still repair the record.
    ASSERT_TRUE(command.Check(true).empty());
    // Takes the plot index again, so the record goes into the plot it was built from.
    command.Apply(diagram, 1);
    EXPECT_TRUE(diagram.HasSecondPlot());
    EXPECT_EQ(diagram.m_Plot1.m_Conversion, PlotRec::kPhase);
    EXPECT_EQ(diagram.m_Plot1.m_PlotIndex, 1);
    // Confirming resets the X cursor from 3 to 0, while the plot index above is kept.
    EXPECT_EQ(diagram.m_Plot1.m_XCursor, 0u);
    EXPECT_EQ(diagram.m_Plot1.m_SameXAndYScale, 0);
    EXPECT_EQ(std::u16string(diagram.m_Plot1.m_Title.Text()), u"T");
    EXPECT_EQ(diagram.m_Points, 77u);
    EXPECT_EQ(diagram.m_FontTitle.m_size, 31);
    // The switch goes into the settings and into the graph list, so that both agree.
    EXPECT_EQ(diagram.m_PostProc, 1);
    EXPECT_EQ(diagram.m_Graphs.m_PostProc, 1);
    EXPECT_EQ(std::u16string(diagram.m_PostProcTerm.Text()), u"2*y");
    // No axis range was edited, so neither automatic bit is lost.
    EXPECT_EQ(diagram.m_AutoMode, DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY);
    EXPECT_EQ(std::u16string(diagram.m_Plot0.m_Title.Text()), u"") << "the other plot stays";

    // A changed first X range switches the automatic X ranges off.
    DiagramPropertiesCommand zoomed(diagram, 0, 0, 0);
    // Built from the diagram just written. Plot 0 still has its X range of 0 to 10, so a maximum
    // of 4 counts as a change.
    zoomed.Record().m_XAxes[0].m_Max = 4;
    ASSERT_TRUE(zoomed.Check(true).empty());
    zoomed.Apply(diagram, 0);
    // Only the X bit goes; the Y ranges were left alone and remain automatic.
    EXPECT_EQ(diagram.m_AutoMode, static_cast<uint32_t>(DiagDataBaseObj::kAutoY));
    EXPECT_EQ(diagram.m_Plot0.m_XAxes[0].m_Max, 4);
}
