// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the solve command, the interactive solver panel's view operations
// and the label-entry dialog.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "app/services/ApplicationNumberFormat.h"
#include "app/services/KVMessages.h"
#include "app/services/KVModalRunner.h"
#include "base/ZahlFormatObj.h"
#include "dialogs/KVComboBoxHistory.h"
#include "dialogs/SolverErrorText.h"
#include "dialogs/TKVSolverDlg.h"
#include "dialogs/TKVUmformenDlg.h"
#include "document/KVComboData.h"
#include "document/KVFunctionCollector.h"
#include "document/KVSolveResults.h"
#include "document/KVSolveTemplates.h"
#include "document/TKVDocument.h"
#include "document/UmformenData.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "solver/SolverError.h"
#include "solver/SolverObj.h"
#include "typeset/FormatStrObj.h"
#include "typeset/StyleCodes.h"
#include "view/KVEditLines.h"
#include "view/KVTopWindow.h"
#include "view/KVViewFrame.h"
#include "view/TKVInteractiveSolverPanel.h"
#include "view/TKVLabelComboBox.h"
#include "view/TKVLabelEntryDlg.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Style code of comment lines as the solve results' heading uses it: bold
// at a size of its own.
constexpr char16_t kBoldSized = 113;
// Point size given together with kBoldSized when WriteSolveResults styles the comment line.
constexpr int kHeadingPoints = 12;

// Goes by the visible length, so a last line holding nothing but style codes still counts as
// empty.
bool LastLineEmpty(TKVEdit& editor)
{
    FormatStrObj text;
    editor.GetLineText(editor.Model().LineCount() - 1, text);
    return StyleCodes::VisibleLength(text) == 0;
}

// An empty line at the end of editor's text, so that results appended there
// start on a line of their own; the selection stays as it was.
void EnsureEmptyLastLine(TKVEdit& editor)
{
    if (LastLineEmpty(editor))
        return;
    int from = 0;
    int to = 0;
    editor.GetSelection(from, to);
    // The break is added behind all existing text, so the saved from and to remain valid and can
    // be set again unchanged.
    const int end = editor.GetTextLength();
    editor.SetSelection(end, end, false);
    editor.InsertText(RVPStr(u"\r\n"), false, true, true);
    editor.SetSelection(from, to, true);
}

// The document histories a solve changes, to tell afterwards whether they did.
struct HistorySnapshot {
    // Copies the three histories, since the dialog works on the originals through pointers.
    explicit HistorySnapshot(const KVDaten& data)
        : m_Result(data.m_ResultHistory)
        , m_Keep(data.m_KeepHistory)
        , m_KeepTogether(data.m_KeeptogetherHistory)
    {
    }
    bool Same(const KVDaten& data) const
    {
        return KVSolveTemplates::SameHistory(m_Result, data.m_ResultHistory) &&
            KVSolveTemplates::SameHistory(m_Keep, data.m_KeepHistory) &&
            KVSolveTemplates::SameHistory(m_KeepTogether, data.m_KeeptogetherHistory);
    }
    KVComboData m_Result;
    KVComboData m_Keep;
    KVComboData m_KeepTogether;
};

} // namespace

void TKVView::BindSolverCommands()
{
    Bind(wxEVT_MENU, &TKVView::OnSolver, this, XRCID("ICM_SOLVER"));
    Bind(wxEVT_MENU, &TKVView::OnInteractiveSolver, this, XRCID("ICM_INTERACTIVESOLVER"));
    Bind(wxEVT_MENU, &TKVView::OnLabelEntry, this, XRCID("ICM_LABELENTRY"));
}

// ---- The solve command ------------------------------------------------------------

