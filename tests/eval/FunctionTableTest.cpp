// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FunctionTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int NameLength(int row)
{
    return static_cast<int>(std::u16string(FunctionTable[row].name).size());
}

} // namespace

// LookupFunctionName reads names as runs of letters up to the longest
// name: every name of rows 1-64 must be capitals only, within that length,
// and rows are sorted by name length.
TEST(FunctionTable, NamesAreShortCapitalRuns)
{
    EXPECT_EQ(NameLength(0), 0);
    for (int row = 1; row < kFirstOperatorRow; ++row) {
        const std::u16string name = FunctionTable[row].name;
        EXPECT_GE(name.size(), 1u) << "row " << row;
        EXPECT_LE(name.size(), static_cast<size_t>(kMaxFunctionNameLength)) << "row " << row;
        EXPECT_GE(NameLength(row), NameLength(row - 1)) << "row " << row;
        for (char16_t c : name)
            EXPECT_TRUE(c >= u'A' && c <= u'Z') << "row " << row;
    }
}

TEST(FunctionTable, RowsCarryTheirColumns)
{
    struct Row {
        int row;
        const char16_t* name;
        int args;
        int group;
        const char16_t* inverse;
        const char16_t* sheet;
    };
    const Row rows[] = {
        {kRowX, u"X", 0, 5, u"", u"$"},
        {kRowE, u"E", 0, 4, u"", u"exp(1)"},
        {kRowIF, u"IF", 3, 1, u"", u"if"},
        {kRowIM, u"IM", 1, 3, u"", u"imaginary"},
        {kRowRE, u"RE", 1, 3, u"", u"imreal"},
        {kRowSQR, u"SQR", 1, 1, u"SQRT", u"ERROR"},
        {kRowSINH, u"SINH", 1, 9, u"ARSINH", u"sinhyp"},
        {kRowKRTRAD, u"KRTRAD", 1, 8, u"", u"ERROR"},
        {65, u"+", 0, 7, u"", u"+"},
        {69, u"\\", 0, 7, u"", u"/"},
        {79, u">", 0, 7, u"", u">"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(std::u16string(FunctionTable[r.row].name), r.name);
        EXPECT_EQ(FunctionArgCount(r.row), r.args);
        EXPECT_EQ(FunctionGroup(r.row), r.group);
        EXPECT_EQ(std::u16string(FunctionTable[r.row].inverse), r.inverse);
        EXPECT_EQ(std::u16string(FunctionTable[r.row].spreadsheet), r.sheet);
    }
}

// Every inverse name must itself be a row whose inverse leads back (LN<->EXP
// and SQT->SQR->SQRT->SQR are the exceptions of the square-root family).
TEST(FunctionTable, InverseNamesNameRows)
{
    for (int row = 1; row < kFunctionTableRows; ++row) {
        const std::u16string inverse = FunctionTable[row].inverse;
        if (inverse.empty())
            continue;
        int found = 0;
        for (int other = 1; other < kFirstOperatorRow; ++other)
            if (inverse == FunctionTable[other].name)
                found = other;
        EXPECT_NE(found, 0) << "row " << row;
    }
}
