// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/DiagramPainter.h"
#include "diagram/GraphControlRules.h"
#include "diagram/GraphMouse.h"
#include "diagram/TKVGraphControlData.h"
#include "embed/TKVTabControl.h"
#include "eval/ParserBaseObj.h"

#include <wx/cursor.h>

#include <cstdint>
#include <memory>

class wxDC;
class KVDiagObj;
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

    // ---- Mouse, keys, macro replay and update rules ----------------------
    // (TKVGraphControlInput.cpp, TKVGraphControlReplay.cpp)
public:
    /// The gesture under way (GraphMouseMode; 0-7 resize, 8 none or move).
    int GetMouseMode() const { return m_DragMode; }
    /// What the update rules of the window's items look at.
    GraphControlState RuleState() const;
    /// The rubber band of a zoom, legend or label move, empty when none.
    const wxRect& GetRubberBand() const { return m_RubberBand; }
    /// Draws the rubber band over the painted picture.
    void DrawInputDecorations(wxDC& dc);
    /// Makes label n (from 1) the current label; 0 or a number beyond the
    /// labels clears it. True when a label is current afterwards.
    bool MakeLabelCurrent(int n);
    /// Finds a diagram at the point (or the wanted one) and selects it, or
    /// moves the selected diagram's crosshair there; 0 when none qualifies,
    /// else the diagram's index + 1.
    int SelectDiagramAt(const wxPoint& point, bool select, int wanted = -1);
    /// The geometry the mouse is tested against: the diagrams and the
    /// legend as last laid out for the window's client size.
    DiagramPainter& InputGeometry();

protected:
    void OnInputLeftDown(wxMouseEvent& event);
    void OnInputMotion(wxMouseEvent& event);
    void OnInputLeftUp(wxMouseEvent& event);
    void OnInputDoubleClick(wxMouseEvent& event);
    void OnInputSetCursor(wxSetCursorEvent& event);
    void OnInputKeyDown(wxKeyEvent& event);
    void OnInputCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMoveLegend(wxCommandEvent& event);
    void OnMoveLabel(wxCommandEvent& event);
    void OnUpdateRule(wxUpdateUIEvent& event);
    void OnReplaySettings(wxCommandEvent& event);
    void OnReplayGraph(wxCommandEvent& event);
    void OnReplaySelectGraph(wxCommandEvent& event);
    void OnReplaySelectLabel(wxCommandEvent& event);
    void OnReplaySelectDiagram(wxCommandEvent& event);

private:
    /// Connects the handlers above; Create calls it once.
    void BindInputHandlers();
    GraphHit HitAt(const wxPoint& point);
    KVDiagObj& SelectedDiagramObj();
    void StartMove(int mode);
    void FinishGesture(const wxPoint& point);
    void EndCapture();
    void TrackLegendMove(const wxPoint& point, bool finish, bool apply);
    void TrackLabelMove(const wxPoint& point, bool finish, bool apply);
    void ZoomTo(const wxPoint& release);
    void SelectGraphAtLegend(const wxPoint& point);
    void SelectGraphNumber(int n, bool record);
    void ShowCoordinates(const wxPoint& point);
    void SetRubberBand(const wxRect& band);
    /// Shows box moved with the pointer once it passed the drag threshold.
    void FollowWithBand(const wxRect& box, const wxPoint& p);
    /// Stops playback with "Error reading macro!".
    void RefuseMacroStep();

    std::unique_ptr<DiagramPainter> m_InputPainter;
    wxSize m_InputLayoutSize;
    bool m_InputLayoutStale = true;
    wxRect m_RubberBand;
    // ---- end of mouse, keys, macro replay and update rules ---------------

    wxDECLARE_DYNAMIC_CLASS(TKVGraphControl);
    wxDECLARE_EVENT_TABLE();
};
