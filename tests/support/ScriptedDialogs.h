// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/KVModalRunner.h"
#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>

#include <deque>
#include <functional>
#include <vector>

/// Installed while it lives: every dialog a command runs modally gets the
/// next script, whose steps run one after the other at the dialog's idle
/// events inside its real modal loop. A step returns false to be called
/// again (waiting for something), true when it is done. The last step
/// usually presses a button that ends the run. A dialog that outlives its
/// steps by 20 seconds is cancelled and the test fails.
class ScriptedDialogs {
public:
    using Step = std::function<bool(wxDialog&)>;
    using Script = std::vector<Step>;

    explicit ScriptedDialogs(std::deque<Script> scripts)
        : m_Scripts(std::move(scripts))
    {
        KVModalRunner::Install([this](wxDialog& dialog) { return Run(dialog); });
    }
    ~ScriptedDialogs() { KVModalRunner::Install({}); }

    /// The codes the dialogs run so far ended with, in order.
    std::vector<int> m_Results;

    /// Presses the button id of dialog as a click does.
    static void Press(wxDialog& dialog, int id) { dialogtest::Press(dialog, id); }

private:
    int Run(wxDialog& dialog)
    {
        if (m_Scripts.empty()) {
            ADD_FAILURE() << "a dialog without a script: " << dialog.GetTitle().utf8_string();
            m_Results.push_back(wxID_CANCEL);
            return wxID_CANCEL;
        }
        std::deque<Step> steps(m_Scripts.front().begin(), m_Scripts.front().end());
        m_Scripts.pop_front();
        wxStopWatch watch;
        bool inStep = false; // a step that yields must not be run again meanwhile
        auto onIdle = [&](wxIdleEvent& event) {
            event.Skip();
            event.RequestMore();
            if (!dialog.IsModal() || inStep)
                return;
            if (watch.Time() > 20000) {
                ADD_FAILURE() << "a scripted dialog did not end: " << dialog.GetTitle().utf8_string();
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            if (steps.empty())
                return;
            inStep = true;
            const bool done = steps.front()(dialog);
            inStep = false;
            if (done)
                steps.pop_front();
        };
        dialog.Bind(wxEVT_IDLE, onIdle);
        const int result = dialog.ShowModal();
        dialog.Unbind(wxEVT_IDLE, onIdle);
        m_Results.push_back(result);
        return result;
    }

    std::deque<Script> m_Scripts;
};
