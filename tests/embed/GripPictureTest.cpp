// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmbedTestSupport.h"

#include "embed/GripBitmapControl.h"
#include "embed/GripMetafileControl.h"
#include "platform/KVLittleEndian.h"
#include "platform/KVMetafileDC.h"
#include "platform/KVMetafileDataObject.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <string>
#include <vector>

namespace {

// 120 x 80: blue left half, green right half.
std::shared_ptr<const KVEnhMetaFile> TwoColourMetafile()
{
    KVMetafileDC dc(120, 80);
    // Without a pen the rectangles have no outline, and the two colours meet exactly at x = 60.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(0, 0, 60, 80);
    dc.SetBrush(*wxGREEN_BRUSH);
    dc.DrawRectangle(60, 0, 60, 80);
    // Ends the recording and hands over the finished metafile.
    return dc.Close();
}

// 10 x 10, 8 bits: colour 1 (red) on the left five columns, 2 (white) right.
std::vector<uint8_t> EightBitDib()
{
    using namespace KVLittleEndian;
    std::vector<uint8_t> out;
    // Header size of 40 bytes, then width and height.
    for (uint32_t v : {40u, 10u, 10u})
        PutU32(out, v);
    // One plane, 8 bits per pixel.
    PutU16(out, 1);
    PutU16(out, 8);
    // Uncompressed, with 120 bytes of pixels. The zero count of used colours means a full palette
    // of 256 entries.
    for (uint32_t v : {0u, 120u, 0u, 0u, 0u, 0u})
        PutU32(out, v);
    // Little-endian order stores 0xFF0000 as the bytes 00 00 FF 00, which a palette entry reads as
    // blue, green, red and a reserved byte: pure red.
    for (int i = 0; i < 256; ++i)
        PutU32(out, i == 1 ? 0xFF0000 : i == 2 ? 0xFFFFFF : 0);
    // Rows are padded to a multiple of four bytes, so 10 pixels take 12 bytes and ten rows take
    // 120.
    for (int row = 0; row < 10; ++row)
        for (int x = 0; x < 12; ++x)
            out.push_back(x < 5 ? 1 : x < 10 ? 2 : 0);
    return out;
}

using GripPictureTest = EmbedFixture;

TEST_F(GripPictureTest, MetafileControlSizesAndDrawsItsPicture)
{
    const auto metafile = TwoColourMetafile();
    ASSERT_TRUE(metafile);
    auto* fromHandle = new GripMetafileControl;
    // The size of 30 x 30 passed here gives way to the metafile's own 120 x 80, while the position
    // is kept.
    fromHandle->Create(m_Host, 4001, metafile, wxPoint(10, 10), wxSize(30, 30));
    EXPECT_EQ(fromHandle->GetSize(), wxSize(120, 80));
    EXPECT_EQ(fromHandle->GetPosition(), wxPoint(10, 10));
    EXPECT_DOUBLE_EQ(fromHandle->GetAspectRatio(), 1.5);
    EXPECT_EQ(fromHandle->GetPictureType(), "EnhMetaFile");

    const std::vector<uint8_t>& bytes = metafile->Bytes();
    auto* fromData = new GripMetafileControl;
    // Built from stored bytes, the control keeps the size it is given.
    fromData->CreateFromData(m_Host, 4002, bytes.data(), bytes.size(), wxPoint(200, 10), wxSize(240, 160));
    EXPECT_EQ(fromData->GetSize(), wxSize(240, 160));
    // The stored bytes come back unchanged.
    ASSERT_EQ(fromData->GetDataSize(), bytes.size());
    std::vector<uint8_t> copy(bytes.size());
    EXPECT_EQ(fromData->GetData(copy.data(), copy.size()), bytes.size());
    EXPECT_EQ(copy, bytes);
    // A short buffer receives as much as fits. The bitmap control further down instead writes
    // nothing.
    EXPECT_EQ(fromData->GetData(copy.data(), 10), 10u);

    // At 240 x 160 the colours meet at x = 120, so x = 60 and x = 180 lie in the middle of each
    // half.
    const wxImage painted = Paint(fromData);
    EXPECT_EQ(painted.GetBlue(60, 80), 255);
    EXPECT_EQ(painted.GetRed(60, 80), 0);
    EXPECT_EQ(painted.GetGreen(180, 80), 255);
    EXPECT_EQ(painted.GetBlue(180, 80), 0);

    // Revert goes back to the picture's natural size.
    EXPECT_TRUE(Command(fromData, wxID_REVERT));
    EXPECT_EQ(fromData->GetClientSize(), wxSize(120, 80));

    // Stored as a picture when metafiles are converted: drawn at its natural size.
    const wxImage rendered = fromData->RenderToBitmap().ConvertToImage();
    EXPECT_EQ(rendered.GetSize(), wxSize(120, 80));
    EXPECT_EQ(rendered.GetGreen(100, 40), 255);
}

TEST_F(GripPictureTest, BadMetafileBytesGiveNoMetafile)
{
    std::vector<uint8_t> bytes = TwoColourMetafile()->Bytes();
    std::vector<uint8_t> badSignature = bytes;
    // The signature field of an enhanced metafile header starts at byte 40.
    badSignature[40] = 'X';
    std::vector<uint8_t> badRecord = bytes;
    KVLittleEndian::SetU32(badRecord, 112, 0x7FFFFFF0); // size of the first record after the header
    // The entries point into the vectors above, which must stay unchanged and alive until the loop
    // ends. The last entry pairs a null pointer with a count of 500, so the count alone must not
    // lead to a read.
    const struct {
        const char* what;
        const uint8_t* data;
        size_t count;
    } cases[] = {
        {"truncated", bytes.data(), bytes.size() - 4},
        {"count larger than said", bytes.data(), 20},
        {"signature", badSignature.data(), badSignature.size()},
        {"record size", badRecord.data(), badRecord.size()},
        {"no bytes", nullptr, 500},
    };
    // Bad bytes still give a working control of the requested size, only without a picture: no
    // metafile, (-1, -1) as original size, aspect 0 and no data.
    for (const auto& c : cases) {
        auto* control = new GripMetafileControl;
        control->CreateFromData(m_Host, 4001, c.data, c.count, wxPoint(0, 0), wxSize(50, 40));
        EXPECT_FALSE(control->GetMetafile()) << c.what;
        EXPECT_EQ(control->GetOriginalSize(), wxSize(-1, -1)) << c.what;
        EXPECT_EQ(control->GetAspectRatio(), 0.0) << c.what;
        EXPECT_EQ(control->GetDataSize(), 0u) << c.what;
        const wxImage painted = Paint(control);
        EXPECT_EQ(painted.GetRed(20, 20), 255) << c.what; // nothing drawn
        // With no natural size to return to, Revert must leave the control as it is instead of
        // applying (-1, -1).
        Command(control, wxID_REVERT);
        EXPECT_EQ(control->GetClientSize(), wxSize(50, 40)) << c.what;
        // Each round reuses the id 4001, so the control goes before the next one is made.
        control->Destroy();
    }
}

TEST_F(GripPictureTest, ClaimedHugeFrameIsDrawnScaledDown)
{
    // A stored metafile whose header claims a frame far wider than any bitmap.
    std::vector<uint8_t> bytes = TwoColourMetafile()->Bytes();
    // Byte 32 holds the right edge of the frame in the header. The records stay intact, so the
    // metafile still loads.
    KVLittleEndian::SetU32(bytes, 32, 0x7FFFFFFF);
    auto* control = new GripMetafileControl;
    control->CreateFromData(m_Host, 4001, bytes.data(), bytes.size(), wxPoint(0, 0), wxSize(120, 80));
    ASSERT_TRUE(control->GetMetafile());
    EXPECT_GT(control->GetOriginalSize().x, 1000000);
    const wxBitmap rendered = control->RenderToBitmap();
    ASSERT_TRUE(rendered.IsOk());
    // The width is limited, and scaling the height by the same factor could bring it to 0, which
    // is no bitmap size. It has to stay at least 1.
    EXPECT_LE(rendered.GetWidth(), 16384);
    EXPECT_GE(rendered.GetHeight(), 1);
    EXPECT_TRUE(Command(control, wxID_COPY));
    const auto copied = KVMetafileDataObject::FromClipboard();
    ASSERT_TRUE(copied);
    // Copying passes on the stored bytes, not the scaled-down rendering, so the claimed frame
    // survives too.
    EXPECT_EQ(copied->Bytes(), bytes);
}

TEST_F(GripPictureTest, BitmapFromPackedBytesKeepsItsForm)
{
    const std::vector<uint8_t> dib = EightBitDib();
    auto* control = new GripBitmapControl;
    control->CreateFromDib(m_Host, 4001, dib.data(), dib.size(), wxPoint(0, 0), wxSize(40, 40));
    EXPECT_FALSE(control->IsPlaceholder());
    EXPECT_EQ(control->GetOriginalSize(), wxSize(10, 10));
    EXPECT_EQ(control->GetPictureType(), "Dib");
    // 40 bytes of header, 256 * 4 = 1024 of palette and 12 * 10 = 120 of rows.
    ASSERT_EQ(control->GetDataSize(), 40u + 1024 + 120);
    std::vector<uint8_t> out(control->GetDataSize());
    EXPECT_EQ(control->GetData(out.data(), out.size()), out.size());
    EXPECT_EQ(out, dib);
    EXPECT_EQ(control->GetData(out.data(), out.size() - 1), 0u); // too small: nothing written

    // Each source pixel covers 4 x 4 here, so x = 5 falls in column 1 (red) and x = 35 in column 8
    // (white). Red is 255 in both, and green tells them apart.
    const wxImage painted = Paint(control); // stretched to 40 x 40
    EXPECT_EQ(painted.GetRed(5, 20), 255);
    EXPECT_EQ(painted.GetGreen(5, 20), 0);
    EXPECT_EQ(painted.GetGreen(35, 20), 255);

    // A bitmap made here is written as 24-bit rows.
    auto* plain = new GripBitmapControl;
    plain->Create(m_Host, 4002, wxBitmap(wxImage(10, 10)), wxPoint(0, 0), wxSize(10, 10));
    // 10 * 3 = 30 bytes per row, padded to 32, times ten rows is 320. At 24 bits there is no
    // palette.
    EXPECT_EQ(plain->GetDataSize(), 40u + 320);
}

TEST_F(GripPictureTest, BadPackedBytesGiveAPlaceholder)
{
    std::vector<uint8_t> dib = EightBitDib();
    std::vector<uint8_t> hugeWidth = dib;
    // Byte 4 holds the width. A row length computed from it in 32 bits would overflow, so the size
    // check has to cope with that.
    KVLittleEndian::SetU32(hugeWidth, 4, 0x7FFFFFFF);
    const struct {
        const char* what;
        const uint8_t* data;
        size_t count;
    } cases[] = {
        {"rows cut", dib.data(), dib.size() - 1},
        {"header only", dib.data(), 40},
        {"huge width", hugeWidth.data(), hugeWidth.size()},
        {"nothing", nullptr, 1000},
    };
    // Every bad input ends in the same 16 x 16 placeholder, and painting it must work as well.
    for (const auto& c : cases) {
        auto* control = new GripBitmapControl;
        control->CreateFromDib(m_Host, 4001, c.data, c.count, wxPoint(0, 0), wxSize(40, 40));
        EXPECT_TRUE(control->IsPlaceholder()) << c.what;
        EXPECT_EQ(control->GetOriginalSize(), wxSize(16, 16)) << c.what;
        Paint(control);
        control->Destroy();
    }
}

TEST_F(GripPictureTest, CornerDragKeepsTheBitmapsRatio)
{
    auto* control = new GripBitmapControl;
    control->Create(m_Host, 4001, wxBitmap(wxImage(100, 50)), wxPoint(50, 50), wxSize(100, 50));
    EXPECT_DOUBLE_EQ(control->GetAspectRatio(), 2.0);
    Mouse(control, wxEVT_LEFT_DOWN, 50, 25, true);
    Mouse(control, wxEVT_LEFT_UP, 50, 25, false);
    // Bottom-right handle (95, 45) dragged by (60, 0): 160 wide, so 80 high.
    Mouse(control, wxEVT_LEFT_DOWN, 95, 45, true);
    // The drag asks for 160 x 50, and the ratio of 2 raises the height to 160 / 2 = 80.
    Mouse(control, wxEVT_MOTION, 155, 45, true);
    Mouse(control, wxEVT_LEFT_UP, 155, 45, false);
    EXPECT_EQ(control->GetRect(), wxRect(50, 50, 160, 80));
}

TEST_F(GripPictureTest, XpmTextRoundTrips)
{
    wxImage image(4, 3);
    image.SetRGB(wxRect(0, 0, 4, 3), 10, 200, 30);
    // One pixel differs from the rest, so the text needs two colours and a mix-up of positions
    // would show.
    image.SetRGB(1, 1, 250, 0, 0);
    const std::string xpm = GripPictureControl::ImageToXpm(image);
    ASSERT_FALSE(xpm.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(xpm.rfind("/* XPM */", 0), 0u);
    const wxImage back = GripPictureControl::ImageFromXpm(xpm);
    ASSERT_TRUE(back.IsOk());
    EXPECT_EQ(back.GetSize(), wxSize(4, 3));
    EXPECT_EQ(back.GetRed(1, 1), 250);
    EXPECT_EQ(back.GetGreen(0, 0), 200);
    // The header promises 99 x 99 pixels and 9 colours, but no colour or pixel lines follow. The
    // reader must give an invalid image instead of running past the end.
    EXPECT_FALSE(GripPictureControl::ImageFromXpm("/* XPM */ static char* x[] = {\"99 99 9 1\"};").IsOk());
    EXPECT_FALSE(GripPictureControl::ImageFromXpm("").IsOk());
}

TEST_F(GripPictureTest, CutPutsThePictureOnTheClipboardThenDeletes)
{
    auto* control = new GripMetafileControl;
    control->Create(m_Host, 4005, TwoColourMetafile(), wxPoint(0, 0), wxSize(10, 10));
    Settle();
    EXPECT_TRUE(Command(control, wxID_CUT));
    // The cut has already filled the clipboard, but the control lives until the event loop runs.
    EXPECT_EQ(m_Host->FindWindow(4005), control);
    Settle();
    EXPECT_EQ(m_Host->FindWindow(4005), nullptr);
    EXPECT_EQ(CountNotices(wxEVT_GRIP_DESTROYED, 4005), 1);
    // Read after the control is gone, so the clipboard data must not depend on it.
    const auto pasted = KVMetafileDataObject::FromClipboard();
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Bytes(), TwoColourMetafile()->Bytes());
    wxClipboardLocker lock;
    // A bitmap is offered beside the metafile, for programs that cannot paste the latter.
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
}

} // namespace
