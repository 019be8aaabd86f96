// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditModelFixture.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char16_t* lines;
    const char16_t* steps;
    const char16_t* after;
    TextPos caret;
    bool fullRefresh; // of the last step
};

} // namespace

TEST(EditKeys, EditingKeysChangeTheTextAsATable)
{
    const KeyCase cases[] = {
        {u"abc", u"at 1,1|del", u"ac", {1, 1}, false},
        {u"abc", u"at 1,1|bs", u"bc", {0, 1}, false},
        {u"ab/cd", u"at 2,1|del", u"abcd", {2, 1}, true},
        {u"ab/cd", u"at 0,2|bs", u"abcd", {2, 1}, true},
        {u"ab", u"at 2,1|del", u"ab", {2, 1}, false}, // end of the last line
        {u"ab", u"at 0,1|bs", u"ab", {0, 1}, false}, // start of line 1
        {u"abc/xyz", u"select 1,1,2,2|del", u"az", {1, 1}, true},
        {u"abc/xyz", u"select 2,2,1,1|bs", u"az", {1, 1}, true},
        // The unit after a style code goes with the code.
        {u"a<1>bc", u"at 1,1|del", u"ac", {1, 1}, false},
        {u"a<1>bc", u"at 2,1|bs", u"ac", {1, 1}, false},
        // Page breaks: Delete at the end of a line before one removes it and
        // joins nothing; Delete on one makes it the next line; Backspace after
        // one removes it.
        {u"ab/<P>/c", u"at 2,1|del", u"ab/c", {2, 1}, true},
        {u"ab/<P>/cd", u"at 0,2|del", u"ab/cd", {0, 2}, true},
        {u"ab/<P>/cd", u"at 0,3|bs", u"ab/cd", {0, 2}, true},
        {u"ab/<P>/cd", u"at 0,2|bs", u"ab/cd", {2, 1}, true},
        // Return: the new line starts plain; codes at the caret are dropped.
        {u"abcd", u"at 2,1|ret", u"ab/cd", {0, 2}, true},
        {u"ab<1>cd", u"at 2,1|ret", u"ab/cd", {0, 2}, true},
        {u"abc", u"select 1,1,2,1|ret", u"a/c", {0, 2}, true},
        {u"<P>/x", u"at 0,1|ret", u"<P>//x", {0, 2}, true},
        // Typing: insert takes the style at the caret, overwrite replaces one
        // visible unit and keeps the codes before it, appends at the end.
        {u"a<1>b", u"at 1,1|type x", u"a<1>xb", {2, 1}, false},
        {u"a<1>bc", u"at 1,1|over xy", u"a<1>xy", {3, 1}, false},
        {u"ab", u"at 2,1|over z", u"abz", {3, 1}, false},
        {u"abc", u"select 0,1,2,1|type z", u"zc", {1, 1}, true},
        // A character that makes the line taller repaints all.
        {u"ab", u"at 1,1|type \\", u"a\\b", {2, 1}, true},
    };
    for (const KeyCase& c : cases) {
        EditorUnderTest editor(c.lines);
        auto& [model, window] = editor;
        const std::u16string steps(c.steps);
        const size_t lastBar = steps.rfind(u'|');
        RunSteps(model, std::u16string_view(steps).substr(0, lastBar));
        const std::u16string last = steps.substr(lastBar + 1);
        KeyEditResult result;
        if (last == u"del")
            result = model.DeleteForward();
        else if (last == u"bs")
            result = model.DeleteBackward();
        else if (last == u"ret")
            result = model.SplitLine();
        else
            for (char16_t ch : last.substr(5))
                result = model.TypeChar(ch, last.starts_with(u"type"));
        const std::string label = Narrow(c.lines) + " : " + Narrow(c.steps);
        EXPECT_EQ(Narrow(Lines(model)), Narrow(c.after)) << label;
        EXPECT_EQ(model.Selection().Caret(), c.caret) << label;
        EXPECT_EQ(model.Selection().Anchor(), c.caret) << label;
        EXPECT_EQ(result.FullRefresh, c.fullRefresh) << label;
        // Every editing key marks the text modified, even when nothing changed.
        EXPECT_TRUE(model.IsModified()) << label;
        EXPECT_GE(window.Notices, 1) << label;
    }
}

