// SPDX-License-Identifier: GPL-3.0-or-later
// The graph commands, the error report and the hover value of a document
// view, in a frame of the test's own making, under Xvfb.
#include "diagram/DiagDataObj.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDocumentFile.h"
#include "document/TKVDocument.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "editor/ToolWindow.h"
#include "eval/ParserBaseObj.h"
#include "view/TKVView.h"

#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"
#include "tests/view/DocumentViewHost.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/xrc/xmlres.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using viewtest::Yield;

// A document with its view, main editor and one active diagram.
class ViewGraphTest : public viewtest::DocumentViewHost {
protected:
    void SetUp() override
    {
        DocumentViewHost::SetUp();
        m_View = Create();
        ASSERT_NE(m_View, nullptr);
        m_Doc = m_View->GetKVDocument();
        m_Edit = m_View->GetMainEditor();
        m_Edit->SetSize(0, 0, 780, 580);
        m_Diagram = AddDiagram();
        m_Diagram->SetActive(true);
        m_Edit->SetFocus();
        Yield();
    }

    TKVGraphControl* AddDiagram()
    {
        DiagDataObj data;
        data.m_Points = 11;
        data.m_Plot0.m_XAxes[0].m_Min = -5;
        data.m_Plot0.m_XAxes[0].m_Max = 5;
        auto* diagram = new TKVGraphControl;
        diagram->Create(m_Edit, 2001, data, DefaultNumListFormat, wxPoint(10, 200), wxSize(300, 200));
        return diagram;
    }

    /// Replaces the editor's text by lines joined with "\r\n"; the caret
    /// ends on line caretLine (0-based) at its start, the editor focused.
    void SetLines(const char16_t* text, int caretLine)
    {
        m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
        m_Edit->InsertText(RVPStr(text), false, true, false);
        const int start = m_Edit->LineStart(caretLine);
        m_Edit->SetSelection(start, start, false);
        m_Edit->SetFocus(); // where the user typed
        Yield();
    }
    std::u16string Line(int line)
    {
        FormatStrObj text;
        m_Edit->GetLineText(line, text);
        return std::u16string(text.View());
    }
    void Command(const char* name) { DocumentViewHost::Command(m_View, name); }
    /// The diagram's graph of that name, or null.
    const GraphDataObj* Graph(const char16_t* name) { return m_Diagram->FindGraph(name); }

    TKVDocument* m_Doc = nullptr;
    TKVView* m_View = nullptr;
    TKVEdit* m_Edit = nullptr;
    TKVGraphControl* m_Diagram = nullptr;
};

TEST_F(ViewGraphTest, NewGraphNamesAnUnnamedLineAndCalculatesIt)
{
    for (const char* answer : {"g", "[g]"}) {
        SetLines(u"a = 1\r\nx^2", 1);
        m_Diagram->m_DiagData.m_Graphs.ClearGraphs();
        RecordingMessages messages;
        messages.m_TextAnswers = {answer};
        Command("CMD_NEWGRAPH");
        ASSERT_EQ(messages.m_TextEntries.size(), 1u) << answer;
        EXPECT_EQ(messages.m_TextEntries[0].m_Message, "Enter name of function");
        EXPECT_EQ(messages.m_TextEntries[0].m_Caption, "Function without name");
        EXPECT_TRUE(messages.m_Shown.empty()) << messages.m_Shown[0].m_Text;
        EXPECT_EQ(Line(1), u"[g] = x^2") << answer;
        const GraphDataObj* g = Graph(u"g");
        ASSERT_NE(g, nullptr) << answer;
        ASSERT_EQ(g->Points(), 11u);
        for (uint32_t i = 0; i < g->Points(); ++i) {
            EXPECT_DOUBLE_EQ(g->XData()[i], -5.0 + i);
            EXPECT_DOUBLE_EQ(g->YData()[i].m_re, g->XData()[i] * g->XData()[i]);
        }
        EXPECT_TRUE(m_Doc->IsModified());
    }

    // Cancel leaves the line alone and calculates the unnamed function.
    SetLines(u"x+1", 0);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    EXPECT_EQ(Line(0), u"x+1");
}

