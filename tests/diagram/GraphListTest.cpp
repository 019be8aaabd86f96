// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/GraphManagerObj.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <string>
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
