// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "editor/TKVEditDlg.h"

#include <functional>
#include <memory>

class FunctionArrObj;
class KVSolverThread;
class NumListFormat;
class SolverObj;

/// TKVSolverDlg: the dialog in which one symbolic solve runs. It owns the
/// solver, runs each elimination step on a worker (KVSolverThread) so that
/// the window stays responsive, polls the worker on idle and writes into its
/// editor what each step did: the label eliminated or solved for, the rules
/// applied, the conditions and the errors. In single step the user advances
/// every step with OK; otherwise the steps follow each other at once. The
/// modal run ends with wxID_OK only when the searched label was solved for.
///
/// The solver works on the caller's equation list, a copy collected from an
/// editor before the dialog was made: the worker never reads a window.
class TKVSolverDlg : public TKVEditDlg {
public:
    static constexpr int kDialogId = 3001;
    /// Makes the solver; trace and protocol are the dialog's texts (trace
    /// null unless the solver debug setting is on).
    using SolverFactory = std::function<std::unique_ptr<SolverObj>(RVPStr* trace, RVPStr* protocol)>;

    /// A solve of equations (not owned; it must outlive the dialog) for
    /// solveFor with the label lists and the solver flags (SolverObj::Flags).
    TKVSolverDlg(FunctionArrObj* equations, const RVPStr& solveFor, const RVPStr& keep, const RVPStr& keepTogether,
                 int flags, const NumListFormat& format);
    /// The same with a solver of the caller's making.
    TKVSolverDlg(int flags, const SolverFactory& makeSolver);
    /// Stops a step that still runs.
    ~TKVSolverDlg() override;

    /// Loads the dialog, prepares the solver and, unless in single step,
    /// starts the first step. False when the resource cannot be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Applies a finished step (see the class comment).
    void OnIdleUpdate(wxIdleEvent& event) override;
    /// While a step runs only beeps; in single step starts the next step;
    /// else ends the run.
    void OnOK() override;
    /// Abandons a running step at once, then ends the run with wxID_CANCEL.
    void OnCancel() override;

    bool IsStepRunning() const { return m_thread != nullptr; }
    /// The button Enter presses: OK, or Cancel once a step has failed (the
    /// dialog can then only be cancelled). Escape always cancels.
    wxButton* DefaultButton() const;
    const SolverObj& Solver() const { return *m_solver; }

private:
    void StartStep();
    /// Stops and deletes a running step; its result is never read.
    void StopStep();
    void ApplyFinishedStep(bool stepResult);
    void CopyTraceToClipboard();
    void OnCloseWindow(wxCloseEvent& event);
    /// Enter and Escape, whichever window of the dialog has the focus.
    void OnCharHook(wxKeyEvent& event);
    /// Makes the default button the focused one, so that what Enter
    /// presses is the button that shows as the default.
    void FocusDefaultButton();

    /// Caret to the end of the editor's text, then text inserted there.
    void Append(const wxString& text);
    void Append(const RVPStr& text);
    /// The flat end of the editor's text.
    int TextEnd() const;
    /// Gives the text from start to the end the bold 12-point style of
    /// comment lines and puts the caret at the end.
    void MakeBold(int start);
    /// Appends the protocol's lines (" " + the translated line each) and
    /// empties the protocol.
    void AppendProtocol();
    void AppendConditions();

    int m_flags = 0;
    std::unique_ptr<SolverObj> m_solver;
    KVSolverThread* m_thread = nullptr; ///< the running step's worker, owned
    bool m_lastStepResult = true;
    RVPStr m_trace;
    RVPStr m_protocol;
    bool m_traceOn = false;

    wxDECLARE_EVENT_TABLE();
};