TEST_F(ViewGraphTest, NewGraphOnlyFromTheFunctionWindow)
{
    SetLines(u"[f] = x", 0);
    m_Diagram->SetFocus();
    Yield();
    if (wxWindow::FindFocus() != m_Diagram)
        GTEST_SKIP() << "the display did not move the focus";
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Can only calculate graphs in function window !");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Error");
    EXPECT_EQ(Graph(u"f"), nullptr);
}

TEST_F(ViewGraphTest, AGraphAsParameterGivesTheXValues)
{
    GraphDataObj data;
    data.SetName(u"data");
    data.SetCount(3);
    for (int i = 0; i < 3; ++i)
        data.XData()[i] = 10.0 * (i + 1);
    m_Diagram->m_DiagData.m_Graphs.AddGraph(data, false);

    struct Case {
        const char16_t* m_Line;
        const char* m_Message; // null: the graph f is calculated
    };
    for (const Case& c :
         {Case{u"[f]('data') = 2*x", nullptr},
          Case{u"[f]('nope') = 2*x", "Graph specified as function parameter not found in current diagram !"},
          Case{u"[f](x) = 2*x", "Syntax error occured !"}}) {
        SetLines(c.m_Line, 0);
        RecordingMessages messages({wxNO});
        Command("CMD_NEWGRAPH");
        if (!c.m_Message) {
            EXPECT_TRUE(messages.m_Shown.empty());
            const GraphDataObj* f = Graph(u"f");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(f->Points(), 3u);
            EXPECT_DOUBLE_EQ(f->XData()[2], 30.0);
            EXPECT_DOUBLE_EQ(f->YData()[2].m_re, 60.0);
            continue;
        }
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        EXPECT_TRUE(messages.m_Shown[0].m_Text.StartsWith(c.m_Message)) << messages.m_Shown[0].m_Text;
        EXPECT_EQ(m_Diagram->m_DiagData.m_Graphs.GraphCount(), 2);
    }
}

TEST_F(ViewGraphTest, TheErrorCaretLandsWhereTheUserSeesTheError)
{
    // Where the evaluator puts an unknown label in this expression.
    FunctionArrObj probe;
    probe.Add();
    probe.Current().SetLabel(u"[f]");
    probe.Current().m_expression = u"2*[nolabel]";
    ParserBaseObj<double> evaluator;
    evaluator.SetFunctionList(&probe);
    Cpx value;
    ParserObj::FehlerRec expected;
    evaluator.Evaluate(&value, 0, Cpx(), &expected, 0, true, nullptr);
    ASSERT_EQ(expected.m_code, kEvalUnknownLabel);

    for (const char16_t* line : {u"f(x)=2*[nolabel]", u"[f]   =    2*[nolabel]", u"f  (x)  = 2*[nolabel]"}) {
        const std::u16string text = std::u16string(u"b = 1\r\n") + line;
        SetLines(text.c_str(), 1);
        const int expression = static_cast<int>(std::u16string_view(line).find(u"2*"));
        RecordingMessages messages({wxYES});
        ParserObj::FehlerRec error = expected;
        error.m_function = 2;
        m_View->ResolveSubmodules(*m_Doc->m_FunctionList, true);
        m_View->ReportParserError(error, true);
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Unknown label !\n\nShow error position ?");
        int from = 0;
        int to = 0;
        m_Edit->GetSelection(from, to);
        EXPECT_EQ(from, to);
        EXPECT_EQ(from, m_Edit->LineStart(1) + expression + expected.m_position) << ToWxString(line).utf8_string();
        EXPECT_EQ(m_Doc->m_FunctionList->Index(), 2);
    }
}

TEST_F(ViewGraphTest, TheVariableWrittenAsALabelGetsAHint)
{
    // [x] and [X] are the commonest slip: the second line says how x is
    // written; any other unknown label, and x typed plainly, get no hint.
    const wxString hint = "\nThe variable is written x, without brackets.";
    const struct {
        const char16_t* line;
        bool hinted;
    } cases[] = {
        {u"[f] = [x]^2-2", true},
        {u"[f] = 3*[X]", true},
        {u"[f] = 2 + [xx]", false},
        {u"[f] = [y] + x", false},
    };
    for (const auto& c : cases) {
        SetLines(c.line, 0);
        RecordingMessages messages({wxNO});
        Command("CMD_NEWGRAPH");
        ASSERT_EQ(messages.m_Shown.size(), 1u) << ToWxString(c.line).utf8_string();
        EXPECT_EQ(messages.m_Shown[0].m_Text,
                  "Unknown label !" + (c.hinted ? hint : wxString()) + "\n\nShow error position ?")
            << ToWxString(c.line).utf8_string();
    }
    SetLines(u"[f] = x^2-2", 0);
    RecordingMessages none;
    Command("CMD_NEWGRAPH");
    EXPECT_TRUE(none.m_Shown.empty());
    EXPECT_NE(Graph(u"f"), nullptr);
}

