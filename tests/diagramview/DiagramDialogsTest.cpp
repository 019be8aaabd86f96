// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's dialogs on their records, each run modally under Xvfb
// and worked through its controls.
#include "app/services/AppSettings.h"
#include "app/services/GraphladenData.h"
#include "app/services/GraphspeichernData.h"
#include "app/services/KVFontDialog.h"
#include "diagram/DarstellungsData.h"
#include "diagram/GraphDataObj.h"
#include "diagram/LabelObj.h"
#include "diagramview/DialogFields.h"
#include "diagramview/GraphData.h"
#include "diagramview/TKVDarstellungDlg.h"
#include "diagramview/TKVFourierDlg.h"
#include "diagramview/TKVGraphDlg.h"
#include "diagramview/TKVGraphFileDlgs.h"
#include "diagramview/TKVLabelDlg.h"
#include "diagramview/TKVWerteDlg.h"
#include "editor/TKVEdit.h"
#include "resources/EmbeddedResources.h"
#include "tests/diagramview/GraphControlHost.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/DialogSupport.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>

#include <string>

namespace {

using D = DialogDriver;

// Settings whose number format uses the decimal comma and the semicolon.
class CommaSettings : public AppSettings {
protected:
    // The flag is ignored, so both kinds of request get the same pair and the number format does
    // not depend on the machine's locale.
    void CurrentSeparators(bool, wxString& decimal, wxString& list) const override
    {
        decimal = ",";
        list = ";";
    }
};

// Fixture for tests that work a modal dialog. A test queues steps with m_User.Then first and calls
// Run afterwards, because ShowModal blocks until a step closes the dialog. Steps are used up in
// the order in which dialogs open, one for each, including a dialog opened from within another. A
// missing or surplus step therefore shifts the ones that follow.
class DiagramDialogs : public testing::Test {
protected:
    // The dialogs are created from resources, so these must be loaded before the first Create.
    // Once for the suite is enough.
    static void SetUpTestSuite() { dialogtest::LoadResources(); }
    void SetUp() override
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "dialogs", wxPoint(0, 0), wxSize(400, 300));
        m_Frame->Show();
    }
    // Destroy only schedules a top-level window for deletion, so the yield lets pending events run
    // before the next test opens its own frame.
    void TearDown() override
    {
        m_Frame->Destroy();
        wxYield();
    }

    /// Creates the dialog under the frame and runs it modally.
    template <class Dialog, class Record>
    int Run(Record* record, int id = 3000)
    {
        // The dialog works on the caller's record through this pointer and lives only for this
        // call, so the record can be inspected as soon as Run returns.
        Dialog dialog(record);
        // ADD_FAILURE is used because ASSERT macros need a function returning void. The -1 matches
        // no button id the tests expect, so the caller's own check stops the test as well.
        if (!dialog.Create(m_Frame, id, "title")) {
            ADD_FAILURE() << "the dialog resource did not load";
            return -1;
        }
        return dialog.ShowModal();
    }

    // Reads a field back by the dialogs' own number rules, so that a test compares values and not
    // the way they are formatted.
    static double Number(const wxString& text) { return DialogNumbers().Read(text); }

    // Owned by wxWidgets: it goes through Destroy in TearDown and must not be deleted here.
    wxFrame* m_Frame = nullptr;
    DialogDriver m_User;
};

// ---- Label --------------------------------------------------------------------------

