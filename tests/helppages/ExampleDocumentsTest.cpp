// SPDX-License-Identifier: GPL-3.0-or-later
// The example documents of examples/ as they are shipped: each opens, the
// graphs of its diagrams calculate again from its lines to the values it
// stores, and its lines give the values its texts state.
#include "helppages/ExampleDocuments.h"
#include "diagram/DiagDataObj.h"
#include "document/EquationsObj.h"
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Loads shipped example documents and checks them in two ways. The first test walks the table of
// examples, empties a copy of each stored diagram, lets CalculateGraphs fill it from the
// document's lines and compares the two point by point. The second opens chosen files and compares
// single lines and graph points with numbers written in the test. Open has to run before the
// document is read, and both tests assert m_Loaded before they look at the content.
struct Opened {
    KVDaten m_Document;
    bool m_Loaded = false;
};

void Open(const char* file, Opened& out)
{
    // The document is filled in place. Any result other than Loaded leaves the flag false, which
    // stops the calling test at its assertion.
    out.m_Loaded = LoadDocumentFile(out.m_Document, std::string(KV_EXAMPLES_DIR) + "/" + file) == KVLoadResult::Loaded;
}

/// The value of graph name of diagram at the point nearest to x.
double GraphAt(DiagDataObj& diagram, const char16_t* name, double x)
{
    const GraphDataObj* graph = diagram.m_Graphs.FindGraph(name);
    // NAN makes a missing or empty graph fail: no comparison with NAN holds, so neither EXPECT_EQ
    // nor EXPECT_NEAR can pass by chance.
    if (!graph || graph->Points() == 0)
        return NAN;
    // The scan assumes no order of the x values and interpolates nothing. The strict comparison
    // keeps the first of two equally near points: with points at 0 and 1, asking for 0.5 gives the
    // one at 0.
    uint32_t best = 0;
    for (uint32_t i = 1; i < graph->Points(); ++i)
        if (std::fabs(graph->XData()[i] - x) < std::fabs(graph->XData()[best] - x))
            best = i;
    return graph->YData()[best].m_re;
}

std::u16string Line(const KVDaten& document, int line)
{
    int n = 0;
    for (const CpxObj& entry : *document.m_FunctionList)
        if (n++ == line + 1)
            return std::u16string(entry.m_expression.View());
    return u"";
}

TEST(ExampleDocuments, EachOpensAndItsGraphsCalculateToTheStoredValues)
{
    for (const ExampleDocuments::Example& example : ExampleDocuments::All()) {
        SCOPED_TRACE(example.m_File);
        Opened opened;
        Open(example.m_File, opened);
        ASSERT_TRUE(opened.m_Loaded);
        // A document with equations and no diagram is accepted; the loop below then has nothing to
        // do.
        ASSERT_GT(opened.m_Document.m_DiagramList->Count() + opened.m_Document.m_EquationsList->Count(), 0);
        for (DiagDataObj& diagram : *opened.m_Document.m_DiagramList) {
            ASSERT_TRUE(diagram.m_Graphs.HasGraphs());
            // The calculation goes into a copy, so the stored graphs remain for the comparison.
            DiagDataObj again = diagram;
            again.m_Graphs.ClearGraphs();
            // The map serves as a set of function names. A graph name holds the function up to its
            // first space, so "r F Hi= ..." gives "r", and a name without a space is taken whole.
            // Each function is thus calculated once, however many graphs it has.
            std::map<std::u16string, bool> functions;
            for (int n = 1; n <= diagram.m_Graphs.GraphCount(); ++n) {
                ASSERT_TRUE(diagram.m_Graphs.SelectGraph(n));
                GraphDataObj graph;
                diagram.m_Graphs.GetCurrentGraph(graph);
                const std::u16string name(graph.Name());
                functions[name.substr(0, name.find(u' '))] = true;
            }
            for (const auto& [function, unused] : functions)
                ASSERT_EQ(ExampleDocuments::CalculateGraphs(opened.m_Document, again, function.c_str()), 0);
            // The lookup by name below would not notice surplus graphs, so the counts are compared
            // first.
            ASSERT_EQ(again.m_Graphs.GraphCount(), diagram.m_Graphs.GraphCount());
            for (int n = 1; n <= diagram.m_Graphs.GraphCount(); ++n) {
                diagram.m_Graphs.SelectGraph(n);
                GraphDataObj stored;
                diagram.m_Graphs.GetCurrentGraph(stored);
                // The functions were calculated in the map's sorted order, which need not be the
                // stored order, so graphs are paired by name and not by number.
                const GraphDataObj* made = again.m_Graphs.FindGraph(stored.Name());
                ASSERT_NE(made, nullptr);
                // The loop indexes both graphs with the stored count, so unequal lengths must stop
                // the test here.
                ASSERT_EQ(made->Points(), stored.Points());
                for (uint32_t i = 0; i < stored.Points(); ++i) {
                    EXPECT_NEAR(made->XData()[i], stored.XData()[i], 1e-12);
                    EXPECT_NEAR(made->YData()[i].m_re, stored.YData()[i].m_re, 1e-9);
                }
            }
        }
    }
}

