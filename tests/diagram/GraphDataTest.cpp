// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/GraphDataObj.h"
#include "diagram/LittleEndian.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using diagtest::MakeGraph;

namespace {

// The two graphs of tests/data/diagram/graph-block.bin.
GraphDataObj GoldenFirst()
{
    GraphDataObj g = MakeGraph(u"[f] Hi=2V", {{1.0, {1.5, 0.0}}, {2.0, {-2.0, 0.25}}, {4.0, {0.0, 1e-300}}});
    g.SetFileName(u"/tmp/w\u00e4rme.grd");
    g.m_Symbol = 1;
    g.m_Options = 0x200D;
    g.m_Style = 3;
    g.m_Color = 0x7F007F;
    g.m_XAxisIndex0 = 1;
    g.m_XAxisIndex1 = 2;
    g.m_YAxisIndex0 = 3;
    g.m_YAxisIndex1 = 4;
    return g;
}

void ExpectSameGraph(const GraphDataObj& a, const GraphDataObj& b)
{
    ASSERT_EQ(a.Points(), b.Points());
    EXPECT_EQ(std::u16string(a.Name()), std::u16string(b.Name()));
    EXPECT_EQ(std::u16string(a.FileName()), std::u16string(b.FileName()));
    EXPECT_EQ(a.m_Symbol, b.m_Symbol);
    EXPECT_EQ(a.m_Options, b.m_Options);
    EXPECT_EQ(a.m_Style, b.m_Style);
    EXPECT_EQ(a.m_Color, b.m_Color);
    EXPECT_EQ(a.m_XAxisIndex0, b.m_XAxisIndex0);
    EXPECT_EQ(a.m_XAxisIndex1, b.m_XAxisIndex1);
    EXPECT_EQ(a.m_YAxisIndex0, b.m_YAxisIndex0);
    EXPECT_EQ(a.m_YAxisIndex1, b.m_YAxisIndex1);
    for (uint32_t i = 0; i < a.Points(); ++i) {
        EXPECT_EQ(a.XData()[i], b.XData()[i]) << i;
        EXPECT_EQ(a.YData()[i], b.YData()[i]) << i;
    }
}

} // namespace

TEST(GraphRecord, DefaultsAndArraysNeverBelowTwoPoints)
{
    GraphDataObj g;
    EXPECT_EQ(g.Points(), 0u);
    EXPECT_EQ(g.Capacity(), 2u);
    EXPECT_EQ(g.m_Options, 13);
    EXPECT_EQ(g.m_Style, 1);
    EXPECT_EQ(g.m_Symbol, 0);
    EXPECT_EQ(g.m_Color, 0u);

    g.SetCount(1);
    EXPECT_EQ(g.Capacity(), 2u);
    g.SetCount(3);
    for (int i = 0; i < 3; ++i) {
        g.XData()[i] = i + 1;
        g.YData()[i] = Cpx(10 * (i + 1), 1);
    }
    g.SetCount(5);
    EXPECT_EQ(g.XData()[2], 3.0);
    EXPECT_EQ(g.YData()[2], Cpx(30, 1));
    EXPECT_EQ(g.XData()[4], 0.0);
    EXPECT_EQ(g.YData()[4], Cpx());
}

