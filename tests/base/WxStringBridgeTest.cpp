// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RVPStr.h"

#include <gtest/gtest.h>
#include <wx/string.h>

namespace {

TEST(WxStringBridgeTest, RoundTripWithSurrogatePairs)
{
    // Six characters in eight UTF-16 units: the two beyond U+FFFF take a surrogate pair each, so
    // the indexes 3 and 5 below count characters, not units.
    const char16_t* text = u"x\u00e4\u20ac\U0001D400y\U0001F600";
    const wxString wx = ToWxString(text);
    // Two characters beyond U+FFFF: each is one wxString character.
    EXPECT_EQ(wx.length(), 6u);
    EXPECT_EQ(static_cast<uint32_t>(wx[3].GetValue()), 0x1D400u);
    EXPECT_EQ(static_cast<uint32_t>(wx[5].GetValue()), 0x1F600u);
    EXPECT_EQ(FromWxString(wx), text);
    EXPECT_EQ(ToWxString(RVPStr(text)), wx);
    EXPECT_EQ(wx.utf8_string(), "x\xc3\xa4\xe2\x82\xac\xf0\x9d\x90\x80y\xf0\x9f\x98\x80");
}

TEST(WxStringBridgeTest, BrokenSurrogatesAndEmpty)
{
    // A high surrogate before a plain letter, and a low one after a letter: each unpaired unit
    // becomes one U+FFFD, and the letters stay.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    const wxString wx = ToWxString(lone);
    EXPECT_EQ(wx, wxString(L"a\uFFFDb\uFFFD"));
    EXPECT_TRUE(ToWxString(static_cast<const char16_t*>(nullptr)).empty());
    EXPECT_EQ(FromWxString(wxString()).Length(), 0u);
    EXPECT_EQ(FromWxString(wxString::FromUTF8("\xc3\xa4")), u"\u00e4");
}

} // namespace
