// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/KVSolverThread.h"

#include "solver/SolverObj.h"

#include <chrono>

// Runs a work function on a joinable thread and hands its result back through m_done. Start()
// creates and runs the worker; Entry() stores the result, then sets the flag and wakes WaitDone().
// The caller must join before deleting the object.
KVSolverThread::KVSolverThread(SolverObj& solver, std::function<bool()> work)
    : wxThread(wxTHREAD_JOINABLE)
    , m_solver(solver)
    , m_work(std::move(work))
{
}

KVSolverThread* KVSolverThread::Start(SolverObj& solver, std::function<bool()> work)
{
    auto* thread = new KVSolverThread(solver, std::move(work));
    if (thread->Create() != wxTHREAD_NO_ERROR) {
        delete thread; // never ran: a joinable thread object is ours to delete
        return nullptr;
    }
    thread->SetPriority(kPriority);
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        delete thread;
        return nullptr;
    }
    return thread;
}

void KVSolverThread::Stop()
{
    m_solver.RequestStop();
    Wait();
}

bool KVSolverThread::WaitDone(int milliseconds)
{
    std::unique_lock<std::mutex> lock(m_doneMutex);
    return m_doneChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return IsDone(); });
}

wxThread::ExitCode KVSolverThread::Entry()
{
    m_result = m_work();
    {
        // Setting the flag under the mutex keeps a waiter that has just found it false from
        // missing the notification.
        const std::lock_guard<std::mutex> lock(m_doneMutex);
        m_done.store(true, std::memory_order_release);
    }
    m_doneChanged.notify_all();
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(m_result ? 1 : 0));
}