TEST(GraphRecord, CopyToWithoutValuesKeepsOwnLeadingValues)
{
    GraphDataObj source;
    source.SetCount(10);
    for (int i = 0; i < 10; ++i)
        source.XData()[i] = 100 + i;
    source.SetName(u"ten");
    source.m_Color = 0xFF;
    GraphDataObj dest = MakeGraph(u"four", {{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    source.CopyTo(dest, false);
    EXPECT_EQ(dest.Points(), 10u);
    EXPECT_EQ(std::u16string(dest.Name()), u"ten");
    EXPECT_EQ(dest.m_Color, 0xFFu);
    EXPECT_EQ(dest.XData()[3], 4.0);
    EXPECT_EQ(dest.XData()[4], 0.0);

    source.CopyTo(dest, true);
    EXPECT_EQ(dest.XData()[3], 103.0);
    GraphDataObj copy(source);
    source.XData()[0] = -1; // copies are deep
    EXPECT_EQ(copy.XData()[0], 100.0);
}

// Copies share their values until one side changes them.
TEST(GraphRecord, ACopyAndItsSourceChangeApart)
{
    const GraphDataObj original = MakeGraph(u"g", {{1, 10}, {2, 20}, {3, 30}});
    const struct {
        const char* what;
        std::function<void(GraphDataObj&)> change;
    } cases[] = {
        {"X written", [](GraphDataObj& g) { g.XData()[0] = -1; }},
        {"Y written", [](GraphDataObj& g) { g.YData()[2] = Cpx(-1); }},
        {"grown", [](GraphDataObj& g) { g.SetCount(5); }},
        {"cut", [](GraphDataObj& g) { g.SetCount(1); }},
        {"grown for writing", [](GraphDataObj& g) { g.SetCount(4, GraphDataObj::kWriteBoth); }},
    };
    for (const auto& c : cases) {
        for (const bool changeCopy : {true, false}) {
            GraphDataObj source = original;
            GraphDataObj copy;
            source.CopyTo(copy, true);
            c.change(changeCopy ? copy : source);
            const GraphDataObj& kept = changeCopy ? source : copy;
            ASSERT_EQ(kept.Points(), 3u) << c.what << changeCopy;
            EXPECT_EQ(kept.XData()[0], 1.0) << c.what << changeCopy;
            EXPECT_EQ(kept.YData()[2], Cpx(30)) << c.what << changeCopy;
        }
    }
    // A move takes the values; the source keeps its name, without points.
    GraphDataObj source = original;
    GraphDataObj moved(std::move(source));
    EXPECT_EQ(moved.Points(), 3u);
    EXPECT_EQ(moved.YData()[1], Cpx(20));
    EXPECT_EQ(source.Points(), 0u);
    EXPECT_EQ(source.Capacity(), 2u);
    EXPECT_EQ(std::u16string(source.Name()), u"g");
    // What grows without being written is zero, in the array not named.
    moved.SetCount(6, GraphDataObj::kWriteX);
    EXPECT_EQ(moved.YData()[5], Cpx());
    EXPECT_EQ(moved.YData()[1], Cpx(20));
}

// Graphs without values of their own (new, moved from, cleared) hold the
// same two zero points, counted by none of them: however many came and
// went, none frees them, and each written becomes its own. (A copy of a
// graph without points takes two zero points of its own.)
TEST(GraphRecord, GraphsWithoutValuesShareZerosNoneChanges)
{
    for (int round = 0; round < 3; ++round) {
        std::vector<GraphDataObj> many(50);
        std::vector<GraphDataObj> moved;
        for (GraphDataObj& g : many)
            moved.push_back(std::move(g));
        many.clear();
    }
    GraphDataObj fresh;
    GraphDataObj source = MakeGraph(u"m", {{4, 4}, {5, 5}});
    const GraphDataObj moved(std::move(source));
    GraphDataObj cleared = MakeGraph(u"c", {{6, 6}, {7, 7}});
    cleared.ClearValues(0);
    GraphDataObj* const graphs[] = {&fresh, &source, &cleared};
    for (GraphDataObj* written : graphs) {
        EXPECT_FALSE(written->OwnsValues());
        written->XData()[1] = 9;
        written->YData()[0] = Cpx(8, 7);
        EXPECT_TRUE(written->OwnsValues());
    }
    const GraphDataObj unwritten;
    EXPECT_FALSE(unwritten.OwnsValues());
    for (const GraphDataObj& g : {unwritten, GraphDataObj(unwritten)}) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(g.XData()[i], 0.0) << i;
            EXPECT_EQ(g.YData()[i], Cpx()) << i;
        }
    }
    for (const GraphDataObj* g : graphs) {
        EXPECT_EQ(g->XData()[1], 9.0);
        EXPECT_EQ(g->YData()[0], Cpx(8, 7));
    }
    EXPECT_EQ(moved.YData()[1], Cpx(5));
}

// Both arrays lie in one block with room for more points: points cut off
// and grown again inside the room, or grown past it, are zeros or the kept
// values, never what stood there before, and the arrays never overlap.
TEST(GraphRecord, CutAndGrownAgainShowsZerosAndKeptValues)
{
    for (const uint32_t grown : {5u, 1001u}) {
        GraphDataObj g = MakeGraph(u"g", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}});
        g.SetCount(2);
        g.SetCount(grown);
        EXPECT_EQ(g.XData()[1], 2.0) << grown;
        EXPECT_EQ(g.YData()[1], Cpx(20)) << grown;
        EXPECT_EQ(g.XData()[grown - 1], 0.0) << grown;
        EXPECT_EQ(g.YData()[2], Cpx()) << grown;
        EXPECT_EQ(g.YData()[grown - 1], Cpx()) << grown;
        for (uint32_t i = 0; i < grown; ++i)
            g.XData()[i] = i;
        for (uint32_t i = 0; i < grown; ++i)
            g.YData()[i] = Cpx(-1.0 * i, 1);
        g.Compact();
        for (uint32_t i = 0; i < grown; ++i) {
            ASSERT_EQ(g.XData()[i], i) << grown;
            ASSERT_EQ(g.YData()[i], Cpx(-1.0 * i, 1)) << grown;
        }
    }
}

