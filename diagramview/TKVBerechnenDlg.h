// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "diagramview/BerechnenData.h"

#include <wx/progdlg.h>

#include <chrono>
#include <memory>

class ParserObj;
class TKVFunktionCalc;
class TKVFunktionCalcData;

/// TKVBerechnenDlg ("berechnen": calculate): runs one value-table calculation
/// in the GUI thread under the toolkit's progress dialog (Abort button,
/// application-modal), then puts the graph of every pass into the diagram,
/// replacing the graph of the same name or adding a new one.
class TKVBerechnenDlg : public wxProgressDialog {
public:
    static constexpr int kDialogId = 3007;

    /// Shows the dialog with title over parent; evaluator is the document's
    /// (not owned), bound and positioned on the function to calculate.
    TKVBerechnenDlg(wxWindow* parent, int id, const wxString& title, ParserObj& evaluator);
    ~TKVBerechnenDlg() override;

    /// Builds the calculation of request (owned by the caller; it must
    /// outlive Calculate) and shows its first progress text.
    void SetCalculation(BerechnenData* request);
    /// Runs the calculation to its end, its error or the user's Abort, and
    /// stores the result. Returns 5100 when it completed without an error,
    /// 5101 when there was no request, settings were refused (their message
    /// shown), the user aborted or the error record holds a code.
    int Calculate();

private:
    /// Tells the dialog progress (shown as 0..9) and optionally a new
    /// message; false when the user pressed Abort.
    bool Report(int progress, const wxString* message);
    /// Stores the pass under m_PassName, the pass's caption where captioned
    /// is false.
    void StoreResult(bool captioned);
    int Finish();

    ParserObj& m_Evaluator;
    BerechnenData* m_Request = nullptr;
    std::unique_ptr<TKVFunktionCalcData> m_CalcData;
    std::unique_ptr<TKVFunktionCalc> m_Calc;
    std::chrono::steady_clock::time_point m_LastUpdate;
    int m_ShownProgress = 0;
    /// The name the pass is stored under, unwatched (no entry reads it): a
    /// family's captions between its passes do not make the evaluator check
    /// its forms again at the next pass's first point.
    RVPStr m_PassName;
};
