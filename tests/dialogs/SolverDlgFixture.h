// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The solver dialog on equation lists of its own: the modal run's end is
// recorded instead of ending a loop; a solver whose step runs until it is
// stopped; equation lists from label and expression pairs.
#include "app/services/AppSettings.h"
#include "base/FunctionArrObj.h"
#include "dialogs/TKVSolverDlg.h"
#include "editor/TKVEdit.h"
#include "solver/SolverObj.h"
#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace solverdlgtest {

class SolverDlgUnderTest : public TKVSolverDlg {
public:
    using TKVSolverDlg::TKVSolverDlg;
    std::vector<int> m_endings;
    void EndModal(int code) override { m_endings.push_back(code); }

    void Press(int id) { dialogtest::Press(*this, id); }
    bool OkEnabled() { return FindWindow(wxID_OK)->IsEnabled(); }
    // Idle passes until no step runs (at most a few seconds).
    void Settle()
    {
        wxStopWatch watch;
        do {
            wxTheApp->ProcessIdle();
            wxMilliSleep(1);
        } while (IsStepRunning() && watch.Time() < 10000);
        wxTheApp->ProcessIdle();
    }
    std::u16string Text() { return std::u16string(GetEditor()->GetText().View()); }
};

// A step that goes on until the stop code is set, as a long elimination
// does: every loop of the solver ends once the code is set.
class EndlessSolver : public SolverObj {
public:
    using SolverObj::SolverObj;
    void AddTraceTag(std::u16string_view tag) override
    {
        SolverObj::AddTraceTag(tag);
        if (std::this_thread::get_id() == m_guiThread)
            return;
        m_entered = true;
        wxStopWatch watch;
        while (ErrorCode() == 0 && watch.Time() < 20000)
            wxMilliSleep(1);
        m_releasedByStop = ErrorCode() == kSolverStopped;
    }
    std::thread::id m_guiThread = std::this_thread::get_id();
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_releasedByStop{false};
};

inline FunctionArrObj System(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> entries)
{
    FunctionArrObj list;
    for (const auto& [label, expression] : entries) {
        list.Add();
        list.Current().EditLabel().AppendUnits(label.data(), static_cast<uint32_t>(label.size()));
        list.Current().m_expression.AppendUnits(expression.data(), static_cast<uint32_t>(expression.size()));
    }
    return list;
}

inline std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

inline bool Contains(const std::u16string& text, std::u16string_view part)
{
    return text.find(part) != std::u16string::npos;
}

} // namespace solverdlgtest
