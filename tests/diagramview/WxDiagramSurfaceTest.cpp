// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/WxDiagramSurface.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// Draws through WxDiagramSurface into a white 200 x 150 bitmap in memory, then reads single pixels
// or counts dark ones. A test does its drawing first and calls Picture() last, because that
// detaches the bitmap from the DC. Colours are stored with red in the lowest byte, so 0x0000FF is
// red and 0xFF0000 blue.
constexpr DiagramColour kRed = 0x0000FF;
constexpr DiagramColour kBlue = 0xFF0000;

class SurfaceFixture : public testing::Test {
protected:
    SurfaceFixture()
        : m_bitmap(200, 150, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
    }

    // Takes the bitmap out of the DC before converting it, as wxWidgets expects; later drawing on
    // m_dc would no longer reach the picture.
    wxImage Picture()
    {
        m_dc.SelectObject(wxNullBitmap);
        return m_bitmap.ConvertToImage();
    }

    static bool IsColour(const wxImage& image, int x, int y, unsigned char r, unsigned char g, unsigned char b)
    {
        return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
    }

    // Counts pixels with all three channels below 128, so faint antialiased edges are left out. x1
    // and y1 are exclusive, which lets callers pass the bitmap's full 200 and 150.
    static int DarkPixels(const wxImage& image, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 && image.GetBlue(x, y) < 128;
        return count;
    }

    // Declared before m_dc so that it is destroyed after the DC that may still have it selected.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

TEST_F(SurfaceFixture, PensBrushesAndColoursReachThePixels)
{
    WxDiagramSurface surface(m_dc);
    surface.SetPen({kRed, 1, DiagramPenStyle::Solid});
    surface.DrawLine(10, 10, 100, 10);
    const DiagramPoint polyline[] = {{10, 30}, {60, 30}, {60, 80}};
    surface.SetPen({kBlue, 1, DiagramPenStyle::Solid});
    surface.DrawLines(polyline, 3);
    // A default pen is the null pen: the rectangle below gets no outline, only its green fill.
    surface.SetPen({});
    surface.SetBrush({0x00FF00, DiagramBrushStyle::Solid});
    surface.DrawRectangle(120, 100, 40, 30);
    surface.DrawLine(10, 120, 100, 120); // the null pen draws nothing
    EXPECT_EQ(surface.GetPen(), DiagramPen{});
    EXPECT_EQ(surface.GetBrush().colour, 0x00FF00u);

    const wxImage image = Picture();
    EXPECT_TRUE(IsColour(image, 50, 10, 255, 0, 0));
    EXPECT_TRUE(IsColour(image, 30, 30, 0, 0, 255));
    EXPECT_TRUE(IsColour(image, 60, 55, 0, 0, 255));
    EXPECT_TRUE(IsColour(image, 140, 115, 0, 255, 0));
    EXPECT_TRUE(IsColour(image, 50, 120, 255, 255, 255));
    // This point lies inside the triangle spanned by the three polyline points, so white here
    // means the polyline was not filled.
    EXPECT_TRUE(IsColour(image, 50, 50, 255, 255, 255));
}

TEST_F(SurfaceFixture, TextRunsAcrossOrUpwardsWithinItsMeasuredBox)
{
    WxDiagramSurface surface(m_dc);
    const DiagramFont font{14, false, false, false, u"Liberation Sans"};
    surface.SetFont(&font);
    surface.SetTextColour(0);
    const DiagramTextSize size = surface.GetTextExtent(u"MMM");
    ASSERT_GT(size.width, 20);
    ASSERT_GT(size.height, 10);
    surface.DrawText(u"MMM", 10, 10);
    // Vertical text from (100, 140) upwards: height across, width up.
    surface.DrawVerticalText(u"MMM", 100, 140);

    const wxImage image = Picture();
    EXPECT_GT(DarkPixels(image, 10, 10, 10 + size.width, 10 + size.height), 20);
    // Upward text swaps the measured sides: the box runs from x = 100 to 100 + height and from y =
    // 140 - width to 140.
    EXPECT_GT(DarkPixels(image, 100, 140 - size.width, 100 + size.height, 140), 20);
    // Nothing of the vertical text lies below its start or right of its box.
    EXPECT_EQ(DarkPixels(image, 90, 141, 200, 150), 0);
    // Two pixels of slack are allowed to the right of the box.
    EXPECT_EQ(DarkPixels(image, 100 + size.height + 2, 80, 200, 150), 0);
}

TEST_F(SurfaceFixture, ColoursConvertFromTheStoredOrder)
{
    // Read from the lowest byte up: 0x99 is red, 0x66 green and 0x33 blue.
    const wxColour c = WxDiagramSurface::ToColour(0x00336699);
    EXPECT_EQ(c.Red(), 0x99);
    EXPECT_EQ(c.Green(), 0x66);
    EXPECT_EQ(c.Blue(), 0x33);
}

} // namespace
