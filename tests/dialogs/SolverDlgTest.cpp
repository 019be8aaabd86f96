// SPDX-License-Identifier: GPL-3.0-or-later
// The solver dialog on equation lists of its own: steps run on workers and
// are applied at idle; the modal run's end is recorded instead of ending a
// loop.
#include "app/services/AppSettings.h"
#include "base/FunctionArrObj.h"
#include "dialogs/KVSolverThread.h"
#include "dialogs/SolverErrorText.h"
#include "dialogs/TKVSolverDlg.h"
#include "editor/TKVEdit.h"
#include "solver/SolverObj.h"
#include "tests/dialogs/SolverDlgFixture.h"
#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/stopwatch.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace solverdlgtest;

// Runs the solver dialog with real worker threads and reads its text, its OK button and the
// recorded endings. A continuous run starts its first step when the dialog is created and shown, a
// single-step run waits for OK; Settle then passes idle time until the workers are done and their
// output is applied. For the stopping tests a solver that works until its stop code is set keeps a
// step running. Two further tests need no dialog: one checks the worker's timed wait, the other
// the text of each error code.
class SolverDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() { dialogtest::LoadResources(); }
    void SetUp() override
    {
        // With the setting at 0 a run leaves the clipboard alone; the clipboard test changes it
        // for each pass.
        m_settings.m_solverDbgOut = 0;
        AppSettings::Register(&m_settings);
    }
    void TearDown() override { AppSettings::Register(nullptr); }

    // A shown dialog over list; the caller destroys it.
    SolverDlgUnderTest* Make(FunctionArrObj& list, const char16_t* solveFor, const char16_t* keep, int flags)
    {
        // The dialog gets the address of list, so callers keep the list in scope until they have
        // destroyed the dialog. It is created with new because Destroy deletes it.
        auto* dialog =
            new SolverDlgUnderTest(&list, RVPStr(solveFor), RVPStr(keep), RVPStr(), flags, DefaultNumListFormat);
        EXPECT_TRUE(dialog->Create(nullptr, TKVSolverDlg::kDialogId, "Solve functions"));
        dialog->Show();
        return dialog;
    }

    AppSettings m_settings;
};

} // namespace

// An idle handler waits a little for the worker instead of spinning: the
// wait ends with the work, and gives up (false) while the work goes on.
TEST(KVSolverThread, WaitDoneEndsWithTheWork)
{
    // Start needs a solver, but the work below never touches it, so it can do without trace and
    // protocol texts.
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    // Holds the worker in its loop until the test lets it go, which makes both outcomes of the
    // wait certain and independent of the machine's speed.
    std::atomic<bool> release{false};
    KVSolverThread* worker = KVSolverThread::Start(solver, [&release] {
        while (!release.load())
            wxMilliSleep(1);
        return true;
    });
    ASSERT_NE(worker, nullptr);
    // The work cannot end yet, so this short wait has to run out and report false.
    EXPECT_FALSE(worker->WaitDone(20));
    EXPECT_FALSE(worker->IsDone());
    release = true;
    // The limit is generous for slow machines; the wait returns as soon as the work has ended.
    EXPECT_TRUE(worker->WaitDone(20000));
    EXPECT_TRUE(worker->IsDone());
    // The value returned by the work function.
    EXPECT_TRUE(worker->Result());
    // The thread is joined before its object is deleted, as it must not be running any more at
    // that point.
    worker->Join();
    delete worker;
}

TEST(SolverErrorText, EveryCodeHasItsText)
{
    // 208 lies between two known codes and still gets the general text with its number, just as
    // the far-off 1234 does.
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, ""},
        {200, "Memory overflow !"},
        {201, "Syntax error !"},
        {202, "Parenthesis error !"},
        {203, "Line too long !"},
        {204, "Overflow during elimination of constants !"},
        {205, "No square intermediate result !"},
        {206, "Couldn't solve for searched label !"},
        {207, "Division by zero during elimination of constants !"},
        {208, "Unknown error ! Index:208"},
        {209, "Cannot solve equations in function editor!\nSolve equations in equations window!"},
        {1234, "Unknown error ! Index:1234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SolverErrorText(c.code), wxString(c.text)) << c.code;
}

