// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVEditModel.h"

#include "editor/ExternalText.h"
#include "editor/KVEditModelText.h"
#include "editor/KVEditObserver.h"
#include "editor/TextSearch.h"
#include "typeset/StyleCodes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

using namespace EditModelText;

// Holds the editor's text as a list of lines together with its selection, and translates between
// line and column positions and flat offsets in the whole text. Lines count from 1 because entry 0
// of the list is a sentinel; flat offsets count visible units and two for each line break. Visible
// lengths and line starts are computed on demand and cached, so code that changes a line or the
// list has to report it through TextChanged, LinesInserted or LinesRemoved. Layout, repainting and
// change notices go to the observer, which may be null.
KVEditModel::KVEditModel(KVEditObserver* observer)
    : m_observer(observer)
    , m_selection(observer)
{
    m_lines.Add(); // sentinel
    // The text has one empty line from the start, so that position {0, 1} exists.
    m_lines.Add();
}

void KVEditModel::SetObserver(KVEditObserver* observer)
{
    m_observer = observer;
    // The selection keeps its own pointer to the observer, so both have to change together.
    m_selection.SetOwner(observer);
}

// ---- Lines ----------------------------------------------------------------

const BruchType& KVEditModel::ReadLine(int index)
{
    if (index < 1 || index > LineCount())
        throw std::out_of_range("KVEditModel: no such line");
    // Moves the list's current entry, so code that relies on the current line must not read
    // another one in between.
    m_lines.Goto(index);
    return m_lines.Current();
}

BruchType& KVEditModel::Line(int index)
{
    ReadLine(index);
    // The cached length is dropped before the caller writes. Finish the change before asking for
    // lengths or positions, or the old length is cached again.
    TextChanged(index, index);
    return m_lines.Current();
}

int KVEditModel::VisibleLength(int index)
{
    if (index < 1 || index > LineCount())
        return 0;
    return CachedVisibleLength(index, ReadLine(index));
}

// ---- Position cache ---------------------------------------------------------

void KVEditModel::TextChanged(int firstIndex, int lastIndex)
{
    // -1 marks a length as unknown. The cache may be empty or shorter than the list, hence the
    // second bound.
    for (int index = std::max(firstIndex, 1); index <= lastIndex && index < static_cast<int>(m_visibleLengths.size());
         ++index)
        m_visibleLengths[static_cast<size_t>(index)] = -1;
    m_startsKnown = std::min(m_startsKnown, firstIndex);
}

void KVEditModel::LinesInserted(int index, int count)
{
    ++m_lineStructure;
    // Called after the list changed. A list that was changed behind the
    // model's back no longer matches: then everything is counted again.
    if (m_visibleLengths.size() + static_cast<size_t>(count) == static_cast<size_t>(m_lines.Count()))
        m_visibleLengths.insert(m_visibleLengths.begin() + index, static_cast<size_t>(count), -1);
    else
        m_visibleLengths.clear();
    // The new line begins where the line formerly at index began, so that start stays valid.
    m_startsKnown = std::min(m_startsKnown, index);
}

void KVEditModel::LinesRemoved(int index, int count)
{
    ++m_lineStructure;
    // The list has already lost its entries here, so a matching cache is larger by count.
    if (m_visibleLengths.size() == static_cast<size_t>(m_lines.Count() + count))
        m_visibleLengths.erase(m_visibleLengths.begin() + index, m_visibleLengths.begin() + index + count);
    else
        m_visibleLengths.clear();
    m_startsKnown = std::min(m_startsKnown, index);
}

int KVEditModel::CachedVisibleLength(int index, const BruchType& line)
{
    // A size that differs from the list's means the cache was cleared or is out of step:
    // everything is counted anew. The sentinel has a slot too, which keeps the indexes equal to
    // the list's.
    if (m_visibleLengths.size() != static_cast<size_t>(m_lines.Count())) {
        m_visibleLengths.assign(static_cast<size_t>(m_lines.Count()), -1);
        m_startsKnown = 0;
    }
    int& length = m_visibleLengths[static_cast<size_t>(index)];
    if (length < 0)
        length = StyleCodes::VisibleLength(line.SourceText);
    return length;
}

