// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up picture: its notice stays inside the picture, 10 pixels from
// the left and the right edge, broken into lines where it is too long.
#include "app/KVSplashPicture.h"
#include "resources/EmbeddedPictures.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

// The box around the pixels that differ between the two pictures.
wxRect Changed(const wxImage& before, const wxImage& after)
{
    wxRect box;
    for (int y = 0; y < before.GetHeight(); ++y)
        for (int x = 0; x < before.GetWidth(); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

TEST(SplashPicture, TheNoticeStaysInsideThePicture)
{
    const wxBitmap plain = EmbeddedPictures::Splash();
    ASSERT_TRUE(plain.IsOk());
    ASSERT_EQ(plain.GetSize(), wxSize(256, 192));
    const struct {
        wxString notice;
        int lines; // at least
    } cases[] = {
        {"Kalvora 6", 1},
        {KVSplashPicture::Notice(), 2}, // wider than the picture on one line
        {"Kalvora 6 - free software under the GNU GPL, version 3 or later, with a notice far too long for the "
         "bottom of the picture",
         4},
    };
    for (const auto& c : cases) {
        wxBitmap bitmap = EmbeddedPictures::Splash();
        KVSplashPicture::DrawNotice(bitmap, c.notice);
        const wxRect drawn = Changed(plain.ConvertToImage(), bitmap.ConvertToImage());
        const std::string what = c.notice.utf8_string();
        ASSERT_FALSE(drawn.IsEmpty()) << what;
        EXPECT_GE(drawn.GetLeft(), KVSplashPicture::kLeft) << what;
        EXPECT_LT(drawn.GetRight(), 256 - KVSplashPicture::kLeft) << what;
        EXPECT_LT(drawn.GetBottom(), 192) << what;
        if (c.lines == 1) {
            EXPECT_GE(drawn.GetTop(), KVSplashPicture::kTop) << what;
        }
        EXPECT_GE(drawn.GetHeight(), c.lines * 6) << what; // the lines stand one below the other
    }
    // The program's own picture carries the notice.
    EXPECT_FALSE(Changed(plain.ConvertToImage(), KVSplashPicture::Make().ConvertToImage()).IsEmpty());
}

} // namespace
