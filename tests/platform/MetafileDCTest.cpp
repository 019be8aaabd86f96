// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmfBuilder.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVMetafileDC.h"
#include "platform/KVMetafilePlayer.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using Painter = std::function<void(wxDC&)>;

// Some of everything the recorder writes.
void PaintScene(wxDC& dc)
{
    dc.SetPen(wxPen(*wxRED, 3));
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(10, 10, 60, 40);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0, 160, 0)));
    dc.DrawEllipse(90, 20, 80, 50);
    dc.SetPen(wxPen(*wxBLACK, 1));
    dc.DrawLine(5, 100, 190, 100);
    const wxPoint triangle[] = {{20, 110}, {80, 110}, {50, 145}};
    dc.SetBrush(*wxYELLOW_BRUSH);
    dc.DrawPolygon(3, triangle);
    dc.DrawRoundedRectangle(110, 105, 70, 35, 8);
    // The pie's box is centred on (35, 75) with radii 25 and 15. The later probe at (40, 68) lies
    // 5 right and 7 up, about 54 degrees, so it is within the 0 to 120 degree sweep and shows this
    // brush's green of 128.
    dc.SetBrush(wxBrush(wxColour(255, 128, 0)));
    dc.DrawEllipticArc(10, 60, 50, 30, 0, 120);
    // With a filled brush DrawArc would paint a sector; here it leaves just the outline, the upper
    // half of a circle of radius 20 around (130, 90).
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawArc(150, 90, 110, 90, 130, 90);
    wxImage image(8, 8);
    image.SetRGB(wxRect(0, 0, 8, 8), 255, 0, 255);
    dc.DrawBitmap(wxBitmap(image), 180, 5);
    // A frame with a hole: two squares filled as one.
    const wxPoint frame[] = {{150, 120}, {195, 120}, {195, 145}, {150, 145},
                             {160, 125}, {185, 125}, {185, 140}, {160, 140}};
    // The eight points are split into two outlines of four, passed in one call. Drawn separately,
    // the inner square would be filled and not cut out.
    const int counts[] = {4, 4};
    dc.SetBrush(*wxGREEN_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawPolyPolygon(2, counts, frame);
}

wxImage Direct(const Painter& paint, int w, int h)
{
    // The reference picture is painted by the same function straight onto a bitmap. It is cleared
    // to white first, the ground that the playback tests expect too.
    wxBitmap bitmap(w, h, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    paint(dc);
    // The bitmap has to be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

std::shared_ptr<const KVEnhMetaFile> Record(const Painter& paint, int w, int h)
{
    // The DC lives only for this call; the shared pointer from Close keeps the finished metafile
    // for the caller.
    KVMetafileDC dc(w, h);
    paint(dc);
    return dc.Close();
}

// Share of pixels whose colour differs by more than a little.
double DifferentShare(const wxImage& a, const wxImage& b)
{
    // The loop reads b at a's coordinates, so equal sizes are a precondition. EXPECT is used
    // because ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(a.GetSize(), b.GetSize());
    int different = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            // The largest difference among the three channels decides. A pixel off by 48 still
            // counts as equal and one off by 49 does not, which absorbs small differences in
            // shading.
            const int d =
                std::max({std::abs(a.GetRed(x, y) - b.GetRed(x, y)), std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)),
                          std::abs(a.GetBlue(x, y) - b.GetBlue(x, y))});
            different += d > 48;
        }
    return static_cast<double>(different) / (a.GetWidth() * a.GetHeight());
}

TEST(MetafileDCTest, PlaysBackLikeDirectDrawing)
{
    const auto metafile = Record(PaintScene, 200, 150);
    ASSERT_TRUE(metafile);
    // Rendered at the recorded size, so recorded coordinates map one to one onto pixels.
    const wxImage played = KVMetafilePlayer::Render(*metafile, 200, 150).ConvertToImage();
    const wxImage direct = Direct(PaintScene, 200, 150);
    // Of 30000 pixels, fewer than 300 may differ.
    EXPECT_LT(DifferentShare(played, direct), 0.01);
    // Spot checks, so that two blank pictures could not pass.
    EXPECT_EQ(played.GetBlue(40, 30), 255);
    // Centre of the ellipse, (90 + 80/2, 20 + 50/2). The white ground would read 255 here.
    EXPECT_EQ(played.GetGreen(130, 45), 160);
    EXPECT_EQ(played.GetRed(183, 8), 255);
    EXPECT_EQ(played.GetGreen(40, 68), 128); // inside the pie
    EXPECT_EQ(played.GetBlue(183, 8), 255);
    // The frame's band runs from x = 150 to 160 on its left side, so 155 is green and has no red.
    // The probe at (172, 132) lies between the inner edges, 160 to 185 and 125 to 140, where the
    // white ground must remain.
    EXPECT_EQ(played.GetRed(155, 130), 0); // the frame
    EXPECT_EQ(played.GetRed(172, 132), 255); // its hole
}

