// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVBase64Section.h"
#include "base/Base64.h"
#include "base/KVXmlNode.h"
#include "document/KVValueElements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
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

// Long sections, plain or with one flaw, in random pieces: the bulk decode
// in place gives the decoder's bytes and writes nothing past what was asked.
TEST(KVBase64SectionTest, LongSectionsDecodeInPlaceAsTheDecoderDoes)
{
    std::mt19937 random(11);
    const std::string flaws = "= \n*";
    for (int trial = 0; trial < 300; ++trial) {
        std::string bytes(random() % 400, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        std::string text;
        EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), text);
        const bool plain = trial % 2 == 0 || text.empty();
        if (!plain)
            text[random() % text.size()] = flaws[random() % flaws.size()];
        std::vector<std::string> pieces;
        for (size_t i = 0; i < text.size();) {
            const size_t n = std::min<size_t>(random() % 90, text.size() - i);
            pieces.push_back(text.substr(i, n));
            i += n;
        }
        const std::string expected = Reference(text);
        const auto element = Element(pieces);
        KVBase64Section section(*element);
        EXPECT_EQ(section.Decode(), expected) << text;
        EXPECT_EQ(section.DecodeAnyText(), expected) << text; // the decoder itself, flawed or not
        if (!plain)
            continue;
        EXPECT_EQ(expected, bytes);
        const size_t asked = section.CleanSize() == 0 ? 0 : random() % (section.CleanSize() + 1);
        std::string out(section.CleanSize() + 4, '.');
        ASSERT_TRUE(section.DecodeTo(out.data(), asked)) << text;
        EXPECT_EQ(out.substr(0, asked), bytes.substr(0, asked)) << text;
        EXPECT_EQ(out.substr(asked), std::string(out.size() - asked, '.')) << text;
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
