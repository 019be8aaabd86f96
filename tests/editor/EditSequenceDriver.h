// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a byte-coded sequence of edits, caret moves, undos and redos on an
// editor model and checks what must always hold: the selection names existing
// positions, a page-break line holds its code alone and no code stands
// elsewhere, and undoing everything gives back the starting text and page
// breaks, redoing everything the final ones. Shared by the fuzzer and a
// seeded unit test.
#include "editor/KVEditModel.h"
#include "typeset/StyleCodes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace EditSequenceDriver {

struct State {
    std::u16string Text;
    std::vector<bool> PageBreaks;
    friend bool operator==(const State&, const State&) = default;
};

inline State Snapshot(KVEditModel& model)
{
    State state;
    state.Text = std::u16string(model.GetText().View());
    for (int index = 1; index <= model.LineCount(); ++index)
        state.PageBreaks.push_back(model.IsPageBreakLine(index));
    return state;
}

/// Empty when every check held, else what failed.
inline std::string CheckInvariants(KVEditModel& model)
{
    if (model.LineCount() < 1)
        return "no line";
    for (const TextPos pos : {model.Selection().Anchor(), model.Selection().Caret()}) {
        if (pos.Line < 1 || pos.Line > model.LineCount())
            return "selection on a missing line";
        if (pos.Column < 0 || pos.Column > model.VisibleLength(pos.Line))
            return "selection past a line's end";
    }
    // Read through the list itself, so the model's cached lengths and starts
    // are checked against the text rather than refreshed by the reading.
    int index = 0;
    int flat = 0;
    for (auto it = std::next(model.Lines().begin()); it != model.Lines().end(); ++it) {
        ++index;
        const std::u16string_view text = it->SourceText.View();
        // Codes are walked whole: a size unit of 12 followed by "P" is no
        // page-break code.
        bool pageBreakCode = false;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == StyleCodes::kCodeUnit) {
                const int length = StyleCodes::CodeLength(it->SourceText, static_cast<int>(i));
                pageBreakCode = pageBreakCode || (length == 2 && text[i + 1] == StyleCodes::kPageBreak);
                i += length > 0 ? static_cast<size_t>(length) - 1 : 0;
            }
        if (model.IsPageBreakLine(index) ? text.size() != 2 : pageBreakCode)
            return "page-break code outside a page-break line of its own";
        const int length = StyleCodes::VisibleLength(it->SourceText);
        if (model.VisibleLength(index) != length || model.FlatPosition({0, index}) != flat)
            return "cached length or start of line " + std::to_string(index) + " is stale";
        flat += length + 2;
    }
    if (model.GetTextLength() != static_cast<int>(model.GetText().Length()))
        return "text length differs from the text";
    return {};
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool AtEnd() const { return m_pos >= m_size; }
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::u16string Text(bool withCodes)
    {
        static const char16_t* const kPieces[] = {u"a", u"b", u"\\", u" ", u"\r\n", u"xy", u"\f1", u"\fq\0"};
        std::u16string text;
        const int pieces = Byte() % 5;
        for (int i = 0; i < pieces; ++i) {
            const int piece = Byte() % (withCodes ? 8 : 6);
            text += piece == 7 ? std::u16string(u"\fq\0", 3) : std::u16string(kPieces[piece]);
        }
        return text;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

/// The lines written readably, for a trace.
inline std::string Describe(KVEditModel& model)
{
    std::string out;
    for (auto it = std::next(model.Lines().begin()); it != model.Lines().end(); ++it) {
        out += it != std::next(model.Lines().begin()) ? "/" : "";
        for (char16_t c : it->SourceText.View())
            out += c == u'\f' ? '~' : (c >= 32 && c < 127 ? static_cast<char>(c) : '#');
    }
    const TextPos a = model.Selection().Anchor();
    const TextPos c = model.Selection().Caret();
    return out + "  [" + std::to_string(a.Column) + "," + std::to_string(a.Line) + " " + std::to_string(c.Column) +
        "," + std::to_string(c.Line) + "]";
}

/// trace, when given, receives each operation and the lines after it.
inline std::string Run(const uint8_t* data, size_t size, std::string* trace = nullptr)
{
    Reader in(data, size);
    KVEditModel model;
    // Starting lines: plain and styled text and page breaks; the last line
    // is never a page break (editing never leaves one there).
    const int lines = 1 + in.Byte() % 5;
    for (int index = 1; index <= lines; ++index) {
        if (index > model.LineCount())
            model.Lines().Add();
        FormatStrObj& text = model.Line(index).SourceText;
        if (index < lines && in.Byte() % 4 == 0) {
            StyleCodes::SetStyleCode(text, 0, StyleCodes::kPageBreak, 0);
        } else {
            const std::u16string units = in.Text(true);
            std::u16string clean;
            for (size_t i = 0; i < units.size(); ++i)
                if (units.compare(i, 2, u"\r\n") == 0)
                    ++i;
                else
                    clean += units[i];
            text.AssignUnits(clean.data(), static_cast<uint32_t>(clean.size()));
        }
    }
    const State start = Snapshot(model);
    if (trace)
        *trace += "start: " + Describe(model) + "\n";

    while (!in.AtEnd()) {
        const uint8_t op = in.Byte();
        const TextPos caret = model.Selection().Caret();
        switch (op % 18) {
        case 0:
            model.TypeChar(u"ab\\ "[in.Byte() % 4], true);
            break;
        case 1:
            model.TypeChar(u'z', false);
            break;
        case 2:
            model.DeleteForward();
            break;
        case 3:
            model.DeleteBackward();
            break;
        case 4:
            model.SplitLine();
            break;
        case 5:
            model.Selection().Assign(model.PositionLeft(caret), model.PositionLeft(caret), true);
            break;
        case 6:
            model.Selection().Assign(model.PositionRight(caret), model.PositionRight(caret), true);
            break;
        case 7:
            model.Selection().Assign(model.PositionUp(caret), model.PositionUp(caret), true);
            break;
        case 8:
            model.Selection().Assign(model.PositionDown(caret), model.PositionDown(caret), true);
            break;
        case 9: {
            const int length = model.GetTextLength() + 3;
            model.SetSelection(in.Byte() % length, in.Byte() % length, false);
            break;
        }
        case 10: {
            const std::u16string text = in.Text(true);
            FormatStrObj styled;
            styled.AssignUnits(text.data(), static_cast<uint32_t>(text.size()));
            model.InsertText(styled, true, true, false);
            break;
        }
        case 11:
            model.InsertExternalText(in.Text(true), true, true, false);
            break;
        case 12:
            model.DeleteSelection();
            break;
        case 13:
            model.InsertPageBreak();
            break;
        case 14:
        case 15:
            model.UndoStep(false);
            break;
        case 16:
            model.UndoStep(true);
            break;
        case 17:
            model.SearchEditorText(-1, RVPStr(u"a"), false, in.Byte() & 1, in.Byte() & 1);
            break;
        }
        if (trace)
            *trace += "op " + std::to_string(op % 18) + ": " + Describe(model) + "\n";
        if (std::string fault = CheckInvariants(model); !fault.empty())
            return fault + " after operation " + std::to_string(op % 18);
    }

    // The newest text is the one at the end of the redo items.
    while (model.UndoStep(true)) { }
    const State end = Snapshot(model);
    while (model.UndoStep(false)) {
        if (trace)
            *trace += "undo: " + Describe(model) + "\n";
        if (std::string fault = CheckInvariants(model); !fault.empty())
            return fault + " while undoing";
    }
    if (!(Snapshot(model) == start))
        return "undoing everything does not give back the start";
    while (model.UndoStep(true)) {
        if (trace)
            *trace += "redo: " + Describe(model) + "\n";
        if (std::string fault = CheckInvariants(model); !fault.empty())
            return fault + " while redoing";
    }
    if (!(Snapshot(model) == end))
        return "redoing everything does not give back the end";
    return {};
}

} // namespace EditSequenceDriver