TEST(MetafileDCTest, StretchesToTheDestination)
{
    const auto metafile = Record(PaintScene, 200, 150);
    ASSERT_TRUE(metafile);
    const wxImage played = KVMetafilePlayer::Render(*metafile, 400, 300).ConvertToImage();
    // The reference is drawn at scale 2, not enlarged afterwards, so playback has to scale shapes
    // and pen widths and not just copy pixels. The limit is looser than at the recorded size,
    // because edges can round differently when stretched.
    const wxImage direct = Direct(
        [](wxDC& dc) {
            dc.SetUserScale(2, 2);
            PaintScene(dc);
        },
        400, 300);
    EXPECT_LT(DifferentShare(played, direct), 0.03);
}

TEST(MetafileDCTest, BytesRoundTripAndNaturalSize)
{
    const auto metafile = Record(PaintScene, 200, 150);
    ASSERT_TRUE(metafile);
    // A reference into the metafile, which must stay alive while the bytes are compared.
    const std::vector<uint8_t>& bytes = metafile->Bytes();
    const auto again = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Bytes(), bytes);
    int w = 0, h = 0;
    // At 96 dots per inch the natural size must come back as exactly the pixel size that was
    // recorded.
    again->NaturalSize(96, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 150);
    // Playing the re-read copy draws the same.
    EXPECT_LT(DifferentShare(KVMetafilePlayer::Render(*again, 200, 150).ConvertToImage(),
                             KVMetafilePlayer::Render(*metafile, 200, 150).ConvertToImage()),
              0.0001);
}

// Bounding box of the dark pixels.
wxRect InkBox(const wxImage& image)
{
    // Stays empty until the first dark pixel sets it, then grows by union. A picture without ink
    // therefore gives an empty box. Reading red alone is enough for black on white.
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128)
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

TEST(MetafileDCTest, TextIsRecorded)
{
    const Painter paint = [](wxDC& dc) {
        dc.SetFont(wxFontInfo(14).FaceName("Liberation Sans"));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText("Kalvora", 10, 10);
    };
    const auto metafile = Record(paint, 120, 40);
    ASSERT_TRUE(metafile);
    const wxImage played = KVMetafilePlayer::Render(*metafile, 120, 40).ConvertToImage();
    const wxImage direct = Direct(paint, 120, 40);
    // The font height is stored in whole pixels, so glyphs may move by a
    // pixel: compare where the ink lies.
    const wxRect ink = InkBox(played);
    const wxRect expected = InkBox(direct);
    // Two blank pictures would agree on all the edges below, so the ink must first be shown to
    // have a real width.
    EXPECT_GT(ink.width, 30);
    EXPECT_NEAR(ink.x, expected.x, 1);
    EXPECT_NEAR(ink.y, expected.y, 1);
    EXPECT_NEAR(ink.GetRight(), expected.GetRight(), 2);
    EXPECT_NEAR(ink.GetBottom(), expected.GetBottom(), 2);
}

