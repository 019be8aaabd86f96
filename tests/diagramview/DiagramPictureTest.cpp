// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/DiagramPicture.h"

#include "SampleDiagram.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 560;
constexpr double kZoom = 0.07;

// Pixels of exactly one colour inside a rectangle.
int CountColour(const wxImage& image, int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b)
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.GetWidth(), x1); ++x)
            count += image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
    return count;
}

// Pixels that are mostly red: antialiased thin lines are blends.
int CountReddish(const wxImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.GetWidth(), x1); ++x)
            count += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 160 && image.GetBlue(x, y) < 160;
    return count;
}

class PictureFixture : public testing::Test {
protected:
    PictureFixture() { FillSampleDiagram(m_data); }

    wxImage Painted()
    {
        wxBitmap screen(kWidth, kHeight, 24);
        {
            wxMemoryDC dc(screen);
            m_picture.Paint(dc);
        }
        return screen.ConvertToImage();
    }

    DiagDataObj m_data;
    DiagramPicture m_picture;
};

TEST_F(PictureFixture, TwoYAxesLogXThreeGraphsAndALegend)
{
    m_picture.Render(m_data, kWidth, kHeight, kZoom);
    const wxImage image = Painted();
    KVDiagObj& diagram = m_picture.Painter().Diagram(0);
    const int l = diagram.m_left, r = diagram.m_right, t = diagram.m_top, b = diagram.m_bottom;
    // Room for the labels on both sides, the caption above, the X labels below.
    EXPECT_GT(l, 20);
    EXPECT_LT(r, kWidth - 20);
    EXPECT_GT(t, 5);
    EXPECT_LT(b, kHeight - 20);
    // Every graph is drawn in its colour inside the plot area.
    EXPECT_GT(CountColour(image, l, t, r, b, 255, 0, 0), 200);
    EXPECT_GT(CountColour(image, l, t, r, b, 0, 191, 0), 100);
    EXPECT_GT(CountColour(image, l, t, r, b, 0, 0, 255), 200);
    // The frame is black along the plot area's left edge.
    EXPECT_GT(CountColour(image, l - 1, t, l + 2, b, 0, 0, 0), (b - t) / 2);
    // The legend holds three entries with their text and its grab square.
    const FunkMenueObj& legend = m_picture.Painter().Legend();
    ASSERT_EQ(legend.Entries().size(), 3u);
    EXPECT_GT(CountColour(image, legend.m_left, legend.m_top, legend.m_right, legend.m_bottom, 0, 0, 0), 100);
    EXPECT_GT(legend.m_left, r);
    // A point of the red curve lies where the scales put it.
    m_data.m_Plot0.m_XCursor = 0;
    m_data.m_Plot0.m_YCursor = 0;
    const int px = diagram.XToPixel(10.0);
    const int py = diagram.YToPixel(0.8 * std::sin(2.0));
    EXPECT_GT(CountReddish(image, px - 2, py - 2, px + 3, py + 3), 0);
    EXPECT_EQ(CountReddish(image, px - 2, py + 40, px + 3, py + 45), 0);
}

TEST_F(PictureFixture, CrosshairsAndHighlightAreDrawnOverTheCachedPicture)
{
    m_picture.Render(m_data, kWidth, kHeight, kZoom);
    KVDiagObj& diagram = m_picture.Painter().Diagram(0);
    const wxImage before = Painted();
    ASSERT_TRUE(diagram.MoveMarker(KVDiagObj::kMaximum, 0));
    const int x = diagram.PositionMarker().GetX();
    wxImage with = Painted();
    EXPECT_EQ(m_picture.RenderCount(), 1);
    // A dashed red vertical line through the maximum of the red graph.
    const int t = diagram.m_top, b = diagram.m_bottom;
    EXPECT_GT(CountColour(with, x - 1, t, x + 2, b, 255, 0, 0), (b - t) / 3);
    // Taking it away shows the cached picture unchanged.
    diagram.PositionMarker().Show(false);
    const wxImage after = Painted();
    EXPECT_EQ(memcmp(after.GetData(), before.GetData(), static_cast<size_t>(kWidth) * kHeight * 3), 0);

    // The highlight greys the other legend entries without a new picture.
    diagram.SelectGraph(2, 0x0000FF);
    const wxImage highlighted = Painted();
    const FunkMenueObj& legend = m_picture.Painter().Legend();
    EXPECT_GT(CountColour(highlighted, legend.m_left, legend.m_top, legend.m_right, legend.m_bottom, 128, 128, 128),
              20);
    EXPECT_EQ(m_picture.RenderCount(), 1);
}

} // namespace
