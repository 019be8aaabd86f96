// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/RVPStr.h"
#include "document/KVDocumentViewLink.h"
#include "eval/ParserObj.h"

#include <wx/cmndata.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DiagDataArrObj;
class FuGenObj;
class FunctionArrObj;
class GripControl;
class KVDaten;
class KVPrintOut;
class KVXmlNode;
class KVPanelHost;
class KVSubmoduleCache;
class KVViewFrame;
class RVPStr;
class SolverObj;
class TKVBerechnenDlg;
class TKVDocument;
class TKVEdit;
class TKVEditSearch;
class TKVEquationsControl;
class TKVGraphControl;
class wxDC;

/// TKVView: the view of one open document. It binds the document data to the
/// windows that show it: the child frame, the main formula editor in it
/// (window id 1000) and the windows embedded in that editor (diagrams,
/// equations windows, pictures). It builds those windows from the document
/// after an open and stores them back before a save (TKVViewStore.cpp).
///
/// Every event of the child frame reaches the view first. The view dispatches
/// it through the document and its own table (recording a handled menu
/// command for macros), then hands what is left to the window that has the
/// focus: an equations window's editor, an embedded window, or else the main
/// editor. The windows talk back through "ICM_" notices that climb the window
/// chain to the view.
///
/// Embedded window ids are renumbered in child order whenever one is added or
/// removed: equations windows 3001, 3002, ... (their editors 1001, 1002, ...),
/// diagrams 2001, ..., pictures 4001, ...; macros name windows by these ids.
class TKVView : public wxView, public KVDocumentViewLink {
public:
    static constexpr int kMainEditorId = 1000;

    TKVView();
    ~TKVView() override;

    // ---- Life cycle (TKVView.cpp) ----------------------------------------

    /// Makes the frame (through the document's KVViewTemplate) and the main
    /// editor in it. Fails (and the toolkit drops the view) when the template
    /// is no KVViewTemplate or makes no frame.
    bool OnCreate(wxDocument* doc, long flags) override;
    /// Asks the document to close (it may ask to save); refused, the view
    /// stays. With deleteWindow the frame and all its windows go.
    bool OnClose(bool deleteWindow) override;
    /// Activating selects the document's zoom in the main frame's zoom box.
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    void OnUpdate(wxView* sender, wxObject* hint) override;
    /// The first printed page of the main editor.
    void OnDraw(wxDC* dc) override;

    // ---- The document's windows (TKVViewStore.cpp) --------------------------

    /// Builds the main editor's text and settings, the embedded windows and
    /// the side panels from the document data; with addDefaultDiagram a new
    /// diagram is added as for a new document. Ends by queueing
    /// "ICM_CLEARMODIFIED", so the document starts unmodified.
    bool BuildViewFromDocument(bool addDefaultDiagram);
    /// Writes the windows' state into data before a save; diagrams gets a
    /// pointer to each diagram window's own record (not owned).
    void StoreViewInDocument(KVDaten& data, DiagDataPtArrObj& diagrams) override;
    bool IsEditorModified() const override;
    /// Clears the modified flag and the undo chain of the main editor and of
    /// every equations window's editor.
    void ResetEditorsUndo() override;

    /// Appends a default diagram record (plot modes and colour from the
    /// settings) and its window; marks the document modified.
    void NewDiagram();
    /// The diagram window of list's current record, which becomes the active
    /// diagram; with addScrollOffset the document's vertical scroll offset
    /// is added to the stored position.
    TKVGraphControl* CreateDiagramWindow(DiagDataArrObj& list, bool addScrollOffset);
    /// An equations window at pos and size (pixels). Each optional part is
    /// applied when given: text, font, the stored option bits, the selection
    /// and the scroll state (horizontal pixels, first shown line from 0).
    TKVEquationsControl* CreateEquationsWindow(const wxPoint& pos, const wxSize& size, const RVPStr* text,
                                               const FontRec* font, const uint32_t* options,
                                               const std::pair<int, int>* selection, const std::pair<int, int>* scroll);
    /// Embeds the picture on the open clipboard (a metafile before a bitmap);
    /// true when one was inserted. Renumbers the windows either way.
    bool InsertClipboardPicture();
    /// Inserts the function list's lines into the main editor at the caret.
    void FillEditorFromFunctions();
    /// Gives editor its page: paper size from dc (a printer context of the
    /// print data when null), the margins and the orientation; fromDocument
    /// takes the orientation from the document first.
    void SetPageLayout(TKVEdit* editor, bool fromDocument, wxDC* dc);

