// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"
#include "editor/EditPagination.h"
#include "editor/EditTimer.h"
#include "editor/KVEditModel.h"
#include "editor/KVEditObserver.h"
#include "editor/LineTopCache.h"
#include "editor/PageGuideCache.h"
#include "editor/SelectionWidening.h"
#include "editor/ToolWindow.h"
#include "typeset/TKVTextCalc.h"

#include <wx/cursor.h>
#include <wx/dnd.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class wxDC;
class KVEnhMetaFile;

/// TKVEdit: the formula editor window. It holds the text as a KVEditModel
/// (lines, selection, undo, modified flag) and shows it: each line laid out
/// through the typesetter, painted as notation, with a caret, a selection,
/// scrolling by whole lines and by pixels, zoom, and the embedded windows
/// (diagrams, equations windows, pictures) moved and zoomed with the text.
///
/// Modes: 4 the document's main editor (shows a line's "label =" prefix as
/// typed), 2 the editor of an equations window, 1 an edit box in a dialog
/// (records nothing into macros).
///
/// Coordinates: layout x (the typesetter's) is drawn at client x
/// = x + 10 - horizontal scroll position; lines are counted in half-line
/// units u, a line being (LevelsAbove[1] + LevelsBelow[1] + 2) * u high.
/// Services that take "lines" count them from 0 (list index - 1); flat
/// positions count every line as its visible length plus 2.
///
/// All drawing happens in the paint handler (or into a context a caller
/// passes to PaintLines); input handlers only invalidate what changed: the
/// caret line after typing, the lines between the old and the new caret
/// after a caret move. The caret is painted too, as state.
class TKVEdit : public TKVTextCalc, public KVEditObserver {
public:
    /// Display flags (bits of GetDisplayFlags).
    enum DisplayFlag : int {
        kFractionView = 1, ///< formula lines are typeset
        kHideEmbedded = 2, ///< embedded windows are hidden
        kMarkLabels = 4, ///< labels and comments in their own fonts and colours
        kShowAllBrackets = 8, ///< redundant outer brackets stay visible
        kLiveScroll = 16, ///< the text follows the scroll thumb while dragged
    };
    /// Left edge of the text area inside the client area, in pixels.
    static constexpr int kTextLeft = 10;

    struct PageSetup {
        int paperWidth = 0; ///< mm; 0: none
        int paperHeight = 0; ///< mm; 0: none
        wxPoint topLeftMargin{15, 15}; ///< mm
        wxPoint bottomRightMargin{15, 15}; ///< mm
        bool landscape = false;
        bool colourPrint = false;
        bool operator==(const PageSetup&) const = default;
    };

