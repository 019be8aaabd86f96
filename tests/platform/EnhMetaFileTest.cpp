// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmfBuilder.h"

#include "platform/KVEmfInterpreter.h"
#include "platform/KVEmfRecords.h"
#include "platform/KVEnhMetaFile.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVPackedDib.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace KVEmf;
using KVLittleEndian::SetU32;

// Writes every primitive as one line, so a test can compare what was drawn.
class TextSink : public KVEmfSink {
public:
    // One line per primitive in the order of the calls, so comparing the whole list checks the
    // drawing order as well.
    std::vector<std::string> lines;

    void Polygon(const std::vector<KVEmfPoint>& p, const KVEmfState& s) override { Points("polygon", p, s); }
    void PolyPolygon(const std::vector<std::vector<KVEmfPoint>>& polygons, const KVEmfState& s) override
    {
        // Each polygon gets its own "part" line, which keeps it apart from a "polygon" call with
        // the same points.
        for (const auto& p : polygons)
            Points("part", p, s);
    }
    void Polyline(const std::vector<KVEmfPoint>& p, const KVEmfState& s) override { Points("polyline", p, s); }
    void Rectangle(int l, int t, int r, int b, const KVEmfState& s) override { Box("rect", l, t, r, b, s); }
    void Ellipse(int l, int t, int r, int b, const KVEmfState& s) override { Box("ellipse", l, t, r, b, s); }
    void RoundRect(int l, int t, int r, int b, int, int, const KVEmfState& s) override
    {
        Box("roundrect", l, t, r, b, s);
    }
    void Text(const std::u16string& text, int x, int y, const std::vector<int>& offsets, const KVEmfState& s) override
    {
        std::ostringstream out;
        // The hexadecimal setting stays on the stream, so it is switched back before the offsets;
        // 60 would otherwise print as 3c. The text is narrowed character by character, which suits
        // the ASCII strings used here.
        out << "text " << std::string(text.begin(), text.end()) << " " << x << "," << y << " h" << s.font.height << " c"
            << std::hex << s.textColour << std::dec;
        for (int o : offsets)
            out << " +" << o;
        lines.push_back(out.str());
    }
    void Clip(const KVEmfRegion* region) override
    {
        std::ostringstream out;
        out << "clip";
        // A null region means that nothing is clipped. A region without rectangles prints a bare
        // "clip", so the two cases remain distinct.
        if (region == nullptr)
            out << " none";
        else
            for (const auto& r : region->Rects())
                out << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        lines.push_back(out.str());
    }
    void Pixel(int x, int y, uint32_t colour) override
    {
        std::ostringstream out;
        out << "pixel " << x << "," << y << " " << std::hex << colour;
        lines.push_back(out.str());
    }
    void Bitmap(const KVPackedDib& b, int l, int t, int w, int h) override
    {
        std::ostringstream out;
        out << "bitmap " << b.Width() << "x" << b.Height() << " at " << l << "," << t << " " << w << "x" << h;
        lines.push_back(out.str());
    }

private:
    static std::string Style(const KVEmfState& s)
    {
        // Colours print as hexadecimal numbers with red in the lowest byte and no leading zeros:
        // Rgb(255, 0, 0) is "ff" and Rgb(0, 0, 255) is "ff0000".
        std::ostringstream out;
        out << " pen" << s.pen.style << "/" << s.pen.width << "/" << std::hex << s.pen.colour << " brush"
            << s.brush.style << "/" << s.brush.colour;
        return out.str();
    }
    void Points(const char* what, const std::vector<KVEmfPoint>& p, const KVEmfState& s)
    {
        std::ostringstream out;
        out << what;
        for (const auto& pt : p)
            out << " " << pt.x << "," << pt.y;
        lines.push_back(out.str() + Style(s));
    }
    void Box(const char* what, int l, int t, int r, int b, const KVEmfState& s)
    {
        std::ostringstream out;
        out << what << " " << l << "," << t << "," << r << "," << b;
        lines.push_back(out.str() + Style(s));
    }
};