int KVEditModel::FlatStart(int index)
{
    if (m_visibleLengths.size() != static_cast<size_t>(m_lines.Count())) {
        m_visibleLengths.assign(static_cast<size_t>(m_lines.Count()), -1);
        m_startsKnown = 0;
    }
    // m_startsKnown is the last line whose start is valid; up to there no walk is needed.
    if (index <= m_startsKnown)
        return m_flatStarts[static_cast<size_t>(index)];
    // Leaves a slot for the line after the last one, whose start gives the text's length.
    m_flatStarts.resize(static_cast<size_t>(m_lines.Count()) + 1);
    if (m_startsKnown < 1) {
        m_flatStarts[1] = 0;
        m_startsKnown = 1;
    }
    // Resumes at the last known start. For the lines "ab" and "cde" the starts are 0, 4 and 9,
    // each being the one before plus the visible length plus 2 for the line break.
    auto it = std::next(m_lines.begin(), m_startsKnown);
    for (; m_startsKnown < index; ++m_startsKnown, ++it)
        m_flatStarts[static_cast<size_t>(m_startsKnown) + 1] =
            m_flatStarts[static_cast<size_t>(m_startsKnown)] + CachedVisibleLength(m_startsKnown, *it) + 2;
    return m_flatStarts[static_cast<size_t>(index)];
}

bool KVEditModel::IsPageBreakText(const RVPStr& text)
{
    return text.Length() >= 2 && text.At(0) == StyleCodes::kCodeUnit && text.At(1) == StyleCodes::kPageBreak;
}

bool KVEditModel::IsPageBreakLine(int index)
{
    // The range is tested first because ReadLine throws for a missing line.
    return index >= 1 && index <= LineCount() && IsPageBreakText(ReadLine(index).SourceText);
}

BruchType& KVEditModel::InsertLineAfter(int index)
{
    // Index 0 puts the new line before the first one; the last index appends.
    if (index >= LineCount()) {
        m_lines.Add();
    } else {
        m_lines.Goto(index + 1);
        m_lines.InsertBefore();
    }
    LinesInserted(index + 1, 1);
    return m_lines.Current();
}

void KVEditModel::RemoveLines(int first, int count)
{
    // The same index is deleted each time, as the following lines move up. At least one line has
    // to remain, because ClampPosition and LayoutRange limit to 1..LineCount().
    for (int i = 0; i < count; ++i) {
        m_lines.Goto(first);
        m_lines.DeleteCurrent();
    }
    LinesRemoved(first, count);
}

int KVEditModel::LineHeightUnits(int index)
{
    const BruchType& line = ReadLine(index);
    // A line without levels is 2 half-line units high; one level above and one below make it 4.
    return line.LevelsAbove.GetAt(1) + line.LevelsBelow.GetAt(1) + 2;
}

TextPos KVEditModel::ClampPosition(TextPos pos)
{
    // The line is limited first, since the column's limit depends on it.
    pos.Line = std::clamp(pos.Line, 1, LineCount());
    pos.Column = std::clamp(pos.Column, 0, VisibleLength(pos.Line));
    return pos;
}

// ---- Positions --------------------------------------------------------------

int KVEditModel::FlatPosition(TextPos pos)
{
    if (pos.Line < 1 || pos.Line > LineCount())
        return -1;
    // In "ab", "cde" position {1, 2} is 4 + 1 = 5; a column past the end counts as the line's end.
    return FlatStart(pos.Line) + std::clamp(pos.Column, 0, VisibleLength(pos.Line));
}

bool KVEditModel::PositionOfFlat(int flat, TextPos& pos)
{
    if (flat < 0)
        return false;
    // Line starts are summed only as far as flat needs, so positions near a
    // change in a long text cost no walk to its end.
    const int count = LineCount();
    // Also resets m_startsKnown when the cache no longer fits the list, so it has to come before
    // the next line reads it.
    FlatStart(1);
    int upTo = std::max(1, m_startsKnown);
    while (upTo <= count && FlatStart(upTo) <= flat)
        ++upTo;
    // Only offsets from the start of the imaginary line after the last are refused.
    if (upTo == count + 1 && flat >= FlatStart(count + 1))
        return false;
    // The last line whose start is at or before flat.
    const auto first = m_flatStarts.begin() + 1;
    const auto last = m_flatStarts.begin() + upTo + 1;
    const int index = static_cast<int>(std::upper_bound(first, last, flat) - m_flatStarts.begin()) - 1;
    // Both units of the line break stand at the line's end.
    pos = {std::min(flat - m_flatStarts[static_cast<size_t>(index)], VisibleLength(index)), index};
    return true;
}

// ---- Text services --------------------------------------------------------------

