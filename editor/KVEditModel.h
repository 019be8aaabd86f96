// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "editor/SelectionRecord.h"
#include "editor/TextPos.h"
#include "editor/UndoData.h"
#include "typeset/BruchArrObj.h"
#include "typeset/FormatStrObj.h"

#include <string_view>
#include <vector>

class KVEditObserver;

/// What a key edit did, for the window's repaint.
struct KeyEditResult {
    /// The text changed.
    bool TextChanged = false;
    /// Lines were added or removed, a selection was deleted or a line's
    /// height changed: repaint the whole window with background erase rather
    /// than the caret line alone.
    bool FullRefresh = false;
    /// The input was refused and the beep sounded; nothing changed.
    bool Refused = false;
};

/// KVEditModel: the text of a formula editor without its window: the line
/// list, the selection, the undo store and the modified flag, with every
/// operation on them. TKVEdit holds one and delegates its text services to
/// it; layout, painting, scrolling and notices go back to the window through
/// KVEditObserver (which may be absent: then nothing is laid out or shown).
///
/// Positions: a TextPos (column, list index) counts visible units of a line;
/// a flat position is an offset into GetText(), in which every line counts
/// its visible length plus 2 for the line break "\r\n" (the last line too).
/// The text services take 0-based lines (list index - 1) as the callers
/// outside the editor count them; the editing operations take TextPos.
///
/// Invariants: the list holds the sentinel (element 0) and at least one line;
/// anchor and caret name existing lines and columns within them. The list
/// cursor is moved freely by every operation.
class KVEditModel {
public:
    /// The sentinel and one empty line, caret (0, 1), an empty undo store.
    explicit KVEditModel(KVEditObserver* observer = nullptr);
    KVEditModel(const KVEditModel&) = delete;
    KVEditModel& operator=(const KVEditModel&) = delete;

    /// The window to lay out and notify; also the owner of the selection
    /// record (which records through it). Null: none.
    void SetObserver(KVEditObserver* observer);
    KVEditObserver* Observer() const { return m_observer; }

    // ---- Lines ---------------------------------------------------------

    /// The line list. Layout writes the layout fields of its lines. Its text
    /// (SourceText) changes only through the operations below or through
    /// Line(): the model keeps the lines' visible lengths and flat starts
    /// and would not see a change made through the list itself.
    BruchArrObj& Lines() { return m_lines; }
    /// Changes whenever lines are inserted or removed (not when only their
    /// text changes), so that geometry kept per line index can tell it
    /// still fits.
    unsigned LineStructureVersion() const { return m_lineStructure; }
    /// Number of lines (the list's count less the sentinel); at least 1.
    int LineCount() const { return m_lines.Count() - 1; }
    /// The line with list index 1..LineCount(), to read or change; the list
    /// cursor goes there. An index outside that range is a caller's bug
    /// (std::out_of_range).
    BruchType& Line(int index);
    /// The same line for reading only (layout fields may still be written
    /// through Lines()); the model's cached lengths stay valid.
    const BruchType& ReadLine(int index);
    /// Visible length of a line's SourceText; 0 for a line that does not exist.
    int VisibleLength(int index);
    /// The line's SourceText begins with the page-break code U+000C "P".
    bool IsPageBreakLine(int index);
    static bool IsPageBreakText(const RVPStr& text);

    // ---- Selection -------------------------------------------------------

    SelectionRecord& Selection() { return m_selection; }
    const SelectionRecord& Selection() const { return m_selection; }
    /// The caret position clamped into the text (an existing line, a column
    /// within it). Every operation keeps the selection valid; this serves the
    /// callers that set it from outside.
    TextPos ClampPosition(TextPos pos);

    // ---- Positions -------------------------------------------------------

    /// Flat position of pos; its column is clamped to the line. -1 when the
    /// line does not exist.
    int FlatPosition(TextPos pos);
    /// Text position of a flat position; false when flat lies beyond the
    /// text (flat >= GetTextLength() + 2) or is negative. Both units of a
    /// line break map to the column at that line's end.
    bool PositionOfFlat(int flat, TextPos& pos);