TEST_F(DiagramDialogs, LabelShowsItsFlagsAndEnablesTheShownFields)
{
    // Of the three "show" flags only the one for Y is set, so ID_YPOS is the one enabled field.
    // The others still show their stored values, as the 2.5 in the disabled X field proves.
    LabelObj label;
    label.m_Flags = LabelObj::kSecondPlot | LabelObj::kShowY;
    label.m_Label = u"two\r\nlines";
    label.m_XPos = 2.5;
    label.m_YPos = -4;
    m_User.Then([](wxDialog& d) {
        EXPECT_FALSE(D::Checked(d, "ID_SHOWLABEL"));
        EXPECT_FALSE(D::Checked(d, "ID_SHOWX"));
        EXPECT_TRUE(D::Checked(d, "ID_SHOWY"));
        for (const char* box : {"ID_FRAME", "ID_TRANSPARENT", "ID_ARROW"})
            EXPECT_FALSE(D::Checked(d, box)) << box;
        EXPECT_FALSE(D::Enabled(d, "ID_LABEL"));
        EXPECT_FALSE(D::Enabled(d, "ID_XPOS"));
        EXPECT_TRUE(D::Enabled(d, "ID_YPOS"));
        EXPECT_EQ(Number(D::Text(d, "ID_XPOS")), 2.5);
        // The control holds plain line feeds, so the record's "\r\n" arrives as "\n".
        EXPECT_EQ(D::Text(d, "ID_LABEL"), "two\nlines");
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVLabelDlg>(&label, 3017), wxID_OK);
    // kSecondPlot must come through OK unchanged although the step touches no box for it.
    // Rebuilding the flags from the boxes alone would lose it.
    EXPECT_EQ(label.m_Flags, static_cast<uint32_t>(LabelObj::kSecondPlot | LabelObj::kShowY));
    EXPECT_EQ(label.m_XPos, 2.5);
    EXPECT_EQ(label.m_YPos, -4);
    // OK stores the control's text, so even an unedited label comes back with "\n" in place of
    // "\r\n".
    EXPECT_EQ(std::u16string(label.m_Label.View()), u"two\nlines");
}

TEST_F(DiagramDialogs, LabelOkTakesEveryFieldAndCancelNone)
{
    LabelObj label;
    label.m_Flags = LabelObj::kShowX | LabelObj::kShowText;
    // Two steps for the two Run calls below, both on the same record: the first edits and cancels,
    // the second edits and confirms. The second would show any change that leaked from the
    // cancelled run.
    m_User
        .Then([](wxDialog& d) {
            D::Type(d, "ID_LABEL", "edited");
            D::Check(d, "ID_SHOWX", false); // disables the field at once, which keeps its text
            EXPECT_FALSE(D::Enabled(d, "ID_XPOS"));
            D::Type(d, "ID_XPOS", "7");
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) {
            D::Check(d, "ID_SHOWX", false);
            D::Type(d, "ID_XPOS", "7");
            D::Check(d, "ID_FRAME", true);
            D::Check(d, "ID_ARROW", true);
            D::Type(d, "ID_YPOS", "3m"); // a number with its unit suffix
            D::Press(d, wxID_OK);
        });
    const LabelObj before = label;
    ASSERT_EQ(Run<TKVLabelDlg>(&label), wxID_CANCEL);
    EXPECT_EQ(label.m_Flags, before.m_Flags);
    EXPECT_EQ(label.m_XPos, 0);
    EXPECT_EQ(std::u16string(label.m_Label.View()), u"");
    ASSERT_EQ(Run<TKVLabelDlg>(&label), wxID_OK);
    // From ShowX and ShowText, X is unchecked and frame and arrow are added, which leaves
    // ShowText, Frame and Arrow.
    EXPECT_EQ(label.m_Flags, static_cast<uint32_t>(LabelObj::kShowText | LabelObj::kFrame | LabelObj::kArrow));
    // A position is stored even when its box is unchecked and its field disabled.
    EXPECT_EQ(label.m_XPos, 7);
    // The suffix "m" scales by a thousandth: 3 * 0.001 = 0.003.
    EXPECT_DOUBLE_EQ(label.m_YPos, 0.003);
}

TEST_F(DiagramDialogs, LabelNumbersFollowTheUsersSeparators)
{
    // Register keeps a pointer to this local object, so it has to be withdrawn before the test
    // returns.
    CommaSettings settings;
    AppSettings::Register(&settings);
    LabelObj label;
    label.m_XPos = 0.25;
    wxString shown;
    m_User.Then([&shown](wxDialog& d) {
        shown = D::Text(d, "ID_XPOS");
        D::Type(d, "ID_YPOS", "1,5");
        D::Press(d, wxID_OK);
    });
    // The result is kept instead of asserted here: a failing ASSERT leaves the function at once
    // and would skip the Register(nullptr) below, leaving a pointer to a destroyed object for
    // later tests.
    const int result = Run<TKVLabelDlg>(&label);
    AppSettings::Register(nullptr);
    ASSERT_EQ(result, wxID_OK);
    // The field must show 0.25 with a comma. Together with the value check below, this shows that
    // writing and reading use the same separators.
    EXPECT_TRUE(shown.Contains(",") && !shown.Contains(".")) << shown;
    EXPECT_EQ(label.m_XPos, 0.25);
    EXPECT_EQ(label.m_YPos, 1.5);
}

TEST_F(DiagramDialogs, ALabelFontChosenIsWrittenAtOnce)
{
    LabelObj label;
    label.m_Font.m_size = 12;
    // The second step runs inside the first: pressing ID_FONT opens the font dialog, the second
    // step answers it, and only then does the first go on to press Cancel.
    m_User
        .Then([](wxDialog& d) {
            D::Press(d, "ID_FONT");
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) {
            static_cast<KVFontDialog&>(d).SizeControl()->SetValue(31);
            D::Press(d, wxID_OK);
        });
    ASSERT_EQ(Run<TKVLabelDlg>(&label), wxID_CANCEL);
    // The last title recorded belongs to the last dialog opened, which proves that the font dialog
    // came up and the second step worked on it.
    EXPECT_EQ(m_User.m_Titles.back(), "Label font");
    // The font was written when its own dialog ended with OK, so the label dialog's Cancel does
    // not bring back 12.
    EXPECT_EQ(label.m_Font.m_size, 31);
}

// ---- Graph --------------------------------------------------------------------------

TEST_F(DiagramDialogs, GraphStylesOpenAndComeBackAsTheBoxesSay)
{
    // One style as it is opened, the boxes it must check, an optional edit and the style stored by
    // OK. The low two bits choose marks (0), lines (1) or both (2), and 4 adds splines, so 6 is
    // both with splines. In style 7 the low bits are 3, which checks neither box, and 0 + 4 = 4 is
    // stored.
    struct Case {
        uint16_t style;
        bool marks, lines, splines;
        // Null means that the dialog is confirmed untouched, which tests the plain round trip.
        std::function<void(wxDialog&)> edit;
        uint16_t stored;
    };
    const Case cases[] = {
        {0, true, false, false, nullptr, 0},
        {1, false, true, false, nullptr, 1},
        {2, true, true, false, nullptr, 2},
        {6, true, true, true, nullptr, 6},
        {3, false, false, false, nullptr, 0}, // no such style: no box, stored as marked points
        {7, false, false, true, nullptr, 4},
        // Unchecking the lines disables the splines box, which is still stored.
        {5, false, true, true,
         [](wxDialog& d) {
             D::Check(d, "ID_GRAPHINTERPOLATE", false);
             EXPECT_FALSE(D::Enabled(d, "ID_GRAPHSPLINES"));
         },
         4},
        {2, true, true, false,
         [](wxDialog& d) {
             D::Check(d, "ID_MARKPOINTS", false);
             D::Check(d, "ID_GRAPHINTERPOLATE", false);
         },
         0},
    };
    for (const Case& c : cases) {
        GraphData data;
        data.m_Style = c.style;
        // Capturing the loop variable by reference works because the step runs within the Run call
        // of the same iteration.
        m_User.Then([&c](wxDialog& d) {
            EXPECT_EQ(D::Checked(d, "ID_MARKPOINTS"), c.marks) << c.style;
            EXPECT_EQ(D::Checked(d, "ID_GRAPHINTERPOLATE"), c.lines) << c.style;
            EXPECT_EQ(D::Checked(d, "ID_GRAPHSPLINES"), c.splines) << c.style;
            if (c.edit)
                c.edit(d);
            D::Press(d, wxID_OK);
        });
        ASSERT_EQ(Run<TKVGraphDlg>(&data), wxID_OK);
        EXPECT_EQ(data.m_Style, c.stored) << c.style;
    }
}

TEST_F(DiagramDialogs, GraphOptionsAxesAndTheEndings)
{
    // The record is carried through three runs. What the first stores is the starting point of the
    // second, so the order of the steps matters.
    GraphData data;
    data.m_Options = GraphDataObj::kOptLinked | GraphDataObj::kOptDiagram1;
    data.m_Symbol = 0x10;
    data.m_Name = u"f";
    data.m_YAxis1 = 3;
    m_User
        .Then([](wxDialog& d) {
            EXPECT_EQ(D::Text(d, "ID_GRAPHTEXT"), "f");
            EXPECT_TRUE(D::Checked(d, "ID_GRAPHSYMBOL"));
            EXPECT_TRUE(D::Checked(d, "ID_GRAPHDIAG1"));
            D::Check(d, "ID_GRAPHDIAG2", true);
            D::Check(d, "ID_GRAPHFETT", true);
            D::Check(d, "ID_GRAPHSYMBOL", false);
            D::Check(d, "ID_RAHMEN", true);
            D::Select(d, "ID_YAXIS1", 2);
            D::Press(d, wxID_YES); // "All"
        })
        .Then([](wxDialog& d) {
            D::Type(d, "ID_GRAPHTEXT", "renamed");
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) { D::Press(d, wxID_NO); });
    ASSERT_EQ(Run<TKVGraphDlg>(&data), wxID_YES);
    // kOptLinked has no part in the step and must survive, while the two options checked there are
    // added to the ones already set.
    EXPECT_EQ(data.m_Options,
              GraphDataObj::kOptLinked | GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2 |
                  GraphDataObj::kOptBold);
    // A set low bit means "no symbol": 0x10 opens with the box checked, and unchecking it gives
    // 0x11. The upper bits, which hold the 0x10, stay as they were.
    EXPECT_EQ(data.m_Symbol, 0x11);
    EXPECT_EQ(data.m_LegendFrame, 1);
    // The control ID_YAXIS1 belongs to m_YAxis0, as the controls count from 1 and the fields from
    // 0. The untouched m_YAxis1 keeps its 3.
    EXPECT_EQ(data.m_YAxis0, 2);
    EXPECT_EQ(data.m_YAxis1, 3);
    // Every ending stores the controls; the caller discards them on Cancel.
    ASSERT_EQ(Run<TKVGraphDlg>(&data), wxID_CANCEL);
    EXPECT_EQ(std::u16string(data.m_Name.View()), u"renamed");
    EXPECT_EQ(Run<TKVGraphDlg>(&data), wxID_NO);
}

TEST(GraphDialogSourceLine, KeepsTheTailOfWhatDoesNotFit)
{
    // One pixel per character.
    auto width = [](const wxString& s) { return static_cast<int>(s.length()); };
    // With a limit of 30 the 17 characters fit and stay whole. With 12, three go to the dots and
    // the last nine, "ser/b.grd", fill the rest. With 2 not even the dots fit, yet they are still
    // returned, so the result can be wider than the limit.
    EXPECT_EQ(TKVGraphDlg::FitSourceLine("In File :/a/b.grd", 30, width), "In File :/a/b.grd");
    EXPECT_EQ(TKVGraphDlg::FitSourceLine("In File :/home/user/b.grd", 12, width), "...ser/b.grd");
    EXPECT_EQ(TKVGraphDlg::FitSourceLine("abcdef", 2, width), "...");
}

// ---- Values -------------------------------------------------------------------------

TEST_F(DiagramDialogs, ValuesComeBackOnlyThroughOk)
{
    // The text uses "\r\n" and has no line break at its end. An unedited OK must give back exactly
    // this, so the editor may neither change the breaks nor add one.
    RVPStr text(u"0 1\r\n1 2\r\n2 4");
    m_User
        .Then([](wxDialog& d) {
            // The cast holds because the dialog open at this step is the one that Run creates.
            auto& values = static_cast<TKVWerteDlg&>(d);
            values.GetEditor()->InsertText(RVPStr(u"9 9\r\n"), false, true, false);
            D::Press(d, wxID_CANCEL);
        })
        .Then([](wxDialog& d) { D::Press(d, wxID_OK); })
        .Then([](wxDialog& d) {
            auto& values = static_cast<TKVWerteDlg&>(d);
            values.GetEditor()->InsertText(RVPStr(u"5 5\r\n"), false, true, false);
            D::Press(d, wxID_OK);
        });
    ASSERT_EQ(Run<TKVWerteDlg>(&text, 3015), wxID_CANCEL);
    EXPECT_EQ(std::u16string(text.View()), u"0 1\r\n1 2\r\n2 4");
    ASSERT_EQ(Run<TKVWerteDlg>(&text, 3015), wxID_OK);
    EXPECT_EQ(std::u16string(text.View()), u"0 1\r\n1 2\r\n2 4");
    ASSERT_EQ(Run<TKVWerteDlg>(&text, 3015), wxID_OK);
    EXPECT_EQ(std::u16string(text.View()), u"5 5\r\n0 1\r\n1 2\r\n2 4") << "typed at the caret, at the start";

    // Empty text must stay empty and not come back as a single blank line.
    RVPStr empty;
    m_User.Then([](wxDialog& d) { D::Press(d, wxID_OK); });
    ASSERT_EQ(Run<TKVWerteDlg>(&empty, 3015), wxID_OK);
    EXPECT_EQ(empty.Length(), 0);
}

// ---- Fourier ------------------------------------------------------------------------

TEST_F(DiagramDialogs, FourierOpensOnTheHelperVariableAndOkStepsOverTheOddHarmonics)
{
    // The number of harmonics is (End - Start) / Step, here (550 - 50) / 100 = 5, and Start is the
    // fundamental.
    FourierData data;
    data.m_Hi.m_Start = 50;
    data.m_Hi.m_End = 550;
    data.m_Hi.m_Step = 100;
    data.m_Hi.m_Label = u"square";
    m_User.Then([](wxDialog& d) {
        EXPECT_EQ(D::Text(d, "ID_FOUOBW"), "5");
        EXPECT_EQ(Number(D::Text(d, "ID_FOUTEXT")), 50);
        EXPECT_EQ(D::Text(d, "ID_FOUDESC"), "square");
        EXPECT_TRUE(D::Checked(d, "ID_SW10") && D::Checked(d, "ID_SW20") && D::Checked(d, "ID_SW32"));
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVFourierDlg>(&data, 3005), wxID_OK);
    // The value tells which choice of the third group was active: 0xF2 for ID_SW32, the one
    // checked on opening, and 0xF1 for ID_SW31 in the next test.
    EXPECT_EQ(data.m_Result, 0xF2u);
    // OK works the range out again from the two fields: Step is twice the fundamental, 2 * 50 =
    // 100, which gives 50, 150, 250 and so on, and End is 50 + 5 * 100 = 550.
    EXPECT_EQ(data.m_Hi.m_Start, 50);
    EXPECT_EQ(data.m_Hi.m_Step, 100);
    EXPECT_EQ(data.m_Hi.m_End, 550);
}

TEST_F(DiagramDialogs, FourierConvertsBetweenFrequencyAndPulseWidthAndCountAndSettlingTime)
{
    FourierData data;
    data.m_Hi.m_Start = 50;
    data.m_Hi.m_End = 1050;
    data.m_Hi.m_Step = 100; // 10 harmonics
    m_User.Then([](wxDialog& d) {
        // Each switch converts the number in the field, in place. The pulse width is half a
        // period: 1 / (2 * 50) = 0.01. Back from 0.02 the frequency is 1 / (2 * 0.02) = 25.
        D::Choose(d, "ID_SW11");
        EXPECT_DOUBLE_EQ(Number(D::Text(d, "ID_FOUTEXT")), 0.01);
        D::Type(d, "ID_FOUTEXT", "0.02");
        D::Choose(d, "ID_SW10");
        EXPECT_DOUBLE_EQ(Number(D::Text(d, "ID_FOUTEXT")), 25);
        D::Type(d, "ID_FOUTEXT", "50");
        // With a fundamental of 50 and 10 harmonics the settling time is 1 / (50 * 10) = 0.002.
        // The fundamental must therefore be typed back to 50 before this switch. Switching back
        // has to give a whole "10" without rounding residue.
        D::Choose(d, "ID_SW21");
        EXPECT_DOUBLE_EQ(Number(D::Text(d, "ID_FOUOBW")), 0.002);
        D::Choose(d, "ID_SW20");
        EXPECT_EQ(D::Text(d, "ID_FOUOBW"), "10");
        D::Choose(d, "ID_SW31");
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVFourierDlg>(&data, 3005), wxID_OK);
    EXPECT_EQ(data.m_Result, 0xF1u);
    EXPECT_EQ(data.m_Hi.m_Start, 50);
    EXPECT_EQ(data.m_Hi.m_Step, 100);
    // 50 + 10 * 100: the conversions back and forth leave the range where it began.
    EXPECT_EQ(data.m_Hi.m_End, 1050);
}

TEST_F(DiagramDialogs, FourierRefusesUnusableCountsAndFundamentals)
{
    // One opening range, the texts typed over it and the outcome. A count of 0 or 2000000 is
    // replaced by the maximum with a message and still gives a usable result. Half a harmonic or a
    // fundamental that is not positive gives result 0 without a message.
    struct Case {
        const char* what;
        double start, end, step;
        const char* count; // typed, or null
        const char* fundamental; // typed, or null
        bool message;
        uint32_t result;
    };
    const Case cases[] = {
        {"step 0 opens with 1 harmonic", 5, 50, 0, nullptr, nullptr, false, 0xF2},
        {"0 harmonics", 5, 50, 10, "0", nullptr, true, 0xF2},
        {"2000000 harmonics", 5, 50, 10, "2000000", nullptr, true, 0xF2},
        {"half a harmonic", 5, 50, 10, "0.5", nullptr, false, 0},
        {"fundamental 0", 5, 50, 10, nullptr, "0", false, 0},
        {"negative fundamental", 5, 50, 10, nullptr, "-3", false, 0},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so that the number of messages checked below starts at zero.
        RecordingMessages messages;
        FourierData data;
        data.m_Hi.m_Start = c.start;
        data.m_Hi.m_End = c.end;
        data.m_Hi.m_Step = c.step;
        uint32_t harmonicsShown = 0;
        m_User.Then([&](wxDialog& d) {
            harmonicsShown = static_cast<uint32_t>(Number(D::Text(d, "ID_FOUOBW")));
            if (c.count)
                D::Type(d, "ID_FOUOBW", c.count);
            if (c.fundamental)
                D::Type(d, "ID_FOUTEXT", c.fundamental);
            D::Press(d, wxID_OK);
        });
        // The dialog ends with wxID_OK even for refused input, so a caller has to look at m_Result
        // to tell whether the range can be used.
        ASSERT_EQ(Run<TKVFourierDlg>(&data), wxID_OK) << c.what;
        // With step 0 the count (End - Start) / Step cannot be computed, and the field opens with
        // 1 instead.
        if (!c.count && c.step == 0) {
            EXPECT_EQ(harmonicsShown, 1u) << c.what;
        }
        EXPECT_EQ(messages.m_Shown.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(messages.m_Shown[0].m_Text, "Too many harmonics, set to maximum") << c.what;
            // For fundamental 5 the step is 10, so End becomes 999999 * 10 + 5 = 9999995.
            EXPECT_EQ(data.m_Hi.m_End, 999999 * data.m_Hi.m_Step + data.m_Hi.m_Start) << c.what;
        }
        EXPECT_EQ(data.m_Result, c.result) << c.what;
        // Guards against a division by zero that would leave infinity or NaN in the record.
        EXPECT_TRUE(std::isfinite(data.m_Hi.m_Start)) << c.what;
    }
}

// ---- Graph files --------------------------------------------------------------------

TEST_F(DiagramDialogs, LoadSettingsComeBackAsTyped)
{
    // The opening values differ from what the step enters, so a field that OK fails to store is
    // noticed. In 0x7D the low two bits are 01, hence the mode 1 expected below.
    GraphladenData data;
    data.m_mode = 0x7D; // bits above 1 do not survive
    data.m_xValuesIncluded = false;
    data.m_decSeparator = ".";
    data.m_listSeparator = ",";
    m_User.Then([](wxDialog& d) {
        // The column field follows the box for x values at once, in both directions of the check:
        // disabled while it is off, enabled as soon as it is set.
        EXPECT_FALSE(D::Enabled(d, "ID_XCOLUMN"));
        D::Check(d, "ID_XVALUES", true);
        EXPECT_TRUE(D::Enabled(d, "ID_XCOLUMN"));
        wxDynamicCast(D::Control(d, "ID_XCOLUMN"), wxSpinCtrl)->SetValue(3);
        D::Type(d, "ID_GRAPHFILE", "/tmp/x.grd");
        D::Type(d, "ID_DEC_SEPARATOR", ",");
        D::Type(d, "ID_LIST_SEPARATOR", ";;");
        D::Check(d, "ID_TAB", false);
        D::Check(d, "ID_HEADER", true);
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVGraphladenDlg>(&data, 3008), wxID_OK);
    EXPECT_EQ(data.m_mode, 1);
    EXPECT_EQ(data.m_fileText, "/tmp/x.grd");
    EXPECT_EQ(data.m_decSeparator, ",");
    // The list separator is kept as typed, even with more than one character.
    EXPECT_EQ(data.m_listSeparator, ";;");
    EXPECT_FALSE(data.m_tabSeparator);
    // Neither the test nor the step sets this, so it is the record's own default passing through
    // the dialog.
    EXPECT_TRUE(data.m_spaceSeparator);
    EXPECT_TRUE(data.m_headerIncluded);
    EXPECT_TRUE(data.m_xValuesIncluded);
    EXPECT_EQ(data.m_xValuesColumn, 3);

    const GraphladenData kept = data;
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_GRAPHFILE", "/elsewhere");
        D::Press(d, wxID_CANCEL);
    });
    ASSERT_EQ(Run<TKVGraphladenDlg>(&data, 3008), wxID_CANCEL);
    EXPECT_EQ(data.m_fileText, kept.m_fileText);
}

TEST_F(DiagramDialogs, SaveFlagsAreRebuiltFromTheBoxes)
{
    // Grid and tab together make 6 and the other two boxes add 9, giving 15. The starting flags
    // 0x30 belong to none of the four boxes and are dropped, because the result is built from the
    // boxes alone.
    struct Case {
        long before;
        std::vector<const char*> checked;
        long after;
    };
    const Case cases[] = {
        {0x30, {"ID_GRAPHGRD", "ID_GRAPHTAB"}, 6},
        {0, {"ID_GRAPHGRD", "ID_GRAPHTAB", "ID_GRAPHING", "ID_GRAPHKOMMA"}, 15},
        {15, {}, 0},
    };
    for (const Case& c : cases) {
        GraphspeichernData data;
        data.m_flags = c.before;
        m_User.Then([&c](wxDialog& d) {
            // Each box is set explicitly, checked or not, so the outcome does not depend on how
            // the dialog opened. The search compares with a std::string because comparing two
            // const char* would compare addresses.
            for (const char* box : {"ID_GRAPHING", "ID_GRAPHGRD", "ID_GRAPHTAB", "ID_GRAPHKOMMA"})
                D::Check(d, box, std::find(c.checked.begin(), c.checked.end(), std::string(box)) != c.checked.end());
            D::Type(d, "ID_GRAPHFILE", "curve");
            D::Press(d, wxID_OK);
        });
        ASSERT_EQ(Run<TKVGraphspeichernDlg>(&data, 3009), wxID_OK);
        EXPECT_EQ(data.m_flags, c.after);
        EXPECT_EQ(data.m_fileName, "curve");
    }
}

TEST_F(DiagramDialogs, BrowseFillsTheFileFieldWithTheChosenGraphFile)
{
    // Stands in for the file dialogs: the answers are handed out in order, so the load dialog has
    // to run before the save dialog.
    RecordingMessages messages;
    messages.m_FileAnswers = {"/data/chosen.grd", "/data/saved.grd"};
    // One step serves both dialogs and tells them apart by the id given to Run, 3008 for loading
    // and 3009 for saving.
    auto browse = [](wxDialog& d) {
        D::Press(d, wxID_YES);
        EXPECT_EQ(D::Text(d, "ID_GRAPHFILE"), d.GetId() == 3008 ? "/data/chosen.grd" : "/data/saved.grd");
        D::Press(d, wxID_OK);
    };
    GraphladenData load;
    m_User.Then(browse);
    ASSERT_EQ(Run<TKVGraphladenDlg>(&load, 3008), wxID_OK);
    EXPECT_EQ(load.m_fileText, "/data/chosen.grd");
    GraphspeichernData save;
    m_User.Then(browse);
    ASSERT_EQ(Run<TKVGraphspeichernDlg>(&save, 3009), wxID_OK);
    EXPECT_EQ(save.m_fileName, "/data/saved.grd");

    ASSERT_EQ(messages.m_Files.size(), 2u);
    // Loading accepts existing files only, while saving asks before it overwrites one.
    EXPECT_EQ(messages.m_Files[0].m_Style, static_cast<long>(wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    EXPECT_EQ(messages.m_Files[1].m_Style, static_cast<long>(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(messages.m_Files[0].m_Wildcard.Contains("*.grd"));
}

// ---- Diagram properties ---------------------------------------------------------------

TEST_F(DiagramDialogs, PropertiesConversionEntries)
{
    // The list has no entry of its own for conversion 3, which shows as entry 2 and is stored as
    // 2. Higher values therefore sit one entry lower: 4 is entry 3 and 7 is entry 6, and storing
    // has to add the one back.
    struct Case {
        uint8_t conversion;
        int entry;
        uint8_t stored;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{2, 2, 2}, Case{3, 2, 2}, Case{4, 3, 4}, Case{7, 6, 7}}) {
        DarstellungsData data;
        data.m_Conversion = c.conversion;
        int shown = -1;
        m_User.Then([&shown](wxDialog& d) {
            shown = DialogFields(&d).Selection("ID_CONVERSION");
            D::Press(d, wxID_OK);
        });
        ASSERT_EQ(Run<TKVDarstellungDlg>(&data, 3003), wxID_OK);
        EXPECT_EQ(shown, c.entry) << int(c.conversion);
        EXPECT_EQ(data.m_Conversion, c.stored) << int(c.conversion);
    }
}

TEST_F(DiagramDialogs, PropertiesKeepEveryYAxisTypedIntoAndReadFormulas)
{
    // The low six bits of 0x7F3 are 110011, which is the 0x33 expected at the end.
    DarstellungsData data;
    data.m_PlotFlags = 0x7F3; // bits above 5 go
    data.m_FirstYAxis = 0;
    m_User.Then([](wxDialog& d) {
        // Axis 0 is the main axis: its visible box is checked and locked and it cannot move to the
        // right, but it alone of the axes visited here offers the conversion.
        EXPECT_TRUE(D::Checked(d, "ID_VISIBLEAXIS"));
        EXPECT_FALSE(D::Enabled(d, "ID_VISIBLEAXIS"));
        EXPECT_FALSE(D::Enabled(d, "ID_RIGHT"));
        EXPECT_TRUE(D::Enabled(d, "ID_CONVERSION"));
        // The same fields serve whichever axis is selected, so a change of selection has to store
        // the old axis before showing the new one. Without that, the entries for axis 2 would be
        // lost when 4 is selected.
        D::Select(d, "ID_AXISNUMBER", 2);
        EXPECT_TRUE(D::Enabled(d, "ID_VISIBLEAXIS"));
        EXPECT_TRUE(D::Enabled(d, "ID_RIGHT"));
        EXPECT_FALSE(D::Enabled(d, "ID_CONVERSION"));
        D::Type(d, "ID_Y1", "-2");
        D::Type(d, "ID_Y2", "2*3");
        D::Check(d, "ID_VISIBLEAXIS", true);
        D::Select(d, "ID_AXISNUMBER", 4);
        D::Type(d, "ID_Y1", "10");
        D::Type(d, "ID_Y2", "20");
        D::Check(d, "ID_RIGHT", true);
        D::Type(d, "ID_X1", "2*pi");
        D::Type(d, "ID_X2", "no number");
        D::Type(d, "ID_PUNKTE", "250.9");
        EXPECT_EQ(wxDynamicCast(D::Control(d, "ID_NUMDIGITS"), wxSpinCtrl)->GetMax(), 10);
        EXPECT_EQ(wxDynamicCast(D::Control(d, "ID_NUMDIGITS"), wxSpinCtrl)->GetMin(), 1);
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVDarstellungDlg>(&data, 3003), wxID_OK);
    EXPECT_EQ(data.m_YAxes[2].m_Min, -2);
    // The formula "2*3" is evaluated when the field is read.
    EXPECT_EQ(data.m_YAxes[2].m_Max, 6);
    EXPECT_TRUE(data.m_YAxes[2].IsShown());
    EXPECT_EQ(data.m_YAxes[4].m_Min, 10);
    EXPECT_EQ(data.m_YAxes[4].m_Max, 20);
    EXPECT_TRUE(data.m_YAxes[4].m_Options & AchsenRec::kOpposite);
    // The axis selected last is remembered in the record.
    EXPECT_EQ(data.m_YCursor, 4u);
    EXPECT_TRUE(data.m_YAxes[0].IsShown()) << "the main axis is always stored as shown";
    EXPECT_NEAR(data.m_XAxes[0].m_Min, 6.283185307, 1e-9);
    EXPECT_EQ(data.m_XAxes[0].m_Max, 0) << "a text that does not evaluate";
    // 250.9 is cut off, not rounded.
    EXPECT_EQ(data.m_Einst.m_Points, 250u);
    EXPECT_EQ(data.m_PlotFlags, 0x33);
}

TEST_F(DiagramDialogs, PropertiesPointCountAndHelperFields)
{
    // Counts above 2000000 become 2000001, one more than the largest count taken as it is. NaN
    // needs its own answer, 1, since converting it to an integer is undefined in C++.
    EXPECT_EQ(TKVDarstellungDlg::PointCount(1e7), 2000001u);
    EXPECT_EQ(TKVDarstellungDlg::PointCount(1), 1u);
    EXPECT_EQ(TKVDarstellungDlg::PointCount(2000000), 2000000u);
    EXPECT_EQ(TKVDarstellungDlg::PointCount(std::nan("")), 1u);

    DarstellungsData data;
    // In this mode the range fields are open and the parameter list is locked. Choosing
    // ID_HIMODE24 turns the helper variable off and locks all four fields.
    data.m_Einst.m_Hi.m_Mode = HiRec::kSumCounter;
    data.m_Einst.m_Hi.m_ParList = u"1.5,2";
    data.m_FirstPage = 3;
    m_User.Then([](wxDialog& d) {
        EXPECT_TRUE(D::Checked(d, "ID_HIMODE20"));
        EXPECT_TRUE(D::Enabled(d, "ID_HISTARTWERT"));
        EXPECT_FALSE(D::Enabled(d, "ID_PARAMETER"));
        D::Choose(d, "ID_HIMODE24");
        for (const char* field : {"ID_HISTARTWERT", "ID_HIENDWERT", "ID_HISCHRITTWEITE", "ID_PARAMETER"})
            EXPECT_FALSE(D::Enabled(d, field)) << field;
        D::Type(d, "ID_HISTARTWERT", "4");
        D::Type(d, "ID_HISCHRITTWEITE", "1/4");
        D::Press(d, wxID_OK);
    });
    ASSERT_EQ(Run<TKVDarstellungDlg>(&data, 3003), wxID_OK);
    EXPECT_EQ(data.m_Einst.m_Hi.m_Mode, HiRec::kOff);
    // Values in locked fields are still read on OK, formulas included: "1/4" becomes 0.25. The
    // list, which was not touched, keeps its text.
    EXPECT_EQ(data.m_Einst.m_Hi.m_Start, 4);
    EXPECT_EQ(data.m_Einst.m_Hi.m_Step, 0.25);
    EXPECT_EQ(std::u16string(data.m_Einst.m_Hi.m_ParList.Text()), u"1.5,2");
}

TEST_F(DiagramDialogs, PropertiesCancelKeepsTheRecord)
{
    DarstellungsData data;
    data.m_Title = u"kept";
    m_User.Then([](wxDialog& d) {
        D::Type(d, "ID_DIAGTEXT", "typed");
        D::Type(d, "ID_PUNKTE", "17");
        D::Press(d, wxID_CANCEL);
    });
    ASSERT_EQ(Run<TKVDarstellungDlg>(&data, 3003), wxID_CANCEL);
    EXPECT_EQ(std::u16string(data.m_Title.View()), u"kept");
    // The test never sets the point count, so 200 is the record's default and the typed 17 has
    // been discarded.
    EXPECT_EQ(data.m_Einst.m_Points, 200u);
}

} // namespace