TEST_F(ViewGraphTest, AnErrorInASubmoduleIsReportedWithoutAPosition)
{
    TempDir dir;
    KVDaten module;
    module.m_FunctionList->Add();
    module.m_FunctionList->Current().m_expression = u"[h] = 2*[nolabel]";
    ASSERT_EQ(SaveDocumentFile(module, dir.File("h.rud").utf8_string(), nullptr), KVSafeFileWriter::Result::Written);
    m_Doc->m_Submodules.Add();
    m_Doc->m_Submodules.Current() = FromWxString(dir.File("h.rud"));

    SetLines(u"[g] = [h] + 1", 0);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Unknown label !");
    EXPECT_EQ(messages.m_Shown[0].m_Style & wxYES_NO, 0);

    // A missing submodule: the loader's message, then the collection's.
    m_Doc->m_Submodules.Current() = FromWxString(dir.File("gone.rud"));
    RecordingMessages missing;
    m_View->ResolveSubmodules(*m_Doc->m_FunctionList, true);
    ASSERT_EQ(missing.m_Shown.size(), 2u);
    EXPECT_EQ(missing.m_Shown[0].m_Text, "Error opening file " + dir.File("gone.rud") + "\nNo such file or directory");
    EXPECT_EQ(missing.m_Shown[1].m_Text, "Recursive call of submodules !");
    EXPECT_EQ(missing.m_Shown[1].m_Caption, "Message");
}

TEST_F(ViewGraphTest, HoverShowsTheLineValue)
{
    SetLines(u"[a] = 2+3\r\n[b] = 1/0\r\n[c] = [a]*2", 0);
    const auto hover = [&](int listIndex) {
        m_Edit->CloseValueWindow();
        wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        request.SetEventObject(m_Edit);
        request.SetInt(listIndex);
        m_View->ProcessEvent(request);
        ToolWindow* window = m_Edit->GetValueWindow();
        return window ? window->GetText() : wxString("(none)");
    };
    EXPECT_EQ(hover(1), "Function value (x = 0) : 5");
    EXPECT_EQ(hover(3), "Function value (x = 0) : 10");
    EXPECT_EQ(hover(2), "(none)"); // errors are silent
    EXPECT_EQ(hover(9), "(none)");
}

TEST_F(ViewGraphTest, HoverShowsBothPartsOfAComplexValue)
{
    SetLines(u"[z] = 3+2*J\r\n[w] = (2*J)*(2*J)", 0);
    const auto hover = [&](int listIndex) {
        m_Edit->CloseValueWindow();
        wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        request.SetEventObject(m_Edit);
        request.SetInt(listIndex);
        m_View->ProcessEvent(request);
        ToolWindow* window = m_Edit->GetValueWindow();
        return window ? window->GetText() : wxString("(none)");
    };
    const wxString separator = ToWxString(m_Doc->GetNumberFormat().m_ListSeparator);
    EXPECT_EQ(hover(1), "Function value (x = 0) : Real :3" + separator + " Imag :2");
    // An imaginary part of 0 gives the plain form.
    EXPECT_EQ(hover(2), "Function value (x = 0) : -4");
    m_Edit->CloseValueWindow();
}