    // ---- Text services (0-based lines) -----------------------------------

    /// Empties the editor: one empty line, caret (0, 1) (assigned with
    /// recording), modified flag off, undo store emptied. Tells the observer
    /// LinesReset; lays out, repaints and notifies nothing.
    void Clear();

    /// The whole text, style codes removed, lines joined by "\r\n" (none
    /// after the last). Lives in the model's text buffer until the next
    /// GetText, SearchEditorText or ClearTextBuffer.
    const RVPStr& GetText();
    void ClearTextBuffer() { m_textBuffer.Clear(); }
    /// Sum of visible lengths plus 2 per line break; the length of GetText().
    int GetTextLength();
    /// The SourceText of the 0-based line, style codes included; line -1
    /// gives the sentinel's empty text. False (text emptied) when the line
    /// does not exist.
    bool GetLineText(int line, FormatStrObj& text);
    /// Flat position of column 0 of the 0-based line; -1: the caret line;
    /// 0 when the line does not exist.
    int LineStart(int line);
    /// The 0-based line holding flat position pos; 0 beyond the text. -1:
    /// the caret's line when the selection is empty, else the line of the
    /// selection's start (From/To refreshed, PaintState 0).
    int LineOfPosition(int pos);
    /// Flat positions of anchor and caret, ordered (from <= to).
    void GetSelection(int& from, int& to);
    /// Anchor from flat position a, caret from b (a may exceed b), assigned
    /// with recording; an end beyond the text keeps its place. Then the
    /// observer's RefreshView(scroll). Always true.
    bool SetSelection(int a, int b, bool scroll);

    /// Replaces the selection by text, which may hold "\r\n" line breaks and
    /// style codes (kept by length). Typing over a page-break line removes
    /// it, except a lone "\r\n", which adds an empty line after it. With undo
    /// one undo item restores the replaced text (a removed page-break code
    /// included); with record (and a recording observer) the deletion and
    /// the text are recorded. Lays out the changed lines, sets the modified
    /// flag with its notice, moves embedded windows, RefreshView(scroll).
    void InsertText(const RVPStr& text, bool scroll, bool undo, bool record);
    /// InsertText of text that comes from outside typing (paste, drop,
    /// macro, dialogs; not documents): NormaliseExternalText first.
    void InsertExternalText(std::u16string_view text, bool scroll, bool undo, bool record);

    /// Copies the selection, style codes included, lines joined by "\r\n";
    /// with cut also deletes it (caret and anchor to its start, with
    /// recording; the from line laid out; embedded windows moved) and with
    /// undo records the deletion. Neither the modified flag nor a repaint:
    /// callers do those. False (text empty) when the selection is empty.
    bool GetSelectedText(FormatStrObj& text, bool cut, bool undo);
    /// Cuts the selection with undo into a scratch string.
    bool DeleteSelection();

    /// Inserts a page-break line before the caret line, with undo; the caret
    /// goes to the start of the line it stood on. Lays out, marks modified,
    /// moves embedded windows, RefreshView(true).
    void InsertPageBreak();

    /// Finds pattern in GetText() and selects it (SetSelection with scroll);
    /// returns the flat position of the match or -1 (selection unchanged).
    /// start -1: the selection's end (forward) or start (backward). Forward
    /// finds the first match at or after start, backward the last one ending
    /// at or before start. wholeWord rejects matches next to a letter or
    /// digit. Empties the text buffer.
    int SearchEditorText(int start, const RVPStr& pattern, bool matchCase, bool wholeWord, bool backward,
                         bool scroll = true);

    /// Clears Changed on every line; the list cursor stays where it was.
    void ClearChangedFlags();

    // ---- Modified flag ---------------------------------------------------

    bool IsModified() const { return m_modified; }
    /// Sets or clears the flag without a notice (the view after loading and
    /// saving).
    void SetModified(bool modified) { m_modified = modified; }
    /// Sets the flag and sends the modified notice.
    void MarkModified();
    /// Sends the modified notice (the observer's NotifyModified).
    void NotifyModified();

