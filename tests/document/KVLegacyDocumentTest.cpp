// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTestSupport.h"

#include "document/KVDocumentFile.h"
#include "document/KVLegacyDocument.h"
#include "document/KVLegacySections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the reading of the older, line-based document format, from the split of a single key
// line, through the reading of lines from a stream, up to complete documents with linked files.
// Short texts go through ReadLegacyText straight to ReadLegacyDocument, while the fixtures go
// through LoadDocumentFile, so that files named in them are found beside the document. The split
// is compared with a plain routine that looks at one unit after another. Entry moves the function
// list's cursor, so later uses of Current() on that list see the entry it chose.
const CpxObj& Entry(KVDaten& data, int index)
{
    data.m_FunctionList->Goto(index);
    return data.m_FunctionList->Current();
}

bool ReadLegacyText(KVDaten& data, const std::string& text)
{
    std::istringstream in(text);
    return ReadLegacyDocument(data, in);
}

// A key line split unit by unit: the key up to a blank, ":" or digit, the
// number from the first digit before a ":", the value behind the first ":"
// from there (255 for a ":" without a number, the whole line without one).
struct SplitLine {
    std::u16string key;
    // Stays 0 when the line has neither a digit nor a ":" behind the key.
    long number = 0;
    std::u16string value;
};

SplitLine SplitUnitByUnit(const std::u16string& text)
{
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    SplitLine line;
    size_t keyEnd = 0;
    while (keyEnd < text.size() && text[keyEnd] != u' ' && text[keyEnd] != u':' && !isDigit(text[keyEnd]))
        ++keyEnd;
    line.key = text.substr(0, keyEnd);
    // The key may end at a blank, but the search for the number goes on past it:
    // "Ergebnis_History# 3 :c" has the number 3.
    size_t at = keyEnd;
    while (at < text.size() && text[at] != u':' && !isDigit(text[at]))
        ++at;
    size_t colon = at;
    if (at < text.size() && text[at] != u':') {
        // The cap is applied after every digit, so 99999999999 ends as 1000000000 however many
        // digits follow.
        for (colon = at; colon < text.size() && isDigit(text[colon]); ++colon)
            line.number = std::min(1000000000L, line.number * 10 + (text[colon] - u'0'));
        // Whatever stands between the number and the ":" is passed over, so "#2x:a:b" gives the
        // number 2 and the value "a:b".
        colon = text.find(u':', colon);
    } else if (at < text.size()) {
        line.number = 255;
    }
    // The comparison also covers a search that found no ":", since npos is larger than any length.
    // "Zoom 300" thus has its whole text as value.
    line.value = colon >= text.size() ? text : text.substr(colon + 1);
    return line;
}

} // namespace

// Lines of every length to three blocks of 16 units, one or two marks (a
// blank, ":", digits, a unit beyond ASCII) at every place: split as the
// look at each unit in turn splits them, block borders wherever they fall.
TEST(KVLegacyDocumentTest, KeyLinesSplitAsUnitByUnit)
{
    // "/" and ";" come directly before "0" and directly after ":" in the character code, so a
    // range check that is off by one shows up. U+0663 is a digit in Unicode but must not count as
    // one here.
    const std::u16string marks[] = {u" ", u":", u"7", u"42", u"99999999999", u"\u0663", u"/", u";"};
    // One object is used for all the lines, so a key, number or value left over from the line
    // before would be noticed.
    LegacyKeyLine split;
    for (size_t length = 0; length <= 48; ++length) {
        std::u16string text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char16_t>(u'A' + i % 26);
        // Runs up to and including the length, so that the mark also stands behind the last unit.
        for (size_t at = 0; at <= length; ++at) {
            for (const std::u16string& mark : marks) {
                for (const std::u16string& second : {std::u16string(), std::u16string(u":"), mark}) {
                    std::u16string line = text.substr(0, at) + mark + text.substr(at);
                    // Puts the second mark three units behind the first, or at the end of the line
                    // if that comes sooner, which keeps the insertion within the text.
                    line.insert(std::min(line.size(), at + mark.size() + 3), second);
                    const SplitLine expected = SplitUnitByUnit(line);
                    split.Split(RVPStr(line.c_str()));
                    SCOPED_TRACE(testing::Message() << "length " << line.size() << " at " << at);
                    // Asserted instead of expected, so the first line that splits wrongly ends the
                    // test and does not bury its trace under thousands of others.
                    ASSERT_EQ(split.m_Key.View(), expected.key);
                    ASSERT_EQ(split.m_Number, expected.number);
                    ASSERT_EQ(split.m_Value.View(), expected.value);
                }
            }
        }
    }
}