// What a reader left unwritten becomes zero: the values below the marks
// stay, those from them on read zero, in a small block and in one large
// enough to be replaced by system zeros; a copy that shared the values
// keeps them.
TEST(GraphRecord, ZeroFromKeepsTheValuesBelowTheMarks)
{
    struct Case {
        uint32_t points;
        size_t x, y;
    };
    const Case cases[] = {{5, 2, 3}, {5, 0, 5}, {5, 5, 1}, {5, 9, 9}, {40000, 40000, 2}, {40000, 3, 7}, {40000, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " " << c.x << " " << c.y);
        GraphDataObj g;
        g.SetCount(c.points);
        for (uint32_t i = 0; i < c.points; ++i) {
            g.XData()[i] = i + 0.5;
            g.YData()[i] = Cpx(-1.0 * i, 2);
        }
        const GraphDataObj shared(g);
        g.ZeroFrom(c.x, c.y);
        ASSERT_EQ(g.Points(), c.points);
        ASSERT_EQ(g.Capacity(), c.points);
        for (uint32_t i = 0; i < c.points; ++i) {
            ASSERT_EQ(g.XData()[i], i < c.x ? i + 0.5 : 0.0) << i;
            ASSERT_EQ(g.YData()[i], i < c.y ? Cpx(-1.0 * i, 2) : Cpx()) << i;
            ASSERT_EQ(shared.XData()[i], i + 0.5) << i;
        }
        // The arrays are the graph's own and grow as before.
        g.SetCount(c.points + 3);
        EXPECT_EQ(g.XData()[c.points + 2], 0.0);
        EXPECT_EQ(g.YData()[c.points + 2], Cpx());
        EXPECT_EQ(g.XData()[0], c.x > 0 ? 0.5 : 0.0);
    }
}

// Growing far (into a block of its own whose new points are mostly zeros)
// keeps the leading values and gives zeros, also where a copy shared them.
TEST(GraphRecord, GrowingFarKeepsTheLeadingValuesAndGivesZeros)
{
    for (const unsigned written : {unsigned(GraphDataObj::kWriteNone), unsigned(GraphDataObj::kWriteX)}) {
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(testing::Message() << "written " << written << ", shared " << shared);
            GraphDataObj g = MakeGraph(u"g", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}});
            const GraphDataObj copy = shared ? g : GraphDataObj();
            g.SetCount(40000, written);
            ASSERT_EQ(g.Points(), 40000u);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(g.XData()[i], i + 1.0) << i;
                EXPECT_EQ(g.YData()[i], Cpx(10.0 * (i + 1))) << i;
            }
            for (const uint32_t i : {5u, 20000u, 39999u}) {
                EXPECT_EQ(g.YData()[i], Cpx()) << i;
                if (written == GraphDataObj::kWriteNone) {
                    EXPECT_EQ(g.XData()[i], 0.0) << i;
                }
            }
            if (shared) {
                EXPECT_EQ(copy.YData()[4], Cpx(50));
            }
        }
    }
}

TEST(GraphRecord, NameIsCutAt255Units)
{
    GraphDataObj g;
    const std::u16string longName(300, u'n');
    g.SetName(longName.c_str());
    EXPECT_EQ(std::u16string(g.Name()), longName.substr(0, 255));
    // Its own text, or a part of it, is a name too.
    g.SetName(u"abcdef");
    g.SetName(g.Name() + 2);
    EXPECT_EQ(std::u16string(g.Name()), u"cdef");
    g.SetFileName(g.Name());
    g.SetName(nullptr);
    EXPECT_EQ(std::u16string(g.FileName()), u"cdef");
    EXPECT_EQ(std::u16string(g.Name()), u"");
}

// A name replaces the one before whatever their lengths, set and copied.
TEST(GraphRecord, NamesReplaceNamesOfAnyLength)
{
    const struct {
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        {u"f Hi= 1,00 ", u"f Hi= 2,00 "}, {u"abcd", u"ab"}, {u"ab", u"abcdef"}, {u"", u"x"}, {u"x", u""},
    };
    int i = 0;
    for (const auto& c : cases) {
        GraphDataObj g;
        g.SetName(c.before);
        g.SetName(c.after);
        EXPECT_EQ(std::u16string(g.Name()), c.after) << i;
        GraphDataObj dest;
        dest.SetName(c.before);
        g.CopyTo(dest, false);
        EXPECT_EQ(std::u16string(dest.Name()), c.after) << i++;
        EXPECT_EQ(std::u16string(g.Name()), c.after);
    }
}

TEST(GraphBlock, MatchesGoldenBytes)
{
    std::vector<uint8_t> buffer;
    EXPECT_EQ(GoldenFirst().Flatten(buffer), 1128u + 3 * 24);
    GraphDataObj empty;
    empty.SetName(u"empty");
    EXPECT_EQ(empty.Flatten(buffer), 1128u);
    EXPECT_EQ(buffer, diagtest::ReadFixture("graph-block.bin"));
}

