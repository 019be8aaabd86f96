// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVInteractiveSolverPanel.h"

#include "app/services/KVHelpController.h"
#include "dialogs/KVSolverThread.h"
#include "document/KVSolveResults.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "solver/SolverObj.h"
#include "view/TKVView.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/xrc/xmlres.h>

// Runs one solver step at a time on a worker and writes its result back into the editor. A button
// stores operator and operand, StartOperation collects the equations and starts the worker, and
// OnIdle notices its end, applies the result and releases the solver. A non-null m_Worker means
// that a step is running; until it is joined or stopped, m_Equations and m_Solver belong to it and
// the GUI thread must not touch them. OnSetCurrent and OnInsert work on the same list without a
// worker and therefore refuse to run during a step.
wxIMPLEMENT_CLASS(TKVInteractiveSolverPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(TKVInteractiveSolverPanel, wxPanel)
    EVT_IDLE(TKVInteractiveSolverPanel::OnIdle)
    EVT_CLOSE(TKVInteractiveSolverPanel::OnClose)
    EVT_BUTTON(wxID_HELP, TKVInteractiveSolverPanel::OnHelp)
    EVT_BUTTON(wxID_CANCEL, TKVInteractiveSolverPanel::OnBreak)
    EVT_BUTTON(XRCID("ID_BREAK"), TKVInteractiveSolverPanel::OnBreak)
    EVT_BUTTON(XRCID("ID_MULTIPLY"), TKVInteractiveSolverPanel::OnMultiply)
    EVT_BUTTON(XRCID("ID_DIVIDE"), TKVInteractiveSolverPanel::OnDivide)
    EVT_BUTTON(XRCID("ID_ADD"), TKVInteractiveSolverPanel::OnAdd)
    EVT_BUTTON(XRCID("ID_SUBTRACT"), TKVInteractiveSolverPanel::OnSubtract)
    EVT_BUTTON(XRCID("ID_OPTIMIZE"), TKVInteractiveSolverPanel::OnOptimize)
    EVT_BUTTON(XRCID("ID_SETCURRENT"), TKVInteractiveSolverPanel::OnSetCurrent)
    EVT_BUTTON(XRCID("ID_INSERT"), TKVInteractiveSolverPanel::OnInsert)
    EVT_BUTTON(XRCID("ID_SOLVE"), TKVInteractiveSolverPanel::OnSolve)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// While a step runs, each idle call waits this long at most for it: the
// window keeps answering at once, and idle calls do not spin.
constexpr int kIdleWaitMs = 10;

} // namespace

TKVInteractiveSolverPanel::TKVInteractiveSolverPanel(const InteractiveSolverData& data)
    : m_Data(data)
{
}

TKVInteractiveSolverPanel::~TKVInteractiveSolverPanel()
{
    // The worker refers to the solver and the equation list, both members, so it must have ended
    // before they are destroyed.
    StopStep();
}

void TKVInteractiveSolverPanel::Operate(char16_t op)
{
    m_Data.m_Operator = op;
    StartOperation(true);
}

void TKVInteractiveSolverPanel::OnMultiply(wxCommandEvent&)
{
    Operate(u'*');
}
void TKVInteractiveSolverPanel::OnDivide(wxCommandEvent&)
{
    Operate(u'/');
}
void TKVInteractiveSolverPanel::OnAdd(wxCommandEvent&)
{
    Operate(u'+');
}
void TKVInteractiveSolverPanel::OnSubtract(wxCommandEvent&)
{
    Operate(u'-');
}
void TKVInteractiveSolverPanel::OnSolve(wxCommandEvent&)
{
    Operate(u'=');
}

void TKVInteractiveSolverPanel::OnOptimize(wxCommandEvent&)
{
    // Adding 0 to both sides: only the solver's simplification changes them.
    m_Data.m_Operand = RVPStr(u"0");
    m_Data.m_Operator = u'+';
    // With false the operand "0" stays; true would replace it by the text of the expression box.
    StartOperation(false);
}

