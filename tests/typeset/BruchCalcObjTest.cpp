// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutHelpers.h"

#include "base/NumListFormat.h"

#include <gtest/gtest.h>

namespace {

constexpr int W = FakeMeasurer::kMain;

int Above(const Layout& l)
{
    return l.line.LevelsAbove.GetAt(1);
}
int Below(const Layout& l)
{
    return l.line.LevelsBelow.GetAt(1);
}

} // namespace

TEST(Typeset, InlineFormulaStaysOnTheMainRow)
{
    struct {
        const char16_t* formula;
        const char16_t* shown;
    } const cases[] = {
        {u"2*x", u"2\u00B7x"},
        {u"x/2", u"x/2"},
        {u"[a*b]+x", u"[a*b]+x"}, // no middle dot inside a label
        {u"sin(x)*(x+1)", u"sin(x)\u00B7(x+1)"},
        {u"x \"a*b\"", u"x \"a\u00B7b\""}, // comments are not labels
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula);
        ASSERT_FALSE(l.line.HasError) << Narrow(c.formula);
        EXPECT_EQ(Plain(l.line), c.shown) << Narrow(c.formula);
        EXPECT_EQ(l.width, static_cast<int>(std::u16string(c.shown).size()) * W);
        EXPECT_EQ(Above(l), 0);
        EXPECT_EQ(Below(l), 0);
        for (const Glyph& g : Glyphs(l.line))
            EXPECT_EQ(g.row, 0) << Narrow(c.formula);
    }
}

TEST(Typeset, FractionStacksNumeratorOverDenominator)
{
    const Layout l = TypesetFormula(u"x\\y");
    ASSERT_FALSE(l.line.HasError);
    EXPECT_EQ(Plain(l.line), u"x|y");
    EXPECT_EQ(Find(l.line, u'x').row, -1);
    EXPECT_EQ(Find(l.line, u'y').row, 1);
    EXPECT_EQ(Above(l), 1);
    EXPECT_EQ(Below(l), 1); // four half-line units high
    std::vector<std::pair<long, long>> bars;
    std::vector<int> barRows;
    Glyphs(l.line, &bars, &barRows);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], (std::pair<long, long>{0, W}));
    EXPECT_EQ(barRows, (std::vector<int>{0, 0}));
    EXPECT_EQ(l.width, W);
}

TEST(Typeset, NarrowerPartIsCentred)
{
    struct {
        const char16_t* formula;
        long numeratorX, denominatorX;
        int width;
    } const cases[] = {
        {u"1\\1000", 15, 0, 4 * W},
        {u"1000\\1", 0, 15, 4 * W},
        {u"12\\34", 0, 0, 2 * W},
        {u"2+x\\10", 2 * W + 5, 2 * W, 4 * W},
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula);
        ASSERT_FALSE(l.line.HasError) << Narrow(c.formula);
        const std::vector<Glyph> g = Glyphs(l.line);
        long num = -1, den = -1;
        for (const Glyph& glyph : g) {
            if (glyph.row == -1 && num < 0)
                num = glyph.x;
            if (glyph.row == 1 && den < 0)
                den = glyph.x;
        }
        EXPECT_EQ(num, c.numeratorX) << Narrow(c.formula);
        EXPECT_EQ(den, c.denominatorX) << Narrow(c.formula);
        EXPECT_EQ(l.width, c.width) << Narrow(c.formula);
    }
}

TEST(Typeset, OuterBracketsOfOperandsAreBlanked)
{
    struct {
        const char16_t* formula;
        bool showAll;
        const char16_t* shown;
    } const cases[] = {
        {u"(x+1)\\(y+1)", false, u" x+1 | y+1 "}, {u"(x+1)\\(y+1)", true, u"(x+1)|(y+1)"},
        {u"(x+1)^2", false, u"(x+1) 2"}, // a power's base keeps its brackets
        {u"x^(2*t)", false, u"x  2\u00B7t "},     {u"(x+1)*(y)\\2", false, u"(x+1)\u00B7 y |2"},
        {u"sin(x)\\2", false, u"sin(x)|2"}, // a call's brackets are not the operand's
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula, c.showAll);
        ASSERT_FALSE(l.line.HasError) << Narrow(c.formula);
        EXPECT_EQ(Plain(l.line), c.shown) << Narrow(c.formula);
    }
}