TEST(KVLegacyDocumentTest, OlderDocumentLoadsIntoItsState)
{
    KVDaten data;
    ASSERT_EQ(LoadDocumentFile(data, FixturePath("legacy-v5.kvd")), KVLoadResult::Loaded);

    ASSERT_EQ(data.m_FunctionList->Count(), 4);
    EXPECT_EQ(Entry(data, 1).Label(), u"[f]");
    EXPECT_EQ(Entry(data, 1).ParamText(), u"([x],[y])");
    EXPECT_EQ(Entry(data, 1).m_expression, u"x+y");
    EXPECT_EQ(Entry(data, 2).Label(), u"  just a label");
    EXPECT_TRUE(Entry(data, 2).m_expression.IsEmpty());
    EXPECT_EQ(Entry(data, 3).Label(), u"[PostProc]");

    EXPECT_EQ(data.m_SinglevalueHistory.m_Count, 4u);
    EXPECT_EQ(data.m_SinglevalueHistory.m_Items[3], u"abc");
    // The count is one more than the highest slot in use: item 3 makes it 4, although item 2
    // before it is empty.
    EXPECT_TRUE(data.m_SinglevalueHistory.m_Items[2].IsEmpty());
    EXPECT_EQ(data.m_EditorFont.m_size, 16); // version 5: not scaled
    EXPECT_EQ(data.m_EditorFlags, KVDaten::kBrackets | KVDaten::kMarkLabels);
    EXPECT_EQ(data.m_Zoom, 150);
    EXPECT_EQ(data.m_Approx.m_XStr[1], u"1.5");
    EXPECT_EQ(data.m_Approx.m_ParamStr, u"5us and 5\u00B5s"); // the first micro sign only

    ASSERT_EQ(data.m_SolveTemplates.Count(), 2);
    // Template 0 is the unnamed one, so the first named template is at 1.
    data.m_SolveTemplates.Goto(1);
    const AuflVorlageStruct& named = data.m_SolveTemplates.Current();
    EXPECT_EQ(named.m_Name, u"tmpl");
    EXPECT_EQ(named.m_ErgStr, u"z");
    ASSERT_EQ(named.m_ParamList.Count(), 2);
    EXPECT_EQ(*named.m_ParamList.begin(), u"p1");

    ASSERT_EQ(data.m_EquationsList->Count(), 1);
    EXPECT_EQ(data.m_EquationsList->Current().m_Text, u"a = 1\r\nb");
    EXPECT_EQ(data.m_EquationsList->Current().m_Font.m_size, 14);

    ASSERT_EQ(data.m_PictureList->Count(), 2); // "[Picture #]:1" is the second record
    data.m_PictureList->Goto(1);
    EXPECT_EQ(data.m_PictureList->Current().m_Type, u"Dib");
    // The data opens with a line feed and contains a zero byte, so it has to be read as a block of
    // known size and not as a line of text.
    EXPECT_EQ(data.m_PictureList->Current().m_Data, std::string("\n\x00\xffZ", 4));
    EXPECT_EQ(data.m_PictureList->Current().m_WinWidth, 30);
}

