// SPDX-License-Identifier: GPL-3.0-or-later
// Character styles of comment lines, styled text from our own clipboard, and
// the end of a text drag that moved text.
#include "editor/KVEditModel.h"

#include "editor/KVEditModelText.h"
#include "editor/KVEditObserver.h"
#include "typeset/StyleCodes.h"

#include <algorithm>

using namespace EditModelText;

namespace {

using CharStyle = KVEditModel::CharStyle;

int Len(const RVPStr& text)
{
    return text.Buffer() ? static_cast<int>(text.Length()) : 0;
}

/// Styles apply to comment lines only: the first visible unit is a blank.
bool IsCommentLine(const RVPStr& text)
{
    const int raw = StyleCodes::RawIndexPastCodes(text, 0);
    return raw < Len(text) && text.Buffer()[raw] == u' ';
}

bool HasCodes(const RVPStr& text)
{
    return text.View().find(StyleCodes::kCodeUnit) != std::u16string_view::npos;
}

std::u16string Plain(std::u16string_view units)
{
    std::u16string out;
    StripStyleCodes(Make(units), out);
    return out;
}

void RemoveAllCodes(FormatStrObj& text)
{
    text = Make(Plain(text.View()));
}

bool HasCodeAt(const RVPStr& text, int column)
{
    const int raw = StyleCodes::RawIndex(text, column);
    return raw < Len(text) && text.Buffer()[raw] == StyleCodes::kCodeUnit;
}

void SetCode(FormatStrObj& text, int column, CharStyle style)
{
    StyleCodes::SetStyleCode(text, column, style.Char, style.Size);
}

/// The code that puts style char c with an explicit size (0: none) where the
/// reference style was in force: without a size of its own it keeps the
/// reference's size.
CharStyle CodeFor(char16_t c, int size, CharStyle reference)
{
    if (size != 0)
        return {static_cast<char16_t>(c | StyleCodes::kSizeBit), size};
    if (reference.Size != 0)
        return {static_cast<char16_t>(c | StyleCodes::kSizeBit), reference.Size};
    return {c, 0};
}

} // namespace

KVEditModel::CharStyle KVEditModel::StyleBefore(const RVPStr& text, int raw)
{
    RVPStr head;
    head.Assign(text.Buffer(), static_cast<uint32_t>(std::clamp(raw, 0, Len(text))));
    RVPStr visible;
    const uint16_t last = StyleCodes::StripStyleCodes(head, visible);
    if (last == 0)
        return {};
    const auto c = static_cast<char16_t>(last & 0xFF);
    const bool sized = (c & StyleCodes::kSizeBit) && c != StyleCodes::kPageBreak;
    return {c, sized ? last >> 8 : 0};
}

void KVEditModel::ApplyStyleToSelection(char16_t styleChar, int size, int& firstIndex, int& lastIndex)
{
    m_selection.PaintState = 0;
    m_selection.Normalise();
    const TextPos from = ClampPosition(m_selection.From);
    const TextPos to = ClampPosition(m_selection.To);
    firstIndex = from.Line;
    lastIndex = to.Line;
    if (!m_selection.IsEmpty()) {
        char16_t c = styleChar;
        if (c & StyleCodes::kSizeBit)
            c |= StyleCodes::kPlain;
        if (m_selection.Anchor() == m_styledAnchor && m_selection.Caret() == m_styledCaret) {
            // The same selection again: an attribute already set goes off,
            // anything else adds to the previous style.
            if (!(c & StyleCodes::kSizeBit) && (m_lastStyleChar & c) == c)
                c = static_cast<char16_t>((m_lastStyleChar & ~c) | StyleCodes::kPlain);
            else
                c = static_cast<char16_t>(c | m_lastStyleChar);
            if (size == 0 && (c & StyleCodes::kSizeBit))
                size = m_lastStyleSize;
        }
        m_lastStyleChar = c;
        m_lastStyleSize = (c & StyleCodes::kSizeBit) ? size : 0;
        m_styledAnchor = m_selection.Anchor();
        m_styledCaret = m_selection.Caret();
        const bool oneLine = from.Line == to.Line;

        // The first line, from the from column to the selection's end or the
        // line's end.
        FormatStrObj& first = Line(from.Line).SourceText;
        if (!IsCommentLine(first)) {
            RemoveAllCodes(first);
        } else if (from.Column < StyleCodes::VisibleLength(first)) {
            // The style in force at the from column (its own codes counted)
            // and the one the text before it has.
            const CharStyle atFrom =
                from.Column == 0 ? CharStyle{} : StyleBefore(first, StyleCodes::RawIndexPastCodes(first, from.Column));
            const CharStyle before =
                from.Column == 0 ? CharStyle{} : StyleBefore(first, StyleCodes::RawIndex(first, from.Column));
            const CharStyle after =
                StyleBefore(first, oneLine ? StyleCodes::RawIndexPastCodes(first, to.Column) : Len(first));
            const CharStyle code = CodeFor(c, size, atFrom);
            // Codes at the from column go only where the style needs none
            // there; a style switched off again keeps its plain code.
            if (code == atFrom && code == before)
                StyleCodes::RemoveStyleCodes(first, from.Column);
            else
                SetCode(first, from.Column, code);
            const int rawStart = StyleCodes::RawIndexPastCodes(first, from.Column);
            const std::u16string head(Part(first, 0, static_cast<size_t>(rawStart)));
            if (oneLine) {
                // Codes inside the selection go; those before the unit after
                // it stay.
                const int rawEnd = StyleCodes::RawIndex(first, to.Column);
                const std::u16string middle = Plain(Part(first, rawStart, static_cast<size_t>(rawEnd - rawStart)));
                const std::u16string tail(Part(first, rawEnd));
                first = Make(head + middle + tail);
                if (to.Column < StyleCodes::VisibleLength(first) && !(after == code) && !HasCodeAt(first, to.Column))
                    SetCode(first, to.Column, after);
            } else {
                first = Make(head + Plain(Part(first, rawStart)));
            }
        }

        // Whole lines in between.
        for (int index = from.Line + 1; index < to.Line; ++index) {
            FormatStrObj& text = Line(index).SourceText;
            const CharStyle held = StyleBefore(text, Len(text));
            RemoveAllCodes(text);
            if (c != StyleCodes::kPlain && IsCommentLine(text))
                SetCode(text, 0, CodeFor(c, size, held));
        }

        // The last line, from its start to the to column.
        if (!oneLine) {
            FormatStrObj& last = Line(to.Line).SourceText;
            if (!IsCommentLine(last)) {
                RemoveAllCodes(last);
            } else if (to.Column != 0) {
                const int rawPast = StyleCodes::RawIndexPastCodes(last, to.Column);
                const CharStyle after = StyleBefore(last, rawPast);
                const CharStyle code = CodeFor(c, size, after);
                last = Make(Plain(Part(last, 0, static_cast<size_t>(rawPast))) + std::u16string(Part(last, rawPast)));
                if (to.Column < StyleCodes::VisibleLength(last) && !(after == code))
                    SetCode(last, to.Column, after);
                if (c != StyleCodes::kPlain)
                    SetCode(last, 0, code);
            }
        }
    }
    LayoutRange(firstIndex, lastIndex);
    MarkModified();
}

