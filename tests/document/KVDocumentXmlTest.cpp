// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentTestSupport.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <sstream>
#include <string>

// Checks that a document's state and its XML text carry the same content in both directions. One
// test writes a small document and compares it with a stored fixture, a second loads a fixture and
// looks at the state field by field, and a third writes, reads and writes again. The last one
// feeds in malformed XML and expects a failed read with a message. The lists keep a cursor that
// Add and Goto move, so what Current() yields depends on the call before it.
TEST(KVDocumentXmlTest, FreshDocumentWithOneLineIsWrittenByteForByte)
{
    KVDaten data;
    AddFunctionLine(data, u"[f]", u"(x)", u"x^2 & 1");
    EXPECT_EQ(WriteMasked(data), ReadFixture("one-function.rud"));
}

TEST(KVDocumentXmlTest, HandWrittenDocumentLoadsIntoItsState)
{
    KVDaten data;
    ASSERT_TRUE(LoadXmlText(data, ReadFixture("handwritten.rud")));

    FunctionArrObj& functions = *data.m_FunctionList;
    // The count is asserted before the cursor moves, since the Goto calls below need entries 0 to
    // 3 to exist. Entry 0 is the empty leading entry, so the document's own lines count from 1.
    ASSERT_EQ(functions.Count(), 4);
    functions.Goto(0);
    EXPECT_TRUE(functions.Current().m_expression.IsEmpty());
    functions.Goto(1);
    EXPECT_EQ(functions.Current().m_expression, u"[f](x) = x^2");
    functions.Goto(2);
    EXPECT_TRUE(functions.Current().m_expression.IsEmpty());
    functions.Goto(3);
    EXPECT_EQ(functions.Current().m_expression, u"\"a\ttab\" & more");

    EXPECT_EQ(data.m_ResultHistory.m_Count, 6u);
    EXPECT_EQ(data.m_ResultHistory.m_Items[5], u"solve me");
    EXPECT_EQ(data.m_KeepHistory.m_Count, 1u);
    EXPECT_EQ(data.m_KeeptogetherHistory.m_Count, 2u);
    EXPECT_EQ(data.m_KeeptogetherHistory.m_Items[1], u"t2");

    // Template 0 is there even in a fresh document: the round-trip test adds one template and
    // finds it at index 1. That is why "second" stands at index 2 of 3.
    ASSERT_EQ(data.m_SolveTemplates.Count(), 3);
    data.m_SolveTemplates.Goto(0);
    EXPECT_EQ(data.m_SolveTemplates.Current().m_ErgStr, u"x");
    EXPECT_EQ(data.m_SolveTemplates.Current().m_Mode, -1);
    data.m_SolveTemplates.Goto(2);
    const AuflVorlageStruct& second = data.m_SolveTemplates.Current();
    EXPECT_EQ(second.m_Name, u"second");
    EXPECT_EQ(second.m_Append, 3);
    ASSERT_EQ(second.m_ParamList.Count(), 2);
    EXPECT_EQ(*second.m_ParamList.begin(), u"a");
    EXPECT_EQ(*std::next(second.m_ParamList.begin()), u"b");

    // Compared as a whole, so a bit set beyond these two fails the check as well.
    EXPECT_EQ(data.m_EditorFlags, KVDaten::kBrackets | KVDaten::kMarkLabels);
    EXPECT_EQ(data.m_Zoom, 10); // clamped to the zoom box's range
    EXPECT_EQ(std::u16string(data.m_EditorFont.m_face.Text()), u"Liberation Serif");
    EXPECT_EQ(data.m_EditorFont.m_size, 1);
    EXPECT_EQ(data.m_EditorFont.m_colour, 255u);
    EXPECT_EQ(data.m_ScrollPosY, 42u);
    EXPECT_LT(data.m_SelStart, 100u); // within the text

    EXPECT_EQ(data.m_Approx.m_XStr[1], u"1,2");
    EXPECT_TRUE(data.m_Approx.m_CurGraph);
    EXPECT_EQ(data.m_Approx.m_NumPts, 7);

    PictureArrObj& pictures = *data.m_PictureList;
    ASSERT_EQ(pictures.Count(), 3);
    pictures.Goto(0);
    EXPECT_EQ(pictures.Current().m_Type, u"Dib");
    // The explicit length 4 is needed, because a string built from the bare literal would end at
    // its leading zero byte and be empty.
    EXPECT_EQ(pictures.Current().m_Data, std::string("\x00\x01\x02\xFF", 4));
    EXPECT_EQ(pictures.Current().m_WinWidth, 0);
    pictures.Goto(1);
    EXPECT_FALSE(pictures.Current().HasData());
    pictures.Goto(2);
    EXPECT_EQ(pictures.Current().m_Data, "ABC"); // "Size" 10 claims more than there is

    ASSERT_EQ(data.m_EquationsList->Count(), 1);
    const EquationsObj& equations = data.m_EquationsList->Current();
    EXPECT_EQ(equations.m_Text, u"a = 1\r\nb");
    EXPECT_EQ(equations.m_SelStart, 3u);
    // The text has 5 + 2 + 1 = 8 units, the line break counting as two, so this selection ends
    // exactly at the end of the text.
    EXPECT_EQ(equations.m_SelEnd, 8u);

    ASSERT_EQ(data.m_Submodules.Count(), 1);
    EXPECT_EQ(data.m_Submodules.Current(), u"sub.rud");
    ASSERT_EQ(data.m_OpenPanels.Count(), 1);
    EXPECT_EQ(data.m_OpenPanels.Current(), 3006);
}

