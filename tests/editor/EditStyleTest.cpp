// SPDX-License-Identifier: GPL-3.0-or-later
// Character styles on comment lines, styled inserts and the end of a text
// move, on the text model.
#include "EditModelFixture.h"

#include <gtest/gtest.h>

namespace {

/// The lines as the user sees their styles: the visible units, with "{s}"
/// where the style in force changes ("{q20}": style char q, 20 points).
std::string Styles(KVEditModel& model)
{
    std::string out;
    for (int index = 1; index <= model.LineCount(); ++index) {
        if (index > 1)
            out += '/';
        const RVPStr& text = model.ReadLine(index).SourceText;
        const std::u16string_view units = text.View();
        // Both styles start afresh on each line, so a style that continues is marked again: bold
        // over two lines shows a mark in each.
        KVEditModel::CharStyle current;
        KVEditModel::CharStyle shown;
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == StyleCodes::kCodeUnit && i + 1 < units.size()) {
                current.Char = units[i + 1];
                // A code replaces the whole style, so a size set by an earlier code ends here
                // unless this code brings its own.
                current.Size = 0;
                if ((current.Char & StyleCodes::kSizeBit) && i + 2 < units.size()) {
                    current.Size = units[i + 2];
                    ++i;
                }
                ++i;
                continue;
            }
            // Compared just before a visible unit is written, so of several codes in a row the
            // last one counts, and a code at the end of a line leaves no mark.
            if (!(current == shown)) {
                out += '{';
                out += static_cast<char>(current.Char);
                if (current.Size)
                    out += std::to_string(current.Size);
                out += '}';
                shown = current;
            }
            out += static_cast<char>(units[i]);
        }
    }
    return out;
}

// One call of ApplyStyleToSelection with the selection to make before it. The anchor may lie
// behind the caret.
struct StyleStep {
    TextPos anchor;
    TextPos caret;
    char16_t styleChar;
    int size;
};

// The steps run in order on the same model, and the expectations describe the text after the last
// one.
struct StyleCase {
    const char* what;
    const char16_t* lines;
    std::vector<StyleStep> steps;
    const char* styles;
    /// The stored text, where the codes themselves matter.
    const char16_t* stored = nullptr;
};

} // namespace