    // ---- Keys ------------------------------------------------------------
    // The text side of the editing keys. Each sets the modified flag with its
    // notice, leaves anchor and caret on the new caret (assigned without
    // recording: the key's end assigns with recording) and records its
    // command while the observer records. Repainting is the caller's.

    /// Delete: the selection, else the unit at the caret (with the style
    /// codes directly before it), else the line break at the line's end.
    KeyEditResult DeleteForward();
    /// Backspace: the selection, else the unit before the caret, else the
    /// line break before the line.
    KeyEditResult DeleteBackward();
    /// Return: the selection is deleted, then the caret line is split at the
    /// caret; the new line starts plain.
    KeyEditResult SplitLine();
    /// A typed character (32..255; others are ignored and return nothing
    /// changed). A selection is deleted first (with undo, recorded as
    /// CMD_EDITDELETE). Refused with a beep when the caret then stands on a
    /// page-break line: nothing is typed, and the text is marked modified
    /// only when a selection was deleted.
    KeyEditResult TypeChar(char16_t character, bool insertMode);

    /// Caret moves of the arrow keys, Home and End, computed from pos.
    TextPos PositionLeft(TextPos pos);
    TextPos PositionRight(TextPos pos);
    TextPos PositionUp(TextPos pos);
    TextPos PositionDown(TextPos pos);
    TextPos PositionLineEnd(TextPos pos);

    // ---- Undo ------------------------------------------------------------

    UndoData& Undo() { return m_undo; }
    bool CanUndo() const { return m_undo.CanUndo(); }
    bool CanRedo() const { return m_undo.CanRedo(); }
    /// Empties the undo store (one placeholder).
    void ClearUndo() { m_undo.Clear(); }

    void RecordUndo(TextPos start, TextPos end, TextPos caret, const RVPStr& text, bool textBeforeCodes = false);
    void RecordTyping(TextPos from, TextPos to, char16_t replaced);
    void RecordDeletion(TextPos newPos, TextPos oldPos, char16_t character);
    void RecordDeletionText(TextPos newPos, TextPos oldPos, const RVPStr& text);

    /// Undoes (redo false) or redoes one item: the text it brings back is
    /// selected (with recording), the lines are laid out, the modified flag
    /// set with its notice, RefreshView(true). False when not possible.
    bool UndoStep(bool redo);

    // ---- Character styles -------------------------------------------------
    // Bold, italic, underline and explicit sizes live as style codes in the
    // text of comment lines (first visible unit a blank); see
    // KVEditModelStyle.cpp.

    /// A style in force: the style char of the last code and its explicit
    /// size (0 when the code has none).
    struct CharStyle {
        char16_t Char = u'0';
        int Size = 0;
        bool operator==(const CharStyle&) const = default;
    };
    /// The style in force at raw index raw of text: the last code before it,
    /// "0" when none precedes.
    static CharStyle StyleBefore(const RVPStr& text, int raw);

    /// Sets styleChar ("1" bold, "2" italic, "4" underline, a char with bit
    /// 0x40 for an explicit size) on the selected units of comment lines;
    /// size 1..255 or 0 for none. Repeating it on the same selection toggles
    /// an attribute off again and combines with the last style otherwise.
    /// Lines that are not comment lines lose their codes. Nothing is undone
    /// (no undo item). Lays out the selected lines, sets the modified flag
    /// with its notice (also when the selection is empty and nothing
    /// changed). firstIndex..lastIndex receive the lines laid out.
    void ApplyStyleToSelection(char16_t styleChar, int size, int& firstIndex, int& lastIndex);

    /// The selected text as GetSelectedText gives it, with the style in
    /// force at its first unit put in front, so that it keeps its look
    /// wherever it lands. False when the selection is empty.
    bool GetSelectedStyledText(FormatStrObj& text, bool cut, bool undo);

