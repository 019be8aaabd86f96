// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVSolverDlg.h"

#include "app/services/AppSettings.h"
#include "dialogs/KVSolverThread.h"
#include "dialogs/SolverErrorText.h"
#include "editor/TKVEdit.h"
#include "solver/SolverObj.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/intl.h>
#include <wx/utils.h>

// Runs a symbolic solve one step at a time on a worker thread and logs each outcome in the
// dialog's editor. StartStep launches the worker, OnIdleUpdate polls it and passes its result to
// ApplyFinishedStep, which starts the next step itself in a continuous run and leaves that to OnOK
// in single step. The solver and the trace and protocol texts are shared with the worker, so the
// window reads them only while m_thread is null or once the worker has been joined or stopped.
wxBEGIN_EVENT_TABLE(TKVSolverDlg, TKVEditDlg)
    EVT_CLOSE(TKVSolverDlg::OnCloseWindow)
    EVT_CHAR_HOOK(TKVSolverDlg::OnCharHook)
wxEND_EVENT_TABLE()

namespace {

// Style code of comment lines as the solver's headings use it: bold at a
// size of its own.
constexpr char16_t kBoldSized = 113;
constexpr int kHeadingPoints = 12;

} // namespace

TKVSolverDlg::TKVSolverDlg(FunctionArrObj* equations, const RVPStr& solveFor, const RVPStr& keep,
                           const RVPStr& keepTogether, int flags, const NumListFormat& format)
    : TKVSolverDlg(flags, [=](RVPStr* trace, RVPStr* protocol) {
        return std::make_unique<SolverObj>(equations, solveFor, keep, keepTogether, flags, format, trace, protocol);
    })
{
}

TKVSolverDlg::TKVSolverDlg(int flags, const SolverFactory& makeSolver)
    : m_flags(flags)
    , m_traceOn(AppSettings::Get().m_solverDbgOut != 0)
{
    // Made in the body, not in the initializer list: m_trace and m_protocol are declared after
    // m_solver and would not be constructed yet.
    m_solver = makeSolver(m_traceOn ? &m_trace : nullptr, &m_protocol);
}

TKVSolverDlg::~TKVSolverDlg()
{
    // The worker runs on *m_solver, so it has to end before the members are destroyed.
    StopStep();
}

bool TKVSolverDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!TKVEditDlg::Create(parent, id, title))
        return false;
    m_solver->PrepareSolver();
    if (!(m_flags & SolverObj::kSingleStep)) {
        EnableButtons(false);
        StartStep();
        return true;
    }
    // Single step starts no worker here. m_lastStepResult begins as true, so the first OK goes on
    // to StartStep unless the solver is already solved or in error.
    Append(wxString(" "));
    const int start = TextEnd();
    Append(wxString(_("Equations to solve:")) + "\r\n");
    Append(m_solver->ResultText());
    MakeBold(start);
    AppendConditions();
    FocusDefaultButton();
    return true;
}

void TKVSolverDlg::StartStep()
{
    // Two workers would run on the same solver, so a second start is ignored.
    if (m_thread)
        return;
    if (m_flags & SolverObj::kSingleStep) {
        Append(wxString(" "));
        const int start = TextEnd();
        Append(wxString(_("Elimination in progress...")) + "\r\n");
        MakeBold(start);
    } else {
        m_editor->SetSelection(TextEnd(), TextEnd(), false);
    }
    SolverObj& solver = *m_solver;
    m_thread = KVSolverThread::Start(solver, [&solver] { return solver.EliminationStep(); });
    // Passing false keeps ApplyFinishedStep from calling StartStep again, which would recurse for
    // as long as no worker can be made.
    if (!m_thread)
        ApplyFinishedStep(false); // no worker: the run ends here
}

void TKVSolverDlg::StopStep()
{
    if (!m_thread)
        return;
    m_thread->Stop();
    delete m_thread;
    m_thread = nullptr;
    // Copied only after the stop, since the worker may write to m_trace until then.
    CopyTraceToClipboard();
}

void TKVSolverDlg::OnIdleUpdate(wxIdleEvent& event)
{
    TKVEditDlg::OnIdleUpdate(event);
    if (!m_thread)
        return;
    // Without this, idle events would cease when no input arrives, and a finished step would go
    // unnoticed until the next one.
    event.RequestMore();
    // Waits a little rather than spinning through idle calls while the step
    // runs (the worker needs the processor more than the window does).
    if (!m_thread->WaitDone(10))
        return;
    m_thread->Join();
    const bool stepResult = m_thread->Result();
    delete m_thread;
    // Cleared before ApplyFinishedStep, because StartStep returns at once while m_thread is set
    // and DefaultButton would not look at the error code.
    m_thread = nullptr;
    CopyTraceToClipboard();
    ApplyFinishedStep(stepResult);
}

