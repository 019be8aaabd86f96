// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTestSupport.h"

#include "base/Base64.h"
#include "base/KVXmlCDataReceiver.h"
#include "base/KVXmlDocument.h"
#include "base/KVXmlParsingContext.h"
#include "base/KVXmlText.h"
#include "base/KVXmlValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Tree(const std::string& xml)
{
    KVXmlDocument doc;
    EXPECT_TRUE(LoadFromString(doc, xml)) << xml;
    return DescribeTree(doc.GetRoot());
}

struct TreeCase {
    const char* xml;
    const char* tree;
};

const TreeCase kTrees[] = {
    // indentation between elements makes no text node
    {"<R>\n  <A>1</A>\n  <B/>\n</R>", "1 R\n  1 A\n    3 text [1]\n  1 B\n"},
    // the parser delivers this in several pieces: still one text node
    {"<R>a&amp;b&#65;c\nd</R>", "1 R\n  3 text [a&bAc\nd]\n"},
    // leading blanks survive a following character reference
    {"<R>  &#136;</R>", "1 R\n  3 text [  \\u136]\n"},
    {"<R>\n  &#136;x  </R>", "1 R\n  3 text [\n  \\u136x  ]\n"},
    // a blank-only value is kept; blank-only indentation is not
    {"<R><V>   </V><W>\n  </W></R>", "1 R\n  1 V\n    3 text [   ]\n  1 W\n"},
    {"<R>  <A/>  </R>", "1 R\n  1 A\n"},
    {"<R>\t\r\n <A>\t</A>\t<B> x</B><C>&#9;!</C></R>",
     "1 R\n  1 A\n    3 text [\t]\n  1 B\n    3 text [ x]\n  1 C\n    3 text [\t!]\n"},
    // runs longer than a block of 16, the first unit not blank in the
    // second block, in the last place, or none
    {"<R>\r\n \t                             <A/></R>", "1 R\n  1 A\n"},
    {"<R><V>                x</V><W>\n                              \ty</W></R>",
     "1 R\n  1 V\n    3 text [                x]\n  1 W\n    3 text [\n                              \ty]\n"},
    // properties in document order
    {"<R z=\"1\" a=\"2\" m=\"&lt;3\"/>", "1 R z=1 a=2 m=<3\n"},
    // comments inside the root are kept, before it dropped
    {"<!--before--><R><!--in-->x</R>", "1 R\n  5 comment [in]\n  3 text [x]\n"},
    // CDATA without a streaming target stays in the tree
    {"<R><D><![CDATA[YWJj]]></D></R>", "1 R\n  1 D\n    4 CDATA {YWJj}\n"},
    // text after markup inside the element starts a new node
    {"<R>a<B/>b</R>", "1 R\n  3 text [a]\n  1 B\n  3 text [b]\n"},
};

TEST(KVXmlReaderTest, BuildsTheTree)
{
    for (const TreeCase& c : kTrees)
        EXPECT_EQ(Tree(c.xml), c.tree) << c.xml;
}

TEST(KVXmlReaderTest, TakesVersionAndEncodingFromTheDeclaration)
{
    KVXmlDocument doc;
    ASSERT_TRUE(LoadFromString(doc, "<R/>"));
    EXPECT_EQ(doc.GetEncoding(), u"utf-8");
    EXPECT_EQ(doc.GetVersion(), u"");

    ASSERT_TRUE(LoadFromString(doc, "<?xml version='1.0' encoding='ISO-8859-1'?><R>\xE4</R>"));
    EXPECT_EQ(doc.GetEncoding(), u"ISO-8859-1");
    EXPECT_EQ(doc.GetVersion(), u"1.0");
    EXPECT_EQ(doc.GetRoot()->GetChildren()->GetContent(), u"\u00e4");
}