bool KVEditModel::GetSelectedStyledText(FormatStrObj& text, bool cut, bool undo)
{
    m_selection.Normalise();
    const TextPos from = ClampPosition(m_selection.From);
    const RVPStr& line = ReadLine(from.Line).SourceText;
    const CharStyle style = StyleBefore(line, StyleCodes::RawIndexPastCodes(line, from.Column));
    if (!GetSelectedText(text, cut, undo))
        return false;
    if (!(style == CharStyle{}))
        SetCode(text, 0, style);
    return true;
}

void KVEditModel::InsertStyledText(const FormatStrObj& text, bool scroll, bool undo, bool record)
{
    m_selection.Normalise();
    const TextPos from = ClampPosition(m_selection.From);
    const int firstIndex = from.Line;
    // The style the text after the insertion point has now, to keep.
    const CharStyle following = StyleAt(ClampPosition(m_selection.To));
    InsertText(text, scroll, undo, record);
    const TextPos end = ClampPosition(m_selection.Caret());
    const int lastIndex = end.Line;
    bool changed = false;
    {
        const RVPStr& line = ReadLine(lastIndex).SourceText;
        const int raw = StyleCodes::RawIndexPastCodes(line, end.Column);
        if (HasCodes(text) && end.Column < StyleCodes::VisibleLength(line) && !HasCodeAt(line, end.Column) &&
            !(StyleBefore(line, raw) == following)) {
            SetCode(Line(lastIndex).SourceText, end.Column, following);
            changed = true;
        }
    }
    for (int index = firstIndex; index <= lastIndex; ++index) {
        const BruchType& line = ReadLine(index);
        if (HasCodes(line.SourceText) && !IsPageBreakText(line.SourceText) && !IsCommentLine(line.SourceText)) {
            RemoveAllCodes(Line(index).SourceText);
            changed = true;
        }
    }
    if (changed) {
        LayoutRange(firstIndex, lastIndex);
        if (m_observer)
            m_observer->RefreshView(scroll);
    }
}

KVEditModel::CharStyle KVEditModel::StyleAt(TextPos pos)
{
    const RVPStr& line = ReadLine(pos.Line).SourceText;
    return StyleBefore(line, StyleCodes::RawIndexPastCodes(line, pos.Column));
}

void KVEditModel::FinishTextMove(int from, int to, TextPos start, bool droppedHere)
{
    if (to <= from)
        return;
    int f = from;
    int g = to;
    if (droppedHere) {
        // The drop selected the inserted copy: before the source it pushed
        // the source on, after it the copy moves back once the source goes.
        GetSelection(f, g);
        if (from < f) {
            f -= to - from;
            g -= to - from;
        } else {
            from += g - f;
            to += g - f;
        }
    }
    SetSelection(from, to, true);
    if (HasRecorder())
        m_observer->RecordCommand("CMD_EDITDELETE");
    // The deleted text with the styles it had and the one that followed it,
    // so an undo puts back its look too.
    m_selection.Normalise();
    const CharStyle following = StyleAt(ClampPosition(m_selection.To));
    FormatStrObj removed;
    if (!GetSelectedStyledText(removed, true, false))
        return;
    if (HasCodes(removed))
        SetCode(removed, StyleCodes::VisibleLength(removed), following);
    if (droppedHere && m_undo.CanUndo()) {
        // The drop's item undoes the whole move: take the copy out, put the
        // source back where it stood.
        UndoItem& item = m_undo.Current();
        TextPos newStart;
        TextPos newEnd;
        PositionOfFlat(f, newStart);
        PositionOfFlat(g, newEnd);
        item.Start = newStart;
        item.End = newEnd;
        item.Caret = start;
        item.Text = removed;
        MarkModified();
        SetSelection(f, g, true);
        return;
    }
    const TextPos at = m_selection.Caret();
    RecordUndo(at, at, start, removed);
    MarkModified();
    if (m_observer)
        m_observer->RefreshView(true);
}
