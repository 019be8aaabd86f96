// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages/ExampleDocuments.h"

#include "approx/FuGenObj.h"
#include "diagram/DiagDataObj.h"
#include "diagram/TKVFunktionCalc.h"
#include "diagram/TKVFunktionCalcData.h"
#include "document/EquationsObj.h"
#include "document/KVDaten.h"
#include "document/KVFunctionCollector.h"
#include "eval/ParserBaseObj.h"
#include "solver/SolverObj.h"

namespace {

// Builds the example documents: a maker writes its function lines with SetLines and adds diagrams
// or an equations window; graphs are calculated from those same lines, so the lines must stand in
// the document first. The document holds its lines as raw text; CalculateGraphs and LineValue
// parse them into a list of their own through CollectLines and leave the document's lines alone.
// Entry 0 of a function list is not a line, so line numbers and list positions differ by one. A
// failing graph, solver or fit ends a maker with a runtime_error.
void SetLines(KVDaten& document, const std::vector<std::u16string>& lines)
{
    FunctionArrObj& list = *document.m_FunctionList;
    for (const std::u16string& line : lines) {
        list.Add();
        // The whole line, label included, goes into the expression; CollectLines does the
        // splitting later.
        list.Current().m_expression = RVPStr(line.c_str());
    }
}

// Reads back what SetLines stored, skipping entry 0, so element 0 of the result is the document's
// first line.
std::vector<std::u16string> Lines(const KVDaten& document)
{
    std::vector<std::u16string> lines;
    int n = 0;
    for (const CpxObj& entry : *document.m_FunctionList) {
        if (n++ > 0)
            lines.emplace_back(entry.m_expression.View());
    }
    return lines;
}

/// A diagram record at (x, y) of the editor, size w x h (1/96 inch), with
/// the x range from min to max in points steps and the y range from yMin
/// to yMax.
DiagDataObj& AddDiagram(KVDaten& document, int x, int y, int w, int h, double min, double max, uint32_t points,
                        double yMin, double yMax)
{
    DiagDataArrObj& list = *document.m_DiagramList;
    list.Add();
    DiagDataObj& diagram = list.Current();
    diagram.m_WinXPos = x;
    diagram.m_WinYPos = y;
    diagram.m_WinWidth = w;
    diagram.m_WinHeight = h;
    diagram.m_Plot0.m_XAxes[0].m_Min = min;
    diagram.m_Plot0.m_XAxes[0].m_Max = max;
    diagram.m_Points = points;
    diagram.m_Plot0.m_YAxes[0].m_Min = yMin;
    diagram.m_Plot0.m_YAxes[0].m_Max = yMax;
    diagram.m_AutoMode = 0;
    return diagram;
}

void AddEquations(KVDaten& document, const std::u16string& text, int x, int y, int w, int h)
{
    EquationsArrObj& list = *document.m_EquationsList;
    list.Add();
    EquationsObj& window = list.Current();
    window.m_Text = RVPStr(text.c_str());
    window.m_WinXPos = x;
    window.m_WinYPos = y;
    window.m_WinWidth = w;
    window.m_WinHeight = h;
}

void CalculateOrFail(const KVDaten& document, DiagDataObj& diagram, const char16_t* function)
{
    if (ExampleDocuments::CalculateGraphs(document, diagram, function) != 0)
        throw std::runtime_error("an example graph does not calculate");
}

} // namespace

const std::vector<ExampleDocuments::Example>& ExampleDocuments::All()
{
    static const std::vector<Example> examples = {
        {"functions.rud", &MakeFunctions},
        {"linear-system.rud", &MakeLinearSystem},
        {"fit.rud", &MakeFit},
        {"fourier.rud", &MakeFourier},
    };
    return examples;
}

void ExampleDocuments::CollectLines(const std::vector<std::u16string>& lines, FunctionArrObj& list)
{
    // Deleting from the end keeps entry 0 and lets a list be filled again without lines of an
    // earlier call staying in it.
    while (list.Count() > 1) {
        list.Goto(list.Count() - 1);
        list.DeleteCurrent();
    }
    for (const std::u16string& line : lines) {
        list.Add();
        // A parsed label f with an expression becomes [f] below, the form CalculateGraphs looks
        // up; a label that already starts with [ is kept, as is one without an expression. The
        // length test has to come before front(), which needs a non-empty text.
        CpxObj& entry = list.Current();
        KVFunctionCollector::ParseEntryLine(RVPStr(line.c_str()), entry, true);
        // As a document editor collects its lines: a plain name is a label.
        if (entry.Label().Length() > 0 && entry.Label().View().front() != u'[' && entry.m_expression.Length() > 0 &&
            entry.Label().View().front() > u' ')
            entry.SetLabel(RVPStr((u"[" + std::u16string(entry.Label().View()) + u"]").c_str()));
    }
}

void ExampleDocuments::CollectLines(const KVDaten& document, FunctionArrObj& list)
{
    CollectLines(Lines(document), list);
}

