// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVEditModel.h"

#include <gtest/gtest.h>

TEST(EditPositions, NewModelHasOneEmptyLine)
{
    KVEditModel model;
    EXPECT_EQ(model.LineCount(), 1);
    EXPECT_TRUE(model.GetText().IsEmpty());
    EXPECT_EQ(model.GetTextLength(), 0);
    EXPECT_EQ(model.Selection().Caret(), (TextPos{0, 1}));
}