TEST_F(ViewGraphTest, HoverOverAnEquationsWindowUsesItsOwnLines)
{
    SetLines(u"[a] = 100", 0);
    const RVPStr text(u"[a] = 4\r\n[b] = [a]*3");
    TKVEquationsControl* equations =
        m_View->CreateEquationsWindow(wxPoint(400, 10), wxSize(200, 80), &text, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(equations, nullptr);
    TKVEdit* inner = equations->GetEditor();
    Yield();
    wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    request.SetEventObject(inner);
    request.SetInt(2);
    m_View->ProcessEvent(request);
    ToolWindow* window = inner->GetValueWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetText(), "Function value (x = 0) : 12");
    EXPECT_EQ(m_Edit->GetValueWindow(), nullptr);
    // The editor that asked is the one the user works in.
    EXPECT_EQ(m_View->GetLastFocusedEditor(), inner);

    // A request from something that is no formula editor shows nothing and
    // leaves no editor as the last focused one.
    wxCommandEvent stray(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
    stray.SetEventObject(m_Diagram);
    stray.SetInt(1);
    m_View->ProcessEvent(stray);
    EXPECT_EQ(m_View->GetLastFocusedEditor(), nullptr);
    inner->CloseValueWindow();
}

TEST_F(ViewGraphTest, HoverRecalculatesOnlyTheGraphsOfChangedLines)
{
    SetLines(u"[f] = x*2\r\n[g] = x*3", 0);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    m_Edit->SetSelection(m_Edit->LineStart(1), m_Edit->LineStart(1), false);
    Yield();
    Command("CMD_NEWGRAPH");
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
    ASSERT_NE(Graph(u"f"), nullptr);
    ASSERT_NE(Graph(u"g"), nullptr);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, -15.0);

    // Marks the calculated values, so that a recalculation shows.
    const auto mark = [&](const char16_t* name) { m_Diagram->FindGraph(name)->YData()[0].m_re = 1234; };
    const auto hover = [&] {
        m_Edit->CloseValueWindow(); // the mouse moved on since the last one
        wxCommandEvent request(wxEVT_MENU, XRCID("ICM_WERTBERECHNEN"));
        request.SetEventObject(m_Edit);
        request.SetInt(1);
        m_View->ProcessEvent(request);
    };
    mark(u"f");
    mark(u"g");
    // Lines unchanged since the calculation: nothing is recalculated.
    m_Edit->SetModified(true);
    hover();
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);

    // The line of g is typed over: only g follows.
    m_Edit->SetSelection(m_Edit->LineStart(1) + 8, m_Edit->LineStart(1) + 9, false);
    m_Edit->InsertText(RVPStr(u"4"), false, true, false);
    ASSERT_EQ(Line(1), u"[g] = x*4");
    hover();
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, -20.0);
    EXPECT_EQ(m_Diagram->m_DiagData.m_Graphs.GraphCount(), 2);

    // Once recalculated, the next hover leaves it alone; with the editor
    // unmodified no hover ever recalculates.
    mark(u"g");
    hover();
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);
    m_Edit->SetSelection(m_Edit->LineStart(1) + 8, m_Edit->LineStart(1) + 9, false);
    m_Edit->InsertText(RVPStr(u"5"), false, true, false);
    m_Edit->SetModified(false);
    hover();
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);
}

TEST_F(ViewGraphTest, UpdateGraphRecalculatesTheCaretLinesOrTheSelectedGraphsFunction)
{
    SetLines(u"[f] = x*2\r\n[g] = x*3", 0);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    m_Edit->SetSelection(m_Edit->LineStart(1), m_Edit->LineStart(1), false);
    Command("CMD_NEWGRAPH");
    ASSERT_NE(Graph(u"f"), nullptr);
    ASSERT_NE(Graph(u"g"), nullptr);
    const auto mark = [&](const char16_t* name) { m_Diagram->FindGraph(name)->YData()[0].m_re = 1234; };
    mark(u"f");
    mark(u"g");

    // From the main editor: the graph of the caret line's function, replaced
    // under its name, in one undo step.
    SetLines(u"[f] = x*4\r\n[g] = x*3", 0);
    const int undo = m_Diagram->GetUndoChain().Position();
    Command("CMD_UPDATEGRAPH");
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, -20.0);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);
    EXPECT_EQ(m_Diagram->m_DiagData.m_Graphs.GraphCount(), 2);
    EXPECT_EQ(m_Diagram->GetUndoChain().Position(), undo + 1);
    m_Diagram->StepUndo(false);
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);

    // From the diagram: the function named by its current graph, wherever
    // the caret is; the caret goes to that function's line.
    m_Diagram->SetFocus();
    Yield();
    if (wxWindow::FindFocus() != m_Diagram)
        GTEST_SKIP() << "the display did not move the focus";
    ASSERT_TRUE(m_Diagram->SelectGraphRecorded(2));
    ASSERT_EQ(std::u16string(m_Diagram->GetCurrentGraphName()), u"g");
    Command("CMD_UPDATEGRAPH");
    EXPECT_TRUE(messages.m_Shown.empty());
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, -15.0);
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);
    int from = -1, to = -1;
    m_Edit->GetSelection(from, to);
    EXPECT_EQ(from, m_Edit->LineStart(1));

    // A graph that no function names is refused and nothing is calculated.
    GraphDataObj loose;
    loose.SetName(u"loose");
    loose.SetCount(2);
    m_Diagram->m_DiagData.m_Graphs.AddGraph(loose, false);
    ASSERT_TRUE(m_Diagram->SelectGraphRecorded(3));
    ASSERT_EQ(std::u16string(m_Diagram->GetCurrentGraphName()), u"loose");
    mark(u"f");
    mark(u"g");
    const int before = m_Diagram->GetUndoChain().Position();
    Command("CMD_UPDATEGRAPH");
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Graph specified as function parameter not found in current diagram !");
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);
    EXPECT_EQ(m_Diagram->GetUndoChain().Position(), before);
}

