// SPDX-License-Identifier: GPL-3.0-or-later
#include "XmlTestSupport.h"

#include "base/KVXmlDocument.h"
#include "base/KVXmlParserArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A block's bytes survive every kind of move the parser asks for: small to
// small, small to large (the old size is not kept), large to large.
TEST(KVXmlParserArena, ReallocatedBlocksKeepTheirBytes)
{
    KVXmlParserArena arena;
    const XML_Memory_Handling_Suite& suite = *arena.Suite();
    std::vector<char*> blocks;
    for (int i = 0; i < 5000; ++i) { // several chunks
        auto* block = static_cast<char*>(suite.malloc_fcn(static_cast<size_t>(1 + i % 200)));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        std::memset(block, 'a' + i % 26, static_cast<size_t>(1 + i % 200));
        blocks.push_back(block);
    }
    EXPECT_GE(arena.ChunkBytes(), 4 * KVXmlParserArena::kChunkSize);
    for (size_t i = 0; i < blocks.size(); ++i)
        ASSERT_EQ(blocks[i][i % 200], 'a' + static_cast<int>(i % 26)) << i; // no block overlaps another

    auto* text = static_cast<char*>(suite.malloc_fcn(16));
    std::memcpy(text, "fifteen letters", 16);
    text = static_cast<char*>(suite.realloc_fcn(text, 100));
    EXPECT_STREQ(text, "fifteen letters");
    text = static_cast<char*>(suite.realloc_fcn(text, 5000));
    EXPECT_STREQ(text, "fifteen letters");
    text = static_cast<char*>(suite.realloc_fcn(text, 100000));
    EXPECT_STREQ(text, "fifteen letters");
    suite.free_fcn(text);
    suite.free_fcn(blocks.front()); // a small block: stays taken until the arena goes
    suite.free_fcn(nullptr);
}

// The arena a parser uses is the one made last on the thread; an arena
// made and gone in between leaves the older one in use again.
TEST(KVXmlParserArena, ArenasNestAsScopes)
{
    KVXmlParserArena outer;
    {
        KVXmlParserArena inner;
        outer.Suite()->free_fcn(inner.Suite()->malloc_fcn(8));
        EXPECT_EQ(outer.ChunkBytes(), 0u);
        EXPECT_EQ(inner.ChunkBytes(), KVXmlParserArena::kFirstChunk);
    }
    outer.Suite()->free_fcn(outer.Suite()->malloc_fcn(8));
    EXPECT_EQ(outer.ChunkBytes(), KVXmlParserArena::kFirstChunk);
}

// The parser keeps a record for each distinct element name: a document of
// numbered elements, some with names too long for a small block, reads
// whole with its memory taken from the arena.
TEST(KVXmlParserArena, DocumentOfManyDistinctNamesReadsWhole)
{
    std::string xml = "<R>";
    const std::string longName(300, 'L');
    for (int i = 1; i <= 5000; ++i) {
        const std::string name = (i % 1000 == 0 ? longName : std::string("Function")) + std::to_string(i);
        xml += "<" + name + " a=\"" + std::to_string(i) + "\">v" + std::to_string(i) + "</" + name + ">";
    }
    xml += "</R>";
    KVXmlDocument doc;
    ASSERT_TRUE(LoadFromString(doc, xml));
    int count = 0;
    const KVXmlNode* last = nullptr;
    for (const KVXmlNode* child = doc.GetRoot()->GetChildren(); child; child = child->GetNext()) {
        ++count;
        last = child;
    }
    EXPECT_EQ(count, 5000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(), RVPStr((std::u16string(longName.begin(), longName.end()) + u"5000").c_str()));
    EXPECT_EQ(last->GetChildren()->GetContent(), u"v5000");
    EXPECT_EQ(last->GetProperties()->GetValue(), u"5000");
}

} // namespace
