// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/PositionMarker.h"
#include "base/RVPStr.h"

#include <gtest/gtest.h>

#include <string>

using namespace PositionMarker;

TEST(PositionMarker, EncodingRoundTrips)
{
    // Each half stores seven bits of the number plus one, the low half first, so neither unit is
    // zero. For 128 the halves are 0 and 1, stored as 1 and 2. A half of 127 would give 0x80 and
    // is stored as 0xFF80, as 255 shows in its low unit.
    struct {
        int n;
        char16_t lo, hi;
    } const cases[] = {{1, 2, 1}, {127, 0xFF80, 1}, {128, 1, 2}, {255, 0xFF80, 2}, {16383, 0xFF80, 0xFF80}};
    for (const auto& c : cases) {
        RVPStr text;
        Append(text, c.n);
        ASSERT_EQ(text.Length(), 3u);
        EXPECT_EQ(text.Buffer()[0], kMarkerUnit);
        EXPECT_EQ(text.Buffer()[1], c.lo) << c.n;
        EXPECT_EQ(text.Buffer()[2], c.hi) << c.n;
        EXPECT_EQ(Decode(text.Buffer()), c.n);
    }
}

// Markers 128 to 255 hold the units 1 and 2, which a search for a single
// U+0001 or U+0002 would take for a marker start or a fraction bar.
TEST(PositionMarker, ReaderStepsOverWholeMarkers)
{
    RVPStr text;
    Append(text, 128); // 01 01 02
    text.AppendChar(u'x');
    Append(text, 200);
    text.AppendChar(kBarUnit);
    Append(text, 256); // 01 01 03
    text.AppendChar(u' ');
    const int length = static_cast<int>(text.Length());
    const char16_t* units = text.Buffer();

    Item item = ReadItem(units, length, 0);
    EXPECT_EQ(item.kind, Item::Kind::Marker);
    EXPECT_EQ(item.marker, 128);
    item = ReadItem(units, length, item.next);
    EXPECT_EQ(item.kind, Item::Kind::Char);
    EXPECT_EQ(item.ch, u'x');
    item = ReadItem(units, length, item.next);
    // Marker 200, the bar unit and marker 256 come back as one item of seven units, from index 4
    // to 10, so the next read starts at the blank.
    EXPECT_EQ(item.kind, Item::Kind::Bar);
    EXPECT_EQ(item.marker, 200);
    EXPECT_EQ(item.barEnd, 256);
    item = ReadItem(units, length, item.next);
    EXPECT_EQ(item.ch, u' ');
    EXPECT_EQ(item.next, length);

    EXPECT_EQ(SkipMarkersAndBlanks(units, length, 0), 3);
    EXPECT_EQ(SkipMarkersAndBlanks(units, length, 4), 7); // the bar unit is not skipped
    EXPECT_EQ(SkipMarkersAndBlanks(units, length, 8), length);
}

TEST(PositionMarker, MarkerCutShortEndsTheText)
{
    // The length passed is 3, so the marker at index 1 lacks its third unit. The reader still
    // moves on to the end, which lets a reading loop finish, while the skipping function stays
    // where it was.
    const char16_t cut[] = {u'a', kMarkerUnit, 5, 0};
    const Item item = ReadItem(cut, 3, 1);
    EXPECT_EQ(item.kind, Item::Kind::Marker);
    EXPECT_EQ(item.next, 3);
    EXPECT_EQ(SkipMarkersAndBlanks(cut, 3, 1), 1);
}
