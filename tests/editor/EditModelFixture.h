// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/KVEditModel.h"
#include "editor/KVEditObserver.h"
#include "typeset/StyleCodes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Gives editor tests a model watched by a recording window, a readable notation for its lines and
// a small script language to drive it. EditorUnderTest attaches the window first and then loads
// the lines through SetLines, which turns the notation into stored units with EncodeLines. Lines
// goes the other way through DecodeLine, so a test can compare a whole text as one string.
// RunSteps edits the model through its own calls, while the window's counters and Steps keep what
// the model reported.
inline void PrintTo(const TextPos& pos, std::ostream* os)
{
    *os << "(" << pos.Column << ", " << pos.Line << ")";
}

/// A window stand-in: records what the model asks of it. Its layout gives
/// every line one extra half-line unit above per "\" (a stacked fraction),
/// so edits can change a line's height.
class FakeEditWindow : public KVEditObserver {
public:
    explicit FakeEditWindow(KVEditModel& model)
        : m_model(model)
    {
    }

    void LayoutLines(int firstIndex, int lastIndex, bool) override
    {
        ++Layouts;
        FirstLaidOut = firstIndex;
        for (int index = firstIndex; index <= lastIndex; ++index) {
            BruchType& line = m_model.Line(index);
            short fractions = 0;
            for (char16_t c : line.SourceText.View())
                fractions = static_cast<short>(fractions + (c == u'\\'));
            // Stored even when the count is 0, so a line that loses its last backslash gets its
            // lower height back.
            line.LevelsAbove.SetAt(1, fractions);
        }
    }
    void LinesReset() override { ++Resets; }
    void MoveEmbeddedWindows() override { ++Moves; }
    void RefreshView(bool) override { ++Refreshes; }
    void Beep() override { ++Beeps; }
    void NotifyModified() override { ++Notices; }
    bool IsRecording() const override { return Recording; }
    void RecordSelection(TextPos anchor, TextPos caret) override
    {
        Steps.push_back("sel " + Pos(anchor) + " " + Pos(caret));
    }
    void RecordCommand(const char* name) override { Steps.push_back(name); }
    void RecordText(std::u16string_view text, TextPos start) override
    {
        // Each unit is cut down to one char, so recorded text reads correctly just for ASCII.
        Steps.push_back("text " + Pos(start) + " " + std::string(text.begin(), text.end()));
    }
    void RecordChar(char16_t c, TextPos after) override
    {
        Steps.push_back(std::string("char ") + static_cast<char>(c) + " " + Pos(after));
    }

    int Layouts = 0;
    int FirstLaidOut = 0;
    int Resets = 0;
    int Moves = 0;
    int Refreshes = 0;
    int Beeps = 0;
    int Notices = 0;
    bool Recording = false;
    std::vector<std::string> Steps;

private:
    static std::string Pos(TextPos p) { return std::to_string(p.Column) + "," + std::to_string(p.Line); }
    // Held by reference, so the model must outlive the window.
    KVEditModel& m_model;
};

/// Lines written readably: "/" separates lines, "<P>" is the page-break
/// code, "<1>" a style code with style char 1, "<q:12>" one with a size unit.
inline std::u16string EncodeLines(std::u16string_view text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'<') {
            out += text[i];
            continue;
        }
        // Every opening bracket needs a closing one after it and at least one character between
        // them, because the scan goes on from the closing bracket.
        const size_t close = text.find(u'>', i);
        const std::u16string_view code = text.substr(i + 1, close - i - 1);
        out += u'\f';
        out += code[0];
        // The digits become one unit holding the number: q with size 12 is stored as three units,
        // form feed, q and 12. Size 0 gives a zero unit, so the result must be passed on with its
        // length.
        if (code.size() > 2 && code[1] == u':')
            out += static_cast<char16_t>(std::stoi(std::string(code.begin() + 2, code.end())));
        i = close;
    }
    return out;
}

// Reverses EncodeLines for a single line. A form feed at the very end has no style char after it
// and is copied unchanged.
inline std::u16string DecodeLine(std::u16string_view raw)
{
    std::u16string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\f' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        const char16_t c = raw[i + 1];
        out += u'<';
        out += c;
        // The page-break char is excluded here so that it is written without a size, whatever bits
        // it contains.
        if ((c & StyleCodes::kSizeBit) && c != StyleCodes::kPageBreak && i + 2 < raw.size()) {
            out += u':';
            const std::string n = std::to_string(static_cast<int>(raw[i + 2]));
            out.append(n.begin(), n.end());
            ++i;
        }
        out += u'>';
        ++i;
    }
    return out;
}

/// Replaces the model's lines by the "/"-separated lines (see EncodeLines)
/// and puts the caret at (0, 1); the undo store and modified flag are reset.
inline void SetLines(KVEditModel& model, std::u16string_view lines)
{
    model.Clear();
    const std::u16string raw = EncodeLines(lines);
    size_t start = 0;
    int index = 1;
    for (;;) {
        const size_t slash = raw.find(u'/', start);
        const std::u16string part =
            raw.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
        // Clear leaves one empty line, so the first part fills that line and lines are added from
        // the second part on.
        if (index > model.LineCount())
            model.Lines().Add();
        // Assigned by length because a size unit of 0 inside the line would end a null-terminated
        // string.
        model.Line(index).SourceText.AssignUnits(part.data(), static_cast<uint32_t>(part.size()));
        // Checked after the assignment, so the part behind the last slash still becomes a line:
        // "ab/" gives "ab" and an empty line.
        if (slash == std::u16string::npos)
            break;
        start = slash + 1;
        ++index;
    }
}

