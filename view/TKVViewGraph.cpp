// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the graph calculation commands and the report of evaluation errors.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "diagram/DiagDataObj.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/HiRec.h"
#include "diagram/TKVFunktionCalc.h"
#include "diagramview/TKVBerechnenDlg.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVFunctionCollector.h"
#include "document/TKVDocument.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "typeset/FormatStrObj.h"
#include "view/KVDiagramCalcTarget.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

namespace {

constexpr int kOk = 5100;
constexpr int kCancel = 5101;
constexpr uint32_t kGraphUndo = DiagUndoItem::kDiagram;

/// The graph name of a parameter text "('name')", or false for any other.
bool QuotedGraphName(const RVPStr& params, RVPStr& name)
{
    const std::u16string_view text = params.View();
    // The shortest match is ('a') with 5 characters. On false the name is left untouched.
    if (text.size() < 5 || text[1] != u'\'' || text[text.size() - 2] != u'\'')
        return false;
    // Two characters go at each end: "('f1')" has 6, so 2 are taken from index 2, which gives f1.
    const std::u16string_view inner = text.substr(2, text.size() - 4);
    name.Assign(inner.data(), static_cast<uint32_t>(inner.size()));
    return true;
}

/// Whether the label an "Unknown label !" failure stopped behind is [x] or
/// [X]: the calculation variable written as a label. The evaluator leaves
/// an unknown label as typed and stops just after its ']'.
bool UnknownLabelIsVariable(const RVPStr& expression, int position)
{
    const std::u16string_view text = expression.View();
    // A label of this form takes three characters, so a smaller position cannot have one before
    // it; the second test keeps substr inside the text.
    if (position < 3 || static_cast<size_t>(position) > text.size())
        return false;
    // In "2*[x]+1" the evaluator stops at position 5, and the three characters from index 2 are
    // "[x]".
    const std::u16string_view label = text.substr(static_cast<size_t>(position) - 3, 3);
    return label == u"[x]" || label == u"[X]";
}

} // namespace

void TKVView::BindFunctionCommands()
{
    Bind(wxEVT_MENU, &TKVView::OnNewGraph, this, XRCID("CMD_NEWGRAPH"));
    Bind(wxEVT_MENU, &TKVView::OnUpdateGraph, this, XRCID("CMD_UPDATEGRAPH"));
    Bind(wxEVT_MENU, &TKVView::OnUpdateAllGraphs, this, XRCID("CMD_UPDATEALLGRAPHS"));
    Bind(wxEVT_MENU, &TKVView::OnHoverValue, this, XRCID("ICM_WERTBERECHNEN"));
    Bind(wxEVT_MENU, &TKVView::OnGetFunctions, this, XRCID("ICM_GETFUNKTIONS"));
}

void TKVView::OnGetFunctions(wxCommandEvent&)
{
    // A diagram about to recalculate, or the store step before a save: every
    // line of the main editor into the document's list, no submodules.
    if (TKVDocument* doc = GetKVDocument(); doc && doc->m_FunctionList)
        CollectFunctions(*doc->m_FunctionList, true);
}

void TKVView::OnNewGraph(wxCommandEvent&)
{
    TKVDocument* doc = GetKVDocument();
    if (!doc || !GetMainEditor())
        return;
    // The function to draw is taken from the main editor, so the command insists on the focus
    // being there.
    if (wxWindow::FindFocus() != GetMainEditor()) {
        KVMessageBox(_("Can only calculate graphs in function window !"), _("Error"), wxOK | wxICON_EXCLAMATION,
                     KVTopWindow());
        return;
    }
    FunctionArrObj& functions = *doc->m_FunctionList;
    ResolveSubmodules(functions, true);
    // A function without a label may be given one now. Cancel or an empty answer is no error: the
    // graph is then calculated without a name.
    if (functions.HasCurrent() && functions.Current().Label().Length() == 0) {
        wxString answer;
        if (KVMessages::Get().EnterText(_("Enter name of function"), _("Function without name"), answer,
                                        GetMainEditor()) &&
            !answer.empty()) {
            const int start = GetMainEditor()->LineStart(functions.Index() - 1);
            GetMainEditor()->SetSelection(start, start, true);
            // The brackets are optional in the answer: both f and [f] put "[f] = " in front of the
            // line.
            wxString text = answer.StartsWith("[") ? answer : "[" + answer + "]";
            text += " = ";
            GetMainEditor()->InsertText(FromWxString(text), true, true, true);
            // The inserted name has changed the line, so the list is read again before the
            // calculation uses it.
            ResolveSubmodules(functions, true);
        }
    }
    CalculateGraph(0, false);
}

