// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchArrObj.h"

#include <gtest/gtest.h>

TEST(BruchType, NewLineIsUntypesetWithLineExtents)
{
    const BruchType line;
    EXPECT_TRUE(line.HasError);
    EXPECT_FALSE(line.IsTextLine);
    EXPECT_FALSE(line.Changed);
    EXPECT_EQ(line.ErrorPos, 0);
    EXPECT_EQ(line.LevelsAbove.size(), 2u);
    EXPECT_EQ(line.LevelsBelow.GetAt(1), 0);
    EXPECT_TRUE(line.RowLevel.empty());
    EXPECT_TRUE(line.DisplayText.IsEmpty());
}

TEST(BruchArrObj, ChangedFlagsFollowTheBitVector)
{
    BruchArrObj lines;
    for (int i = 0; i < 5; ++i)
        lines.Add(); // sentinel and lines 1..4
    lines.Goto(2);
    lines.Current().Changed = true;
    lines.Goto(4);
    lines.Current().Changed = true;

    // Bits for lines 2 and 3; line 4 lies past the vector and keeps its flag.
    lines.SetChangedFlags(false, {false, false, true, true});
    EXPECT_FALSE(lines.IsChanged(2));
    EXPECT_FALSE(lines.IsChanged(3));
    EXPECT_TRUE(lines.IsChanged(4));
    EXPECT_EQ(lines.Index(), 4);

    lines.SetChangedFlags(true, {true, true, false, false, false});
    EXPECT_FALSE(lines.IsChanged(0)); // the sentinel is never touched
    EXPECT_TRUE(lines.IsChanged(1));
    EXPECT_FALSE(lines.IsChanged(2));
}