TEST_F(ViewGraphTest, UpdateAllGraphsTakesTheLastDefinitionOfEachFunction)
{
    SetLines(u"[f] = x*2\r\n[g] = x*3", 0);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    m_Edit->SetSelection(m_Edit->LineStart(1), m_Edit->LineStart(1), false);
    Command("CMD_NEWGRAPH");
    ASSERT_NE(Graph(u"f"), nullptr);
    ASSERT_NE(Graph(u"g"), nullptr);
    // f is defined again further down, and only that definition is
    // calculated: the first one, which cannot be evaluated, is never
    // reported. A graph without a function stays.
    GraphDataObj loose;
    loose.SetName(u"loose");
    loose.SetCount(2);
    loose.YData()[0] = Cpx(1234, 0);
    m_Diagram->m_DiagData.m_Graphs.AddGraph(loose, false);
    SetLines(u"[f] = [nope]*x\r\n[g] = x*3\r\n[f] = x*5", 0);
    // The diagram's own update switch does not matter to the command.
    m_Diagram->m_DiagData.m_AutoUpdate = 0;
    for (const char16_t* name : {u"f", u"g"})
        m_Diagram->FindGraph(name)->YData()[0].m_re = 1234;
    m_Doc->Modify(false);
    const int undo = m_Diagram->GetUndoChain().Position();

    m_Diagram->SetFocus();
    Yield();
    Command("CMD_UPDATEALLGRAPHS");
    for (const auto& shown : messages.m_Shown)
        ADD_FAILURE() << shown.m_Text;
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, -25.0);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, -15.0);
    EXPECT_DOUBLE_EQ(Graph(u"loose")->YData()[0].m_re, 1234);
    EXPECT_EQ(m_Diagram->m_DiagData.m_Graphs.GraphCount(), 3);
    // One undo step brings every graph back.
    EXPECT_EQ(m_Diagram->GetUndoChain().Position(), undo + 1);
    EXPECT_TRUE(m_Doc->IsModified());
    Yield();
    EXPECT_EQ(wxWindow::FindFocus(), m_Edit);
    m_Diagram->StepUndo(false);
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, 1234);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, 1234);

    // Asked for, it recalculates also when no line changed since.
    Command("CMD_UPDATEALLGRAPHS");
    EXPECT_DOUBLE_EQ(Graph(u"f")->YData()[0].m_re, -25.0);
    EXPECT_DOUBLE_EQ(Graph(u"g")->YData()[0].m_re, -15.0);
}

TEST_F(ViewGraphTest, AValueWindowOpenWhenTheProgressDialogStartsCloses)
{
    // The dialog disables every window; the editor losing the focus closes
    // its value window from inside that walk over the window tree.
    SetLines(u"[f] = x*2", 0);
    m_Edit->ShowValueWindow("Function value (x = 0) : 0");
    ASSERT_NE(m_Edit->GetValueWindow(), nullptr);
    RecordingMessages messages;
    Command("CMD_NEWGRAPH");
    Yield();
    EXPECT_TRUE(messages.m_Shown.empty());
    const GraphDataObj* f = Graph(u"f");
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->YData()[0].m_re, -10.0);
}

} // namespace