// The function comes from one of two places: with the focus in the diagram it is the one named by
// the diagram's current graph, otherwise the list's current entry.
void TKVView::OnUpdateGraph(wxCommandEvent&)
{
    TKVDocument* doc = GetKVDocument();
    TKVGraphControl* diagram = ActiveDiagram();
    if (!doc || !GetMainEditor() || !diagram)
        return;
    FunctionArrObj& functions = *doc->m_FunctionList;
    ResolveSubmodules(functions, true);
    const char16_t* graph = diagram->GetCurrentGraphName();
    if (wxWindow::FindFocus() == diagram && graph) {
        const int index = doc->GetEvaluator().FindFunctionIndex(graph);
        // Entry 0 is not a function, so 0 is treated as not found, just like a negative result.
        if (index <= 0) {
            KVMessageBox(_("Graph specified as function parameter not found in current diagram !"), "Kalvora",
                         wxOK | wxICON_EXCLAMATION, KVTopWindow());
            return;
        }
        const int start = GetMainEditor()->LineStart(index - 1);
        GetMainEditor()->SetSelection(start, start, true);
        // CalculateGraph takes its function from the list's current entry; without this step it
        // would calculate the one that was current before.
        functions.Goto(index);
    }
    CalculateGraph(1, false);
}

void TKVView::OnUpdateAllGraphs(wxCommandEvent&)
{
    // Forced means the active diagram alone, but all its graphs, whether or not a line has
    // changed.
    UpdateAllGraphs(true);
    if (GetMainEditor())
        GetMainEditor()->SetFocus();
}

// Calculates the current entry of the document's list into the given or the active diagram; the
// caller must have filled the list and set its position. In a batch the undo step, the redraw, the
// modified mark and the lines' changed flags are left to the caller. True means that the
// calculation ended with kOk and without an evaluation error.
bool TKVView::CalculateGraph(int mode, bool batch, TKVGraphControl* diagram)
{
    if (!diagram)
        diagram = ActiveDiagram();
    TKVDocument* doc = GetKVDocument();
    if (!diagram || !doc || !GetMainEditor())
        return false;
    FunctionArrObj& functions = *doc->m_FunctionList;
    if (!functions.HasCurrent())
        return false;
    // One flag for each list entry, index 0 included, so that an entry's index can be used
    // directly.
    std::vector<bool> used(static_cast<size_t>(functions.Count()), false);
    KVDiagramCalcTarget target(*diagram);
    BerechnenData request;
    request.m_ReplaceGraph = static_cast<uint8_t>(mode);
    request.m_View = this;
    request.m_Diagram = &target;
    request.m_FunctionName = CurrentFunctionName();
    // A batch passes no flags, as UpdateAllGraphs gathers the used entries itself with its probes.
    request.m_UsedEntries = batch ? nullptr : &used;

    const RVPStr& params = functions.Current().ParamText();
    // The only parameter accepted is the quoted name of a graph in this diagram. A quoted name
    // that is not found and text of any other form are reported as different errors, both before
    // an undo step or a dialog exists.
    if (params.Length() > 0) {
        RVPStr name;
        const bool quoted = QuotedGraphName(params, name);
        const GraphDataObj* source = quoted ? diagram->FindGraph(name.Buffer()) : nullptr;
        if (!source) {
            const ParserObj::FehlerRec error(quoted ? kEvalGraphNotFound : kEvalSyntax, 0, functions.Index(), false,
                                             0.0);
            ReportParserError(error, true);
            return false;
        }
        request.m_SourceGraph = source;
    }

    // The dialog takes the focus while it runs; the user goes on where they were.
    const wxWeakRef<wxWindow> focused = wxWindow::FindFocus();
    if (!m_ProgressDialog) {
        const wxString title = wxString::Format("%s '%s'", _("Calculate"), ToWxString(request.m_FunctionName));
        m_ProgressDialog = new TKVBerechnenDlg(KVTopWindow(), TKVBerechnenDlg::kDialogId, title, doc->GetEvaluator());
    }
    // The undo step must come before the calculation, so that it holds the diagram as it was.
    if (!batch)
        diagram->PushUndo(kGraphUndo);
    // The dialog gets a pointer to the local request, so the request has to outlive the
    // calculation.
    m_ProgressDialog->SetCalculation(&request);
    const int result = m_ProgressDialog->Calculate();
    m_ProgressDialog->Hide();
    // Deleted at once rather than at idle time: the other windows are
    // disabled while it exists.
    delete m_ProgressDialog;
    // The member is cleared so that the next call makes a new dialog instead of using the deleted
    // one.
    m_ProgressDialog = nullptr;
    // The weak reference is null if the window went away during the calculation.
    if (focused)
        focused->SetFocus();

    if (request.m_Error.m_code != 0)
        ReportParserError(request.m_Error, true);
    // This also runs after a cancel or an error, so the diagram is redrawn and the document marked
    // as modified in those cases too.
    if (!batch) {
        diagram->Recalculate();
        doc->Modify(true);
        GetMainEditor()->Lines().SetChangedFlags(false, used);
    }
    return result == kOk && request.m_Error.m_code == 0;
}

