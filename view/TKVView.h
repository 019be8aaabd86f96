// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "eval/ParserObj.h"

#include <wx/docview.h>

#include <memory>
#include <vector>

class FunctionArrObj;
class KVSubmoduleCache;
class KVViewFrame;
class TKVBerechnenDlg;
class TKVGraphControl;
class TKVEdit;
class TKVDocument;

/// TKVView: the view of one document. When the document manager makes it, it
/// gets its frame from its document's template (KVViewTemplate); it gets
/// every command of that frame first and closes the frame with the document. Its windows (main editor, embedded
/// windows, side panels) are built from the document by BuildViewFromDocument.
class TKVView : public wxView {
public:
    TKVView();
    ~TKVView() override;

    /// Fails (and the toolkit drops the view) when the document's template
    /// is no KVViewTemplate or makes no frame.
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    bool OnClose(bool deleteWindow) override;

    /// Builds the view's windows from the document data; with addDefaultDiagram
    /// a new diagram window is added as for a new document.
    void BuildViewFromDocument(bool addDefaultDiagram);

    /// How the last BuildViewFromDocument was asked: -1 never, else 0 or 1.
    int GetDefaultDiagramRequest() const { return m_DefaultDiagramRequest; }

    TKVDocument* GetKVDocument() const;
    /// The frame the view lives in; null before OnCreate and after the
    /// frame is gone.
    KVViewFrame* GetChildFrame() const;
    /// The document's main editor (window id 1000), owned by the frame.
    TKVEdit* GetMainEditor() const { return m_MainEditor; }
    static constexpr int kMainEditorId = 1000;

    // ---- Functions, graph calculation and hover values ------------------
    // (TKVViewFunctions.cpp, TKVViewGraph.cpp, TKVViewHover.cpp)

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

    /// The diagram windows among the main editor's children, in child order.
    std::vector<TKVGraphControl*> DiagramWindows() const;
    /// The diagram that receives new graphs: the one marked active.
    TKVGraphControl* ActiveDiagram() const;

private:
    void BindFunctionCommands();
    KVSubmoduleCache& SubmoduleCache();

    std::unique_ptr<KVSubmoduleCache> m_SubmoduleCache;
    TKVBerechnenDlg* m_ProgressDialog = nullptr;
    /// Entries of the document's function list that came from main-editor
    /// lines at its last collection (the rest are submodules').
    int m_EditorEntries = 0;
    // ---- end of functions, graph calculation and hover values -----------

private:
    int m_DefaultDiagramRequest = -1;
    TKVEdit* m_MainEditor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TKVView);
};
