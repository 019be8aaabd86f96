// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/TKVGraphControlData.h"
#include "embed/TKVTabControl.h"
#include "eval/ParserBaseObj.h"

#include <wx/cursor.h>

#include <cstdint>

class wxDC;
class LabelObj;

/// The diagram window: a child of the formula editor showing one diagram, or
/// two stacked, with their graphs and legend. It owns a private copy of its
/// diagram (the TKVGraphControlData base), an evaluator bound to its own
/// one-entry function list holding the post-processing term, and an undo
/// chain. It reports to the view with menu notices sent synchronously to its
/// parent: "ICM_SETAKDIAG", "ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED" and
/// "ICM_GETFUNKTIONS".
class TKVGraphControl : public TKVTabControl, public TKVGraphControlData {
public:
    /// Logical page of printers, bitmaps and metafiles: 5000 wide, 3535 high
    /// per diagram.
    static constexpr int kPageWidth = 5000;
    static constexpr int kPageHeightOne = 3535;
    static constexpr int kPageHeightTwo = 7070;

    TKVGraphControl();
    ~TKVGraphControl() override;

    /// Creates the window under parent and sets it up from a copy of stored
    /// (settings, window rectangle, labels and graphs); format gives the
    /// separators of the window's numbers.
    bool Create(wxWindow* parent, wxWindowID id, const DiagDataObj& stored, const NumListFormat& format,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "TKVGraphControl");

    /// Width / height: 1.414 for one diagram, 5000 / 7070 for two.
    double GetAspectRatio() override;
    /// The paint sequence: frame, layout when needed, the diagrams; size is
    /// the device size when printing (to device), else ignored.
    void Draw(wxDC& dc, bool printing, const wxSize& size) override;

    /// The client size, or with page the logical page (fixed width 5000, or
    /// as wide as the client's proportions give).
    wxSize GetDrawingSize(bool page, bool fixedPageWidth) const;
    /// The window frame over the drawing size: red while active, black
    /// otherwise; with fill the system window colour inside.
    void DrawFrame(wxDC& dc, bool fill, bool printing);

    /// Marks the window as the view's active diagram and redraws the frame.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }

    /// The current graph's name, null without graphs.
    const char16_t* GetCurrentGraphName() const;
    /// The graph of that name, or null.
    GraphDataObj* FindGraph(const char16_t* name);

    /// Makes diagram index (0 or 1) the selected one; with record and a
    /// change, records "CMD_SELECTDIAGRAM" with "index".
    void SelectDiagram(int index, bool record);
    int GetSelectedDiagram() const { return m_SelectedDiagram; }
    LabelObj* GetCurrentLabel() const { return m_CurrentLabel; }

    /// Saves the parts of the window's state named by kind as an undo step
    /// (before a change); kind is a DiagUndoItem::Kind.
    void PushUndo(uint32_t kind);
    /// Undoes or redoes one step; afterwards no label is current, diagram 0
    /// is selected and the window recalculates.
    void StepUndo(bool redo);
    const DiagUndoArr& GetUndoChain() const { return m_Undo; }

    /// Asks the view for the current functions, then redraws. False (after a
    /// warning) when the automatic ranges of a window with graphs could not
    /// be set.
    bool Recalculate();
    /// Deletes the current graph of the list, or all graphs; asks first only
    /// when deletions are confirmed and undo is off.
    void DeleteGraphs(bool all);
    /// Clears the layout and repaints the whole window.
    void Redraw();
    bool IsLayoutValid() const { return m_LayoutValid; }

    void NotifyActiveDiagram();
    void NotifyDiagramModified();
    void NotifyModified();
    void RequestFunctions();

    ParserBaseObj<double>& GetEvaluator() { return m_Evaluator; }

protected:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnPostProc(wxCommandEvent& event);
    void OnUpdatePostProc(wxUpdateUIEvent& event);
    void OnAutoX(wxCommandEvent& event);
    void OnUpdateAutoX(wxUpdateUIEvent& event);
    void OnAutoY(wxCommandEvent& event);
    void OnUpdateAutoY(wxUpdateUIEvent& event);
    void OnDeleteAllGraphs(wxCommandEvent& event);
    void OnUpdateFocusedWithGraphs(wxUpdateUIEvent& event);

private:
    void SetupGraphControl(const DiagDataObj& stored);
    void LayoutPass(wxDC& dc, bool printing, bool fixedPageWidth);
    /// Lays out (layout) or draws the diagrams on the drawing size.
    void LayoutAndDraw(wxDC& dc, bool layout, bool printing, bool fixedPageWidth);
    void SendNotice(const char* name);
    void ToggleAutoBit(uint32_t bit, bool checked);
    bool HasFocusHere() const;