TEST(KVLegacyDocumentTest, FunctionFileNamedByTheDocumentReplacesTheLines)
{
    KVDaten data;
    ASSERT_EQ(LoadDocumentFile(data, FixturePath("legacy-funcfile.kvd")), KVLoadResult::Loaded);
    ASSERT_EQ(data.m_FunctionList->Count(), 3);
    EXPECT_TRUE(Entry(data, 1).Label().IsEmpty());
    EXPECT_EQ(Entry(data, 1).m_expression, u"sin(x)");
    EXPECT_EQ(Entry(data, 2).Label(), u"g"); // no brackets added
    EXPECT_EQ(Entry(data, 2).m_expression, u"2*x");
    // The named file replaces the function lines only; the document's own settings are still read.
    EXPECT_EQ(data.m_Zoom, 120);
}

TEST(KVLegacyDocumentTest, KeyLines)
{
    struct Case {
        const char* text;
        // A plain function pointer is enough, as the checks capture nothing and work on the
        // document they are given.
        void (*check)(KVDaten&);
    };
    // Font sizes of version 4 are scaled, 16 becoming 12, while version 5 keeps them. Stored
    // function numbers count from 0 and the list has its leading entry, so "Funktion_#0" is entry
    // 1.
    const Case cases[] = {
        {"X V 4\nEditor_Fontsize:16\n", [](KVDaten& d) { EXPECT_EQ(d.m_EditorFont.m_size, 12); }},
        {"X V 5\nFunktion_#0:sin(x)\n", [](KVDaten& d) { EXPECT_EQ(Entry(d, 1).m_expression, u"sin(x)"); }},
        {"X V 5\nFunktion_#:x\n",
         [](KVDaten& d) {
             // A ":" without a number counts as 255, so the line goes to entry 255 + 1 = 256, and
             // the leading entry makes the count 257.
             ASSERT_EQ(d.m_FunctionList->Count(), 257);
             EXPECT_EQ(Entry(d, 256).m_expression, u"x");
         }},
        {"X V 5\nFunktion_#4000000000:x\n", [](KVDaten& d) { EXPECT_EQ(d.m_FunctionList->Count(), 1); }},
        {"X V 5\n[Equations #]:0\nEquations_Fontsize:9\n",
         [](KVDaten& d) { EXPECT_EQ(d.m_EquationsList->Count(), 0); }},
        {"X V 5\nFunktions_Anz:2000000000\nf = 1\n",
         [](KVDaten& d) {
             // The announced count does not size the list: one line follows, so there are entry 0
             // and entry 1.
             ASSERT_EQ(d.m_FunctionList->Count(), 2);
             EXPECT_EQ(Entry(d, 1).Label(), u"[f]");
         }},
        {"X V 5\n[Picture #]:0\nPicture_Size:-5\nPicture_Data\nZoom:50\n",
         [](KVDaten& d) {
             EXPECT_FALSE(d.m_PictureList->Current().HasData());
             EXPECT_EQ(d.m_Zoom, 50); // the line after it is read as a line
         }},
        {"X V 4\nAnzahl_Punkte:50\nXMin_#:-3\nXMin_#2:9\nYEin_#1:V\nLabel_Title#1:hello\nLabel_XOffs#7:4\n",
         [](KVDaten& d) {
             // Version 4 needs no "[Diagramm #]" line: the keys themselves bring the diagram into
             // being. The next case shows that in version 5 the same key alone makes none.
             ASSERT_EQ(d.m_DiagramList->Count(), 1);
             const DiagDataObj& diagram = d.m_DiagramList->Current();
             EXPECT_EQ(diagram.m_Points, 50u);
             // The line without a number sets the first axis, and the 9 given under number 2 does
             // not replace it.
             EXPECT_EQ(diagram.m_Plot0.m_XAxes[0].m_Min, -3.0);
             EXPECT_EQ(std::u16string(diagram.m_Plot1.m_YAxes[0].m_Unit.Text()), u"V");
             ASSERT_EQ(diagram.m_Labels.Count(), 1);
             EXPECT_EQ(diagram.m_Labels.Current().m_Label, u"hello");
             // The 7 in "Label_XOffs#7" creates no further labels: the count stays 1 and the
             // offset goes to the label that is there.
             EXPECT_EQ(diagram.m_Labels.Current().m_XOffs, 4);
         }},
        {"X V 5\nAnzahl_Punkte:50\n", [](KVDaten& d) { EXPECT_EQ(d.m_DiagramList->Count(), 0); }},
        {"X V 5\n[Diagramm #]:1\nPostProc_Term:y+1\nFunktions_Anz:1\n[PostProc] = y*2\n",
         [](KVDaten& d) {
             ASSERT_EQ(d.m_DiagramList->Count(), 2);
             // The "[PostProc]" function line supplies the term of the first diagram, while the
             // second, opened by "[Diagramm #]:1", keeps the one from its own key line.
             EXPECT_EQ(std::u16string(d.m_DiagramList->begin()->m_PostProcTerm.Text()), u"y*2");
             EXPECT_EQ(std::u16string(std::next(d.m_DiagramList->begin())->m_PostProcTerm.Text()), u"y+1");
         }},
        {"X V 5\n[Picture #]:0\nPicture_Size:1000000\nPicture_Data\nabc",
         [](KVDaten& d) { EXPECT_EQ(d.m_PictureList->Current().m_Data, "abc"); }},
        // A key text may be cut short: the first key it begins names it.
        {"X V 5\nZo:70\nEditor_Fontsiz:9\n",
         [](KVDaten& d) {
             EXPECT_EQ(d.m_Zoom, 70);
             EXPECT_EQ(d.m_EditorFont.m_size, 9);
         }},
        {"X V 5\nE:kept\nEdi:Courier\n",
         [](KVDaten& d) {
             EXPECT_EQ(d.m_SolveTemplates.Current().m_KeepStr, u"kept"); // "ErhaltString" comes first
             EXPECT_EQ(std::u16string(d.m_EditorFont.m_face.Text()), u"Courier");
         }},
        // The number stands at the first digit, after blanks or other text;
        // the value after the first ":"; without one it is the whole line.
        {"X V 5\nEinzelwert_History#2x:a:b\nErgebnis_History# 3 :c\nZoom 300\n",
         [](KVDaten& d) {
             // Only the first ":" separates, so the second one stays in the value, and the "x"
             // behind the number is dropped.
             EXPECT_EQ(d.m_SinglevalueHistory.m_Items[2], u"a:b");
             EXPECT_EQ(d.m_ResultHistory.m_Items[3], u"c");
             EXPECT_EQ(d.m_Zoom, 10); // "Zoom 300" reads as no number
         }},
        {"X V 5\nZoom12345678901:40\nNaeherung_X#:x\n",
         [](KVDaten& d) {
             // Zoom has no use for a number in its key, so even an enormous one does not keep the
             // value from being read.
             EXPECT_EQ(d.m_Zoom, 40);
             EXPECT_TRUE(d.m_Approx.m_XStr[0].IsEmpty()); // ":" as number is 255
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KVDaten data;
        ASSERT_TRUE(ReadLegacyText(data, c.text));
        c.check(data);
    }
}

TEST(KVLegacyDocumentTest, LinesEndAtLineFeedsAndTheirBound)
{
    const size_t max = kMaxLegacyLine;
    const std::string cut(max, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    // Several texts place something exactly at the bound: the line's end, surplus characters or
    // the end of the file. With a CR at the cut, max - 1 characters and the CR fill the bound, so
    // the CR is the last unit kept and is removed although "tail" follows it.
    const Case cases[] = {
        {"no final line feed", "a\nb", {"a", "b"}},
        {"a CR before the LF goes", "a\r\n\r\nb\r", {"a", "", "b"}},
        {"a CR inside stays", "a\rb\n", {"a\rb"}},
        {"zero bytes stay", std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        {"nothing", "", {}},
        {"lines longer than the reader's pieces",
         std::string(4095, 'p') + "\n" + std::string(4096, 'q') + "\n" + std::string(9000, 'r') + "\nend",
         {std::string(4095, 'p'), std::string(4096, 'q'), std::string(9000, 'r'), "end"}},
        {"a line of the bound", cut + "\nz", {cut, "z"}},
        {"the rest of a longer line is skipped", cut + "yyyy\nz\n", {cut, "z"}},
        {"and at the end of the file", cut + std::string(5000, 'y'), {cut}},
        {"a CR at the cut goes", std::string(max - 1, 'x') + "\rtail\nz", {std::string(max - 1, 'x'), "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        std::vector<std::string> lines;
        // Reused for every call, so each read has to replace the text of the line before.
        std::string line;
        while (ReadLegacyLine(in, line))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        // The last call, which finds no line, must clear the text and not leave the previous line
        // in it.
        EXPECT_TRUE(line.empty());
        // Only the end of the file is told: readers of blocks check the state.
        EXPECT_TRUE(in.eof());
        // This differs from std::getline, which sets the fail bit when there is nothing left to
        // read.
        EXPECT_FALSE(in.fail());
    }
}

TEST(KVLegacyDocumentTest, FileWithoutVersionLineFails)
{
    // One text begins with an empty line and the other with ordinary words. The valid zoom line
    // behind them does not make up for the absent "X V" line.
    for (const char* text : {"\nZoom:50\n", "no version here\nZoom:50\n"}) {
        KVDaten data;
        EXPECT_FALSE(ReadLegacyText(data, text)) << text;
    }
}

TEST(KVLegacyDocumentTest, GraphBlocksLoadWithTheirLinkedFiles)
{
    KVDaten data;
    ASSERT_EQ(LoadDocumentFile(data, FixturePath("legacy-graphs.kvd")), KVLoadResult::Loaded);
    ASSERT_EQ(data.m_DiagramList->Count(), 1);
    const DiagDataObj& diagram = data.m_DiagramList->Current();
    EXPECT_EQ(diagram.m_Points, 77u);
    EXPECT_EQ(diagram.m_AkGraph, 2); // the lines after the blocks are read
    EXPECT_EQ(data.m_Zoom, 130);

    const DatFeldObj& graphs = diagram.m_Graphs.Graphs();
    // The three graphs are one with its values in the document, one whose linked file exists and
    // one whose file is missing.
    ASSERT_EQ(graphs.Count(), 3);
    auto graph = graphs.begin();
    EXPECT_EQ(std::u16string(graph->Name()), u"values");
    ASSERT_EQ(graph->Points(), 2u);
    EXPECT_EQ(graph->XData()[1], 1.5);
    EXPECT_EQ(graph->YData()[0], Cpx(1.25, -2.0));
    EXPECT_EQ(graph->m_Color, 0x123456u);
    EXPECT_EQ(graph->m_Options, 0x000E); // no diagram bit: shown in both

    ++graph; // "graphs\linked.txt" beside the document
    EXPECT_EQ(std::u16string(graph->Name()), u"from file");
    // The link keeps the backslash it was stored with, although the file was found and read
    // through it.
    EXPECT_EQ(std::u16string(graph->FileName()), u"graphs\\linked.txt");
    ASSERT_EQ(graph->Points(), 3u);
    EXPECT_EQ(graph->XData()[2], 3.0);
    EXPECT_EQ(graph->YData()[1], Cpx(4.0, -1.0));
    EXPECT_EQ(graph->YData()[2], Cpx(8.0, 0.5));
    EXPECT_EQ(graph->m_Options, 0x000D); // as stored: the link is the file name
    EXPECT_TRUE(graph->IsLinked());
    EXPECT_EQ(graph->m_Color, 0xFFu);

    ++graph; // a missing file keeps its link for the next save
    EXPECT_EQ(std::u16string(graph->Name()), u"FILE NOT FOUND");
    EXPECT_EQ(std::u16string(graph->FileName()), u"missing.txt");
    // The graph whose file is missing still has two points, so it is not an empty graph.
    EXPECT_EQ(graph->Points(), 2u);
    EXPECT_TRUE(graph->IsLinked());
}