void TKVView::OnSolver(wxCommandEvent&)
{
    // Runs two dialogs in turn: the first collects settings into a record, the second solves the
    // collected equations in place. WriteSolveResults then puts them into an editor. Settings and
    // histories can change even when a dialog is cancelled, so the comparison at the end decides
    // about the modified mark.
    TKVDocument* doc = GetKVDocument();
    TKVEditSearch* mainEditor = GetMainEditor();
    if (!doc || !mainEditor || !m_Data)
        return;
    // Weak: the window may go while the dialogs run.
    wxWeakRef<TKVEdit> target = wxDynamicCast(wxWindow::FindFocus(), TKVEdit);
    if (!target)
        target = mainEditor;

    // Answering No goes on with the solve; only the saving is skipped.
    if (doc->IsModified() && (AppSettings::Get().m_options & kOptRemindSave) &&
        KVMessageBox(_("Before solving functions the document should be saved. Save file now ?"), "Kalvora",
                     wxYES_NO | wxICON_WARNING | wxCENTRE, KVTopWindow()) == wxYES)
        doc->Save();

    AuflVorlageObj& templates = m_Data->m_SolveTemplates;
    // Template 0 holds the current settings and is read without a check further down, so the list
    // must not be empty. Adding it before the copy below keeps the new entry from counting as a
    // change.
    if (templates.Count() == 0)
        templates.Add();
    // Copied before Convert, so the final comparison sees both lists in the internal number
    // format.
    const AuflVorlageObj templatesBefore = templates;
    const HistorySnapshot historiesBefore(*m_Data);
    // One copy serves both Convert calls, so the way back uses the same format as the way out.
    const ZahlFormatObj format(doc->GetNumberFormat());
    KVSolveTemplates::Convert(templates, format, true);

    UmformenData record;
    int from = 0;
    int to = 0;
    target->GetSelection(from, to);
    // Any non-empty selection gives 1. WriteSolveResults later gets this as selectedText to find
    // the lines to replace.
    record.m_SelectionMode = from != to ? 1 : 0;
    record.m_ResultHistory = &m_Data->m_ResultHistory;
    record.m_KeepHistory = &m_Data->m_KeepHistory;
    record.m_KeeptogetherHistory = &m_Data->m_KeeptogetherHistory;
    record.m_Templates = &templates;
    // Stays cancelled when the dialog cannot be created, so the solve is then skipped.
    int answer = wxID_CANCEL;
    {
        TKVUmformenDlg dialog(record);
        if (dialog.Create(KVTopWindow(), TKVUmformenDlg::kDialogId, _("Solve functions")))
            answer = KVModalRunner::Run(dialog);
    }
    // Done whatever the answer was: template 0 takes the record's settings, and the templates
    // return from display to internal format. Leaving out the second conversion would store
    // display text and make unchanged templates look different.
    templates.First();
    KVSolveTemplates::CopyFromRecord(record, templates.Current());
    KVSolveTemplates::Convert(templates, format, false);

    if (answer == wxID_OK && target) {
        // WriteSolveResults relies on this when it appends to the same window, as it only adds the
        // empty line itself after a switch.
        EnsureEmptyLastLine(*target);
        KVSolveTemplates::StoreUnderName(templates);

        FunctionArrObj equations;
        // Reads the equations from the editor the solve started in, not necessarily the main one.
        CollectFunctions(equations, false, target);
        const bool inMainEditor = target.get() == static_cast<TKVEdit*>(mainEditor);
        if (inMainEditor)
            KVFunctionCollector::BracketLabels(equations, 1, 0);
        // A reference into the list, taken only after StoreUnderName has worked on it.
        const AuflVorlageStruct& settings = *templates.begin();
        int definitions = 0;
        for (const RVPStr& stored : settings.m_ParamList) {
            RVPStr definition = stored;
            format.InternalToDisplay(definition);
            // Each definition goes right behind the placeholder at index 0, so a later one stands
            // before an earlier one. With a placeholder P and equation e, definitions a and b give
            // P, a, e and then P, b, a, e.
            if (equations.Count() > 1) {
                equations.Goto(1);
                equations.InsertBefore();
            } else {
                equations.Add(); // only the placeholder: the definition follows it
            }
            KVFunctionCollector::ParseEntryLine(definition, equations.Current(), inMainEditor);
            ++definitions;
        }
        // Index 1 is the first entry after the placeholder; two definitions pass 1 and 2 here.
        if (definitions > 0)
            KVFunctionCollector::BracketLabels(equations, 1, definitions);

        int solved = wxID_CANCEL;
        {
            // The dialog gets a pointer to equations, and the same list is read for the result
            // text afterwards.
            TKVSolverDlg dialog(&equations, record.m_ErgStr, record.m_KeepStr, record.m_KeeptogetherStr,
                                KVSolveTemplates::SolverFlags(settings.m_Mode, settings.m_Append),
                                doc->GetNumberFormat());
            if (dialog.Create(KVTopWindow(), TKVSolverDlg::kDialogId, _("Solve functions")))
                solved = KVModalRunner::Run(dialog);
        }
        // Asked for again instead of using mainEditor, since the main editor may have gone while
        // the dialogs ran.
        if (solved == wxID_OK && GetMainEditor()) {
            // True once the results go to another window than the equations came from. Nothing
            // there may then be replaced, so WriteSolveResults adds them at the end.
            bool switched = false;
            if (!target) {
                // The solved lines' window went while the solve ran: the
                // results are not lost, they go after the main editor's text.
                target = GetMainEditor();
                switched = true;
            } else if (target.get() != static_cast<TKVEdit*>(GetMainEditor()) &&
                       KVMessageBox(_("Insert results in function editor\ninstead of current equations editor "
                                      "?\nGraphs can only be computed in function editor !"),
                                    "Kalvora", wxYES_NO | wxICON_QUESTION, KVTopWindow()) == wxYES) {
                target = GetMainEditor();
                switched = true;
            }
            WriteSolveResults(target, switched, record.m_SelectionMode == 1, equations);
        }
        // Applies after a cancelled solver dialog as well, because the empty last line and the
        // stored template may already have changed the document.
        MarkModified();
    }
    if (target)
        target->SetFocus();
    // Emptied before the comparison below, which therefore sees template 0 without a name.
    if (templates.Count() > 0)
        templates.begin()->m_Name = RVPStr();
    // A deleted template, new settings in template 0 or new history entries
    // are changes to the document, whatever the dialog ended with.
    if (!KVSolveTemplates::SameTemplates(templatesBefore, templates) || !historiesBefore.Same(*m_Data))
        MarkModified();
}