TEST(EditKeys, KeysRecordTheirCommandsWhileRecording)
{
    EditorUnderTest editor;
    auto& [model, window] = editor;
    window.Recording = true;
    model.TypeChar(u'a', true);
    model.SplitLine();
    model.DeleteBackward();
    model.DeleteForward();
    model.Selection().Assign({0, 1}, {1, 1}, false);
    model.TypeChar(u'b', true);
    EXPECT_EQ(window.Steps,
              (std::vector<std::string>{"char a 1,1", "CMD_EDITRETURN", "CMD_EDITBACKSPACE", "CMD_EDITDELETE",
                                        "CMD_EDITDELETE", "sel 0,1 0,1", "char b 1,1"}));
    // Characters outside 32..255 are consumed without effect.
    model.SetModified(false);
    EXPECT_FALSE(model.TypeChar(u'\t', true).TextChanged);
    EXPECT_FALSE(model.TypeChar(u'\x2200', true).TextChanged);
    EXPECT_FALSE(model.IsModified());
}

TEST(EditKeys, TypingDeletesTheSelectionFirstThenAPageBreakLineTakesNoCharacter)
{
    struct Case {
        const char16_t* lines;
        TextPos anchor;
        TextPos caret;
        const char16_t* after;
        TextPos caretAfter;
        bool refused; // with the beep, nothing typed
    };
    const Case cases[] = {
        {u"a/<P>/b", {0, 2}, {0, 2}, u"a/<P>/b", {0, 2}, true}, // the caret on the page break
        // Deleting the selection leaves the caret on a page break.
        {u"a/bc/<P>/d", {0, 2}, {0, 3}, u"a/<P>/d", {0, 2}, true},
        {u"a/bc/<P>/d", {0, 3}, {0, 2}, u"a/<P>/d", {0, 2}, true},
        // A selection starting on a page break takes it along: typed over.
        {u"a/<P>/bc", {0, 2}, {1, 3}, u"a/xc", {1, 2}, false},
    };
    for (const Case& c : cases) {
        const std::string label = Narrow(c.lines) + " " + std::to_string(c.caret.Line);
        EditorUnderTest editor(c.lines);
        auto& [model, window] = editor;
        window.Recording = true;
        model.Selection().Assign(c.anchor, c.caret, false);
        const bool selected = !model.Selection().IsEmpty();
        const KeyEditResult result = model.TypeChar(u'x', true);
        EXPECT_EQ(result.Refused, c.refused) << label;
        EXPECT_EQ(window.Beeps, c.refused ? 1 : 0) << label;
        EXPECT_EQ(Narrow(Lines(model)), Narrow(c.after)) << label;
        EXPECT_EQ(model.Selection().Caret(), c.caretAfter) << label;
        // A deleted selection is a change: shown, marked, undoable, recorded.
        const bool changed = selected || !c.refused;
        EXPECT_EQ(result.TextChanged, changed) << label;
        EXPECT_EQ(model.IsModified(), changed) << label;
        EXPECT_EQ(window.Notices > 0, changed) << label;
        EXPECT_EQ(!window.Steps.empty() && window.Steps.front() == "CMD_EDITDELETE", selected) << label;
        if (changed) {
            while (model.CanUndo())
                model.UndoStep(false);
            EXPECT_EQ(Narrow(Lines(model)), Narrow(c.lines)) << label;
        } else {
            EXPECT_FALSE(model.CanUndo()) << label;
        }
    }
}

TEST(EditKeys, CaretMovesFollowTheLines)
{
    KVEditModel model;
    SetLines(model, u"0123456789/abc/<1>x<2>yz");
    struct Case {
        TextPos from;
        TextPos (KVEditModel::*move)(TextPos);
        TextPos to;
    };
    const Case cases[] = {
        {{0, 2}, &KVEditModel::PositionLeft, {10, 1}},
        {{0, 1}, &KVEditModel::PositionLeft, {0, 1}},
        {{3, 2}, &KVEditModel::PositionRight, {0, 3}},
        {{3, 3}, &KVEditModel::PositionRight, {3, 3}},
        {{8, 1}, &KVEditModel::PositionDown, {3, 2}},
        {{3, 2}, &KVEditModel::PositionUp, {3, 1}}, // no column is remembered
        {{2, 3}, &KVEditModel::PositionDown, {2, 3}},
        {{1, 3}, &KVEditModel::PositionLineEnd, {3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ((model.*c.move)(c.from), c.to) << c.from.Column << "," << c.from.Line;
}