/// A model watched by a FakeEditWindow, holding the given lines:
///     EditorUnderTest editor(u"ab/cd");
///     auto& [model, window] = editor;
struct EditorUnderTest {
    explicit EditorUnderTest(std::u16string_view lines = u"")
    {
        // The observer is attached before the lines are loaded, so the counters may already be
        // above 0 when a test starts. Compare with a saved value or reset them first.
        Model.SetObserver(&Window);
        SetLines(Model, lines);
    }
    // Must stay declared before Window, which binds a reference to it during construction. The
    // model in turn holds Window's address, so use the fixture by reference rather than copying
    // it.
    KVEditModel Model;
    FakeEditWindow Window{Model};
};

inline std::u16string Lines(KVEditModel& model)
{
    std::u16string out;
    for (int index = 1; index <= model.LineCount(); ++index) {
        if (index > 1)
            out += u'/';
        out += DecodeLine(model.Line(index).SourceText.View());
    }
    return out;
}

// Gives one char per unit, with a question mark for anything outside ASCII, so the length is kept.
inline std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Passes false so that the move is not recorded as a macro step, unlike the caret moves in
// RunSteps.
inline void PlaceCaret(KVEditModel& model, TextPos pos)
{
    model.Selection().Assign(pos, pos, false);
}

/// Runs "|"-separated actions as the keyboard and commands would:
///   type X / over X   typed characters (insert / overwrite mode)
///   del, bs, ret      Delete, Backspace, Return
///   left, right, up, down, end   caret keys (the anchor follows)
///   at C,L            caret (and anchor) to a text position
///   select C,L,C,L    anchor and caret
///   insert X          InsertText with undo ("\n" in X is a line break)
///   cut, pb, undo, redo
inline void RunSteps(KVEditModel& model, std::u16string_view script)
{
    size_t start = 0;
    // The comparison includes the end, so an empty script or a trailing bar yields one empty step,
    // which is skipped below.
    while (start <= script.size()) {
        size_t bar = script.find(u'|', start);
        if (bar == std::u16string_view::npos)
            bar = script.size();
        const std::u16string_view step = script.substr(start, bar - start);
        start = bar + 1;
        // Splits at the first blank only; later blanks belong to the argument, so "type a b" types
        // three characters.
        const size_t blank = step.find(u' ');
        const std::u16string_view verb = step.substr(0, blank);
        const std::u16string_view arg = blank == std::u16string_view::npos ? u"" : step.substr(blank + 1);
        // Turns "2,1" into 2 and 1. The steps index the result unchecked, so "at" needs two
        // numbers and "select" four.
        auto numbers = [&] {
            std::vector<int> n;
            const std::string a = Narrow(arg);
            size_t p = 0;
            while (p < a.size()) {
                size_t q = a.find(',', p);
                n.push_back(std::stoi(a.substr(p, q - p)));
                if (q == std::string::npos)
                    break;
                p = q + 1;
            }
            return n;
        };
        auto move = [&](TextPos to) { model.Selection().Assign(to, to, true); };
        const TextPos caret = model.Selection().Caret();
        if (verb == u"type" || verb == u"over") {
            for (char16_t c : arg)
                model.TypeChar(c, verb == u"type");
        } else if (verb == u"del") {
            model.DeleteForward();
        } else if (verb == u"bs") {
            model.DeleteBackward();
        } else if (verb == u"ret") {
            model.SplitLine();
        } else if (verb == u"left") {
            move(model.PositionLeft(caret));
        } else if (verb == u"right") {
            move(model.PositionRight(caret));
        } else if (verb == u"up") {
            move(model.PositionUp(caret));
        } else if (verb == u"down") {
            move(model.PositionDown(caret));
        } else if (verb == u"end") {
            move(model.PositionLineEnd(caret));
        } else if (verb == u"at") {
            const auto n = numbers();
            move({n[0], n[1]});
        } else if (verb == u"select") {
            const auto n = numbers();
            model.Selection().Assign({n[0], n[1]}, {n[2], n[3]}, true);
        } else if (verb == u"insert") {
            std::u16string text(arg);
            // Searching again from p + 2 steps over the inserted pair; from p + 1 it would find
            // the same line feed and never finish.
            for (size_t p = text.find(u'\n'); p != std::u16string::npos; p = text.find(u'\n', p + 2))
                text.replace(p, 1, u"\r\n");
            // Encoded after the line breaks are expanded, because a size of 10 is stored as the
            // same unit as a line feed.
            const std::u16string units = EncodeLines(text);
            FormatStrObj styled;
            styled.AssignUnits(units.data(), static_cast<uint32_t>(units.size()));
            model.InsertText(styled, true, true, true);
        } else if (verb == u"cut") {
            model.DeleteSelection();
        } else if (verb == u"pb") {
            model.InsertPageBreak();
        } else if (verb == u"undo") {
            model.UndoStep(false);
        } else if (verb == u"redo") {
            model.UndoStep(true);
        } else if (!verb.empty()) {
            // This failure does not stop the script; the remaining steps still run.
            ADD_FAILURE() << "unknown step " << Narrow(step);
        }
    }
}
