// SPDX-License-Identifier: GPL-3.0-or-later
// The extend-selection step: bracket groups and equation sides widen outwards.
#include "editor/SelectionWidening.h"
#include "editor/KVEditModel.h"

#include "EditModelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Range {
    int start;
    int end;
};

std::u16string Selected(KVEditModel& model)
{
    const SelectionRecord& sel = model.Selection();
    const std::u16string_view text = model.ReadLine(sel.Caret().Line).SourceText.View();
    return std::u16string(text.substr(static_cast<size_t>(sel.Anchor().Column),
                                      static_cast<size_t>(sel.Caret().Column - sel.Anchor().Column)));
}

TEST(SelectionWidening, ExpandToTermFindsTheEnclosingGroupOrSide)
{
    struct Case {
        const char16_t* text;
        Range in;
        Range out;
    } cases[] = {
        {u"f(x) = a*(b+c)", {11, 11}, {9, 14}}, // (b+c)
        {u"f(x) = a*(b+c)", {9, 14}, {7, 14}}, // the right-hand side, without the blank
        {u"f(x) = a*(b+c)", {7, 14}, {7, 14}}, // stays
        {u"f(x) = a*(b+c)", {2, 2}, {1, 4}}, // (x)
        {u"f(x) = a*(b+c)", {1, 4}, {0, 4}}, // f(x): the left side up to the blank
        {u"[a] = [b]*2", {7, 7}, {6, 9}}, // a label group with its brackets
        {u"x", {0, 0}, {0, 1}},
        {u"", {0, 0}, {0, 0}},
        {u"a)", {5, 9}, {0, 2}}, // out-of-range columns are clamped first
    };
    for (const Case& c : cases) {
        int start = c.in.start;
        int end = c.in.end;
        SelectionWidening::ExpandToTerm(c.text, start, end);
        EXPECT_EQ(start, c.out.start) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(end, c.out.end) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

struct StepCase {
    const char16_t* line;
    int caretColumn;
    std::vector<std::u16string> steps; // the selection after each step
};

TEST(SelectionWidening, RepeatedStepsWidenAndStartAgainFromTheCaret)
{
    const StepCase cases[] = {
        {u"f(x) = a*(b+c)", 11, {u"(b+c)", u"a*(b+c)", u"a*(b+c)"}},
        {u"f(x) = a*(b+c)", 2, {u"(x)", u"f(x)", u"f(x)"}},
        // a text line is selected whole at once
        {u" a comment (x)", 12, {u" a comment (x)", u" a comment (x)"}},
    };
    for (const StepCase& c : cases) {
        KVEditModel model;
        model.InsertText(RVPStr(c.line), false, false, false);
        model.Selection().Assign(TextPos{c.caretColumn, 1}, TextPos{c.caretColumn, 1}, false);
        SelectionWidening widening;
        for (const std::u16string& expected : c.steps) {
            widening.Step(model, false);
            EXPECT_EQ(Selected(model), expected);
            EXPECT_EQ(model.Selection().ExtendCounter, 2);
        }
    }
}

TEST(SelectionWidening, ADoubleClickAfterTheCounterRanOutStartsAtTheCaret)
{
    KVEditModel model;
    model.InsertText(RVPStr(u"f(x) = a*(b+c)"), false, false, false);
    model.Selection().Assign(TextPos{11, 1}, TextPos{11, 1}, false);
    SelectionWidening widening;
    widening.Step(model, true);
    EXPECT_EQ(Selected(model), u"(b+c)");
    // Two presses count the extend counter down; the caret stays inside.
    model.Selection().ExtendCounter = 0;
    model.Selection().Assign(TextPos{11, 1}, TextPos{11, 1}, false);
    widening.Step(model, true);
    EXPECT_EQ(Selected(model), u"(b+c)");
    // Without the double click the kept range widens on.
    widening.Step(model, false);
    EXPECT_EQ(Selected(model), u"a*(b+c)");
}

} // namespace
