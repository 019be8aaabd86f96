// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditModelFixture.h"

#include <gtest/gtest.h>

namespace {

struct UndoCase {
    const char16_t* lines;
    const char16_t* steps;
    const char16_t* after;
    TextPos anchor;
    TextPos caret;
};

} // namespace

// Undo and redo sequences: the text and the selection they leave.
TEST(EditUndo, SequencesGiveTheirTextAndSelection)
{
    const UndoCase cases[] = {
        // Typed characters merge into one item; undo leaves an empty
        // selection at their start, redo selects them again.
        {u"", u"type abc|undo", u"", {0, 1}, {0, 1}},
        {u"", u"type abc|undo|redo", u"abc", {0, 1}, {3, 1}},
        {u"", u"type ab|ret|type c|undo", u"", {0, 1}, {0, 1}},
        // Overwritten characters come back.
        {u"xy", u"over ab|undo", u"xy", {0, 1}, {2, 1}},
        // Deletes at one place and backspaces merge, in text order.
        {u"abcdef", u"at 1,1|del|del|del|undo", u"abcdef", {1, 1}, {4, 1}},
        {u"abcdef", u"at 4,1|bs|bs|bs|undo", u"abcdef", {1, 1}, {4, 1}},
        // A delete somewhere else is an item of its own.
        {u"", u"type abc|at 0,1|del|undo", u"abc", {0, 1}, {1, 1}},
        {u"", u"type abc|at 0,1|del|undo|undo", u"", {0, 1}, {0, 1}},
        // Typing where characters were deleted makes one replace item.
        {u"abcd", u"at 1,1|del|del|type Q|undo", u"abcd", {1, 1}, {3, 1}},
        // Any change after an undo drops the redo items, a merge included:
        // redo then has nothing to replay at stale positions.
        {u"PQ", u"type ab|del|undo|left|type c|redo", u"abcPQ", {3, 1}, {3, 1}},
        {u"", u"type ab|undo|type x|redo", u"x", {1, 1}, {1, 1}},
        {u"", u"type abc|bs|undo|at 3,1|type d|redo", u"abcd", {4, 1}, {4, 1}},
        // Line breaks.
        {u"ab/cd", u"at 2,1|del|undo", u"ab/cd", {2, 1}, {0, 2}},
        {u"ab/cd", u"at 0,2|bs|undo|redo", u"abcd", {2, 1}, {2, 1}},
        {u"abcd", u"at 2,1|ret|undo", u"abcd", {2, 1}, {2, 1}},
        {u"x/y", u"select 0,1,1,2|cut|undo", u"x/y", {0, 1}, {1, 2}},
        {u"one", u"select 1,1,2,1|insert A\nB|undo", u"one", {1, 1}, {2, 1}},
        {u"one", u"select 1,1,2,1|insert A\nB|undo|redo", u"oA/Be", {1, 1}, {1, 2}},
        // Page breaks come back with undo and go again with redo.
        {u"a/b", u"at 0,2|pb|undo", u"a/b", {0, 2}, {0, 2}},
        {u"a/b", u"at 0,2|pb|undo|redo", u"a/<P>/b", {0, 2}, {0, 3}},
        {u"ab/<P>/c", u"at 2,1|del|undo", u"ab/<P>/c", {2, 1}, {0, 2}},
        {u"ab/<P>/c", u"at 2,1|del|undo|redo", u"ab/c", {2, 1}, {2, 1}},
        {u"ab/<P>/cd", u"at 0,2|del|undo", u"ab/<P>/cd", {0, 2}, {0, 3}},
        {u"ab/<P>/cd", u"at 0,2|del|undo|redo", u"ab/cd", {0, 2}, {0, 2}},
        {u"ab/<P>/cd", u"at 0,3|bs|undo", u"ab/<P>/cd", {0, 2}, {0, 3}},
        {u"ab/<P>/cd", u"at 0,2|bs|undo", u"ab/<P>/cd", {2, 1}, {0, 2}},
        {u"<P>/<P>/x", u"at 0,1|del|undo", u"<P>/<P>/x", {0, 1}, {0, 2}},
        {u"a/<P>/b", u"at 0,2|insert x|undo", u"a/<P>/b", {0, 2}, {0, 3}},
        {u"a/<P>/b", u"at 0,2|insert x|undo|redo", u"a/x/b", {0, 2}, {0, 3}},
        {u"a/<P>/b", u"at 0,2|insert x|undo|redo|undo", u"a/<P>/b", {0, 2}, {0, 3}},
        {u"a/<P>/b", u"at 0,2|insert x\ny|undo|redo", u"a/x/y/b", {0, 2}, {0, 4}},
        {u"a/<P>/b", u"at 0,2|insert \n|undo", u"a/<P>/b", {0, 2}, {0, 3}},
        {u"a/<P>/b", u"at 0,2|insert \n|undo|redo", u"a/<P>//b", {0, 2}, {0, 4}},
        {u"<P>/x", u"at 0,1|ret|undo", u"<P>/x", {0, 2}, {0, 2}},
        {u"<P>/x", u"at 0,1|ret|undo|redo", u"<P>//x", {0, 2}, {0, 3}},
        {u"a/<P>/b", u"select 0,2,1,3|cut|undo", u"a/<P>/b", {0, 2}, {1, 3}},
        {u"a/bc/<P>/d", u"select 1,2,0,3|cut|undo|redo", u"a/b/d", {1, 2}, {1, 2}},
        // Style codes come back on the side of the column they stood on: a
        // cut word with the code before it, typed text behind a code.
        {u" a<1>word<0>rest", u"select 2,1,6,1|cut|undo", u" a<1>word<0>rest", {2, 1}, {6, 1}},
        {u" a<1>word<0>rest", u"select 2,1,6,1|cut|undo|redo", u" a<0>rest", {2, 1}, {2, 1}},
        {u" a<1>word<0>rest", u"select 2,1,6,1|cut|undo|redo|undo", u" a<1>word<0>rest", {2, 1}, {6, 1}},
        {u" a<1>word<0>rest", u"select 2,1,6,1|insert X|undo", u" a<1>word<0>rest", {2, 1}, {6, 1}},
        {u" a<1>word<0>rest", u"select 2,1,6,1|insert X|undo|redo", u" a<0>Xrest", {2, 1}, {3, 1}},
        {u" a<1>word", u"at 2,1|type x|undo", u" a<1>word", {2, 1}, {2, 1}},
        {u" a<1>word", u"at 2,1|type x|undo|redo", u" a<1>xword", {2, 1}, {3, 1}},
        // Nothing to undo or redo: nothing happens.
        {u"ab", u"undo|redo", u"ab", {0, 1}, {0, 1}},
    };
    for (const UndoCase& c : cases) {
        EditorUnderTest editor(c.lines);
        auto& [model, window] = editor;
        RunSteps(model, c.steps);
        const std::string label = Narrow(c.lines) + " : " + Narrow(c.steps);
        EXPECT_EQ(Narrow(Lines(model)), Narrow(c.after)) << label;
        EXPECT_EQ(model.Selection().Anchor(), c.anchor) << label;
        EXPECT_EQ(model.Selection().Caret(), c.caret) << label;
    }
}

