// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditModelFixture.h"
#include "editor/ExternalText.h"
#include "editor/TextSearch.h"

#include <gtest/gtest.h>

// Checks text that comes in from outside and the search over the editor's flat text. The first
// test calls the normalising function alone, the second sends the same kind of text through the
// model's insert and back with undo. The search test runs a table over one fixed text, where a
// line break counts as two units, and reads each result both from the return value and from the
// selection.
TEST(ExternalText, LineEndsAndControlUnitsAreNormalised)
{
    struct Case {
        std::u16string_view in;
        const char* out;
    };
    // LF followed by CR is two breaks, while CR LF is one. The length 8 is given because the text
    // holds a zero unit, and the literal is split so that d is not read as a digit of \x1b.
    const Case cases[] = {
        {u"a\r\nb", "a\r\nb"},
        {u"a\nb\rc", "a\r\nb\r\nc"},
        {u"a\n\rb", "a\r\n\r\nb"},
        {u"\r\r\n", "\r\n\r\n"},
        {u"x\ty", "x y"},
        {std::u16string_view(u"a\fPb\0c\x1b"
                             u"d",
                             8),
         "aPbcd"}, // no stray style code, no zero unit
        {u"\x7f\xe4", "\x7f?"}, // 127 and above stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(NormaliseExternalText(c.in).View()), c.out) << Narrow(c.in);
}

TEST(ExternalText, PastedTextReachesTheLinesNormalised)
{
    KVEditModel model;
    SetLines(model, u"ab");
    PlaceCaret(model, {1, 1});
    // The form feed goes and the 1 behind it stays as an ordinary character, so no style code can
    // come in this way.
    model.InsertExternalText(u"1\n2\t3\f1", true, true, false);
    EXPECT_EQ(Lines(model), u"a1/2 31b");
    model.UndoStep(false);
    EXPECT_EQ(Lines(model), u"ab");
}

TEST(TextSearch, FindsForwardBackwardAndWholeWords)
{
    KVEditModel model;
    SetLines(model, u"cab ab/AB x"); // flat text "cab ab\r\nAB x"
    struct Case {
        int start;
        const char16_t* pattern;
        bool matchCase;
        bool wholeWord;
        bool backward;
        int found;
    };
    const Case cases[] = {
        {0, u"ab", true, false, false, 1},  {0, u"ab", true, true, false, 4}, // the match at 1 follows the letter c
        {5, u"ab", false, false, false, 8}, {5, u"ab", true, false, false, -1},
        {9, u"x", true, false, false, 11},  {12, u"ab", true, false, true, 4}, // last match ending at or before 12
        {5, u"ab", true, false, true, 1},   {4, u"ab", true, true, true, -1},
        {0, u"", true, false, false, -1},   {12, u"x", true, false, false, -1}, // a search from the text's end
    };
    for (const Case& c : cases) {
        // Back to an empty selection at 0, so that a miss can be seen to leave it alone.
        model.Selection().Assign({0, 1}, {0, 1}, false);
        const int found = model.SearchEditorText(c.start, RVPStr(c.pattern), c.matchCase, c.wholeWord, c.backward);
        EXPECT_EQ(found, c.found) << c.start << " " << Narrow(c.pattern);
        int from = -1, to = -1;
        model.GetSelection(from, to);
        if (found >= 0) {
            EXPECT_EQ(from, found);
            EXPECT_EQ(to, found + static_cast<int>(std::u16string_view(c.pattern).size()));
        } else {
            EXPECT_EQ(from, 0); // unchanged
            EXPECT_EQ(to, 0);
        }
    }

    // Start -1: from the selection's end forward, from its start backward.
    model.SetSelection(1, 3, false);
    EXPECT_EQ(model.SearchEditorText(-1, RVPStr(u"ab"), true, false, false), 4);
    // Relies on the search above having selected 4 to 6: going backward from 4 finds the match at
    // 1.
    EXPECT_EQ(model.SearchEditorText(-1, RVPStr(u"ab"), true, false, true), 1);
    EXPECT_TRUE(TextSearch::IsWordUnit(u'\xe4'));
    EXPECT_FALSE(TextSearch::IsWordUnit(u'+'));
}
