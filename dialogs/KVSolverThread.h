// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/thread.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class SolverObj;

/// KVSolverThread: a joinable worker that runs one unit of solver work (an
/// elimination step, an interactive operation) on a solver object that the
/// GUI thread leaves alone until the work is done. The GUI thread polls
/// IsDone() (or waits a little for it with WaitDone()) and reads the solver
/// only afterwards.
///
/// Stopping is cooperative: Stop() sets the solver's stop code, which every
/// loop of the solver honours, then joins the worker; no thread is killed,
/// so no lock the worker holds stays taken.
class KVSolverThread : public wxThread {
public:
    static constexpr unsigned kPriority = 75;

    /// work runs on the worker; its result is Result() once IsDone().
    KVSolverThread(SolverObj& solver, std::function<bool()> work);

    /// A running worker over work at kPriority, or null when the system
    /// thread cannot be made (nothing ran then).
    static KVSolverThread* Start(SolverObj& solver, std::function<bool()> work);

    /// True once the work has returned.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    /// Waits at most milliseconds for the work to return; true once it has.
    /// Lets an idle handler poll without spinning and without holding the
    /// window up for long.
    bool WaitDone(int milliseconds);
    bool Result() const { return m_result; }

    /// Joins a worker whose work is done.
    void Join() { Wait(); }
    /// Asks the solver to stop and joins the worker; returns promptly since
    /// the solver ends every loop once its stop code is set.
    void Stop();

protected:
    ExitCode Entry() override;

private:
    SolverObj& m_solver;
    std::function<bool()> m_work;
    bool m_result = false;
    std::atomic<bool> m_done{false};
    std::mutex m_doneMutex;
    std::condition_variable m_doneChanged;
};
