// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/DiagramPainter.h"
#include "diagram/GraphControlRules.h"
#include "diagram/GraphMouse.h"
#include "diagram/TKVGraphControlData.h"
#include "embed/TKVTabControl.h"
#include "eval/ParserBaseObj.h"

#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/dnd.h>

#include <cstdint>
#include <functional>
#include <memory>

class wxDC;
class wxMenu;
class KVEnhMetaFile;
class KVDiagObj;
class LabelObj;
class KVXmlNode;
class WxDiagramSurface;

/// The diagram window: a child of the formula editor showing one diagram, or
/// two stacked, with their graphs and legend. It owns a private copy of its
/// diagram (the TKVGraphControlData base), an evaluator bound to its own
/// one-entry function list holding the post-processing term, and an undo
/// chain. It reports to the view with menu notices sent synchronously to its
/// parent: "ICM_SETAKDIAG", "ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED" and
/// "ICM_GETFUNKTIONS".
///
/// Painting: a layout pass finds the geometry of the legend and diagrams;
/// the frame background, axes and graphs are then rendered once into a
/// cached picture. Every paint puts that picture on the screen and draws the
/// decorations over it as state: the frame colour, the legend with its
/// highlighted graph, the crosshairs, the labels, the frame around the
/// selected diagram and the grab handles. Showing or hiding a decoration
/// repaints from the picture, so doing it twice gives the same pixels.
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
    /// The paint sequence. On the screen (printing false): the cached
    /// picture, laid out and rendered again when the layout is not valid,
    /// then the decorations. With printing: the whole diagram drawn into dc,
    /// whose device area of size (device units) takes the logical page; the
    /// window is laid out for the screen again afterwards.
    void Draw(wxDC& dc, bool printing, const wxSize& size) override;
    /// What the paint handler does, into dc: the content and the handles,
    /// then (through the event loop) the once-per-change error box and
    /// equal-scale resize.
    void PaintTo(wxDC& dc);
    /// A diagram page of the document printout: the diagram in 85 % of the
    /// width × height device area, 10 % in from its top-left corner, every
    /// help line of logarithmic axes, and under it a readout line for each
    /// crosshair that is shown ("Diag 1 Pos :", "Diag 1 Del :", "Diag 2 ...").
    void PrintDiagram(wxDC& dc, int width, int height);

    /// The picture of the whole window for other programs, drawn as on a
    /// page of the client's proportions: an enhanced metafile of the client's
    /// size and a bitmap of the same drawing at PictureBitmapSize (the bitmap
    /// is what goes out as PNG).
    struct Picture {
        std::shared_ptr<const KVEnhMetaFile> m_Metafile;
        wxBitmap m_Bitmap;
    };
    Picture MakePicture();
    /// The picture drawing itself, into a context whose device area of size
    /// takes the page; the window stays laid out for that page.
    void DrawPicture(wxDC& dc, const wxSize& size);
    /// The picture bitmap's size: the client's proportions, 150 dpi of the
    /// window's size on the screen and at least kPictureMinWidth wide.
    static constexpr int kPictureMinWidth = 1600;
    wxSize PictureBitmapSize() const;

    /// The zoom of the drawing objects: on the screen (width or height 0)
    /// from the client height, else 0.5 with dc's user scale multiplied so
    /// that the logical page fills width × height.
    void ScaleMetrics(wxDC& dc, int width, int height, bool fixedPageWidth);

    /// The client size, or with page the logical page (fixed width 5000, or
    /// as wide as the client's proportions give).
    wxSize GetDrawingSize(bool page, bool fixedPageWidth) const;
    /// The window frame over the drawing size: red while active, black
    /// otherwise; with fill the system window colour inside.
    void DrawFrame(wxDC& dc, bool fill, bool printing);

    /// Marks the window as the view's active diagram and redraws the frame.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }

    /// Selects graph n (from 1; −1 the next one) in the selected diagram and
    /// highlights it in the legend; while macros are recorded and n is
    /// neither −1 nor AkGraph, records "CMD_SELECTGRAPH" with "index". Leaves
    /// AkGraph alone.
    bool SelectGraphRecorded(int n);
    /// Makes graph n current again (the first one for n ≤ 0), the
    /// crosshairs following it.
    void ReselectActiveGraph(int n);

    /// 5100 when name is not empty and no graph bears it. Otherwise, unless
    /// quiet, asks for another name ("Function name already used !") until
    /// one passes (5100, name replaced) or the user cancels (5101).
    int CheckFunctionName(RVPStr& name, wxWindow* parent, bool quiet);

    /// The current graph's name, null without graphs.
    const char16_t* GetCurrentGraphName() const;
    /// The graph of that name, or null.
    GraphDataObj* FindGraph(const char16_t* name);

    /// Makes diagram index (0 or 1) the selected one; with record and a
    /// change, records "CMD_SELECTDIAGRAM" with "index".
    void SelectDiagram(int index, bool record);
    int GetSelectedDiagram() const { return m_SelectedDiagram; }
    /// Finds the diagram whose rectangle holds point (client pixels), or
    /// with wanted ≥ 0 the diagram of that index (no point test); without
    /// select the selected diagram always qualifies. With select the found
    /// diagram becomes the selected one (recorded); without, the selected
    /// diagram's position crosshair moves to the point's x unless the
    /// zoom tool is pressed. Returns the found index + 1, 0 for none. Only
    /// diagrams that are on are found.
    int SelectDiagramAt(const wxPoint& point, bool select, int wanted = -1);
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

    /// Shows or hides the shown crosshairs of both diagrams (state; the
    /// next paint draws them).
    void ShowMarkers(bool show);
    /// The selected diagram's readout in field 2 of the main frame's status
    /// bar: the difference readout while it and the position crosshair are
    /// shown, else the position readout; empty without a position readout.
    void ShowMarkerReadout();
    /// The dotted frame 4 pixels around the selected diagram's plot area.
    void DrawDiagramSelection(wxDC& dc);

    /// The drawing objects, laid out for the screen after every paint.
    DiagramPainter& Painter() { return m_Painter; }
    KVDiagObj& Diagram(int index) { return m_Painter.Diagram(index); }
    FunkMenueObj& Legend() { return m_Painter.Legend(); }
    /// The cached picture of frame background, axes and graphs, and how
    /// many times it has been rendered.
    const wxBitmap& CachedPicture() const { return m_Picture; }
    int PictureRenders() const { return m_PictureRenders; }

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
    /// Without graphs: erases the crosshairs and empties their readouts and
    /// the status field that shows them.
    void ClearReadoutsWithoutGraphs();
    void LayoutPass(wxDC& dc, bool printing, bool fixedPageWidth);
    /// Lays out (layout) or draws the diagrams on the drawing size; false
    /// after a failed calculation (an axis that cannot be drawn, an error
    /// thrown), with the frame and legend still drawn.
    bool LayoutAndDraw(wxDC& dc, bool layout, bool printing, bool fixedPageWidth);
    /// Draws the axes and graphs (picture), or the legend and crosshairs
    /// (decorations), with the geometry of the last layout.
    void DrawDecorations(WxDiagramSurface& surface, bool printing);
    /// The screen layout again after output into another context.
    void RestoreScreenLayout();
    void RenderPicture();
    /// After a paint: the once-per-change error box and equal-scale resize.
    void AfterPaint();
    void FitEqualScale();
    DiagramColour LegendBackground() const;
    void SendNotice(const char* name);
    void ToggleAutoBit(uint32_t bit, bool checked);
    bool HasFocusHere() const;

    ParserBaseObj<double> m_Evaluator;
    DiagramPainter m_Painter;
    wxBitmap m_Picture;
    int m_PictureRenders = 0;
    /// Drawing units of one window pixel in the output ScaleMetrics set up
    /// last: 1 on the screen.
    int m_PixelWidth = 1;
    bool m_PictureValid = false;
    bool m_CalcFailed = false; ///< the last layout or drawing pass failed
    bool m_CalcErrorShown = false; ///< reported since the last change
    bool m_ErrorQueued = false;
    bool m_ScaleFitDone = false; ///< equal-scale resize made since the last change
    bool m_ScaleFitQueued = false;
    bool m_ResizingForScale = false;
    int m_ScaleCorrection = 0;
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

    /// The labels on the laid-out diagrams: measured (draw clear, before
    /// drawing) or drawn with frames and arrows.
    void PaintLabels(class DiagramSurface& surface, bool draw);
    /// Number (from 1) of the label under (x, y), 0 when none.
    int HitTestLabel(int x, int y);
    /// Shifts a label's offsets so its box lies inside its plot area;
    /// whether it moved.
    bool KeepLabelInside(LabelObj& label);
    /// Moves the selected diagram's position crosshair (a KVDiagObj move
    /// code) and shows the readout.
    void MoveMarkerCommand(int code);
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
    void OnShowLabels(wxCommandEvent& event);
    void OnMark(wxCommandEvent& event);
    void OnChooseLabel(wxCommandEvent& event);
    void OnDeleteGraph(wxCommandEvent& event);
    void OnCopyGraph(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnIncrease(wxCommandEvent& event);
    void OnDecrease(wxCommandEvent& event);
    void OnLegendOnTop(wxCommandEvent& event);
    void OnSecondDiagram(wxCommandEvent& event);
    void OnDeleteDiagram(wxCommandEvent& event);

private:
    /// Binds the command handlers above and installs the graph drop target.
    void BindCommands();
    /// The label geometry over the two diagram objects.
    class LabelPainter MakeLabelPainter();
    // ---- end of the commands block -----------------------------------------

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
    /// The geometry the mouse is tested against: the diagrams and the
    /// legend as last laid out for the window's client size.
    DiagramPainter& InputGeometry();

    /// Runs the drag of a graph out of the legend; the toolkit's drop source
    /// by default. Tests put in one that drops without a pointer.
    using DragRunner = std::function<wxDragResult(wxDataObject& data, TKVGraphControl& source)>;
    void SetDragRunner(DragRunner runner) { m_DragRunner = std::move(runner); }
    /// Shows a context menu at a client point and sends the chosen command
    /// to the window; the toolkit's popup menu by default. Tests put in one
    /// that chooses without a pointer.
    using MenuRunner = std::function<void(wxMenu& menu, const wxPoint& at, TKVGraphControl& window)>;
    void SetMenuRunner(MenuRunner runner) { m_MenuRunner = std::move(runner); }
    /// Whether a context menu of the window is open.
    bool IsPopupMenuOpen() const { return m_PopupMenu; }

protected:
    void OnInputLeftDown(wxMouseEvent& event);
    void OnInputMotion(wxMouseEvent& event);
    void OnInputLeftUp(wxMouseEvent& event);
    void OnInputDoubleClick(wxMouseEvent& event);
    void OnInputSetCursor(wxSetCursorEvent& event);
    void OnInputKeyDown(wxKeyEvent& event);
    void OnInputCaptureLost(wxMouseCaptureLostEvent& event);
    void OnInputRightUp(wxMouseEvent& event);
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
    /// One step of moving box with the mouse: before the end the band follows
    /// it (FollowWithBand); at the end the band goes and moved is the distance
    /// from the press. True when the move ended and is to be applied.
    bool TrackBoxMove(const wxRect& box, const wxPoint& p, bool finish, bool apply, wxPoint& moved);
    /// Stops playback with "Error reading macro!".
    void RefuseMacroStep();
    /// While a macro is recorded: records command for this window and
    /// returns its step, for the settings that go with it; else null.
    KVXmlNode* RecordStep(const char* command);
    /// Records command with the index it chose ("index"), while recording.
    void RecordIndexStep(const char* command, int index);
    /// Drags the current graph out in the graph format; the graph stays.
    void DragGraphOut();
    /// Shows menu at a client point with the popup-menu flag set.
    void ShowContextMenu(wxMenu& menu, const wxPoint& at);
    /// The graph menu: a copy of the diagram menu's submenu that holds
    /// "CMD_DELETEGRAPH", null (after "Graph Menu not found !") without it.
    wxMenu* MakeGraphMenu();

    wxRect m_RubberBand;
    DragRunner m_DragRunner;
    MenuRunner m_MenuRunner;
    // ---- end of mouse, keys, macro replay and update rules ---------------

    // ---- The dialogs and the commands that open them ----------------------
    // (TKVGraphControlDialogs.cpp)
public:
    /// The graph dialog on the current graph (newGraph false) or on a new
    /// graph made from typed values, and the values dialog (valuesOnly skips
    /// the graph dialog). One undo step and a "CMD_MODIFYGRAPH" or
    /// "CMD_ADDGRAPH" step when confirmed; Cancel, a refused name or values
    /// that give no graph change nothing.
    void EditGraph(bool newGraph, bool valuesOnly);
    /// The label dialog on label; reference, when given, is the label list
    /// the added label is recorded against ("CMD_ADDLABEL"), else the change
    /// is recorded as "CMD_MODIFYLABEL". True on OK (one undo step); Cancel
    /// leaves the label, the undo chain and the document as they were.
    bool LabelOptions(LabelObj& label, LabelArrObj* reference);
    /// The properties dialog for the selected diagram, shown again while its
    /// values (or the stored ones) fail a check; opens on firstPage (0 axis
    /// ranges, 1 styles) at Y axis firstYAxis.
    void DiagramProperties(int firstPage, int firstYAxis);
    /// The Fourier dialog on the helper variable; recorded as
    /// "CMD_MODIFYFOURIERSETTINGS" when applied.
    void FourierOptions();

protected:
    void OnGraphOptions(wxCommandEvent& event);
    void OnGraphValueTable(wxCommandEvent& event);
    void OnGraphFromValues(wxCommandEvent& event);
    void OnLabelOptions(wxCommandEvent& event);
    void OnAddLabel(wxCommandEvent& event);
    void OnDiagramOptions(wxCommandEvent& event);
    void OnFourierDialog(wxCommandEvent& event);
    void OnLoadGraph(wxCommandEvent& event);
    void OnSaveGraph(wxCommandEvent& event);

private:
    /// Binds the handlers above; Create calls it once.
    void BindDialogCommands();
    /// Measures every label for the window's client size.
    void MeasureLabels();
    // ---- end of the dialogs block -------------------------------------------

    wxDECLARE_DYNAMIC_CLASS(TKVGraphControl);
    wxDECLARE_EVENT_TABLE();
};
