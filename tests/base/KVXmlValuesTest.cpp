// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTestSupport.h"

#include "base/KVXmlValues.h"
#include "base/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Pins down the small conversions between XML text and program values: name suffixes, decimals,
// hex bytes, base64 chunks, stored numbers and font records. Malformed or oversized input is not
// reported as an error but yields a fixed result, such as 0, a limit or a shortened text, and the
// expectations fix which. The last two tests go through nodes, one building a small tree and one
// loading records from strings.
TEST(KVXmlValuesTest, ElementNameIndexReadsABoundedNumberSuffix)
{
    // The bound is on the value, not on the count of digits: a long run of zeros before a 7 still
    // gives 7, while 10000 gives 0. Digits count only at the very end of the name, so X1Y has no
    // number.
    const std::pair<const char16_t*, int> cases[] = {
        {u"Picture3", 3},
        {u"Graph12", 12},
        {u"Editor", 0},
        {u"Diagram0012", 12},
        {u"12", 12},
        {u"", 0},
        {u"X1Y", 0},
        {u"Item9999", 9999},
        {u"Item10000", 0}, // beyond the bound: no usable record
        {u"Graph2147483648", 0}, // would overflow an int
        {u"Graph99999999999999999999999", 0},
        {u"Graph0000000000000000000007", 7},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(ElementNameIndex(name), index) << Utf8(RVPStr(name));
    EXPECT_EQ(ElementNameIndex(nullptr), 0);
}

// Blanks and tabs, a sign, digits up to the first other unit, saturating
// at 2^40; a view without data (no text at all) reads as 0.
TEST(KVXmlValuesTest, DecimalsReadAsTheCLibraryReadsThem)
{
    // The limit is checked before a further digit is taken, so a result may pass 2^40: twelve
    // nines are still below 1099511627776, the thirteenth is accepted and gives 9999999999999, and
    // the rest are dropped.
    const std::pair<std::u16string_view, long long> cases[] = {
        {u"", 0},
        {u"0", 0},
        {u"7", 7},
        {u"-7", -7},
        {u"+12x", 12},
        {u" \t 42 ", 42},
        {u"\t-3.9", -3},
        {u"- 5", 0},
        {u"+-5", 0},
        {u"\n5", 0}, // a line end is no blank here
        {u"x5", 0},
        {std::u16string_view(u"12\0"
                             u"3",
                             4),
         12},
        {u"1099511627775", 1099511627775LL},
        {u"1099511627776", 1099511627776LL}, // reached: no further digit counts
        {u"10995116277761", 1099511627776LL},
        {u"-99999999999999999999", -9999999999999LL},
        {u"                12", 12},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ParseXmlDecimal(text), value) << Utf8(RVPStr(std::u16string(text).c_str()));
    EXPECT_EQ(ParseXmlDecimal(std::u16string_view()), 0);
}

// Name prefixes as the readers test them: the whole prefix, in place.
TEST(KVXmlValuesTest, NamePrefixesMatchOnlyInFull)
{
    EXPECT_TRUE(HasXmlNamePrefix(RVPStr(u"Diagram3"), u"Diagram"));
    EXPECT_TRUE(HasXmlNamePrefix(RVPStr(u"Diagram"), u"Diagram"));
    EXPECT_FALSE(HasXmlNamePrefix(RVPStr(u"Diagra"), u"Diagram"));
    EXPECT_FALSE(HasXmlNamePrefix(RVPStr(u"diagram3"), u"Diagram"));
    EXPECT_FALSE(HasXmlNamePrefix(RVPStr(u"Diagrbm3"), u"Diagram"));
    EXPECT_FALSE(HasXmlNamePrefix(RVPStr(), u"Item"));
    EXPECT_TRUE(HasXmlNamePrefix(RVPStr(u"Module12"), std::u16string_view(u"Module")));
    EXPECT_FALSE(HasXmlNamePrefix(RVPStr(u"Modul"), std::u16string_view(u"Module")));
}

TEST(KVXmlValuesTest, DecodesHexBytes)
{
    // The length 4 is needed because the first byte is 0, which would otherwise end the expected
    // string at once.
    EXPECT_EQ(DecodeHexBytes(u"00FF7a10", 8), std::string("\x00\xFF\x7A\x10", 4));
    EXPECT_EQ(DecodeHexBytes(u"ABC", 3), "\xAB"); // an odd last digit is left
    EXPECT_EQ(DecodeHexBytes(u"AB", 10), "\xAB"); // stops at the terminator
    // A character that is no hex digit counts as 0 and does not stop the decoding: G gives the
    // high half 0, 1 the low half.
    EXPECT_EQ(DecodeHexBytes(u"G1", 2), "\x01");
}

TEST(KVXmlValuesTest, CDataSizeBoundsTheDecodedBytes)
{
    KVXmlChunkList chunks;
    for (const char* text : {"YWJj", "ZGV", "m"}) {
        chunks.Add();
        chunks.Current() = text;
    }
    // The size follows from the total length: 4 + 3 + 1 = 8 characters, at 3 bytes for every 4,
    // make 6. Rounding down chunk by chunk would give only 3 + 2 + 0 = 5.
    EXPECT_EQ(CDataSize(chunks), 6u);
    std::string joined;
    JoinCData(chunks, joined);
    EXPECT_EQ(joined, "YWJjZGVm");
    EXPECT_EQ(chunks.Count(), 3);
}

TEST(KVXmlValuesTest, ElementsHoldNumbersInTheStoredForm)
{
    KVXmlNode root(KVXML_ELEMENT_NODE, u"R");
    AddDoubleElement(u"D", 1234.5678, &root, KVXML_TEXT_NODE);
    AddDoubleElement(u"E", -0.5, &root, KVXML_TEXT_NODE);
    AddByteElement(u"B", 200, &root, KVXML_TEXT_NODE);
    ZahlFormatObj format(DefaultNumListFormat);
    RVPStr d, e;
    // The expected digits come from the formatter itself, so the elements are held to its output
    // for these arguments.
    format.FormatNumber(d, 1234.5678, 0, 6);
    format.FormatNumber(e, -0.5, 0, 6);
    EXPECT_EQ(DescribeTree(&root),
              "1 R\n  1 D\n    3 text [" + Utf8(d) + "]\n  1 E\n    3 text [" + Utf8(e) +
                  "]\n  1 B\n    3 text [200]\n");
}

TEST(KVXmlValuesTest, ReadsFontRecords)
{
    KVXmlDocument doc;
    ASSERT_TRUE(LoadFromString(doc,
                               "<LabelFont><Font>Liberation Sans</Font><Size>12</Size><Style>3</Style>"
                               "<Color>16711680</Color><Other>9</Other></LabelFont>"));
    FontRec font;
    ReadFontRecordXml(font, doc.GetRoot());
    EXPECT_EQ(std::u16string_view(font.m_face.Text()), u"Liberation Sans");
    EXPECT_EQ(font.m_size, 12);
    EXPECT_EQ(font.m_style, 3);
    EXPECT_EQ(font.m_colour, 0xFF0000u);

    const std::string longName(150, 'F');
    ASSERT_TRUE(LoadFromString(doc,
                               "<F><Font>" + longName +
                                   "</Font><Size>99999999999999</Size><Color>-4</Color>"
                                   "<Style>x</Style></F>"));
    // The same record is filled again, so a field that cannot be read must be reset to 0 and not
    // keep its earlier value: the style was 3, the colour 0xFF0000.
    ReadFontRecordXml(font, doc.GetRoot());
    EXPECT_EQ(std::u16string_view(font.m_face.Text()).size(), 99u);
    EXPECT_EQ(font.m_size, INT_MAX);
    EXPECT_EQ(font.m_colour, 0u);
    EXPECT_EQ(font.m_style, 0);
}

} // namespace
