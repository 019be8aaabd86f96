// SPDX-License-Identifier: GPL-3.0-or-later
// Formula lines turned into the two rows of spreadsheet text.
#include "editor/KVSpreadsheetExport.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const NumListFormat kComma{u";", u",", 1};

std::string Convert(const std::vector<std::string>& lines, const NumListFormat& format = DefaultNumListFormat)
{
    RVStrListObj list;
    for (const std::string& line : lines) {
        list.Add();
        list.Current() = RVPStr(U16(line).c_str());
    }
    KVSpreadsheetExport exporter(format, list);
    RVPStr out(u"old");
    EXPECT_EQ(exporter.ConvertToSpreadsheet(out), 0);
    return U8(out);
}

struct ExportCase {
    std::vector<std::string> lines;
    const char* expected;
};

TEST(SpreadsheetExport, LinesBecomeLabelAndFormulaColumns)
{
    const ExportCase cases[] = {
        // X gets a column of its own with the formula 1.
        {{"[f] = 2*x^2 + 3"}, "[f]\tX\r\n=2*B2^2+3\t=1\r\n"},
        // A label that is not bracketed is bracketed; a letter that starts no
        // table name stays.
        {{"g(a) = a+1"}, "[g(a)]\r\n=a+1\r\n"},
        // References to earlier and later lines, ignoring case; a label that no
        // line defines becomes a column of its own.
        {{"[f] = 2*x", "[s] = [F]*2 + [g]"}, "[f]\t[s]\tX\t[g]\r\n=2*C2\t=A2*2+D2\t=1\t=1\r\n"},
        {{"[s] = [f]", "[f] = 1"}, "[s]\t[f]\r\n=B2\t=1\r\n"},
        // Of two equal labels the last one is referenced.
        {{"[a] = 1", "[a] = 2", "[b] = [a]"}, "[a]\t[a]\t[b]\r\n=1\t=2\t=B2\r\n"},
        // Numbers in mode 1, constants and functions by their spreadsheet names.
        {{"[c] = 0.5*PI"}, "[c]\r\n=500E-3*pi()\r\n"},
        {{"[z] = 0"}, "[z]\r\n= 0.0\r\n"},
        {{"[k] = 2 \"two\" + E"}, "[k]\r\n=2+exp(1)\r\n"},
        {{"[m] = 5m"}, "[m]\r\n=5E-3\r\n"},
        {{"[r] = RE(X)"}, "[r]\tX\r\n=imreal(B2)\t=1\r\n"},
        {{"[t] = sin(T)+HI"}, "[t]\tT\tHI\r\n=sin(B2)+C2\t=1\t=1\r\n"},
        // Names without a spreadsheet equivalent are marked.
        {{"[d] = DB(x)"}, "[d]\tX\r\n=?DB?(B2)\t=1\r\n"},
        // The fraction stroke divides.
        {{"[h] = a\\b"}, "[h]\r\n=a/b\r\n"},
        // A line without "=" is its own label.
        {{"2*x"}, "[2*x]\tX\r\n=2*B2\t=1\r\n"},
        // Text lines and empty lines are not exported.
        {{" a comment", "", "[a] = 1", "\t tab"}, "[a]\r\n=1\r\n"},
        {{" only text", ""}, ""},
        {{}, ""},
    };
    for (const ExportCase& c : cases)
        EXPECT_EQ(Convert(c.lines), c.expected) << c.lines.size() << " lines, first " << c.lines.front();
}

TEST(SpreadsheetExport, NumbersAreReadWithTheEditorsDecimalSeparator)
{
    EXPECT_EQ(Convert({"[c] = 0,5*PI"}, kComma), "[c]\r\n=500E-3*pi()\r\n");
    EXPECT_EQ(Convert({"[c] = ,25+1"}, kComma), "[c]\r\n=250E-3+1\r\n");
}

TEST(SpreadsheetExport, RemovedLinesLeaveTheCallersList)
{
    RVStrListObj list;
    for (const char16_t* line : {u" text", u"[a] = 1", u"", u"[b] = 2"}) {
        list.Add();
        list.Current() = line;
    }
    KVSpreadsheetExport exporter(DefaultNumListFormat, list);
    RVPStr out;
    exporter.ConvertToSpreadsheet(out);
    ASSERT_EQ(list.Count(), 2);
    list.First();
    EXPECT_EQ(list.Current(), u"[a] = 1");
    list.Next();
    EXPECT_EQ(list.Current(), u"[b] = 2");
}

TEST(SpreadsheetExport, ColumnNamesContinuePastZZ)
{
    const std::pair<int, const char16_t*> names[] = {
        {0, u"A"},     {25, u"Z"},    {26, u"AA"},     {52, u"BA"},      {701, u"ZZ"},
        {702, u"AAA"}, {703, u"AAB"}, {18277, u"ZZZ"}, {18278, u"AAAA"},
    };
    for (const auto& [column, name] : names)
        EXPECT_EQ(KVSpreadsheetExport::ColumnName(column), name) << column;

    // The 27th column is referenced as AA2.
    std::vector<std::string> lines;
    for (int i = 1; i <= 27; ++i)
        lines.push_back("[a" + std::to_string(i) + "] = 1");
    lines.push_back("[z] = [a27]");
    const std::string out = Convert(lines);
    EXPECT_NE(out.find("\t=AA2\r\n"), std::string::npos) << out;
}

} // namespace