TEST_F(SolverDlgTest, AContinuousRunWritesEveryStepThenOkEndsSolved)
{
    // Putting [y] = 2*[a] into the first equation eliminates [y] and leaves [x] = 2*[a]+1; [a] is
    // the label to keep.
    FunctionArrObj list = System({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}});
    SolverDlgUnderTest* dialog = Make(list, u"x", u"a", SolverObj::kShowRules);
    // Without the single-step flag the first step is under way before any OK, and OK stays
    // disabled meanwhile.
    EXPECT_TRUE(dialog->IsStepRunning());
    EXPECT_FALSE(dialog->OkEnabled());
    // Finished steps are applied at idle time only, so the text is complete after this and not
    // before.
    dialog->Settle();
    EXPECT_FALSE(dialog->IsStepRunning());
    EXPECT_TRUE(dialog->OkEnabled());
    // The eliminated label, then the final solve's result lines.
    const std::u16string text = dialog->Text();
    EXPECT_TRUE(Contains(text, u"[y]\r\n")) << Narrow(text);
    EXPECT_TRUE(Contains(text, u"[x]=2*[a]+1")) << Narrow(text);
    EXPECT_TRUE(dialog->Solver().Solved());
    dialog->Press(wxID_OK);
    EXPECT_EQ(dialog->m_endings, std::vector<int>{wxID_OK});
    dialog->Destroy();
}

TEST_F(SolverDlgTest, SingleStepWaitsForOkBeforeEachStep)
{
    // The sum of both equations gives 2*[x] = 4, hence [x] = 2 in the last step.
    FunctionArrObj list = System({{u"[x]+[y]", u"3"}, {u"[x]-[y]", u"1"}});
    SolverDlgUnderTest* dialog = Make(list, u"[x]", u"", SolverObj::kSingleStep | SolverObj::kShowRules);
    EXPECT_FALSE(dialog->IsStepRunning());
    EXPECT_TRUE(dialog->OkEnabled());
    EXPECT_TRUE(Contains(dialog->Text(), u" Equations to solve:\r\n[x]+[y]=3\r\n[x]-[y]=1\r\n"))
        << Narrow(dialog->Text());
    // Idle time alone must not start a step in this mode.
    dialog->Settle();
    EXPECT_FALSE(Contains(dialog->Text(), u"Eliminated label")); // nothing ran without OK

    std::vector<std::u16string> shown;
    // Each OK either starts one step or, once solved, ends the dialog. The bound of 10 keeps a run
    // that never ends from hanging the test.
    for (int step = 0; step < 10 && dialog->m_endings.empty(); ++step) {
        dialog->Press(wxID_OK);
        // The press that ends the dialog starts no step, so there is nothing to wait for or to
        // record.
        if (!dialog->m_endings.empty())
            break;
        EXPECT_TRUE(dialog->IsStepRunning());
        dialog->Settle();
        EXPECT_TRUE(dialog->OkEnabled());
        shown.push_back(dialog->Text());
    }
    // At least one elimination and the final solve; the checks on the first and last texts depend
    // on it.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_TRUE(Contains(shown[0], u" Elimination in progress...\r\n Eliminated label [y] :")) << Narrow(shown[0]);
    EXPECT_FALSE(Contains(shown[0], u"Solved for"));
    EXPECT_TRUE(Contains(shown.back(), u" Solved for -> [x] :\r\n[x]=2\r\n")) << Narrow(shown.back());
    EXPECT_EQ(dialog->m_endings, std::vector<int>{wxID_OK});
    // The headings are comment lines in the bold 12-point style.
    TKVEdit* editor = dialog->GetEditor();
    FormatStrObj first;
    editor->GetLineText(0, first);
    // substr instead of an index: an empty line then fails the comparison and is not read past its
    // end.
    EXPECT_EQ(first.View().substr(0, 1), u" ");
    EXPECT_NE(first.View().find(u'\x0C'), std::u16string_view::npos) << Narrow(first.View());
    dialog->Destroy();
}

TEST_F(SolverDlgTest, AnErrorShowsItsTextAndTheIsolationHintAndOnlyCancelRemains)
{
    // Isolating [x] means dividing 1 by 0, which gives the division error.
    FunctionArrObj list = System({{u"[x]*0", u"1"}});
    SolverDlgUnderTest* dialog = Make(list, u"x", u"", 0);
    dialog->Settle();
    const std::u16string text = dialog->Text();
    EXPECT_TRUE(
        Contains(text, u" Division by zero during elimination of constants !\r\n Error during isolation of -> [x]"))
        << Narrow(text);
    EXPECT_FALSE(dialog->OkEnabled());
    dialog->Press(wxID_OK); // disabled in the window; the handler ends unsolved
    dialog->Press(wxID_CANCEL);
    ASSERT_FALSE(dialog->m_endings.empty());
    // Only the last ending is compared, because the press of OK before it may have recorded one
    // too.
    EXPECT_EQ(dialog->m_endings.back(), wxID_CANCEL);
    dialog->Destroy();
}