TEST(Typeset, PowersRaiseTheirExponent)
{
    const Layout square = TypesetFormula(u"x^2");
    ASSERT_FALSE(square.line.HasError);
    EXPECT_EQ(Find(square.line, u'x').row, 0);
    EXPECT_EQ(Find(square.line, u'2').row, -1);
    EXPECT_EQ(Find(square.line, u'2').x, W);
    EXPECT_EQ(Above(square), 1);
    EXPECT_EQ(Below(square), 0);
    EXPECT_EQ(square.width, 2 * W);

    // Over a fraction the exponent is raised by the base's extent above.
    const Layout overFraction = TypesetFormula(u"(x\\y)^2");
    ASSERT_FALSE(overFraction.line.HasError);
    EXPECT_EQ(Find(overFraction.line, u'2').row, -1);
    EXPECT_EQ(Find(overFraction.line, u'x').row, -1);
    EXPECT_EQ(Find(overFraction.line, u'y').row, 1);

    const Layout negative = TypesetFormula(u"x^-2");
    ASSERT_FALSE(negative.line.HasError);
    EXPECT_EQ(Find(negative.line, u'-').row, -1);
    EXPECT_EQ(Find(negative.line, u'2').row, -1);
}

// Each operand of "\" and "^" is one primary; an operator right after a
// finished term is shown inline.
TEST(Typeset, OperandsBindOnePrimary)
{
    struct {
        const char16_t* formula;
        const char16_t* shown;
        std::vector<int> rows; // row of each visible character of shown, bar skipped
    } const cases[] = {
        {u"x\\y*t", u"x|y\u00B7t", {-1, 1, 0, 0}},
        {u"x*y\\t", u"x\u00B7y|t", {0, 0, -1, 1}},
        {u"-x\\y", u"-x|y", {0, -1, 1}},
        {u"x+y\\t", u"x+y|t", {0, 0, -1, 1}},
        {u"x\\y\\t", u"x|y\\t", {-1, 1, 0, 0}},
        {u"x\\y^t", u"x|y^t", {-1, 1, 0, 0}},
        {u"x^y\\t", u"x y\\t", {0, 0, -1, 0, 0}},
        {u"(x+1)\\t", u" x+1 |t", {-1, -1, -1, -1, -1, 1}},
        // A mixed number keeps its slash inline; written with the stroke its
        // fraction part is stacked, never shown as a raw stroke.
        {u"2 1/2+x", u"2 1/2+x", {0, 0, 0, 0, 0, 0, 0}},
        {u"2 1\\2+x", u"2 1|2+x", {0, 0, -1, 1, 0, 0}},
        // A number ends before a name, as the evaluator reads it: the call
        // is the numerator, not a unit word of the number.
        {u"2sin(x)\\2", u"2sin(x)|2", {0, -1, -1, -1, -1, -1, -1, 1}},
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula);
        ASSERT_FALSE(l.line.HasError) << Narrow(c.formula);
        EXPECT_EQ(Plain(l.line), c.shown) << Narrow(c.formula);
        std::vector<int> rows;
        for (const Glyph& g : Glyphs(l.line))
            rows.push_back(g.row);
        EXPECT_EQ(rows, c.rows) << Narrow(c.formula);
    }
}

// The left operand of a term is the primary right before its operator, also
// when an earlier operand or bracket stands before it: nothing of the line is
// left out of the display or shown twice.
TEST(Typeset, LeftOperandIsThePrimaryBeforeTheOperator)
{
    struct {
        const char16_t* formula;
        const char16_t* shown;
    } const cases[] = {
        {u"x|()^2", u"x|() 2"},
        {u"x^6|()^2+x^x", u"x 6|() 2+x x"},
        {u"(y\\t)y\\t", u"(y\\t)y|t"},
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula);
        ASSERT_FALSE(l.line.HasError) << Narrow(c.formula);
        EXPECT_EQ(Plain(l.line), c.shown) << Narrow(c.formula);
    }
}

TEST(Typeset, NestedFractionsMoveApart)
{
    const Layout l = TypesetFormula(u"(x\\y)\\t");
    ASSERT_FALSE(l.line.HasError);
    EXPECT_EQ(Find(l.line, u'x').row, -3);
    EXPECT_EQ(Find(l.line, u'y').row, -1);
    EXPECT_EQ(Find(l.line, u't').row, 1);
    EXPECT_EQ(Above(l), 3);
    EXPECT_EQ(Below(l), 1); // six half-line units high

    // In a denominator the inner fraction is laid out denominator first; the
    // display text still reads numerator, bar, denominator.
    const Layout below = TypesetFormula(u"x\\(y\\t)");
    ASSERT_FALSE(below.line.HasError);
    EXPECT_EQ(Plain(below.line), u"x| y|t ");
    EXPECT_LT(Find(below.line, u'y').row, Find(below.line, u't').row);
    EXPECT_GT(Find(below.line, u'y').row, Find(below.line, u'x').row);
    EXPECT_EQ(Find(below.line, u'x').row, -1);
    std::vector<int> barRows;
    Glyphs(below.line, nullptr, &barRows);
    ASSERT_EQ(barRows.size(), 4u);
    EXPECT_EQ(barRows[0], barRows[1]);
    EXPECT_EQ(barRows[2], barRows[3]);
}

