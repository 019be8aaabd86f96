// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/FractionLayout.h"
#include "base/RVPStr.h"

#include <gtest/gtest.h>

#include <string>

// Checks two steps of laying out a stacked fraction, each on hand-made input without a formula or
// measurer: swapping a denominator-first display text into reading order, and centring the
// narrower part by shifting its marker positions.
TEST(FractionLayout, PutNumeratorFirstKeepsTheTextBefore)
{
    struct {
        const char16_t* laidOut;
        // Ends are exclusive: in the first case DD fills units 2 and 3, the bar is unit 4, and the
        // numerator runs from 5 to the end of the text.
        int denStart, denEnd, numStart;
        const char16_t* reads;
    } const cases[] = {
        {u"x+DD|NNN", 2, 4, 5, u"x+NNN|DD"},
        {u"D|N", 0, 1, 2, u"N|D"},
        {u"ab|N", 2, 2, 3, u"abN|"}, // an empty denominator
        {u"DD|", 0, 2, 3, u"|DD"}, // an empty numerator
    };
    for (const auto& c : cases) {
        RVPStr display(c.laidOut);
        FractionLayout::PutNumeratorFirst(display, c.denStart, c.denEnd, c.numStart);
        EXPECT_EQ(display.View(), std::u16string_view(c.reads)) << c.denStart << " " << c.numStart;
    }
}

TEST(FractionLayout, NarrowerPartIsMovedByHalfTheDifference)
{
    struct {
        int numWidth, denWidth;
        long numX, denX; // where marker 1 (numerator) and marker 2 (denominator) end up
        int width;
    } const cases[] = {
        {40, 10, 100, 115, 40},
        {10, 40, 115, 100, 40},
        {10, 15, 102, 100, 15}, // rounded down
        {20, 20, 100, 100, 20},
    };
    for (const auto& c : cases) {
        LongArrObj markerX;
        // Both parts start at the same x, so a changed position is purely the centring shift:
        // widths 10 and 15 give 5 / 2 = 2, hence 102.
        markerX.SetAt(1, 100);
        markerX.SetAt(2, 100);
        markerX.SetAt(3, 7); // outside both parts
        const int width = FractionLayout::CentreNarrowerPart(markerX, {c.numWidth, 1, 1}, {c.denWidth, 2, 2});
        // The wider part sets the fraction's width.
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(markerX.GetAt(1), c.numX) << c.numWidth << "/" << c.denWidth;
        EXPECT_EQ(markerX.GetAt(2), c.denX) << c.numWidth << "/" << c.denWidth;
        EXPECT_EQ(markerX.GetAt(3), 7);
    }
}
