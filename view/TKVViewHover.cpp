// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the value of the line under the mouse.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "dialogs/TKVEinzelwertPanel.h"
#include "document/TKVDocument.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"

#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

void TKVView::OnHoverValue(wxCommandEvent& event)
{
    // The editor asking is the one the user works in; the solver and the
    // panels go on from it.
    auto* editor = wxDynamicCast(event.GetEventObject(), TKVEdit);
    m_LastFocusedEditor = editor;
    TKVDocument* doc = GetKVDocument();
    if (!editor || !doc)
        return;

    // The shown single-value panel answers in place of the value window.
    auto* values = wxDynamicCast(FindSidePanel("pnlEinzelwert"), TKVEinzelwertPanel);
    if (values && values->IsShown()) {
        values->SetTargetEditor(editor);
        wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        request.SetEventObject(editor);
        values->GetEventHandler()->ProcessEvent(request);
        if (editor == static_cast<TKVEdit*>(GetMainEditor()) && GetMainEditor()->IsModified())
            UpdateAllGraphs(false);
        return;
    }

    // A list of its own, so that the document's list and the texts it holds
    // stay as the last calculation left them.
    FunctionArrObj functions;
    ResolveSubmodules(functions, true, editor);
    const int index = event.GetInt();
    if (index < 0 || index > functions.Count() - 1)
        return;
    functions.Goto(index);
    ParserObj& evaluator = doc->GetEvaluator();
    evaluator.SetFunctionList(&functions);
    Cpx result;
    ParserObj::FehlerRec error;
    evaluator.Evaluate(&result, 0.0, Cpx(), &error, 0.0, true, nullptr);
    evaluator.SetFunctionList(doc->m_FunctionList.get());

    // The user stopped typing: bring the automatic graphs up to date, before
    // the value window opens (the progress dialog disables every window
    // while it runs).
    if (editor == static_cast<TKVEdit*>(GetMainEditor()) && GetMainEditor()->IsModified())
        UpdateAllGraphs(false);

    if (error.m_code == 0) {
        const int mode = AppSettings::Get().m_numberFormat != 0 ? kNumEngineering : kNumShort;
        wxString text = _("Function value (x = 0) : ");
        if (result.m_im != 0.0)
            text += _("Real :");
        RVPStr number;
        evaluator.FormatNumber(number, result.m_re, mode, 6);
        text += ToWxString(number);
        if (result.m_im != 0.0) {
            evaluator.FormatNumber(number, result.m_im, mode, 6);
            text += ToWxString(doc->GetNumberFormat().m_ListSeparator) + _(" Imag :") + ToWxString(number);
        }
        editor->ShowValueWindow(text);
    }
}
