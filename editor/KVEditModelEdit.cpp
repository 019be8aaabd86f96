// SPDX-License-Identifier: GPL-3.0-or-later
// Inserting and cutting text, page breaks.
#include "editor/KVEditModel.h"

#include "editor/KVEditModelText.h"
#include "editor/KVEditObserver.h"
#include "typeset/StyleCodes.h"

using namespace EditModelText;

// Page-break lines: a page-break line holds the code U+000C "P" and nothing
// else, and its one column 0 stands before the code. So a range from (0, L)
// on a page-break line takes the code with it, and whatever a cut or join
// removes of a page-break code lands in the removed text, where an undo
// finds it again.

FormatStrObj KVEditModel::TakeRange(TextPos from, TextPos to, bool remove, bool keepCodesAtStart, FormatStrObj* removed)
{
    FormatStrObj out;
    if (from.Line == to.Line) {
        FormatStrObj& text = Line(from.Line).SourceText;
        const int count = to.Column - from.Column;
        const int removeAt = keepCodesAtStart ? StyleCodes::RawIndexPastCodes(text, from.Column)
                                              : StyleCodes::RawIndex(text, from.Column);
        const int removeLength = StyleCodes::RawSpan(text, removeAt, count);
        // Style codes directly before the first unit are removed, not
        // copied, except a page-break code: it must come back on undo.
        const int copyAt =
            (from.Column == 0 && IsPageBreakText(text)) ? removeAt : StyleCodes::RawIndexPastCodes(text, from.Column);
        out = Make(Part(text, copyAt, static_cast<size_t>(StyleCodes::RawSpan(text, copyAt, count))));
        if (removed)
            *removed = Make(Part(text, removeAt, static_cast<size_t>(removeLength)));
        if (remove)
            text.Delete(static_cast<uint32_t>(removeAt), static_cast<uint32_t>(removeLength));
        return out;
    }

    // Several lines. From column 0 the first line goes whole and the rest of
    // the last line stays a line of its own; otherwise the first line keeps
    // its head and the rest of the last line is joined to it.
    const bool keepFirst = from.Column > 0;
    FormatStrObj& first = Line(from.Line).SourceText;
    const int cut = keepFirst ? StyleCodes::RawIndex(first, from.Column) : 0;
    Append(out, Part(first, cut));
    if (remove)
        first.Truncate(static_cast<uint32_t>(cut));
    Append(out, kLineBreak);
    for (int index = from.Line + 1; index < to.Line; ++index) {
        Append(out, Line(index).SourceText.View());
        Append(out, kLineBreak);
    }
    FormatStrObj& last = Line(to.Line).SourceText;
    int removeHead = 0;
    if (to.Column != 0) {
        Append(out, Part(last, 0, static_cast<size_t>(StyleCodes::RawIndexPastCodes(last, to.Column))));
        removeHead = StyleCodes::RawSpan(last, 0, to.Column);
    } else if (keepFirst && IsPageBreakText(last)) {
        // A page break is never joined into a line: it goes, into the text.
        Append(out, std::u16string_view(kPageBreakCode, 2));
        removeHead = 2;
    }
    // Over several lines the copy is what brings the lines back: the codes
    // standing at to stay in the line, and an insertion of several lines
    // drops the codes at its end point in favour of the text's own.
    if (removed)
        *removed = out;
    if (!remove)
        return out;
    last.Delete(0, static_cast<uint32_t>(removeHead));
    if (keepFirst) {
        Append(first, last.View());
        RemoveLines(from.Line + 1, to.Line - from.Line);
    } else {
        RemoveLines(from.Line, to.Line - from.Line);
    }
    return out;
}

