// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditModelFixture.h"

#include <gtest/gtest.h>

namespace {

struct EditCase {
    const char16_t* lines; // before, "/" between lines (EditModelFixture.h)
    const char16_t* steps; // RunSteps script
    const char16_t* after; // lines after
    TextPos caret; // caret after; the anchor stands there too
};

void Check(const EditCase& c)
{
    EditorUnderTest editor(c.lines);
    auto& [model, window] = editor;
    RunSteps(model, c.steps);
    EXPECT_EQ(Narrow(Lines(model)), Narrow(c.after)) << Narrow(c.lines) << " : " << Narrow(c.steps);
    EXPECT_EQ(model.Selection().Caret(), c.caret) << Narrow(c.steps);
    EXPECT_EQ(model.Selection().Anchor(), c.caret) << Narrow(c.steps);
}

} // namespace

TEST(EditInsertCut, InsertTextReplacesTheSelection)
{
    const EditCase cases[] = {
        {u"XY", u"at 1,1|insert a\nb", u"Xa/bY", {1, 2}},
        {u"XY", u"at 2,1|insert \n\n", u"XY//", {0, 3}},
        {u"abc/xyz/ghi", u"select 1,1,2,3|insert Q", u"aQi", {2, 1}},
        {u"abc/xyz", u"select 3,2,1,1|insert 1\n2", u"a1/2", {1, 2}},
        // Inserted text takes the style in force at the caret; its own codes
        // do not count as columns.
        {u"ab<1>cd", u"at 2,1|insert x", u"ab<1>xcd", {3, 1}},
        {u"ab", u"at 1,1|insert <2>x<0>y", u"a<2>x<0>yb", {3, 1}},
        // A size unit of 0 is moved like any other unit.
        {u"ab", u"at 1,1|insert <q:0>x\nz", u"a<q:0>x/zb", {1, 2}},
        // A text ending with a line break leaves the codes at the insertion
        // point with the line after it.
        {u"ab<1>cd", u"at 2,1|insert x\n", u"abx/<1>cd", {0, 2}},
        // Over a page-break line: a lone line break adds a line after it;
        // any other text replaces the page break.
        {u"a/<P>/b", u"at 0,2|insert \n", u"a/<P>//b", {0, 3}},
        {u"a/<P>/b", u"at 0,2|insert x", u"a/x/b", {1, 2}},
    };
    for (const EditCase& c : cases)
        Check(c);
}

TEST(EditInsertCut, InsertTextLaysOutMarksAndRecords)
{
    EditorUnderTest editor(u"one/two");
    auto& [model, window] = editor;
    window.Recording = true;
    model.Selection().Assign({1, 1}, {3, 1}, false);
    model.InsertText(RVPStr(u"N\r\nM"), true, true, true);
    EXPECT_EQ(Lines(model), u"oN/M/two");
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(window.Notices, 1);
    EXPECT_EQ(window.FirstLaidOut, 1);
    EXPECT_GE(window.Moves, 1);
    EXPECT_EQ(window.Refreshes, 1);
    EXPECT_TRUE(model.Line(2).Changed);
    EXPECT_FALSE(model.Line(3).Changed);
    EXPECT_EQ(window.Steps,
              (std::vector<std::string>{"CMD_EDITDELETE", "sel 1,1 1,1", "text 1,1 N\r\nM", "sel 1,2 1,2"}));
    model.ClearChangedFlags();
    EXPECT_FALSE(model.Line(2).Changed);

    // Without the record switch (the view loading text) nothing is recorded.
    window.Steps.clear();
    model.InsertText(RVPStr(u"z"), false, false, false);
    EXPECT_TRUE(window.Steps.empty());
    EXPECT_FALSE(model.CanRedo());
}

TEST(EditInsertCut, SelectedTextIsCopiedAndCutWithItsCodes)
{
    KVEditModel model;
    SetLines(model, u"abc/xyz/ghi");
    model.Selection().Assign({2, 3}, {1, 1}, false);
    FormatStrObj text;
    ASSERT_TRUE(model.GetSelectedText(text, false, false));
    EXPECT_EQ(Narrow(text.View()), "bc\r\nxyz\r\ngh");
    EXPECT_EQ(Lines(model), u"abc/xyz/ghi");
    ASSERT_TRUE(model.GetSelectedText(text, true, true));
    EXPECT_EQ(Lines(model), u"ai");
    EXPECT_EQ(model.Selection().Caret(), (TextPos{1, 1}));
    EXPECT_FALSE(model.IsModified()); // the callers mark it
    model.UndoStep(false);
    EXPECT_EQ(Lines(model), u"abc/xyz/ghi");

    // Codes inside the selection go with it; the code directly before the
    // first selected unit is removed but not copied, one after the last stays.
    SetLines(model, u"a<1>b<2>c<4>d");
    model.Selection().Assign({1, 1}, {3, 1}, false);
    ASSERT_TRUE(model.GetSelectedText(text, true, false));
    EXPECT_EQ(DecodeLine(text.View()), u"b<2>c");
    EXPECT_EQ(Lines(model), u"a<4>d");

    model.Selection().Assign({1, 1}, {1, 1}, false);
    EXPECT_FALSE(model.GetSelectedText(text, true, true));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(EditInsertCut, CutsOverPageBreaksTakeTheCodeWithThem)
{
    KVEditModel model;
    FormatStrObj text;
    // From the start of a page-break line: the page break goes, whole.
    SetLines(model, u"a/<P>/bc");
    model.Selection().Assign({0, 2}, {1, 3}, false);
    ASSERT_TRUE(model.GetSelectedText(text, true, true));
    EXPECT_EQ(DecodeLine(text.View()), u"<P>\r\nb");
    EXPECT_EQ(Lines(model), u"a/c");
    // Ending at the start of a page-break line joined to a kept line: the
    // page-break code is not joined into the line; it goes into the text.
    SetLines(model, u"ab/<P>/c");
    model.Selection().Assign({1, 1}, {0, 2}, false);
    ASSERT_TRUE(model.GetSelectedText(text, true, true));
    EXPECT_EQ(DecodeLine(text.View()), u"b\r\n<P>");
    EXPECT_EQ(Lines(model), u"a/c");
    model.UndoStep(false);
    EXPECT_EQ(Lines(model), u"ab/<P>/c");
}

TEST(EditInsertCut, PageBreakGoesBeforeTheCaretLine)
{
    EditorUnderTest editor(u"1/2/3/4/abcd/6");
    auto& [model, window] = editor;
    PlaceCaret(model, {3, 5});
    model.InsertPageBreak();
    EXPECT_EQ(Lines(model), u"1/2/3/4/<P>/abcd/6");
    EXPECT_TRUE(model.IsPageBreakLine(5));
    EXPECT_EQ(model.Selection().Caret(), (TextPos{0, 6}));
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(window.FirstLaidOut, 5);
    model.UndoStep(false);
    EXPECT_EQ(Lines(model), u"1/2/3/4/abcd/6");
    model.UndoStep(true);
    EXPECT_EQ(Lines(model), u"1/2/3/4/<P>/abcd/6");
}
