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

// Flatten appends, so the blocks lie back to back: the first takes 1128 + 2 * 24 = 1176 bytes, and
// the second starts right there. Its points are all zeros, as only the count is set.
std::vector<uint8_t> TwoBlocks(uint32_t secondPoints)
{
    std::vector<uint8_t> data;
    MakeGraph(u"a", {{0, {1, 0}}, {1, {2, 0}}}).Flatten(data);
    GraphDataObj second = MakeGraph(u"b", {});
    second.SetCount(secondPoints);
    second.Flatten(data);
    return data;
}

// Walks the blocks until Next gives something other than kGraph and hands that result out in last,
// so callers can tell a normal end from a malformed block. One graph object serves every block, so
// each name is copied before the next read.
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

// A record without points that ends the data is dropped if a block came before it, but counts as a
// graph when it stands alone or has blocks behind it. With a (3 points) and b (none), b's 1128
// bytes close the data and only a is named.
TEST(GraphBlockReader, ReadsEveryBlockButABareRecordAtTheEnd)
{
    struct Block {
        const char16_t* name;
        uint32_t points;
        bool startWordZero = false;
    };
    const struct {
        const char* what;
        std::vector<Block> blocks;
        size_t trailing; // bytes after the last block
        std::vector<std::u16string> names;
    } cases[] = {
        {"two blocks", {{u"a", 2}, {u"b", 3}}, 0, {u"a", u"b"}},
        {"a graph of no points at the end", {{u"a", 3}, {u"b", 0}}, 0, {u"a"}},
        {"a graph of no points alone", {{u"b", 0}}, 0, {u"b"}},
        {"a graph of no points inside", {{u"a", 1}, {u"b", 0}, {u"c", 2}}, 0, {u"a", u"b", u"c"}},
        {"no points and start word 0, first", {{u"z", 0, true}, {u"a", 2}}, 0, {u"z", u"a"}},
        {"no points and start word 0, inside", {{u"a", 2}, {u"z", 0, true}, {u"c", 1}}, 0, {u"a", u"z", u"c"}},
        {"fewer bytes than a record behind", {{u"a", 2}, {u"b", 1}}, 1127, {u"a", u"b"}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> data;
        for (const Block& b : c.blocks) {
            GraphDataObj g = MakeGraph(b.name, {});
            g.SetCount(b.points);
            // Where this block will begin, since Flatten appends to what is already there.
            const size_t at = data.size();
            g.Flatten(data);
            // Offsets 28 and 32 hold the X start and end words. Both become 0, so they still agree
            // on zero stored X values.
            if (b.startWordZero) {
                LittleEndian::Put32(data.data() + at + 28, 0);
                LittleEndian::Put32(data.data() + at + 32, 0);
            }
        }
        // At most 1127 bytes are added, one short of a record, so the walk must end with kEnd and
        // not kInvalid.
        data.resize(data.size() + c.trailing, 0xAB);
        GraphBlockReader::Result last{};
        EXPECT_EQ(ReadNames(data, last), c.names) << c.what;
        EXPECT_EQ(last, GraphBlockReader::Result::kEnd) << c.what;
    }
}

TEST(GraphBlockReader, MalformedSecondBlocksEndTheWalkWithoutReadingPastTheData)
{
    // Offsets of the second block's record, which starts behind a 2-point block.
    constexpr size_t kSecond = 1128 + 48;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Offsets are relative to the second record: count at 4, X start and end words at 28 and 32,
    // format id at 76, name at 88, file name at 600. The untouched block has 3 points, so 72 bytes
    // of values follow its record; a count of 4 would need 96, and an end word of 1128 + 16 leaves
    // room for just two X values.
    const Case cases[] = {
        {"record cut short", [](auto& d) { d.resize(kSecond + 1128 + 24 * 3 - 1); }},
        {"count beyond the data", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 4, 4); }},
        {"end word not matching the count", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 32, 1128 + 16); }},
        {"end word below the start word", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 32, 8); }},
        {"no start word", [](auto& d) { LittleEndian::Put32(d.data() + kSecond + 28, 0); }},
        {"too many points",
         [](auto& d) {
             // The end word moves along with the count, so a mismatch between the two is not what
             // ends the walk.
             LittleEndian::Put32(d.data() + kSecond + 4, 2000001);
             LittleEndian::Put32(d.data() + kSecond + 32, 1128 + 8 * 2000001);
         }},
        {"format id not terminated",
         [](auto& d) { std::fill(d.begin() + kSecond + 76, d.begin() + kSecond + 88, uint8_t('K')); }},
        {"name not terminated",
         [](auto& d) {
             // 256 units of two bytes fill offsets 88 to 599, right up to the file name, leaving
             // no zero unit.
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
        // The intact first block is still delivered; the damage shows only in the result after it.
        EXPECT_EQ(ReadNames(exact, last), std::vector<std::u16string>{u"a"}) << c.what;
        EXPECT_EQ(last, GraphBlockReader::Result::kInvalid) << c.what;
    }
}

// Unlike a short rest behind a block that was read, which gives kEnd, too few bytes at the very
// start are an error, even with no data at all.
TEST(GraphBlockReader, ABufferTooShortForItsFirstRecordIsInvalid)
{
    for (size_t size : {size_t(0), size_t(1), size_t(1127)}) {
        const std::vector<uint8_t> data(size, 0);
        GraphBlockReader::Result last{};
        EXPECT_TRUE(ReadNames(data, last).empty()) << size;
        EXPECT_EQ(last, GraphBlockReader::Result::kInvalid) << size;
    }
}
