// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the approximation command, which turns points into a function
// line of the main editor.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "approx/FuGenObj.h"
#include "approx/GraphPointPicker.h"
#include "approx/ThreePointExponential.h"
#include "diagram/GraphDataObj.h"
#include "diagramview/TKVGraphControl.h"
#include "dialogs/TKVNaeherungDlg.h"
#include "document/TKVDocument.h"
#include "editor/TKVEditSearch.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

namespace {

/// The dialog's window id, also its help topic.
constexpr int kApproximationDialogId = 3014;

void Warn(const wxString& text)
{
    KVMessageBox(text, "Kalvora", wxOK | wxICON_WARNING | wxCENTRE, KVTopWindow());
}

} // namespace

void TKVView::BindApproximationCommands()
{
    Bind(wxEVT_MENU, &TKVView::OnApproximationFunction, this, XRCID("ICM_APPROXIMATIONFUNCTION"));
}

// The settings travel through the document's m_Approx record: the dialog is built on it, and
// InsertApproximation takes no arguments but reads them back from there.
void TKVView::OnApproximationFunction(wxCommandEvent&)
{
    TKVDocument* doc = GetKVDocument();
    if (!doc || !GetMainEditor())
        return;
    int result = wxID_CANCEL;
    {
        TKVNaeherungDlg dialog(doc->m_Approx);
        if (!dialog.Create(KVTopWindow(), kApproximationDialogId, _("Approximation function")))
            return;
        result = dialog.ShowModal();
    }
    if (result == wxID_OK)
        InsertApproximation();
}

// Both sources end as text, so InsertApproximation reads graph points and stored points the same
// way. The document is used unchecked here; the caller must have made sure there is one.
RVPStr TKVView::ApproximationPoints(FuGenObj& fit)
{
    NaeherungDataType& record = GetKVDocument()->m_Approx;
    TKVGraphControl* diagram = ActiveDiagram();
    if (record.m_CurGraph && diagram && diagram->m_DiagData.m_Graphs.HasGraphs()) {
        const GraphDataObj& graph = diagram->m_DiagData.m_Graphs.CurrentGraph();
        const int n = static_cast<int>(graph.Points());
        if (n > 0) {
            // The lowered count is stored in the document's record: a wish for 10 points on a
            // graph of 4 leaves 4 there for later calls too.
            record.m_NumPts = std::min(record.m_NumPts, n);
            const std::vector<int> picks = GraphPickIndices(n, record.m_NumPts);
            if (picks.empty())
                return RVPStr(); // fewer than two points: nothing fits
            // This overwrites the stored text, so a later call that finds no graph to use falls
            // back on these points.
            record.m_ParamStr = GraphPointText(graph.XData(), graph.YData(), picks, fit);
        }
    }
    return record.m_ParamStr;
}

// Builds the formula first and touches the editor only once there is one, so each return of false
// leaves the text as it was.
bool TKVView::InsertApproximation()
{
    TKVDocument* doc = GetKVDocument();
    TKVEditSearch* editor = GetMainEditor();
    if (!doc || !editor)
        return false;
    NaeherungDataType& record = doc->m_Approx;
    const ZahlFormatObj numbers(doc->GetNumberFormat());
    RVPStr formula;
    const int type = ApproximationTypeOf(record.m_Mode);
    if (type == kApproxThreePointExponential) {
        // A string without a buffer is read as empty text instead of passing a null pointer on.
        auto read = [&](const RVPStr& text) { return numbers.ToDouble(text.Buffer() ? text.Buffer() : u""); };
        const int mode = AppSettings::Get().m_numberFormat != 0 ? kNumEngineering : kNumShort;
        formula = ThreePointExponential(read(record.m_XStr[0]), read(record.m_XStr[1]), read(record.m_YStr[0]),
                                        read(record.m_YStr[1]), read(record.m_YStr[2]), numbers, mode);
    } else {
        FuGenObj fit(doc->GetNumberFormat());
        const RVPStr points = ApproximationPoints(fit);
        if (!fit.ReadPoints(points.Buffer())) {
            Warn(_("Couldn't read points !"));
            return false;
        }
        formula = type == kApproxPolynomial ? fit.InterpolationPolynomial() : fit.RegressionFormula(type);
    }
    if (formula.IsEmpty()) {
        Warn(_("Function couldn't be generated !"));
        return false;
    }

    // The old end is kept because it is both the insertion point and, further down, the start of
    // the final selection.
    const int end = editor->GetTextLength();
    editor->SetSelection(end, end, true);
    // The leading line break keeps the formula off an existing last line that has no break of its
    // own.
    RVPStr line(u"\r\n");
    if (!record.m_ErgStr.IsEmpty()) {
        line.AppendChar(u'[');
        line.Append(record.m_ErgStr.Buffer());
        line.Append(u"] = ");
    }
    const std::u16string_view text = formula.View();
    // Leading blanks are dropped: "  2*x" gives 2, and 3 characters are appended. For text of
    // blanks alone the search returns npos, which the minimum turns into the length, so nothing is
    // appended.
    const size_t first = std::min(text.find_first_not_of(u' '), text.size());
    line.Append(text.data() + first, static_cast<uint32_t>(text.size() - first));
    line.Append(u"\r\n");
    editor->InsertText(line, true, true, true);
    int from = 0, caret = 0;
    editor->GetSelection(from, caret);
    // The selection runs from the old end to the start of the line the caret is on after the
    // insertion.
    editor->SetSelection(end, editor->LineStart(editor->LineOfPosition(caret)), true);
    MarkModified();
    return true;
}
