// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTestSupport.h"

#include "base/KVXmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EscapeCase {
    const char16_t* text;
    const char16_t* escaped;
};

const EscapeCase kEscapes[] = {
    {u"a\nb", u"a&#137;b"},       {u"\t", u"&#136;"},           {u"\x1f", u"&#158;"},
    {u"x & y", u"x &amp; y"},     {u"&amp;", u"&amp;amp;"},     {u"a<b>", u"a<b>"},
    {u"\u0088", u"&#159;&#136;"}, {u"\u009f", u"&#159;&#159;"}, {u"\u007f\u00a0", u"\u007f\u00a0"},
};

TEST(KVXmlTextTest, EscapesControlCharactersAmpersandsAndTheShiftedRange)
{
    for (const EscapeCase& c : kEscapes) {
        RVPStr text(c.text);
        EscapeXmlText(text);
        EXPECT_EQ(text, c.escaped) << Utf8(RVPStr(c.text));
    }
}

const EscapeCase kUnescapes[] = {
    {u"\u0088", u"\t"}, // what older files hold for a tab
    {u"a\u0089b", u"a\nb"},       {u"\u009f\u0088", u"\u0088"}, // marked literal
    {u"\u009f\u009f", u"\u009f"}, {u"\u009f", u" "}, // an unmarked 159 keeps the old mapping
    {u"\u009fA", u" A"},          {u"\u007f\u00a0", u"\u007f\u00a0"},
};

TEST(KVXmlTextTest, UnescapesShiftedCharactersAndLiteralMarks)
{
    for (const EscapeCase& c : kUnescapes) {
        RVPStr text(c.text);
        UnescapeControlChars(text);
        EXPECT_EQ(text, c.escaped) << Utf8(RVPStr(c.text));
    }
}

// Every character a text can hold, written as a text node and read back,
// comes back unchanged once the reader unescapes it. (FFFE, FFFF and
// unpaired surrogates exist in no XML file: the writer makes them U+FFFD.)
TEST(KVXmlTextTest, EscapeWriteReadUnescapeGivesEveryCharacterBack)
{
    std::u16string all;
    for (char32_t c = 1; c <= 0xFFFF; ++c)
        if ((c < 0xD800 || c > 0xDFFF) && c < 0xFFFE)
            all += static_cast<char16_t>(c);
    all += u"\U0001F600 end";
    for (const std::u16string& original : {all, std::u16string(u"\u0085\u0088 x\t\u009f")}) {
        RVPStr value;
        value.Assign(original.c_str(), static_cast<uint32_t>(original.size()));
        EscapeXmlText(value);
        KVXmlDocument doc;
        auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"V");
        new KVXmlNode(root, KVXML_TEXT_NODE, u"text", value.Buffer());
        doc.SetRoot(root);
        KVXmlDocument back;
        ASSERT_TRUE(LoadFromString(back, SaveToString(doc)));
        ASSERT_NE(back.GetRoot()->GetChildren(), nullptr);
        RVPStr read = back.GetRoot()->GetChildren()->GetContent();
        UnescapeControlChars(read);
        ASSERT_EQ(read.Length(), original.size());
        for (size_t i = 0; i < original.size(); ++i)
            ASSERT_EQ(read.View()[i], original[i]) << "at code unit " << unsigned(original[i]);
    }
}

TEST(KVXmlTextTest, Utf8ConversionKeepsSupplementaryCharacters)
{
    const std::string bytes = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(XmlUtf8ToRVPStr(bytes.data(), bytes.size()), u"a\u00e4\u20ac\U0001F600");
    EXPECT_EQ(XmlUtf8ToRVPStr("\xC3", 1), u"\uFFFD");
}

} // namespace
