// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTestSupport.h"

#include "base/KVXmlDocument.h"
#include "base/KVXmlOut.h"
#include "base/KVXmlText.h"
#include "base/KVXmlValues.h"
#include "base/KVXmlWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks the exact bytes the XML writer produces and that the loader reads them back. Documents
// are mostly built in memory, saved to a string and compared or loaded again; nodes attach to the
// parent given to their constructor, and SetRoot hands the whole tree to the document. Elements
// can also be streamed through KVXmlOut straight into a KVXmlWriter, without a tree. WriteSample
// feeds both routes with the same calls, and the last test demands identical output, so a change
// to one route must be matched in the other.
TEST(KVXmlWriterTest, WritesTheProgramsLayoutByteForByte)
{
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"R");
    root->AddProperty(u"a", u"1");
    auto* x = new KVXmlNode(root, KVXML_ELEMENT_NODE, u"X");
    // An element that holds text stays on one line, since a line break and indentation inside it
    // would become part of the text.
    new KVXmlNode(x, KVXML_TEXT_NODE, u"text", u"5");
    new KVXmlNode(root, KVXML_ELEMENT_NODE, u"Empty");
    AddByteElement(u"B", 255, root, KVXML_TEXT_NODE);
    doc.SetRoot(root);
    EXPECT_EQ(SaveToString(doc),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<R a=\"1\">\n"
              "  <X>5</X>\n"
              "  <Empty/>\n"
              "  <B>255</B>\n"
              "</R>\n");
}

TEST(KVXmlWriterTest, WithoutRootWritesNothing)
{
    KVXmlDocument doc;
    std::ostringstream out;
    // Failure is reported before anything is written: not even the XML declaration reaches the
    // stream.
    EXPECT_FALSE(doc.Save(out));
    EXPECT_TRUE(out.str().empty());
}

// One text node: its content as held in memory, and the bytes expected between the start and end
// tags in a UTF-8 file.
struct TextCase {
    const char16_t* content;
    const char* written;
};

// An "&" passes unchanged only where it begins "&amp;" or a decimal
// reference to a character XML allows; anything else would leave a file the
// parser refuses.
const TextCase kTexts[] = {
    {u"a<b & c", "a&lt;b &amp; c"},
    {u"x>y", "x&gt;y"},
    {u"&amp;", "&amp;"},
    {u"&#136;", "&#136;"},
    {u"&", "&amp;"},
    {u"&am", "&amp;am"},
    {u"&ampx", "&amp;ampx"},
    {u"&lt;", "&amp;lt;"},
    {u"&#;", "&amp;#;"},
    {u"&#12a;", "&amp;#12a;"},
    {u"&#0;", "&amp;#0;"},
    {u"&#1;", "&amp;#1;"},
    {u"&#99999999999;", "&amp;#99999999999;"},
    {u"&#x41;", "&amp;#x41;"},
    {u"&#65", "&amp;#65"},
    {u"say \"hi\" 'x'", "say \"hi\" 'x'"},
    {u"a\rb", "a&#13;b"}, // a raw CR would read back as a line feed
    {u"a\x01"
     u"b",
     "a&#128;b"}, // control characters take the program's shift
    {u"\u00e4\u20ac", "\xC3\xA4\xE2\x82\xAC"},
};

// Reading back is checked only for success, because the content may differ: a node holding "&amp;"
// is written unchanged and reads back as a bare "&". The shift adds 127, so U+0001 becomes 128,
// but a carriage return keeps its own number, 13.
TEST(KVXmlWriterTest, EscapesTextSoThatEveryFileReadsBack)
{
    for (const TextCase& c : kTexts) {
        KVXmlDocument doc;
        auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"T");
        new KVXmlNode(root, KVXML_TEXT_NODE, u"text", c.content);
        doc.SetRoot(root);
        const std::string saved = SaveToString(doc);
        const std::string prefix = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<T>";
        EXPECT_EQ(saved, prefix + c.written + "</T>\n") << c.written;
        KVXmlDocument back;
        EXPECT_TRUE(LoadFromString(back, saved)) << saved;
    }
}