// Finds the function's line, then lets TKVFunctionCalc step through the calculation pass by pass,
// storing a graph for each pass. An unknown label or a refused request returns before anything is
// stored.
int ExampleDocuments::CalculateGraphs(const KVDaten& document, DiagDataObj& diagram, const char16_t* function)
{
    FunctionArrObj list;
    CollectLines(document, list);
    ParserBaseObj<Cpx> evaluator(document.GetNumberFormat());
    evaluator.SetFunctionList(&list);
    // CollectLines leaves labels in brackets, so the plain name f must be looked up as [f].
    const std::u16string label = u"[" + std::u16string(function) + u"]";
    const int entry = evaluator.FindFunctionIndex(label.c_str());
    if (entry <= 0)
        return kEvalUnknownLabel;
    // The evaluator works on the list's current entry, so the function's line is selected before
    // the calculation is set up.
    list.Goto(entry);
    ParserObj::FehlerRec error;
    TKVFunktionCalcData request(&error);
    request.m_Target = &diagram;
    request.m_FunctionName = function;
    TKVFunktionCalc calc(evaluator, request);
    if (calc.IsRefused())
        return kEvalValueInvalid;
    // Each pass is stored when the next begins, the last one at the end.
    const auto store = [&](const RVPStr& name) {
        if (calc.PointIndex() < 2)
            return;
        calc.SetResultGraph(name.Buffer(), 0, 0, 0);
        // Index 0 or less means there is no graph of this name yet. An existing one is selected
        // first, as the replacing works on the current graph.
        if (diagram.m_Graphs.FindGraphIndex(name.Buffer()) > 0) {
            diagram.m_Graphs.SelectGraph(diagram.m_Graphs.FindGraphIndex(name.Buffer()));
            calc.ReplaceCurrentGraph();
        } else {
            calc.AddResultGraph(name.Buffer());
        }
    };
    bool more = true;
    while (more && error.m_code == 0) {
        const int pass = calc.PassCounter();
        RVPStr caption;
        // The caption is read before the step, since Step may already move on to the next pass and
        // its caption. With HI from 1 to 3 the first two graphs are stored in this loop and the
        // third after it.
        calc.GetResultCaption(caption);
        more = calc.Step();
        if (calc.PassCounter() != pass)
            store(caption);
        if (calc.IsFinished())
            break;
    }
    // On failure the last pass is not stored, while graphs stored by earlier passes remain in the
    // diagram.
    if (error.m_code != 0)
        return error.m_code;
    RVPStr caption;
    calc.GetResultCaption(caption);
    store(caption);
    return 0;
}

// Parses the lines afresh on each call and evaluates one of them with the helper value 0. Pass
// code to tell a failure from a value; without it the error is not reported.
Cpx ExampleDocuments::LineValue(const KVDaten& document, int line, double x, int* code)
{
    FunctionArrObj list;
    CollectLines(document, list);
    ParserBaseObj<Cpx> evaluator(document.GetNumberFormat());
    evaluator.SetFunctionList(&list);
    list.Goto(line + 1);
    Cpx value;
    ParserObj::FehlerRec error;
    evaluator.Evaluate(&value, x, Cpx(), &error, 0.0, true, nullptr);
    if (code)
        *code = error.m_code;
    return value;
}

void ExampleDocuments::MakeFunctions(KVDaten& document)
{
    SetLines(document,
             {
                 u" Functions and their graphs",
                 u"[f] = x^2-2",
                 u"[g] = 2*SIN(x)",
                 u" A family: HI runs from 1 to 3",
                 u" (diagram properties, page Calculation)",
                 u"[p] = HI\\4*x^2",
             });
    // Over x from -3 to 3, f runs from -2 to 7 and g stays between -2 and 2, so both fit y from -4
    // to 8.
    DiagDataObj& first = AddDiagram(document, 330, 10, 400, 260, -3, 3, 121, -4, 8);
    CalculateOrFail(document, first, u"f");
    CalculateOrFail(document, first, u"g");
    DiagDataObj& family = AddDiagram(document, 330, 280, 400, 260, -3, 3, 121, 0, 7);
    // In parameter mode HI takes 1, 2 and 3, giving three graphs from the one call. The steepest
    // reaches 3/4*9 = 6.75 at x = 3, inside the y range of 0 to 7.
    family.m_Hi.m_Mode = HiRec::kParameter;
    family.m_Hi.m_Start = 1;
    family.m_Hi.m_End = 3;
    family.m_Hi.m_Step = 1;
    CalculateOrFail(document, family, u"p");
}