    /// Inserts text from our own clipboard format or drag (style codes
    /// kept) like InsertText; codes that land on a line that is not a
    /// comment line are removed again.
    void InsertStyledText(const FormatStrObj& text, bool scroll, bool undo, bool record);

    /// The style in force at pos: that of the unit standing there.
    CharStyle StyleAt(TextPos pos);

    /// Completes a text drag that ended as a move: the dragged range from..to
    /// (flat positions when the drag started; start its text position) is
    /// deleted. When the text was dropped into this editor (droppedHere, the
    /// drop selected it and made one undo item) that item becomes the whole
    /// move, so one undo puts the text back; otherwise the deletion gets an
    /// undo item of its own. Marks modified, RefreshView(true).
    void FinishTextMove(int from, int to, TextPos start, bool droppedHere);

private:
    /// Inserts text (line breaks "\r\n", style codes) at a valid position,
    /// with none of InsertText's page-break rule, recording or layout;
    /// returns the position after it. Text without line breaks goes behind
    /// the style codes standing at the position, or in front of them with
    /// beforeCodes.
    TextPos InsertAt(TextPos at, std::u16string_view text, bool beforeCodes = false);
    /// The text of the range from..to (from < to, both valid), removed when
    /// remove is true. Lays out nothing. Within one line the copy leaves out
    /// the style codes standing at from; the removal takes them with it,
    /// unless keepCodesAtStart. removed, when given, receives exactly the
    /// units removed, so that putting them back restores the line.
    FormatStrObj TakeRange(TextPos from, TextPos to, bool remove, bool keepCodesAtStart = false,
                           FormatStrObj* removed = nullptr);
    /// GetSelectedText with the selection's assignment recorded or not;
    /// removed as for TakeRange.
    bool TakeSelection(FormatStrObj& text, bool cut, bool undo, bool record, FormatStrObj* removed = nullptr);
    /// A new empty line after index (appended after the last); current.
    BruchType& InsertLineAfter(int index);
    void RemoveLines(int first, int count);
    /// Sets Changed on the lines and has the observer lay them out.
    void LayoutRange(int firstIndex, int lastIndex);
    bool HasRecorder() const;
    /// Height of a line in half-line units, as the last layout left it.
    int LineHeightUnits(int index);
    void ApplyUndoItem(UndoItem& item);
    // Position cache: visible length per list index (-1: not known) and the
    // flat start of each line, known for the indices up to m_startsKnown.
    // Every change of a line's text passes Line() or LayoutRange; lines added
    // or removed pass LinesInserted / LinesRemoved.
    void TextChanged(int firstIndex, int lastIndex);
    void LinesInserted(int index, int count);
    void LinesRemoved(int index, int count);
    int CachedVisibleLength(int index, const BruchType& line);
    /// Flat start of list index 1..LineCount() + 1 (the last gives the text's
    /// length + 2).
    int FlatStart(int index);
    // Keys.
    void FinishKey(TextPos caret, const char* commandName);
    /// Deletes a non-empty selection for Delete or Backspace; false when empty.
    bool DeleteSelectionOfKey(KeyEditResult& result, TextPos& caret);
    KeyEditResult DeleteOneUnit(TextPos at, TextPos caretBefore);
    KeyEditResult DeleteLineBreak(TextPos from, TextPos to, TextPos caretBefore);

    KVEditObserver* m_observer = nullptr;
    BruchArrObj m_lines;
    SelectionRecord m_selection;
    UndoData m_undo;
    FormatStrObj m_textBuffer;
    std::vector<int> m_visibleLengths;
    std::vector<int> m_flatStarts;
    int m_startsKnown = 0;
    unsigned m_lineStructure = 0;
    bool m_modified = false;
    // The previous ApplyStyleToSelection: its selection and style char.
    TextPos m_styledAnchor{-1, -1};
    TextPos m_styledCaret{-1, -1};
    char16_t m_lastStyleChar = u'0';
    int m_lastStyleSize = 0;
};
