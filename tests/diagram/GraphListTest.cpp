// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/GraphManagerObj.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using diagtest::MakeGraph;

namespace {

constexpr uint32_t kRed = 0xFF, kGreen = 0xBF00, kBlue = 0xFF0000, kPurple = 0x7F007F, kTeal = 0x7F7F00,
                   kOlive = 0x7F7F;

GraphManagerObj ListOf(std::initializer_list<const char16_t*> names)
{
    GraphManagerObj list;
    for (const char16_t* name : names)
        list.AddGraph(MakeGraph(name, {{1, 1}, {2, 2}}), false);
    return list;
}

std::u16string CurrentName(const GraphManagerObj& list)
{
    return list.CurrentGraph().Name();
}

// The default colour's index by the rule, from the uses of each of the six:
// the first least used of the colours up to the highest in use, or the one
// after it while every colour up to it is in use.
int ColourIndexOfTally(const int (&tally)[6])
{
    int highest = 5;
    while (highest >= 0 && tally[highest] == 0)
        --highest;
    int chosen = 0;
    for (int i = 1; i <= highest; ++i)
        if (tally[i] < tally[chosen])
            chosen = i;
    if (highest >= 0 && highest < 5 && tally[chosen] != 0)
        chosen = highest + 1;
    return chosen;
}

// The same from a walk over the graphs that writes nothing.
int WalkedColourIndex(const GraphManagerObj& list)
{
    int tally[6] = {};
    for (const GraphDataObj& g : list.Graphs())
        for (int i = 0; i < 6; ++i)
            tally[i] += g.m_Color == GraphManagerObj::kDefaultColours[i] ? 1 : 0;
    return ColourIndexOfTally(tally);
}

} // namespace

TEST(GraphList, SelectingCopiesIntoTheCurrentGraph)
{
    GraphManagerObj list = ListOf({u"a", u"b", u"c"});
    EXPECT_GE(list.SelectFirstGraph(), 0);
    EXPECT_EQ(CurrentName(list), u"a");
    EXPECT_TRUE(list.SelectGraph(-1));
    EXPECT_EQ(CurrentName(list), u"b");
    EXPECT_TRUE(list.SelectGraph(3));
    EXPECT_FALSE(list.SelectGraph(-1)); // on the last graph
    EXPECT_EQ(list.Graphs().Index(), 2);
    EXPECT_EQ(CurrentName(list), u"c");
    for (int n : {0, -2, 4})
        EXPECT_FALSE(list.SelectGraph(n)) << n;
    EXPECT_TRUE(list.SelectGraph(1));
    EXPECT_EQ(CurrentName(list), u"a");

    // The current graph is a copy: editing it leaves the list alone.
    list.CurrentGraph().SetName(u"edited");
    list.FetchCurrentGraph();
    EXPECT_EQ(CurrentName(list), u"a");

    GraphManagerObj empty;
    empty.CurrentGraph().SetName(u"mine");
    EXPECT_LT(empty.SelectFirstGraph(), 0);
    EXPECT_FALSE(empty.SelectGraph(-1));
    EXPECT_EQ(CurrentName(empty), u"mine");
}