TEST(GraphBlock, ReadsGoldenBlocksBackToBack)
{
    const std::vector<uint8_t> bytes = diagtest::ReadFixture("graph-block.bin");
    ASSERT_EQ(bytes.size(), 2 * 1128u + 72);
    GraphDataObj first;
    const size_t length = first.Unflatten(bytes.data(), bytes.size());
    ASSERT_EQ(length, 1200u);
    ExpectSameGraph(first, GoldenFirst());
    GraphDataObj second = MakeGraph(u"old", {{1, 1}, {2, 2}, {3, 3}});
    EXPECT_EQ(second.Unflatten(bytes.data() + length, bytes.size() - length), 1128u);
    EXPECT_EQ(second.Points(), 0u);
    EXPECT_EQ(std::u16string(second.Name()), u"empty");
}

TEST(GraphBlock, OneBlockOfOnePointIsFollowedAt1152)
{
    std::vector<uint8_t> buffer;
    MakeGraph(u"a", {{1, 2}}).Flatten(buffer);
    MakeGraph(u"b", {{3, 4}, {5, 6}}).Flatten(buffer);
    ASSERT_EQ(buffer.size(), 1152u + 1176u);
    GraphDataObj g;
    EXPECT_EQ(g.Unflatten(buffer.data() + 1152, buffer.size() - 1152), 1176u);
    EXPECT_EQ(std::u16string(g.Name()), u"b");
    EXPECT_EQ(g.YData()[1], Cpx(6));
}

// A reader honours the X end word: Y values follow the N stored X values,
// even when N differs from the count.
TEST(GraphBlock, YValuesFollowTheStoredXValues)
{
    std::vector<uint8_t> buffer;
    MakeGraph(u"g", {{1, 10}, {2, 20}}).Flatten(buffer);
    // Claim three stored X values: insert one more double before the Y values.
    const uint32_t start = LittleEndian::Get32(buffer.data() + 28);
    LittleEndian::Put32(buffer.data() + 32, start + 24);
    buffer.insert(buffer.begin() + 1128 + 16, 8, uint8_t(0));
    GraphDataObj g;
    ASSERT_EQ(g.Unflatten(buffer.data(), buffer.size()), 1128u + 48);
    EXPECT_EQ(g.XData()[1], 2.0);
    EXPECT_EQ(g.YData()[0], Cpx(10));
    EXPECT_EQ(g.YData()[1], Cpx(20));
}

TEST(GraphBlock, RefusesBlocksThatDoNotFitTheirBytes)
{
    std::vector<uint8_t> good;
    MakeGraph(u"g", {{1, 10}, {2, 20}}).Flatten(good);
    auto put32 = [](size_t offset, uint32_t value) {
        return [=](std::vector<uint8_t>& b) { LittleEndian::Put32(b.data() + offset, value); };
    };
    auto fillText = [](size_t offset) {
        return [=](std::vector<uint8_t>& b) {
            for (int i = 0; i < 256; ++i)
                LittleEndian::Put16(b.data() + offset + 2 * i, u'A');
        };
    };
    auto cut = [](size_t size) { return [=](std::vector<uint8_t>& b) { b.resize(size); }; };
    const struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"shorter than the record", cut(1127)},
        {"shorter than its values", cut(good.size() - 1)},
        {"count beyond the bytes", put32(4, 3)},
        {"count beyond the cap", put32(4, 2000001)},
        {"end word below start word", put32(32, 1)},
        {"stored X values beyond the bytes", put32(32, 1128 + 8 * 1000)},
        {"name without terminator", fillText(88)},
        {"file name without terminator", fillText(600)},
        // X values the words do not hold would be read out of the Y area.
        {"three points, two X values stored",
         [](std::vector<uint8_t>& b) {
             LittleEndian::Put32(b.data() + 4, 3);
             b.resize(1200);
         }},
        {"two points, start word 0", put32(28, 0)},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        GraphDataObj g = MakeGraph(u"kept", {{7, 7}, {8, 8}, {9, 9}});
        EXPECT_EQ(g.Unflatten(bytes.data(), bytes.size()), 0u) << c.what;
        EXPECT_EQ(std::u16string(g.Name()), u"kept") << c.what;
        EXPECT_EQ(g.Points(), 3u) << c.what;
    }
}

TEST(GraphBlock, NameOf255UnitsRoundTrips)
{
    GraphDataObj g;
    const std::u16string name(255, u'\u00e9');
    g.SetName(name.c_str());
    std::vector<uint8_t> buffer;
    g.Flatten(buffer);
    GraphDataObj back;
    ASSERT_EQ(back.Unflatten(buffer.data(), buffer.size()), 1128u);
    EXPECT_EQ(std::u16string(back.Name()), name);
}