    // ---- Windows and numbering (TKVView.cpp) --------------------------------

    /// Renumbers the embedded windows in child order; clears the main
    /// editor's modified flag and undo chain.
    void RenumberChildren();
    /// Makes diagram (or none) the active diagram, marks it and gives it
    /// the focus.
    void SetActiveDiagram(TKVGraphControl* diagram);
    int CountDiagrams() const;

    /// The font of window (face, size, style bits, foreground colour).
    static void ReadFontRecord(wxWindow* window, FontRec& font);
    /// window gets the record's font ("modern" family); not its colour.
    static void ApplyFontRecord(wxWindow* window, const FontRec& font);

    /// Zoom as the zoom box asked: every editor of the document at the
    /// application's zoom; the document is marked modified.
    void ApplyZoom();

    // ---- Accessors -------------------------------------------------------------

    TKVDocument* GetKVDocument() const;
    /// The frame the view lives in; null before OnCreate and after the frame
    /// is gone.
    KVViewFrame* GetChildFrame() const;
    /// The window the side panels are made in (see KVViewFrame); null
    /// without a frame.
    wxWindow* GetPanelParent() const;
    /// The document's main editor, owned by the frame; null once the frame
    /// is gone.
    TKVEditSearch* GetMainEditor() const;
    KVDaten* GetDocumentData() const { return m_Data; }
    /// The document's function list (a load replaces it: never kept).
    FunctionArrObj* GetFunctionList() const;
    TKVGraphControl* GetActiveDiagram() const;
    /// The formula editor that last had the focus, or null.
    TKVEdit* GetLastFocusedEditor() const;
    const FontRec& GetFontRecord() const { return m_Font; }
    wxPrintData& GetPrintData() { return *m_PrintData; }
    wxPageSetupDialogData& GetPageSetupData() { return *m_PageSetupData; }
    /// How the last BuildViewFromDocument was asked: -1 never, else 0 or 1.
    int GetDefaultDiagramRequest() const { return m_DefaultDiagramRequest; }

    /// The equations window that window is or lies in, or null.
    static TKVEquationsControl* EquationsWindowOf(wxWindow* window);

    // ---- Function collection and graph commands (TKVViewGraph*.cpp) ----------
    // ---- end of function collection and graph commands ----------------------

    // ---- Approximation (TKVViewApprox.cpp) ------------------------------------

    /// "ICM_APPROXIMATIONFUNCTION": the approximation dialog on the document's
    /// record; after "In_sert", InsertApproximation.
    void OnApproximationFunction(wxCommandEvent& event);
    /// Computes the function the document's approximation record asks for
    /// and appends it to the main editor as a new line, "[name] = " and the
    /// formula, which is selected; the document becomes modified. False,
    /// with "Couldn't read points !" or "Function couldn't be generated !",
    /// when nothing was inserted.
    bool InsertApproximation();

    // ---- Mail and web (TKVViewMail.cpp) -----------------------------------------

    /// "wxID_DUPLICATE": saves the document (asking for a name when it has
    /// none) and hands the file to the user's mail client as the one
    /// attachment, named in the subject. False when nothing was sent.
    bool SendDocument();

protected:
    /// The routing: see the class comment.
    bool TryBefore(wxEvent& event) override;

    // ---- Functions, graph calculation and hover values ------------------
    // (TKVViewFunctions.cpp, TKVViewGraph.cpp, TKVViewHover.cpp)
public:
    /// Rebuilds list from the lines of editor (null: the main editor), all
    /// or the selected ones; the document's own list is bound to the
    /// document's evaluator. Always true.
    bool CollectFunctions(FunctionArrObj& list, bool allLines, TKVEdit* editor = nullptr);
    /// CollectFunctions, then the functions of the document's submodules;
    /// a submodule that cannot be read or nests too deep ends it with
    /// "Recursive call of submodules !".
    bool ResolveSubmodules(FunctionArrObj& list, bool allLines, TKVEdit* editor = nullptr);
    /// The label of the current entry of the document's function list,
    /// without its square brackets.
    RVPStr CurrentFunctionName() const;