TEST(EditUndo, MergedItemsHoldTheTextToBringBack)
{
    KVEditModel model;
    SetLines(model, u"abcdef");
    RunSteps(model, u"at 1,1|del|del|del");
    ASSERT_EQ(model.Undo().Position(), 1);
    EXPECT_EQ(Narrow(model.Undo().Current().Text.View()), "bcd");
    RunSteps(model, u"at 3,1|bs|bs"); // "aef": backspaces over f and e
    ASSERT_EQ(model.Undo().Position(), 2);
    EXPECT_EQ(Narrow(model.Undo().Current().Text.View()), "ef");
    EXPECT_EQ(model.Undo().Current().Start, (TextPos{1, 1}));
}

TEST(EditUndo, UndoMarksModifiedAndRedrawsButClearingEmptiesTheStore)
{
    EditorUnderTest editor;
    auto& [model, window] = editor;
    RunSteps(model, u"type ab");
    model.SetModified(false);
    window.Refreshes = window.Notices = 0;
    window.Recording = true;
    ASSERT_TRUE(model.CanUndo());
    ASSERT_TRUE(model.UndoStep(false));
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(window.Notices, 1);
    EXPECT_EQ(window.Refreshes, 1);
    EXPECT_EQ(window.Steps, std::vector<std::string>{"sel 0,1 0,1"});
    EXPECT_TRUE(model.CanRedo());

    model.ClearUndo(); // the view after loading or saving
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.CanRedo());
    EXPECT_FALSE(model.UndoStep(false));
}