void KVEditModel::Clear()
{
    m_lines.Clear();
    m_lines.Add();
    m_lines.Add();
    m_lines.First();
    // Needed even though sizes are compared: a former text of one line would have a cache of the
    // same size with an outdated length.
    m_visibleLengths.clear();
    m_startsKnown = 0;
    ++m_lineStructure;
    m_selection.Assign({0, 1}, {0, 1}, true);
    m_selection.PaintState = 0;
    m_modified = false;
    m_textBuffer.Clear();
    m_undo.Clear();
    // Told last, when lines, selection and undo are already reset.
    if (m_observer)
        m_observer->LinesReset();
}

const RVPStr& KVEditModel::GetText()
{
    std::u16string text;
    bool first = true;
    for (auto it = std::next(m_lines.begin()); it != m_lines.end(); ++it) {
        if (!first)
            text += u"\r\n";
        first = false;
        StripStyleCodes(it->SourceText, text);
    }
    // The returned reference is to this buffer, which the next GetText, a search or Clear
    // overwrites.
    m_textBuffer.AssignUnits(text.data(), static_cast<uint32_t>(text.size()));
    return m_textBuffer;
}

int KVEditModel::GetTextLength()
{
    // The sum counts a line break after the last line too, which the text does not have: 9 - 2 = 7
    // for "ab", "cde".
    return FlatStart(LineCount() + 1) - 2;
}

bool KVEditModel::GetLineText(int line, FormatStrObj& text)
{
    // Lines count from 0 here, and -1 reads the text kept in the sentinel.
    if (line == -1) {
        text = m_lines.begin()->SourceText;
        return true;
    }
    if (line < 0 || line + 1 > LineCount()) {
        text.Clear();
        return false;
    }
    text = ReadLine(line + 1).SourceText;
    return true;
}

int KVEditModel::LineStart(int line)
{
    // -1 stands for the caret's line; a missing line gives 0 below.
    const int index = line == -1 ? m_selection.Caret().Line : line + 1;
    const int flat = FlatPosition({0, index});
    return flat < 0 ? 0 : flat;
}

int KVEditModel::LineOfPosition(int pos)
{
    if (pos == -1) {
        if (m_selection.IsEmpty())
            return m_selection.Caret().Line - 1;
        // Puts the selection's ends in order so that From is the upper one; this query therefore
        // changes the selection's state.
        m_selection.Normalise();
        m_selection.PaintState = 0;
        return m_selection.From.Line - 1;
    }
    TextPos at;
    // An offset outside the text gives 0, the same as the first line.
    return PositionOfFlat(pos, at) ? at.Line - 1 : 0;
}

void KVEditModel::GetSelection(int& from, int& to)
{
    // An end whose line does not exist leaves the caller's value alone, so callers should
    // initialise both.
    const int anchor = FlatPosition(m_selection.Anchor());
    const int caret = FlatPosition(m_selection.Caret());
    if (anchor >= 0)
        from = anchor;
    if (caret >= 0)
        to = caret;
    if (anchor >= 0 && caret >= 0 && from > to)
        std::swap(from, to);
}

bool KVEditModel::SetSelection(int a, int b, bool scroll)
{
    TextPos anchor = m_selection.Anchor();
    TextPos caret = m_selection.Caret();
    TextPos at;
    // A value that is no position in the text, such as -1, keeps that end where it is.
    if (PositionOfFlat(a, at))
        anchor = at;
    if (PositionOfFlat(b, at))
        caret = at;
    m_selection.Assign(anchor, caret, true);
    if (m_observer)
        m_observer->RefreshView(scroll);
    return true;
}

void KVEditModel::InsertExternalText(std::u16string_view text, bool scroll, bool undo, bool record)
{
    InsertText(NormaliseExternalText(text), scroll, undo, record);
}

bool KVEditModel::GetSelectedText(FormatStrObj& text, bool cut, bool undo)
{
    return TakeSelection(text, cut, undo, true);
}

bool KVEditModel::TakeSelection(FormatStrObj& text, bool cut, bool undo, bool record, FormatStrObj* removed)
{
    text.Clear();
    m_selection.PaintState = 0;
    m_selection.Normalise();
    if (m_selection.IsEmpty())
        return false;
    // The stored ends may lie outside the present text, so they are limited before the range is
    // taken.
    const TextPos from = ClampPosition(m_selection.From);
    const TextPos to = ClampPosition(m_selection.To);
    FormatStrObj removedUnits;
    text = TakeRange(from, to, cut, false, &removedUnits);
    if (removed)
        *removed = removedUnits;
    if (!cut)
        return true;
    // After the cut the old end may no longer exist, so both ends collapse to the start before
    // undo and layout follow.
    m_selection.Assign(from, from, record);
    if (undo)
        RecordUndo(from, from, from, removedUnits, true);
    LayoutRange(from.Line, from.Line);
    if (m_observer)
        m_observer->MoveEmbeddedWindows();
    return true;
}