TEST_F(SolverDlgTest, CancelDuringALongStepStopsItAndNeverReadsItsResult)
{
    FunctionArrObj list = System({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}});
    // The dialog owns the solver; this pointer just watches it and is valid until the dialog is
    // destroyed.
    EndlessSolver* solver = nullptr;
    auto* dialog = new SolverDlgUnderTest(0, [&](RVPStr* trace, RVPStr* protocol) {
        auto made = std::make_unique<EndlessSolver>(&list, RVPStr(u"x"), RVPStr(u"a"), RVPStr(), 0,
                                                    DefaultNumListFormat, trace, protocol);
        // Taken before the return, which hands the ownership over to the dialog.
        solver = made.get();
        return made;
    });
    ASSERT_TRUE(dialog->Create(nullptr, TKVSolverDlg::kDialogId, "Solve functions"));
    dialog->Show();
    ASSERT_NE(solver, nullptr);
    wxStopWatch watch;
    // Waits without idle passes until the worker is inside the step; a Cancel sent earlier could
    // miss the case under test.
    while (!solver->m_entered && watch.Time() < 10000)
        wxMilliSleep(1);
    ASSERT_TRUE(solver->m_entered);
    const std::u16string before = dialog->Text();
    // An idle pass that meets an unfinished step must leave it running.
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(dialog->IsStepRunning());

    dialog->Press(wxID_CANCEL);
    // Checked without any further waiting: the step has to be over by the time the Cancel handler
    // returns.
    EXPECT_FALSE(dialog->IsStepRunning());
    // Tells a stop by the code from the solver's own time limit of 20 seconds, which would leave
    // this false.
    EXPECT_TRUE(solver->m_releasedByStop);
    EXPECT_EQ(dialog->m_endings, std::vector<int>{wxID_CANCEL});
    // Nothing of the abandoned step is shown, now or later.
    wxTheApp->ProcessIdle();
    // A result applied late, at this idle pass, would change the text.
    EXPECT_EQ(dialog->Text(), before);
    dialog->Destroy();
}

TEST_F(SolverDlgTest, TheCloseBoxDuringAStepStopsItAndEndsUnsolved)
{
    FunctionArrObj list = System({{u"[x]", u"[y]+1"}});
    EndlessSolver* solver = nullptr;
    auto* dialog = new SolverDlgUnderTest(0, [&](RVPStr* trace, RVPStr* protocol) {
        auto made = std::make_unique<EndlessSolver>(&list, RVPStr(u"x"), RVPStr(), RVPStr(), 0, DefaultNumListFormat,
                                                    trace, protocol);
        solver = made.get();
        return made;
    });
    ASSERT_TRUE(dialog->Create(nullptr, TKVSolverDlg::kDialogId, "Solve functions"));
    dialog->Show();
    wxStopWatch watch;
    while (!solver->m_entered && watch.Time() < 10000)
        wxMilliSleep(1);
    ASSERT_TRUE(solver->m_entered);
    // Goes through the window's close event instead of the Cancel button, with the same outcome
    // expected.
    dialog->Close();
    EXPECT_FALSE(dialog->IsStepRunning());
    EXPECT_TRUE(solver->m_releasedByStop);
    ASSERT_FALSE(dialog->m_endings.empty());
    EXPECT_EQ(dialog->m_endings.back(), wxID_CANCEL);
    dialog->Destroy();
    // Destroy puts off the deletion of a top-level window until idle time; this pass carries it
    // out while list still exists.
    wxTheApp->ProcessIdle();
}

TEST_F(SolverDlgTest, TheTraceGoesToTheClipboardOnlyWithTheDebugSetting)
{
    for (long debug : {0L, 1L}) {
        m_settings.m_solverDbgOut = debug;
        ASSERT_TRUE(wxTheClipboard->Open());
        // A known content to compare with afterwards. The clipboard takes ownership of the data
        // object, so it is not deleted here.
        wxTheClipboard->SetData(new wxTextDataObject("before"));
        // Closed again before the run, since the dialog has to open the clipboard itself to put
        // the trace there.
        wxTheClipboard->Close();
        FunctionArrObj list = System({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}});
        SolverDlgUnderTest* dialog = Make(list, u"x", u"a", 0);
        dialog->Settle();
        wxTextDataObject text;
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->GetData(text);
        wxTheClipboard->Close();
        if (debug) {
            // The tags of the elimination and the isolation, each with its seconds.
            EXPECT_TRUE(text.GetText().Contains(" EUF 0")) << text.GetText().utf8_string();
            EXPECT_TRUE(text.GetText().Contains(" ISO 0")) << text.GetText().utf8_string();
        } else {
            // With the setting off, the text placed before the run is still there.
            EXPECT_EQ(text.GetText(), "before");
        }
        dialog->Destroy();
    }
}
