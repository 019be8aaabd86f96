// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVBerechnenDlg.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "diagram/DiagDataObj.h"
#include "diagram/TKVFunktionCalc.h"
#include "diagramview/KVGraphCalcTarget.h"

#include <wx/msgdlg.h>

#include <algorithm>

namespace {

// Runs a calculation step by step and keeps the progress dialog responsive between the steps.
// SetCalculation builds the calculation from the request, then Calculate repeats Step, reports
// progress and stores each pass as it ends; Finish stores the last one and turns the error record
// into the return code. Refusal, abort and Finish clear the request, so SetCalculation must be
// called again before another run.
constexpr int kOk = 5100;
constexpr int kCancel = 5101;
// Besides every tenth, the dialog looks at its events this often, so Abort
// answers at once even when single evaluations are slow.
constexpr auto kYieldInterval = std::chrono::milliseconds(100);
// The clock is read only every so many steps: reading it costs about as
// much as a short evaluation.
constexpr unsigned kClockEvery = 32;

wxString ParameterText(int pass)
{
    return wxString::Format(_("Value calculation - parameter %i"), pass);
}

} // namespace

TKVBerechnenDlg::TKVBerechnenDlg(wxWindow* parent, int id, const wxString& title, ParserObj& evaluator)
    : wxProgressDialog(title, wxString(' ', 60), TKVFunktionCalc::GetProgressRange(), parent,
                       wxPD_CAN_ABORT | wxPD_APP_MODAL)
    , m_Evaluator(evaluator)
{
    SetId(id);
    Centre(wxBOTH);
    m_PassName.Unwatch();
}

TKVBerechnenDlg::~TKVBerechnenDlg() = default;

void TKVBerechnenDlg::SetCalculation(BerechnenData* request)
{
    m_Request = request;
    // The calculation is built on m_CalcData, so it is released first. If the request is null or
    // has no diagram, both stay empty and Calculate returns 5101.
    m_Calc.reset();
    m_CalcData.reset();
    if (!request || !request->m_Diagram)
        return;
    // The error pointer leads into the caller's request, where Finish reads the code and the
    // caller can still see it after the run.
    m_CalcData = std::make_unique<TKVFunktionCalcData>(&request->m_Error);
    m_CalcData->m_FunctionName = request->m_FunctionName.View();
    m_CalcData->m_SourceGraph = request->m_SourceGraph;
    m_CalcData->m_UsedEntries = request->m_UsedEntries;
    m_CalcData->m_Target = &request->m_Diagram->CalcData();
    m_Calc = std::make_unique<TKVFunktionCalc>(m_Evaluator, *m_CalcData);

    wxString text;
    switch (m_Calc->HiMode()) {
    case HiRec::kFourierCounter:
        text = _("Calculate coefficients");
        break;
    case HiRec::kParameter:
    case HiRec::kParameterList:
        text = ParameterText(m_Calc->PassCounter());
        break;
    case HiRec::kSumCounter:
        text = _("Value calculation with summing");
        break;
    default:
        text = _("Value calculation");
        break;
    }
    Report(0, &text);
}

bool TKVBerechnenDlg::Report(int progress, const wxString* message)
{
    // The toolkit's dialog ends itself at its maximum; the last tenth is
    // reached only by finishing.
    m_ShownProgress = std::clamp(progress, 0, TKVFunktionCalc::GetProgressRange() - 1);
    m_LastUpdate = std::chrono::steady_clock::now();
    // An empty message leaves the text shown so far unchanged.
    return Update(m_ShownProgress, message ? *message : wxString());
}

