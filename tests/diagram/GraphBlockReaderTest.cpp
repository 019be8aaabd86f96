// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphBlockReader.h"
#include "DiagramTestSupport.h"
#include "diagram/LittleEndian.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using diagtest::MakeGraph;

namespace {

std::vector<uint8_t> TwoBlocks(uint32_t secondPoints)
{
    std::vector<uint8_t> data;
    MakeGraph(u"a", {{0, {1, 0}}, {1, {2, 0}}}).Flatten(data);
    GraphDataObj second = MakeGraph(u"b", {});
    second.SetCount(secondPoints);
    second.Flatten(data);
    return data;
}

std::vector<std::u16string> ReadNames(const std::vector<uint8_t>& data, GraphBlockReader::Result& last)
{
    std::vector<std::u16string> names;
    GraphBlockReader reader(data.data(), data.size());
    GraphDataObj graph;
    while ((last = reader.Next(graph)) == GraphBlockReader::Result::kGraph)
        names.push_back(graph.Name());
    return names;
}

} // namespace

TEST(GraphBlockReader, ReadsEveryBlockAndAFinalBlockWithoutPoints)
{
    GraphBlockReader::Result last{};
    EXPECT_EQ(ReadNames(TwoBlocks(3), last), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(last, GraphBlockReader::Result::kEnd);
    // The last block is exactly the 1128-byte record.
    const std::vector<uint8_t> data = TwoBlocks(0);
    ASSERT_EQ(data.size(), 1128u + 48 + 1128);
    EXPECT_EQ(ReadNames(data, last), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(last, GraphBlockReader::Result::kEnd);
    // Fewer bytes than a record after the last block are no block.
    std::vector<uint8_t> trailing = TwoBlocks(1);
    trailing.resize(trailing.size() + 1127, 0xAB);
    EXPECT_EQ(ReadNames(trailing, last).size(), 2u);
    EXPECT_EQ(last, GraphBlockReader::Result::kEnd);
}

TEST(GraphBlockReader, MalformedSecondBlocksEndTheWalkWithoutReadingPastTheData)
{
    // Offsets of the second block's record, which starts behind a 2-point block.
    constexpr size_t kSecond = 1128 + 48;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"record cut short", [](auto& d) { d.resize(kSecond + 1128 + 24 * 3 - 1); }},
        {"count beyond the data", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 4, 4); }},
        {"end word not matching the count", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 32, 1128 + 16); }},
        {"end word below the start word", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 32, 8); }},
        {"no start word", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 28, 0); }},
        {"too many points",
         [](auto& d) {
             LittleEndian::Put32(d.data() + kSecond + 4, 2000001);
             LittleEndian::Put32(d.data() + kSecond + 32, 1128 + 8 * 2000001);
         }},
        {"format id not terminated",
         [](auto& d) { std::fill(d.begin() + kSecond + 76, d.begin() + kSecond + 88, uint8_t('K')); }},
        {"name not terminated",
         [](auto& d) {
             for (size_t i = 0; i < 256; ++i)
                 LittleEndian::Put16(d.data() + kSecond + 88 + 2 * i, 'n');
         }},
        {"file name not terminated",
         [](auto& d) {
             for (size_t i = 0; i < 256; ++i)
                 LittleEndian::Put16(d.data() + kSecond + 600 + 2 * i, 'f');
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> data = TwoBlocks(3);
        c.spoil(data);
        // An exactly sized copy, so a read past the end shows under the sanitizers.
        const std::vector<uint8_t> exact(data.begin(), data.end());
        GraphBlockReader::Result last{};
        EXPECT_EQ(ReadNames(exact, last), std::vector<std::u16string>{u"a"}) << c.what;
        EXPECT_EQ(last, GraphBlockReader::Result::kInvalid) << c.what;
    }
}

TEST(GraphBlockReader, ABufferTooShortForItsFirstRecordIsInvalid)
{
    for (size_t size : {size_t(0), size_t(1), size_t(1127)}) {
        const std::vector<uint8_t> data(size, 0);
        GraphBlockReader::Result last{};
        EXPECT_TRUE(ReadNames(data, last).empty()) << size;
        EXPECT_EQ(last, GraphBlockReader::Result::kInvalid) << size;
    }
}
