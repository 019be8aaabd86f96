// SPDX-License-Identifier: GPL-3.0-or-later
// Tiny damaged or hostile files: each loads or fails quickly and cleanly,
// and what loads is within the ranges the windows rely on.
#include "DocumentTestSupport.h"

#include "document/KVDocumentFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// Runs small broken or exaggerated documents through LoadDocumentFile and checks both the result
// code and the state that was loaded. A table holds the bytes of each case, the expected result
// and an optional check. One loop writes the bytes to a temporary file, loads them into a fresh
// document and runs the check once the result is as expected. XML cases and cases in the older
// line format share this path, and many checks pin the limit that an outsized number is held to.
std::string Xml(const std::string& body)
{
    return "<Kalvora_Document>" + body + "</Kalvora_Document>";
}

// Needs a document with at least one diagram that has a graph, because both begin() iterators are
// dereferenced without a look at the counts.
const GraphDataObj& FirstGraph(KVDaten& d)
{
    return *d.m_DiagramList->begin()->m_Graphs.Graphs().begin();
}

struct HostileCase {
    const char* name;
    std::string bytes;
    // Tells kinds of failure apart: the endlessly nested elements are ReadFailed, while a document
    // cut off in the middle is EndsEarly.
    KVLoadResult expected;
    // Null for the cases whose load fails, where no state is checked.
    std::function<void(KVDaten&)> check;
};

} // namespace