void TKVView::WriteSolveResults(TKVEdit* target, bool switched, bool selectedText, const FunctionArrObj& equations)
{
    // Either appends after the text or replaces the solved lines, then inserts an optional heading
    // and the results, and leaves all of it selected.
    TKVDocument* doc = GetKVDocument();
    if (!target || !doc || !m_Data)
        return;
    const AuflVorlageStruct& settings = *m_Data->m_SolveTemplates.begin();
    const bool append = (settings.m_Append & UmformenData::kAppendResult) != 0;
    if (append || switched) {
        // The solved lines were in another window, or stay: the results go
        // after the text, on a line of their own.
        if (switched)
            EnsureEmptyLastLine(*target);
        const int end = target->GetTextLength();
        target->SetSelection(end, end, false);
    } else {
        // The solved lines are removed first, so the results take their place. DeleteSelection
        // steps in when cutting reports failure; an empty range has nothing to remove.
        int from = 0;
        int to = 0;
        KVEditLines lines(*target);
        KVSolveResults::SolvedLinesRange(lines, selectedText, target->GetTextLength(), from, to);
        target->SetSelection(from, to, false);
        if (from != to && !target->CutSelection())
            target->DeleteSelection();
    }
    // The anchor for both the heading's style and the final selection, so it is taken before
    // anything is inserted.
    const int insertAt = target->LineStart(-1);
    if (settings.m_Append & UmformenData::kAddComment) {
        const ZahlFormatObj listFormat = ApplicationNumberFormat();
        const RVPStr comment =
            KVSolveTemplates::CommentLine(settings, ZahlFormatObj(doc->GetNumberFormat()), listFormat.ListSeparator());
        // A comment of four characters or fewer is left out, and the results then start directly
        // at insertAt.
        if (comment.Length() > 4) {
            target->InsertText(comment, true, true, true);
            const int after = target->LineStart(-1);
            // Leaves the two characters of the line break unstyled. With insertAt 100 and a
            // heading of 20 characters including its break, after is 120 and the style covers 100
            // to 118.
            target->SetSelection(insertAt, after - 2, false);
            target->ApplyStyleToSelection(kBoldSized, kHeadingPoints);
            // Collapses the selection behind the heading; otherwise the results would be inserted
            // over the styled text.
            target->SetSelection(after, after, false);
        }
    }
    target->InsertText(KVSolveResults::ResultText(equations, append), true, true, true);
    target->SetSelection(insertAt, target->LineStart(-1), true);
}

// ---- The interactive solver -------------------------------------------------------