TEST(KVXmlWriterTest, PropertyValuesReadBackUnchanged)
{
    // Unlike text, a property value gets its ampersand escaped even where it looks like a
    // reference, so "&amp;" returns as the same five characters. Tab, line feed and carriage
    // return must be written as references too, as an XML parser turns raw ones in an attribute
    // into blanks.
    const char16_t* values[] = {u"plain", u"a&b", u"&amp;", u"<\"quoted\">", u"tab\tline\nret\r", u"'", u""};
    for (const char16_t* value : values) {
        KVXmlDocument doc;
        auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"P");
        root->AddProperty(u"v", value);
        doc.SetRoot(root);
        KVXmlDocument back;
        ASSERT_TRUE(LoadFromString(back, SaveToString(doc)));
        // This holds for the empty value as well: the property must still be written, not left
        // out.
        ASSERT_NE(back.GetRoot()->GetProperties(), nullptr);
        EXPECT_EQ(back.GetRoot()->GetProperties()->GetValue(), value);
    }
}

TEST(KVXmlWriterTest, CDataIsWrittenWholeAndOnlyOnce)
{
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"G");
    auto* values = new KVXmlNode(root, KVXML_ELEMENT_NODE, u"XValuesBase64");
    // The chunks are only a storage form: they must come out joined in a single section, in the
    // order given.
    MakeCData(values, {"YWJj", "ZGVm", "Zw=="});
    doc.SetRoot(root);
    const std::string first = SaveToString(doc);
    EXPECT_EQ(first,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<G>\n"
              "  <XValuesBase64>\n"
              "    <![CDATA[YWJjZGVmZw==]]>\n"
              "  </XValuesBase64>\n"
              "</G>\n");
    // Saving uses the chunks up, so a second save of the same document still writes the section
    // but with nothing in it. Code that needs the data twice has to fill the node again.
    const std::string second = SaveToString(doc);
    EXPECT_NE(second.find("<![CDATA[]]>"), std::string::npos) << second;
}

TEST(KVXmlWriterTest, RefusesCDataThatWouldEndEarly)
{
    // A CDATA section ends at the first "]]>", wherever the chunk borders lie. The check must
    // therefore carry the brackets seen so far from chunk to chunk: the last case spreads the
    // three characters over three chunks.
    const std::vector<std::vector<std::string>> bad = {{"a]]>b"}, {"a]", "]>b"}, {"a]]", ">"}, {"]", "]", ">"}};
    for (const auto& chunks : bad) {
        KVXmlDocument doc;
        auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"C");
        MakeCData(root, chunks);
        doc.SetRoot(root);
        std::ostringstream out;
        EXPECT_FALSE(doc.Save(out)) << chunks.size();
    }
    KVXmlDocument fine;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"C");
    // Joined, this is "]]]x>": the x separates the brackets from the ">", so the section does not
    // end early and the save must succeed.
    MakeCData(root, {"]]", "]", "x>"});
    fine.SetRoot(root);
    std::ostringstream out;
    EXPECT_TRUE(fine.Save(out));
}

TEST(KVXmlWriterTest, CommentsAreNotWritten)
{
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"R");
    // A comment node can stand in the tree, but whatever it holds is lost on saving.
    new KVXmlNode(root, KVXML_COMMENT_NODE, u"comment", u"note");
    doc.SetRoot(root);
    EXPECT_EQ(SaveToString(doc).find("note"), std::string::npos);
}

TEST(KVXmlWriterTest, DocumentWithoutVersionStillDeclaresOne)
{
    KVXmlDocument doc;
    // An XML declaration needs a version, so an empty one has to be replaced by 1.0 or the parser
    // would refuse the file.
    doc.SetVersion(u"");
    doc.SetRoot(new KVXmlNode(KVXML_ELEMENT_NODE, u"R"));
    const std::string saved = SaveToString(doc);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", 0), 0u) << saved;
    KVXmlDocument back;
    EXPECT_TRUE(LoadFromString(back, saved));
}