// In these cases a line starting with a blank is a comment line and keeps its codes, while other
// lines are formula lines and lose them when the selection touches them.
TEST(EditStyle, StylesLandOnTheSelectedUnitsOfCommentLines)
{
    const StyleCase cases[] = {
        {"bold", u" abc", {{{2, 1}, {3, 1}, u'1', 0}}, " a{1}b{0}c", u" a<1>b<0>c"},
        // Switched off, the code before b becomes a plain one and stays.
        {"bold, then bold again is plain",
         u" abc",
         {{{2, 1}, {3, 1}, u'1', 0}, {{2, 1}, {3, 1}, u'1', 0}},
         " abc",
         u" a<0>b<0>c"},
        {"bold then italic: bold italic",
         u" abc",
         {{{2, 1}, {3, 1}, u'1', 0}, {{2, 1}, {3, 1}, u'2', 0}},
         " a{3}b{0}c"},
        {"italic elsewhere is italic only",
         u" abc",
         {{{2, 1}, {3, 1}, u'1', 0}, {{3, 1}, {4, 1}, u'2', 0}},
         " a{1}b{2}c"},
        {"size 20 after bold: bold 20 points",
         u" abc",
         {{{2, 1}, {3, 1}, u'1', 0}, {{2, 1}, {3, 1}, 0x40, 20}},
         " a{q20}b{0}c"},
        {"bold after size 20 keeps the size",
         u" abc",
         {{{2, 1}, {3, 1}, 0x40, 20}, {{2, 1}, {3, 1}, u'1', 0}},
         " a{q20}b{0}c"},
        {"a caret-first selection is the same", u" abc", {{{3, 1}, {2, 1}, u'4', 0}}, " a{4}b{0}c"},
        {"the text after keeps its style", u" a<2>bcd", {{{2, 1}, {3, 1}, u'1', 0}}, " a{1}b{2}cd"},
        {"bold on bold text stays bold", u" a<1>b<0>c", {{{2, 1}, {3, 1}, u'1', 0}}, " a{1}b{0}c", u" a<1>b<0>c"},
        {"plain on plain text adds no code", u" abc", {{{2, 1}, {3, 1}, u'0', 0}}, " abc", u" abc"},
        {"codes inside the selection go", u" a<2>b<4>cd", {{{1, 1}, {4, 1}, u'1', 0}}, " {1}abc{4}d"},
        {"over two lines", u" abcd/ efgh", {{{2, 1}, {2, 2}, u'1', 0}}, " a{1}bcd/{1} e{0}fgh"},
        {"a whole line in between", u" ab/ cd/ ef", {{{1, 1}, {1, 3}, u'2', 0}}, " {2}ab/{2} cd/{2} {0}ef"},
        {"a formula line loses its codes", u"a<1>bc", {{{0, 1}, {2, 1}, u'1', 0}}, "abc"},
        {"formula lines inside a selection", u" ab/x<1>y/ cd", {{{0, 1}, {1, 3}, u'1', 0}}, "{1} ab/xy/{1} {0}cd"},
        {"from the end of a line: that line stays", u" ab/ cd", {{{3, 1}, {1, 2}, u'1', 0}}, " ab/{1} {0}cd"},
        {"no selection changes nothing", u" a<1>bc", {{{2, 1}, {2, 1}, u'2', 0}}, " a{1}bc"},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Needs a new model per case, since earlier steps influence later ones: bold applied twice
        // ends plain, yet bold applied once to text loaded as bold leaves it bold, although the
        // stored units are the same before that last step.
        EditorUnderTest editor(c.lines);
        auto& [model, window] = editor;
        for (const StyleStep& step : c.steps) {
            model.Selection().Assign(step.anchor, step.caret, false);
            int first = 0, last = 0;
            model.ApplyStyleToSelection(step.styleChar, step.size, first, last);
        }
        EXPECT_EQ(Styles(model), c.styles);
        // Styles cannot show redundant codes: a plain code before b and another before c still
        // reads " abc". The stored text tells the two apart.
        if (c.stored) {
            EXPECT_EQ(Narrow(Lines(model)), Narrow(c.stored));
        }
    }
}