TEST(GraphList, DefaultColoursFillGapsInTableOrder)
{
    const struct {
        std::vector<uint32_t> inUse;
        uint32_t expected;
    } cases[] = {
        {{}, kRed},
        {{0x123456}, kRed},
        {{kRed}, kGreen},
        {{kRed, kBlue}, kGreen},
        {{kGreen}, kRed},
        {{kRed, kGreen, kBlue, kPurple, kTeal, kOlive}, kRed},
        {{kRed, kRed, kGreen, kBlue, kPurple, kTeal, kOlive}, kGreen},
        {{kRed, kRed, kGreen, kBlue, kPurple, kTeal}, kOlive},
        {{kBlue, kRed, kBlue, kGreen}, kPurple},
        // Colours near the defaults' (black, white, all bits) count for none.
        {{0, kGreen}, kRed},
        {{0, 0xFFFFFF, 0xFFFFFFFF, 0, kRed, 0xFFFFFF, kBlue}, kGreen},
        // So do colours a bit away from each default.
        {{kRed + 1, kGreen - 1, kBlue ^ 0x10000, kPurple ^ 1, kTeal ^ 0x100, kOlive ^ 0x80000000}, kRed},
        {{kOlive ^ 1, kGreen, kTeal + 0x100}, kRed},
    };
    for (const auto& c : cases) {
        GraphManagerObj list;
        for (uint32_t colour : c.inUse) {
            GraphDataObj g;
            g.m_Color = colour;
            list.AddGraph(g, true);
        }
        list.AddGraph(GraphDataObj(), false);
        list.Graphs().Goto(list.GraphCount() - 1);
        EXPECT_EQ(list.Graphs().Current().m_Color, c.expected) << c.inUse.size();
    }

    GraphManagerObj list = ListOf({u"r", u"g", u"b"});
    list.Graphs().Goto(1);
    list.DeleteCurrentGraph();
    EXPECT_EQ(list.Graphs().Index(), 0);
    list.AddGraph(GraphDataObj(), false);
    EXPECT_EQ(list.Graphs().Current().m_Color, kGreen);
}

TEST(GraphList, DefaultColourOfEveryTallyUpToTwoOfEach)
{
    // Each of the six default colours used 0, 1 or 2 times (in a mixed
    // order, with a colour of no default between): the first least used of
    // the colours up to the highest in use, or the one after it while every
    // colour up to it is in use.
    for (int code = 0; code < 729; ++code) {
        int tally[6];
        for (int i = 0, c = code; i < 6; ++i, c /= 3)
            tally[i] = c % 3;
        GraphManagerObj list;
        for (int round = 0; round < 2; ++round) {
            for (int i = 5; i >= 0; --i) {
                if (tally[i] > round) {
                    GraphDataObj g;
                    g.m_Color = GraphManagerObj::kDefaultColours[i];
                    list.AddGraph(g, true);
                    GraphDataObj other;
                    other.m_Color = 0x123456;
                    list.AddGraph(other, true);
                }
            }
        }
        EXPECT_EQ(list.DefaultColourIndex(), ColourIndexOfTally(tally)) << code;
    }
}