TEST(KVDocumentXmlTest, EveryFieldSurvivesWriteAndRead)
{
    KVDaten data;
    AddFunctionLine(data, u"[g]", u"", u"a\tb");
    AddFunctionLine(data, u"", u"", u"   ");
    data.m_ResultHistory.m_Items[0] = u"r0";
    data.m_ResultHistory.m_Items[1] = u"r1";
    data.m_ResultHistory.m_Count = 2;
    data.m_SinglevalueHistory.m_Items[0] = u"sin(1)";
    data.m_SinglevalueHistory.m_Count = 1;
    data.m_SolveTemplates.Add();
    data.m_SolveTemplates.Current().m_Name = u"named";
    data.m_SolveTemplates.Current().m_ParamList.Add();
    data.m_SolveTemplates.Current().m_ParamList.Current() = u"p";
    data.m_SolveTemplates.Current().m_Mode = -1;
    data.m_EditorFlags = KVDaten::kHideDiags;
    data.m_EditorFont.m_style = 3;
    // Must lie within the range that loading clamps to, or the value would change on the way and
    // the byte comparison at the end would fail.
    data.m_Zoom = 150;
    data.m_PageLandscape = 1;
    data.m_ScrollLine = 2;
    data.m_ScrollPosX = 3;
    data.m_ScrollPosY = 4;
    data.m_SelStart = 5;
    data.m_SelEnd = 6;
    data.m_Approx.m_ErgStr = u"fit";
    data.m_Approx.m_ParamStr = u"1,2,3";
    data.m_Approx.m_YStr[2] = u"y2";
    data.m_Approx.m_Mode = 4;
    data.m_Approx.m_NumPts = 33;
    data.m_PictureList->Add();
    data.m_PictureList->Current().m_Type = u"EnhMetaFile";
    // The literal shows 4 + 11 + 1 = 16 bytes, so a length of 17 takes in its closing zero byte
    // too. Zero bytes inside and at the end must both survive.
    data.m_PictureList->Current().m_Data = std::string("\x01\x00\x00\x00 any bytes \xFF", 17);
    data.m_PictureList->Current().m_WinHeight = 77;
    data.m_EquationsList->Add();
    // Both special parts need care in XML: a bare "&" is not allowed, and a parser turns a literal
    // CR LF into a single LF.
    data.m_EquationsList->Current().m_Text = u"a = 1\r\nb = a & 2";
    data.m_EquationsList->Current().m_Options = 22;
    data.m_EquationsList->Current().m_SelEnd = 3;
    data.m_Submodules.Add();
    data.m_Submodules.Current() = u"lib/sub.rud";
    data.m_OpenPanels.Add();
    data.m_OpenPanels.Current() = 3011;

    const std::string first = WriteMasked(data);
    KVDaten read;
    ASSERT_TRUE(LoadXmlText(read, first));

    read.m_FunctionList->Goto(1);
    // The label and the expression went in as separate parts and come back joined with " = " as
    // one text in m_expression.
    EXPECT_EQ(read.m_FunctionList->Current().m_expression, u"[g] = a\tb");
    read.m_FunctionList->Goto(2);
    EXPECT_EQ(read.m_FunctionList->Current().m_expression, u"   ");
    read.m_SolveTemplates.Goto(1);
    EXPECT_EQ(read.m_SolveTemplates.Current().m_Mode, -1);
    EXPECT_EQ(read.m_EquationsList->Current().m_Text, u"a = 1\r\nb = a & 2");
    EXPECT_EQ(read.m_PictureList->Current().m_Data, data.m_PictureList->Current().m_Data);
    EXPECT_EQ(read.m_EditorFlags, KVDaten::kHideDiags);
    // Everything else: the second write gives the same bytes.
    EXPECT_EQ(WriteMasked(read), first);
}

TEST(KVDocumentXmlTest, BrokenXmlIsAFailedRead)
{
    KVDaten data;
    wxString error;
    // Function1 is still open when Functions is closed, so the text is not well formed, whatever
    // the element names mean to the reader.
    std::istringstream in("<Kalvora_Document><Functions><Function1>x</Functions>");
    EXPECT_FALSE(LoadDocumentXml(data, in, &error));
    EXPECT_TRUE(error.Contains("XML parsing error"));
}