TEST(EditStyle, StylingMarksModifiedButLeavesNoUndoStep)
{
    EditorUnderTest editor(u" abc");
    auto& [model, window] = editor;
    PlaceCaret(model, {4, 1});
    model.InsertText(RVPStr(u"d"), false, true, false);
    // An empty selection has no units to style, yet the call is still expected to set the modified
    // flag and notify once.
    model.Selection().Assign({0, 1}, {0, 1}, false);
    model.SetModified(false);
    // Read after SetModified, so that a notice sent by that call would not be counted.
    const int notices = window.Notices;
    int first = 0, last = 0;
    model.ApplyStyleToSelection(u'1', 0, first, last);
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(window.Notices, notices + 1);

    model.Selection().Assign({1, 1}, {3, 1}, false);
    model.ApplyStyleToSelection(u'1', 0, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    // The one undo step is the typed d; the bold stays.
    ASSERT_TRUE(model.UndoStep(false));
    // The bold codes moved the d from stored unit 4 to 8, while its visible column stayed 4. Undo
    // must still remove exactly that character.
    EXPECT_EQ(Styles(model), " {1}ab{0}c");
    EXPECT_FALSE(model.CanUndo());
}

TEST(EditStyle, StyledInsertKeepsCodesOnCommentLinesOnly)
{
    EditorUnderTest editor(u"xy/ c");
    auto& [model, window] = editor;
    PlaceCaret(model, {1, 1});
    // Passing a plain pointer works because this text has no size code of 0, whose zero unit would
    // end the string early.
    model.InsertStyledText(FormatStrObj(EncodeLines(u" <1>b<0>").c_str()), false, true, false);
    EXPECT_EQ(Styles(model), "x by/ c");
    PlaceCaret(model, {2, 2});
    model.InsertStyledText(FormatStrObj(EncodeLines(u"<1>b<0>").c_str()), false, true, false);
    // The inserted plain code follows the b at the end of the line, so it does not appear here.
    EXPECT_EQ(Styles(model), "x by/ c{1}b");
    // One undo step per insert.
    ASSERT_TRUE(model.UndoStep(false));
    EXPECT_EQ(Styles(model), "x by/ c");
}

// All positions refer to the text before the drop, including dropAt.
struct MoveCase {
    const char* what;
    const char16_t* lines;
    TextPos from;
    TextPos to;
    TextPos dropAt; ///< where the drop inserts the dragged text
    const char16_t* after;
};

// A drag that moves text: the drop inserts a copy (one undo item), then the
// source is deleted; one undo step restores the text as it was.
TEST(EditStyle, MovedTextIsUndoneInOneStep)
{
    // First case traced: "bc" dropped at column 5 gives "abcdebcf", and deleting the source at 1
    // to 3 leaves "adebcf". In the second, "de" dropped at 1 pushes its source from 3 to 5 up to 5
    // to 7.
    const MoveCase cases[] = {
        {"after the source", u"abcdef", {1, 1}, {3, 1}, {5, 1}, u"adebcf"},
        {"before the source", u"abcdef", {3, 1}, {5, 1}, {1, 1}, u"adebcf"},
        {"at the source's end", u"abcdef", {1, 1}, {3, 1}, {3, 1}, u"abcdef"},
        {"to an earlier line", u"ab/cd/ef", {0, 3}, {2, 3}, {1, 1}, u"aefb/cd/"},
        {"a line break to a later line", u"ab/cd/ef", {1, 1}, {1, 2}, {1, 3}, u"ad/eb/cf"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditorUnderTest editor(c.lines);
        auto& [model, window] = editor;
        const std::u16string before = Lines(model);
        model.Selection().Assign(c.from, c.to, false);
        // Flat positions taken before the drop, with a line break counting as two: the last case
        // runs from 1 to 5.
        int from = 0, to = 0;
        model.GetSelection(from, to);
        FormatStrObj dragged;
        ASSERT_TRUE(model.GetSelectedText(dragged, false, false));
        // What the drop target does.
        const int p = model.FlatPosition(c.dropAt);
        model.SetSelection(p, p, false);
        model.InsertText(dragged, false, true, true);
        int end = 0, unused = 0;
        model.GetSelection(unused, end);
        // Selects the inserted copy, from the drop point to where the insert left the caret,
        // before the move is finished.
        model.SetSelection(p, end, false);

        // Gets the source range as it was before the drop, so a drop in front of it must be
        // allowed for when deleting.
        model.FinishTextMove(from, to, c.from, true);
        EXPECT_EQ(Lines(model), c.after);
        FormatStrObj selected;
        model.GetSelectedText(selected, false, false);
        EXPECT_EQ(Narrow(selected.View()), Narrow(dragged.View())) << "the moved text is selected";
        // A single step has to take back both the insert and the deletion; the check below proves
        // that no second item is left.
        ASSERT_TRUE(model.UndoStep(false));
        EXPECT_EQ(Lines(model), before);
        EXPECT_FALSE(model.CanUndo());
    }
}

TEST(EditStyle, TextMovedToAnotherWindowIsDeletedWithItsOwnUndo)
{
    EditorUnderTest editor(u"abcdef");
    auto& [model, window] = editor;
    model.Selection().Assign({1, 1}, {3, 1}, false);
    // The last argument is false because nothing was inserted into this model, so the deletion
    // stands as an undo step by itself. Flat 1 to 3 equals columns 1 to 3 on the first line.
    model.FinishTextMove(1, 3, {1, 1}, false);
    EXPECT_EQ(Lines(model), u"adef");
    EXPECT_TRUE(model.IsModified());
    ASSERT_TRUE(model.UndoStep(false));
    EXPECT_EQ(Lines(model), u"abcdef");
}