TEST(GraphList, KeptColourTallyFollowsEveryChange)
{
    // AddGraph keeps its tally of the default colours from one graph to the
    // next. After a change by any path between two of them, the default
    // colour must still be the one a walk over the graphs gives. The list
    // holds red, green, blue and purple, the cursor on the green one;
    // unchanged, teal follows.
    GraphDataObj blue = MakeGraph(u"other", {{1, 1}, {2, 2}});
    blue.m_Color = kBlue;
    std::vector<uint8_t> block;
    blue.Flatten(block);
    const struct {
        const char* path;
        std::function<void(GraphManagerObj& list, GraphDataObj& first)> change;
    } cases[] = {
        {"nothing", [](GraphManagerObj&, GraphDataObj&) {}},
        {"the cursor's graph", [](GraphManagerObj& list, GraphDataObj&) { list.Graphs().Current().m_Color = kRed; }},
        {"every graph of a walk",
         [](GraphManagerObj& list, GraphDataObj&) {
             for (GraphDataObj& g : list.Graphs())
                 g.m_Color = kGreen;
         }},
        {"a graph found by name", [](GraphManagerObj& list, GraphDataObj&) { list.FindGraph(u"p3")->m_Color = 0; }},
        {"a graph held since before the last was added",
         [](GraphManagerObj&, GraphDataObj& first) { first.m_Color = kOlive; }},
        {"another graph's colour",
         [](GraphManagerObj& list, GraphDataObj& first) { list.Graphs().Current().m_Color = first.m_Color; }},
        {"another thread",
         [](GraphManagerObj& list, GraphDataObj&) {
             std::thread([&list] { list.Graphs().Current().m_Color = kBlue; }).join();
         }},
        {"StoreGraph of a copy", [&](GraphManagerObj& list, GraphDataObj&) { list.StoreGraph(blue, false, true); }},
        {"StoreGraph to all", [&](GraphManagerObj& list, GraphDataObj&) { list.StoreGraph(blue, true, false); }},
        {"StoreGraph moving", [&](GraphManagerObj& list, GraphDataObj&) { list.StoreGraph(GraphDataObj(blue)); }},
        {"an assignment", [&](GraphManagerObj& list, GraphDataObj&) { list.Graphs().Current() = blue; }},
        {"a move assignment",
         [&](GraphManagerObj& list, GraphDataObj&) { list.Graphs().Current() = GraphDataObj(blue); }},
        {"a block read",
         [&](GraphManagerObj& list, GraphDataObj&) {
             EXPECT_NE(list.Graphs().Current().Unflatten(block.data(), block.size()), 0u);
         }},
        {"a graph deleted", [](GraphManagerObj& list, GraphDataObj&) { list.DeleteCurrentGraph(); }},
        {"the graphs cleared", [](GraphManagerObj& list, GraphDataObj&) { list.ClearGraphs(); }},
        {"a graph keeping its default colour",
         [&](GraphManagerObj& list, GraphDataObj&) { list.AddGraph(blue, true); }},
        {"a graph keeping another colour",
         [](GraphManagerObj& list, GraphDataObj&) {
             GraphDataObj g;
             g.m_Color = 0x123456;
             list.AddGraph(g, true);
         }},
        {"the graphs replaced", [](GraphManagerObj& list, GraphDataObj&) { list.Graphs() = ListOf({u"r"}).Graphs(); }},
        {"the list assigned",
         [](GraphManagerObj& list, GraphDataObj&) {
             list = ListOf({u"r", u"g"});
         }},
        {"graphs handed over",
         [](GraphManagerObj& list, GraphDataObj&) {
             GraphManagerObj source = ListOf({u"r", u"g", u"b", u"p", u"t"});
             list.CopyGraphs(source);
         }},
    };
    for (const auto& c : cases) {
        GraphManagerObj list;
        GraphDataObj* first = nullptr;
        for (const char16_t* name : {u"p1", u"p2", u"p3", u"p4"}) {
            list.AddGraph(MakeGraph(name, {{1, 1}, {2, 2}}), false);
            if (!first)
                first = &list.Graphs().Current();
        }
        list.Graphs().Goto(1);
        c.change(list, *first);
        // Three graphs more, each of the colour the walk gives.
        for (int added = 0; added < 3; ++added) {
            const int walked = WalkedColourIndex(list);
            EXPECT_EQ(list.DefaultColourIndex(), walked) << c.path << ", " << added;
            list.AddGraph(MakeGraph(u"n", {{1, 1}, {2, 2}}), false);
            EXPECT_EQ(list.Graphs().Current().m_Color, GraphManagerObj::kDefaultColours[walked])
                << c.path << ", " << added;
        }
    }
}

TEST(GraphList, StoreToAllKeepsEachGraphsLinkAndPostProcBits)
{
    GraphManagerObj list = ListOf({u"a", u"b", u"c"});
    for (GraphDataObj& g : list.Graphs())
        g.m_Options = 0x2002;
    list.Graphs().Goto(1);
    GraphDataObj given = MakeGraph(u"given", {{5, 5}, {6, 6}, {7, 7}});
    given.m_Options = 0x000D;
    given.m_Style = 4;
    list.StoreGraph(given, true, true);
    EXPECT_EQ(list.Graphs().Index(), 1);
    int i = 0;
    for (const GraphDataObj& g : list.Graphs()) {
        EXPECT_EQ(g.m_Style, 4);
        EXPECT_EQ(g.m_Options, i == 1 ? 0x000D : 0x200F) << i;
        ++i;
    }
    EXPECT_EQ(list.Graphs().Current().Points(), 3u);
}

