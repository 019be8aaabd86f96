// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/KVSolverThread.h"

#include "solver/SolverObj.h"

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

wxThread::ExitCode KVSolverThread::Entry()
{
    m_result = m_work();
    m_done.store(true, std::memory_order_release);
    return reinterpret_cast<ExitCode>(static_cast<wxIntPtr>(m_result ? 1 : 0));
}