TEST(Typeset, BracketGroupsCarryTheirContentsExtent)
{
    const Layout l = TypesetFormula(u"(x\\y)+1", true);
    ASSERT_FALSE(l.line.HasError);
    const Glyph open = Find(l.line, u'(');
    const Glyph close = Find(l.line, u')');
    EXPECT_EQ(open.bracketGroup, close.bracketGroup);
    EXPECT_EQ(l.line.LevelsAbove.GetAt(open.bracketGroup), 1);
    EXPECT_EQ(l.line.LevelsBelow.GetAt(open.bracketGroup), 1);
    // After the bracket the enclosing group sizes the brackets again.
    EXPECT_NE(Find(l.line, u'+').bracketGroup, open.bracketGroup);
    EXPECT_EQ(Above(l), 1);
}

TEST(Typeset, Comments)
{
    const Layout open = TypesetFormula(u"x+1 \"note");
    ASSERT_FALSE(open.line.HasError);
    EXPECT_EQ(Plain(open.line), u"x+1 \"note");
    EXPECT_EQ(open.width, 9 * W);

    const Layout afterFraction = TypesetFormula(u"x\\y \"note");
    ASSERT_FALSE(afterFraction.line.HasError);
    EXPECT_EQ(Plain(afterFraction.line), u"x|y \"note");
    EXPECT_EQ(Find(afterFraction.line, u'n').row, 0);

    const Layout closed = TypesetFormula(u"x \"(c\" +1");
    ASSERT_FALSE(closed.line.HasError);
    EXPECT_EQ(Plain(closed.line), u"x \"(c\" +1");
}

TEST(Typeset, LabelSubscriptsSitLower)
{
    const Layout l = TypesetFormula(u"[x_1]+2", false, true);
    ASSERT_FALSE(l.line.HasError);
    EXPECT_EQ(Plain(l.line), u"[x 1]+2");
    EXPECT_EQ(Find(l.line, u'x').row, 0);
    EXPECT_EQ(Find(l.line, u'1').row, 1);
    EXPECT_EQ(Find(l.line, u'+').row, 0);
    EXPECT_EQ(Below(l), 1);
    // "[x" in the label font (12 each), one italic blank (10), "1]" (12, 12).
    EXPECT_EQ(Find(l.line, u'1').x, 2 * FakeMeasurer::kLabel + W);
    EXPECT_EQ(l.width, 4 * FakeMeasurer::kLabel + W + W + W);

    // Brackets inside a label belong to its name: the label is measured whole
    // in the label font and opens no bracket group.
    const Layout call = TypesetFormula(u"[g(1)]+x", false, true);
    ASSERT_FALSE(call.line.HasError);
    EXPECT_EQ(call.width, 6 * FakeMeasurer::kLabel + 2 * W);
    EXPECT_EQ(call.markers, 2);

    // So does a double quote inside a label: it starts no comment, and the
    // bracket after the label still opens a group sized by its fraction.
    const Layout quoted = TypesetFormula(u"[a\"b]*(x\\y)", false, true);
    ASSERT_FALSE(quoted.line.HasError);
    EXPECT_EQ(Plain(quoted.line), u"[a\"b]\u00B7(x|y)");
    EXPECT_EQ(quoted.width, 5 * FakeMeasurer::kLabel + 4 * W);
    const Glyph open = Find(quoted.line, u'(');
    EXPECT_EQ(open.bracketGroup, 3); // its own marker, after the group's 1 and 2
    EXPECT_EQ(quoted.line.LevelsAbove.GetAt(open.bracketGroup), 1);
    const Layout quotedSub = TypesetFormula(u"[a\"b_1]+2", false, true);
    EXPECT_EQ(Plain(quotedSub.line), u"[a\"b 1]+2");
    EXPECT_EQ(Find(quotedSub.line, u'1').row, 1);

    const Layout plainLabel = TypesetFormula(u"[x_1]+2", false, false);
    EXPECT_EQ(Plain(plainLabel.line), u"[x_1]+2");
    EXPECT_EQ(Below(plainLabel), 0);
}

