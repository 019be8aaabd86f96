// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"
#include "editor/KVEditModel.h"
#include "editor/KVEditObserver.h"
#include "editor/LineTopCache.h"
#include "editor/PageGuideCache.h"
#include "typeset/TKVTextCalc.h"

#include <wx/dnd.h>
#include <wx/timer.h>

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
    /// The flat text position under a client point; the selection stays.
    int PositionAtPoint(int x, int y);

    // ---- Character styles (TKVEditStyle.cpp) --------------------------------

    /// KVEditModel::ApplyStyleToSelection, then the changed lines are
    /// repainted: the caret line alone when one line kept its height.
    void ApplyStyleToSelection(char16_t styleChar, int size);
    void OnFontBold(wxCommandEvent& event);
    void OnFontItalic(wxCommandEvent& event);
    void OnFontUnderline(wxCommandEvent& event);
    /// Asks for a font height and applies it to the selection.
    void OnFontHeightDialog(wxCommandEvent& event);
    /// Enabled when this editor has the focus and its caret line is a text
    /// line that is not empty.
    void OnUpdateFont(wxUpdateUIEvent& event);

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

protected:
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

private:
    friend class TKVEditPainter;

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

    KVEditModel m_model;
    ZahlFormatObj m_numberFormat;
    LineTopCache m_tops;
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
    bool m_selecting = false;

    wxDECLARE_DYNAMIC_CLASS(TKVEdit);
    wxDECLARE_EVENT_TABLE();
};
