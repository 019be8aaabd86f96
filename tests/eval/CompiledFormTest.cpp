// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled form against the reading evaluator: random function lists
// evaluated entry by entry over several x in a row must agree in every value,
// code, position, entry index, flag, cached value, text, argument and used
// entry, in both keep-text modes and both kinds of evaluator.
#include "EvalTestSupport.h"
#include "eval/FpuGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace evaltest;

template <typename P>
class CompiledForm : public ::testing::Test {
};

using ParserKinds = ::testing::Types<ParserBaseObj<double>, ParserBaseObj<Cpx>>;
TYPED_TEST_SUITE(CompiledForm, ParserKinds);

namespace {

struct Entry {
    std::u16string label;
    std::u16string params;
    std::u16string text;
};

// Random lines over the vocabulary of typical function lists, with now and
// then a fault (a syntax error, a division by zero, an unknown label, a bad
// argument count) so failures are compared too.
class LineMaker {
public:
    /// runFunctions: lines also hold S, DIFF, AVG, CPA, XCF, XLF and VAL.
    explicit LineMaker(unsigned seed, bool runFunctions = false)
        : m_random(seed)
        , m_runFunctions(runFunctions)
    {
    }

    std::vector<Entry> List()
    {
        std::vector<Entry> list;
        const int count = 1 + Pick(5);
        for (int i = 0; i < count; ++i) {
            Entry e;
            e.label = u"[" + std::u16string(1, char16_t(u'a' + i)) + u"]";
            if (Pick(3) == 0)
                e.params = Pick(2) ? u"(t)" : u"(t, u)";
            m_params = !e.params.empty();
            m_twoParams = e.params == u"(t, u)";
            m_count = count;
            e.text = Expression(3);
            list.push_back(e);
        }
        return list;
    }

private:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    std::u16string Label() { return u"[" + std::u16string(1, char16_t(u'a' + Pick(m_count + 1))) + u"]"; }

    std::u16string Operand(int depth)
    {
        static const char16_t* numbers[] = {u"0", u"1", u"2", u"0.5", u"3.25", u"1e3", u"10%", u"1.5k", u"7", u"3"};
        static const char16_t* names[] = {u"X", u"x", u"W", u"Y", u"HI", u"PI", u"E", u"J"};
        static const char16_t* functions[] = {u"SIN",    u"COS", u"EXP", u"LN",  u"SQRT", u"ABS",
                                              u"SQR",    u"ODD", u"INT", u"FAC", u"SGN",  u"ATAN",
                                              u"ARCOSH", u"D",   u"RE",  u"IM",  u"DB",   u"XL"};
        static const char16_t* pairs[] = {u"MAX", u"MIN", u"CPX", u"CDV"};
        const int kind = depth <= 0 ? Pick(3) : Pick(m_runFunctions ? 14 : 12);
        switch (kind) {
        case 12:
        case 13:
            return RunFunction(depth);
        case 0:
            return numbers[Pick(10)];
        case 1:
            return names[Pick(8)];
        case 2:
            if (m_params && Pick(2))
                return m_twoParams && Pick(2) ? u"[u]" : u"[t]";
            return Label();
        case 3:
        case 4:
            return std::u16string(functions[Pick(18)]) + u"(" + Expression(depth - 1) + u")";
        case 5:
            return std::u16string(pairs[Pick(4)]) + u"(" + Expression(depth - 1) + u", " + Expression(depth - 1) + u")";
        case 6:
            return u"IF(" + Expression(depth - 1) + u", " + Expression(depth - 1) + u", " + Expression(depth - 1) +
                u")";
        case 7: {
            std::u16string call = Label() + u"(" + Expression(depth - 1);
            if (Pick(2))
                call += u", " + Expression(depth - 1);
            return call + u")";
        }
        case 8:
            return u"(" + Expression(depth - 1) + u")";
        case 9:
            return u"SIN " + Operand(depth - 1);
        case 10: {
            static const char16_t* odd[] = {u"@",   u"2X",   u"(1",     u"1)",      u"Q",         u"IF(X, 1)",
                                            u"1,2", u"[zz]", u"VAL(0)", u"S(0, X)", u"CPA(1, 2)", u"#"};
            return odd[Pick(12)];
        }
        default:
            return u"-" + Operand(depth - 1);
        }
    }

    // The functions that keep a history or read their arguments themselves,
    // in their usual forms and some odd ones.
    std::u16string RunFunction(int depth)
    {
        static const char16_t* integrals[] = {u"S", u"DIFF", u"AVG"};
        switch (Pick(7)) {
        case 0:
        case 1:
            return std::u16string(integrals[Pick(3)]) + u"(" + Expression(depth - 1) + u", " + Expression(depth - 1) +
                u")";
        case 2:
            return std::u16string(integrals[Pick(3)]) + u"(" + Expression(depth - 1) + u")";
        case 3: {
            std::u16string call = u"CPA(" + Expression(depth - 1);
            for (int i = Pick(3); i >= 0; --i)
                call += u", " + Expression(depth - 1);
            return call + u")";
        }
        case 4:
            return std::u16string(Pick(2) ? u"XCF(" : u"XLF(") + Expression(depth - 1) + u", " + Expression(depth - 1) +
                u")";
        case 5:
            return u"VAL(" + std::u16string(1, char16_t(u'0' + Pick(m_count + 1))) + u")";
        default:
            return u"VAL(" + Expression(depth - 1) + u")";
        }
    }

    std::u16string Expression(int depth)
    {
        static const char16_t* operators[] = {u"+", u"-", u"*", u"/", u"^", u"|", u"=", u"<", u">=", u"<>", u" + "};
        std::u16string text = Operand(depth);
        const int terms = Pick(3);
        for (int i = 0; i < terms; ++i)
            text += std::u16string(operators[Pick(11)]) + Operand(depth - 1);
        return text;
    }

