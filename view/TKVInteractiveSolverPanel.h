// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

class KVSolverThread;
class SolverObj;
class TKVView;
class wxComboBox;

/// InteractiveSolverData: what the interactive solver panel is built from
/// and what one operation works with.
struct InteractiveSolverData {
    char16_t m_Operator = 0; ///< '+', '-', '*', '/' or '=' (solve for the operand)
    RVPStr m_Operand;
    TKVView* m_View = nullptr;
    SolverObj* m_Solver = nullptr; ///< the running or finished step's solver (the panel owns it)
    FunctionArrObj* m_Equations = nullptr; ///< the list the step works on
    NumListFormat m_Format; ///< the document's number format for each new solver
};

/// TKVInteractiveSolverPanel: the side panel with which the user rewrites the
/// selected equations of an equations window step by step: multiply, divide,
/// add or subtract both sides by an expression, simplify ("Optimize") or
/// solve for it, each one operation of a solver on a worker; and substitute
/// one equation into the others ("Set", "Insert").
///
/// The lines are collected in the GUI thread when the operation starts, so
/// the worker never reads an editor, and the result goes back over the
/// editor's selected lines once the idle handler sees the worker done.
/// "Cancel" and the close button stop a running step through the solver's
/// stop code and discard its result.
class TKVInteractiveSolverPanel : public wxPanel {
public:
    static constexpr int kHelpTopic = 3018;

    /// Copies data; creates no window (the caller loads the resource
    /// "pnlInteractiveSolver" into the object).
    explicit TKVInteractiveSolverPanel(const InteractiveSolverData& data);
    /// Stops a running step (the frame closes).
    ~TKVInteractiveSolverPanel() override;

    /// Makes the solver of each operation over the panel's equation list
    /// with the document's number format.
    using SolverFactory =
        std::function<std::unique_ptr<SolverObj>(FunctionArrObj* equations, const NumListFormat& format)>;

    void SetExpressionBox(wxComboBox* box) { m_ExpressionBox = box; }
    /// Replaces the plain solver of each operation (a window test's solver
    /// that takes its time).
    void SetSolverFactory(SolverFactory factory) { m_MakeSolver = std::move(factory); }
    wxComboBox* GetExpressionBox() const { return m_ExpressionBox; }

    /// Starts one operation for the stored operator; with build the operand
    /// is made from the expression box.
    void StartOperation(bool build);
    bool IsStepRunning() const { return m_Worker != nullptr; }

    const InteractiveSolverData& Data() const { return m_Data; }
    const FunctionArrObj& Equations() const { return m_Equations; }
    const RVPStr& CurrentLabel() const { return m_CurrentLabel; }
    const RVPStr& CurrentReplacement() const { return m_CurrentReplacement; }

    void OnIdle(wxIdleEvent& event);

private:
    void OnClose(wxCloseEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnBreak(wxCommandEvent& event);
    void OnMultiply(wxCommandEvent& event);
    void OnDivide(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnSubtract(wxCommandEvent& event);
    void OnOptimize(wxCommandEvent& event);
    void OnSolve(wxCommandEvent& event);
    void OnSetCurrent(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void Operate(char16_t op);
    /// Stops and deletes a running step; its result is never applied.
    void StopStep();
    /// The lines of the last focused editor (or the main editor) into the
    /// list: the selected ones, or the caret line.
    void CollectSelectedLines();

    InteractiveSolverData m_Data;
    KVSolverThread* m_Worker = nullptr; ///< owned
    std::unique_ptr<SolverObj> m_Solver;
    FunctionArrObj m_Equations;
    RVPStr m_CurrentLabel;
    RVPStr m_CurrentReplacement;
    wxComboBox* m_ExpressionBox = nullptr;
    SolverFactory m_MakeSolver;

    wxDECLARE_CLASS(TKVInteractiveSolverPanel);
    wxDECLARE_EVENT_TABLE();
};