TextPos KVEditModel::InsertAt(TextPos at, std::u16string_view text, bool beforeCodes)
{
    int line = at.Line;
    int column = at.Column;
    if (text.find(kLineBreak) != std::u16string_view::npos) {
        FormatStrObj& head = Line(line).SourceText;
        const int cut = StyleCodes::RawIndex(head, column);
        // A text that ends with a line break puts nothing in front of the
        // tail, which then keeps the style codes at its start (a page-break
        // code among them). Otherwise the codes standing at the insertion
        // point are dropped: the text brings its own.
        const bool endsWithBreak = text.ends_with(kLineBreak);
        const int tailAt = endsWithBreak ? cut : StyleCodes::RawIndexPastCodes(head, column);
        const FormatStrObj tail = Make(Part(head, tailAt));
        head.Truncate(static_cast<uint32_t>(cut));
        size_t pos = 0;
        for (size_t brk = text.find(kLineBreak); brk != std::u16string_view::npos; brk = text.find(kLineBreak, pos)) {
            Append(Line(line).SourceText, text.substr(pos, brk - pos));
            InsertLineAfter(line);
            ++line;
            column = 0;
            pos = brk + kLineBreak.size();
        }
        Line(line).SourceText = tail;
        text = text.substr(pos);
    }
    if (!text.empty()) {
        FormatStrObj& target = Line(line).SourceText;
        const bool front = beforeCodes && line == at.Line;
        const int raw = front ? StyleCodes::RawIndex(target, column) : StyleCodes::RawIndexPastCodes(target, column);
        target.InsertUnits(static_cast<uint32_t>(raw), text.data(), static_cast<uint32_t>(text.size()));
        column += StyleCodes::VisibleLength(Make(text));
    }
    return {column, line};
}

void KVEditModel::InsertText(const RVPStr& text, bool scroll, bool undo, bool record)
{
    const bool recordSteps = record && undo && HasRecorder();
    if (recordSteps && !m_selection.IsEmpty())
        m_observer->RecordCommand("CMD_EDITDELETE");
    FormatStrObj copied;
    FormatStrObj replaced;
    TakeSelection(copied, true, false, record, &replaced);
    const TextPos start = ClampPosition(m_selection.Caret());
    if (recordSteps)
        m_observer->RecordText(text.View(), start);

    const int startLine = start.Line;
    TextPos end;
    // What undo replaces and by what: normally the inserted text by the
    // replaced one. Over a page-break line the range grows to the start of
    // the line that followed the page break, and the replaced text ends with
    // the page-break line, so undo and redo bring back exactly that line.
    TextPos undoEnd;
    FormatStrObj undoText = replaced;
    const std::u16string_view units = text.View();
    if (IsPageBreakLine(startLine) && !units.empty()) {
        const bool hasNext = startLine < LineCount();
        if (units == kLineBreak) {
            // Return on a page break adds an empty line after it.
            InsertLineAfter(startLine);
            end = {start.Column, startLine + 1};
            undoEnd = hasNext ? TextPos{0, startLine + 2} : end;
        } else {
            Line(startLine).SourceText.Clear();
            end = InsertAt(start, units);
            undoEnd = hasNext ? TextPos{0, end.Line + 1} : end;
        }
        Append(undoText, std::u16string_view(kPageBreakCode, 2));
        if (hasNext)
            Append(undoText, kLineBreak);
    } else {
        end = InsertAt(start, units);
        undoEnd = end;
    }
    if (undo)
        RecordUndo(start, undoEnd, start, undoText, true);
    m_selection.Assign(end, end, record);
    LayoutRange(startLine, end.Line);
    MarkModified();
    if (m_observer) {
        m_observer->MoveEmbeddedWindows();
        m_observer->RefreshView(scroll);
    }
}

void KVEditModel::InsertPageBreak()
{
    const int line = ClampPosition(m_selection.Caret()).Line;
    m_lines.Goto(line);
    m_lines.InsertBefore();
    LinesInserted(line, 1);
    StyleCodes::SetStyleCode(m_lines.Current().SourceText, 0, StyleCodes::kPageBreak, 0);
    RecordUndo({0, line}, {0, line + 1}, {0, line}, RVPStr());
    m_selection.Assign({0, line + 1}, {0, line + 1}, false);
    LayoutRange(line, line + 1);
    MarkModified();
    if (m_observer) {
        m_observer->MoveEmbeddedWindows();
        m_observer->RefreshView(true);
    }
}
