// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/TextAlignObj.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

namespace {

TEST(TextAlignObjTest, HorizontalCentredBottomAnchor)
{
    RecordingSurface surface;
    surface.m_widths = {{u'a', 7}, {u'b', 9}};
    TextAlignObj piece;
    piece.m_text = u"ab";
    piece.m_horizontal = TextAlignObj::kCentreH;
    piece.m_vertical = TextAlignObj::kBottom;
    // Measure comes first: GetTopLeft gets no surface and so depends on the size measured here, 7
    // + 9 by 12.
    EXPECT_EQ(piece.Measure(surface), (DiagramTextSize{16, 12}));
    piece.Draw(surface, 100, 50);
    // The box is centred on x 100 and ends at y 50: left 100 - 16 / 2 = 92, top 50 - 12 = 38. b
    // follows a by a's own width, 92 + 7 = 99.
    EXPECT_EQ(surface.m_calls, (std::vector<std::string>{"text a 92,38", "text b 99,38"}));
    EXPECT_EQ(piece.GetTopLeft(100, 50), (DiagramPoint{92, 38}));
}

TEST(TextAlignObjTest, VerticalTextRunsUpwardsFromTheBottomOfItsBox)
{
    RecordingSurface surface;
    surface.m_widths = {{u'a', 7}, {u'b', 9}};
    TextAlignObj piece;
    piece.m_text = u"ab";
    piece.m_verticalText = true;
    piece.m_horizontal = TextAlignObj::kLeft;
    piece.m_vertical = TextAlignObj::kCentreV;
    piece.Measure(surface);
    piece.Draw(surface, 10, 100);
    // The box is 12 across and 16 high, so centred on y 100 it spans 92 to 108. a stands at the
    // bottom and b 7 above it, at 101, while GetTopLeft gives the upper end, 92.
    EXPECT_EQ(surface.m_calls, (std::vector<std::string>{"vtext a 10,108", "vtext b 10,101"}));
    EXPECT_EQ(piece.GetTopLeft(10, 100), (DiagramPoint{10, 92}));

    // Top and right codes of vertical text: the box is 12 across, 16 upwards.
    surface.m_calls.clear();
    piece.m_horizontal = TextAlignObj::kRight;
    piece.m_vertical = TextAlignObj::kTop;
    piece.Draw(surface, 50, 20);
    // Right alignment puts the left side at 50 - 12 = 38; top alignment makes the box span 20 to
    // 36, and a starts at its lower end.
    EXPECT_EQ(surface.m_calls.front(), "vtext a 38,36");
    EXPECT_EQ(piece.GetTopLeft(50, 20), (DiagramPoint{38, 20}));
}

TEST(TextAlignObjTest, RemeasuringAShorterTextKeepsTheWidthArray)
{
    RecordingSurface surface;
    TextAlignObj piece;
    piece.m_text = u"sixsix";
    piece.Measure(surface);
    piece.m_text = u"abc";
    EXPECT_EQ(piece.Measure(surface).width, 3 * RecordingSurface::kCharWidth);
    // All six entries stay, but only the first three count towards the width of 24.
    EXPECT_EQ(piece.m_charWidths.size(), 6u);

    // An empty text measures 0 wide, keeps its height and draws nothing.
    piece.m_text = u"";
    EXPECT_EQ(piece.Measure(surface), (DiagramTextSize{0, RecordingSurface::kHeight}));
    for (int h : {1, 2, 3})
        for (int v : {3, 4, 5}) {
            piece.m_horizontal = h;
            piece.m_vertical = v;
            piece.Draw(surface, 5, 5);
        }
    EXPECT_TRUE(surface.m_calls.empty());
}

} // namespace