int TKVBerechnenDlg::Calculate()
{
    if (!m_Request || !m_Calc)
        return kCancel;
    if (m_Calc->IsRefused()) {
        KVMessageBox(wxGetTranslation(ToWxString(m_Calc->RefusalMessage())), "Kalvora", wxOK | wxICON_EXCLAMATION,
                     this);
        // Without a request, a repeated Calculate returns 5101 at once and does not show the
        // message again.
        m_Request = nullptr;
        return kCancel;
    }
    // A calculation with nothing left to do counts as completed, and no graph is stored.
    if (m_Calc->IsFinished())
        return kOk;

    bool goOn = true;
    bool passStored = false;
    unsigned sinceClock = 0;
    bool more = true;
    while (more) {
        // Pass, phase and progress are noted before the step, because comparing them afterwards is
        // how the loop learns what the step ended.
        const int pass = m_Calc->PassCounter();
        const bool fourier = m_Calc->InFourierPhase();
        const int progress = m_Calc->GetProgress();
        more = m_Calc->Step();
        passStored = m_Calc->PassCounter() != pass;
        if (passStored) {
            m_Calc->GetResultCaption(m_PassName);
            // Stores the finished pass before the next Step goes on with the new one. The name was
            // fetched just above, so StoreResult must not fetch it again.
            StoreResult(true);
            const wxString text = ParameterText(m_Calc->PassCounter());
            goOn = Report(m_Calc->GetProgress(), &text);
        } else if (m_Calc->InFourierPhase() != fourier) {
            const wxString text = _("Value calculation");
            goOn = Report(m_Calc->GetProgress(), &text);
        } else if (m_Calc->GetProgress() != progress) {
            goOn = Report(m_Calc->GetProgress(), nullptr);
        } else if (++sinceClock >= kClockEvery) {
            // Only steps without other news are counted, so the clock is read at every 32nd of
            // them. The dialog is then updated with its old progress if 100 ms have passed, which
            // lets it notice Abort.
            sinceClock = 0;
            if (std::chrono::steady_clock::now() - m_LastUpdate >= kYieldInterval)
                goOn = Report(m_ShownProgress, nullptr);
        }
        if (!goOn) {
            m_Calc->Stop();
            // A pass that just ended is stored already; store it only once.
            if (!passStored)
                StoreResult(false);
            // The points of an aborted pass have been stored by now, yet the result is still 5101.
            m_Request = nullptr;
            return kCancel;
        }
        if (m_Calc->IsFinished())
            return Finish();
    }
    return Finish();
}

int TKVBerechnenDlg::Finish()
{
    // Storing comes before the error check, so the points reached before an error still become a
    // graph. StoreResult also needs m_Request, which is cleared only after the code is read.
    StoreResult(false);
    const int result = m_Request->m_Error.m_code != 0 ? kCancel : kOk;
    m_Request = nullptr;
    return result;
}

void TKVBerechnenDlg::StoreResult(bool captioned)
{
    RVPStr& name = m_PassName;
    if (!captioned)
        m_Calc->GetResultCaption(name);
    // With a point index of 0 or 1 nothing is stored, and the user is asked nothing.
    if (m_Calc->PointIndex() < 2)
        return;
    const AppSettings& settings = AppSettings::Get();
    // Sets up the result graph with its name and the user's default symbol, options and style; the
    // replace and add calls below rely on it.
    m_Calc->SetResultGraph(name, static_cast<int16_t>(settings.m_graphSymb), static_cast<uint16_t>(settings.m_graphOpt),
                           static_cast<int16_t>(settings.m_graphDarst));
    GraphManagerObj& graphs = m_Request->m_Diagram->CalcData().m_Graphs;
    if (m_Request->m_ReplaceGraph) {
        // The graph the name search finds, also among duplicate names.
        const int number = graphs.FindGraphIndex(name.Buffer());
        if (number > 0) {
            // ReplaceCurrentGraph takes no number, so the selection tells it which graph to
            // replace.
            graphs.SelectGraph(number);
            m_Calc->ReplaceCurrentGraph();
            return;
        }
        const wxString question =
            wxString::Format(_("Graph with name '%s' not found, create new graph ?"), ToWxString(name));
        // Any answer but Yes drops only this pass's graph; the calculation goes on with the next
        // pass.
        if (KVMessageBox(question, "Kalvora", wxYES_NO | wxICON_QUESTION, this) != wxYES)
            return;
    }
    // The check may change name in place, so the graph is added under the name the user accepted.
    // If the user gives up, this pass is not added.
    if (m_Request->m_Diagram->CheckFunctionName(name, this, false) == kOk)
        m_Calc->AddResultGraph(name);
}