// Forced, it recalculates every labelled function that has a graph in the active diagram.
// Otherwise it goes through the diagrams with automatic update and recalculates only the graphs
// for which a probe finds a changed line.
void TKVView::UpdateAllGraphs(bool forced)
{
    TKVDocument* doc = GetKVDocument();
    if (!doc || !GetMainEditor())
        return;
    FunctionArrObj& functions = *doc->m_FunctionList;
    // The loops below move the list's position with Goto, so it is kept here and put back at the
    // end.
    const int cursor = functions.Index();
    TKVGraphControl* active = ActiveDiagram();
    if (forced && !active)
        return;
    ResolveSubmodules(functions, true);
    ParserObj& evaluator = doc->GetEvaluator();
    // The count is taken after the submodules are resolved, as that can change the list's length;
    // the flag vectors are indexed by entry.
    const size_t count = static_cast<size_t>(functions.Count());
    std::vector<bool> accumulated(count, false);
    bool anything = false;

    std::vector<TKVGraphControl*> diagrams;
    if (forced)
        diagrams.push_back(active);
    else
        for (TKVGraphControl* diagram : DiagramWindows())
            if (diagram->m_DiagData.m_AutoUpdate)
                diagrams.push_back(diagram);

    for (TKVGraphControl* diagram : diagrams) {
        DiagDataObj& data = diagram->m_DiagData;
        // Both vectors start afresh for each diagram, because the same function can have a graph
        // in several of them.
        std::vector<bool> processed(count, false);
        std::vector<bool> used(count, false);
        bool goOn = true;
        bool recalculated = false;
        for (int i = 1; i < static_cast<int>(count) && goOn; ++i) {
            functions.Goto(i);
            if (functions.Current().Label().Length() == 0 || processed[static_cast<size_t>(i)])
                continue;
            // The last definition of the label is the one that counts.
            int b = evaluator.FindFunctionIndex(functions.Current().Label().Buffer());
            // A result before i, or none at all, falls back to the entry itself, so b is never
            // less than i.
            if (b < i)
                b = i;
            functions.Goto(b);
            const RVPStr name = CurrentFunctionName();
            RVPStr graphName = name;
            // The captions are worked out on a copy of the diagram's record. With them added, the
            // name can match that of a graph drawn with such a caption.
            HiRec hi = data.m_Hi;
            AppendHiCaption(hi, graphName, GetFirstHiValue(hi), data.m_Graphs);
            AppendSumCaption(hi, graphName, data.m_Graphs);
            // A function without a graph in this diagram is passed over, so an update does not
            // draw functions the user has not drawn there.
            if (graphName.Length() > 0 && diagram->FindGraph(graphName.Buffer())) {
                // One evaluation at the first point tells whether a changed
                // line takes part.
                ParserObj::FehlerRec error;
                TKVFunktionCalcData probe(&error);
                probe.m_Target = &data;
                probe.m_Probe = 1;
                probe.m_UsedEntries = &used;
                {
                    TKVFunktionCalc check(evaluator, probe);
                    // A refused calculation cannot be stepped. Clearing the probe then counts as
                    // unchanged, so only a forced update goes on to calculate it.
                    if (!check.IsRefused())
                        check.Step();
                    else
                        probe.m_Probe = 0;
                }
                if (probe.m_Probe || forced) {
                    // Only the first graph pushes an undo step, so a single undo takes back the
                    // whole update of this diagram.
                    if (!recalculated)
                        diagram->PushUndo(kGraphUndo);
                    // CalculateGraph works on the current entry, so the list is set to b again
                    // after the probe.
                    functions.Goto(b);
                    // A failed or cancelled calculation ends the loop for this diagram only; the
                    // next diagram still gets its turn.
                    goOn = CalculateGraph(1, true, diagram);
                    recalculated = true;
                    anything = true;
                }
            }
            processed[static_cast<size_t>(b)] = true;
            // Earlier definitions of the same name are done as well. With f in entries 2 and 5, i
            // is 2 and b is 5: entry 5 is calculated, entry 2 is marked here, and neither is taken
            // up again.
            for (int k = i; k < b; ++k) {
                functions.Goto(k);
                if (CurrentFunctionName() == name)
                    processed[static_cast<size_t>(k)] = true;
            }
        }
        // The used entries of all diagrams are gathered first. Clearing a line's changed flag
        // after one diagram would hide the change from the probes of the next.
        for (size_t k = 0; k < count; ++k)
            if (used[k])
                accumulated[k] = true;
        if (recalculated)
            diagram->Recalculate();
    }
    if (anything) {
        GetMainEditor()->Lines().SetChangedFlags(false, accumulated);
        doc->Modify(true);
    }
    // The position goes back to the entry that was current at the start.
    functions.Goto(cursor);
    delete m_ProgressDialog;
    m_ProgressDialog = nullptr;
}