    /// "CMD_NEWGRAPH", "CMD_UPDATEGRAPH", "CMD_UPDATEALLGRAPHS".
    void OnNewGraph(wxCommandEvent& event);
    void OnUpdateGraph(wxCommandEvent& event);
    void OnUpdateAllGraphs(wxCommandEvent& event);
    /// Recalculates the graphs of the active diagram (forced), or those of
    /// every diagram with automatic update whose functions use changed lines.
    void UpdateAllGraphs(bool forced);
    /// Calculates the current function into diagram (null: the active one):
    /// mode 0 a new graph, 1 the graph of its name. True when it ran to its
    /// end without abort or error.
    bool CalculateGraph(int mode, bool batch, TKVGraphControl* diagram = nullptr);
    /// Tells the user about an evaluation error; with offer, and when the
    /// entry is a line of editor (null: the main editor), offers to put the
    /// caret on its position.
    void ReportParserError(const ParserObj::FehlerRec& error, bool offer, TKVEdit* editor = nullptr);
    /// "ICM_WERTBERECHNEN" from an editor's hover timer: the line's value at
    /// x = 0 beside the mouse, then the automatic graph update.
    void OnHoverValue(wxCommandEvent& event);
    /// "ICM_GETFUNKTIONS": all main-editor lines into the document's list.
    void OnGetFunctions(wxCommandEvent& event);

    /// The diagram windows among the main editor's children, in child order.
    std::vector<TKVGraphControl*> DiagramWindows() const;
    /// The diagram that receives new graphs: the one marked active.
    TKVGraphControl* ActiveDiagram() const;

private:
    void BindFunctionCommands();
    void BindApproximationCommands();
    void BindMailCommands();
    /// The point text of the approximation: picked from the active diagram's
    /// current graph (stored in the record) when the record asks for it,
    /// else the record's own; empty when a graph has too few points.
    RVPStr ApproximationPoints(FuGenObj& fit);
    void OnSendDocument(wxCommandEvent& event);
    void OnOpenHomepage(wxCommandEvent& event);
    void OnOpenForum(wxCommandEvent& event);
    void OnSendFeedback(wxCommandEvent& event);
    KVSubmoduleCache& SubmoduleCache();

    std::unique_ptr<KVSubmoduleCache> m_SubmoduleCache;
    TKVBerechnenDlg* m_ProgressDialog = nullptr;
    /// Entries of the document's function list that came from main-editor
    /// lines at its last collection (the rest are submodules').
    int m_EditorEntries = 0;
    // ---- end of functions, graph calculation and hover values -----------

    // ---- Printing (TKVViewPrint.cpp) -----------------------------------------
public:
    /// "wxID_PRINT_SETUP": the page setup dialog on the main editor's page.
    void PageSetup();
    /// "wxID_PREVIEW": a preview frame of the printout of the focused window.
    void PrintPreview();
    /// "wxID_PRINT": the print dialog, then the printout of the focused window.
    void Print();
    /// The printout of the focused window (an equations window prints its
    /// editor), titled with the document's printable name; owned by the
    /// caller. Null without a document.
    KVPrintOut* MakePrintout();

private:
    void BindPrintCommands();
    /// The window to print: the focused formula editor, diagram or embedded
    /// window; the main editor for a focus elsewhere (a side panel, none).
    wxWindow* PrintCandidate() const;
    /// Landscape paper for the active diagram when it shows one plot,
    /// portrait for two, until the user chooses an orientation in the page
    /// setup, which then holds for diagrams too; other windows leave the
    /// orientation alone.
    void ChooseOrientation(wxWindow* candidate);
    /// The print data's orientation from the document again.
    void RestoreOrientation();
    // ---- end of printing ----------------------------------------------------------