    TKVEdit();
    /// The window with both scrollbars, all keys and clipped children; the
    /// text empty, the font Times New Roman 10 pt (Liberation Serif).
    TKVEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name,
            const ZahlFormatObj& numberFormat, int mode);
    ~TKVEdit() override;

    // ---- The text (see KVEditModel for the exact contracts) -------------

    KVEditModel& Model() { return m_model; }
    BruchArrObj& Lines() { return m_model.Lines(); }
    int GetMode() const { return m_mode; }
    /// The number format of the editor's text (the document's).
    const ZahlFormatObj& GetNumberFormat() const { return m_numberFormat; }

    /// Empties the editor; zoom back to 1. No layout, repaint or notice.
    void Clear();
    const RVPStr& GetText() { return m_model.GetText(); }
    int GetTextLength() { return m_model.GetTextLength(); }
    bool GetLineText(int line, FormatStrObj& text) { return m_model.GetLineText(line, text); }
    int LineStart(int line) { return m_model.LineStart(line); }
    int LineOfPosition(int pos) { return m_model.LineOfPosition(pos); }
    void GetSelection(int& from, int& to) { m_model.GetSelection(from, to); }
    virtual bool SetSelection(int anchor, int caret, bool scroll)
    {
        return m_model.SetSelection(anchor, caret, scroll);
    }
    void InsertText(const RVPStr& text, bool scroll, bool undo, bool record)
    {
        m_model.InsertText(text, scroll, undo, record);
    }
    bool GetSelectedText(FormatStrObj& text, bool cut, bool undo) { return m_model.GetSelectedText(text, cut, undo); }
    /// Deletes the selection with undo; marks modified and repaints.
    bool DeleteSelection();
    void InsertPageBreak() { m_model.InsertPageBreak(); }
    int SearchEditorText(int start, const RVPStr& pattern, bool matchCase, bool wholeWord, bool backward)
    {
        return m_model.SearchEditorText(start, pattern, matchCase, wholeWord, backward);
    }
    void ClearChangedFlags() { m_model.ClearChangedFlags(); }
    bool IsModified() const { return m_model.IsModified(); }
    void SetModified(bool modified) { m_model.SetModified(modified); }
    /// Empties the undo chain (one empty step).
    void ClearUndo() { m_model.ClearUndo(); }
    /// One undo (redo false) or redo step.
    bool UndoStep(bool redo) { return m_model.UndoStep(redo); }

    // ---- Clipboard, drag and drop (TKVEditClipboard.cpp, TKVEditDrag.cpp) --

    /// Puts the selection on the clipboard: our own text format (style codes
    /// kept), plain text with "\n" line ends for other programs (with
    /// brackets wrapped in "(" and ")"), and a picture of the selected lines
    /// whole, as a metafile and a PNG, in fixed colours. With an empty
    /// selection only the picture of the caret line. False when the
    /// clipboard could not be opened.
    bool CopySelection(bool brackets);
    /// CopySelection without brackets (the picture shows the lines before
    /// the cut), then deletes the selection with undo.
    bool CutSelection();
    /// Inserts the clipboard's text at the caret, replacing the selection, as
    /// one undo step: our own format when offered (styles kept on comment
    /// lines), else plain text (line ends normalised, control characters
    /// removed). False when the clipboard held no text.
    bool PasteText();
    /// Whether the clipboard offers text: asked of the clipboard once after
    /// each change of its owner, then answered from that; cheap enough for
    /// every update-UI pass.
    bool CanPaste() const;
    /// Enabled by CanPaste.
    void OnUpdatePaste(wxUpdateUIEvent& event);
    /// PasteText; skips the event when nothing was pasted.
    void PasteOrSkip(wxCommandEvent& event);
    /// The selected lines, whole, as spreadsheet text (KVSpreadsheetExport)
    /// on the clipboard: plain text, TAB between cells, CR LF after each
    /// row. False when the clipboard did not open.
    bool CopyForSpreadsheet();
    /// CMD_SPREADCOPY: CopyForSpreadsheet.
    void OnSpreadsheetCopy(wxCommandEvent& event);

    /// The picture of list indices first..last as the clipboard gets it: laid
    /// out at zoom 1, black text (labels, comments and errors in their
    /// colours) on a transparent background, no selection.
    struct SelectionPicture {
        std::shared_ptr<const KVEnhMetaFile> metafile;
        wxBitmap bitmap;
    };
    SelectionPicture RenderLinesPicture(int first, int last);

    /// Drags the selected text out (the mouse handling calls it once the
    /// pointer left the press point inside the selection; the toolkit starts
    /// a drag only from inside a mouse event handler). Moving is the default,
    /// Ctrl copies. A move deletes the source; a move inside this editor is
    /// one undo step. Returns the toolkit's result.
    wxDragResult DragSelection();
    /// Runs a prepared drag; the toolkit's wxDropSource by default. Tests put
    /// in one that drops without a pointer.
    using DragRunner = std::function<wxDragResult(wxDataObject& data, TKVEdit& source)>;
    void SetDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }
    /// While this editor's own drag runs: its flat range when it started.
    bool IsOwnDragActive() const { return m_ownDrag.active; }
    int OwnDragFrom() const { return m_ownDrag.from; }
    int OwnDragTo() const { return m_ownDrag.to; }
    /// The drop target tells the editor that its own drag landed in it.
    void NoteOwnDrop() { m_ownDrag.droppedHere = true; }

    // ---- Character styles (TKVEditStyle.cpp) --------------------------------

    /// KVEditModel::ApplyStyleToSelection, then the changed lines are
    /// repainted: the caret line alone when one line kept its height.
    void ApplyStyleToSelection(char16_t styleChar, int size);
    void OnFontBold(wxCommandEvent& event);
    void OnFontItalic(wxCommandEvent& event);
    void OnFontUnderline(wxCommandEvent& event);
    /// Asks for a font height and applies it to the selection.
    void OnFontHeightDialog(wxCommandEvent& event);
    /// Macro step "CMD_FONTHEIGHT": the size its "points" name.
    void OnFontHeightStep(wxCommandEvent& event);

    // ---- Display ----------------------------------------------------------

    int GetDisplayFlags() const { return m_displayFlags; }
    /// Sets or clears one flag; nothing when it already has that state.
    /// kHideEmbedded shows or hides the embedded windows, the others lay the
    /// text out again. With markModified the editor is marked modified.
    void SetDisplayFlag(bool on, int flag, bool markModified);
    bool IsInsertMode() const { return m_insertMode; }

    /// Font zoom (1 = 100 %); the text and the embedded windows follow.
    void SetZoom(float fontZoom);
    float GetZoom() const { return GetFontZoom(); }
    bool SetFont(const wxFont& font) override;

    PageSetup GetPageSetup() const { return m_pageSetup; }
    /// Stores the page setup; a change marks modified and repaints.
    void SetPageSetup(const PageSetup& setup);

    // ---- Geometry and scrolling -------------------------------------------

    /// y in pixels of the top of list index k from the top of line 1 (lines
    /// beyond the last count 2u each); unit 0: the editor's half-line unit.
    int LineTop(int k, int unit = 0);
    /// Height of list index k in half-line units (2 for a virtual line).
    int LineUnits(int k);
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    int GetScrollX() const { return m_scrollX; }
    int GetTopLineY() const { return m_topLineY; }
    int GetLastScrollableLine() const { return m_lastScrollableLine; }
    int GetScrollWidth() const { return m_scrollWidth; }
    int GetWidestLineWidth() const { return m_widestLineWidth; }
    /// Relative scroll: lines down (negative up), dx pixels right, clamped at
    /// the top and the left.
    int ScrollBy(int dx, int lines);
    /// Makes line (list index) the first visible one, clamped to 1 and, unless
    /// allowPastEnd, to the last scrollable line.
    int SetTopLine(int line, bool allowPastEnd);
    /// Scrolls so that the caret line is fully visible and the caret lies
    /// inside the window horizontally; true when it scrolled.
    bool EnsureCaretVisible();
    int LastFullyVisibleLine(int top);
    int LinesPageUp(int line);
    int LinesPageDown(int top);
    void UpdateScrollRange(int unit, float divisor);
    void UpdateScrollbars(bool recompute, int top, bool apply);
    void UpdateScrollbarsAndRefresh(bool erase);
    /// The client rectangle of the caret line; false when it is not visible.
    bool CaretLineRect(wxRect& rect);
    /// The client rectangle covering list indices first..last (clipped).
    wxRect LinesRect(int first, int last);

    /// Caret in client pixels (its top-left) and size.
    wxPoint GetCaretPixel() const { return m_caretPos; }
    wxSize GetCaretSize() const { return m_caretSize; }
    void UpdateCaretShape();

    /// The text position under a client point; true when it lies in the
    /// left margin. Does not change the selection.
    bool HitTest(const wxPoint& point, bool byCurrentLine, int& line, int& column, bool keepX);

    // ---- Layout -----------------------------------------------------------

    /// Lays out the line at the list cursor; width receives its width. True
    /// when it was typeset, false when it is shown as plain text.
    bool LayoutLine(int& width);
    /// Lays out list indices first..last, inside a measuring context.
    void DoLayoutLines(int first, int last, bool markChanged);
    /// Extra half-line units a text line needs for its explicit font sizes.
    int SizeCodeExtraHeight(const RVPStr& text) const;

    // ---- Painting ---------------------------------------------------------

    /// Draws the lines that meet rect (client coordinates) into dc, then the
    /// page guides and the caret.
    void PaintLines(wxDC& dc, const wxRect& rect);
    /// The whole client area as the paint handler shows it, into a bitmap.
    wxBitmap RenderToBitmap();

    // ---- Printing (TKVEditPrint.cpp) ----------------------------------------
    // Pages are laid out at zoom 1 in screen pixels, the units of a printer
    // context that the print-out scales to screen pixels (and of a memory or
    // picture context at the screen's resolution). Order of a printout:
    // BeginPrintLayout once, Paginate from position 1 until it returns 0,
    // PrintPage for each page to print, EndPrintLayout.

    /// Printable width and height of the page setup in pixels (0 or less:
    /// no room, or no page setup made).
    wxSize GetPrintableSize() const;
    /// Lays every line out at zoom 1 and enters the print layout (the
    /// window then paints nothing); returns the half-line unit of the pages.
    int BeginPrintLayout();
    /// Leaves the print layout and lays the lines out for the screen again.
    void EndPrintLayout();
    /// One page from position (in/out; see EditPagination); returns the next
    /// page's first line, 0 after the last page. unit 0: the editor's.
    int Paginate(int unit, int& position, bool* hasText = nullptr);
    /// Draws page (from 1) into dc with its embedded windows, the text inside
    /// the margins. False when the text has no such page.
    bool PrintPage(wxDC& dc, int page);
    /// Whether an embedded window falls on the page that began with line
    /// first and ended at position (Paginate's position out).
    bool PrintChildrenOnPage(int position, int first, int next, int unit);
    /// The rectangle of child on the page of lines first..last (page
    /// pixels); false when it does not fall on that page.
    bool ChildRectOnPage(wxWindow* child, int first, int last, int screenScroll, int unit, wxRect& rect);
    /// Draws the embedded windows of the page of lines first..last.
    void PrintChildren(wxDC& dc, int screenScroll, int first, int last, const wxRect& clip);
    /// Draws the lines from the first visible one that fit completely into
    /// size at zoom 1 into dc, from its origin; nothing while printing or
    /// without draw.
    void DrawIntoDC(wxDC& dc, bool draw, const wxSize& size);

    // ---- Embedded windows -------------------------------------------------

    void MoveEmbeddedWindows(int oldX);
    void ZoomEmbeddedWindows(int oldX, int oldTopY, float oldZoom);
    void ShowEmbeddedWindows(bool hide);

    // ---- KVEditObserver ---------------------------------------------------

    void LayoutLines(int firstIndex, int lastIndex, bool markChanged) override;
    void LinesReset() override;
    void MoveEmbeddedWindows() override { MoveEmbeddedWindows(m_scrollX); }
    void RefreshView(bool scrollToCaret) override;
    void Beep() override;
    void NotifyModified() override;
    bool IsRecording() const override;
    void RecordSelection(TextPos anchor, TextPos caret) override;
    void RecordCommand(const char* commandName) override;
    void RecordText(std::u16string_view text, TextPos start) override;
    void RecordChar(char16_t character, TextPos caretAfter) override;

    void AddChild(wxWindowBase* child) override;
    void RemoveChild(wxWindowBase* child) override;

    // ---- Mouse, hover value and scrolling (TKVEditMouse.cpp) --------------

    /// One extend-selection step at the caret (double click, CMD_EXTENDSEL).
    void ExtendSelection(bool fromDoubleClick);
    /// The flat position under a client point; the selection is kept. May
    /// scroll when the point lies at the window's edges (text drops).
    int PositionAtPoint(int x, int y);
    /// A scroll event of the given type and thumb position, as the scrollbar
    /// would send it.
    void ScrollVertical(wxEventType type, int position);
    void ScrollHorizontal(wxEventType type, int position);
    /// While the mouse is pressed: one line up or down when y lies above or
    /// below the window, one step left or right when x lies in the margin or
    /// right of it. True when it stepped (a point in the margin always does).
    bool AutoScrollAtEdge(int x, int y);
    /// Puts the list cursor on the line under the hit point and its top y into
    /// top; false when the hit point lay outside the window vertically.
    bool LineAtHitPoint(int& top);
    /// The hover timer fired: closes a shown value window, else asks the
    /// parent for the value of the line under the resting mouse.
    void HoverValue();
    /// Shows text beside the hover point (nothing while a value window is
    /// shown). Called by the view in answer to "ICM_WERTBERECHNEN".
    void ShowValueWindow(const wxString& text);
    /// Destroys the value window and stops the hover timer.
    void CloseValueWindow();
    ToolWindow* GetValueWindow() const { return m_valueWindow.get(); }
    /// The line tip shown while the scroll thumb is dragged, or null.
    ToolWindow* GetLineTip() const { return m_lineTip.get(); }
    bool IsHoverTimerRunning() const { return m_hoverTimer.IsRunning(); }
    int GetHoverLine() const { return m_hoverLine; }

    // ---- Commands (TKVEditCommands.cpp) ------------------------------------

    /// Dispatches as usual; a handled menu command is recorded into a
    /// recording macro (not in mode 1).
    bool ProcessEvent(wxEvent& event) override;
    /// The context menu (Cut, Copy, Copy with brackets, Paste, Select all,
    /// Extend current selection); the caller owns it.
    virtual wxMenu* CreateContextMenu();