void TKVView::OnInteractiveSolver(wxCommandEvent&)
{
    // Shows or hides an existing panel, or builds it on first use. A panel that fails to load
    // returns early, without a new layout or a modified mark.
    KVViewFrame* frame = GetChildFrame();
    TKVDocument* doc = GetKVDocument();
    if (!frame || !doc)
        return;
    if (wxWindow* panel = FindFrameChild(XRCID("pnlInteractiveSolver"))) {
        panel->Show(!panel->IsShown());
    } else {
        InteractiveSolverData data;
        data.m_View = this;
        data.m_Format = doc->GetNumberFormat();
        auto* created = new TKVInteractiveSolverPanel(data);
        // The frame's window tree owns the panel once it is loaded.
        if (!wxXmlResource::Get()->LoadPanel(created, frame->GetPanelParent(), "pnlInteractiveSolver")) {
            // Nothing owns the panel when loading fails, so it is freed here.
            delete created;
            return;
        }
        auto* box = new TKVLabelComboBox(created, XRCID("ID_EXPRESSION"), *this);
        // The resource only reserves a place named ID_EXPRESSION; the combo box fills it, so the
        // panel must be loaded first.
        wxXmlResource::Get()->AttachUnknownControl("ID_EXPRESSION", box, created);
        box->SetId(XRCID("ID_EXPRESSION"));
        created->SetExpressionBox(box);
        // After the box is in place, so that its size is counted.
        created->Fit();
        created->Show();
    }
    frame->LayoutChildWindows();
    MarkModified();
}

// False has two forms: with the main editor focused last, an error is set in solver; without any
// editor, none is set. On true, equations holds the editor's functions.
bool TKVView::CollectInteractiveEquations(FunctionArrObj& equations, SolverObj& solver)
{
    TKVEdit* editor = GetLastFocusedEditor();
    if (editor && editor == static_cast<TKVEdit*>(GetMainEditor())) {
        solver.SetError(kSolverNotInEquations);
        return false;
    }
    if (!editor)
        return false;
    CollectFunctions(equations, false, editor);
    return true;
}

bool TKVView::RunInteractiveSolverStep(SolverObj& solver, const RVPStr& operand, char16_t op)
{
    // An error already set, for example by CollectInteractiveEquations, stops the step before the
    // solver is prepared.
    if (solver.Failed())
        return false;
    solver.PrepareSolver();
    return solver.ApplyToBothSides(operand.View(), op);
}

// solver may be null, and the equations are then written without an error check. A solver error is
// reported even when there is no editor, and leaves the text untouched.
void TKVView::ApplyInteractiveSolverResult(const FunctionArrObj& equations, const SolverObj* solver)
{
    TKVEdit* editor = GetLastFocusedEditor();
    if (!editor || (solver && solver->ErrorCode() != 0)) {
        if (solver && solver->ErrorCode() != 0)
            KVMessageBox(SolverErrorText(solver->ErrorCode()), "Kalvora", wxOK | wxICON_WARNING | wxCENTRE,
                         KVTopWindow());
        return;
    }
    int from = 0;
    int to = 0;
    editor->GetSelection(from, to);
    KVEditLines lines(*editor);
    // Extends the selection to whole lines, so that a cursor or a partial selection does not leave
    // pieces of the old equation around the new text.
    KVSolveResults::WidenToLines(lines, editor->GetTextLength(), from, to);
    editor->SetSelection(from, to, false);
    const RVPStr text = KVSolveResults::EquationsText(equations);
    if (!text.IsEmpty())
        editor->InsertText(text, true, true, true);
    // from still marks the start, as the text was inserted there; the end is read only now because
    // it depends on the inserted length.
    editor->SetSelection(from, editor->LineStart(-1), true);
}

// ---- Label entry --------------------------------------------------------------------

void TKVView::OnLabelEntry(wxCommandEvent&)
{
    // Created once and kept, so further calls just show the same dialog and bring it to the front.
    if (!m_LabelEntryDialog) {
        auto* dialog = new TKVLabelEntryDlg(*this);
        if (!dialog->Create(KVTopWindow(), TKVLabelEntryDlg::kDialogId, _("Enter labels"))) {
            delete dialog;
            return;
        }
        m_LabelEntryDialog = dialog;
        // The dialog belongs to the top window; it goes with this view's frame.
        if (wxWindow* frame = GetFrame()) {
            wxWeakRef<wxDialog> weak(dialog);
            frame->Bind(wxEVT_DESTROY, [frame, weak](wxWindowDestroyEvent& event) {
                event.Skip();
                // Destroy events of child windows also travel up to the frame, so only the frame's
                // own may close the dialog. The weak reference covers a dialog that has already
                // gone.
                if (event.GetWindow() == frame && weak)
                    weak->Destroy();
            });
        }
    }
    m_LabelEntryDialog->Show();
    m_LabelEntryDialog->Raise();
}