    // ---- Macro commands (TKVViewMacro.cpp) -----------------------------------
public:
    /// "ICM_RECORDMACRO": a new recording.
    void RecordMacro();
    /// "ICM_ENDMACRO": ends the recording (saved under the chosen name,
    /// discarded on Cancel) or the playback; a pending repetition of a
    /// playing macro starts instead.
    void EndMacro();
    /// "ICM_PLAYMACRO": plays the chosen macro file step by step.
    void PlayMacro();
    /// "ICM_MACRO": runs the current step of the playing macro and schedules
    /// the next one.
    void MacroStep();
    /// Whether this view started the macro that is playing.
    bool IsPlayingMacro() const { return m_PlaysMacro; }

private:
    void BindMacroCommands();
    /// The next MacroStep, after the events queued until now; it does
    /// nothing once the view is gone.
    void ScheduleMacroStep();
    /// Runs one step that is not a sub-macro through the routing.
    void RunMacroStep(KVXmlNode* step);
    void StartSubMacroStep(KVXmlNode* step);
    /// Ends the playback this view started (the view is closing).
    void StopOwnMacro();
    bool m_PlaysMacro = false;
    // ---- end of macro commands ------------------------------------------------

    // ---- Solving (TKVViewSolver.cpp) -------------------------------------
public:
    /// "ICM_SOLVER": the solve settings, then the solver dialog on the
    /// selected lines (or the caret line) of the focused formula editor, then
    /// the results into the editor.
    void OnSolver(wxCommandEvent& event);
    /// "ICM_INTERACTIVESOLVER": creates the interactive solver panel, or
    /// shows or hides it.
    void OnInteractiveSolver(wxCommandEvent& event);
    /// "ICM_LABELENTRY": shows the modeless label-entry dialog.
    void OnLabelEntry(wxCommandEvent& event);
    /// The GUI-thread part of an interactive operation: the selected lines of
    /// the last focused editor into the panel's list, or, when that is the
    /// main editor, error 209 on the panel's solver. True when the worker is
    /// to run the operation.
    bool CollectInteractiveEquations(FunctionArrObj& equations, SolverObj& solver);
    /// The worker's part: prepares the solver and applies operator and
    /// operand to both sides; false when the collection set an error.
    static bool RunInteractiveSolverStep(SolverObj& solver, const RVPStr& operand, char16_t op);
    /// Shows the solver's error, or writes equations over the selected lines
    /// of the last focused editor (widened to whole lines) and selects them.
    void ApplyInteractiveSolverResult(const FunctionArrObj& equations, const SolverObj* solver);
    /// The label-entry dialog once it was opened (it goes with the frame),
    /// else null.
    wxDialog* GetLabelEntryDialog() const { return m_LabelEntryDialog.get(); }

private:
    void BindSolverCommands();
    /// Writes the solved equations into target as the solve settings ask:
    /// in place of the solved lines (selectedText: the selected ones, else
    /// the caret line), or after the text when they are appended or switched
    /// (the solved lines were in another window).
    void WriteSolveResults(TKVEdit* target, bool switched, bool selectedText, const FunctionArrObj& equations);
    wxWeakRef<wxDialog> m_LabelEntryDialog;
    // ---- end of solving -------------------------------------------------

