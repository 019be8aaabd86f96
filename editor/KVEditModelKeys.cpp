// SPDX-License-Identifier: GPL-3.0-or-later
// The text side of the editing keys: Delete, Backspace, Return, typing.
#include "editor/KVEditModel.h"

#include "editor/KVEditModelText.h"
#include "editor/KVEditObserver.h"
#include "typeset/StyleCodes.h"

using namespace EditModelText;

namespace {

struct UnitAt {
    int RawStart; // the unit with the style codes directly before it
    int RawLength;
    char16_t Unit;
};

// The visible unit at column together with the codes standing before it.
UnitAt VisibleUnit(const RVPStr& text, int column)
{
    const int start = StyleCodes::RawIndex(text, column);
    return {start, StyleCodes::RawSpan(text, start, 1),
            text.At(static_cast<uint32_t>(StyleCodes::RawIndexPastCodes(text, column)))};
}

} // namespace

void KVEditModel::FinishKey(TextPos caret, const char* commandName)
{
    MarkModified();
    m_selection.Assign(caret, caret, false);
    if (commandName && HasRecorder())
        m_observer->RecordCommand(commandName);
}

KeyEditResult KVEditModel::DeleteOneUnit(TextPos at, TextPos caretBefore)
{
    KeyEditResult result;
    FormatStrObj& text = Line(at.Line).SourceText;
    const UnitAt unit = VisibleUnit(text, at.Column);
    const int heightBefore = LineHeightUnits(at.Line);
    text.Delete(static_cast<uint32_t>(unit.RawStart), static_cast<uint32_t>(unit.RawLength));
    // The codes removed with the unit are not recorded: styles are not undone.
    RecordDeletion(at, caretBefore, unit.Unit);
    LayoutRange(at.Line, at.Line);
    result.TextChanged = true;
    result.FullRefresh = LineHeightUnits(at.Line) != heightBefore;
    return result;
}

KeyEditResult KVEditModel::DeleteLineBreak(TextPos from, TextPos to, TextPos caretBefore)
{
    const FormatStrObj removed = TakeRange(from, to, true);
    RecordDeletionText(from, caretBefore, removed);
    LayoutRange(from.Line, from.Line);
    KeyEditResult result;
    result.TextChanged = true;
    result.FullRefresh = true;
    return result;
}

bool KVEditModel::DeleteSelectionOfKey(KeyEditResult& result, TextPos& caret)
{
    if (m_selection.IsEmpty())
        return false;
    DeleteSelection();
    caret = m_selection.Caret();
    result.TextChanged = result.FullRefresh = true;
    return true;
}

KeyEditResult KVEditModel::DeleteForward()
{
    KeyEditResult result;
    TextPos caret = ClampPosition(m_selection.Caret());
    if (!DeleteSelectionOfKey(result, caret)) {
        if (caret.Column < VisibleLength(caret.Line))
            result = DeleteOneUnit(caret, caret);
        else if (caret.Line < LineCount())
            result = DeleteLineBreak(caret, {0, caret.Line + 1}, caret);
    }
    FinishKey(caret, "CMD_EDITDELETE");
    return result;
}

KeyEditResult KVEditModel::DeleteBackward()
{
    KeyEditResult result;
    TextPos caret = ClampPosition(m_selection.Caret());
    if (!DeleteSelectionOfKey(result, caret)) {
        if (caret.Column > 0) {
            const TextPos at{caret.Column - 1, caret.Line};
            result = DeleteOneUnit(at, caret);
            caret = at;
        } else if (caret.Line > 1) {
            const TextPos at{VisibleLength(caret.Line - 1), caret.Line - 1};
            result = DeleteLineBreak(at, caret, caret);
            caret = at;
        }
    }
    FinishKey(caret, "CMD_EDITBACKSPACE");
    return result;
}

KeyEditResult KVEditModel::SplitLine()
{
    if (!m_selection.IsEmpty())
        DeleteSelection();
    const TextPos caret = ClampPosition(m_selection.Caret());
    const int line = caret.Line;
    const bool pageBreak = IsPageBreakLine(line);
    const bool hasNext = line < LineCount();
    BruchType& added = InsertLineAfter(line);
    FormatStrObj& text = Line(line).SourceText;
    const int rest = StyleCodes::RawIndexPastCodes(text, caret.Column);
    if (rest < static_cast<int>(text.Length())) {
        // Codes standing exactly at the caret are dropped: the new line
        // starts plain.
        added.SourceText = Make(Part(text, rest));
        text.Truncate(static_cast<uint32_t>(StyleCodes::RawIndex(text, caret.Column)));
    }
    // The empty line after a page break is recorded as a line break before
    // the following line, so undo removes it and not the page break.
    if (pageBreak && hasNext)
        RecordTyping({0, line + 1}, {0, line + 2}, 0);
    else
        RecordTyping(caret, {0, line + 1}, 0);
    LayoutRange(line, line + 1);
    FinishKey({0, line + 1}, "CMD_EDITRETURN");
    KeyEditResult result;
    result.TextChanged = result.FullRefresh = true;
    return result;
}

KeyEditResult KVEditModel::TypeChar(char16_t character, bool insertMode)
{
    KeyEditResult result;
    if (character < 32 || character > 255)
        return result;
    // A selection is typed over: it goes first, whatever the character
    // then lands on.
    if (!m_selection.IsEmpty()) {
        if (HasRecorder())
            m_observer->RecordCommand("CMD_EDITDELETE");
        DeleteSelection();
        result.TextChanged = result.FullRefresh = true;
    }
    // Nothing is typed into a page-break line; a deletion made above stays
    // and counts as a change.
    if (IsPageBreakLine(ClampPosition(m_selection.Caret()).Line)) {
        if (result.TextChanged)
            MarkModified();
        if (m_observer)
            m_observer->Beep();
        result.Refused = true;
        return result;
    }
    const TextPos caret = ClampPosition(m_selection.Caret());
    FormatStrObj& text = Line(caret.Line).SourceText;
    const int heightBefore = LineHeightUnits(caret.Line);
    const int raw = StyleCodes::RawIndexPastCodes(text, caret.Column);
    char16_t replaced = 0;
    if (insertMode || caret.Column >= VisibleLength(caret.Line)) {
        text.InsertUnits(static_cast<uint32_t>(raw), &character, 1);
    } else {
        replaced = text.At(static_cast<uint32_t>(raw));
        text.SetChar(static_cast<uint32_t>(raw), character);
    }
    const TextPos after{caret.Column + 1, caret.Line};
    RecordTyping(caret, after, replaced);
    m_selection.Assign(after, after, false);
    LayoutRange(caret.Line, caret.Line);
    if (HasRecorder())
        m_observer->RecordChar(character, after);
    MarkModified();
    result.TextChanged = true;
    result.FullRefresh = result.FullRefresh || LineHeightUnits(caret.Line) != heightBefore;
    return result;
}
