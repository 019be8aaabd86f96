// SPDX-License-Identifier: GPL-3.0-or-later
// Enter and Escape in the solver dialog, typed as the user types them, in
// each of its states: Enter presses the default button, which has the
// focus; Escape cancels, stopping a running step first. Takes the focus of
// the display (the window tests hold it one at a time).
#include "tests/dialogs/SolverDlgFixture.h"
#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

using namespace solverdlgtest;

void Yield()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

// Idle passes until done() holds, for at most a few seconds.
bool Until(const std::function<bool()>& done)
{
    wxStopWatch watch;
    while (!done() && watch.Time() < 5000) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessIdle();
        wxMilliSleep(2);
    }
    return done();
}

class SolverDlgKeysTest : public testing::Test {
protected:
    static void SetUpTestSuite() { dialogtest::LoadResources(); }
    void SetUp() override
    {
        m_settings.m_solverDbgOut = 0;
        AppSettings::Register(&m_settings);
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        wxTheApp->ProcessIdle();
        AppSettings::Register(nullptr);
    }

    // The dialog shown with the keyboard focus, over a solver of its own.
    SolverDlgUnderTest* Show(const TKVSolverDlg::SolverFactory& make, int flags)
    {
        m_dialog = new SolverDlgUnderTest(flags, make);
        EXPECT_TRUE(m_dialog->Create(nullptr, TKVSolverDlg::kDialogId, "Solve functions"));
        m_dialog->Show();
        m_dialog->Raise();
        Yield();
        return m_dialog;
    }
    TKVSolverDlg::SolverFactory Plain(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> system,
                                      const char16_t* solveFor, const char16_t* keep, int flags)
    {
        m_list = System(system);
        return [this, solveFor, keep, flags](RVPStr* trace, RVPStr* protocol) {
            return std::make_unique<SolverObj>(&m_list, RVPStr(solveFor), RVPStr(keep), RVPStr(), flags,
                                               DefaultNumListFormat, trace, protocol);
        };
    }
    TKVSolverDlg::SolverFactory Endless()
    {
        m_list = System({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}});
        return [this](RVPStr* trace, RVPStr* protocol) {
            auto made = std::make_unique<EndlessSolver>(&m_list, RVPStr(u"x"), RVPStr(u"a"), RVPStr(), 0,
                                                        DefaultNumListFormat, trace, protocol);
            m_endless = made.get();
            return made;
        };
    }

    // The dialog in state: "waiting" for OK before the next single step, a
    // step "running", the run "finished" with the label solved, or a step
    // "failed".
    SolverDlgUnderTest* Reach(const std::string& state)
    {
        const int single = SolverObj::kSingleStep | SolverObj::kShowRules;
        if (state == "waiting")
            return Show(Plain({{u"[x]+[y]", u"3"}, {u"[x]-[y]", u"1"}}, u"[x]", u"", single), single);
        if (state == "running") {
            SolverDlgUnderTest* dialog = Show(Endless(), 0);
            EXPECT_TRUE(Until([this] { return m_endless && m_endless->m_entered; }));
            return dialog;
        }
        SolverDlgUnderTest* dialog = state == "finished"
            ? Show(Plain({{u"[x]", u"[y]+1"}, {u"[y]", u"2*[a]"}}, u"x", u"a", 0), 0)
            : Show(Plain({{u"[x]*0", u"1"}}, u"x", u"", 0), 0);
        EXPECT_TRUE(Until([dialog] { return !dialog->IsStepRunning(); }));
        Yield();
        return dialog;
    }

    AppSettings m_settings;
    FunctionArrObj m_list;
    EndlessSolver* m_endless = nullptr;
    SolverDlgUnderTest* m_dialog = nullptr;
};

TEST_F(SolverDlgKeysTest, EnterPressesTheFocusedDefaultButtonAndEscapeCancelsInEveryState)
{
    const struct Case {
        const char* state;
        int defaultButton; // the button that shows as the default and has the focus (0: none can)
        std::vector<int> afterEnter;
        const char16_t* shownAfterEnter; // in the dialog's text
    } cases[] = {
        {"waiting", wxID_OK, {}, u"Elimination in progress..."}, // the next step
        {"running", 0, {}, u""}, // only a beep
        {"finished", wxID_OK, {wxID_OK}, u""}, // ends solved
        {"failed", wxID_CANCEL, {wxID_CANCEL}, u""},
    };
    wxUIActionSimulator keys;
    for (const Case& c : cases) {
        for (int key : {WXK_RETURN, WXK_ESCAPE}) {
            const std::string what = std::string(c.state) + (key == WXK_RETURN ? " Enter" : " Escape");
            SolverDlgUnderTest* dialog = Reach(c.state);
            const bool running = dialog->IsStepRunning();
            if (c.defaultButton != 0) {
                wxWindow* button = dialog->FindWindow(c.defaultButton);
                EXPECT_EQ(static_cast<wxWindow*>(dialog->DefaultButton()), button) << what;
                EXPECT_EQ(dialog->GetDefaultItem(), button) << what;
                EXPECT_EQ(wxWindow::FindFocus(), button) << what;
                EXPECT_TRUE(button->IsEnabled()) << what;
            }
            keys.Char(key);
            if (key == WXK_ESCAPE) {
                EXPECT_TRUE(Until([dialog] { return !dialog->m_endings.empty(); })) << what;
                EXPECT_EQ(dialog->m_endings, std::vector<int>{wxID_CANCEL}) << what;
                EXPECT_FALSE(dialog->IsStepRunning()) << what;
                if (m_endless) {
                    EXPECT_TRUE(m_endless->m_releasedByStop) << what;
                }
            } else {
                const std::u16string shown = c.shownAfterEnter;
                Until(
                    [&] { return !dialog->m_endings.empty() || (!shown.empty() && Contains(dialog->Text(), shown)); });
                Yield();
                EXPECT_EQ(dialog->m_endings, c.afterEnter) << what;
                EXPECT_TRUE(Contains(dialog->Text(), shown)) << what << ": " << Narrow(dialog->Text());
                if (running) {
                    EXPECT_TRUE(dialog->IsStepRunning()) << what; // not stopped by Enter
                }
            }
            if (dialog->IsStepRunning() && m_endless == nullptr)
                Until([dialog] { return !dialog->IsStepRunning(); });
            dialog->Destroy(); // stops a step that still runs
            wxTheApp->ProcessIdle();
            m_dialog = nullptr;
            m_endless = nullptr;
        }
    }
}

} // namespace