// Solves the equations in a list of its own, then writes equations and results into the document
// together. By hand: the first two equations give [b] = 2, and with the third [a] = 1 and [c] = 3.
void ExampleDocuments::MakeLinearSystem(KVDaten& document)
{
    const std::vector<std::u16string> equations = {
        u"[a]+[b]+[c]=6",
        u"[a]-[b]+[c]=2",
        u"2*[a]+[b]-[c]=1",
    };
    FunctionArrObj list;
    for (const std::u16string& line : equations) {
        list.Add();
        KVFunctionCollector::ParseEntryLine(RVPStr(line.c_str()), list.Current(), false);
    }
    RVPStr protocol;
    std::u16string steps = u" Equations to solve:";
    for (const std::u16string& line : equations)
        steps += u"\r\n" + line;
    SolverObj solver(&list, RVPStr(u"[a]"), RVPStr(), RVPStr(), SolverObj::kShowRules, document.GetNumberFormat(),
                     nullptr, &protocol);
    solver.PrepareSolver();
    bool more = true;
    while (more && solver.ErrorCode() == 0) {
        more = solver.EliminationStep();
        const std::u16string label(solver.ResultText().View());
        if (!label.empty())
            steps += (solver.Solved() ? u"\r\n Solved for " : u"\r\n Eliminated label ") + label;
    }
    // The loop can also end without an error and without a solution, so both are tested.
    if (solver.ErrorCode() != 0 || !solver.Solved())
        throw std::runtime_error("the example system does not solve");
    std::vector<std::u16string> lines = {u" A linear system; select the equations,",
                                         u" then Calculate > Solve functions..."};
    lines.insert(lines.end(), equations.begin(), equations.end());
    lines.emplace_back(u" The solver's result for [a]:");
    int n = 0;
    for (const CpxObj& entry : list) {
        if (n++ > 0 && (entry.m_flags & SolverObj::kResultMark))
            lines.push_back(std::u16string(entry.Label().View()) + u" = " + std::u16string(entry.m_expression.View()));
    }
    SetLines(document, lines);
    if (protocol.Length() > 0)
        steps += u"\r\n" + std::u16string(protocol.View());
    AddEquations(document, steps, 330, 10, 400, 330);
}

void ExampleDocuments::MakeFit(KVDaten& document)
{
    const char16_t* points = u"0,1.1 1,2.9 2,5.2 3,6.8 4,9.1";
    FuGenObj fit(DefaultNumListFormat);
    fit.ReadPoints(points);
    const RVPStr line = fit.RegressionFormula(2);
    const RVPStr polynomial = fit.InterpolationPolynomial();
    // An empty formula means no fit; the test stands before SetLines, so a failure leaves the
    // document unchanged.
    if (line.IsEmpty() || polynomial.IsEmpty())
        throw std::runtime_error("the example points give no fit");
    SetLines(document,
             {
                 u" Measured points (x, y):",
                 u" 0, 1.1  1, 2.9  2, 5.2  3, 6.8  4, 9.1",
                 u" Calculate > Approximation function...",
                 u" made the line [l] and the polynomial [q]:",
                 u"[l] = " + std::u16string(line.View()),
                 u"[q] = " + std::u16string(polynomial.View()),
             });
    // The stored approximation has to agree with the lines: the label without brackets, the same
    // points, and the 2 given to RegressionFormula.
    document.m_Approx.m_ErgStr = RVPStr(u"l");
    document.m_Approx.m_ParamStr = RVPStr(points);
    document.m_Approx.m_Mode = 2;
    DiagDataObj& diagram = AddDiagram(document, 10, 160, 400, 280, 0, 4, 81, 0, 10);
    CalculateOrFail(document, diagram, u"l");
    CalculateOrFail(document, diagram, u"q");
}

void ExampleDocuments::MakeFourier(KVDaten& document)
{
    // In Fourier mode the function is asked once per harmonic, at x = its
    // frequency, for the factor of that harmonic; the counter sums the sines
    // itself, each divided by its harmonic number.
    SetLines(document,
             {
                 u" A square wave of period 1",
                 u"[s] = SGN(SIN(W))",
                 u" Its odd harmonics k = 1, 3, 5, ...",
                 u" have the amplitudes 4/(PI*k).",
                 u" The lower diagram's Fourier counter",
                 u" (right click, Window properties >",
                 u" Fourier mode...) runs HI over the",
                 u" harmonics 1 to 29; the function",
                 u" gives each one's factor at x = k:",
                 u"[r] = 4\\PI",
                 u" At x = 0.25 the sum is 1.02.",
                 u" Through a low-pass of corner 3:",
                 u"[l] = 4\\PI\\(1+J*x\\3)",
                 u" It is 0.22 at x = 0.05, 0.97 at 0.25.",
             });
    DiagDataObj& wave = AddDiagram(document, 330, 10, 400, 240, 0, 2, 401, -1.5, 1.5);
    CalculateOrFail(document, wave, u"s");
    DiagDataObj& series = AddDiagram(document, 330, 260, 400, 240, 0, 2, 401, -1.5, 1.5);
    // As the Fourier options write them for the fundamental 1 and 14 harmonics.
    series.m_Hi.m_Mode = HiRec::kFourierCounter;
    // HI runs 1, 3, 5 up to 1 + 14*2 = 29, fifteen odd harmonics; a step of 1 would add even ones,
    // which this square wave lacks.
    series.m_Hi.m_Start = 1;
    series.m_Hi.m_Step = 2;
    series.m_Hi.m_End = 29;
    // At x = 0.25 the sines alternate between 1 and -1, so the sum is 4/PI*(1 - 1/3 + 1/5 - ... +
    // 1/29) = 1.02.
    CalculateOrFail(document, series, u"r");
    CalculateOrFail(document, series, u"l");
}
