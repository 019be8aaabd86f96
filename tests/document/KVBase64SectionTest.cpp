// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVBase64Section.h"
#include "base/Base64.h"
#include "base/KVXmlNode.h"
#include "document/KVValueElements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An element whose CDATA child holds text in the given pieces, as the
// parser hands a long section over.
std::unique_ptr<KVXmlNode> Element(const std::vector<std::string>& pieces)
{
    auto element = std::make_unique<KVXmlNode>(nullptr, KVXML_ELEMENT_NODE, u"XValuesBase64");
    auto chunks = std::make_unique<KVXmlChunkList>();
    for (const std::string& piece : pieces) {
        chunks->Add();
        chunks->Current() = piece;
    }
    auto* cdata = new KVXmlNode(element.get(), KVXML_CDATA_SECTION_NODE, u"CDATA");
    cdata->SetCDataChunks(std::move(chunks));
    return element;
}

std::string Reference(const std::string& text)
{
    std::string bytes;
    DecodeBase64(text.data(), text.size(), bytes);
    return bytes;
}

} // namespace

// Whatever the text and wherever the parser cut it, the bytes are those the
// base's decoder gives for the whole text; plain text decodes in place.
TEST(KVBase64SectionTest, GivesTheDecodersBytesForEveryTextAndCut)
{
    struct Case {
        std::string text;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"QUJD", true},
        {"QUJDRA==", true},
        {"QUJDREU=", true},
        {"QUJDRA=", true},
        {"QUJDREU", true}, // no padding
        {"QUJDR", true}, // one character left over gives no byte
        {"AAAAAAAA8D8AAAAAAAAAQA==", true},
        {"QUJD\r\nREVG", false},
        {" QUJD", false},
        {"QUJD=REVG", false}, // the decoder stops at "="
        {"QUJDR=", false}, // "=" after one character is no padding
        {"QUJD==", false},
        {"QUJDRA===", false},
        {"QU*D", false},
    };
    for (const Case& c : cases) {
        const std::string expected = Reference(c.text);
        for (size_t cut1 = 0; cut1 <= c.text.size(); ++cut1) {
            for (size_t cut2 = cut1; cut2 <= c.text.size(); ++cut2) {
                const auto element =
                    Element({c.text.substr(0, cut1), c.text.substr(cut1, cut2 - cut1), c.text.substr(cut2)});
                KVBase64Section section(*element);
                ASSERT_TRUE(section.Present());
                EXPECT_EQ(section.Decode(), expected) << c.text << " cut at " << cut1 << ", " << cut2;
                std::string inPlace(section.CleanSize(), '?');
                EXPECT_EQ(section.DecodeTo(inPlace.data(), inPlace.size()), c.plain) << c.text;
                if (c.plain) {
                    EXPECT_EQ(inPlace, expected) << c.text << " cut at " << cut1 << ", " << cut2;
                }
            }
        }
    }
}

TEST(KVBase64SectionTest, WritesOnlyTheBytesAskedFor)
{
    const auto element = Element({"QUJDREVG", "R0g="}); // "ABCDEFGH"
    KVBase64Section section(*element);
    ASSERT_EQ(section.CleanSize(), 8u);
    std::string out(8, '.');
    ASSERT_TRUE(section.DecodeTo(out.data(), 5));
    EXPECT_EQ(out, "ABCDE...");
}

TEST(KVBase64SectionTest, TakesTheSectionOutOfTheTree)
{
    const auto element = Element({"QUJD"});
    std::string bytes;
    ASSERT_TRUE(TakeBase64Value(*element, bytes));
    EXPECT_EQ(bytes, "ABC");
    bytes = "kept";
    EXPECT_FALSE(TakeBase64Value(*element, bytes)); // already taken
    EXPECT_EQ(bytes, "kept");
    const KVXmlNode text(nullptr, KVXML_ELEMENT_NODE, u"Y");
    EXPECT_FALSE(KVBase64Section(text).Present());
}