void TKVSolverDlg::ApplyFinishedStep(bool stepResult)
{
    m_lastStepResult = stepResult;
    const SolverObj& solver = *m_solver;
    // An error outranks stepResult: it ends the run in both modes, and no further step is started.
    if (solver.ErrorCode() != 0) {
        Append(wxString(" "));
        const int start = TextEnd();
        Append(SolverErrorText(solver.ErrorCode()));
        MakeBold(start);
        wxBell();
        Append(wxString("\r\n "));
        const std::u16string_view result = solver.ResultText().View();
        if (result.empty() || result[0] != u'\r') {
            const int hint = TextEnd();
            Append(wxString(_("Error during isolation of ")));
            Append(solver.ResultText());
            MakeBold(hint);
        }
        AppendConditions();
        EnableButtons(false);
        FocusDefaultButton();
        return;
    }
    if (m_flags & SolverObj::kSingleStep) {
        EnableButtons(true);
        FocusDefaultButton();
        Append(wxString(" "));
        const int start = TextEnd();
        // The order of the tests matters: an empty result text wins over Solved, and Solved over
        // stepResult. If none holds, the result text is logged without a heading.
        if (solver.ResultText().IsEmpty())
            Append(wxString(_("No label to eliminate in this equation !")) + "\r\n");
        else if (solver.Solved())
            Append(wxString(_("Solved for ")));
        else if (stepResult)
            Append(wxString(_("Eliminated label ")));
        Append(solver.ResultText());
        MakeBold(start);
        AppendProtocol();
        AppendConditions();
        return;
    }
    if (stepResult) {
        // Everything is logged before StartStep, because the next worker changes the solver and
        // adds to the protocol that AppendProtocol has just emptied.
        Append(solver.ResultText());
        AppendProtocol();
        StartStep();
        return;
    }
    // Reached only in a continuous run whose last step returned false without an error. OK then
    // ends the dialog, with a result that depends on Solved.
    AppendConditions();
    EnableButtons(true);
    FocusDefaultButton();
    wxBell();
}

void TKVSolverDlg::OnOK()
{
    if (m_thread) {
        wxBell();
        return;
    }
    EnableButtons(false);
    const SolverObj& solver = *m_solver;
    // Another step needs a previous one that returned true. After a step that returned false, OK
    // falls through to EndModal and gives wxID_CANCEL unless the solver has solved.
    if ((m_flags & SolverObj::kSingleStep) && m_lastStepResult && !solver.Solved() && solver.ErrorCode() == 0) {
        StartStep();
        return;
    }
    EndModal(solver.Solved() ? wxID_OK : wxID_CANCEL);
}

void TKVSolverDlg::OnCancel()
{
    StopStep();
    TKVEditDlg::OnCancel();
}

void TKVSolverDlg::OnCloseWindow(wxCloseEvent& event)
{
    StopStep();
    event.Skip(); // the dialog's own closing ends the run with wxID_CANCEL
}

wxButton* TKVSolverDlg::DefaultButton() const
{
    // m_thread is tested first so that the error code is not read while a worker may be setting
    // it.
    return !m_thread && m_solver->ErrorCode() != 0 ? m_cancelButton : m_okButton;
}

void TKVSolverDlg::FocusDefaultButton()
{
    wxButton* button = DefaultButton();
    if (!button)
        return;
    SetDefaultItem(button);
    button->SetFocus();
}

// The hook sees keys before the focused control does, so a plain Enter never reaches the editor.
// With a modifier, as in Shift+Enter, the key is passed on.
void TKVSolverDlg::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && !event.HasAnyModifiers()) {
        OnCancel(); // stops a running step first
        return;
    }
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers()) {
        // While a step runs OK only beeps, as its button would.
        if (DefaultButton() == m_cancelButton)
            OnCancel();
        else
            OnOK();
        return;
    }
    event.Skip();
}

void TKVSolverDlg::CopyTraceToClipboard()
{
    if (!m_traceOn || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(ToWxString(m_trace)));
    wxTheClipboard->Close();
}

int TKVSolverDlg::TextEnd() const
{
    return m_editor->GetTextLength();
}

void TKVSolverDlg::Append(const RVPStr& text)
{
    m_editor->SetSelection(TextEnd(), TextEnd(), false);
    if (!text.IsEmpty())
        m_editor->InsertText(text, true, false, false);
}

void TKVSolverDlg::Append(const wxString& text)
{
    Append(FromWxString(text));
}

void TKVSolverDlg::MakeBold(int start)
{
    m_editor->SetSelection(start, TextEnd(), false);
    m_editor->ApplyStyleToSelection(kBoldSized, kHeadingPoints);
    m_editor->SetSelection(TextEnd(), TextEnd(), true);
}

void TKVSolverDlg::AppendProtocol()
{
    // Every line ends with a line break; the empty rest after the last is
    // no line.
    const std::u16string_view protocol = m_protocol.View();
    size_t pos = 0;
    // For "A\r\n\r\nB\r\n" the first pass takes "A" and moves pos to 3, the second finds an empty
    // line and moves it to 5, and the third takes "B" and ends at 8, the size.
    while (pos < protocol.size()) {
        size_t end = protocol.find(u"\r\n", pos);
        if (end == std::u16string_view::npos)
            break;
        const std::u16string_view line = protocol.substr(pos, end - pos);
        pos = end + 2;
        if (line.empty())
            continue;
        RVPStr raw;
        raw.AppendUnits(line.data(), static_cast<uint32_t>(line.size()));
        Append(" " + wxGetTranslation(ToWxString(raw)) + "\r\n");
    }
    // Emptied only after the loop, as the view points into this text.
    m_protocol = RVPStr();
}

void TKVSolverDlg::AppendConditions()
{
    if (m_flags & SolverObj::kShowRules)
        Append(m_solver->Conditions());
}