    std::mt19937 m_random;
    bool m_runFunctions = false;
    bool m_params = false;
    bool m_twoParams = false;
    int m_count = 1;
};

void FillList(FunctionArrObj& list, const std::vector<Entry>& entries)
{
    for (const Entry& e : entries) {
        list.Add();
        list.Current().SetLabel(RVPStr(e.label.c_str()));
        list.Current().SetParamText(RVPStr(e.params.c_str()));
        list.Current().m_expression.Assign(e.text.c_str());
    }
}

/// The reading evaluator and the compiled one, each over its own copy of
/// the entries, so that neither sees what the other writes into its list.
template <typename P>
struct ReadingAndCompiled {
    explicit ReadingAndCompiled(const std::vector<Entry>& entries)
    {
        reading.SetCompiled(false);
        FillList(readingList, entries);
        FillList(compiledList, entries);
        reading.SetFunctionList(&readingList);
        compiled.SetFunctionList(&compiledList);
    }
    P reading;
    P compiled;
    FunctionArrObj readingList;
    FunctionArrObj compiledList;
};

bool SameNumber(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

bool Same(const Cpx& a, const Cpx& b)
{
    return SameNumber(a.m_re, b.m_re) && SameNumber(a.m_im, b.m_im);
}

// Everything a caller can see of one evaluation and of the list after it.
std::string Describe(const FunctionArrObj& list)
{
    std::string out;
    for (const CpxObj& e : list) {
        out += U8(e.m_expression) + " flags " + std::to_string(e.m_flags);
        if (e.m_flags & CpxObj::FlagValueCurrent)
            out += " value " + std::to_string(e.m_value.m_re) + "," + std::to_string(e.m_value.m_im);
        if (e.Params()) {
            out += " params";
            for (const RVPStr& t : e.Params()->m_texts)
                out += " " + U8(t);
            for (const Cpx& v : e.Params()->m_values)
                out += " " + std::to_string(v.m_re) + "," + std::to_string(v.m_im);
        }
        out += "\n";
    }
    return out;
}

// Both evaluators over the list, entry by entry, at x values that start a
// run, go on, repeat a point, go back and are a negative zero; a stepBudget
// of 0 or more limits the work of each evaluation.
template <typename P>
void CompareOnList(const std::vector<Entry>& entries, bool keepText, std::string& context,
                   long stepBudget = P::kStepBudget)
{
    P reading;
    P compiled;
    reading.SetCompiled(false);
    compiled.SetCompiled(true);
    reading.SetStepBudget(stepBudget);
    compiled.SetStepBudget(stepBudget);
    FunctionArrObj readingList;
    FunctionArrObj compiledList;
    FillList(readingList, entries);
    FillList(compiledList, entries);
    reading.SetFunctionList(&readingList);
    compiled.SetFunctionList(&compiledList);
    const int count = readingList.Count();
    for (double x : {0.0, 0.5, 2.0, 2.0, -1.0, 1e-3, -0.0, 3.0}) {
        for (int i = 1; i < count; ++i) {
            std::vector<bool> usedA;
            std::vector<bool> usedB;
            const Outcome a = EvalEntry(reading, readingList, i, x, keepText, Cpx(0.25), &usedA);
            const Outcome b = EvalEntry(compiled, compiledList, i, x, keepText, Cpx(0.25), &usedB);
            SCOPED_TRACE(context + " entry " + std::to_string(i) + " x " + std::to_string(x));
            ASSERT_TRUE(Same(a.value, b.value)) << a.value.m_re << " " << b.value.m_re;
            ASSERT_EQ(a.error.m_code, b.error.m_code);
            ASSERT_EQ(a.error.m_position, b.error.m_position);
            ASSERT_EQ(a.error.m_function, b.error.m_function);
            ASSERT_EQ(a.error.m_hasLastX, b.error.m_hasLastX);
            ASSERT_TRUE(SameNumber(a.error.m_lastX, b.error.m_lastX));
            ASSERT_EQ(a.error.m_stepLimit, b.error.m_stepLimit);
            ASSERT_EQ(a.returned, b.returned);
            ASSERT_EQ(usedA, usedB);
            ASSERT_EQ(readingList.Index(), compiledList.Index());
            ASSERT_EQ(Describe(readingList), Describe(compiledList));
        }
    }
}

} // namespace

// 400 random lists in both modes; runFunctions: with the functions that
// keep a history over the points or read their further arguments themselves.
template <typename P>
void CompareOnRandomLists(bool runFunctions)
{
    for (unsigned seed = 1; seed <= 400; ++seed) {
        LineMaker maker(seed, runFunctions);
        const std::vector<Entry> entries = maker.List();
        std::string context = "seed " + std::to_string(seed) + "\n";
        for (const Entry& e : entries)
            context += U8(e.label) + U8(e.params) + " = " + U8(e.text) + "\n";
        for (bool keepText : {true, false}) {
            CompareOnList<P>(entries, keepText, context);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TYPED_TEST(CompiledForm, AgreesWithReadingOnRandomLists)
{
    CompareOnRandomLists<TypeParam>(false);
}

TYPED_TEST(CompiledForm, AgreesWithReadingOnListsWithRunFunctions)
{
    CompareOnRandomLists<TypeParam>(true);
}

namespace {

// Random lists whose first entries only compute with their parameters, so
// that calls of them have their programs written out into the callers':
// branches, powers, roots of negative values and divisions by zero inside,
// calls with their arguments in every order, from callers that are called
// themselves.
// CompareOnList over every list, in both modes, under each step budget.
template <typename P>
void CompareListsUnderBudgets(const std::vector<std::vector<Entry>>& lists, std::initializer_list<long> budgets)
{
    for (const std::vector<Entry>& entries : lists) {
        std::string context;
        for (const Entry& e : entries)
            context += U8(e.label) + U8(e.params) + " = " + U8(e.text) + "\n";
        for (long budget : budgets) {
            for (bool keepText : {true, false}) {
                std::string where = context + "budget " + std::to_string(budget);
                CompareOnList<P>(entries, keepText, where, budget);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

std::vector<Entry> WrittenOutCallList(std::mt19937& random)
{
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::function<std::u16string(int, bool, const std::vector<std::u16string>&)> expression;
    expression = [&](int depth, bool two, const std::vector<std::u16string>& calls) -> std::u16string {
        // [u] only where there are two parameters.
        static const char16_t* leaves[] = {u"[t]", u"X", u"2", u"0.5", u"-1", u"3", u"[u]"};
        static const char16_t* operators[] = {u"+", u"-", u"*", u"/", u"^"};
        const int kind = depth <= 0 ? 0 : pick(calls.empty() ? 5 : 7);
        std::u16string text;
        switch (kind) {
        case 0:
        case 1:
            text = leaves[pick(two ? 7 : 6)];
            break;
        case 2:
            text = u"IF(" + expression(depth - 1, two, calls) + (pick(2) ? u">" : u"<=") +
                expression(depth - 1, two, calls) + u", " + expression(depth - 1, two, calls) + u", " +
                expression(depth - 1, two, calls) + u")";
            break;
        case 3:
            text = std::u16string(pick(2) ? u"SQRT(" : u"SIN(") + expression(depth - 1, two, calls) + u")";
            break;
        case 4:
            text = u"(" + expression(depth - 1, two, calls) + u")^" + (pick(2) ? u"2" : u"3");
            break;
        default: {
            const std::u16string& callee = calls[static_cast<size_t>(pick(static_cast<int>(calls.size())))];
            text = callee + u"(" + expression(depth - 1, two, {});
            if (callee != u"[a1]")
                text += u", " + expression(depth - 1, two, {});
            text += u")";
            break;
        }
        }
        if (pick(3) == 0)
            text += std::u16string(operators[pick(5)]) + expression(depth - 1, two, calls);
        return text;
    };
    // [a1](t) and [a2](t, u) only compute; [b](t, u) calls them; [c] calls
    // them and [b].
    std::vector<Entry> entries;
    entries.push_back({u"[a1]", u"(t)", expression(3, false, {})});
    entries.push_back({u"[a2]", pick(2) ? u"(t, u)" : u"(u, t)", expression(3, true, {})});
    entries.push_back({u"[b]", u"(t, u)", expression(3, true, {u"[a1]", u"[a2]"})});
    entries.push_back({u"[c]", u"", expression(3, false, {u"[a1]", u"[a2]", u"[b]"})});
    return entries;
}

} // namespace

TYPED_TEST(CompiledForm, WrittenOutCallsAgreeWithReadingOnRandomLists)
{
    std::mt19937 random(2026);
    for (int list = 0; list < 150; ++list) {
        const std::vector<Entry> entries = WrittenOutCallList(random);
        std::string context = "list " + std::to_string(list) + "\n";
        for (const Entry& e : entries)
            context += U8(e.label) + U8(e.params) + " = " + U8(e.text) + "\n";
        for (bool keepText : {true, false}) {
            for (long budget : {3L, TypeParam::kStepBudget}) {
                CompareOnList<TypeParam>(entries, keepText, context, budget);
                if (this->HasFatalFailure())
                    return;
            }
        }
    }
}

// Calls between entries take short cuts in the compiled form (a called
// entry's program run without the checks of a whole evaluation, parameters
// found without a call): they leave what reading leaves in every case where
// a call does something special, under a step budget that runs out at
// different calls too.
TYPED_TEST(CompiledForm, CallsAgreeWithReading)
{
    const std::vector<std::vector<Entry>> lists = {
        // The callee depends on X: the caller inherits it; [a](2) is cached nowhere.
        {{u"[a]", u"(t)", u"[t]^2+X"}, {u"[b]", u"", u"[a](X)*[a](X+1)+[a](2)"}},
        // Mutual calls: the inner call gives [a] new arguments, which the
        // outer one then reads.
        {{u"[a]", u"(t)", u"IF([t]>0, [b]([t]-1)+[t], 0)"},
         {u"[b]", u"(t)", u"[a]([t])*2+[t]"},
         {u"[c]", u"", u"[b](3)"}},
        // An unclosed parameter text: [u] has no value (113 at [u]).
        {{u"[a]", u"(t, u", u"[t]+[u]"}, {u"[b]", u"", u"[a](1)+1"}},
        {{u"[a]", u"(t, u)", u"[t]*[u]"}, {u"[b]", u"", u"2+[a](1)"}, {u"[c]", u"", u"[a](1, 2, 3)"}},
        // Text left over and an unclosed bracket in the called entry: 107.
        {{u"[a]", u"(t)", u"[t]+1)"}, {u"[b]", u"(t)", u"([t]+1"}, {u"[c]", u"", u"[a](1)+[b](2)"}},
        // A called entry whose branch is read from its text when taken.
        {{u"[a]", u"(t)", u"IF(X>1, 2X, 3)"}, {u"[b]", u"", u"[a](5)*X"}},
        {{u"[a]", u"(t)", u"IF(X>1, SQRT(X), 3)+X"}, {u"[b]", u"", u"[a](5)*X"}},
        // Nested brackets over a chain of calls run out of levels.
        {{u"[a]", u"(t)", u"(((([t]+X))))"},
         {u"[b]", u"(t)", u"(((([a]([t]+1)))))"},
         {u"[c]", u"(t)", u"(((([b]([t]*2)))))"},
         {u"[d]", u"(t)", u"(((([c]([t]))))) + 1"},
         {u"[e]", u"", u"(([d](X)))"}},
        // Calls that multiply: the step budget stops them.
        {{u"[a]", u"(t)", u"[t]+1"},
         {u"[b]", u"(t)", u"[a]([t])+[a]([t]+1)"},
         {u"[c]", u"(t)", u"[b]([t])*[b]([t]-X)"},
         {u"[d]", u"", u"[c](X)+[c](1)"}},
        // Two callees in turn, one of them also read without arguments.
        {{u"[a]", u"(t)", u"[t]*2"},
         {u"[b]", u"(u)", u"[u]+3+[k]"},
         {u"[k]", u"", u"X*X"},
         {u"[c]", u"", u"[a](X)+[b](X)+[a](1)+[b](2)"}},
        // A chain written out in its caller: the middle entry's own calls are
        // made from it; a division by zero at the end of the chain for x = 2
        // and a square root of a negative value (real) on the way.
        {{u"[g]", u"(t)", u"1/([t]-2)+SQRT([t])"},
         {u"[h]", u"(t)", u"[g]([t])*[t]+[g]([t]+1)"},
         {u"[k]", u"(s)", u"[h]([s]-1)-[s]"},
         {u"[f]", u"", u"[k](X+1)+[h](X)*[k](2)"}},
        // A parameter bearing the name of the entry called: the text reads the
        // parameter there.
        {{u"[g]", u"(t)", u"[t]+1"}, {u"[h]", u"(g)", u"[g](3)*2"}, {u"[f]", u"", u"[h](5)+[h](X)"}},
        // The callee depends on x only through a reactance: its flag 4 is
        // its own, not only its caller's.
        {{u"[a]", u"(t)", u"XL([t])"}, {u"[b]", u"", u"[a](2)*[a](3)"}},
        // A call of the entry itself; a complex argument for the real evaluator.
        {{u"[a]", u"(t)", u"[a]([t])"}, {u"[b]", u"(t)", u"[t]*2"}, {u"[c]", u"", u"[b](J)+[b](1)"}},
        // A call with one argument too many after one that fits: 113 all the same.
        {{u"[g]", u"(t)", u"LN([t])"}, {u"[f]", u"", u"[g](3)+[g](X, 4)"}},
        // A parameter named like a label shadows it; the label is read elsewhere.
        {{u"[t]", u"", u"X+10"},
         {u"[a]", u"(t)", u"[t]*3"},
         {u"[b]", u"", u"[a](2)+[t]"},
         {u"[c]", u"(s)", u"[t]+[s]"},
         {u"[d]", u"", u"[c](1)"}},
        // Calls in the arguments of calls, and in a branch read from its
        // text (2X): each call keeps its own arguments, in their order.
        {{u"[a]", u"(t, u, v)", u"[t]-2*[u]+4*[v]"},
         {u"[b]", u"(t)", u"[t]*3-1"},
         {u"[c]", u"", u"[a]([b](X), [a](X, 4, [b](1)), [b]([a](1, X, 2)))"},
         {u"[d]", u"(s)", u"[a]([s], [b]([a]([s], 1, X)), 5)+[c]"},
         {u"[e]", u"", u"[d](X)+IF(X>1, [b](2X), [a](X, [b](1), 4))"}},
    };
    CompareListsUnderBudgets<TypeParam>(lists, {1L, 2L, 3L, 5L, 8L, 13L, TypeParam::kStepBudget});
}

// Calls of entries that only compute, from a caller that runs straight
// through, are made in one go at the end of the evaluation: every failure on
// the way (in a called entry, in the caller before, between and after the
// calls, a step budget too small for them) leaves what calls made one by one
// leave, as do more arguments than parameters and several entries called.
TYPED_TEST(CompiledForm, StraightCallsAgreeWithReading)
{
    const std::vector<std::vector<Entry>> lists = {
        // The second call divides by zero at x = 3, after a first one that ended.
        {{u"[g]", u"(t)", u"1/([t]-4)"}, {u"[f]", u"", u"[g](X)+[g](X+1)"}},
        // The caller divides by zero between the calls, or after them.
        {{u"[g]", u"(t)", u"[t]*2+1"}, {u"[f]", u"", u"[g](X)/(X-3)+[g](X+1)"}},
        {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](2)+1/(X-3)"}},
        // The real square root fails before any call is made.
        {{u"[g]", u"(t)", u"[t]^3-[t]"}, {u"[f]", u"", u"SQRT(X-1)+[g](X)"}},
        // Two entries called, one of them with more arguments than it has
        // parameters; the logarithm fails at x = -1.
        {{u"[h]", u"(t, u)", u"[t]*[u]+[u]^2"},
         {u"[g]", u"(t)", u"LN([t])"},
         {u"[f]", u"", u"[h](X, 2)*[g](X+1)+[h](1, X)+[g](3, 4)"}},
        // An overflow in the called entry.
        {{u"[g]", u"(t)", u"EXP([t])"}, {u"[f]", u"", u"[g](X*300)-[g](-X)"}},
        // Called entries that read the variables: they get flag 4 as when
        // called one by one, their caller with them, and a caller that reads
        // none only once a call ended (the division fails after X was read).
        {{u"[g]", u"(t)", u"[t]*X+X^2-X^3*[t]"},
         {u"[h]", u"(t)", u"[t]+X-[t]*X+W+Y*HI"},
         {u"[f]", u"", u"[g](2)*[h](3)"}},
        {{u"[g]", u"(t)", u"X^2/([t]-3)"}, {u"[f]", u"", u"[g](3)"}},
        // The first call fails before X is read: the entry gets flag 4 from a
        // later one.
        {{u"[g]", u"(t)", u"1/[t]+X"}, {u"[f]", u"", u"[g](X)"}},
        {{u"[g]", u"(t)", u"[t]-X"}, {u"[f]", u"", u"[g](X)/[g](2)"}},
        // Negative zeros through a lone argument squared.
        {{u"[g]", u"(t)", u"[t]^2"}, {u"[f]", u"", u"[g](-X)*[g](X*0)-[g](0*-1)"}},
        // An argument read more than once, first thing or later, in every
        // op that takes it with it: failing in the caller between the calls
        // and in the body after the argument was read (at 2), the argument
        // itself a branch whose ways meet at the call; negative zeros.
        {{u"[g]", u"(t)", u"3-[t]^2+[t]*[t]-[t]+(-[t])*2.5*[t]+IF([t]>1, [t]^3, ([t])^2)"},
         {u"[f]", u"", u"[g](X)/(X-3)+[g](IF(X>1, X, 2))"}},
        {{u"[g]", u"(t)", u"-[t]+([t])^2*[t]-1/([t]-2)"}, {u"[f]", u"", u"[g](-X)*[g](X*0)-[g](0*-1)+[g](X)"}},
        {{u"[g]", u"(t)", u"5-X"}, {u"[f]", u"", u"[g](X)*[g](1/(X-1))"}}, // an argument never read
        // Arguments read more than once made of x, of x and a constant, of a
        // branch and a constant (its ways meet at the sum); a call whose
        // argument no end reads and the last one, whose argument is left; a
        // body failing at 2 after a call ended.
        {{u"[g]", u"(t)", u"[t]^3-2.5*[t]+1/([t]-2)"},
         {u"[f]", u"", u"[g](X+1)*[g](X)-[g](IF(X>1, X, 2)+0.5)+[g](X-0.5)"}},
        // Squares as terms of their own, of a negative zero among others.
        {{u"[g]", u"(t)", u"IF([t]>1, LN([t]), [t]^2)-([t])^2"}, {u"[f]", u"", u"[g](X)*2+[g](X*0)-(X)^2"}},
        // Constants times the argument added and subtracted, ending a body
        // and inside it, where a branch's ways meet and in a bracket
        // squared; negative zeros; a body failing at 2 after such a term.
        {{u"[g]", u"(t)", u"[t]^2-3*[t]+0.5*[t]"}, {u"[f]", u"", u"[g](X)+[g](X*0)-[g](0*-1)*[g](-X)"}},
        {{u"[g]", u"(t)", u"IF([t]>1, [t], 2)+3*[t]-(2*[t])+([t]-2*[t])^2-1/([t]-2)"},
         {u"[f]", u"", u"[g](X)*[g](0*-1)+[g](X-0.5)"}},
    };
    CompareListsUnderBudgets<TypeParam>(lists, {1L, 2L, 3L, 4L, TypeParam::kStepBudget});
}

// Calls made at the end of an evaluation whose caller or called entries
// branch: which calls were made, and the last of each, shows as when the
// calls are made one by one, as do calls in branches taken for the first
// time, failures in branches and the step budget.
TYPED_TEST(CompiledForm, BranchingCallsAgreeWithReading)
{
    const std::vector<std::vector<Entry>> lists = {
        {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[h]", u"(t)", u"[t]*3"}, {u"[f]", u"", u"IF(X<1, [g](X), [h](X))"}},
        // A branch in the called entry; a division by zero in it for t = 0.
        {{u"[g]", u"(t)", u"IF([t]>1, [t]-1, 1/[t])"}, {u"[f]", u"", u"[g](X)*[g](X-1)"}},
        // Branches in bodies that compute on their lone argument where it
        // lies, one body failing (no third argument) beyond 2.
        {{u"[g]", u"(t)", u"IF([t]>1, 5, -3)"},
         {u"[h]", u"(t)", u"IF([t]<=2, 0.5)"},
         {u"[f]", u"", u"[g](X)^2+[h](X+1)*[g](X+1)"}},
        // A call that fails in a branch taken, the same entry called after.
        {{u"[g]", u"(t)", u"SQRT([t])+X"}, {u"[f]", u"", u"IF(X>1, [g](X-2), 0)+[g](1)"}},
        // One entry called in both branches and after them: the last call
        // made leaves its arguments.
        {{u"[g]", u"(t)", u"[t]*2"}, {u"[f]", u"", u"IF(X<0.75, [g](X), [g](2))+[g](X+1)*IF(X>=2, [g](5), 1)"}},
        {{u"[g]", u"(t)", u"[t]+1"}, {u"[h]", u"(t, u)", u"[t]-[u]"}, {u"[f]", u"", u"IF(X>=2, [g](X), [h](1, X))"}},
        // A branch that reads X, never taken: the called entry does not
        // depend on the variables.
        {{u"[g]", u"(t)", u"IF([t]>10, X, [t]*2)"}, {u"[f]", u"", u"[g](X)+1"}},
        // What the branches give, squared.
        {{u"[g]", u"(t)", u"[t]+1"}, {u"[f]", u"", u"IF(X<1, [g](X), X)^2+(IF(X<1, -X, [g](X)))^2"}},
        // Called bodies that read only their parameters, with a branch not
        // read yet (with the texts rewritten it restarts the reading when
        // taken): one read later, one that names no parameter of its entry
        // and no entry, one that refers to an entry before its branch (the
        // reference must not be made twice), one called on the value of
        // another.
        {{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[k]", u"", u"[h](X)*2+COS(X)"}},
        {{u"[t]", u"", u"5"},
         {u"[g]", u"(u)", u"[t]*0+IF([u]>0.25, [u]^2, LN([u]+2))"},
         {u"[f]", u"", u"[g](X)+[g](X-1)"}},
        {{u"[g]", u"(u)", u"IF([u]>0.25, [u]^2, [t])"}, {u"[f]", u"", u"[g](X)+[g](X-1)"}},
        {{u"[g]", u"(t)", u"IF([t]<1, [t]*3, SQRT([t]))+[t]"},
         {u"[h]", u"(t)", u"IF([t]>=2, [g]([t]), -[t])"},
         {u"[f]", u"", u"[h](X)-[g](X+1)"}},
    };
    CompareListsUnderBudgets<TypeParam>(lists, {1L, 2L, 3L, TypeParam::kStepBudget});
}

// Both evaluators over entries, round after round; before round 1 change
// is made to both lists and parsers. Callers evaluated first too: a change
// then meets a call before the changed entry is evaluated itself.
template <typename P>
void CompareAcrossChange(const std::vector<Entry>& entries, void (*change)(FunctionArrObj&, ParserObj&),
                         const std::string& context)
{
    for (bool callersFirst : {false, true}) {
        for (bool keepText : {true, false}) {
            ReadingAndCompiled<P> pair(entries);
            auto& [reading, compiled, readingList, compiledList] = pair;
            for (int round = 0; round < 3; ++round) {
                if (round == 1) {
                    change(readingList, reading);
                    change(compiledList, compiled);
                }
                for (double x : {1.5, 1.0, 2.0, -2.0}) {
                    for (int k = 1; k < readingList.Count(); ++k) {
                        const int i = callersFirst ? readingList.Count() - k : k;
                        SCOPED_TRACE(context + " round " + std::to_string(round) + " entry " + std::to_string(i) +
                                     " x " + std::to_string(x) + (callersFirst ? " callers first" : "") +
                                     (keepText ? " kept" : " rewritten"));
                        const Outcome a = EvalEntry(reading, readingList, i, x, keepText);
                        const Outcome b = EvalEntry(compiled, compiledList, i, x, keepText);
                        ASSERT_TRUE(Same(a.value, b.value)) << a.value.m_re << " " << b.value.m_re;
                        ASSERT_EQ(a.error.m_code, b.error.m_code);
                        ASSERT_EQ(a.error.m_position, b.error.m_position);
                        ASSERT_EQ(a.error.m_function, b.error.m_function);
                        ASSERT_EQ(a.error.m_stepLimit, b.error.m_stepLimit);
                        ASSERT_EQ(readingList.Index(), compiledList.Index());
                        ASSERT_EQ(Describe(readingList), Describe(compiledList));
                    }
                }
            }
        }
    }
}

using Change = void (*)(FunctionArrObj&, ParserObj&);

template <typename P>
void CompareAcrossChanges(const std::vector<Entry>& entries, const std::vector<Change>& changes)
{
    for (size_t c = 0; c < changes.size(); ++c) {
        CompareAcrossChange<P>(entries, changes[c], "change " + std::to_string(c));
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Between evaluations a caller may change a parameter text or an entry's
// argument list; the next evaluation's calls see the change as reading does.
TYPED_TEST(CompiledForm, ParameterChangesBetweenEvaluationsCount)
{
    const std::vector<Change> changes = {
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().EditParamText().Assign(u"(t, u)");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().EditParamText().Assign(u"(u, t)");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(2);
            list.Current().EditParamText().Assign(u"(s, t)");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().Params()->m_texts.assign(1, RVPStr(u"[u]"));
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().DeleteParams();
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(2);
            list.Current().Params()->m_values.clear();
        },
        // The parameter texts edited in place, one added, or a new argument
        // list that looks like the old one: calls must not trust what an
        // earlier evaluation found.
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().Params()->m_texts[0].Assign(u"[u]");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().Params()->m_texts.emplace_back(u"[u]");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            auto fresh = std::make_unique<ParamsObj>();
            fresh->m_texts.assign(1, RVPStr(u"[u]"));
            fresh->m_values.assign(1, Cpx(7.0, 0.0));
            list.Current().SetParams(std::move(fresh));
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(2);
            list.Current().Params()->m_texts.assign(1, RVPStr(u"[a]"));
        },
    };
    const std::vector<Entry> entries = {{u"[a]", u"(t)", u"[t]*2+[u]"},
                                        {u"[b]", u"(t)", u"[a]([t])+[a](1)"},
                                        {u"[u]", u"", u"X+100"},
                                        {u"[c]", u"", u"[b](X)*[a](X)+[b](2)"}};
    CompareAcrossChanges<TypeParam>(entries, changes);
}

// A call of an entry that only computes with its parameters has that
// entry's program written into the caller's. Whatever changes between
// evaluations (the called text, its parameter texts and their order, the
// separator that splits them, the list around it) the calls give what
// reading gives: failures inside the called entry included.
TYPED_TEST(CompiledForm, WrittenOutCallsFollowChangesBetweenEvaluations)
{
    const std::vector<Change> changes = {
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().m_expression.Assign(u"[u]^2+[t]*X");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().EditParamText().Assign(u"(u, t)");
        },
        // [u] becomes a reference (to the entry of that name).
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().EditParamText().Assign(u"(t)");
        },
        [](FunctionArrObj&, ParserObj& parser) { parser.m_Format.m_ListSeparator.Assign(u";"); },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().Params()->m_texts[1].Assign(u"[t]");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().DeleteParams();
        },
        // An entry before the called one: every index moves.
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.InsertBefore();
            list.Current().EditLabel().Assign(u"[n]");
            list.Current().m_expression.Assign(u"X");
        },
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(3);
            list.Current().m_expression.Assign(u"[a]([t]; 1)+[a](3; [t])");
        },
        // A parameter of the calling entry comes to bear the called name.
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(3);
            list.Current().EditParamText().Assign(u"(t, a)");
        },
        // The called entry renamed: the calls find none of that name.
        [](FunctionArrObj& list, ParserObj&) {
            list.Goto(1);
            list.Current().EditLabel().Assign(u"[z]");
        },
    };
    const std::vector<std::vector<Entry>> lists = {
        // Branches (their jumps move along), a division by zero at x = 2 and
        // a square root of a negative value for the real evaluator.
        {{u"[a]", u"(t, u)", u"IF([t]>[u], [t]*2-[u], 1/([u]-2)) + SQRT([t]+1.5)*X"},
         {u"[u]", u"", u"X+100"},
         {u"[b]", u"(t)", u"[a]([t], 1)+[a](3, [t])"},
         {u"[c]", u"", u"[b](X)*[a](X, X+1)+[b](2)"}},
        // Callers that run straight through: their calls are made quietly
        // (and no failure pauses that).
        {{u"[a]", u"(t, u)", u"[t]*2-[u]^2+X"},
         {u"[u]", u"", u"X+100"},
         {u"[b]", u"(t)", u"[a]([t], 1)+[a](3, [t])"},
         {u"[c]", u"", u"[a](X, 2)*[a](1, X)"}},
    };
    for (const std::vector<Entry>& entries : lists) {
        CompareAcrossChanges<TypeParam>(entries, changes);
        if (this->HasFatalFailure())
            return;
    }
}

namespace {

// A value table's pass name as the progress dialog keeps it: a string no
// entry reads, unwatched, made before the evaluators' first points.
RVPStr& PassName()
{
    struct Unwatched {
        Unwatched() { text.Unwatch(); }
        RVPStr text;
    };
    static Unwatched name;
    return name.text;
}

} // namespace

// One entry evaluated point by point, as a value table's loop does (the
// cursor set on it and a fresh record at every point), goes the quick way
// while the checks of the point before hold: whatever changes between two
// points shows as it shows when read. Whole powers are pow's values.
TYPED_TEST(CompiledForm, PointByPointFollowsChangesBetweenPoints)
{
    PassName();
    using Step = void (*)(FunctionArrObj&, ParserObj&, double&, Cpx&);
    const std::vector<Step> changes = {
        [](FunctionArrObj&, ParserObj&, double&, Cpx&) {},
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(list.Count() - 1);
            list.Current().m_expression.Assign(u"X^5-X");
        },
        [](FunctionArrObj& list, ParserObj& parser, double&, Cpx&) {
            // Another entry evaluated in between.
            list.Goto(1);
            ParserObj::FehlerRec error;
            Cpx value;
            parser.Evaluate(&value, 0.5, Cpx(), &error, 0.0, true, nullptr);
        },
        [](FunctionArrObj&, ParserObj&, double& helper, Cpx&) { helper = 2.5; },
        [](FunctionArrObj&, ParserObj&, double&, Cpx& y) { y = Cpx(1.0, 1.0); },
        // The smallest imaginary part a real y can have, and a negative zero one.
        [](FunctionArrObj&, ParserObj&, double&, Cpx& y) { y = Cpx(0.25, 5e-324); },
        [](FunctionArrObj&, ParserObj&, double&, Cpx& y) { y = Cpx(0.25, -0.0); },
        [](FunctionArrObj& list, ParserObj& parser, double&, Cpx&) { parser.SetFunctionList(&list); },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().DeleteParams();
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.InsertBefore();
            list.Current().m_expression.Assign(u"7");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().m_value = Cpx(9.0);
            list.Current().m_flags |= CpxObj::FlagLineChanged;
        },
        [](FunctionArrObj&, ParserObj& parser, double&, Cpx&) { parser.SetCompiled(false); },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            // A parameter of the entry itself named as the entry it calls.
            list.Goto(list.Count() - 1);
            list.Current().EditParamText().Assign(u"([q])");
        },
        [](FunctionArrObj&, ParserObj& parser, double&, Cpx&) { parser.ResetHistory(); },
        // The first entry's parameter list (a called one's) as its owner
        // may touch it between points: values of another count, the same
        // values moved elsewhere, the list itself replaced.
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            if (ParamsObj* params = list.Current().Params())
                params->m_values.assign(3, Cpx(7.0));
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            if (ParamsObj* params = list.Current().Params())
                std::vector<Cpx>(params->m_values).swap(params->m_values);
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            if (ParamsObj* params = list.Current().Params()) {
                // Its texts moved over: no string is made anew.
                auto moved = std::make_unique<ParamsObj>();
                moved->m_texts = std::move(params->m_texts);
                moved->m_values = params->m_values;
                list.Current().SetParams(std::move(moved));
            }
        },
        // Strings changed between points: one no entry reads (a caption, as
        // a value table makes between its passes), and each kind of text the
        // entry or its calls read, the same text again or another.
        [](FunctionArrObj&, ParserObj&, double&, Cpx&) {
            RVPStr caption;
            caption.Assign(u"r Hi= 2");
        },
        // The same unwatched (the evaluator is not told of it), alone and
        // with texts the entry or its calls read changed after or before it.
        [](FunctionArrObj&, ParserObj&, double&, Cpx&) { PassName().Assign(u"r Hi= 3"); },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            PassName().Assign(u"r Hi= 4");
            list.Goto(list.Count() - 1);
            list.Current().m_expression.Assign(u"X^5-X");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().m_expression.Assign(u"[u]*3+X");
            PassName().Assign(u"r Hi= 5");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().EditLabel().Assign(u"[w]");
            PassName().Assign(u"r Hi= 6");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(list.Count() - 1);
            const RVPStr text = list.Current().m_expression;
            list.Current().m_expression = text;
        },
        [](FunctionArrObj&, ParserObj& parser, double&, Cpx&) { parser.m_Format.m_DecimalSeparator.Assign(u","); },
        [](FunctionArrObj&, ParserObj& parser, double&, Cpx&) { parser.m_Format.m_ListSeparator.Assign(u";"); },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().EditLabel().Assign(u"[w]");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().m_expression.Assign(u"[u]*3+X");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            list.Current().EditParamText().Assign(u"(v)");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            if (ParamsObj* params = list.Current().Params(); params && !params->m_texts.empty())
                params->m_texts[0].Assign(u"[v]");
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(1);
            if (ParamsObj* params = list.Current().Params(); params && !params->m_texts.empty())
                params->m_texts[0] = RVPStr(params->m_texts[0]);
        },
        // The entry itself given a parameter named as the entry it calls,
        // its list split as a call splits it: with its parameter text, and
        // without (where it had one).
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(list.Count() - 1);
            list.Current().EditParamText().Assign(u"([q])");
            list.Current().SetParams(std::make_unique<ParamsObj>());
            list.Current().Params()->m_texts.emplace_back(u"[q]");
            list.Current().Params()->m_values.assign(1, Cpx(2.0));
        },
        [](FunctionArrObj& list, ParserObj&, double&, Cpx&) {
            list.Goto(list.Count() - 1);
            if (list.Current().ParamText().Length() == 0)
                return;
            list.Current().SetParams(std::make_unique<ParamsObj>());
            list.Current().Params()->m_texts.emplace_back(u"[q]");
            list.Current().Params()->m_values.assign(1, Cpx(2.0));
        },
    };
    std::u16string tower = u"X";
    for (int i = 0; i < 40; ++i)
        tower += u"^X";
    const std::vector<std::vector<Entry>> lists = {
        {{u"[p]", u"", u"0.25*X^4-1.5*X^3+2.75*X^2-0.5*X+3.125"}},
        // No number at a huge x (made in full then), a branch first read at
        // the fifth point; values too many for the program loop's own stack.
        {{u"[p]", u"", u"X*X*X*X-X*X*X*X+IF(X<3, -X, SQRT(X))"}},
        {{u"[p]", u"", tower}},
        {{u"[p]", u"", u"X^8-X^-3+(X-1)^-1+X^6*HI+Y^7"}},
        {{u"[p]", u"", u"(X^2-3*X+2)/(SQRT(ABS(X-5)+1)+X^2)+1/(X-2)"}},
        {{u"[q]", u"(u)", u"[u]^4-2.5*[u]^-2"}, {u"[r]", u"", u"[q](X)+[q](X-0.5)"}},
        {{u"[q]", u"(u)", u"SQRT([u])^7"}, {u"[r]", u"", u"[q](X)*[q](X+1)-[q](2)"}},
        // Calls made quietly where the program branches.
        {{u"[q]", u"(u)", u"IF([u]>1, [u]^5, -[u])"}, {u"[r]", u"", u"[q](X)-[q](2*X)"}},
        {{u"[q]", u"(u)", u"[u]^-2"}, {u"[r]", u"", u"IF(X<1, [q](X), [q](X+1)*[q](3))"}},
        // One entry called with two arguments, its last call's kept.
        {{u"[q]", u"(u, v)", u"[u]*[v]-1"}, {u"[r]", u"", u"[q](X, 2)+[q](X+1, X)"}},
        // The evaluated entry has a parameter text of its own.
        {{u"[q]", u"(u)", u"[u]^2-1"}, {u"[r]", u"(a)", u"[q](X)*[q](X+1)"}},
        // Calls of two entries made quietly, the one the changes touch
        // called last: every call's parameter list is looked at.
        {{u"[q]", u"(u)", u"[u]^2-1"}, {u"[s]", u"(w)", u"[w]*3+1"}, {u"[r]", u"", u"[s](X)+[q](X-1)"}},
    };
    const std::vector<double> xs = {0.5, -1.5, 2.0, 1.0, 3.25, 0.0, -0.0, 1e-3, 4.0, 123.456, 2.0, 1e100};
    for (const std::vector<Entry>& entries : lists) {
        for (size_t c = 0; c < changes.size(); ++c) {
            // held: the points inside one guard the loop holds, flags a
            // point raised (X^-3 at 0) left up for the next. inRow: each
            // evaluator makes all its points before the other starts, so
            // that nothing runs between two points of one; else they take
            // turns, the other's calls (which give the called entries
            // their parameter texts) between two points.
            for (int way = 0; way < 8; ++way) {
                const bool keepText = way % 2 == 0;
                const bool held = way % 4 >= 2;
                const bool inRow = way >= 4;
                ReadingAndCompiled<TypeParam> pair(entries);
                double helpers[2] = {1.5, 1.5};
                Cpx ys[2] = {Cpx(0.25), Cpx(0.25)};
                // Point i of the reading (side 0) or the compiled evaluator,
                // the change made before the sixth: what it gives and leaves.
                const auto point = [&](int side, size_t i) {
                    TypeParam& parser = side == 0 ? pair.reading : pair.compiled;
                    FunctionArrObj& list = side == 0 ? pair.readingList : pair.compiledList;
                    if (i == 5)
                        changes[c](list, parser, helpers[side], ys[side]);
                    list.Goto(list.Count() - 1);
                    Outcome o;
                    o.returned = parser.Evaluate(&o.value, xs[i], ys[side], &o.error, helpers[side], keepText, nullptr);
                    return std::make_pair(o, Describe(list));
                };
                std::optional<HeldFpuGuard> guard;
                if (held)
                    guard.emplace();
                std::vector<std::pair<Outcome, std::string>> read;
                for (size_t i = 0; inRow && i < xs.size(); ++i)
                    read.push_back(point(0, i));
                for (size_t i = 0; i < xs.size(); ++i) {
                    SCOPED_TRACE(U8(entries.back().text) + " change " + std::to_string(c) + " x " +
                                 std::to_string(xs[i]) + (keepText ? " kept" : " rewritten") + (held ? " held" : "") +
                                 (inRow ? " in a row" : ""));
                    const auto [a, aList] = inRow ? read[i] : point(0, i);
                    const auto [b, bList] = point(1, i);
                    ASSERT_TRUE(Same(a.value, b.value)) << a.value.m_re << " " << b.value.m_re;
                    ASSERT_EQ(a.error.m_code, b.error.m_code);
                    ASSERT_EQ(a.error.m_position, b.error.m_position);
                    ASSERT_EQ(a.error.m_function, b.error.m_function);
                    ASSERT_EQ(a.returned, b.returned);
                    ASSERT_EQ(aList, bList);
                    if (c == 0 && entries.size() == 1 && entries[0].text[0] == u'0' && a.error.m_code == 0) {
                        const double x = xs[i];
                        const double expected =
                            ((((0.25 * std::pow(x, 4.0)) - 1.5 * std::pow(x, 3.0)) + 2.75 * std::pow(x, 2.0)) -
                             0.5 * x) +
                            3.125;
                        ASSERT_TRUE(SameNumber(b.value.m_re, expected)) << b.value.m_re << " " << expected;
                    }
                }
            }
        }
    }
}

