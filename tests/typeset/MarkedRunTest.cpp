// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what was measured in which font.
class RecordingMeasurer : public FakeMeasurer {
public:
    // Each measuring call is logged with the font selected at that moment, then passed to the
    // fake, so a test can check the order of the pieces as well as the total width.
    TextExtent MeasureRun(const char16_t* text, int count) override
    {
        m_pieces.push_back({m_font, std::u16string(text, text + count)});
        return FakeMeasurer::MeasureRun(text, count);
    }
    struct Piece {
        Font font;
        std::u16string text;
        bool operator==(const Piece&) const = default;
    };
    std::vector<Piece> m_pieces;
};

using F = TextMeasurer::Font;

} // namespace

TEST(MarkedRun, PiecesAndFonts)
{
    struct Case {
        std::u16string text;
        bool marking;
        int width;
        std::vector<RecordingMeasurer::Piece> pieces;
    };
    // The fake's widths per character are 10 in the main font, 12 for labels and 8 for comments.
    // Brackets and quotes are measured as blanks, so the marked "[a]" is 3 * 12 = 36, while
    // without marking it is one main-font piece of 30.
    const Case cases[] = {
        {u"[a]", false, 30, {{F::Main, u"[a]"}}},
        {u"[a]", true, 36, {{F::Label, u" a "}}},
        {u"\"ab", true, 24, {{F::Comment, u" ab"}}}, // unclosed comment
        {u"x+[b] \"c\"",
         true,
         20 + 36 + 10 + 24,
         {{F::Main, u"x+"}, {F::Label, u" b "}, {F::Main, u" "}, {F::Comment, u" c "}}},
        {u"[ab", true, 36, {{F::Label, u" ab"}}}, // unclosed label
    };
    for (const Case& c : cases) {
        RecordingMeasurer m;
        const TextExtent e = m.MeasureMarkedRun(c.text.data(), static_cast<int>(c.text.size()), c.marking);
        EXPECT_EQ(e.width, c.width) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(m.m_pieces, c.pieces) << std::string(c.text.begin(), c.text.end());
        // The main font must be selected again afterwards, even when a label or comment was left
        // unclosed.
        EXPECT_EQ(m.m_font, F::Main);
    }
}

TEST(MarkedRun, EndCutsTheText)
{
    RecordingMeasurer m;
    const std::u16string text = u"ab[cd]";
    // Four units cover "ab[c": two main characters, then the blanked bracket and "c" as an
    // unclosed label.
    EXPECT_EQ(m.MeasureMarkedRun(text.data(), 4, true).width, 20 + 24);
    EXPECT_EQ(m.m_pieces.back().text, u" c");
    EXPECT_EQ(m.MeasureMarkedRun(text.data(), 0, true).width, 0);
}