TEST(KVHostileFilesTest, EachLoadsOrFailsCleanly)
{
    // Elements are opened and not closed, 3 bytes each, so 300000 bytes become pure depth. Code
    // that called itself once per level could run out of stack here.
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    const HostileCase cases[] = {
        {"huge element numbers",
         Xml("<Diagram4000000000><Points>5</Points></Diagram4000000000>"
             "<Solve><Item4000000000><ErgStr>x</ErgStr></Item4000000000></Solve>"
             "<Functions><Function99999999999>f</Function99999999999></Functions>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             EXPECT_EQ(d.m_DiagramList->Count(), 0);
             EXPECT_TRUE(d.m_SolveTemplates.Current().m_ErgStr.IsEmpty()); // never template 0
             // Just the leading entry that a document has without any function lines.
             EXPECT_EQ(d.m_FunctionList->Count(), 1);
         }},
        {"points 4294967295 without values", Xml("<Diagram1><Graph1><Points>4294967295</Points></Graph1></Diagram1>"),
         KVLoadResult::Loaded, [](KVDaten& d) { EXPECT_EQ(FirstGraph(d).Points(), 2000000u); }},
        {"points without values in many graphs",
         Xml("<Diagram1><Graph1><Points>2000000</Points></Graph1><Graph2><Points>2000000</Points></Graph2>"
             "</Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const DatFeldObj& graphs = d.m_DiagramList->begin()->m_Graphs.Graphs();
             // Both graphs ask for 2000000 points, but the two together get that many, so the
             // limit covers their sum and not each graph by itself.
             EXPECT_EQ(graphs.begin()->Points() + std::next(graphs.begin())->Points(), 2000000u);
         }},
        {"points above the values",
         Xml("<Diagram1><Graph1><Points>900</Points><XValuesBase64><![CDATA[AAAAAAAA8D8AAAAAAAAAQA==]]>"
             "</XValuesBase64></Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             // The 24 characters with two "=" at the end hold 16 bytes, which is two values of 8
             // bytes. The stated 900 points are kept, and the places behind the two values read as
             // zero.
             ASSERT_EQ(FirstGraph(d).Points(), 900u);
             EXPECT_EQ(FirstGraph(d).XData()[1], 2.0);
             EXPECT_EQ(FirstGraph(d).XData()[899], 0.0);
         }},
        {"base64 section of 23 characters",
         Xml("<Diagram1><Graph1><XValuesBase64><![CDATA[AAAAAAAAAAAAAAAAAAAAAAA]]></XValuesBase64>"
             "</Graph1></Diagram1>"),
         KVLoadResult::Loaded, [](KVDaten& d) { EXPECT_EQ(FirstGraph(d).Points(), 2u); }},
        {"picture size over its data",
         Xml("<Picture1><Size>1000000000</Size><DataBase64><![CDATA[QUJD]]></DataBase64></Picture1>"),
         KVLoadResult::Loaded, [](KVDaten& d) { EXPECT_EQ(d.m_PictureList->Current().m_Data, "ABC"); }},
        {"count of 2000000000 then end of file", "X V 5\nFunktions_Anz:2000000000\n", KVLoadResult::Loaded,
         [](KVDaten& d) { EXPECT_EQ(d.m_FunctionList->Count(), 1); }},
        {"function file /dev/zero", "X V 5\nFkt_Datei_Name:/dev/zero\nZoom:120\n", KVLoadResult::Loaded,
         [](KVDaten& d) {
             // The named file has no end and no line to offer. The read must finish, leave only
             // the leading entry and go on to the zoom line after it.
             EXPECT_EQ(d.m_FunctionList->Count(), 1);
             EXPECT_EQ(d.m_Zoom, 120);
         }},
        {"linked graph /dev/zero", Xml("<Diagram1><Graph1><FileName>/dev/zero</FileName></Graph1></Diagram1>"),
         KVLoadResult::Loaded, [](KVDaten& d) { EXPECT_EQ(std::u16string(FirstGraph(d).Name()), u"FILE NOT FOUND"); }},
        {"100000 nested elements", "<Kalvora_Document>" + nested, KVLoadResult::ReadFailed, nullptr},
        {"axis indices of 200",
         Xml("<Diagram1><Plot0><YAxis200><Min>5</Min></YAxis200><XAxis3/></Plot0>"
             "<Graph1><YAxisIndex0>200</YAxisIndex0><XAxisIndex1>200</XAxisIndex1></Graph1></Diagram1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const DiagDataObj& diagram = *d.m_DiagramList->begin();
             // These checks ask for the upper limit of 4 and leave open which axis an index of 200
             // turns into.
             EXPECT_LE(diagram.m_Plot0.m_XCursor, 4u);
             EXPECT_LE(diagram.m_Plot0.m_YCursor, 4u);
             EXPECT_LE(FirstGraph(d).m_YAxisIndex0, 4);
             EXPECT_LE(FirstGraph(d).m_XAxisIndex1, 4);
         }},
        {"zoom 0 and font size 0",
         Xml("<Editor><Zoom>0</Zoom><Font><Size>0</Size></Font></Editor><Equations1><Font><Size>-3</Size></Font>"
             "<SelEnd>-1</SelEnd><WinWidth>-10</WinWidth></Equations1>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             EXPECT_EQ(d.m_Zoom, 10);
             EXPECT_EQ(d.m_EditorFont.m_size, 1);
             EXPECT_EQ(d.m_EquationsList->Current().m_Font.m_size, 1);
             // The field is compared as unsigned, where a -1 taken over unchanged would be a huge
             // position instead of 0.
             EXPECT_EQ(d.m_EquationsList->Current().m_SelEnd, 0u);
             EXPECT_EQ(d.m_EquationsList->Current().m_WinWidth, 0);
         }},
        {"more default entries than the file has elements",
         Xml("<Diagram1><Graph9999/><Label9999/></Diagram1><Diagram2><Graph999999999/><Label999/></Diagram2>"
             "<Diagram3><Graph99/></Diagram3><Picture2000000000/><Diagram1999999/>"
             "<Diagram5000><Graph1><XValuesBase64><![CDATA[AAAAAAAA8D8=]]></XValuesBase64></Graph1></Diagram5000>"),
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             // Numbers name places in the list, so Diagram5000 would need thousands of default
             // entries before it. The diagrams numbered 1 to 3 remain.
             EXPECT_EQ(d.m_DiagramList->Count(), 3);
             long entries = 0;
             for (const DiagDataObj& diagram : *d.m_DiagramList)
                 entries += diagram.m_Graphs.Graphs().Count() + diagram.m_Labels.Count();
             EXPECT_EQ(entries, 0);
             EXPECT_EQ(d.ReadBudget().Dropped(), 7); // each left-out element once: five graphs and labels, two diagrams
         }},
        {"label numbers past the bound in the older format",
         "X V 5\n[Diagramm #]:0\nLabel_Title#2000000000:x\nLabel_Title#4294967297:y\nLabel_Title#900:z\n"
         "Label_Title#2:w\n",
         KVLoadResult::Loaded,
         [](KVDaten& d) {
             const LabelArrObj& labels = d.m_DiagramList->begin()->m_Labels;
             // 4294967297 is 2^32 + 1, so cut to 32 bits it would be 1 and put "y" into the first
             // label. Only number 2 is accepted, and it makes two labels, with "w" in the second.
             ASSERT_EQ(labels.Count(), 2);
             EXPECT_EQ(std::u16string(std::next(labels.begin())->m_Label.View()), u"w");
         }},
        {"cut off in the middle", Xml("<Picture1><DataBase64><![CDATA[QUJD]]></DataBase64></Picture1>").substr(0, 70),
         KVLoadResult::EndsEarly, nullptr},
    };
    TempDir dir;
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("hostile.rud").utf8_string();
        // The stream is a temporary, so the file is closed at the end of this statement, before
        // the load opens it. Truncating matters because the cases share one file name, and binary
        // mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        KVDaten data;
        // A wrong result ends the whole test here, so a check does not run on a document that
        // failed to load.
        ASSERT_EQ(LoadDocumentFile(data, path), c.expected);
        if (c.check)
            c.check(data);
    }
}