namespace {

// The caller's floating-point state of a round of the two tests below: 0
// clean, 1 with the divide-by-zero flag up, 2 with overflow unmasked (it
// would trap inside an evaluation).
void EnterCallersState(int round)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    if (round == 1) {
        volatile double zero = 0.0;
        volatile double r = 1.0 / zero;
        (void)r;
    }
#ifdef KV_FPU_MXCSR
    if (round == 2)
        _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK & ~_MM_MASK_OVERFLOW);
#endif
}

// That state is back: the same exceptions masked (masking all again), the
// caller's flag up and no error flag raised inside.
void ExpectCallersStateBack(int round)
{
#ifdef KV_FPU_MXCSR
    const unsigned int mask = _MM_GET_EXCEPTION_MASK();
    _MM_SET_EXCEPTION_MASK(_MM_MASK_MASK);
    EXPECT_EQ(mask, round == 2 ? _MM_MASK_MASK & ~_MM_MASK_OVERFLOW : _MM_MASK_MASK);
#endif
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), round == 1 ? FE_DIVBYZERO : 0);
}

} // namespace

// Point by point, the quick way too, an evaluation leaves the caller's
// floating-point state as it found it: the flags the caller had up stay up,
// none raised inside shows (also where the result is a number, as 1/x^4 of
// a huge x), and exceptions the caller let trap do not trap inside.
TYPED_TEST(CompiledForm, PointByPointLeavesTheCallersFloatingPointState)
{
    const char16_t* texts[] = {u"3*X^3-2*X^2+X-7", u"1/(X*X*X*X)",          u"X*X*X*X-X*X*X*X",
                               u"EXP(X)+LN(X)",    u"IF(X<5, -X, SQRT(X))", u"IF(X*X*X*X>0, 1, 2)"};
    const double xs[] = {2.0, 3.0, 1e100, 4.0, -1.0, 0.0, 1000.0, 5.0};
    for (const char16_t* text : texts) {
        TypeParam parser;
        FunctionArrObj list;
        FillList(list, {{u"[f]", u"", text}});
        parser.SetFunctionList(&list);
        for (int round = 0; round < 3; ++round) {
            for (double x : xs) {
                SCOPED_TRACE(U8(text) + " x " + std::to_string(x) + " round " + std::to_string(round));
                EnterCallersState(round);
                EvalEntry(parser, list, 1, x);
                ExpectCallersStateBack(round);
            }
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// Points inside a guard the caller holds for its loop give what they give
// one by one without it, bit for bit, and leave the entries as they leave
// them (also after a point that left an error flag up: 1/(X*X*X*X) of a huge
// x, 0^-3; a point whose value is no number, X*X*X*X-X*X*X*X of a huge x; a
// branch read for the first time, with the texts rewritten; a program whose
// values do not fit the loop's own stack), and once the guard ends the
// caller's floating-point state is as it found it: its flags up, none raised
// inside, the exceptions it let trap trapping again.
TYPED_TEST(CompiledForm, PointsInsideAHeldGuardAreThePointsWithout)
{
    std::u16string tower = u"X";
    for (int i = 0; i < 40; ++i)
        tower += u"^X";
    const std::u16string texts[] = {u"3*X^3-2*X^2+X-7", u"1/(X*X*X*X)",          u"X^-3+X^4", u"X*X*X*X-X*X*X*X",
                                    u"EXP(X)+LN(X)",    u"IF(X<5, -X, SQRT(X))", tower};
    const double xs[] = {2.0, 3.0, 1e100, 0.0, 4.0, -1.0, 1000.0, 5.0, 0.5, 1.0};
    for (const std::u16string& text : texts) {
        for (int round = 0; round < 6; ++round) {
            const bool keepText = round < 3;
            SCOPED_TRACE(U8(text) + " round " + std::to_string(round));
            TypeParam alone;
            TypeParam inside;
            FunctionArrObj aloneList;
            FunctionArrObj insideList;
            FillList(aloneList, {{u"[f]", u"", text}});
            FillList(insideList, {{u"[f]", u"", text}});
            alone.SetFunctionList(&aloneList);
            inside.SetFunctionList(&insideList);
            std::vector<Outcome> expected;
            std::vector<std::string> expectedList;
            for (double x : xs) {
                expected.push_back(EvalEntry(alone, aloneList, 1, x, keepText));
                expectedList.push_back(Describe(aloneList));
            }
            EnterCallersState(round % 3);
            {
                const HeldFpuGuard held;
                EXPECT_TRUE(FpuGuardHeld());
                for (size_t i = 0; i < std::size(xs); ++i) {
                    const Outcome got = EvalEntry(inside, insideList, 1, xs[i], keepText);
                    EXPECT_TRUE(Same(got.value, expected[i].value)) << xs[i];
                    EXPECT_EQ(got.error.m_code, expected[i].error.m_code) << xs[i];
                    EXPECT_EQ(got.error.m_position, expected[i].error.m_position) << xs[i];
                    EXPECT_EQ(got.returned, expected[i].returned) << xs[i];
                    EXPECT_EQ(Describe(insideList), expectedList[i]) << xs[i];
                }
            }
            EXPECT_FALSE(FpuGuardHeld());
            ExpectCallersStateBack(round % 3);
            std::feclearexcept(FE_ALL_EXCEPT);
        }
    }
}

// Points (held and not) of callers whose quiet program a point runs in another
// order (a library call of the caller's own, the right operand of a sum or
// product, begun before the call on its left, whose body makes one) and
// with its own joined ops (a library call of x or of the kept argument, an
// argument that is x compared first thing) against the reading evaluator:
// values, failures (where both operands fail, the first in the text),
// flags and what the calls leave.
// Points that fail and points that do not alternate, so that the quick way
// meets failures on either side; a caller whose first op reads no variable
// and one that branches outside the body keep their order.
TYPED_TEST(CompiledForm, PointsOfCallsBegunOutOfOrderAgreeWithReading)
{
    const std::vector<std::vector<Entry>> lists = {
        {{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[k]", u"", u"[h](X)*2+COS(X)"}},
        // LN fails at 0 and below, COS at an infinity, both at -1e10.
        {{u"[h]", u"(v)", u"LN([v])"}, {u"[k]", u"", u"[h](X)*2+COS(X*1E300)"}},
        // A product; the root fails below 1, after the logarithm in the text.
        {{u"[h]", u"(v)", u"LN([v])+[v]"}, {u"[k]", u"", u"([h](X)-1)*SQRT(X-1)"}},
        // A third term begun first; a body that reads x; EXP overflows at 1000.
        {{u"[h]", u"(v)", u"EXP([v])*X"}, {u"[k]", u"", u"[h](X)+COS(X)+SIN(X*1E300)"}},
        {{u"[h]", u"(v)", u"LN([v])"}, {u"[k]", u"", u"2*[h](X)+EXP(X)"}},
        // A body that compares its argument first: an IF without its third
        // argument (102 where the condition fails), and an entry called
        // twice (the first call's argument is kept, not recorded).
        {{u"[h]", u"(v)", u"IF([v]>0, LN([v]))"}, {u"[k]", u"", u"[h](X)*2+COS(X)"}},
        {{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[k]", u"", u"[h](X)-[h](X+1)*COS(X)"}},
        {{u"[h]", u"(v)", u"LN([v])"}, {u"[k]", u"", u"[h](2)+COS(X)/X"}},
        {{u"[h]", u"(v)", u"LN([v])"}, {u"[k]", u"", u"IF(X>1, [h](X), 2)+COS(X*1E300)"}},
    };
    const double xs[] = {2.0, 3.0, 0.0, 4.0, -1.0, 5.0, 1e10, 1.5, 1000.0, 6.0, -1e10, 0.5, -0.0, 7.0};
    for (const std::vector<Entry>& entries : lists) {
        for (int way = 0; way < 4; ++way) {
            const bool keepText = way % 2 == 0;
            const bool held = way >= 2;
            SCOPED_TRACE(U8(entries.back().text) + (keepText ? " kept" : " rewritten") + (held ? " held" : ""));
            ReadingAndCompiled<TypeParam> both(entries);
            const int entry = both.readingList.Count() - 1;
            std::optional<HeldFpuGuard> guard;
            if (held)
                guard.emplace();
            for (double x : xs) {
                const Outcome a = EvalEntry(both.reading, both.readingList, entry, x, keepText);
                const Outcome b = EvalEntry(both.compiled, both.compiledList, entry, x, keepText);
                ASSERT_TRUE(Same(a.value, b.value)) << x;
                ASSERT_EQ(a.error.m_code, b.error.m_code) << x;
                ASSERT_EQ(a.error.m_position, b.error.m_position) << x;
                ASSERT_EQ(a.error.m_function, b.error.m_function) << x;
                ASSERT_EQ(a.returned, b.returned) << x;
                ASSERT_EQ(both.readingList.Index(), both.compiledList.Index()) << x;
                ASSERT_EQ(Describe(both.readingList), Describe(both.compiledList)) << x;
            }
        }
    }
}

// Runs of chunk points (EvaluateRun, or EvaluateRunOf with ys and helpers
// when perPoint) over xs of the last of entries against as many evaluations
// one by one: each value, the failure that ends a run, and what the entries
// hold after its last point; a run may end early, and goes on from there.
// change (where given) is made to both lists before the first run from
// point changeAt on. The number of runs made (from the change on, where one
// is made).
template <typename P>
int CompareRunsWithOneByOne(const std::vector<Entry>& entries, const std::vector<double>& xs,
                            const std::vector<Cpx>& ys, const std::vector<double>& helpers, bool keepText, int chunk,
                            bool perPoint, void (*change)(FunctionArrObj&) = nullptr, int changeAt = 0)
{
    const int n = static_cast<int>(xs.size());
    FunctionArrObj oneList;
    FunctionArrObj runList;
    FillList(oneList, entries);
    FillList(runList, entries);
    P one;
    P run;
    one.SetFunctionList(&oneList);
    run.SetFunctionList(&runList);
    const int entry = oneList.Count() - 1;
    oneList.Goto(entry);
    runList.Goto(entry);
    int i = 0;
    int runs = 0;
    while (i < n) {
        if (change && i >= changeAt) {
            for (FunctionArrObj* list : {&oneList, &runList}) {
                change(*list);
                list->Goto(entry);
            }
            change = nullptr;
            runs = 0;
        }
        std::vector<Cpx> values(static_cast<size_t>(chunk)); // a failing point leaves its value as it was
        ParserObj::FehlerRec runError;
        const int count = std::min(chunk, n - i);
        const size_t from = static_cast<size_t>(i);
        const int done = perPoint
            ? run.EvaluateRunOf(&xs[from], &ys[from], &helpers[from], count, values.data(), &runError, keepText,
                                nullptr)
            : run.EvaluateRun(&xs[from], count, values.data(), Cpx(), &runError, 0.0, keepText, nullptr);
        ++runs;
        EXPECT_GE(done, 1);
        EXPECT_LE(done, count);
        if (done < 1 || done > count)
            return runs;
        for (int k = 0; k < done; ++k) {
            SCOPED_TRACE("x " + std::to_string(xs[from + static_cast<size_t>(k)]));
            Cpx value;
            ParserObj::FehlerRec oneError;
            const size_t at = from + static_cast<size_t>(k);
            one.Evaluate(&value, xs[at], perPoint ? ys[at] : Cpx(), &oneError, perPoint ? helpers[at] : 0.0, keepText,
                         nullptr);
            EXPECT_TRUE(Same(value, values[static_cast<size_t>(k)]))
                << value.m_re << " " << values[static_cast<size_t>(k)].m_re;
            EXPECT_EQ(oneError.m_code, k + 1 < done ? 0 : runError.m_code);
            EXPECT_EQ(oneError.m_position, k + 1 < done ? 0 : runError.m_position);
            if (::testing::Test::HasFailure())
                return runs;
        }
        EXPECT_EQ(Describe(oneList), Describe(runList));
        EXPECT_EQ(oneList.Index(), runList.Index());
        if (::testing::Test::HasFailure())
            return runs;
        i += done;
    }
    return runs;
}

// A run of points (EvaluateRun, and EvaluateRunOf with a y and a helper
// value per point, as sums, Fourier coefficients, families and graphs made
// from another graph's points evaluate) gives what as many evaluations one
// by one give.
TYPED_TEST(CompiledForm, RunOfPointsEvaluatesAsOneByOne)
{
    const std::vector<std::vector<Entry>> lists = {
        {{u"[f]", u"", u"3*X^3-2*X^2+X-7"}},
        // A root of a negative value fails in the real evaluator.
        {{u"[f]", u"", u"IF(X<0.5, -X, SQRT(X-1))"}},
        // The third argument, never taken, is still to be rewritten.
        {{u"[f]", u"", u"IF(X<5, -X, SQRT(X))"}},
        {{u"[f]", u"", u"1/(X-2)"}},
        {{u"[f]", u"", u"EXP(X*400)"}}, // too large from x = 1.775 on
        // Calls made quietly, one of them failing for x < 1.
        {{u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](X+1)"}},
        {{u"[g]", u"(t)", u"SQRT([t])"}, {u"[f]", u"", u"[g](X)+[g](X-1)"}},
        {{u"[g]", u"(t)", u"IF([t]>1, [t], 0)"}, {u"[f]", u"", u"[g](X)*2"}},
        // The call's two branches are rewritten at different points.
        {{u"[g]", u"(t)", u"IF([t]>1, LN([t]), [t]^2)"}, {u"[f]", u"", u"[g](X)*2+COS(X)"}},
        // History and references to entries: point by point.
        {{u"[s]", u"", u"S(0, X^2)"}},
        {{u"[c]", u"", u"5"}, {u"[f]", u"", u"[c]*X"}},
        // Whole powers without pow, on x, y and the helper value.
        {{u"[f]", u"", u"X^-8+X^7*HI-Y^-5+(X-1)^6-HI^-4"}},
        // A pure entry called twice, with y and the helper value.
        {{u"[g]", u"(t)", u"[t]^4-2.5*[t]^-2"}, {u"[f]", u"", u"[g](X+Y)+[g](HI)"}},
    };
    const std::vector<double> xs = {-1.5, -1, -0.0, 0.25, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 4, 4, 1.5};
    const std::vector<Cpx> ys = {Cpx(0.5), Cpx(), Cpx(-0.0), Cpx(2.0),  Cpx(2.0), Cpx(-1.0), Cpx(0.25),
                                 Cpx(3.0), Cpx(), Cpx(1.5),  Cpx(-2.0), Cpx(4.0), Cpx(4.0),  Cpx(0.5)};
    const std::vector<double> helpers = {1, 2, 2, -0.5, 0, 3, 1, -1, 0.25, 2, 2, 5, -0.0, 1};
    for (const std::vector<Entry>& entries : lists) {
        for (bool keepText : {true, false}) {
            for (auto [chunk, perPoint] : {std::pair{2, false}, {5, false}, {14, false}, {3, true}, {14, true}}) {
                SCOPED_TRACE(U8(entries.back().text) + (keepText ? " kept" : " rewritten") + " chunk " +
                             std::to_string(chunk) + (perPoint ? " y and helper per point" : ""));
                const int runs =
                    CompareRunsWithOneByOne<TypeParam>(entries, xs, ys, helpers, keepText, chunk, perPoint);
                if (::testing::Test::HasFailure())
                    return;
                // The quick way served where no point needs the whole way:
                // after the first point (which builds the form and so makes
                // strings) and the one after it (which checks it anew).
                if (chunk == 14 &&
                    (entries.back().text == u"3*X^3-2*X^2+X-7" || entries.back().text == u"IF(X<5, -X, SQRT(X))")) {
                    EXPECT_LE(runs, 2);
                }
            }
        }
    }
    // A call whose entry could not be written out into the caller until the
    // reading rewrote both of its branches is written out from then on, and
    // the points after go the quick way, texts kept or rewritten. A run that
    // cannot take it stops after its first point: over the points twice, the
    // first time up to where both branches were read one by one, a caller
    // never built again takes one run a point (28).
    std::vector<double> twice = xs;
    twice.insert(twice.end(), xs.begin(), xs.end());
    const std::vector<Cpx> noYs(twice.size());
    const std::vector<double> noHelpers(twice.size());
    for (bool keepText : {true, false}) {
        SCOPED_TRACE(keepText ? "branching call, kept" : "branching call, rewritten");
        const int runs = CompareRunsWithOneByOne<TypeParam>(
            {{u"[g]", u"(t)", u"IF([t]>1, LN([t]), [t]^2)"}, {u"[f]", u"", u"[g](X)*2+COS(X)"}}, twice, noYs, noHelpers,
            keepText, static_cast<int>(xs.size()), false);
        EXPECT_LE(runs, static_cast<int>(xs.size()));
    }
    // A caller whose calls are written out is built again once the entry it
    // calls was edited: the first run after the edit makes the call as a
    // Label op's and stops after its first point, the next builds the caller
    // again (and one more run finds the strings it split standing, one more
    // the branch rewritten); the points after go the quick way. A caller
    // never built again takes a run for almost every point (13 of 14).
    const struct {
        std::vector<Entry> entries;
        void (*edit)(FunctionArrObj&);
    } edited[] = {
        {{{u"[g]", u"(t)", u"IF([t]>1, LN([t]), [t]^2)"}, {u"[f]", u"", u"[g](X)*2+COS(X)"}},
         [](FunctionArrObj& list) {
             list.Goto(1);
             list.Current().m_expression.Assign(u"IF([t]>1, LN([t]), [t]^2+1)");
         }},
        {{{u"[q]", u"(u)", u"[u]^3-2.5*[u]"}, {u"[r]", u"", u"[q](X)+[q](X-0.5)"}},
         [](FunctionArrObj& list) {
             list.Goto(1);
             list.Current().m_expression.Assign(u"[u]^3-2.5*[u]+1");
         }},
    };
    for (const auto& e : edited) {
        for (bool keepText : {true, false}) {
            SCOPED_TRACE(U8(e.entries.back().text) + (keepText ? " edited, kept" : " edited, rewritten"));
            const int runs = CompareRunsWithOneByOne<TypeParam>(e.entries, twice, noYs, noHelpers, keepText,
                                                                static_cast<int>(xs.size()), false, e.edit,
                                                                static_cast<int>(xs.size()));
            EXPECT_LE(runs, 4);
        }
    }
}

// Long runs, which the real evaluator makes in batches where a line holds no
// call made and no history (calls of pure entries made quietly, branches in
// their bodies too): a batch whose points part at a branch, meet a division
// by zero, a root of a negative value, an overflow, a power near a rounding
// boundary or a value that is no number is made point by point, and every
// run gives what the points one by one give.
TYPED_TEST(CompiledForm, LongRunsEvaluateAsOneByOne)
{
    const std::vector<std::vector<Entry>> lists = {
        {{u"[f]", u"", u"0.25*X^4-1.5*X^3+2.75*X^2-0.5*X+3.125"}},
        {{u"[f]", u"", u"-0.75*X^4+X^3*2.5-X/4+1.125-2*X^-3+X^5/8"}}, // a pole at 0
        {{u"[f]", u"", u"(X^2-3*X+2)/(SQRT(ABS(X-5)+1)+X^2)"}},
        {{u"[f]", u"", u"X/(X-1.25)+2/(X-3.5)"}}, // divisions by zero inside a batch
        {{u"[f]", u"", u"SQRT(X-4.5)+LN(X+1)"}}, // fails below 4.5, in the middle of a batch
        {{u"[f]", u"", u"EXP(X*150)"}}, // too large from x = 4.73 on
        {{u"[f]", u"", u"IF(X<2.3, -X, X^5)+IF(X>=4, SQRT(X), 1/X)"}}, // branches parting
        {{u"[f]", u"", u"IF(X*X>9, (X-1)^-3, W)+(X+0.1)^0.5*Y-HI^7"}},
        {{u"[f]", u"", u"IF(X>8, 1)"}}, // no third argument: fails beyond 8
        {{u"[g]", u"(t)", u"[t]^3-2.5*[t]"}, {u"[f]", u"", u"[g](X)+[g](X-0.5)"}},
        {{u"[g]", u"(t)", u"1/([t]-2)"}, {u"[f]", u"", u"[g](X)*[g](Y)"}},
        // Branches in the bodies of calls: parting at 1 and 2.3, failing
        // below 0 (the logarithm), at 1.25 and between 3 and 4.5 (a root of
        // a negative value), an entry called with its lone argument; a body
        // that reads X in one of its branches only (flag 4 as its points
        // leave it).
        {{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[f]", u"", u"[h](X)*2+COS(X)"}},
        {{u"[g]", u"(t)", u"IF([t]<3, 1/([t]-1.25), SQRT([t]-4.5))"},
         {u"[h]", u"(t, u)", u"IF([t]<[u], [t], [u]^3)"},
         {u"[k]", u"(t)", u"IF([t]>2.3, 5, -3)"},
         {u"[f]", u"", u"[g](X)+[h](X, 2)*[k](X)-[h](Y, HI)+[k](X+1)"}},
        {{u"[g]", u"(t)", u"IF([t]>2, X*[t], [t])"}, {u"[f]", u"", u"[g](X)+[g](3-X)"}},
        // An argument read more than once, in every op that takes it with
        // it (parting at 1, failing at 2 in the first, never in the second).
        {{u"[g]", u"(t)", u"3-[t]^2+[t]*[t]-[t]+(-[t])*2.5*[t]+IF([t]>1, [t]^3, ([t])^2)-1/([t]-2)"},
         {u"[f]", u"", u"[g](X)+[g](X-0.5)"}},
        {{u"[g]", u"(t)", u"-[t]+([t])^2*[t]-1/([t]^2+1)"}, {u"[f]", u"", u"[g](-X)*[g](X*0)+[g](X)"}},
        {{u"[g]", u"(t)", u"[t]^3-2.5*[t]+1/([t]-2.5)"},
         {u"[f]", u"", u"[g](X+1)*[g](X)-[g](IF(X>1, X, 2)+0.5)+[g](X-0.5)"}},
        {{u"[g]", u"(t)", u"IF([t]>1, [t], 2)+3*[t]-(2*[t])+([t]-2*[t])^2-1/([t]-2)"},
         {u"[f]", u"", u"[g](X)*[g](X*0)+[g](X-0.5)"}},
    };
    std::vector<double> xs;
    std::vector<Cpx> ys;
    std::vector<double> helpers;
    for (int i = 0; i < 200; ++i) {
        xs.push_back(i == 150 ? std::nan("") : -0.5 + 0.05 * i); // 1.25 and 3.5 among them
        ys.push_back(Cpx(i == 170 ? 1e300 : 0.01 * i, i == 190 ? 1.0 : 0.0));
        helpers.push_back(i == 120 ? -0.0 : 3.0 - 0.03 * i);
    }
    for (const std::vector<Entry>& entries : lists) {
        for (bool keepText : {true, false}) {
            for (auto [chunk, perPoint] : {std::pair{200, false}, {97, true}}) {
                SCOPED_TRACE(U8(entries.back().text) + (keepText ? " kept" : " rewritten") + " chunk " +
                             std::to_string(chunk) + (perPoint ? " y and helper per point" : ""));
                CompareRunsWithOneByOne<TypeParam>(entries, xs, ys, helpers, keepText, chunk, perPoint);
                if (::testing::Test::HasFailure())
                    return;
            }
        }
    }
}

// A run that goes on past the points asked for (EvaluateRunAhead) makes
// the points after them only where they show nothing but their values:
// every value is what the points one by one give, none of the points past
// those asked for fails, and making the last point asked for once more
// leaves the entries as the points one by one up to it leave them. A line
// whose calls depend on a branch makes only the points asked for.
TYPED_TEST(CompiledForm, RunsAheadShowNothingButTheirValues)
{
    const struct {
        std::vector<Entry> entries;
        bool ahead; // points past those asked for are made
    } lists[] = {
        {{{u"[f]", u"", u"0.25*X^4-1.5*X^3+2.75*X^2-0.5*X+3.125"}}, true},
        {{{u"[f]", u"", u"SQRT(X-4.5)+IF(X<2, X, -X)"}}, true}, // fails below 4.5
        {{{u"[g]", u"(t)", u"[t]^3-2.5*[t]"}, {u"[f]", u"", u"[g](X)+[g](X-0.5)"}}, true},
        {{{u"[g]", u"(t)", u"[t]^2+1"}, {u"[h]", u"(t)", u"[t]*3"}, {u"[f]", u"", u"IF(SIN(X*20), [g](X), [h](X))"}},
         false},
        // A branch inside the called body makes the same calls at every
        // point; one that reads X there does not leave the entries alike.
        {{{u"[h]", u"(v)", u"IF([v]>1, LN([v]), [v]^2)"}, {u"[f]", u"", u"[h](X)*2+COS(X)"}}, true},
        {{{u"[g]", u"(t)", u"IF([t]>2, X*[t], [t])"}, {u"[f]", u"", u"[g](X)+1"}}, false},
        {{{u"[s]", u"", u"S(0, X^2)"}}, false}, // history: point by point
    };
    std::vector<double> xs;
    for (int i = 0; i < 200; ++i)
        xs.push_back(-0.5 + 0.05 * i);
    const int n = static_cast<int>(xs.size());
    constexpr int kKeep = 10;
    for (const auto& list : lists) {
        for (bool keepText : {true, false}) {
            SCOPED_TRACE(U8(list.entries.back().text) + (keepText ? " kept" : " rewritten"));
            // Every point one by one, each after the points before it.
            std::vector<Cpx> expected;
            std::vector<int> codes;
            {
                FunctionArrObj all;
                FillList(all, list.entries);
                TypeParam every;
                every.SetFunctionList(&all);
                all.Goto(all.Count() - 1);
                for (double x : xs) {
                    Cpx value;
                    ParserObj::FehlerRec error;
                    every.Evaluate(&value, x, Cpx(), &error, 0.0, keepText, nullptr);
                    expected.push_back(value);
                    codes.push_back(error.m_code);
                }
            }
            FunctionArrObj oneList;
            FunctionArrObj runList;
            FillList(oneList, list.entries);
            FillList(runList, list.entries);
            TypeParam one;
            TypeParam run;
            one.SetFunctionList(&oneList);
            run.SetFunctionList(&runList);
            oneList.Goto(oneList.Count() - 1);
            runList.Goto(runList.Count() - 1);
            bool wentAhead = false;
            for (int i = 0; i < n;) {
                std::vector<Cpx> values(static_cast<size_t>(n - i));
                ParserObj::FehlerRec error;
                const size_t from = static_cast<size_t>(i);
                const int keep = std::min(kKeep, n - i);
                const int done =
                    run.EvaluateRunAhead(&xs[from], keep, n - i, values.data(), Cpx(), &error, 0.0, keepText, nullptr);
                ASSERT_GE(done, 1);
                ASSERT_LE(done, n - i);
                const int kept = std::min(done, keep);
                for (int k = 0; k < done; ++k) {
                    SCOPED_TRACE("x " + std::to_string(xs[from + static_cast<size_t>(k)]));
                    const size_t at = from + static_cast<size_t>(k);
                    ASSERT_TRUE(Same(values[static_cast<size_t>(k)], expected[at]));
                    if (k >= kept) {
                        ASSERT_EQ(codes[at], 0);
                    }
                }
                ASSERT_EQ(error.m_code, codes[from + static_cast<size_t>(done - 1)]);
                for (int k = 0; k < kept; ++k) {
                    Cpx value;
                    ParserObj::FehlerRec oneError;
                    one.Evaluate(&value, xs[from + static_cast<size_t>(k)], Cpx(), &oneError, 0.0, keepText, nullptr);
                }
                if (done > kept) {
                    wentAhead = true;
                    Cpx value;
                    run.EvaluateRun(&xs[from + static_cast<size_t>(kept - 1)], 1, &value, Cpx(), &error, 0.0, keepText,
                                    nullptr);
                }
                ASSERT_EQ(Describe(oneList), Describe(runList));
                i += kept;
            }
            EXPECT_EQ(wentAhead, list.ahead);
        }
    }
}

// A text changed by another thread between two evaluations (done before
// the next one begins) counts as changed: that thread numbers the versions
// of its strings from a block of its own.
TYPED_TEST(CompiledForm, ChangesMadeByAnotherThreadCount)
{
    struct Case {
        const char* what;
        void (*change)(FunctionArrObj&); // of entry 2, [g]
        bool changesKept; // the value (or makes it fail) with texts kept
        bool changesRewritten; // with texts rewritten: those call by index, not by label
    };
    const Case cases[] = {
        {"the called text", [](FunctionArrObj& list) { list.Current().m_expression.Assign(u"[t]^2+2"); }, true, true},
        {"the parameter text", [](FunctionArrObj& list) { list.Current().EditParamText().Assign(u"(s)"); }, true, true},
        // Split anew from the parameter text by the next call.
        {"a parameter text of the list",
         [](FunctionArrObj& list) { list.Current().Params()->m_texts[0].Assign(u"[s]"); }, false, false},
        {"the called label", [](FunctionArrObj& list) { list.Current().EditLabel().Assign(u"[h]"); }, true, false},
    };
    const std::vector<Entry> entries = {
        {u"[s]", u"", u"5"}, {u"[g]", u"(t)", u"[t]^2+1"}, {u"[f]", u"", u"[g](X)*[g](X+1)"}};
    for (const Case& c : cases) {
        for (bool keepText : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (keepText ? " kept" : " rewritten"));
            FunctionArrObj list;
            FillList(list, entries);
            TypeParam parser;
            parser.SetFunctionList(&list);
            for (int i = 0; i < 3; ++i)
                ASSERT_EQ(EvalEntry(parser, list, 3, 2.0, keepText).value.m_re, 50.0); // 5 * 10
            const auto change = [&c](FunctionArrObj& changed) {
                std::thread([&changed, &c] {
                    changed.Goto(2);
                    c.change(changed);
                }).join();
            };
            change(list);
            const Outcome after = EvalEntry(parser, list, 3, 2.0, keepText);
            // As a reader that keeps nothing between evaluations finds it.
            FunctionArrObj readList;
            FillList(readList, entries);
            TypeParam reading;
            reading.SetCompiled(false);
            reading.SetFunctionList(&readList);
            EvalEntry(reading, readList, 3, 2.0, keepText);
            change(readList);
            const Outcome read = EvalEntry(reading, readList, 3, 2.0, keepText);
            if (keepText ? c.changesKept : c.changesRewritten) {
                EXPECT_TRUE(read.error.m_code != 0 || read.value.m_re != 50.0);
            }
            EXPECT_EQ(after.value.m_re, read.value.m_re);
            EXPECT_EQ(after.error.m_code, read.error.m_code);
        }
    }
}

// Lists changed between evaluations, bound all along: every call finds its
// entry where it stands now and reads what it holds now.
TYPED_TEST(CompiledForm, ListsFollowChangesBetweenEvaluations)
{
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<Change> changes;
    };
    std::vector<Entry> longList = {{u"[c]", u"", u"2"}, {u"[g]", u"(t)", u"[t]*[c]+IF([t]>1, [q1], 0)"}};
    for (char16_t i = u'1'; i <= u'9'; ++i)
        longList.push_back({std::u16string(u"[q") + i + u"]", u"", std::u16string(u"X+") + i});
    longList.push_back({u"[f]", u"", u"[g](X)+[g](X+1)*[q8]+[c]"});
    const Case cases[] = {
        // A chain written out whose last entry comes to call the middle one
        // back with other arguments: the middle entry reads its parameter as
        // those give it, and keeps them, as reading does.
        {"a call in a chain calls back",
         {{u"[g]", u"(t)", u"[t]+1"}, {u"[h]", u"(t)", u"[g]([t])*[t]"}, {u"[f]", u"", u"[h](5)+[h](X)"}},
         {[](FunctionArrObj& list, ParserObj&) {
             list.Goto(1);
             list.Current().m_expression.Assign(u"IF([t]>0, [h](-[t]), 0)+1");
         }}},
        // Calls between entries far apart, while entries are inserted and
        // deleted.
        {"a long list",
         longList,
         {[](FunctionArrObj& list, ParserObj&) {
              list.Goto(2);
              list.InsertBefore();
              list.Current().EditLabel().Assign(u"[n]");
              list.Current().m_expression.Assign(u"X*7");
          },
          [](FunctionArrObj& list, ParserObj&) {
              list.Goto(5);
              list.DeleteCurrent();
          }}},
        // A label renamed: a call finds the entry that bears the name now, or
        // fails where none does.
        {"labels renamed",
         {{u"[g]", u"(t)", u"[t]^2+1"},
          {u"[h]", u"(t)", u"[t]*3+[u]"},
          {u"[u]", u"", u"X+100"},
          {u"[f]", u"", u"[g](X)*[g](X+1)+[h](2)+[u]"}},
         {[](FunctionArrObj& list, ParserObj&) {
              list.Goto(1);
              list.Current().EditLabel().Assign(u"[z]");
          },
          // Another entry answers to the name.
          [](FunctionArrObj& list, ParserObj&) {
              list.Goto(1);
              list.Current().EditLabel().Assign(u"[z]");
              list.Goto(2);
              list.Current().EditLabel().Assign(u"[g]");
          },
          // The referred entry renamed, and a parameter that was a reference.
          [](FunctionArrObj& list, ParserObj&) {
              list.Goto(3);
              list.Current().EditLabel().Assign(u"[k]");
          }}},
        // Lines without a label (as read from a file) take a name: the first
        // that bears it answers a call from then on, and a name no line bore
        // is found.
        {"labels given",
         {{u"", u"", u"X+1000"}, {u"[g]", u"", u"X*2"}, {u"", u"", u"X+5"}, {u"[f]", u"", u"[g]+[u]"}},
         {[](FunctionArrObj& list, ParserObj&) {
              list.Goto(3);
              list.Current().SetLabel(RVPStr(u"[u]"));
          },
          [](FunctionArrObj& list, ParserObj&) {
              list.Goto(1);
              list.Current().SetLabel(RVPStr(u"[g]"));
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompareAcrossChanges<TypeParam>(c.entries, c.changes);
        if (this->HasFatalFailure())
            return;
    }
}

// A list separator changed between evaluations splits a parameter text
// differently once another entry's text was split in between: what a call
// found in an earlier evaluation counts no longer.
TYPED_TEST(CompiledForm, SeparatorChangedBetweenEvaluationsCounts)
{
    const std::vector<Entry> entries = {
        {u"[a]", u"(t;u)", u"X*2"}, {u"[h]", u"(s)", u"[s]+1"}, {u"[c]", u"", u"[a](1)+[h](2)"}};
    for (bool keepText : {true, false}) {
        ReadingAndCompiled<TypeParam> pair(entries);
        auto& [reading, compiled, readingList, compiledList] = pair;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round) + (keepText ? " kept" : " rewritten"));
            if (round == 1) {
                reading.m_Format.m_ListSeparator.Assign(u";");
                compiled.m_Format.m_ListSeparator.Assign(u";");
            }
            const Outcome a = EvalEntry(reading, readingList, 3, 1.5, keepText);
            const Outcome b = EvalEntry(compiled, compiledList, 3, 1.5, keepText);
            EXPECT_EQ(a.error.m_code, round == 0 ? 0 : kEvalArgumentCount);
            EXPECT_TRUE(Same(a.value, b.value)) << a.value.m_re << " " << b.value.m_re;
            EXPECT_EQ(a.error.m_code, b.error.m_code);
            EXPECT_EQ(a.error.m_position, b.error.m_position);
            EXPECT_EQ(a.error.m_function, b.error.m_function);
            EXPECT_EQ(Describe(readingList), Describe(compiledList));
        }
    }
}

// A failure inside a called entry (one running in its caller's program, or
// nested deeper; called with arguments or referred to) ends its run: once its
// text is edited, the new text counts.
TYPED_TEST(CompiledForm, CalledEntryFailingIsRebuiltAfterAnEdit)
{
    struct Case {
        std::vector<Entry> entries;
        double before; // the last entry's value at x = 2 before the edit
        double after; // and at x = 3 after it
    };
    const Case cases[] = {
        {{{u"[a]", u"(t)", u"[t]/X"}, {u"[b]", u"(t)", u"[a]([t])+1"}, {u"[c]", u"", u"[b](4)*2"}}, 6.0, 26.0},
        {{{u"[a]", u"", u"4/X"}, {u"[b]", u"", u"[a]+1"}, {u"[c]", u"", u"[b]*2"}}, 6.0, 26.0},
    };
    for (const Case& c : cases) {
        for (bool keepText : {true, false}) {
            SCOPED_TRACE(U8(c.entries[0].text) + (keepText ? " kept" : " rewritten"));
            TypeParam parser;
            FunctionArrObj list;
            FillList(list, c.entries);
            parser.SetFunctionList(&list);
            EXPECT_NEAR(EvalEntry(parser, list, 3, 2.0, keepText).value.m_re, c.before, 1e-12);
            const Outcome failed = EvalEntry(parser, list, 3, 0.0, keepText);
            EXPECT_EQ(failed.error.m_code, kEvalDivisionByZero);
            EXPECT_EQ(failed.error.m_function, 1);
            list.Goto(1);
            list.Current().m_expression.Assign(c.entries[0].params.empty() ? u"4*X" : u"[t]*X");
            const Outcome edited = EvalEntry(parser, list, 3, 3.0, keepText);
            EXPECT_EQ(edited.error.m_code, 0);
            EXPECT_NEAR(edited.value.m_re, c.after, 1e-12);
        }
    }
}

// Operations the compiled form computes in its own way (powers by 2 and 3
// without the library, complex products and quotients, stack reads) give
// the reading evaluator's bits at values where the fast ways decline or the
// sign of a zero decides a later branch cut: zeros, cubes out of range,
// overflows, underflows, negative values and complex operands.
namespace {

// Each text alone in a list, evaluated at every x in a row through the
// compiled form and by reading it, in both keep-text modes: the same
// values, codes and positions, and the form serves (the real evaluator
// fails at J before the text is rewritten).
template <typename P, size_t kTexts, size_t kXs>
void ExpectAgreementAt(const char16_t* const (&texts)[kTexts], const double (&xs)[kXs])
{
    for (const char16_t* text : texts) {
        std::string context = U8(text) + "\n";
        for (bool keepText : {true, false}) {
            ReadingAndCompiled<P> pair({{u"[a]", u"", text}});
            auto& [reading, compiled, readingList, compiledList] = pair;
            for (double x : xs) {
                SCOPED_TRACE(context + " x " + std::to_string(x));
                const Outcome a = EvalEntry(reading, readingList, 1, x, keepText);
                const Outcome b = EvalEntry(compiled, compiledList, 1, x, keepText);
                ASSERT_TRUE(Same(a.value, b.value))
                    << a.value.m_re << "," << a.value.m_im << " against " << b.value.m_re << "," << b.value.m_im;
                ASSERT_EQ(a.error.m_code, b.error.m_code);
                ASSERT_EQ(a.error.m_position, b.error.m_position);
            }
            if (P::kComplex || std::u16string_view(text).find(u'J') == std::u16string_view::npos) {
                EXPECT_TRUE(compiled.HasCompiledForm(1, keepText)) << context;
            }
        }
    }
}

} // namespace

TYPED_TEST(CompiledForm, ArithmeticAgreesAtEdgeValues)
{
    const char16_t* texts[] = {
        u"X^2",
        u"X^3",
        u"-X^3+X^2",
        u"(X-1)^3*2",
        u"X^2^3",
        u"3^X^2",
        u"LN(-X*X)",
        u"LN(X*-2)",
        u"SQRT(-1*X*(0-X))",
        u"(X*J)^2",
        u"(X+J)^3",
        u"LN((X*J)*J)",
        u"1/(X*J)",
        u"LN(-1/X)",
        u"(X+J)/(X-J)",
        u"X/(J*1e-300)",
        u"LN(X*0/(0-1))",
        // Constant divisors and dividends.
        u"X/10",
        u"X/0",
        u"1/X",
        u"0/X",
        u"-X/3",
        u"X*J/2",
        u"2/(X*J)",
        u"X/1e-300",
        u"1e30/X",
        u"(1/X)*J",
        u"(X*J)|(2*J)",
        u"(0-X)*(0-X)*J",
        u"IF(X<1, X^3, -X^2)",
        u"SQRT(X^3-X^2)",
        u"LN(-X/2)",
        u"EXP(X)^3*J^2",
        u"-0*X^3",
        u"F^3-T^2*T+x",
        u"SQRT(X)",
        u"SQRT(X*J*J*-1)",
        u"SQRT(-X*J*J)",
        u"SQRT(X*J)",
        u"IF(X=-0, 1/X, 2)",
        u"IF(X*J<>0, 1, IF(X>=1, 2))",
        u"IF(X+J>X, IF(X<X^2, 3), 4)",
        // Where a sum turns a negative zero positive.
        u"X",
        u"X*1+X*1",
        u"X*1-X*0",
        u"X-0",
        u"X+0",
        u"X*J-0",
        u"1*-X-0",
        u"1*-X-1",
        u"1*-X+1",
        u"X*J+0",
        u"X*1+X*J*J",
        u"-X+X",
        u"X*1+(X*1+X*1)",
        u"X*1+(X*1-X)",
        u"SQRT(X*1+X*1)",
        u"SQRT(X)-0*X",
        u"IF(X*1+X*1<1, X*1+X*1, 2)",
        u"IF(X<1, X)+0*X",
        u"IF(X*1+X*1, 1, 2)",
        u"(X=0)+X*1",
        u"LN(X*1+X*1-J*0)",
        u"X+2-2",
        u"-X+1e-300",
        u"X*J+1",
        u"X*J-1",
        u"(X*J)^2+1",
        u"-(X*J)-2",
        u"1/(X*-1+1)",
        u"LN(X*J*J+3)",
        u"X*-0-1",
        u"X*-0+1",
        u"2*-0-1",
        // x taken with a sign or a comparison in one step, and the results
        // that cannot be a negative zero (real roots, exponentials).
        u"-X",
        u"+X",
        u"-X+1",
        u"-X*1",
        u"1/-X",
        u"SQRT(X*1)",
        u"-SQRT(X*1)",
        u"SQRT(SQRT(X))",
        u"SQRT(X*1)*1",
        u"1/SQRT(X*1)",
        u"EXP(X*-1e10)",
        u"COSH(X)",
        u"IF(X<1, -X, SQRT(X))",
        u"IF(+X>=0, -X, X)",
        u"IF(-X<0, X*1, 2)",
        u"IF(X, -X, 1)",
        // Functions that give -0 what they give +0 take their argument with
        // the sign of a zero as it stands; those that may give -0 do not.
        u"EXP(X*1)+X*0",
        u"LN(X*1)+X*0",
        u"1/LN(X*1+1)",
        u"ACOS(X*1)-0*X",
        u"COS(X*-1)*(X*0)",
        u"ABS(X*1)*-1",
        u"1/ABS(X*1)",
        u"SIN(X*1)+X*0",
        u"TAN(X*1)+X*0",
        u"ATAN(X*1)+X*0",
        // Terms of x (a factor times x or a whole power of it, divided by
        // a power of two), alone, first, added and subtracted, with the
        // sign of a zero they leave.
        u"3*X^3-2*X^2+X-7",
        u"-0.75*X^4+X^3*2.5-X/4+1.125",
        u"2*X-X*3+X^2*-0.5-X^-2*2",
        u"X^5*3+X^-3/8-X^4+X^2",
        u"X/4-X^3/8+X^2/0.5",
        u"X*0-X^2*0",
        u"-0*X^2+0*X^3",
        u"X^2*0-0",
        u"-X^3*0+X*-0",
        u"1-X/4",
        u"-X/4-X*0",
        u"-3*X+1",
        u"-X^5*2-X^-2/2",
        u"-2*X^3",
        u"0.5*X",
        u"X^3*1e200-X^2*1e-200",
        // Divisors whose reciprocal is exact (powers of two) or not.
        u"X/3+X^2/1e-300",
        u"X^2/1024-X/0.0625",
        u"(X+1)/0.125",
        u"X/-2+X^3/-0.5",
    };
    const double xs[] = {0.0, -0.0, 1.0, -1.0, 3.0, -2.5, 0.1, 1e-110, -1e-200, 1e103, 1e155, -1e200, 7e307};
    ExpectAgreementAt<TypeParam>(texts, xs);
}

// The library's functions and the whole powers at the edges of the
// arguments where they raise no error flag (and just beyond, where they
// overflow, leave their domain or reach a pole): the same values, codes
// and positions as reading the text, point after point.
TYPED_TEST(CompiledForm, LibraryCallsAndPowersAgreeAtTheEdgesOfTheirRanges)
{
    const char16_t* texts[] = {u"EXP(X)",        u"SINH(X)",
                               u"COSH(X)",       u"ASIN(X)",
                               u"ACOS(X)",       u"LN(X)",
                               u"LOG(X)",        u"SIN(X)",
                               u"COS(X)",        u"TAN(X)",
                               u"ATAN(X)",       u"TANH(X)",
                               u"SQRT(X)",       u"X^3",
                               u"(X*1)^3",       u"X^4",
                               u"-X^-3+1",       u"X^8",
                               u"X^-8",          u"X^5*2",
                               u"2*EXP(X)",      u"IF(X<0, X^-2, LN(X)^4)",
                               u"1/EXP(X)",      u"ATAN(LN(X))",
                               u"ATAN(COSH(X))", u"1/(X*1)^8",
                               u"ATAN((X*1)^3)", u"2*X^3-X^2*3+X^4/4",
                               u"1-X^8*0.5",     u"X^-3*-3+2*X^5"};
    const double xs[] = {709.0,
                         709.5,
                         709.79,
                         710.0,
                         710.48,
                         -709.0,
                         -710.48,
                         -745.2,
                         -746.0,
                         1.0,
                         0x1.0000000000001p0,
                         -1.0,
                         -0x1.0000000000001p0,
                         0.0,
                         -0.0,
                         4.9e-324,
                         7e307,
                         -7e307,
                         1e-300,
                         0x1p120,
                         0x1.8p120,
                         0x1p121,
                         0x1p-120,
                         0x1p-121,
                         0x1p320,
                         0x1.1p320,
                         0x1p-320,
                         0x1p-321,
                         1.5,
                         -2.5};
    ExpectAgreementAt<TypeParam>(texts, xs);
}

// Typical lines are evaluated through the compiled form in both modes (once
// the first evaluation rewrote the texts), with the same values.
TYPED_TEST(CompiledForm, TypicalLinesAreCompiled)
{
    const std::vector<Entry> entries = {
        {u"[p]", u"", u"3*X^3-2*X^2+X-7"},
        {u"[s]", u"", u"12.5*SIN(X)^2+EXP(-X/10)*COS(2*X)"},
        {u"[g]", u"(t)", u"[t]^2+1"},
        {u"[f]", u"", u"[g](X)*[g](X+1)"},
        {u"[i]", u"", u"IF(X<50, -X, SQRT(X))"},
        {u"[m]", u"", u"MAX([p], [s])/[c]"},
        {u"[c]", u"", u"4"},
        {u"[h]", u"(t, u, v)", u"[t]-2*[u]+4*[v]"},
        {u"[k]", u"", u"[h]([g](X), [h](X, 4, [g](1)), [g]([h](1, X, 2)))"}, // calls in calls' arguments
    };
    for (bool keepText : {true, false}) {
        TypeParam parser;
        parser.SetCompiled(true);
        FunctionArrObj list;
        FillList(list, entries);
        parser.SetFunctionList(&list);
        for (double x : {60.0, 1.0, 2.0}) {
            for (int i = 1; i < list.Count(); ++i) {
                if (i != 3 && i != 8) { // [g] and [h] are only called: on their own [t] names no entry
                    EXPECT_EQ(EvalEntry(parser, list, i, x, keepText).error.m_code, 0);
                }
            }
        }
        for (int i = 1; i < list.Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(parser.HasCompiledForm(i, keepText));
        }
        EXPECT_NEAR(EvalEntry(parser, list, 4, 2.0, keepText).value.m_re, 5.0 * 10.0, 1e-12);
        EXPECT_NEAR(EvalEntry(parser, list, 5, 2.0, keepText).value.m_re, -2.0, 1e-12);
        // [h](5, 2, 26) at 2: each call's arguments its own.
        EXPECT_NEAR(EvalEntry(parser, list, 9, 2.0, keepText).value.m_re, 105.0, 1e-12);
    }
}

// A branch the compiled form cannot cover (its text not yet rewritten, a
// syntax error) is only read when it is taken; the other branch runs
// compiled meanwhile, and taking the uncovered one shows what reading shows.
TYPED_TEST(CompiledForm, UncoveredBranchIsReadWhenTaken)
{
    struct Case {
        const char16_t* text;
        bool keepText;
        double coveredX; // takes the covered branch
        double coveredValue;
        double uncoveredX;
        int uncoveredCode; // 0: the value below
        double uncoveredValue;
    };
    const Case cases[] = {
        {u"IF(X<50, -X, SQRT(X))", false, 4.0, -4.0, 64.0, 0, 8.0},
        {u"IF(X<50, -X, 2X)", true, 4.0, -4.0, 64.0, kEvalUnknownFunction, 0.0},
        {u"IF(X>50, @, X*3)", true, 4.0, 12.0, 64.0, kEvalValueInvalid, 0.0},
        // The point the program gives up is read with the y it was given.
        {u"IF(X<50, -X, SQRT(X)*Y)", false, 4.0, -4.0, 64.0, 0, 2.0},
    };
    const Cpx y(0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.text));
        TypeParam parser;
        FunctionArrObj list;
        FillList(list, {{u"[i]", u"", c.text}});
        parser.SetFunctionList(&list);
        for (int run = 0; run < 2; ++run) {
            const Outcome covered = EvalEntry(parser, list, 1, c.coveredX, c.keepText, y);
            EXPECT_EQ(covered.error.m_code, 0);
            EXPECT_EQ(covered.value.m_re, c.coveredValue);
        }
        EXPECT_TRUE(parser.HasCompiledForm(1, c.keepText));
        const Outcome uncovered = EvalEntry(parser, list, 1, c.uncoveredX, c.keepText, y);
        EXPECT_EQ(uncovered.error.m_code, c.uncoveredCode);
        if (c.uncoveredCode == 0) {
            EXPECT_EQ(uncovered.value.m_re, c.uncoveredValue);
        }
        EXPECT_EQ(EvalEntry(parser, list, 1, c.coveredX, c.keepText, y).value.m_re, c.coveredValue);
    }
}

// The comparison that decides whether an entry's text still is the one its
// compiled form was built from: every unit counts, whichever word of the
// comparison it falls in and whichever of its bytes differs.
TEST(TextComparison, EveryUnitCounts)
{
    for (size_t n = 0; n <= 40; ++n) {
        std::u16string a;
        for (size_t i = 0; i < n; ++i)
            a += static_cast<char16_t>(u'A' + i % 26);
        const std::u16string b = a; // another buffer
        SCOPED_TRACE(n);
        EXPECT_TRUE(SameUnits(a, b));
        EXPECT_FALSE(SameUnits(a, b + u'A'));
        EXPECT_FALSE(SameUnits(a + u'A', b));
        for (size_t i = 0; i < n; ++i) {
            for (char16_t flip : {char16_t(0x0001), char16_t(0x0100)}) {
                std::u16string c = b;
                c[i] = static_cast<char16_t>(c[i] ^ flip);
                EXPECT_FALSE(SameUnits(a, c)) << "unit " << i;
                EXPECT_FALSE(SameUnits(c, a)) << "unit " << i;
            }
        }
    }
}

// A text changed between two evaluations, to another of the same length,
// in place or assigned anew, is evaluated as it now stands: the compiled
// form of the old text is never taken for it.
TYPED_TEST(CompiledForm, EditedTextIsEvaluatedAsItStands)
{
    for (bool keepText : {true, false}) {
        for (int terms : {1, 2, 3, 6, 11}) {
            std::u16string before = u"X*0+7";
            for (int i = 1; i < terms; ++i)
                before += u"+7";
            for (size_t at = 0; at < before.size(); ++at) {
                std::u16string after = before;
                after[at] = after[at] == u'*' ? u'-' : (after[at] == u'+' ? u'*' : u'1');
                SCOPED_TRACE(U8(after) + (keepText ? " kept" : " rewritten"));
                TypeParam parser;
                FunctionArrObj list;
                FillList(list, {{u"[a]", u"", before}});
                parser.SetFunctionList(&list);
                EvalEntry(parser, list, 1, 2.0, keepText);
                EvalEntry(parser, list, 1, 2.0, keepText);
                ASSERT_TRUE(parser.HasCompiledForm(1, keepText));
                if (keepText) { // the text stands as written: change one unit in its buffer
                    list.Goto(1);
                    list.Current().m_expression.Data()[at] = after[at];
                } else {
                    list.Goto(1);
                    list.Current().m_expression.Assign(after.c_str());
                }
                TypeParam reading;
                reading.SetCompiled(false);
                FunctionArrObj readingList;
                FillList(readingList, {{u"[a]", u"", after}});
                reading.SetFunctionList(&readingList);
                const Outcome expected = EvalEntry(reading, readingList, 1, 2.0, keepText);
                const Outcome got = EvalEntry(parser, list, 1, 2.0, keepText);
                ASSERT_TRUE(Same(expected.value, got.value)) << expected.value.m_re << " " << got.value.m_re;
                ASSERT_EQ(expected.error.m_code, got.error.m_code);
                ASSERT_EQ(expected.error.m_position, got.error.m_position);
            }
        }
    }
}

// Names that only a parameter can give a value: an entry with parameters
// evaluated on its own before any call gave it values (its name read in a
// branch taken at some x only), and again once a call gave them; a name of
// no entry and the entry itself in texts without parameters. Point by point
// as a value table evaluates, with a used-entries list and inside a held
// guard, every outcome and list is the reading's.
TYPED_TEST(CompiledForm, NamesOnlyAParameterGivesAgreeWithReading)
{
    const std::vector<Entry> entries = {
        {u"[a]", u"(t)", u"[t]*2+X"},
        {u"[e]", u"(u, v)", u"IF(X>1, [u]-[v], X)"},
        {u"[b]", u"", u"[a](3)+[e](X, 1)"},
        {u"[c]", u"", u"[c]+1"},
        {u"[d]", u"", u"X+[z]"},
        {u"[f]", u"(s)", u"[s]+[f]"},
    };
    // Entries in the order evaluated: [a] and [e] before and after [b]'s calls.
    const int order[] = {1, 2, 4, 5, 6, 3, 1, 2, 6, 1};
    for (bool keepText : {true, false}) {
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(keepText ? "kept" : "rewritten") + " way " + std::to_string(way));
            ReadingAndCompiled<TypeParam> pair(entries);
            TypeParam& reading = pair.reading;
            TypeParam& compiled = pair.compiled;
            FunctionArrObj& readingList = pair.readingList;
            FunctionArrObj& compiledList = pair.compiledList;
            std::optional<HeldFpuGuard> held;
            if (way == 2)
                held.emplace();
            for (int i : order) {
                for (double x : {0.5, 0.5, 2.0, 2.0}) {
                    SCOPED_TRACE("entry " + std::to_string(i) + " x " + std::to_string(x));
                    std::vector<bool> usedA;
                    std::vector<bool> usedB;
                    const Outcome a =
                        EvalEntry(reading, readingList, i, x, keepText, Cpx(), way == 1 ? &usedA : nullptr);
                    const Outcome b =
                        EvalEntry(compiled, compiledList, i, x, keepText, Cpx(), way == 1 ? &usedB : nullptr);
                    ASSERT_TRUE(Same(a.value, b.value)) << a.value.m_re << " " << b.value.m_re;
                    ASSERT_EQ(a.error.m_code, b.error.m_code);
                    ASSERT_EQ(a.error.m_position, b.error.m_position);
                    ASSERT_EQ(a.error.m_function, b.error.m_function);
                    ASSERT_EQ(a.returned, b.returned);
                    ASSERT_EQ(usedA, usedB);
                    ASSERT_EQ(readingList.Index(), compiledList.Index());
                    ASSERT_EQ(Describe(readingList), Describe(compiledList));
                }
            }
            // [a] on its own fails before [b]'s call (no value for [t]) and
            // gives 3 * 2 + x after it, by its form; [c] and [d] have none.
            EXPECT_EQ(EvalEntry(compiled, compiledList, 1, 2.0, keepText).value.m_re, 8.0);
            EXPECT_TRUE(compiled.HasCompiledForm(1, keepText));
            EXPECT_TRUE(compiled.HasCompiledForm(2, keepText));
            EXPECT_FALSE(compiled.HasCompiledForm(4, keepText));
            EXPECT_FALSE(compiled.HasCompiledForm(5, keepText));
        }
    }
}

// A parameter text given to an entry after its form was built (without
// binding the list again) makes its bracketed names parameters: the form
// built without one must not serve.
TYPED_TEST(CompiledForm, AParameterTextGivenLaterIsSeen)
{
    const std::vector<Entry> before = {{u"[t]", u"", u"5"}, {u"[f]", u"", u"[t]*2"}, {u"[g]", u"", u"[f](3)"}};
    std::vector<Entry> after = before;
    after[1].params = u"(t)";
    TypeParam reading;
    reading.SetCompiled(false);
    FunctionArrObj readingList;
    FillList(readingList, after);
    reading.SetFunctionList(&readingList);
    const Outcome expected = EvalEntry(reading, readingList, 3, 1.0, true);
    ASSERT_EQ(expected.error.m_code, 0);
    EXPECT_EQ(expected.value.m_re, 6.0);

    TypeParam compiled;
    FunctionArrObj list;
    FillList(list, before);
    compiled.SetFunctionList(&list);
    EXPECT_EQ(EvalEntry(compiled, list, 2, 1.0, true).value.m_re, 10.0);
    ASSERT_TRUE(compiled.HasCompiledForm(2, true));
    list.Goto(2);
    list.Current().EditParamText().Assign(u"(t)");
    const Outcome got = EvalEntry(compiled, list, 3, 1.0, true);
    EXPECT_EQ(got.error.m_code, expected.error.m_code);
    EXPECT_TRUE(Same(got.value, expected.value)) << got.value.m_re;
}

namespace {

// A list to compare in both modes, and the entries that must have a
// compiled form after a few points (with keptOnly, only when the texts are
// kept: a failure before some of the text keeps it from ever being read,
// so it is never rewritten).
struct FormCase {
    std::vector<Entry> entries;
    std::vector<int> forms;
    long stepBudget = -1;
    bool keptOnly = false;
};

template <typename P>
void CompareCases(const std::vector<FormCase>& cases)
{
    for (const FormCase& c : cases) {
        std::string context;
        for (const Entry& e : c.entries)
            context += U8(e.label) + U8(e.params) + " = " + U8(e.text) + "\n";
        for (bool keepText : {true, false}) {
            SCOPED_TRACE(context + (keepText ? "kept" : "rewritten"));
            CompareOnList<P>(c.entries, keepText, context, c.stepBudget);
            if (::testing::Test::HasFatalFailure())
                return;
            // The same list evaluated again and again: after the first
            // points (which rewrite the texts) the compiled forms serve.
            P parser;
            FunctionArrObj list;
            FillList(list, c.entries);
            parser.SetFunctionList(&list);
            for (double x : {0.0, 0.5, 1.0, 1.5})
                EvalEntry(parser, list, 1, x, keepText);
            if (keepText || !c.keptOnly) {
                for (int form : c.forms)
                    EXPECT_TRUE(parser.HasCompiledForm(form, keepText)) << "entry " << form;
            }
        }
    }
}

} // namespace

// S, DIFF and AVG run compiled with the history, values, codes, positions,
// flags and texts of reading them: first points that step over the
// integrand, later ones that refine it, repeated and falling x, failures
// inside the integrand and of the call itself, integrals in called entries
// and work limits.
TYPED_TEST(CompiledForm, IntegralsAgreeWithReading)
{
    CompareCases<TypeParam>({
        {{{u"[a]", u"", u"S(0, X^2)"}}, {1}},
        {{{u"[a]", u"", u"S( 0 ,  X*3 )*2 + Y"}}, {1}},
        {{{u"[a]", u"", u"S(X^2+1)"}}, {1}},
        {{{u"[a]", u"", u"AVG(X)-Y"}}, {1}},
        {{{u"[a]", u"", u"DIFF(1, Y)"}}, {1}},
        {{{u"[a]", u"", u"AVG(2, X*3)+Y"}}, {1}},
        {{{u"[a]", u"", u"S(1+J, X*J-Y)"}}, {}},
        {{{u"[a]", u"", u"S(0, SIN(10*X)*EXP(X))"}}, {1}},
        {{{u"[a]", u"", u"S(0, EXP(X*80))"}}, {1}},
        {{{u"[a]", u"", u"S(0, X)+S(0, X)"}}, {1}, -1, true},
        {{{u"[a]", u"", u"S(0, D(X))"}}, {1}},
        {{{u"[a]", u"", u"D(X)+S(0, X)"}}, {1}, -1, true},
        {{{u"[a]", u"", u"S(0, S(0, X))"}}, {1}, -1, true},
        {{{u"[a]", u"", u"S(0, 1/(X-0.5))"}}, {1}},
        {{{u"[a]", u"", u"S(0, LN(X))"}}, {1}},
        {{{u"[a]", u"", u"S(0, [b](X))"}, {u"[b]", u"(t)", u"[t]^2+[c]"}, {u"[c]", u"", u"X"}}, {1}},
        {{{u"[a]", u"", u"[b]+1"}, {u"[b]", u"", u"S(5, X)"}}, {1, 2}},
        {{{u"[a]", u"", u"[b]+S(1, X)"}, {u"[b]", u"", u"S(5, X)"}}, {1, 2}, -1, true},
        {{{u"[a]", u"", u"S(0, IF(X<1, X, @))"}}, {}},
        {{{u"[a]", u"", u"IF(X<1, S(0, X), 2X)"}}, {}},
        {{{u"[a]", u"", u"S(0, X, 1)"}}, {}},
        {{{u"[a]", u"", u"S(0, X"}}, {}},
        {{{u"[a]", u"", u"S X"}}, {}},
        {{{u"[a]", u"", u"S(0, @)+1"}}, {}},
        {{{u"[a]", u"", u"S(0, SIN(X*1000))"}}, {1}, 300},
        {{{u"[a]", u"", u"S(0,  X)"}}, {1}, 0},
        {{{u"[a]", u"", u"S( X  )"}}, {1}, 0},
        {{{u"[a]", u"", u"S(1, X) + 2"}}, {1}, 2},
        {{{u"[a]", u"", u"S(0, [b])"}, {u"[b]", u"", u"X*X"}}, {1}, 40},
    });
}

// CPA with its further arguments, XCF and XLF with their frequency, in the
// forms the evaluator reads and in odd ones.
TYPED_TEST(CompiledForm, MultiArgumentRowsAgreeWithReading)
{
    CompareCases<TypeParam>({
        {{{u"[a]", u"", u"CPA(X, 2)"}}, {1}},
        {{{u"[a]", u"", u"CPA(1, X, 2, X*J) + 1"}}, {}},
        {{{u"[a]", u"", u"CPA( X ,  X-1 , 3 )*2"}}, {1}},
        {{{u"[a]", u"", u"CPA(X, -X)"}}, {1}},
        {{{u"[a]", u"", u"CPA(X)+3"}}, {1}},
        {{{u"[a]", u"", u"CPA(X, (1, 2), 3)"}}, {}},
        {{{u"[a]", u"", u"CPA(X, 1/X)"}}, {1}},
        {{{u"[a]", u"", u"CPA X, 2"}}, {}},
        {{{u"[a]", u"", u"XCF(X, 1e3)"}}, {1}},
        {{{u"[a]", u"", u"XLF(1e-3, X)*2"}}, {1}},
        {{{u"[a]", u"", u"XLF(X*J, 2)"}}, {}},
        {{{u"[a]", u"", u"XCF(X)"}}, {}},
        {{{u"[a]", u"", u"XCF(X, 2, 3)"}}, {}},
        {{{u"[a]", u"", u"XLF(X, LN(X))"}}, {1}},
    });
}

// VAL runs the entry it names compiled where that entry's form ends at the
// bracket count it began with; otherwise (a text still to be read, a form
// that leaves brackets open or closes more, one that may restart) the entry
// holding the VAL is read from its text, with what reading shows.
TYPED_TEST(CompiledForm, ValAgreesWithReading)
{
    CompareCases<TypeParam>({
        {{{u"[a]", u"", u"VAL(1)+X"}, {u"[b]", u"", u"X^2"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL 1 * 2"}, {u"[b]", u"", u"X^2"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL(X)"}, {u"[b]", u"", u"X*3"}, {u"[c]", u"", u"2*X+Y"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL(X*2-1)+1"}, {u"[b]", u"", u"HI"}, {u"[c]", u"", u"1/X"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"S(0, X, 1)"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)*2+1"}, {u"[b]", u"", u"5)"}}, {1}},
        {{{u"[a]", u"", u"(VAL(1)+2)*3"}, {u"[b]", u"", u"X+1)"}}, {1}, -1, true},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"SIN(X"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)+1"}, {u"[b]", u"", u"(1, 2"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"X, 7"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL(1)*3"}, {u"[b]", u"", u"D(X^2)"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL(1)+1"}, {u"[b]", u"", u"S(0, X)"}}, {1, 2}},
        {{{u"[a]", u"", u"VAL(1)+S(0, X)"}, {u"[b]", u"", u"X"}}, {}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"IF(X<1, 2, @)"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"VAL(2)+1"}, {u"[c]", u"", u"X"}}, {1, 2}},
        {{{u"[a]", u"", u"S(0, [b])"}, {u"[b]", u"", u"VAL(2)"}, {u"[c]", u"", u"X"}}, {1, 2, 3}},
        {{{u"[a]", u"", u"[b]*VAL(1)"}, {u"[b]", u"", u"X"}}, {}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"J+X"}}, {}},
        {{{u"[a]", u"", u"VAL(1e300)+VAL"}}, {}},
        {{{u"[a]", u"", u"VAL(255)"}}, {1}},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"((((((((((((((((((((X))))))))))))))))))))"}}, {1, 2}, -1, true},
        {{{u"[a]", u"", u"VAL(1)"}, {u"[b]", u"", u"X"}}, {1, 2}, 0},
    });
}