    ParserBaseObj<double> m_Evaluator;
    wxCursor m_CrossCursor;
    wxCursor m_HandCursor;
    DiagUndoArr m_Undo;
    bool m_Active = false;
    bool m_LayoutValid = false;
    bool m_PopupMenu = false;
    bool m_DeleteRequested = false;
    LabelObj* m_CurrentLabel = nullptr;
    uint8_t m_SelectedDiagram = 0;

    // ---- Commands on graphs, labels, ranges and the clipboard --------------
    // (TKVGraphControlClipboard.cpp, TKVGraphControlCommands.cpp)
public:
    /// Adds to composite the current graph as plain text (the preferred
    /// format), then in the graph format.
    void CopyCurrentGraph(class wxDataObjectComposite& composite);
    /// A new graph-format object holding one block of the current graph.
    class wxCustomDataObject* MakeGraphDataObject();
    /// Adds the window's picture: a metafile (preferred) and a bitmap.
    void AddDiagramPicture(class wxDataObjectComposite& composite);
    /// Adds the diagram format: the settings without labels and graphs, with
    /// the window's position in its parent.
    void AddDiagramFormat(class wxDataObjectComposite& composite);
    /// Adds the graphs of graph-format data under their names. A taken or
    /// empty name stops the insertion, after asking for another one unless
    /// quiet; a block that fails its checks stops it with "Invalid entry !"
    /// unless quiet. Returns whether the last block was added.
    bool InsertGraphs(const void* data, size_t size, bool quiet);
    /// 5100 when name (possibly re-entered) is not empty and no graph bears
    /// it, else 5101; quiet never asks.
    int CheckFunctionName(RVPStr& name, wxWindow* parent, bool quiet);
    /// The copy command: asks what to copy when there are graphs.
    void CopyChoice();
    /// The paste command: diagram settings, then graphs or a value table.
    void PasteIntoDiagram();
    /// Whether the clipboard holds something the paste command takes.
    bool CanPaste() const;
    /// Takes the settings of a pasted diagram image (exactly its size),
    /// validated; moves the window 20 pixels beside the image's position,
    /// kept inside the parent and at least 20 pixels wide and high.
    bool TakeDiagramImage(const void* data, size_t size);

    /// Makes label n (from 1) the current label; false for 0.
    bool SelectLabel(int n);
    /// Narrows (factor above 1) or widens the selected diagram's ranges,
    /// one undo step.
    void ScaleRanges(double factor);
    /// Applies confirmed Fourier settings (hi and the dialog's result
    /// bits); false after "Invalid values entered, operation cancelled.".
    bool ApplyFourierSettings(const struct HiRec& hi, uint32_t result);
    /// Reads graph files as settings says, after the load dialog; ok is the
    /// dialog's outcome.
    void LoadGraphFile(const struct GraphladenData& settings, bool ok);
    /// Writes the current graph as settings says, after the save dialog;
    /// false (after the error message) when the file could not be written.
    bool SaveGraphFile(const struct GraphspeichernData& settings);
    /// The current graph's points as editable text (blank-separated, in the
    /// program's number notation) and the value dialog's title; false, after
    /// the message for a graph linked to a text file, when there is nothing
    /// to edit.
    bool ValueTableText(RVPStr& text, wxString& title);
    /// Takes an edited value table (after OK) into the current graph, one
    /// undo step; false, with the graph, undo chain and document untouched,
    /// after "Invalid entry !" when the text gives no graph.
    bool TakeValueTable(const RVPStr& text);
    /// Switches the second diagram off (one undo step).
    void SwitchSecondDiagramOff();

protected:
    void OnDeleteLabel(wxCommandEvent& event);
    void OnDeleteAllLabels(wxCommandEvent& event);
    void OnChooseLabel(wxCommandEvent& event);
    void OnDeleteGraph(wxCommandEvent& event);
    void OnCopyGraph(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnIncrease(wxCommandEvent& event);
    void OnDecrease(wxCommandEvent& event);
    void OnLegendOnTop(wxCommandEvent& event);
    void OnSecondDiagram(wxCommandEvent& event);
    void OnDeleteDiagram(wxCommandEvent& event);

private:
    /// Binds the command handlers above and installs the graph drop target.
    void BindCommands();
    // ---- end of the commands block -----------------------------------------

    wxDECLARE_DYNAMIC_CLASS(TKVGraphControl);
    wxDECLARE_EVENT_TABLE();
};
