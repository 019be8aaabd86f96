// SPDX-License-Identifier: GPL-3.0-or-later
#include "DiagramTestSupport.h"
#include "diagram/DiagUndoArr.h"
#include "diagram/DiagramImage.h"
#include "eval/ParserBaseObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using diagtest::MakeGraph;

namespace {

/// Everything a window shows of its state, as one comparable text: the
/// settings image, AkGraph, labels, the post-processing switch of the graph
/// list and the evaluated term, and every graph with its values.
std::string Fingerprint(const TKVGraphControlData& s)
{
    // The text has to cover both copies of the post-processing settings, or a step that restores
    // just one of them would go unnoticed.
    std::string out;
    for (uint8_t b : DiagramImage::Write(s.m_DiagData))
        out += static_cast<char>(b);
    // Writes each UTF-16 unit as a decimal number and closes the text with a bar, so "f" gives
    // "102.|". The bar keeps neighbouring texts apart and leaves a trace even for an empty one.
    const auto add16 = [&out](std::u16string_view t) {
        for (char16_t c : t)
            out += std::to_string(c) + ".";
        out += "|";
    };
    out += "ak" + std::to_string(s.m_DiagData.m_AkGraph);
    for (const LabelObj& l : s.m_DiagData.m_Labels)
        add16(l.m_Label.View());
    out += "pp" + std::to_string(s.m_DiagData.m_Graphs.m_PostProc);
    add16(s.m_FunctionList.Current().m_expression.View());
    for (const GraphDataObj& g : s.m_DiagData.m_Graphs.Graphs()) {
        add16(g.Name());
        for (uint32_t i = 0; i < g.Points(); ++i)
            out += std::to_string(g.XData()[i]) + ":" + std::to_string(g.YData()[i].m_re) + ";";
    }
    // Puts the selection into the comparison, so a step that restores the graphs but selects
    // another one is noticed when the names differ.
    add16(s.m_DiagData.m_Graphs.CurrentGraph().Name());
    return out;
}

// One graph through (0,1), (1,2) and (2,3), selected as the current one. The tests below rely on
// these Y values.
TKVGraphControlData StateWithOneGraph()
{
    TKVGraphControlData s;
    s.m_DiagData.m_Graphs.AddGraph(MakeGraph(u"f", {{0, 1}, {1, 2}, {2, 3}}), false);
    s.m_DiagData.m_Graphs.SelectFirstGraph();
    s.SyncPostProcessing();
    return s;
}

// Sets the switch and the term in both places by hand: in the settings, and in the graph list and
// function list that mirror them. SyncPostProcessing is not involved here.
void SwitchPostProcessing(TKVGraphControlData& s, const char16_t* term)
{
    s.m_DiagData.m_PostProc = 1;
    s.m_DiagData.m_PostProcTerm = term;
    s.m_DiagData.m_Graphs.m_PostProc = 1;
    s.m_FunctionList.Current().m_expression = term;
}

} // namespace