TEST(GraphList, FindGraphFindsTheLastOfDuplicateNames)
{
    GraphManagerObj list = ListOf({u"f", u"g", u"f"});
    list.Graphs().Goto(1);
    GraphDataObj* found = list.FindGraph(u"f");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(list.FindGraphIndex(u"f"), 3);
    EXPECT_EQ(found, &*std::next(list.Graphs().begin(), 2));
    EXPECT_EQ(list.Graphs().Index(), 1);
    EXPECT_EQ(list.FindGraph(u"F"), nullptr);
    EXPECT_EQ(list.FindGraphIndex(u"x"), 0);
}

TEST(GraphList, CopyGraphsMovesValuesAndKeepsNames)
{
    GraphManagerObj source = ListOf({u"a", u"b"});
    source.m_PostProc = 1;
    source.m_Format = NumListFormat(u";", u",", 1);
    GraphManagerObj target = ListOf({u"x", u"y", u"z"});
    target.CopyGraphs(source);
    EXPECT_EQ(target.GraphCount(), 3);
    EXPECT_EQ(std::u16string(target.Graphs().Current().Name()), u"b");
    EXPECT_EQ(target.Graphs().Index(), 1);
    EXPECT_EQ(target.Graphs().Current().Points(), 2u);
    EXPECT_EQ(target.Graphs().Current().YData()[1], Cpx(2));
    EXPECT_EQ(target.m_PostProc, 1);
    EXPECT_EQ(std::u16string(target.ListSeparator()), u";");
    for (const GraphDataObj& g : source.Graphs())
        EXPECT_EQ(g.Points(), 0u);
    EXPECT_EQ(std::u16string(source.Graphs().begin()->Name()), u"a");
}

namespace {

// A graph of points points, X = i + offset, Y = (-i, offset).
GraphDataObj Ramp(const char16_t* name, uint32_t points, double offset)
{
    GraphDataObj g;
    g.SetName(name);
    g.SetCount(points);
    for (uint32_t i = 0; i < points; ++i) {
        g.XData()[i] = i + offset;
        g.YData()[i] = Cpx(-1.0 * i, offset);
    }
    return g;
}

bool IsRamp(const GraphDataObj& g, uint32_t points, double offset)
{
    bool same = g.Points() == points;
    for (uint32_t i = 0; same && i < points; ++i)
        same = g.XData()[i] == i + offset && g.YData()[i] == Cpx(-1.0 * i, offset);
    return same;
}

} // namespace