TEST(KVXmlWriterTest, WritesTextInTheDocumentsEncoding)
{
    KVXmlDocument doc;
    doc.SetEncoding(u"windows-1252");
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"R");
    // The first character exists in windows-1252 and is written as the single byte FC. The second
    // does not, so it becomes a decimal reference: 0x4E00 is 19968. The text node below mixes both
    // kinds in the same way.
    root->AddProperty(u"v", u"\u00fc\u4e00");
    new KVXmlNode(root, KVXML_TEXT_NODE, u"text", u"\u20ac\u00e4\u6f22");
    doc.SetRoot(root);
    const std::string saved = SaveToString(doc);
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
              "<R v=\"\xFC&#19968;\">\x80\xE4&#28450;</R>\n");
    KVXmlDocument back;
    ASSERT_TRUE(LoadFromString(back, saved));
    EXPECT_EQ(back.GetEncoding(), u"windows-1252");
    EXPECT_EQ(back.GetRoot()->GetChildren()->GetContent(), u"\u20ac\u00e4\u6f22");
    EXPECT_EQ(back.GetRoot()->GetProperties()->GetValue(), u"\u00fc\u4e00");
}

TEST(KVXmlWriterTest, EncodingsThatCannotCarryTheMarkupFallBackToUtf8)
{
    // Multi-byte encodings too: the reader maps an encoding it does not know
    // byte by byte. Every name of UTF-8 is declared as the parser knows it.
    for (const char16_t* encoding :
         {u"no-such-encoding", u"UTF-16", u"UCS-4", u"Shift_JIS", u"EUC-JP", u"utf8", u"UTF8", u"Utf-8"}) {
        KVXmlDocument doc;
        doc.SetEncoding(encoding);
        auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"R");
        new KVXmlNode(root, KVXML_TEXT_NODE, u"text", u"\u00e4");
        doc.SetRoot(root);
        // The declaration has to name the encoding really used, not the one asked for; otherwise
        // the two bytes of the umlaut would be read wrongly.
        EXPECT_EQ(SaveToString(doc), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<R>\xC3\xA4</R>\n");
    }
}

// Load, save, load again: whatever encoding a file declares, what the writer
// makes of it reads back with the same text.
TEST(KVXmlWriterTest, EveryDeclaredEncodingSurvivesARoundTrip)
{
    for (const char* encoding : {"utf8", "UTF8", "utf-8", "ISO-8859-1", "windows-1252", "latin1", "Shift_JIS"}) {
        SCOPED_TRACE(encoding);
        KVXmlDocument doc;
        // The source holds nothing but ASCII, with other characters given as references, so the
        // same bytes are valid under each of the encodings listed.
        ASSERT_TRUE(LoadFromString(doc,
                                   std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                                       "\"?><R a=\"&#233;\">a&#137;b&#233;&#19968;</R>"));
        const std::string saved = SaveToString(doc);
        KVXmlDocument back;
        wxString error;
        ASSERT_TRUE(LoadFromString(back, saved, &error)) << error << "\n" << saved;
        // Loading resolves &#137; to U+0089 and leaves it there; turning it into a line feed is
        // the separate step of UnescapeControlChars.
        EXPECT_EQ(back.GetRoot()->GetChildren()->GetContent(), u"a\u0089b\u00e9\u4e00");
        EXPECT_EQ(back.GetRoot()->GetProperties()->GetValue(), u"\u00e9");
    }
    // A file that says utf8 and holds UTF-8 bytes reads as UTF-8.
    KVXmlDocument raw;
    ASSERT_TRUE(LoadFromString(raw, "<?xml version='1.0' encoding='utf8'?><R>\xC3\xA4\xF0\x9F\x98\x80</R>"));
    // The last four bytes form one character beyond U+FFFF, which is held as two UTF-16 units.
    EXPECT_EQ(raw.GetRoot()->GetChildren()->GetContent(), u"\u00e4\U0001F600");
}