protected:
    /// For an editor inside an embedded window: the focus goes to that
    /// window, and "ICM_DELWINDOW" with the window as its object is queued to
    /// the document editor, which has the view delete it after the current
    /// event.
    void QueueDeleteOfFrame();

    bool TryAfter(wxEvent& event) override;
    void OnKeyDown(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnBlink(wxTimerEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnCopyBrackets(wxCommandEvent& event);
    void OnCut(wxCommandEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnSetModified(wxCommandEvent& event);
    void OnGripNotify(wxCommandEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnAutoScrollTimer(wxTimerEvent& event);
    void OnResizeWindow(wxCommandEvent& event);
    void OnSetEditSelection(wxCommandEvent& event);
    void OnEditInsert(wxCommandEvent& event);
    void OnEditKey(wxCommandEvent& event);
    void OnDeleteEdit(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnUpdatePasteHere(wxUpdateUIEvent& event);
    void OnUpdateFont(wxUpdateUIEvent& event);
    void OnDisplayFlagCommand(wxCommandEvent& event);
    void OnUpdateDisplayFlag(wxUpdateUIEvent& event);
    void OnExtendSelection(wxCommandEvent& event);

private:
    friend class TKVEditPainter;
    struct PrintSave;
    void SavePrintState(PrintSave& save);
    void RestorePrintState(const PrintSave& save);
    /// The editor at zoom 1 with the page unit, the selection parked after
    /// line last, so lines are drawn without highlight or caret.
    void EnterPageState(int unit, int last);
    /// Draws lines first..last from y down into dc (no background).
    void DrawPrintLines(wxDC& dc, int first, int last, int y);
    EditPagination::Geometry PageGeometry(int unit) const;
    EditPagination::LineSource PageLines();
    /// The page column's scroll position: text shifted left by whole
    /// printable widths and right by the left margin.
    int PageScrollX(int column) const;

    void InitEditor();
    /// The caret keys (arrows, Home, End, Page Up/Down) and Ctrl+Up/Down;
    /// false when key is none of them.
    bool MoveCaretByKey(int key, bool shift, bool ctrl, TextPos& caret, bool& scrolled, bool& erase);
    /// The end of a handled key: record the selection, scroll the caret into
    /// view and repaint either everything or the lines the caret crossed.
    void FinishKey(TextPos anchor, TextPos caret, bool scrolled, bool erase);
    /// Invalidates the lines between the previous and the current caret.
    void RefreshCaretLines();
    void RefreshCaretLine();
    /// Moves the window's contents by (dx, dy): the children move with the
    /// text, the caret with it, and the window is repainted.
    void ScrollPixels(int dx, int dy);
    /// Places the caret pixel for the caret position by walking its line
    /// without drawing; returns the layout x of the line's end.
    int PlaceCaretFromText();
    void DrawCaret(wxDC& dc);
    void DrawPageGuides(wxDC& dc);
    void PlaceCaret(int x, int y);
    void RefreshCaretRect();
    int HalfLineUnitFor(float fontZoom) const;
    bool HasFocusHere() const;
    // Mouse (TKVEditMouse.cpp).
    /// Selects from the anchor to the hit point (whole lines from the margin);
    /// with scroll, also scrolls at the window's edges, paced.
    void SelectToHitPoint(bool scroll);
    bool IsInsideSelection(const wxPoint& point);
    void RestartHoverTimer(int line);
    void ShowLineTip(int position);
    void CloseLineTip();
    /// Mode 2: scrolls the document editor around this one so that the caret
    /// line stays visible in it.
    void ScrollParentToCaret();
    /// Stops playing the macro with "Error reading macro!" (a damaged step).
    void RefuseMacroStep();

    KVEditModel m_model;
    ZahlFormatObj m_numberFormat;
    LineTopCache m_tops;
    // The model's line structure and line count when the tops were last
    // checked against a layout.
    unsigned m_laidOutStructure = 0;
    int m_laidOutCount = 0;
    PageGuideCache m_guides;
    /// Lines were laid out since the key handler last looked.
    bool m_linesChanged = false;
    /// Set while PaintLines runs: caret moves then only update the position.
    bool m_painting = false;

    bool m_insertMode = true;
    int m_displayFlags = kFractionView | kMarkLabels;
    int m_mode = 4;
    bool m_fullRefresh = true;
    bool m_notReady = true;
    bool m_locate = false;
    PageSetup m_pageSetup;
    EditPagination m_pagination;

    int m_firstVisibleLine = 1;
    int m_linesPerPage = 1;
    int m_scrollX = 0;
    int m_topLineY = 0;
    int m_widestLineWidth = 0;
    int m_scrollWidth = 0;
    int m_lastScrollableLine = 1;
    wxPoint m_hitPoint;
    /// Set while a scrollbar update runs (the toolkit may resize the client
    /// area and call back); one flag for all editors.
    static bool s_inScrollbar;

    struct OwnDrag {
        bool active = false;
        bool droppedHere = false;
        int from = 0;
        int to = 0;
    };
    OwnDrag m_ownDrag;
    DragRunner m_dragRunner;

    wxSize m_caretSize{2, 10};
    bool m_caretBlinkOn = true;
    wxTimer m_blinkTimer;

    // Mouse and hover value.
    bool m_textDrag = false;
    wxPoint m_mouseDown;
    wxPoint m_hoverPoint;
    int m_hoverLineAtStart = 0;
    int m_hoverLine = 0;
    EditTimer m_hoverTimer{this};
    wxWeakRef<ToolWindow> m_valueWindow;
    wxWeakRef<ToolWindow> m_lineTip;
    wxCursor m_marginCursor{wxCURSOR_RIGHT_ARROW};
    wxCursor m_textCursor{wxCURSOR_IBEAM};
    wxStopWatch m_dragWatch;
    /// Repeats automatic scrolling while the pressed mouse rests outside.
    wxTimer m_autoScrollTimer;
    SelectionWidening m_widening;
    /// Set when the event being processed went on to the parent unhandled.
    bool m_passedUp = false;

    wxDECLARE_DYNAMIC_CLASS(TKVEdit);
    wxDECLARE_EVENT_TABLE();
};