// Deleting every graph keeps list elements and value room for the graphs
// added next: what the list then holds, what the current graph and the
// added graphs' sources hold after, are as in a list that never had graphs.
// The graphs cleared had other names (texts copied as assignments) or names
// as long as the graphs added next, with a file or without (only the units
// copied), and other settings.
TEST(GraphList, GraphsAddedAfterClearingAreTheGraphsAdded)
{
    const struct {
        int before; // graphs of the list that is cleared
        uint32_t beforePoints;
        int after;
        uint32_t afterPoints;
        const char16_t* beforeName;
        bool beforeFile;
    } cases[] = {
        {10, 100, 10, 100, u"a rather long name of a graph made before", true}, // a value table made again
        {10, 100, 10, 100, u"g Hi= 77", false}, // ... named as long as before
        {10, 100, 10, 100, u"g Hi= 77", true},
        {3, 5, 6, 400, u"a rather long name of a graph made before", true}, // more graphs, far more points
        {3, 5, 6, 400, u"g", false},
        {6, 400, 2, 3, u"a rather long name of a graph made before", true}, // fewer, far fewer points
        {6, 400, 2, 3, u"g Hi= 77", false},
        {3, 3000, 3, 3000, u"a rather long name of a graph made before", true}, // more room than is kept
        {40, 10, 40, 10, u"a rather long name of a graph made before", true}, // more elements than are kept
        {40, 10, 40, 10, u"g", false},
    };
    for (const auto& c : cases) {
        GraphManagerObj list;
        for (int i = 0; i < c.before; ++i) {
            GraphDataObj g = Ramp(c.beforeName, c.beforePoints, 100 + i);
            if (c.beforeFile)
                g.SetFileName(u"/tmp/before.grd");
            g.SetFormatId("KVV1.3", 6);
            g.m_Color = GraphManagerObj::kDefaultColours[5];
            g.m_Symbol = 9;
            g.m_Style = 9;
            g.m_Options = 0xFFFF;
            g.m_XAxisIndex0 = g.m_XAxisIndex1 = g.m_YAxisIndex0 = g.m_YAxisIndex1 = 4;
            list.AddGraph(std::move(g), true);
        }
        list.SelectFirstGraph(); // the current graph shares the first graph's values
        // The arrays of the graphs that keep them when the list is cleared.
        std::set<const double*> kept;
        for (const GraphDataObj& g : std::as_const(list).Graphs())
            if (&g != &*std::as_const(list).Graphs().begin())
                kept.insert(g.XData());
        list.ClearGraphs();
        EXPECT_FALSE(list.HasGraphs());
        EXPECT_EQ(list.Graphs().Index(), 0);

        GraphManagerObj fresh;
        for (int i = 0; i < c.after; ++i) {
            GraphDataObj g = Ramp(i % 2 ? u"f" : u"f Hi= 10", c.afterPoints, i);
            g.m_Symbol = static_cast<int16_t>(i);
            g.m_Style = static_cast<int16_t>(i + 1);
            g.m_Options = static_cast<uint16_t>(i * 0x1111);
            g.m_XAxisIndex0 = static_cast<uint8_t>(i % 5);
            g.m_XAxisIndex1 = static_cast<uint8_t>((i + 1) % 5);
            g.m_YAxisIndex0 = static_cast<uint8_t>((i + 2) % 5);
            g.m_YAxisIndex1 = static_cast<uint8_t>((i + 3) % 5);
            fresh.AddGraph(GraphDataObj(g), false);
            list.AddGraph(std::move(g), false);
            // What the source is left with, and what it writes next, is its own.
            EXPECT_EQ(g.Points(), 0u);
            EXPECT_EQ(g.Capacity(), 2u);
            EXPECT_EQ(std::as_const(g).XData()[1], 0.0);
            EXPECT_EQ(std::as_const(g).YData()[1], Cpx());
            EXPECT_EQ(std::u16string(g.Name()), i % 2 ? u"f" : u"f Hi= 10");
            // Kept arrays, where they fit, go to the sources first (not the
            // first graph's element, which lost its arrays to the current
            // graph): a value table's output graph needs no new room.
            const bool fits =
                c.beforePoints <= DatFeldObj::kSpareRoom && c.beforePoints <= 2 * std::max(c.afterPoints, uint32_t(2));
            const int keptRooms = std::min(c.before, int(DatFeldObj::kSpareGraphs)) - 1;
            EXPECT_EQ(kept.count(std::as_const(g).XData()), fits && i < keptRooms ? 1u : 0u) << c.before << " " << i;
            g.SetCount(c.afterPoints, GraphDataObj::kWriteBoth);
            for (uint32_t k = 0; k < c.afterPoints; ++k) {
                g.XData()[k] = -7;
                g.YData()[k] = Cpx(-7);
            }
        }
        EXPECT_EQ(list.GraphCount(), c.after);
        EXPECT_EQ(list.Graphs().Index(), c.after - 1);
        EXPECT_TRUE(IsRamp(list.CurrentGraph(), c.beforePoints, 100)) << c.before;
        auto expected = std::as_const(fresh).Graphs().begin();
        int i = 0;
        for (const GraphDataObj& g : std::as_const(list).Graphs()) {
            EXPECT_TRUE(IsRamp(g, c.afterPoints, i)) << c.before << " " << i;
            EXPECT_EQ(std::u16string(g.Name()), std::u16string(expected->Name()));
            EXPECT_EQ(std::u16string(g.FileName()), u"");
            EXPECT_EQ(std::string(g.FormatId()), "");
            EXPECT_EQ(g.m_Color, expected->m_Color) << c.before << " " << i;
            EXPECT_EQ(g.m_Options, expected->m_Options);
            EXPECT_EQ(g.m_Symbol, expected->m_Symbol);
            EXPECT_EQ(g.m_Style, expected->m_Style);
            EXPECT_EQ(g.m_XAxisIndex0, expected->m_XAxisIndex0);
            EXPECT_EQ(g.m_XAxisIndex1, expected->m_XAxisIndex1);
            EXPECT_EQ(g.m_YAxisIndex0, expected->m_YAxisIndex0);
            EXPECT_EQ(g.m_YAxisIndex1, expected->m_YAxisIndex1);
            ++expected;
            ++i;
        }
        // A copy takes the graphs only; both go on alike.
        GraphManagerObj copy(list);
        copy.ClearGraphs();
        list.ClearGraphs();
        copy.AddGraph(Ramp(u"c", 4, 1), false);
        list.AddGraph(Ramp(u"c", 4, 1), false);
        EXPECT_TRUE(IsRamp(copy.Graphs().Current(), 4, 1));
        EXPECT_TRUE(IsRamp(list.Graphs().Current(), 4, 1));
        EXPECT_EQ(copy.Graphs().Current().m_Color, GraphManagerObj::kDefaultColours[0]);
    }
}