TEST(KVXmlReaderTest, ReadsSingleByteEncodingsThroughTheToolkit)
{
    KVXmlDocument doc;
    ASSERT_TRUE(LoadFromString(doc, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R a=\"\x80\">\x93x\x94</R>"));
    EXPECT_EQ(doc.GetRoot()->GetChildren()->GetContent(), u"\u201cx\u201d");
    EXPECT_EQ(doc.GetRoot()->GetProperties()->GetValue(), u"\u20ac");

    CapturedLog log;
    wxString first, second;
    KVXmlDocument undefinedByte; // 0x81 has no character in windows-1252
    EXPECT_FALSE(LoadFromString(undefinedByte, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><R>\x81</R>", &first));
    KVXmlDocument unknown;
    EXPECT_FALSE(LoadFromString(unknown, "<?xml version=\"1.0\" encoding=\"no-such-code-page\"?><R/>", &second));
    EXPECT_TRUE(first.StartsWith("XML parsing error: '")) << first;
    EXPECT_TRUE(second.StartsWith("XML parsing error: '")) << second;
    EXPECT_TRUE(log.messages.empty());
}

struct ErrorCase {
    const char* xml;
    const char* message;
};

const ErrorCase kErrors[] = {
    {"<R>\n<A>\n", "XML parsing error: 'no element found' at line 3"},
    {"", "XML parsing error: 'no element found' at line 1"},
    {"<R>\n</S>", "XML parsing error: 'mismatched tag' at line 2"},
    {"<R>&bogus;</R>", "XML parsing error: 'undefined entity' at line 1"},
    {"<R/><R/>", "XML parsing error: 'junk after document element' at line 1"},
    {"<R>\x01</R>", "XML parsing error: 'not well-formed (invalid token)' at line 1"},
};

TEST(KVXmlReaderTest, ErrorsAreReportedToTheCallerAndKeepTheOldRoot)
{
    for (const ErrorCase& c : kErrors) {
        KVXmlDocument doc;
        doc.SetRoot(new KVXmlNode(KVXML_ELEMENT_NODE, u"Old"));
        CapturedLog log;
        wxString message;
        EXPECT_FALSE(LoadFromString(doc, c.xml, &message)) << c.xml;
        EXPECT_EQ(message.utf8_string(), c.message);
        EXPECT_TRUE(log.messages.empty()) << c.xml; // nothing reaches the user behind the caller's back
        EXPECT_FALSE(LoadFromString(doc, c.xml)) << c.xml; // the message is optional
        ASSERT_NE(doc.GetRoot(), nullptr);
        EXPECT_EQ(doc.GetRoot()->GetName(), u"Old");
    }
}

TEST(KVXmlReaderTest, RefusesNestingBeyondTheLimit)
{
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    KVXmlDocument doc;
    wxString message;
    EXPECT_FALSE(LoadFromString(doc, deep, &message));
    EXPECT_EQ(message, "XML parsing error: 'elements nested too deeply' at line 1");
}

TEST(KVXmlReaderTest, LargeCDataSpanningBlocksKeepsItsBytes)
{
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += static_cast<char>(i * 7);
    std::string text;
    EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text);
    KVXmlDocument doc;
    ASSERT_TRUE(LoadFromString(doc, "<R><D><![CDATA[" + text + "]]></D></R>"));
    KVXmlNode* cdata = doc.GetRoot()->GetChildren()->GetChildren();
    ASSERT_NE(cdata, nullptr);
    ASSERT_EQ(cdata->GetType(), KVXML_CDATA_SECTION_NODE);
    std::string joined;
    JoinCData(*cdata->GetCDataChunks(), joined);
    EXPECT_EQ(joined, text);
    std::string decoded;
    DecodeCDataBase64(*cdata->GetCDataChunks(), decoded);
    EXPECT_EQ(decoded, bytes);
}

class RecordingReceiver : public KVXmlCDataReceiver {
public:
    void OnXmlCDataSection(KVXmlDocument& partial) override
    {
        trees.push_back(DescribeTree(partial.GetRoot()));
        if (throwOnSection)
            throw std::runtime_error("reader failed");
    }
    std::vector<std::string> trees;
    bool throwOnSection = false;
};

TEST(KVXmlReaderTest, StreamsEachCDataSectionWithItsEnclosingElements)
{
    RecordingReceiver receiver;
    KVXmlDocument doc(&receiver);
    ASSERT_TRUE(LoadFromString(doc,
                               "<Kalvora_Document v=\"6\"><Diagram1><Graph2 n=\"x\"><Name>g</Name>"
                               "<XValuesBase64><![CDATA[AAAA]]></XValuesBase64>"
                               "<YValuesBase64><![CDATA[BBBB]]></YValuesBase64>"
                               "</Graph2></Diagram1></Kalvora_Document>"));
    ASSERT_EQ(receiver.trees.size(), 2u);
    EXPECT_EQ(receiver.trees[0],
              "1 Kalvora_Document\n  1 Diagram1\n    1 Graph2\n      1 XValuesBase64\n"
              "        4 CDATA {AAAA}\n");
    EXPECT_EQ(receiver.trees[1],
              "1 Kalvora_Document\n  1 Diagram1\n    1 Graph2\n      1 YValuesBase64\n"
              "        4 CDATA {BBBB}\n");
    EXPECT_EQ(DescribeTree(doc.GetRoot()),
              "1 Kalvora_Document v=6\n  1 Diagram1\n    1 Graph2 n=x\n"
              "      1 Name\n        3 text [g]\n      1 XValuesBase64\n"
              "      1 YValuesBase64\n");
}

// A receiver that takes the elements: "List" hands its children one by
// one, everything else is handed whole, and the tree keeps the root alone.
class TakingReceiver : public RecordingReceiver {
public:
    bool TakesElements() const override { return true; }
    bool TakesChildrenOf(const RVPStr& name) const override { return name == u"List"; }
    void OnXmlElement(KVXmlDocument& partial, bool continues) override
    {
        elements.push_back(std::string(continues ? "+" : "") + DescribeTree(partial.GetRoot()));
    }
    std::vector<std::string> elements;
};

TEST(KVXmlReaderTest, AReceiverCanTakeEachElementAsItEnds)
{
    TakingReceiver receiver;
    KVXmlDocument doc(&receiver);
    ASSERT_TRUE(LoadFromString(doc,
                               "<R v=\"1\">loose<!--c--><A><B>1</B><!--kept--></A>"
                               "<List>t<I1 n=\"2\">x</I1><I2><J>y</J><K><![CDATA[AAAA]]></K></I2></List>"
                               "<List/><E/></R>"));
    const std::vector<std::string> expected = {
        "1 R v=1\n  1 A\n    1 B\n      3 text [1]\n    5 comment [kept]\n",
        "1 R v=1\n  1 List\n    1 I1 n=2\n      3 text [x]\n",
        "+1 R v=1\n  1 List\n    1 I2\n      1 J\n        3 text [y]\n      1 K\n",
        "1 R v=1\n  1 List\n", // no children: handed once, empty
        "1 R v=1\n  1 E\n",
    };
    EXPECT_EQ(receiver.elements, expected);
    // The section still reaches the receiver by itself first.
    ASSERT_EQ(receiver.trees.size(), 1u);
    EXPECT_EQ(receiver.trees[0], "1 R\n  1 List\n    1 I2\n      1 K\n        4 CDATA {AAAA}\n");
    EXPECT_EQ(DescribeTree(doc.GetRoot()), "1 R v=1\n");
}

// The nodes a parse leaves serve the next one on the thread: nothing of the
// document before (properties, texts, sections, long texts and names, the
// open elements of a parse that failed) shows in the next.
TEST(KVXmlReaderTest, AParseAfterAnotherHoldsOnlyItsOwnDocument)
{
    const std::string longText(600, 'z');
    const std::string longName = "N" + std::string(400, 'n');
    const struct {
        std::string xml;
        bool parses;
    } before[] = {
        {"<R v=\"1\"><A a=\"x\" b=\"y\">one<!--c--></A><List><I1 n=\"2\">" + longText +
             "</I1><I2><K><![CDATA[AAAA]]></K></I2></List></R>",
         true},
        {"<R v=\"1\"><" + longName + ">" + longText + "</" + longName + "><List><I1>" + longText + "</I1></List></R>",
         true},
        // cut short inside open elements that hold properties and texts
        {"<R v=\"1\"><List n=\"3\"><I1 a=\"b\">" + longText + "<J>two</J><K>three<L c=\"d\">four", false},
        {"<R><A>one</A><List><I1><K><![CDATA[AAAA]]></K><" + longName + " e=\"f\">five</R>", false},
    };
    for (const auto& first : before) {
        {
            TakingReceiver receiver;
            KVXmlDocument doc(&receiver);
            ASSERT_EQ(LoadFromString(doc, first.xml), first.parses) << first.xml;
        }
        for (int again = 0; again < 2; ++again) {
            TakingReceiver receiver;
            KVXmlDocument doc(&receiver);
            ASSERT_TRUE(LoadFromString(doc, "<R><A/><List><I1/><I2>2</I2></List><B>3</B></R>"));
            const std::vector<std::string> expected = {
                "1 R\n  1 A\n",
                "1 R\n  1 List\n    1 I1\n",
                "+1 R\n  1 List\n    1 I2\n      3 text [2]\n",
                "1 R\n  1 B\n    3 text [3]\n",
            };
            EXPECT_EQ(receiver.elements, expected) << first.xml;
            EXPECT_TRUE(receiver.trees.empty()) << first.xml;
            EXPECT_EQ(DescribeTree(doc.GetRoot()), "1 R\n") << first.xml;
        }
    }
}

TEST(KVXmlReaderTest, AReceiverThatThrowsFailsTheLoad)
{
    RecordingReceiver receiver;
    receiver.throwOnSection = true;
    KVXmlDocument doc(&receiver);
    wxString message;
    EXPECT_FALSE(LoadFromString(doc, "<R><D><![CDATA[AAAA]]></D><E><![CDATA[BBBB]]></E></R>", &message));
    EXPECT_EQ(receiver.trees.size(), 1u);
    EXPECT_TRUE(message.StartsWith("XML parsing error: '")) << message;
}

// After an abort (a receiver that throws, nesting beyond the limit) the
// parser may still report events of what it has read, the end of an empty
// element whose start tag failed among them: none of them reaches the
// receiver, and the message is the abort's.
TEST(KVXmlReaderTest, NothingIsHandledAfterAnAbort)
{
    class ThrowingReceiver : public TakingReceiver {
    public:
        bool TakesChildrenOf(const RVPStr& name) const override
        {
            if (name == u"Boom")
                throw std::runtime_error("reader failed");
            return TakingReceiver::TakesChildrenOf(name);
        }
        void OnXmlElement(KVXmlDocument& partial, bool continues) override
        {
            TakingReceiver::OnXmlElement(partial, continues);
            if (throwOnElement)
                throw std::runtime_error("reader failed");
        }
        bool throwOnElement = false;
    };
    std::string deep; // with the root, open elements up to the limit
    for (int i = 1; i < KVXmlParsingContext::kMaxDepth; ++i)
        deep += "<a>";
    const char* const failed = "XML parsing error: 'reading the document failed' at line 1";
    const struct {
        const char* name;
        std::string xml;
        bool throwOnElement;
        bool throwOnSection;
        size_t elements;
        size_t sections;
        const char* message;
    } cases[] = {
        {"start tag", "<R><A/><Boom/><C/></R>", false, false, 1, 0, failed},
        {"element", "<R><A/><B/><!--c--><List><I1>x</I1></List><D><![CDATA[AAAA]]></D></R>", true, false, 1, 0, failed},
        {"section", "<R><D><![CDATA[AAAA]]></D><A/><E><![CDATA[BBBB]]></E>text</R>", false, true, 0, 1, failed},
        {"nesting", "<R>" + deep + "<b/><c>t</c><!--c--><![CDATA[AAAA]]></R>", false, false, 0, 0,
         "XML parsing error: 'elements nested too deeply' at line 1"},
    };
    for (const auto& c : cases) {
        ThrowingReceiver receiver;
        receiver.throwOnElement = c.throwOnElement;
        receiver.throwOnSection = c.throwOnSection;
        KVXmlDocument doc(&receiver);
        wxString message;
        EXPECT_FALSE(LoadFromString(doc, c.xml, &message)) << c.name;
        EXPECT_EQ(receiver.elements.size(), c.elements) << c.name;
        EXPECT_EQ(receiver.trees.size(), c.sections) << c.name;
        EXPECT_EQ(message.utf8_string(), c.message) << c.name;
    }
}

// Documents of many distinct element names, as the program's numbered
// elements make them: the parser's records of names grow, and the parse
// goes on with fresh parsers where the file allows it. Whatever the
// encoding, the declarations and where the end tags break their lines, the
// tree, the handed elements and the lines of errors are those of one parse.
struct ManyNamesCase {
    const char* name;
    const char* declaration; // before the root
    const char* tail; // the last element of "List", on a line of its own
    const char16_t* tailText; // its text, or null when tail is an error
    const char* error; // the parser's message for the tail
};

const ManyNamesCase kManyNames[] = {
    {"UTF-8", "", "<Last>t</Last>", u"t", nullptr},
    {"declared utf8", "<?xml version=\"1.0\" encoding=\"utf8\"?>\n", "<Last>\xC3\xA9</Last>", u"\u00e9", nullptr},
    // an entity of the internal subset lives in the parser that read it
    {"entity", "<!DOCTYPE R [<!ENTITY e \"ent\">]>\n", "<Last>&e;</Last>", u"ent", nullptr},
    {"single byte", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", "<Last>\xE9</Last>", u"\u00e9", nullptr},
    {"UTF-16", "\xFF\xFE", "<Last>t</Last>", u"t", nullptr},
    {"mismatched tag", "", "<Last>t</Lost>", nullptr, "mismatched tag"},
    {"undefined entity", "", "<Last>&e;</Last>", nullptr, "undefined entity"},
    {"cut short", "", "<Last>t</La", nullptr, "unclosed token"},
};

TEST(KVXmlReaderTest, ManyDistinctNamesReadAsFromOneParser)
{
    constexpr int kCount = 20000;
    for (const ManyNamesCase& c : kManyNames) {
        const bool utf16 = std::string(c.declaration) == "\xFF\xFE";
        std::string xml = utf16 ? "" : c.declaration;
        xml += "<R v=\"1\">\n<Head>h</Head>\n<List n=\"2\">\n";
        std::vector<std::string> expected;
        for (int i = 1; i <= kCount; ++i) {
            const std::string name = "Name" + std::to_string(i);
            const std::string value = (i % 5 == 0 ? "c" : "v") + std::to_string(i);
            xml += "<" + name + " k=\"" + std::to_string(i) + "\">";
            xml += i % 5 == 0 ? "<![CDATA[" + value + "]]>" : value;
            if (i % 11 == 0)
                xml += "<!--m-->";
            // an end tag broken over two lines: the lines still count
            xml += i % 7 == 0 ? "</" + name + "\n>\n" : "</" + name + ">\n";
            std::string tree = "1 R v=1\n  1 List n=2\n    1 " + name + " k=" + std::to_string(i) + "\n";
            tree += i % 5 == 0 ? "" : "      3 text [" + value + "]\n"; // sections go to the receiver
            if (i % 11 == 0)
                tree += "      5 comment [m]\n";
            expected.push_back((i > 1 ? "+" : "") + tree);
        }
        const int tailLine = static_cast<int>(std::count(xml.begin(), xml.end(), '\n')) + 1;
        xml += c.tail;
        if (xml.back() == '>') // else the file ends inside the tail
            xml += "\n</List>\n</R>\n";
        if (utf16) {
            std::string wide = "\xFF\xFE";
            for (char b : xml) {
                wide += b;
                wide += '\0';
            }
            xml = wide;
        }

        TakingReceiver receiver;
        KVXmlDocument doc(&receiver);
        wxString message;
        const bool loaded = LoadFromString(doc, xml, &message);
        if (c.error) {
            EXPECT_FALSE(loaded) << c.name;
            EXPECT_EQ(message.utf8_string(),
                      "XML parsing error: '" + std::string(c.error) + "' at line " + std::to_string(tailLine))
                << c.name;
            EXPECT_EQ(receiver.elements.size(), static_cast<size_t>(kCount + 1)) << c.name; // Head and the names
            continue;
        }
        ASSERT_TRUE(loaded) << c.name << ": " << message;
        ASSERT_EQ(receiver.elements.size(), static_cast<size_t>(kCount + 2)) << c.name;
        EXPECT_EQ(receiver.elements[0], "1 R v=1\n  1 Head\n    3 text [h]\n") << c.name;
        for (int i = 0; i < kCount; ++i)
            ASSERT_EQ(receiver.elements[static_cast<size_t>(i) + 1], expected[static_cast<size_t>(i)]) << c.name;
        EXPECT_EQ(receiver.elements.back(),
                  "+1 R v=1\n  1 List n=2\n    1 Last\n      3 text [" + Utf8(RVPStr(c.tailText)) + "]\n")
            << c.name;
        ASSERT_EQ(receiver.trees.size(), static_cast<size_t>(kCount / 5)) << c.name;
        EXPECT_EQ(receiver.trees.back(), "1 R\n  1 List\n    1 Name20000\n      4 CDATA {c20000}\n") << c.name;
        EXPECT_EQ(DescribeTree(doc.GetRoot()), "1 R v=1\n") << c.name;
    }
}

// A tree as the program builds it, written and read back, is the same tree.
TEST(KVXmlReaderTest, WrittenTreesReadBackEqual)
{
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"Kalvora_Macro");
    root->AddProperty(u"version", u"1");
    root->AddProperty(u"stepping", u"0");
    auto* step = new KVXmlNode(root, KVXML_ELEMENT_NODE, u"CMD_INSERTTEXT");
    step->AddProperty(u"window", u"1000");
    new KVXmlNode(step, KVXML_TEXT_NODE, u"text", u"  [f](x) = a & b < c > \"q\"\r\n\t \u00e4\U0001F600\u0085 ");
    auto* blank = new KVXmlNode(root, KVXML_ELEMENT_NODE, u"Blank");
    new KVXmlNode(blank, KVXML_TEXT_NODE, u"text", u"   ");
    new KVXmlNode(root, KVXML_ELEMENT_NODE, u"Empty");
    auto* data = new KVXmlNode(root, KVXML_ELEMENT_NODE, u"DataBase64");
    MakeCData(data, {"YWJj", "ZA=="});
    AddByteElement(u"Flag", 7, root, KVXML_TEXT_NODE);
    doc.SetRoot(root);
    const std::string before = DescribeTree(doc.GetRoot());

    const std::string saved = SaveToString(doc);
    KVXmlDocument back;
    ASSERT_TRUE(LoadFromString(back, saved)) << saved;
    EXPECT_EQ(DescribeTree(back.GetRoot()), before);
    EXPECT_EQ(SaveToString(back), saved);
}

// A value prepared with EscapeXmlText comes back through UnescapeControlChars.
TEST(KVXmlReaderTest, EscapedValuesReadBackUnescaped)
{
    const char16_t* original = u"  line\r\nnext\ttab &amp; \u0088\u009f\u0001";
    RVPStr value(original);
    EscapeXmlText(value);
    KVXmlDocument doc;
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"Text");
    new KVXmlNode(root, KVXML_TEXT_NODE, u"text", value.Buffer());
    doc.SetRoot(root);
    KVXmlDocument back;
    ASSERT_TRUE(LoadFromString(back, SaveToString(doc)));
    RVPStr read = back.GetRoot()->GetChildren()->GetContent();
    UnescapeControlChars(read);
    EXPECT_EQ(read, original);
}

} // namespace
