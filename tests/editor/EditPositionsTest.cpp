// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditModelFixture.h"

#include <gtest/gtest.h>

TEST(EditPositions, NewAndClearedModelHoldOneEmptyLine)
{
    EditorUnderTest editor;
    auto& [model, window] = editor;
    EXPECT_EQ(model.LineCount(), 1);
    EXPECT_TRUE(model.GetText().IsEmpty());
    EXPECT_EQ(model.GetTextLength(), 0);
    EXPECT_EQ(model.Selection().Caret(), (TextPos{0, 1}));

    RunSteps(model, u"type ab|ret|type c");
    ASSERT_TRUE(model.IsModified());
    window.Resets = 0;
    model.Clear();
    EXPECT_EQ(Lines(model), u"");
    EXPECT_EQ(model.Selection().Caret(), (TextPos{0, 1}));
    EXPECT_FALSE(model.IsModified());
    EXPECT_FALSE(model.CanUndo());
    EXPECT_EQ(window.Resets, 1);
}

// Lines "ab", "x<1>yz" (a bold code inside, visible length 3), "<q:0>" (a
// size code whose size unit is 0: nothing visible), "c".
class FlatPositions : public ::testing::Test {
protected:
    void SetUp() override { SetLines(model, u"ab/x<1>yz/<q:0>/c"); }
    KVEditModel model;
};

TEST_F(FlatPositions, TextAndLengthCountVisibleUnitsAndTwoPerBreak)
{
    EXPECT_EQ(Narrow(model.GetText().View()), "ab\r\nxyz\r\n\r\nc");
    EXPECT_EQ(model.GetTextLength(), 12);
    EXPECT_EQ(model.LineStart(0), 0);
    EXPECT_EQ(model.LineStart(1), 4);
    EXPECT_EQ(model.LineStart(2), 9);
    EXPECT_EQ(model.LineStart(3), 11);
    EXPECT_EQ(model.LineStart(4), 0); // no such line
    FormatStrObj text;
    ASSERT_TRUE(model.GetLineText(2, text));
    EXPECT_EQ(text.Length(), 3u); // the size unit 0 is part of the line
    EXPECT_FALSE(model.GetLineText(4, text));
    EXPECT_TRUE(model.GetLineText(-1, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(FlatPositions, FlatPositionsMapToColumnsAndBackAsATable)
{
    struct Case {
        int flat;
        TextPos pos; // {0, 0}: beyond the text
    };
    const Case cases[] = {
        {0, {0, 1}},  {2, {2, 1}},  {3, {2, 1}}, // second unit of the break: the line end, never past it
        {4, {0, 2}},  {7, {3, 2}},  {8, {3, 2}},  {9, {0, 3}}, {10, {0, 3}}, // the empty line's break
        {11, {0, 4}}, {12, {1, 4}}, {13, {1, 4}}, // the last line counts its break too
        {14, {0, 0}}, {-1, {0, 0}},
    };
    for (const Case& c : cases) {
        TextPos pos;
        const bool exists = model.PositionOfFlat(c.flat, pos);
        EXPECT_EQ(exists, c.pos.Line != 0) << c.flat;
        if (!exists)
            continue;
        EXPECT_EQ(pos, c.pos) << c.flat;
        EXPECT_EQ(model.LineOfPosition(c.flat), c.pos.Line - 1) << c.flat;
    }
    EXPECT_EQ(model.LineOfPosition(99), 0);
    EXPECT_EQ(model.FlatPosition({3, 2}), 7);
    EXPECT_EQ(model.FlatPosition({9, 2}), 7); // column clamped to the line
    EXPECT_EQ(model.FlatPosition({0, 5}), -1);
}

TEST_F(FlatPositions, SelectionIsSetAndReadAsFlatPositions)
{
    KVEditModel& m = model;
    m.SetSelection(8, 1, false); // anchor after the break's first unit, caret back in line 1
    EXPECT_EQ(m.Selection().Anchor(), (TextPos{3, 2}));
    EXPECT_EQ(m.Selection().Caret(), (TextPos{1, 1}));
    int from = -5, to = -5;
    m.GetSelection(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 7);
    EXPECT_EQ(m.LineOfPosition(-1), 0); // the selection's start line

    m.SetSelection(100, 4, false); // an end beyond the text keeps its place
    EXPECT_EQ(m.Selection().Anchor(), (TextPos{3, 2}));
    EXPECT_EQ(m.Selection().Caret(), (TextPos{0, 2}));
    EXPECT_EQ(m.LineOfPosition(-1), 1);
    EXPECT_EQ(m.LineStart(-1), 4);
}

TEST(EditPositions, SelectionChangesAreRecordedOnlyWhenAskedAndChanged)
{
    EditorUnderTest editor(u"abc");
    auto& [model, window] = editor;
    window.Recording = true;
    model.Selection().Assign({1, 1}, {2, 1}, false);
    model.Selection().Assign({1, 1}, {2, 1}, true); // unchanged
    model.Selection().Assign({0, 1}, {3, 1}, true);
    model.Selection().SetMacroSwitch(false);
    model.Selection().Assign({1, 1}, {1, 1}, true);
    window.Recording = false;
    model.Selection().SetMacroSwitch(true);
    model.Selection().Assign({2, 1}, {2, 1}, true);
    EXPECT_EQ(window.Steps, std::vector<std::string>{"sel 0,1 3,1"});

    SelectionRecord copy(model.Selection());
    EXPECT_EQ(copy.Owner(), nullptr);
    EXPECT_EQ(copy.Caret(), (TextPos{2, 1}));
}