// Builds a single line of nested elements, depth + 1 in all, and returns the outermost. It loops
// instead of recursing, so the depth is not limited by the stack. The caller takes over the chain,
// here by passing it to SetRoot.
KVXmlNode* Chain(int depth)
{
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"d");
    KVXmlNode* node = root;
    for (int i = 0; i < depth; ++i)
        node = new KVXmlNode(node, KVXML_ELEMENT_NODE, u"d");
    return root;
}

TEST(KVXmlWriterTest, DeepTreesAreWrittenAndFreed)
{
    constexpr int depth = 2000;
    KVXmlDocument doc;
    doc.SetRoot(Chain(depth));
    const std::string text = SaveToString(doc);
    size_t closings = 0;
    for (size_t at = text.find("</d>"); at != std::string::npos; at = text.find("</d>", at + 1))
        ++closings;
    // There are 2001 elements but only 2000 end tags, because the innermost is empty and written
    // as <d/>.
    EXPECT_EQ(closings, size_t(depth));
    // Indentation is two blanks a level, so the innermost element stands behind 4000 of them.
    EXPECT_NE(text.find(std::string(2 * depth, ' ') + "<d/>"), std::string::npos);

    // Far deeper than a recursive destructor could go on the stack.
    doc.SetRoot(Chain(300000));
    // Dropping the root frees the long chain here, inside the test body.
    doc.SetRoot(nullptr);
}

} // namespace