TEST(DiagUndo, UndoAndRedoRestoreIdenticalState)
{
    // The kind must cover whatever the change touches. Adding a graph needs kDiagram, because a
    // settings step does not carry the graph list.
    const struct {
        const char* what;
        uint32_t kind;
        std::function<void(TKVGraphControlData&)> change;
    } cases[] = {
        {"graph added", DiagUndoItem::kDiagram,
         [](TKVGraphControlData& s) {
             s.m_DiagData.m_Graphs.AddGraph(MakeGraph(u"g", {{0, 5}, {1, 7}}), false);
             s.m_DiagData.m_AkGraph = 2;
         }},
        {"settings changed", DiagUndoItem::kSettings,
         [](TKVGraphControlData& s) {
             s.m_DiagData.m_Plot0.m_XAxes[0].m_Max = 42;
             s.m_DiagData.m_LegX = -300;
             s.m_DiagData.m_AutoMode |= DiagDataBaseObj::kLegendOnTop;
             s.m_DiagData.m_Labels.Add();
             s.m_DiagData.m_Labels.Current().m_Label = u"peak";
         }},
        {"post-processing on", DiagUndoItem::kSettings,
         [](TKVGraphControlData& s) { SwitchPostProcessing(s, u"Y*10"); }},
        {"Fourier term", DiagUndoItem::kSettingsAndFunctions,
         [](TKVGraphControlData& s) { SwitchPostProcessing(s, u"4\\pi*y"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TKVGraphControlData state = StateWithOneGraph();
        DiagUndoArr chain;
        const std::string before = Fingerprint(state);
        // The push comes before the change, because a step holds the state to return to.
        chain.Push(c.kind, state, 20);
        c.change(state);
        const std::string after = Fingerprint(state);
        // If the fingerprint missed the change, the comparisons below would pass without proving
        // anything.
        ASSERT_NE(before, after);

        // Nothing was pushed after the change, so this undo itself has to keep the changed state
        // for the redo that follows.
        ASSERT_TRUE(chain.Step(false, state));
        EXPECT_EQ(Fingerprint(state), before);
        EXPECT_FALSE(chain.CanUndo());
        ASSERT_TRUE(chain.Step(true, state));
        EXPECT_EQ(Fingerprint(state), after);
        // A second undo shows that the redo left the step usable in both directions.
        ASSERT_TRUE(chain.Step(false, state));
        EXPECT_EQ(Fingerprint(state), before);
    }
}

// A settings step carries PostProc and its term but not the graph list or
// the function list: both must follow the restored settings, or the graphs
// would be post-processed with the term of the undone state.
TEST(DiagUndo, PostProcessingFollowsRestoredSettings)
{
    TKVGraphControlData state = StateWithOneGraph();
    SwitchPostProcessing(state, u"Y*10");
    DiagUndoArr chain;
    chain.Push(DiagUndoItem::kSettings, state, 20);
    // The chain passes through three states: Y*10, then Y+1, then switched off. Each push records
    // the one before its edit.
    state.m_DiagData.m_PostProcTerm = u"Y+1"; // term edited in the settings
    state.SyncPostProcessing();
    chain.Push(DiagUndoItem::kSettings, state, 20);
    state.m_DiagData.m_PostProc = 0; // post-processing switched off
    state.SyncPostProcessing();

    ParserBaseObj<double> evaluator;
    // Set once: the evaluator has to see each restored term through this same function list.
    evaluator.SetFunctionList(&state.m_FunctionList);
    GraphManagerObj& graphs = state.m_DiagData.m_Graphs;
    // Works on the second point, whose raw Y is 2: off gives 2, Y+1 gives 3 and Y*10 gives 20.
    // Each run must start from the raw values, since Y*10 on an already processed 3 would give 30.
    const auto processedY1 = [&] {
        graphs.SelectFirstGraph();
        graphs.ApplyPostProcessing(evaluator);
        return graphs.CurrentGraph().YData()[1].m_re;
    };
    EXPECT_EQ(processedY1(), 2);
    chain.Step(false, state);
    EXPECT_EQ(graphs.m_PostProc, 1);
    EXPECT_EQ(processedY1(), 3);
    chain.Step(false, state);
    EXPECT_EQ(processedY1(), 20);
    chain.Step(true, state);
    EXPECT_EQ(processedY1(), 3);
}

TEST(DiagUndo, SettingsStepLeavesGraphsAndDiagramStepBringsThemBack)
{
    TKVGraphControlData state = StateWithOneGraph();
    DiagUndoArr chain;
    chain.Push(DiagUndoItem::kSettings, state, 20);
    state.m_DiagData.m_Graphs.ClearGraphs();
    chain.Step(false, state);
    EXPECT_FALSE(state.m_DiagData.m_Graphs.HasGraphs());

    // A fresh state and an empty chain, so the settings step above cannot take part in the second
    // half.
    state = StateWithOneGraph();
    chain.Clear();
    chain.Push(DiagUndoItem::kDiagram, state, 20);
    state.m_DiagData.m_Graphs.ClearGraphs();
    chain.Step(false, state);
    ASSERT_EQ(state.m_DiagData.m_Graphs.GraphCount(), 1);
    EXPECT_EQ(state.m_DiagData.m_Graphs.CurrentGraph().YData()[2], Cpx(3));
}

TEST(DiagUndo, DepthLimitsTheChain)
{
    TKVGraphControlData state;
    // Pushes first and sets afterwards, so each step holds the previous m_LegX.
    const auto pushAndSet = [&](DiagUndoArr& chain, long depth, int legX) {
        chain.Push(DiagUndoItem::kSettings, state, depth);
        state.m_DiagData.m_LegX = legX;
    };

    // A depth of zero or below records nothing, and the failed step leaves the state as it is.
    for (long depth : {0L, -5L}) {
        DiagUndoArr off;
        pushAndSet(off, depth, 1);
        EXPECT_EQ(off.Count(), 0);
        EXPECT_FALSE(off.Step(false, state));
        EXPECT_EQ(state.m_DiagData.m_LegX, 1);
    }

    DiagUndoArr chain;
    state.m_DiagData.m_LegX = 0;
    // The pushes record 0, 10, 20 and 30 while the state ends at 40. With depth 3 the oldest one
    // goes.
    for (int v = 1; v <= 4; ++v)
        pushAndSet(chain, 3, v * 10); // the step back to 0 is dropped
    EXPECT_EQ(chain.Count(), 3);
    EXPECT_EQ(chain.Position(), 3);
    // Runs until Step reports that nothing is left: 40, 30, 20, 10.
    while (chain.Step(false, state)) { }
    EXPECT_EQ(state.m_DiagData.m_LegX, 10);

    // A push after an undo discards what redo would have restored.
    chain.Step(true, state);
    EXPECT_EQ(state.m_DiagData.m_LegX, 20);
    pushAndSet(chain, 3, 99);
    EXPECT_FALSE(chain.CanRedo());
    // The steps back to 10 and to 20 remain; 30 and 40 were still ahead and are gone.
    EXPECT_EQ(chain.Count(), 2);
    chain.Step(false, state);
    EXPECT_EQ(state.m_DiagData.m_LegX, 20);
    chain.Step(false, state);
    EXPECT_EQ(state.m_DiagData.m_LegX, 10);
}