namespace {

struct PostProcFixture : ::testing::Test {
    PostProcFixture()
    {
        functions.Current().m_expression.Assign(u"Y*10");
        evaluator.SetFunctionList(&functions);
        list = ListOf({u"a", u"b"});
        list.Graphs().Goto(0);
        list.Graphs().Current().SetCount(3);
        list.m_PostProc = 1;
    }
    FunctionArrObj functions;
    ParserBaseObj<double> evaluator;
    GraphManagerObj list;
};

} // namespace

TEST_F(PostProcFixture, AppliesOnlyWhenSwitchedOnForTheGraph)
{
    list.SelectFirstGraph();
    list.ApplyPostProcessing(evaluator);
    EXPECT_EQ(list.CurrentGraph().YData()[1], Cpx(20));
    EXPECT_EQ(list.Graphs().Current().YData()[1], Cpx(2)); // raw values stay in the list

    const struct {
        int postProc;
        uint16_t options;
        const char16_t* term;
    } off[] = {{0, 13, u"Y*10"}, {1, 13 | GraphDataObj::kOptNoPostProc, u"Y*10"}, {1, 13, u""}};
    for (const auto& c : off) {
        list.m_PostProc = c.postProc;
        functions.Current().m_expression.Assign(c.term);
        list.SelectFirstGraph();
        list.CurrentGraph().m_Options = c.options;
        list.ApplyPostProcessing(evaluator);
        EXPECT_EQ(list.CurrentGraph().YData()[1], Cpx(2));
    }
}

TEST_F(PostProcFixture, FlattenAllGraphsWritesProcessedBlocks)
{
    list.Graphs().Goto(1);
    list.Graphs().Current().SetCount(5);
    list.CurrentGraph().SetName(u"working");
    std::vector<uint8_t> buffer;
    EXPECT_EQ(list.FlattenAllGraphs(evaluator, buffer), 2 * 1128u + 24 * 8);
    EXPECT_EQ(list.Graphs().Index(), 1);
    EXPECT_EQ(CurrentName(list), u"working");
    GraphDataObj first;
    const size_t length = first.Unflatten(buffer.data(), buffer.size());
    EXPECT_EQ(first.YData()[1], Cpx(20));
    GraphDataObj second;
    EXPECT_EQ(second.Unflatten(buffer.data() + length, buffer.size() - length), 1128u + 5 * 24);
    EXPECT_EQ(list.Graphs().begin()->YData()[1], Cpx(2));

    GraphManagerObj empty;
    std::vector<uint8_t> none;
    EXPECT_EQ(empty.FlattenAllGraphs(evaluator, none), 0u);
    EXPECT_TRUE(none.empty());
}