// Shows the error text and, if offered and the entry is an editor line, asks whether to go to the
// place. The entry number refers to the document's list, which must still be the one that was
// evaluated.
void TKVView::ReportParserError(const ParserObj::FehlerRec& error, bool offer, TKVEdit* editor)
{
    if (!editor)
        editor = GetMainEditor();
    TKVDocument* doc = GetKVDocument();
    if (!doc || !editor)
        return;
    wxString text = wxGetTranslation(ToWxString(ParserObj::ErrorText(error)));
    if (error.m_hasLastX) {
        RVPStr value;
        doc->GetEvaluator().FormatNumber(value, error.m_lastX, static_cast<int>(AppSettings::Get().m_numberFormat), 6);
        text += wxString::Format(_("\nLast X value was %s."), ToWxString(value));
    }
    FunctionArrObj& functions = *doc->m_FunctionList;
    // The hint needs the failing entry's expression, so the index is checked against the list
    // first: 0 is no entry, and Count() is one past the last.
    if (error.m_code == kEvalUnknownLabel && error.m_function > 0 && error.m_function < functions.Count()) {
        const int cursor = functions.Index();
        functions.Goto(error.m_function);
        if (UnknownLabelIsVariable(functions.Current().m_expression, error.m_position))
            text += "\n" + _("The variable is written x, without brackets.");
        // This was only a look at the expression, so the position is restored.
        functions.Goto(cursor);
    }
    // Only an entry that is a line of the editor has a position to show;
    // the entries of submodules come after the editor's.
    const int lines = editor == static_cast<TKVEdit*>(GetMainEditor()) ? m_EditorEntries : editor->Model().LineCount();
    // With 12 editor entries, an error in entry 15 belongs to a submodule and gets the plain
    // message at the end.
    if (offer && error.m_function > 0 && error.m_function <= lines && error.m_function < functions.Count()) {
        text += _("\n\nShow error position ?");
        if (KVMessageBox(text, "Kalvora", wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, KVTopWindow()) != wxYES)
            return;
        // After a yes the list stays on the failing entry, in step with the caret.
        functions.Goto(error.m_function);
        const int line = error.m_function - 1;
        FormatStrObj lineText;
        editor->GetLineText(line, lineText);
        // The error position counts within the expression, not the typed line, so it is converted
        // to a column before the line's start is added.
        const int caret = editor->LineStart(line) + KVFunctionCollector::ExpressionColumn(lineText, error.m_position);
        editor->SetSelection(caret, caret, true);
        editor->SetFocus();
        return;
    }
    KVMessageBox(text, "Kalvora", wxOK | wxICON_EXCLAMATION | wxCENTRE, KVTopWindow());
}