// Parses the bytes and plays them into a destination of w x h at the origin. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value; without a metafile
// the list is empty.
std::vector<std::string> Play(const std::vector<uint8_t>& bytes, int w, int h)
{
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    EXPECT_TRUE(metafile);
    TextSink sink;
    if (metafile)
        KVEmfInterpreter::Play(*metafile, sink, 0, 0, w, h);
    return sink.lines;
}

TEST(EnhMetaFileTest, HeaderGivesNaturalSizeAndBytesStayVerbatim)
{
    const std::vector<uint8_t> bytes = EmfBuilder(200, 100).Add(kRectangle, {10, 10, 50, 50}).Finish();
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(metafile);
    EXPECT_EQ(metafile->Bytes(), bytes);
    int w = 0, h = 0;
    // The builder stores the width as 200*2540/96 = 5291 in whole numbers. Converted back that is
    // 199.97 pixels, so 200 requires rounding and not cutting off.
    metafile->NaturalSize(96, w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    metafile->NaturalSize(192, w, h);
    EXPECT_EQ(w, 400);
    // The header counts as a record, followed by the rectangle and the end record.
    ASSERT_EQ(metafile->Records().size(), 3u);
    EXPECT_EQ(metafile->Records().back().type, kEof);

    // Bytes after the header's count are not part of the metafile.
    std::vector<uint8_t> padded = bytes;
    padded.insert(padded.end(), 12, 0xEE);
    EXPECT_EQ(KVEnhMetaFile::FromBytes(padded.data(), padded.size())->Bytes(), bytes);
}

TEST(EnhMetaFileTest, MalformedBlobsGiveNoMetafile)
{
    const std::vector<uint8_t> good = EmfBuilder(20, 20).Add(kRectangle, {1, 1, 5, 5}).Finish();
    // The unchanged bytes must parse, or the refusals below would prove nothing about the damage
    // done.
    ASSERT_TRUE(KVEnhMetaFile::FromBytes(good.data(), good.size()));
    // Tries each shorter length, from no bytes at all to one byte missing.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(KVEnhMetaFile::FromBytes(good.data(), n)) << "truncated to " << n;

    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    const size_t rect = kMinHeaderSize; // the rectangle record
    // The rectangle record takes 24 bytes: type, size and four coordinates of 4 bytes each.
    const size_t eof = kMinHeaderSize + 24; // the end-of-file record
    // Each case overwrites one 32-bit word of the good bytes. A record's size is its second word,
    // hence rect + 4. In the wrapping case, rect + 0xFFFFFFFC becomes rect - 4 in 32 bits, which
    // would look like a place inside the file.
    const Case cases[] = {
        {"type", 0, 2},
        {"signature", 40, 0x20202020},
        {"header size below minimum", 4, 84},
        {"header size not a multiple of 4", 4, 90},
        {"header larger than the file", 4, 0x1000},
        {"byte count beyond the data", 48, static_cast<uint32_t>(good.size() + 4)},
        {"byte count cutting a record", 48, static_cast<uint32_t>(eof + 4)},
        {"zero device width", 72, 0},
        {"negative millimetres", 84, 0xFFFFFFFF},
        {"description outside the header", 60, 10},
        {"record size zero", rect + 4, 0},
        {"record size odd", rect + 4, 22},
        {"record size past the end", rect + 4, 0x7FFFFFF0},
        {"record size wraps", rect + 4, 0xFFFFFFFC},
        {"second header", rect, kHeader},
        {"no end record", eof, kRectangle},
        {"end record not last", rect, kEof},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that exactly one kind of damage is tested at a time.
        std::vector<uint8_t> bad = good;
        SetU32(bad, c.at, c.value);
        // This case needs a second word, the description's offset: ten 16-bit characters from
        // offset 80 end at 100, past the end of the smallest header. Comparing with a std::string
        // compares the text and not the pointers.
        if (c.what == std::string("description outside the header"))
            SetU32(bad, 64, 80);
        EXPECT_FALSE(KVEnhMetaFile::FromBytes(bad.data(), bad.size())) << c.what;
    }
    EXPECT_FALSE(KVEnhMetaFile::FromBytes(nullptr, 200));
}

TEST(EnhMetaFileTest, PlaysObjectsAndShapesScaledToTheDestination)
{
    // Create records put an object into a numbered slot, and a select record makes it current for
    // the shapes that follow. The 100 x 50 picture is played into 200 x 100, so coordinates and
    // the pen's width of 2 are doubled.
    const std::vector<uint8_t> bytes = EmfBuilder(100, 50)
                                           .Add(kCreatePen, {1, kPsSolid, 2, 0, Rgb(255, 0, 0)})
                                           .Add(kCreateBrushIndirect, {2, kBsSolid, Rgb(0, 0, 255), 0})
                                           .Add(kSelectObject, {1})
                                           .Add(kSelectObject, {2})
                                           .Add(kRectangle, {10, 10, 30, 20})
                                           .Add(kSelectObject, {kStockObject | kNullBrush})
                                           .Add(kEllipse, {0, 0, 100, 50})
                                           .Add(kMoveToEx, {5, 5})
                                           .Add(kLineTo, {15, 5})
                                           .Add(kDeleteObject, {1})
                                           .Add(kSelectObject, {1}) // deleted: keeps the pen
                                           .Add(kSelectObject, {kStockObject | kBlackPen})
                                           .Add(kPolygon16, {0, 0, 0, 0, 3, 0x00000000, 0x0000000A, 0x000A000A})
                                           .Add(kSetPixelV, {3, 4, Rgb(0, 255, 0)})
                                           .Finish();
    // The move prints nothing; the line after it arrives as a polyline of two points, (5, 5) to
    // (15, 5) doubled. A 16-bit point is one word with x in the low half, so 0x0000000A is (10,
    // 0). The stock black pen keeps a width of 1.
    const std::vector<std::string> expected = {
        "rect 20,20,60,40 pen0/4/ff brush0/ff0000",
        "ellipse 0,0,200,100 pen0/4/ff brush1/0",
        "polyline 10,10 30,10 pen0/4/ff brush1/0",
        "polygon 0,0 20,0 20,20 pen0/1/0 brush1/0",
        "pixel 6,8 ff00",
    };
    EXPECT_EQ(Play(bytes, 200, 100), expected);
}

TEST(EnhMetaFileTest, MappingModesAndSaveRestore)
{
    // A window of 1000 on a viewport of 100 divides by ten after the origin is taken off: x = 600
    // becomes (600 - 500)/10 = 10. The mode is set first because the extents only count in a
    // scalable mode. Restoring with 0xFFFFFFFF, which is -1, goes back to the latest saved state.
    const std::vector<uint8_t> bytes = EmfBuilder(100, 100)
                                           .Add(kSaveDC, {})
                                           .Add(kSetMapMode, {kMmAnisotropic})
                                           .Add(kSetWindowExtEx, {1000, 1000})
                                           .Add(kSetViewportExtEx, {100, 100})
                                           .Add(kSetWindowOrgEx, {500, 0})
                                           .Add(kRectangle, {500, 0, 600, 100})
                                           .Add(kRestoreDC, {0xFFFFFFFF})
                                           .Add(kRectangle, {1, 2, 3, 4})
                                           .Add(kRestoreDC, {0xFFFFFFFF}) // nothing saved: ignored
                                           .Add(kSetWindowOrgEx, {10, 0})
                                           .Add(kRectangle, {10, 0, 20, 10})
                                           .Finish();
    const std::vector<std::string> lines = Play(bytes, 100, 100);
    // All three rectangles must be drawn, so the restore with nothing saved does not end the
    // playing.
    ASSERT_EQ(lines.size(), 3u);
    // The compared piece runs on to the "p" of the pen, so the last number is complete: "10"
    // cannot pass for the start of "100".
    EXPECT_EQ(lines[0].substr(0, 16), "rect 0,0,10,10 p");
    EXPECT_EQ(lines[1].substr(0, 14), "rect 1,2,3,4 p");
    // The restored mapping is one to one, so the new window origin of 10 only shifts the rectangle
    // to the left.
    EXPECT_EQ(lines[2].substr(0, 16), "rect 0,0,10,10 p");
}

TEST(EnhMetaFileTest, TextFontsAndBitmaps)
{
    // Record bodies leave out the 8 bytes of type and size. Positions in these arrays are
    // therefore 8 less than offsets counted from the start of the record.
    std::vector<uint8_t> font(4 + 92, 0);
    SetU32(font, 0, 3); // slot
    SetU32(font, 4, 0xFFFFFFF0); // height -16
    SetU32(font, 20, 700); // weight
    std::vector<uint8_t> text(68 + 8, 0);
    SetU32(text, 28, 7); // reference x
    SetU32(text, 32, 9); // reference y
    SetU32(text, 36, 2); // characters
    // Byte 76 of the record is byte 68 of the body, where the characters are stored below.
    SetU32(text, 40, 76); // string offset from the record start
    // The characters are UTF-16 in little-endian order; the high bytes remain zero from the
    // initialisation.
    text[68] = 'H';
    text[70] = 'i';
    std::vector<uint8_t> longText = text;
    SetU32(longText, 36, 100); // more characters than the record holds
    // The fixed part of 72 bytes is followed by a bitmap header of 40 bytes and one row of pixels.
    // A single 24-bit pixel takes 3 bytes, padded to 4.
    std::vector<uint8_t> stretch(72 + 40 + 4, 0);
    SetU32(stretch, 16, 2); // xDest
    SetU32(stretch, 20, 3); // yDest
    // The two offsets count from the start of the record: the header lies at 72 + 8 = 80 and the
    // bits at 80 + 40 = 120.
    SetU32(stretch, 40, 80); // bitmap header offset
    SetU32(stretch, 44, 40);
    SetU32(stretch, 48, 120); // bits offset
    SetU32(stretch, 52, 4);
    SetU32(stretch, 64, 10); // cxDest
    SetU32(stretch, 68, 5); // cyDest
    SetU32(stretch, 72, 40); // header: 1 x 1, 24 bits
    SetU32(stretch, 76, 1);
    SetU32(stretch, 80, 1);
    // Planes and bit depth are 16-bit fields that share one word, so their low bytes are set
    // directly.
    stretch[84] = 1;
    stretch[86] = 24;
    const std::vector<uint8_t> bytes = EmfBuilder(50, 50)
                                           .AddRaw(kExtCreateFontIndirectW, font)
                                           .Add(kSelectObject, {3})
                                           .Add(kSetTextColor, {Rgb(1, 2, 3)})
                                           .AddRaw(kExtTextOutW, text)
                                           .AddRaw(kExtTextOutW, longText)
                                           .AddRaw(kStretchDIBits, stretch)
                                           .Add(kRectangle, {1}) // too short: skipped
                                           .Finish();
    // Everything is doubled, so the height of -16 shows as 32. The text that claims 100 characters
    // leaves no line, and neither does the rectangle with one coordinate.
    const std::vector<std::string> expected = {"text Hi 14,18 h32 c30201", "bitmap 1x1 at 4,6 20x10"};
    EXPECT_EQ(Play(bytes, 100, 100), expected);
}

} // namespace

