// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDaten.h"
#include "document/KVElementNumbers.h"

#include <gtest/gtest.h>

#include <string>

// Pins the values a new document starts with, what its two resets keep, and how numbered element
// names select list entries. ElementNumber turns a name into an index or -1, and GotoElement
// extends a list up to that index within a bound and a budget shared by the calls.
TEST(KVDatenTest, NewDocumentIsEmpty)
{
    KVDaten data;
    EXPECT_EQ(data.m_FunctionList->Count(), 1);
    EXPECT_TRUE(data.m_FunctionList->Current().m_expression.IsEmpty());
    ASSERT_EQ(data.m_SolveTemplates.Count(), 1);
    EXPECT_EQ(data.m_SolveTemplates.Current().m_Append, 25);
    EXPECT_EQ(data.m_PictureList->Count(), 0);
    EXPECT_EQ(data.m_EquationsList->Count(), 0);
    EXPECT_EQ(std::u16string(data.m_EditorFont.m_face.Text()), u"Times New Roman");
    EXPECT_EQ(data.m_EditorFont.m_size, 12);
    EXPECT_EQ(data.m_EditorFlags, 0x12u);
    EXPECT_EQ(data.m_SelStart, 1u);
    EXPECT_EQ(data.m_Zoom, 100);
    EXPECT_EQ(data.m_Approx.m_NumPts, 10);
}

TEST(KVDatenTest, ResetKeepsWindowsAndFlagsButResetToNewDoesNot)
{
    KVDaten data;
    data.m_EditorFlags = 0x04;
    data.m_PictureList->Add();
    data.m_Submodules.Add();
    data.m_FunctionList->Add();
    data.m_ResultHistory.m_Items[2] = u"x";
    data.m_ResultHistory.m_Count = 3;

    data.Reset();
    // Reset adds the default flags to those set: 0x04 | 0x12 = 0x16. ResetToNew below gives the
    // plain 0x12.
    EXPECT_EQ(data.m_EditorFlags, 0x16u);
    EXPECT_EQ(data.m_PictureList->Count(), 1);
    EXPECT_EQ(data.m_Submodules.Count(), 1);
    EXPECT_EQ(data.m_FunctionList->Count(), 1);
    EXPECT_EQ(data.m_ResultHistory.m_Count, 0u);
    EXPECT_EQ(data.m_ResultHistory.m_Items[2], u"x"); // no longer an entry, but kept

    data.ResetToNew();
    EXPECT_EQ(data.m_EditorFlags, 0x12u);
    EXPECT_EQ(data.m_PictureList->Count(), 0);
    EXPECT_EQ(data.m_Submodules.Count(), 0);
    EXPECT_TRUE(data.m_ResultHistory.m_Items[2].IsEmpty());
}

TEST(KVElementNumbersTest, NumbersAfterThePrefix)
{
    struct Case {
        const char16_t* name;
        int expected;
    };
    // The prefix length 7 skips "Diagram". No digits, a stray character or a number beyond int,
    // such as 4000000000, gives -1; 0 is a valid number.
    const Case cases[] = {
        {u"Diagram12", 12},         {u"Diagram0", 0}, {u"Diagram10000", 10000}, {u"Diagram999999999", 999999999},
        {u"Diagram4000000000", -1}, {u"Diagram", -1}, {u"DiagramX3", -1},       {u"Diagram3x", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ElementNumber(RVPStr(c.name), 7), c.expected) << "case " << (&c - cases);
}

TEST(KVElementNumbersTest, GotoElementRespectsBoundAndBudget)
{
    ListObj<int> list;
    KVElementBudget budget;
    // The budget counts appended entries. Index 0 takes one of the five; index 5 would need five
    // more and is refused without using the budget or changing the list; index 4 takes the
    // remaining four.
    budget.Reset(5);
    EXPECT_TRUE(GotoElement(list, 0, 10, &budget));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(GotoElement(list, 11, 10, &budget)); // past the bound
    EXPECT_FALSE(GotoElement(list, 5, 10, &budget)); // would append 5, only 4 left
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(GotoElement(list, 4, 10, &budget));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Index(), 4);
    // -1 is what ElementNumber gives for a name without a number, so such an element selects no
    // entry.
    EXPECT_FALSE(GotoElement(list, -1, 10, &budget));
}