// Records that are well formed but stretch far beyond any device: a stored
// picture may hold them, and playing it must neither fail nor exhaust memory.
TEST(MetafileDCTest, OutsizedRecordsPlayOnlyWhatShows)
{
    // A surface of this size squared would need 25 million million pixels, so playback has to
    // limit its work to the 100 x 100 destination.
    const uint32_t huge = 5000000;
    // A 1 x 1 blue 24-bit bitmap stretched to huge x huge from (0, 0).
    const std::initializer_list<uint32_t> stretched = {
        0, 0, 99, 99, 0, 0, 0,       0, 1, 1, 80, 40, 120, 4, 0, KVEmf::kSrcCopy, huge, huge, 40, 1, 1, 1 | (24u << 16),
        0, 4, 0,  0,  0, 0, 0x0000FF};
    // A font of huge pixels, then "AB" drawn with it at (10, 10).
    const std::initializer_list<uint32_t> font = {1, static_cast<uint32_t>(-static_cast<int32_t>(huge)),
                                                  0, 0,
                                                  0, 400,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0,
                                                  0, 0};
    // Offsets count from the start of the record, including the eight bytes of type and size that
    // the builder adds. The 17 values before the string end at 8 + 68 = 76, where the string
    // starts; its spacing follows at 80. 0x00420041 holds A and then B as little-endian 16-bit
    // units.
    const std::initializer_list<uint32_t> text = {0,  0, 99, 99, 1,  0,  0,  10,         10, 2,
                                                  76, 0, 0,  0,  99, 99, 80, 0x00420041, 0,  0};
    // blueAt50 marks the case whose pixels can be foretold. For the huge font it is enough that
    // rendering returns a valid picture.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        bool blueAt50;
    } cases[] = {
        {"stretched bitmap", EmfBuilder(100, 100).Add(KVEmf::kStretchDIBits, stretched).Finish(), true},
        {"huge font",
         EmfBuilder(100, 100)
             .Add(KVEmf::kExtCreateFontIndirectW, font)
             .Add(KVEmf::kSelectObject, {1})
             .Add(KVEmf::kExtTextOutW, text)
             .Finish(),
         false},
    };
    for (const auto& c : cases) {
        const auto metafile = KVEnhMetaFile::FromBytes(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(metafile) << c.what;
        const wxImage played = KVMetafilePlayer::Render(*metafile, 100, 100).ConvertToImage();
        ASSERT_TRUE(played.IsOk()) << c.what;
        if (c.blueAt50) {
            EXPECT_EQ(played.GetBlue(50, 50), 255) << c.what;
            // White also has a blue of 255, so it is the missing red that tells the bitmap from
            // the ground.
            EXPECT_EQ(played.GetRed(50, 50), 0) << c.what;
            // The far corner shows that the stretched pixel covers the whole surface, not just its
            // middle.
            EXPECT_EQ(played.GetRed(0, 99), 0) << c.what;
        }
    }
}

