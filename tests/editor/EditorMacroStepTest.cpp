// SPDX-License-Identifier: GPL-3.0-or-later
// Editor macro steps from a file are checked before they are played.
#include "editor/EditorMacroStep.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"
#include "editor/KVEditModel.h"

#include "EditModelFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Result = EditorMacroStep::Result;
using Attributes = std::vector<std::pair<const char16_t*, const char16_t*>>;

// Builds macro steps in memory and hands them to the EditorMacroStep readers, which judge a step
// before anything is changed. A reader answers Apply with usable values, Ignore when the
// attributes it needs are absent, or Invalid when a value is unreadable or out of bounds. The
// position tests check this against a small three-line model. Attributes are given as text, so the
// tables can hold malformed numbers just as a file could.
std::unique_ptr<KVXmlNode> Step(const char16_t* name, const Attributes& attributes)
{
    auto step = std::make_unique<KVXmlNode>(1, name);
    for (const auto& [key, value] : attributes)
        step->AddProperty(key, value);
    return step;
}

// The lines "abc", "de" and "f" end at columns 3, 2 and 1, which are the values clamped columns
// come to in the tables.
class MacroStepCheck : public testing::Test {
protected:
    void SetUp() override { m_model.InsertText(RVPStr(u"abc\r\nde\r\nf"), false, false, false); }
    KVEditModel m_model;
};

TEST_F(MacroStepCheck, SelectionsAreClampedIntoTheTextOrRefused)
{
    // For {99, 99} the line becomes 3, the last one, and the column 1, the end of "f". In the next
    // row -4 becomes 0 and 9 becomes 3; the anchor stays behind the caret, as the two are not
    // sorted. A leading blank or a number too large for an int makes the step invalid.
    struct Case {
        Attributes attributes;
        Result result;
        TextPos anchor;
        TextPos caret;
    } cases[] = {
        {{{u"startx", u"1"}, {u"starty", u"1"}, {u"endx", u"2"}, {u"endy", u"2"}}, Result::Apply, {1, 1}, {2, 2}},
        // line 0 is no line; lines and columns beyond the text end at its end
        {{{u"startx", u"0"}, {u"starty", u"0"}, {u"endx", u"99"}, {u"endy", u"99"}}, Result::Apply, {0, 1}, {1, 3}},
        {{{u"startx", u"-4"}, {u"starty", u"2"}, {u"endx", u"9"}, {u"endy", u"1"}}, Result::Apply, {0, 2}, {3, 1}},
        {{{u"window", u"1000"}}, Result::Apply, {0, 1}, {0, 1}}, // missing positions count as 0
        {{}, Result::Ignore, {}, {}},
        {{{u"startx", u"abc"}}, Result::Invalid, {}, {}},
        {{{u"endy", u"99999999999"}}, Result::Invalid, {}, {}},
        {{{u"endx", u" 2"}}, Result::Invalid, {}, {}},
    };
    for (const Case& c : cases) {
        const auto step = Step(u"CMD_SETEDITSELECTION", c.attributes);
        TextPos anchor;
        TextPos caret;
        ASSERT_EQ(EditorMacroStep::ReadSelection(step.get(), m_model, anchor, caret), c.result);
        if (c.result == Result::Apply) {
            EXPECT_EQ(anchor, c.anchor);
            EXPECT_EQ(caret, c.caret);
        }
    }
}

TEST_F(MacroStepCheck, InsertsMayAddBoundedLinesAndBlanks)
{
    struct Case {
        Attributes attributes;
        bool hasText;
        Result result;
        TextPos at;
        int addLines;
        int blanks;
    } cases[] = {
        {{{u"startx", u"1"}, {u"starty", u"2"}, {u"endx", u"2"}, {u"endy", u"2"}}, true, Result::Apply, {1, 2}, 0, 0},
        // line 7 of a text of 3 lines: lines 4 to 7 first
        {{{u"startx", u"5"}, {u"starty", u"7"}, {u"endx", u"6"}, {u"endy", u"7"}}, true, Result::Apply, {0, 7}, 4, 0},
        {{{u"startx", u"4"}, {u"starty", u"1"}, {u"endx", u"7"}, {u"endy", u"1"}}, false, Result::Apply, {3, 1}, 0, 3},
        {{{u"startx", u"1003"}, {u"starty", u"1003"}}, true, Result::Apply, {0, 1003}, 1000, 0},
        {{{u"starty", u"1004"}}, true, Result::Invalid, {}, 0, 0},
        {{{u"startx", u"0"}, {u"endx", u"1001"}}, false, Result::Invalid, {}, 0, 0},
        {{{u"startx", u"-2147483648"}, {u"endx", u"2147483647"}}, false, Result::Invalid, {}, 0, 0},
        {{{u"starty", u"two"}}, true, Result::Invalid, {}, 0, 0},
        {{}, true, Result::Ignore, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // The rows share one model of 3 lines, so the reader may only report the lines to add, not
        // add them.
        const auto step = Step(u"CMD_EDITINSERT", c.attributes);
        EditorMacroStep::Insert insert;
        ASSERT_EQ(EditorMacroStep::ReadInsert(step.get(), c.hasText, m_model, insert), c.result);
        // The other results promise no usable fields, so there is nothing to compare.
        if (c.result != Result::Apply)
            continue;
        EXPECT_EQ(insert.At, c.at);
        EXPECT_EQ(insert.AddLines, c.addLines);
        EXPECT_EQ(insert.Blanks, c.blanks);
    }
}

TEST(MacroStepValues, FontHeightAndWindowRectangle)
{
    int points = 0;
    // The temporary step lives until the end of the whole expression, so the raw pointer stays
    // valid during the call.
    EXPECT_EQ(EditorMacroStep::ReadFontHeight(Step(u"CMD_FONTHEIGHT", {{u"window", u"1000"}}).get(), points),
              Result::Ignore);
    EXPECT_EQ(EditorMacroStep::ReadFontHeight(Step(u"CMD_FONTHEIGHT", {{u"points", u"0"}}).get(), points),
              Result::Invalid);
    EXPECT_EQ(EditorMacroStep::ReadFontHeight(Step(u"CMD_FONTHEIGHT", {{u"points", u"big"}}).get(), points),
              Result::Invalid);
    ASSERT_EQ(EditorMacroStep::ReadFontHeight(Step(u"CMD_FONTHEIGHT", {{u"points", u"20"}}).get(), points),
              Result::Apply);
    EXPECT_EQ(points, 20);

    int x = 0, y = 0, w = 0, h = 0;
    // Only the left and right edges vary; top 5 and bottom 25 are fixed.
    const auto rect = [](const char16_t* sx, const char16_t* ex) {
        return Step(u"CMD_RESIZEWINDOW", {{u"startx", sx}, {u"starty", u"5"}, {u"endx", ex}, {u"endy", u"25"}});
    };
    ASSERT_EQ(EditorMacroStep::ReadWindowRect(rect(u"10", u"110").get(), x, y, w, h), Result::Apply);
    // Edges are turned into a size: 110 - 10 gives the width 100 and 25 - 5 the height 20. Swapped
    // edges would give -100 and are refused, as is a far too distant right edge.
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{10, 5, 100, 20}));
    EXPECT_EQ(EditorMacroStep::ReadWindowRect(rect(u"110", u"10").get(), x, y, w, h), Result::Invalid);
    EXPECT_EQ(EditorMacroStep::ReadWindowRect(rect(u"0", u"2000000").get(), x, y, w, h), Result::Invalid);
}

} // namespace