namespace {

// Words of an ExtTextOutW record body: "AB" at (x, y) with the spacing array.
std::vector<uint8_t> SpacedText(int32_t x, int32_t y, std::vector<int32_t> dx)
{
    // kExtTextOutFixed includes the 8 bytes of type and size, which the body lacks. After the
    // fixed part come 4 bytes for the two characters and 4 for each spacing value.
    std::vector<uint8_t> body(kExtTextOutFixed - 8 + 4 + 4 * dx.size(), 0);
    SetU32(body, 28, static_cast<uint32_t>(x));
    SetU32(body, 32, static_cast<uint32_t>(y));
    SetU32(body, 36, 2); // characters
    SetU32(body, 40, kExtTextOutFixed); // string offset
    // An offset of zero stands for a record without a spacing array.
    SetU32(body, 64, dx.empty() ? 0 : kExtTextOutFixed + 4); // spacing offset
    body[68] = 'A';
    body[70] = 'B';
    for (size_t i = 0; i < dx.size(); ++i)
        SetU32(body, 72 + 4 * i, static_cast<uint32_t>(dx[i]));
    return body;
}

TEST(EnhMetaFileTest, ExtendedPensPolyShapesAndSpacedText)
{
    const uint32_t geometricFlat = kPsGeometric | kPsEndCapFlat | kPsSolid;
    // The first four words of the 16-bit shapes are their bounds, followed by the counts and the
    // points. The geometric pen's width of 5 scales to 10, while the cosmetic one stays at 1.
    const std::vector<uint8_t> bytes =
        EmfBuilder(100, 100)
            .Add(kExtCreatePen, {1, 0, 0, 0, 0, geometricFlat, 5, kBsSolid, Rgb(255, 0, 0), 0, 0})
            .Add(kSelectObject, {1})
            .Add(kPolyline16, {0, 0, 0, 0, 2, 0x0000000A, 0x0000005A})
            // A cosmetic pen is one pixel whatever width it claims.
            .Add(kExtCreatePen, {2, 0, 0, 0, 0, kPsSolid, 9, kBsSolid, Rgb(0, 0, 255), 0, 0})
            .Add(kSelectObject, {2})
            .Add(kPolyPolyline16, {0, 0, 0, 0, 2, 5, 2, 3, 0, 0x00010001, 0x00020002, 0x00030003, 0x00040004})
            .Add(kPolyPolygon16,
                 {0, 0, 0, 0, 2, 6, 3, 3, 0, 0x0000000A, 0x000A000A, 0x00140014, 0x0014001E, 0x001E001E})
            // Counts that do not add up to the points: skipped.
            .Add(kPolyPolygon16, {0, 0, 0, 0, 2, 6, 3, 4, 0, 0, 0, 0, 0, 0})
            .AddRaw(kExtTextOutW, SpacedText(10, 20, {30, 7}))
            .AddRaw(kExtTextOutW, SpacedText(10, 20, {}))
            .Finish();
    // A poly-polyline arrives as separate polylines, here with 2 and 3 points. The text offsets
    // are running sums with one entry more than there are characters: 0, 30 and 30 + 7 = 37,
    // doubled to 0, 60 and 74.
    const std::vector<std::string> expected = {
        "polyline 20,0 180,0 pen0/10/ff brush0/ffffff",
        "polyline 0,0 2,2 pen0/1/ff0000 brush0/ffffff",
        "polyline 4,4 6,6 8,8 pen0/1/ff0000 brush0/ffffff",
        "part 0,0 20,0 20,20 pen0/1/ff0000 brush0/ffffff",
        "part 40,40 60,40 60,60 pen0/1/ff0000 brush0/ffffff",
        "text AB 20,40 h32 c0 +0 +60 +74",
        "text AB 20,40 h32 c0",
    };
    const std::vector<std::string> lines = Play(bytes, 200, 200);
    EXPECT_EQ(lines, expected);
}

TEST(EnhMetaFileTest, ClipsAreCombinedSavedAndRestored)
{
    // A region of one rectangle (10, 10)-(30, 30) in reference pixels.
    std::vector<uint8_t> region(8 + kRegionHeaderSize + 16, 0);
    // The body starts with the length of the region data and the combining mode. The region
    // follows with its own header: header size, type and number of rectangles.
    SetU32(region, 0, kRegionHeaderSize + 16);
    SetU32(region, 4, kRgnCopy);
    SetU32(region, 8, kRegionHeaderSize);
    SetU32(region, 12, 1);
    SetU32(region, 16, 1);
    // The rectangle is stored as left, top, right, bottom, so the first two words are 10 and the
    // last two 30.
    for (uint32_t i = 0; i < 4; ++i)
        SetU32(region, 40 + 4 * i, i < 2 ? 10 : 30);
    const std::vector<uint8_t> bytes = EmfBuilder(100, 100)
                                           .Add(kIntersectClipRect, {0, 0, 50, 100})
                                           .Add(kSaveDC, {})
                                           .Add(kExcludeClipRect, {10, 0, 20, 100})
                                           .Add(kRestoreDC, {0xFFFFFFFF})
                                           .AddRaw(kExtSelectClipRgn, region)
                                           .Add(kExtSelectClipRgn, {0, kRgnCopy})
                                           .Finish();
    // Excluding x from 10 to 20 splits the clip into two rectangles. The restore reports the saved
    // clip again, while the save itself prints nothing. The region copy replaces the clip, and a
    // copy without region data removes it.
    const std::vector<std::string> expected = {
        "clip 0,0,100,200", "clip 0,0,20,200 40,0,100,200", "clip 0,0,100,200", "clip 20,20,60,60", "clip none",
    };
    EXPECT_EQ(Play(bytes, 200, 200), expected);
}

TEST(EnhMetaFileTest, EachStepPlaysItsOwnRecords)
{
    const std::vector<uint8_t> bytes =
        EmfBuilder(100, 100).Add(kIntersectClipRect, {5, 5, 10, 10}).Add(kSetTextColor, {Rgb(9, 8, 7)}).Finish();
    const auto metafile = KVEnhMetaFile::FromBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(metafile);
    TextSink sink;
    // The player is driven by hand here, one record at a time, to show which step takes which
    // record.
    KVEmfInterpreter player(*metafile, sink, 0, 0, 100, 100);
    // Record 0 is the header, so the added records start at 1.
    const auto& clip = metafile->Records()[1];
    const auto& colour = metafile->Records()[2];
    // The state step declines a clip record and leaves the region unset; only the clip step takes
    // it.
    EXPECT_FALSE(player.StateStep(clip));
    EXPECT_FALSE(player.ClipRegion());
    EXPECT_TRUE(player.ClipStep(clip));
    ASSERT_TRUE(player.ClipRegion());
    EXPECT_TRUE(player.ClipRegion()->Contains(7, 7));
    // The right edge does not belong to the region: a clip from 5 to 10 ends before x = 10.
    EXPECT_FALSE(player.ClipRegion()->Contains(10, 7));
    EXPECT_FALSE(player.ClipStep(colour));
    // The general step takes the colour record that the clip step has just declined, and the
    // change shows in the state.
    EXPECT_TRUE(player.Step(colour));
    EXPECT_EQ(player.State().textColour, Rgb(9, 8, 7));
    EXPECT_FALSE(player.Step(metafile->Records().back())); // end of file: nothing to play
}

TEST(EmfRegionTest, CombinesAndStaysBounded)
{
    KVEmfRegion region(KVEmfRect{0, 0, 10, 10});
    // Leaves a hole from 3 to 6 in the middle of the square, so (4, 4) is out while (2, 4) beside
    // it remains.
    EXPECT_TRUE(region.Subtract(KVEmfRegion(KVEmfRect{3, 3, 6, 6})));
    EXPECT_FALSE(region.Contains(4, 4));
    EXPECT_TRUE(region.Contains(2, 4));
    // This strip fills part of the hole again and also reaches beyond the first square, to x = 20.
    EXPECT_TRUE(region.Unite(KVEmfRegion(KVEmfRect{4, 4, 20, 5})));
    EXPECT_TRUE(region.Contains(4, 4));
    EXPECT_TRUE(region.Contains(15, 4));
    // The corner is already inside, so the exclusive combination takes it out.
    EXPECT_TRUE(region.Xor(KVEmfRegion(KVEmfRect{0, 0, 1, 1})));
    EXPECT_FALSE(region.Contains(0, 0));
    EXPECT_TRUE(region.Intersect(KVEmfRegion(KVEmfRect{0, 0, 3, 3})));
    EXPECT_TRUE(region.Contains(2, 2));
    EXPECT_FALSE(region.Contains(3, 2));

    // A comb of exclusions beyond the limit leaves the region as it was.
    KVEmfRegion comb(KVEmfRect{0, 0, 100000, 10});
    bool refused = false;
    // Each pass cuts one column at an odd x and leaves the even ones standing apart, so the number
    // of rectangles grows until Subtract refuses.
    for (int x = 1; x < 100000 && !refused; x += 2)
        refused = !comb.Subtract(KVEmfRegion(KVEmfRect{x, 0, x + 1, 10}));
    EXPECT_TRUE(refused);
    EXPECT_LE(comb.Rects().size(), KVEmfRegion::kMaxRects);
    // The column at x = 0 is never cut, so it must still be there after the refused step.
    EXPECT_TRUE(comb.Contains(0, 5));
}

} // namespace