TEST(Typeset, SyntaxFaultsMarkTheLine)
{
    struct {
        const char16_t* formula;
        int errorPos;
    } const cases[] = {
        {u"x\\*y", 1}, // operator right after the stroke
        {u"x--y", 2},
        {u"x+*y", 2},
        {u"x)+1", 1}, // ")" without "("
        {u"(x+1", 4}, // brackets left open
        {u"x]", 1},
        {u"x+#", 2},
        {u"[x+1", 0}, // unterminated label
        {u"x+q", 2}, // not a known name
        {u"x\\", 2}, // the denominator is missing
        // A stroke or caret needs its left operand right before it.
        {u"x+(\\y)", 3},
        {u"x,\\y", 2},
        {u"sin(^y)", 4},
        {u"\\(\\t0)\\(", 2},
        // The scan for the first term's right operand read on past it:
        // the caret has no operand of its own before it.
        {u"\\(yx\\,)t/x0(y\\t)^(x", 16},
    };
    for (const auto& c : cases) {
        const Layout l = TypesetFormula(c.formula);
        EXPECT_TRUE(l.line.HasError) << Narrow(c.formula);
        EXPECT_EQ(l.width, 0) << Narrow(c.formula);
        EXPECT_EQ(l.line.ErrorPos, c.errorPos) << Narrow(c.formula);
    }
    const Layout fine = TypesetFormula(u"x*-y");
    EXPECT_FALSE(fine.line.HasError);
}

TEST(Typeset, SeparatorsComeFromTheNumberFormat)
{
    const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    const Layout l = TypesetFormula(u"max(x;2,5)\\,5", false, false, german);
    ASSERT_FALSE(l.line.HasError);
    EXPECT_EQ(Plain(l.line), u"max(x;2,5)|,5");
    EXPECT_EQ(Find(l.line, u'm').row, -1);
    EXPECT_EQ(Find(l.line, u'5', 1).row, 1);

    // With the built-in format "," separates and ";" is no operator.
    EXPECT_TRUE(TypesetFormula(u"max(x;2)").line.HasError);
}

TEST(Typeset, NestingLimit)
{
    // Every exponent is one typeset group more; the formula itself is the first.
    auto nested = [](int exponents) {
        std::u16string f = u"x";
        for (int i = 0; i < exponents; ++i)
            f += u"^(x";
        f += std::u16string(exponents, u')');
        return f;
    };
    EXPECT_FALSE(TypesetFormula(nested(BruchCalcObj::kMaxDepth - 1)).line.HasError);
    const std::u16string tooDeep = nested(BruchCalcObj::kMaxDepth);
    const Layout l = TypesetFormula(tooDeep);
    EXPECT_TRUE(l.line.HasError);
    EXPECT_GT(l.line.ErrorPos, 0);

    // Brackets alone never count.
    const std::u16string brackets = std::u16string(200, u'(') + u"x" + std::u16string(200, u')');
    EXPECT_FALSE(TypesetFormula(brackets).line.HasError);
}

TEST(Typeset, MarkerLimit)
{
    // Every "(" adds a marker, and so does every ")" with text after it.
    const int pairs = 9000;
    const std::u16string f = std::u16string(pairs, u'(') + u"x" + std::u16string(pairs, u')');
    const Layout l = TypesetFormula(f);
    EXPECT_TRUE(l.line.HasError);
    EXPECT_EQ(l.markers, PositionMarker::kMaxNumber);
    EXPECT_GT(l.line.ErrorPos, pairs + 1); // among the closing brackets
    EXPECT_LT(l.line.ErrorPos, static_cast<int>(f.size()));

    const std::u16string fits = std::u16string(8000, u'(') + u"x" + std::u16string(8000, u')');
    EXPECT_FALSE(TypesetFormula(fits).line.HasError);
}

// The units of a marker can equal "(", ")", "]" or a quote (marker 92 is
// 01 5D 01: "]"). Shifting the marker numbers through a whole 128 block puts
// such markers inside a subscripted label of a bracketed numerator; the
// brackets are still found by walking markers as whole items (a walk that
// loses step there counts the label's own bracket).
TEST(Typeset, BracketBlankingStepsOverWholeMarkers)
{
    for (int k = 0; k < 130; ++k) {
        const std::u16string f = std::u16string(k, u'(') + u"x" + std::u16string(k, u')') + u"+([x_1)]+1)\\2";
        const Layout l = TypesetFormula(f, false, true);
        ASSERT_FALSE(l.line.HasError) << k;
        const std::u16string shown = Plain(l.line);
        EXPECT_EQ(shown.substr(shown.size() - 12), u" [x 1)]+1 |2") << k;
    }
}