wxImage RenderBytes(const std::vector<uint8_t>& bytes, int w, int h)
{
    // Bytes that fail validation are reported here and give an invalid image. EXPECT is needed
    // since the function returns a value.
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    EXPECT_TRUE(metafile);
    return metafile ? KVMetafilePlayer::Render(*metafile, w, h).ConvertToImage() : wxImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& c)
{
    // An exact comparison without tolerance, so probe points should lie well away from edges that
    // might be blended.
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Records that metafiles written on Windows commonly hold, drawn on a bitmap.
TEST(MetafileDCTest, WindowsRecordsDrawWhatTheySay)
{
    using namespace KVEmf;
    const uint32_t red = Rgb(255, 0, 0), blue = Rgb(0, 0, 255);
    // A geometric red pen 5 pixels wide with flat caps, along y = 20.
    const wxImage pen =
        RenderBytes(EmfBuilder(100, 100)
                        .Add(kExtCreatePen, {1, 0, 0, 0, 0, kPsGeometric | kPsEndCapFlat, 5, kBsSolid, red, 0, 0})
                        .Add(kSelectObject, {1})
                        .Add(kPolyline16, {0, 0, 0, 0, 2, 20 << 16 | 10, 20 << 16 | 90})
                        .Finish(),
                    100, 100);
    // Five pixels centred on y = 20 cover rows 18 to 22. Points are packed with y in the upper 16
    // bits and x in the lower, so the line runs from (10, 20) to (90, 20).
    for (int y : {18, 20, 22})
        EXPECT_TRUE(IsColour(pen, 50, y, *wxRED)) << y;
    EXPECT_TRUE(IsColour(pen, 50, 25, *wxWHITE));
    EXPECT_TRUE(IsColour(pen, 5, 20, *wxWHITE)); // flat cap: nothing before the start

    // A square with a square hole: one poly-polygon, filled alternately.
    const wxImage holed =
        RenderBytes(EmfBuilder(100, 100)
                        .Add(kCreateBrushIndirect, {2, kBsSolid, blue, 0})
                        .Add(kSelectObject, {2})
                        .Add(kSelectObject, {kStockObject | kNullPen})
                        .Add(kPolyPolygon16,
                             {0, 0, 0, 0, 2, 8, 4, 4, 10 << 16 | 10, 10 << 16 | 90, 90 << 16 | 90, 90 << 16 | 10,
                              30 << 16 | 30, 30 << 16 | 70, 70 << 16 | 70, 70 << 16 | 30})
                        .Finish(),
                    100, 100);
    // The outer square spans 10 to 90 and the hole 30 to 70. The first two probes lie in the band
    // between them, the third in the hole.
    EXPECT_TRUE(IsColour(holed, 20, 20, *wxBLUE));
    EXPECT_TRUE(IsColour(holed, 80, 50, *wxBLUE));
    EXPECT_TRUE(IsColour(holed, 50, 50, *wxWHITE));

    // Clipped to the left half; inside a save, a stripe is excluded; after the
    // restore the stripe is drawable again.
    const wxImage clipped = RenderBytes(EmfBuilder(100, 100)
                                            .Add(kCreateBrushIndirect, {2, kBsSolid, blue, 0})
                                            .Add(kSelectObject, {2})
                                            .Add(kSelectObject, {kStockObject | kNullPen})
                                            .Add(kIntersectClipRect, {0, 0, 50, 100})
                                            .Add(kSaveDC, {})
                                            .Add(kExcludeClipRect, {10, 0, 20, 100})
                                            .Add(kRectangle, {0, 0, 100, 50})
                                            .Add(kRestoreDC, {0xFFFFFFFF})
                                            .Add(kRectangle, {0, 50, 100, 100})
                                            .Finish(),
                                        100, 100);
    // The upper rectangle is drawn with x clipped to 0 to 50, less the stripe from 10 to 20. So x
    // = 5 is painted, x = 15 falls in the stripe and x = 75 lies beyond the clip.
    EXPECT_TRUE(IsColour(clipped, 5, 25, *wxBLUE));
    EXPECT_TRUE(IsColour(clipped, 15, 25, *wxWHITE));
    EXPECT_TRUE(IsColour(clipped, 75, 25, *wxWHITE));
    // Restoring with -1 returns to the latest save, which undoes the stripe but keeps the clip set
    // before it: x = 15 is now painted and x = 75 is still white.
    EXPECT_TRUE(IsColour(clipped, 15, 75, *wxBLUE));
    EXPECT_TRUE(IsColour(clipped, 75, 75, *wxWHITE));
}

// Columns that hold dark pixels.
std::vector<int> InkColumns(const wxImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (image.GetRed(x, y) < 128) {
                columns.push_back(x);
                // One dark pixel is enough. Leaving the column here lists it once and keeps the
                // result ascending, so front and back are the leftmost and rightmost ink.
                break;
            }
    return columns;
}

TEST(MetafileDCTest, TextFollowsItsSpacingArray)
{
    using namespace KVEmf;
    // "II" at (10, 10) with the second I 60 pixels after the first.
    std::vector<uint8_t> text(kExtTextOutFixed - 8 + 4 + 8, 0);
    // The vector leaves out the record's type and size, so an index here is the record offset less
    // 8. Indexes 28 and 32 hold the reference point, 36 the number of units.
    KVLittleEndian::SetU32(text, 28, 10);
    KVLittleEndian::SetU32(text, 32, 10);
    KVLittleEndian::SetU32(text, 36, 2);
    // Stored offsets do count those 8 bytes: the string written at index 68 is announced as 76,
    // and the spacing at index 72 as 80.
    KVLittleEndian::SetU32(text, 40, kExtTextOutFixed);
    KVLittleEndian::SetU32(text, 64, kExtTextOutFixed + 4);
    // Only the low byte of each 16-bit unit is set; the high bytes are zero from the vector's
    // fill.
    text[68] = 'I';
    text[70] = 'I';
    // The first entry moves the second letter to 10 + 60 = 70. The second entry is the advance
    // after the last letter and shows nowhere.
    KVLittleEndian::SetU32(text, 72, 60);
    KVLittleEndian::SetU32(text, 76, 5);
    const wxImage image = RenderBytes(EmfBuilder(100, 40).AddRaw(kExtTextOutW, text).Finish(), 100, 40);
    const std::vector<int> ink = InkColumns(image);
    ASSERT_FALSE(ink.empty());
    // The first letter starts near x = 10 and the second no earlier than x = 70. Ignoring the
    // spacing array would put both close together on the left.
    EXPECT_LT(ink.front(), 20);
    EXPECT_GE(ink.back(), 70);
    // Nothing between the two letters.
    EXPECT_TRUE(std::none_of(ink.begin(), ink.end(), [](int x) { return x > 30 && x < 65; }));
}

TEST(MetafileDCTest, CloseTwiceGivesNothing)
{
    KVMetafileDC dc(10, 10);
    dc.DrawLine(0, 0, 5, 5);
    // The first Close ends the recording and hands over the metafile. A second one returns null,
    // so a caller must keep the first result.
    EXPECT_TRUE(dc.Close());
    EXPECT_FALSE(dc.Close());
}

} // namespace