TEST(ExampleDocuments, TheirLinesAndGraphsShowWhatTheirTextsSay)
{
    Opened functions;
    Open("functions.rud", functions);
    ASSERT_TRUE(functions.m_Loaded);
    EXPECT_EQ(ExampleDocuments::LineValue(functions.m_Document, 1, 0.0).m_re, -2.0);
    DiagDataObj& family = *std::next(functions.m_Document.m_DiagramList->begin());
    // One graph per helper value: HI\4*x^2 is HI at x = 2.
    ASSERT_EQ(family.m_Graphs.GraphCount(), 3);
    // The graph number doubles as the helper value, which fixes the order of the graphs too:
    // number 2 must give 2/4*2^2 = 2.
    for (int hi = 1; hi <= 3; ++hi) {
        family.m_Graphs.SelectGraph(hi);
        GraphDataObj graph;
        family.m_Graphs.GetCurrentGraph(graph);
        EXPECT_NEAR(GraphAt(family, graph.Name(), 2.0), hi, 1e-9) << ToWxString(graph.Name()).utf8_string();
    }

    Opened system;
    Open("linear-system.rud", system);
    ASSERT_TRUE(system.m_Loaded);
    bool solved = false;
    for (int line = 0; line < system.m_Document.m_FunctionList->Count() - 1; ++line)
        solved = solved || Line(system.m_Document, line) == u"[a] = 1";
    EXPECT_TRUE(solved);
    ASSERT_EQ(system.m_Document.m_EquationsList->Count(), 1);
    EXPECT_NE(std::u16string(system.m_Document.m_EquationsList->begin()->m_Text.View()).find(u"[a]+[b]+[c]"),
              std::u16string::npos);

    // The regression line of the points and the polynomial through them.
    Opened fit;
    Open("fit.rud", fit);
    ASSERT_TRUE(fit.m_Loaded);
    // The mean of y is 25.1/5 = 5.02 at the mean x = 2, and the slope is 19.9/10 = 1.99, so the
    // line starts at 5.02 - 2*1.99 = 1.04.
    EXPECT_NEAR(ExampleDocuments::LineValue(fit.m_Document, 4, 0.0).m_re, 1.04, 1e-6);
    EXPECT_NEAR(ExampleDocuments::LineValue(fit.m_Document, 4, 2.0).m_re, 5.02, 1e-6);
    // The polynomial must meet each point, where the regression line only comes near: at x = 0
    // that line gives 1.04 and the point has 1.1.
    for (const auto& [x, y] : {std::pair<double, double>{0, 1.1}, {1, 2.9}, {2, 5.2}, {3, 6.8}, {4, 9.1}})
        EXPECT_NEAR(ExampleDocuments::LineValue(fit.m_Document, 5, x).m_re, y, 1e-4);

    // The Fourier counter sums fifteen odd harmonics of the factor 4/pi into
    // the square wave, and the low-pass's factors into a wave that lags it.
    Opened fourier;
    Open("fourier.rud", fourier);
    ASSERT_TRUE(fourier.m_Loaded);
    DiagDataObj& wave = *fourier.m_Document.m_DiagramList->begin();
    DiagDataObj& analysis = *std::next(fourier.m_Document.m_DiagramList->begin());
    EXPECT_EQ(GraphAt(wave, u"s", 0.25), 1.0);
    EXPECT_EQ(GraphAt(wave, u"s", 0.75), -1.0);
    EXPECT_EQ(analysis.m_Hi.m_Mode, HiRec::kFourierCounter);
    // This is part of the graph names and must match to the character, double and trailing spaces
    // included. From 1 to 29 in steps of 2 makes (29 - 1)/2 + 1 = 15 harmonics.
    const std::u16string range = u" F Hi= 1.00 - 29.0  d 2.00 ";
    // At a quarter period the sum is 4/pi*(1 - 1/3 + 1/5 - ... + 1/29), about 1.021, so the finite
    // sum overshoots the wave's 1.
    EXPECT_NEAR(GraphAt(analysis, (u"r" + range).c_str(), 0.25), 1.02, 0.005);
    EXPECT_NEAR(GraphAt(analysis, (u"r" + range).c_str(), 0.75), -1.02, 0.005);
    EXPECT_NEAR(GraphAt(analysis, (u"l" + range).c_str(), 0.05), 0.22, 0.005);
    EXPECT_NEAR(GraphAt(analysis, (u"l" + range).c_str(), 0.25), 0.97, 0.005);
    // Odd harmonics change sign after half a period, so 0.55 mirrors the value at 0.05.
    EXPECT_NEAR(GraphAt(analysis, (u"l" + range).c_str(), 0.55), -0.22, 0.005);
    bool stated = false;
    for (int line = 0; line < fourier.m_Document.m_FunctionList->Count() - 1; ++line)
        stated = stated || Line(fourier.m_Document, line).find(u"0.22 at x = 0.05") != std::u16string::npos;
    EXPECT_TRUE(stated);
}

} // namespace