    // ---- Side panels (TKVViewPanels.cpp) ---------------------------------
public:
    /// The frame's side panel loaded from the resource name (its window id
    /// is that name's XRC id), or null.
    wxWindow* FindSidePanel(const char* name) const;
    /// The side panel command: shows the panel called name when it is
    /// hidden and hides it when it is shown; without one, create makes it
    /// (a child of the frame, null on failure) and it is shown. Then the
    /// frame lays its children out again and the document is marked
    /// modified. Returns the panel, or null.
    wxWindow* ToggleSidePanel(const char* name, const std::function<wxWindow*()>& create);
    /// "ICM_SELECTFUNCTION", "ICM_SUBMODULES", "ICM_SINGLEVALUE" (also
    /// "CMD_EINZWERT", which the start-up switch "/t" queues).
    void OnSelectFunction(wxCommandEvent& event);
    void OnSubmodules(wxCommandEvent& event);
    void OnSingleValue(wxCommandEvent& event);
    /// The one way panels and dialogs insert into the formula being edited:
    /// into the single-value panel's box when it is shown with a typed
    /// formula, else at the caret of the last focused editor (the main
    /// editor when there is none), replacing its selection with undo and
    /// recording. [from, to) of the inserted text is selected afterwards.
    void InsertTextAtCursor(const RVPStr& text, int from, int to);
    /// What the panels use of this view and its document.
    KVPanelHost& PanelHost();

private:
    void BindPanelCommands();
    std::unique_ptr<KVPanelHost> m_PanelHost;
    // ---- end of side panels ------------------------------------------------

private:
    bool RouteEvent(wxEvent& event);
    bool RouteEventOnce(wxEvent& event);
    /// The event RouteEvent is handing on, so that it is not routed again
    /// when it climbs back through a frame that offers everything to us.
    wxEvent* m_RoutedEvent = nullptr;
    /// The window that gets the forwarded edit commands: the focused one
    /// when it is the main editor, an embedded window or a formula editor.
    wxWindow* EditCommandTarget() const;
    bool IsMainEditorFocused() const;
    bool IsFormulaEditorFocused() const;
    /// The side panel of the frame with id, if it has one.
    wxWindow* FindFrameChild(int id) const;
    void MarkModified();
    /// Removes window from the main editor after a delete request.
    void DeleteEmbeddedWindow(wxWindow* window);
    /// Zoom state of a control created at the editor's current zoom.
    void AdoptEditorZoom(GripControl* control) const;
    /// Runs a side panel command as the panel list of a document asks.
    bool RunPanelCommand(const char* command);
    /// Applies font to editor; for the main editor it also becomes the
    /// view's and the document's font record.
    void TakeEditorFont(TKVEdit* editor, const FontRec& font);
    /// The clipboard holds the diagram format: a new diagram from it.
    bool PasteDiagram();
    /// The main editor's lines into the document's function list, as a
    /// diagram asks with "ICM_GETFUNKTIONS".
    void CollectAllFunctions();

    // Notices and commands (TKVView.cpp, TKVViewEmbed.cpp).
    void OnSetModified(wxCommandEvent& event);
    void OnClearModified(wxCommandEvent& event);
    void OnRenumberChildren(wxCommandEvent& event);
    void OnEditSetFocus(wxCommandEvent& event);
    void OnSetActiveDiagram(wxCommandEvent& event);
    void OnDiagramModified(wxCommandEvent& event);
    void OnDeleteWindow(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnForwardEdit(wxCommandEvent& event);
    void OnUpdateForwardEdit(wxUpdateUIEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnEditFontDialog(wxCommandEvent& event);
    void OnReplayEditFont(wxCommandEvent& event);
    void OnPageBreak(wxCommandEvent& event);
    void OnNewDiagram(wxCommandEvent& event);
    void OnNewEquations(wxCommandEvent& event);
    void OnUpdateMainEditorFocused(wxUpdateUIEvent& event);
    void OnUpdateFormulaEditorFocused(wxUpdateUIEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnUpdateDeleteDiagram(wxUpdateUIEvent& event);
    /// "Delete diagram window" deletes the diagram that has the focus: with
    /// the focus elsewhere there is none to delete and the entry is off.
    void OnUpdateDeleteFocusedDiagram(wxUpdateUIEvent& event);
    /// The side panel entries and tools are checked while their panel is
    /// shown; a hidden panel leaves them unchecked.
    void OnUpdatePanelShown(wxUpdateUIEvent& event);

    int m_DefaultDiagramRequest = -1;
    std::unique_ptr<wxPrintData> m_PrintData;
    std::unique_ptr<wxPageSetupDialogData> m_PageSetupData;
    bool m_OrientationChosen = false; // the page setup was confirmed
    FontRec m_Font;
    KVDaten* m_Data = nullptr;
    // The windows belong to the frame's window tree; the weak references
    // empty themselves when a window is destroyed.
    wxWeakRef<TKVEditSearch> m_MainEditor;
    wxWeakRef<TKVGraphControl> m_ActiveDiagram;
    wxWeakRef<TKVEdit> m_LastFocusedEditor;

    wxDECLARE_DYNAMIC_CLASS(TKVView);
    wxDECLARE_EVENT_TABLE();
};