void TKVInteractiveSolverPanel::StartOperation(bool build)
{
    // A second step would replace the list and the solver under the running one.
    if (m_Worker || !m_Data.m_View)
        return;
    if (build)
        m_Data.m_Operand = KVSolveResults::InteractiveOperand(
            m_Data.m_Operator, m_ExpressionBox ? FromWxString(m_ExpressionBox->GetValue()) : RVPStr());
    m_Data.m_Equations = &m_Equations;
    // No searched label, no label lists, no protocol or trace.
    m_Solver = m_MakeSolver
        ? m_MakeSolver(&m_Equations, m_Data.m_Format)
        : std::make_unique<SolverObj>(&m_Equations, RVPStr(), RVPStr(), RVPStr(), 0, m_Data.m_Format, nullptr, nullptr);
    // A plain pointer to what m_Solver owns; it is set back to null wherever m_Solver is reset.
    m_Data.m_Solver = m_Solver.get();
    // Collected now, in the GUI thread: the worker works on this copy only.
    const bool collected = m_Data.m_View->CollectInteractiveEquations(m_Equations, *m_Solver);
    SolverObj& solver = *m_Solver;
    // The worker gets its own operand and operator: Operate and OnOptimize write m_Data before
    // StartOperation can refuse, so a click during a step changes those fields.
    const RVPStr operand = m_Data.m_Operand;
    const char16_t op = m_Data.m_Operator;
    // If collecting failed, the job returns false without running the solver step.
    m_Worker = KVSolverThread::Start(solver, [&solver, operand, op, collected] {
        return collected && TKVView::RunInteractiveSolverStep(solver, operand, op);
    });
    if (!m_Worker) {
        // A step that never ran is not written back.
        m_Solver.reset();
        m_Data.m_Solver = nullptr;
    }
}

void TKVInteractiveSolverPanel::OnIdle(wxIdleEvent& event)
{
    if (m_Worker && m_Worker->IsDone()) {
        // Joined first, so that the worker has finished with the list and the solver before the
        // result is read from them and the solver is freed.
        m_Worker->Join();
        delete m_Worker;
        m_Worker = nullptr;
        if (m_Data.m_View)
            m_Data.m_View->ApplyInteractiveSolverResult(m_Equations, m_Solver.get());
        m_Solver.reset();
        m_Data.m_Solver = nullptr;
    }
    const int breakId = XRCID("ID_BREAK");
    // During a step only the break button and Cancel can be used; without one everything but the
    // break button can. Cancel is never touched here, as it also closes the panel.
    for (wxWindow* child : GetChildren()) {
        if (child->GetId() == breakId)
            child->Enable(m_Worker != nullptr);
        else if (child->GetId() != wxID_CANCEL)
            child->Enable(m_Worker == nullptr);
    }
    if (m_Worker) {
        m_Worker->WaitDone(kIdleWaitMs);
        // Without this request no further idle event might come until the user does something, and
        // a finished step would stay unnoticed.
        event.RequestMore();
    }
    event.Skip();
}

void TKVInteractiveSolverPanel::StopStep()
{
    if (!m_Worker)
        return;
    // The thread is stopped and deleted before the solver is released, since its job holds a
    // reference to that solver.
    m_Worker->Stop();
    delete m_Worker;
    m_Worker = nullptr;
    m_Solver.reset();
    m_Data.m_Solver = nullptr;
}

void TKVInteractiveSolverPanel::OnBreak(wxCommandEvent& event)
{
    StopStep();
    // The break button shares this handler but leaves the panel open; only Cancel destroys it.
    if (event.GetId() == wxID_CANCEL)
        Destroy();
}

void TKVInteractiveSolverPanel::OnClose(wxCloseEvent& event)
{
    StopStep();
    // Skipped, so that the default handling of the close event still follows.
    event.Skip();
}

void TKVInteractiveSolverPanel::OnHelp(wxCommandEvent&)
{
    KVHelpController::Get().DisplayTopic(kHelpTopic);
}

void TKVInteractiveSolverPanel::CollectSelectedLines()
{
    TKVView* view = m_Data.m_View;
    if (!view)
        return;
    TKVEdit* editor = view->GetLastFocusedEditor();
    if (!editor)
        editor = view->GetMainEditor();
    // With false only the selected lines or the caret line are taken; the label lists pass true to
    // get every line.
    view->CollectFunctions(m_Equations, false, editor);
}

void TKVInteractiveSolverPanel::OnSetCurrent(wxCommandEvent&)
{
    // Collecting would overwrite the list that the worker is using.
    if (m_Worker)
        return;
    CollectSelectedLines();
    RVPStr shown;
    // When no equation can be taken, the shown text stays as it was.
    if (!KVSolveResults::TakeCurrentEquation(m_Equations, m_CurrentLabel, m_CurrentReplacement, shown))
        return;
    if (m_Equations.Count() > 1)
        m_Equations.Goto(1);
    if (auto* box = wxDynamicCast(FindWindow(XRCID("ID_CUREQUATION")), wxTextCtrl))
        box->SetValue(ToWxString(shown));
}

void TKVInteractiveSolverPanel::OnInsert(wxCommandEvent&)
{
    if (m_Worker || !m_Data.m_View)
        return;
    CollectSelectedLines();
    m_Data.m_Equations = &m_Equations;
    KVSolveResults::SubstituteCurrentEquation(m_Equations, m_CurrentLabel, m_CurrentReplacement);
    // No solver took part in the substitution, hence the null; the list alone carries the result.
    m_Data.m_View->ApplyInteractiveSolverResult(m_Equations, nullptr);
}
