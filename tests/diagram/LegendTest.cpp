// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/FunkMenueObj.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

// Symbol size 10; with 8-unit characters 12 high, "Mg" rows are 13 high
// (18 with a lowered run).
class FixedMetrics : public LegendMetrics {
public:
    int SymbolSize() const override { return 10; }
    int LineWidth() const override { return 2; }
    int WideLineWidth() const override { return 3; }
    int ThinLineWidth() const override { return 1; }
};

struct Rect {
    int left, right, top, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};

Rect RectOf(const GraphObj& o)
{
    return {o.m_left, o.m_right, o.m_top, o.m_bottom};
}

class LegendFixture : public testing::Test {
protected:
    // Resets the legend first, so a test can fill it a second time. Entries are numbered from 1 in
    // the order of the texts; Highlight and HitTest use these numbers.
    void Fill(std::initializer_list<const char16_t*> texts, bool wrap, int maxWidth = 1000)
    {
        m_legend.Reset(maxWidth, true, &m_metrics, m_surface);
        int number = 1;
        for (const char16_t* text : texts)
            m_legend.AddItem(number++, text, 0x0000FF, 0, 0, wrap, m_surface);
    }

    FixedMetrics m_metrics;
    RecordingSurface m_surface;
    FunkMenueObj m_legend;
};

TEST_F(LegendFixture, EntriesTakeARowEachWithoutWrap)
{
    Fill({u"sin", u"cos", u"U_out V", u"tan"}, false);
    const auto& e = m_legend.Entries();
    ASSERT_EQ(e.size(), 4u);
    // Labels start at x 80, so three characters of 8 end at 80 + 24 = 104.
    EXPECT_EQ(RectOf(e[0]), (Rect{0, 104, 0, 13}));
    EXPECT_EQ(RectOf(e[1]), (Rect{0, 104, 13, 26}));
    // The lowered run makes the entry 1.5 rows high; the underscore is not measured.
    EXPECT_EQ(RectOf(e[2]), (Rect{0, 128, 26, 44}));
    EXPECT_EQ(RectOf(e[3]), (Rect{0, 104, 44, 57}));
    // The legend ends 8 beyond its widest entry, 128 + 8 = 136, and its height is the sum of the
    // rows: 13 + 13 + 18 + 13 = 57.
    EXPECT_EQ(RectOf(m_legend), (Rect{0, 136, 0, 57}));
    EXPECT_EQ(e[0].m_symbolX, 40);
    EXPECT_EQ(e[0].m_symbolY, 6);
}

TEST_F(LegendFixture, WrappedEntriesFlowUntilTheMaximumWidth)
{
    Fill({u"sin", u"cos", u"tan"}, true, 250);
    const auto& e = m_legend.Entries();
    EXPECT_EQ(RectOf(e[0]), (Rect{0, 104, 0, 13}));
    // The second entry starts 8 after the first, at 104 + 8 = 112. A third on this row would run
    // from 224 to 328, past the limit of 250, so it opens a new row at y 13.
    EXPECT_EQ(RectOf(e[1]), (Rect{112, 216, 0, 13}));
    EXPECT_EQ(RectOf(e[2]), (Rect{0, 104, 13, 26}));

    // Too narrow even for the first entry: the first row stays empty.
    Fill({u"sin"}, true, 50);
    EXPECT_EQ(RectOf(m_legend.Entries()[0]), (Rect{0, 104, 13, 26}));
}

TEST_F(LegendFixture, HitTestsFollowTheLegendWhenItMoves)
{
    // Only the legend's own sides are moved below. The entries' rectangles stay relative to its
    // corner, so HitTest has to allow for the legend's position.
    Fill({u"sin", u"cos"}, false);
    // The window places the legend at (300, 200).
    m_legend.m_left += 300;
    m_legend.m_right += 300;
    m_legend.m_top += 200;
    m_legend.m_bottom += 200;
    // After the move the legend covers x 300 to 412 and y 200 to 226, edges included. A hit gives
    // the entry's number, -2 means inside the legend but on no entry (x 410 lies right of the
    // entries' edge at 404), and -1 means outside.
    const struct {
        int x, y, expected;
    } cases[] = {
        {300, 200, 1}, {404, 212, 1}, {350, 213, 1}, // the shared edge belongs to the earlier entry
        {350, 214, 2}, {300, 226, 2}, {410, 205, -2}, {412, 226, -2}, {413, 210, -1}, {350, 199, -1}, {299, 210, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_legend.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(LegendFixture, DrawingLowersTheRunAfterAnUnderscore)
{
    Fill({u"U_out V"}, false);
    m_legend.Draw(m_surface, 0, 0xFFFFFF, true);
    // Seven units give six calls: the underscore is neither drawn nor given any width. The run
    // after it sits 5 lower, and the space returns to y 0.
    EXPECT_EQ(m_surface.Calls("text "),
              (std::vector<std::string>{"text U 80,0", "text o 88,5", "text u 96,5", "text t 104,5", "text   112,0",
                                        "text V 120,0"}));
    // Background first, then the sample line and its symbol; no corner mark when printing.
    EXPECT_EQ(m_surface.Calls("rect "), (std::vector<std::string>{"rect 0,0 136x18", "rect 0,0 136x18"}));
    EXPECT_EQ(m_surface.Calls("line ").front(), "line 15,9 65,9");
}

TEST_F(LegendFixture, HighlightGreysEveryOtherEntry)
{
    Fill({u"a", u"b", u"c"}, false);
    m_legend.Draw(m_surface, 0x111111, 0xFFFFFF, false);
    // Each label is one character, so there is one colour per entry. Without a highlight it is the
    // colour passed to Draw, not the 0x0000FF given to AddItem.
    EXPECT_EQ(m_surface.m_textColours, (std::vector<DiagramColour>{0x111111, 0x111111, 0x111111}));
    // On the screen the grab square sits in the top-right corner.
    EXPECT_EQ(m_surface.Calls("rect ").back(), "rect 88,0 8x8");

    m_surface.m_textColours.clear();
    m_legend.Highlight(2, 0x0000FF);
    m_legend.Draw(m_surface, 0x111111, 0xFFFFFF, false);
    EXPECT_EQ(m_surface.m_textColours, (std::vector<DiagramColour>{0x808080, 0x0000FF, 0x808080}));

    m_surface.m_textColours.clear();
    m_legend.Highlight(7, 0x0000FF);
    m_legend.Draw(m_surface, 0x111111, 0xFFFFFF, false);
    EXPECT_EQ(m_surface.m_textColours, (std::vector<DiagramColour>{0x808080, 0x808080, 0x808080}));
}

TEST_F(LegendFixture, AnEmptyLegendDrawsNothing)
{
    Fill({}, false);
    m_legend.Draw(m_surface, 0, 0xFFFFFF, false);
    EXPECT_TRUE(m_surface.m_calls.empty());
    // Even without entries the legend's corner counts as inside it, hence -2 and not -1.
    EXPECT_EQ(m_legend.HitTest(0, 0), -2);
}

} // namespace