namespace {

// The same elements through KVXmlOut, once into a tree that is then saved
// and once streamed: an element left out when empty, escaped text, numbered
// names, properties and base64.
void WriteSample(KVXmlOut root)
{
    {
        // An element ends when its object is destroyed, so the braces around this part close it
        // before Lonely is begun.
        KVXmlElement a(root, u"A", 7);
        // Properties belong in the start tag, so they have to be added before the first child is
        // written.
        a.AddProperty(u"count", u"2 & \"3\"");
        // The number -1 leaves the name without a suffix. AddEscapedValue takes plain text and
        // escapes it fully, while AddValue, used next, expects text in which an "&amp;" is already
        // an escape and passes it on.
        a.Out().AddEscapedValue(u"Text", -1, u"x&y\t\r\n\x0085<\U0001F600>");
        a.Out().AddValue(u"Plain", 3, u"&amp; <b>");
        // Texts of a block and more: plain, and with a unit to escape in
        // the first block or in the last one (which overlaps the one before).
        a.Out().AddValue(u"Long", 1, u"0123456789abcdefghijkl");
        a.Out().AddValue(u"Long", 2, u"0123456789abcdefghij<k");
        a.Out().AddEscapedValue(u"Long", 3, u"ab&cdefghijklmnopqrstuvwxyz");
        a.Out().AddValue(u"L\u00E4nge", -1, u"0123456789abcdefghijkl");
        // A text up to its first NUL, plain or not before it; texts of one
        // to three units, plain or not.
        a.Out().AddValue(u"Cut", 1, std::u16string_view(u"ab\0cd", 5));
        a.Out().AddValue(u"Cut", 2, std::u16string_view(u"a<b\0c>", 6));
        a.Out().AddValue(u"Cut", 3, std::u16string_view(u"\0x", 2));
        a.Out().AddValue(u"Short", 1, u"7");
        a.Out().AddValue(u"Short", 2, u"a&");
        a.Out().AddValue(u"Short", 3, u"\u00E4b");
        {
            // Destroyed without a child, this element must leave no trace, not even a start tag. A
            // streamed start tag can therefore be written only once the first child arrives.
            KVXmlElement dropped(a.Out(), u"Axis", 1, KVXmlElement::kOnlyWithChildren);
        }
        {
            KVXmlElement kept(a.Out(), u"Axis", 2, KVXmlElement::kOnlyWithChildren);
            kept.Out().AddValue(u"Min", -1, u"1");
        }
        const unsigned char bytes[] = {0, 1, 2, 250, 251};
        // Five bytes are no multiple of three, so the last base64 group needs padding; the leading
        // 0 shows that the length counts, not a terminator.
        a.Out().AddBase64Value(u"Data", bytes, sizeof bytes);
        // Numbers written as digits; names of 8 to 15 units, plain or not,
        // and one longer than the block a name is copied in; indentation
        // deeper than a block.
        a.Out().AddDecimalValue(u"Count", -1, -1234567890123LL);
        a.Out().AddDecimalValue(u"Function", 120000, 0);
        a.Out().AddDecimalValue(u"Gr\u00F6\u00DFenwert", 2, 42);
        a.Out().AddValue(u"Mehr\u00E4nderungen", -1, u"x");
        // An empty value still gives a start and an end tag, not the short form that an element
        // without any child gets.
        a.Out().AddValue(u"AnElementNameOfTwentyFourUnits", 2147483647, u"");
        a.Out().AddEscapedValue(u"AnElementNameOfTwentyFourUnits", -1, u"a&b");
        // The open elements are held by pointer, so a growing vector does not move them while
        // inner ones are being written.
        std::vector<std::unique_ptr<KVXmlElement>> nested;
        for (int depth = 0; depth < 18; ++depth)
            nested.push_back(std::make_unique<KVXmlElement>(nested.empty() ? a.Out() : nested.back()->Out(), u"N"));
        nested.back()->Out().AddValue(u"Deep", 1, u"0123456789abcdefghijkl");
        nested.back()->Out().AddDecimalValue(u"Deeper", -1, 5);
        // Popping from the back closes the innermost element first, as XML nesting demands; the
        // vector's own destructor promises no such order.
        while (!nested.empty())
            nested.pop_back();
        // Start tags: names plain and not, short and longer than the block a
        // tag is put together in, numbers of one digit and more; digits of
        // values at the edges of one digit and of their type.
        {
            // Zero is a real suffix and gives Plot0; only -1 stands for no number in these calls.
            KVXmlElement plain(a.Out(), u"Plot", 0);
            KVXmlElement inner(plain.Out(), u"YAxis", 9);
            inner.Out().AddDecimalValue(u"Options", -1, 9);
            inner.Out().AddDecimalValue(u"Options", -1, 10);
            inner.Out().AddDecimalValue(u"Options", -1, -1);
            inner.Out().AddDecimalValue(u"Options", 0, std::numeric_limits<long long>::max());
            // The smallest value has no positive counterpart in its type, so its digits cannot be
            // had by simply negating it.
            inner.Out().AddDecimalValue(u"Options", 1, std::numeric_limits<long long>::min());
        }
        {
            KVXmlElement notPlain(a.Out(), u"Gr\u00FC\u00DFe", 10);
            KVXmlElement longName(notPlain.Out(), u"AnElementNameOfTwentyFourUnits", 123);
            KVXmlElement longest(longName.Out(), u"AnElementNameOfTwentyFourUnitsAndMore");
            longest.Out().AddValue(u"V", -1, u"x");
        }
        // More than the writer hands over at a time.
        for (int i = 0; i < 5000; ++i)
            a.Out().AddDecimalValue(u"Item", i, i * 7919LL);
    }
    KVXmlElement lonely(root, u"Lonely");
    // Local objects are destroyed in reverse order: this one goes first and leaves nothing behind,
    // so Lonely has no children when it closes and comes out as <Lonely/>.
    KVXmlElement onlyDropped(lonely.Out(), u"Gone", -1, KVXmlElement::kOnlyWithChildren);
}

} // namespace