bool KVEditModel::DeleteSelection()
{
    FormatStrObj scratch;
    return GetSelectedText(scratch, true, true);
}

int KVEditModel::SearchEditorText(int start, const RVPStr& pattern, bool matchCase, bool wholeWord, bool backward,
                                  bool scroll)
{
    if (pattern.IsEmpty())
        return -1;
    // Starting behind the selection, or before it when searching backward, makes a repeated search
    // move past the last hit.
    if (start == -1) {
        int from = 0;
        int to = 0;
        GetSelection(from, to);
        start = backward ? from : to;
    }
    // A copy, because the buffer behind GetText is emptied below. Its offsets are the flat
    // positions SetSelection expects.
    const std::u16string text(GetText().View());
    const std::u16string_view needle = pattern.View();
    const int length = static_cast<int>(needle.size());
    int found = -1;
    for (;;) {
        found = backward ? TextSearch::FindBackward(text, start, needle, matchCase)
                         : TextSearch::FindForward(text, start, needle, matchCase);
        if (found < 0 || !wholeWord || TextSearch::IsWholeWord(text, found, length))
            break;
        // A hit inside a longer word is passed over. Forward, the search moves on by one unit
        // only, so overlapping hits are still found.
        start = backward ? found : found + 1;
    }
    m_textBuffer.Clear();
    if (found >= 0)
        SetSelection(found, found + length, scroll);
    return found;
}

void KVEditModel::ClearChangedFlags()
{
    for (auto it = std::next(m_lines.begin()); it != m_lines.end(); ++it)
        it->Changed = false;
}

// ---- Modified flag ----------------------------------------------------------

void KVEditModel::MarkModified()
{
    m_modified = true;
    NotifyModified();
}

void KVEditModel::NotifyModified()
{
    if (m_observer)
        m_observer->NotifyModified();
}

bool KVEditModel::HasRecorder() const
{
    // Without an observer nothing counts as being recorded.
    return m_observer && m_observer->IsRecording();
}

void KVEditModel::LayoutRange(int firstIndex, int lastIndex)
{
    firstIndex = std::clamp(firstIndex, 1, LineCount());
    // A last index before the first is raised to it, so at least one line is laid out.
    lastIndex = std::clamp(lastIndex, firstIndex, LineCount());
    TextChanged(firstIndex, lastIndex);
    m_lines.Goto(firstIndex);
    for (int index = firstIndex;; ++index) {
        // The flag stays set until ClearChangedFlags.
        m_lines.Current().Changed = true;
        if (index == lastIndex || !m_lines.Next())
            break;
    }
    if (m_observer)
        m_observer->LayoutLines(firstIndex, lastIndex, true);
}

// ---- Caret moves --------------------------------------------------------------

TextPos KVEditModel::PositionLeft(TextPos pos)
{
    pos = ClampPosition(pos);
    if (pos.Column > 0)
        return {pos.Column - 1, pos.Line};
    // The line break counts as one step, although it takes two flat units.
    if (pos.Line > 1)
        return {VisibleLength(pos.Line - 1), pos.Line - 1};
    return pos;
}

TextPos KVEditModel::PositionRight(TextPos pos)
{
    pos = ClampPosition(pos);
    if (pos.Column < VisibleLength(pos.Line))
        return {pos.Column + 1, pos.Line};
    if (pos.Line < LineCount())
        return {0, pos.Line + 1};
    // At the end of the text the position comes back unchanged.
    return pos;
}

TextPos KVEditModel::PositionUp(TextPos pos)
{
    pos = ClampPosition(pos);
    // The column is cut to a shorter line and not remembered: from column 10 over a line of 4 the
    // caret goes on at column 4 unless the caller keeps the old one.
    if (pos.Line > 1)
        return {std::min(pos.Column, VisibleLength(pos.Line - 1)), pos.Line - 1};
    return pos;
}

TextPos KVEditModel::PositionDown(TextPos pos)
{
    pos = ClampPosition(pos);
    if (pos.Line < LineCount())
        return {std::min(pos.Column, VisibleLength(pos.Line + 1)), pos.Line + 1};
    return pos;
}

TextPos KVEditModel::PositionLineEnd(TextPos pos)
{
    pos = ClampPosition(pos);
    return {VisibleLength(pos.Line), pos.Line};
}