// Writes the sample along both routes and compares the results byte by byte. The searches that
// follow look only at the tree's output; the comparison carries their findings over to the
// streamed one.
TEST(KVXmlWriterTest, StreamedElementsGiveTheBytesOfTheTree)
{
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"R");
    WriteSample(root);
    doc.SetRoot(root);
    const std::string fromTree = SaveToString(doc);

    std::ostringstream out;
    KVXmlWriter writer(out, RVPStr(u"utf-8"));
    // The version and encoding are passed by hand and must match what a new document declares, or
    // the first lines would differ.
    writer.Begin(RVPStr(u"1.0"));
    {
        // The inner scope ends the root element before Finish is called; afterwards its end tag
        // would come too late for the output.
        KVXmlElement streamedRoot(KVXmlOut(writer), u"R");
        WriteSample(streamedRoot.Out());
    }
    // The stream is compared only after Finish, since the writer collects output and hands it over
    // in portions.
    ASSERT_TRUE(writer.Finish());
    EXPECT_EQ(out.str(), fromTree);
    EXPECT_NE(fromTree.find("<Lonely/>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Long1>0123456789abcdefghijkl</Long1>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Long2>0123456789abcdefghij&lt;k</Long2>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Long3>ab&amp;cdefghijklmnopqrstuvwxyz</Long3>"), std::string::npos);
    EXPECT_NE(fromTree.find("<L\xC3\xA4nge>0123456789abcdefghijkl</L\xC3\xA4nge>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Cut1>ab</Cut1>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Cut2>a&lt;b</Cut2>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Short1>7</Short1>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Short2>a&amp;</Short2>"), std::string::npos);
    EXPECT_NE(fromTree.find("<Short3>\xC3\xA4"
                            "b</Short3>"),
              std::string::npos);
    EXPECT_EQ(fromTree.find("Axis1"), std::string::npos);
    EXPECT_NE(fromTree.find("\n    <Count>-1234567890123</Count>\n    <Function120000>0</Function120000>\n"),
              std::string::npos);
    EXPECT_NE(fromTree.find("<Gr\xC3\xB6\xC3\x9F"
                            "enwert2>42</Gr\xC3\xB6\xC3\x9F"
                            "enwert2>"),
              std::string::npos);
    EXPECT_NE(fromTree.find("<AnElementNameOfTwentyFourUnits2147483647></AnElementNameOfTwentyFourUnits2147483647>"),
              std::string::npos);
    // The 40 blanks are 20 levels: A is at level 1, the 18 nested elements take levels 2 to 19,
    // and Deep1 is at level 20.
    EXPECT_NE(fromTree.find("\n" + std::string(40, ' ') + "<Deep1>0123456789abcdefghijkl</Deep1>\n"),
              std::string::npos);
    // The last of the 5000 items, 4999 * 7919 = 39587081, shows that nothing was lost where one
    // portion of output follows another.
    EXPECT_NE(fromTree.find("<Item4999>39587081</Item4999>"), std::string::npos);
    EXPECT_NE(fromTree.find("\n    <Plot0>\n      <YAxis9>\n        <Options>9</Options>\n        "
                            "<Options>10</Options>\n        <Options>-1</Options>\n        "
                            "<Options0>9223372036854775807</Options0>\n        "
                            "<Options1>-9223372036854775808</Options1>\n      </YAxis9>\n    </Plot0>\n"),
              std::string::npos);
    EXPECT_NE(fromTree.find("<Gr\xC3\xBC\xC3\x9F"
                            "e10>\n      <AnElementNameOfTwentyFourUnits123>\n        "
                            "<AnElementNameOfTwentyFourUnitsAndMore>\n          <V>x</V>\n        "
                            "</AnElementNameOfTwentyFourUnitsAndMore>\n      </AnElementNameOfTwentyFourUnits123>\n    "
                            "</Gr\xC3\xBC\xC3\x9F"
                            "e10>"),
              std::string::npos);
    // Tab, carriage return and line feed become 9 + 127 = 136, 13 + 127 = 140 and 10 + 127 = 137.
    // U+0085 already lies in the shifted range, so it gets the mark 159 before its own number,
    // 133. The character beyond U+FFFF is written as its four UTF-8 bytes.
    EXPECT_NE(fromTree.find("<Text>x&amp;y&#136;&#140;&#137;&#159;&#133;&lt;\xF0\x9F\x98\x80&gt;</Text>"),
              std::string::npos);
}
