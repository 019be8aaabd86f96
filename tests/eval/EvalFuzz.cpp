// SPDX-License-Identifier: GPL-3.0-or-later
// Binds a random function list and evaluates every entry in both evaluators,
// with the texts kept and with them rewritten, reading the texts and through
// their compiled form, point by point and in runs: no crash, no sanitizer
// report, every failure is an evaluation code, both modes agree, and the
// compiled form agrees exactly (texts, entry flags and cached values, the
// failure's details included).
#include "eval/GrammarSkipper.h"
#include "eval/ParserBaseObj.h"
#include "eval/TextScanners.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lines are separated by '\n'; a line "(params)=expr" gets a parameter text.
// Labels are [a], [b], ... so that texts can refer to each other. Returns
// the expression texts as assigned.
std::vector<std::u16string> FillList(FunctionArrObj& list, const std::u16string& text)
{
    std::vector<std::u16string> expressions(1);
    size_t start = 0;
    char16_t label = u'a';
    while (start <= text.size() && list.Count() < 6) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(start, end - start);
        list.Add();
        CpxObj& entry = list.Current();
        const std::u16string name = std::u16string(u"[") + label++ + u"]";
        entry.m_label.Assign(name.c_str());
        const size_t eq = line.find(u")=");
        if (!line.empty() && line[0] == u'(' && eq != std::u16string::npos) {
            entry.m_paramText.Assign(line.substr(0, eq + 1).c_str());
            line = line.substr(eq + 2);
        }
        entry.m_expression.Assign(line.c_str());
        expressions.push_back(line);
        start = end + 1;
    }
    return expressions;
}

struct Result {
    Cpx value;
    int code;
    int function;
    int position;
    std::u16string texts; // every entry's text after the evaluation
    // Every entry's flags, kept value and argument list (texts and values)
    // after the evaluation, and the cursor.
    std::vector<uint64_t> state;
    bool stepLimit;
    bool hasLastX;
    double lastX;
};

void Note(std::vector<uint64_t>& state, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    state.push_back(bits);
}

std::vector<uint64_t> ListState(const FunctionArrObj& list)
{
    std::vector<uint64_t> state{static_cast<uint64_t>(list.Index())};
    for (const CpxObj& entry : list) {
        state.push_back(static_cast<uint64_t>(entry.m_flags));
        if (entry.m_flags & CpxObj::FlagValueCurrent) {
            Note(state, entry.m_value.m_re);
            Note(state, entry.m_value.m_im);
        }
        if (!entry.m_params)
            continue;
        state.push_back(entry.m_params->m_texts.size());
        for (const RVPStr& text : entry.m_params->m_texts)
            for (char16_t unit : text.View())
                state.push_back(unit);
        state.push_back(entry.m_params->m_values.size());
        for (const Cpx& value : entry.m_params->m_values) {
            Note(state, value.m_re);
            Note(state, value.m_im);
        }
    }
    return state;
}

bool SameValue(const Cpx& a, const Cpx& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0; // the sign of a zero counts too
}

constexpr long kFuzzStepBudget = 300;

// Whether edit renames a label (RenamesLabel) or deletes an entry
// (DeletesEntry) instead of changing a text.
bool RenamesLabel(unsigned edit)
{
    return edit >= 96;
}
bool DeletesEntry(unsigned edit)
{
    return edit >= 80 && edit < 96;
}

// Every entry at several x in a row; then one text is changed in a single
// unit (chosen by edit), to a text of the same length, or one label is
// renamed, to another entry's or to none's, or one entry is deleted, and
// every entry is evaluated again: whatever was built from the old text,
// label or list must not serve.
template <typename P>
std::vector<Result> EvaluateAll(const std::u16string& text, bool keepText, bool german, bool compiled, unsigned edit)
{
    P parser = german ? P(NumListFormat(u";", u",", 2)) : P();
    parser.SetCompiled(compiled);
    // A budget well below the program's: both ways must stop at the same
    // step, and no input runs for seconds (integrals over 1e155 read their
    // integrand pass after pass).
    parser.SetStepBudget(kFuzzStepBudget);
    FunctionArrObj list;
    const std::vector<std::u16string> expressions = FillList(list, text);
    parser.SetFunctionList(&list);
    int count = list.Count();
    std::vector<Result> results;
    // Negative x reaches the branch cuts (the sign of a zero counts), 1e155
    // squares and cubes that overflow; after the edit x starts again.
    int round = 0;
    for (double x : {0.0, 0.5, 2.0, -1.5, 1e155, 0.0, 2.0}) {
        if (round++ == 5 && count > 1) {
            const int changed = 1 + static_cast<int>(edit % static_cast<unsigned>(count - 1));
            std::u16string line = expressions[static_cast<size_t>(changed)];
            if (RenamesLabel(edit)) {
                const std::u16string name = std::u16string(u"[") + static_cast<char16_t>(u'a' + (edit / 4) % 7) + u"]";
                list.Goto(changed);
                list.Current().m_label.Assign(name.c_str());
            } else if (DeletesEntry(edit)) {
                list.Goto(changed);
                list.DeleteCurrent();
                count = list.Count();
            } else if (!line.empty()) {
                static const char16_t units[] = u"1X+*()[a";
                line[(edit / 8) % line.size()] = units[(edit / 2) % 8];
                list.Goto(changed);
                list.Current().m_expression.Assign(line.c_str());
            }
        }
        for (int i = 1; i < count; ++i) {
            list.Goto(i);
            Cpx value;
            ParserObj::FehlerRec error;
            parser.Evaluate(&value, x, Cpx(), &error, 1.0, keepText, nullptr);
            if (error.m_code != 0 && (error.m_code < 101 || error.m_code > 117))
                std::abort();
            if (list.Count() != count)
                std::abort(); // evaluation must never grow the list
            Result result{value,           error.m_code,      error.m_function, error.m_position, {},
                          ListState(list), error.m_stepLimit, error.m_hasLastX, error.m_lastX};
            for (const CpxObj& entry : list)
                result.texts += std::u16string(entry.m_expression.View()) + u'\n';
            results.push_back(result);
        }
    }
    return results;
}

// Whether a parameter text of the list (FillList's "(...)=" prefix) may name
// one of the list's labels ([a] to [f]). Rewriting a text fixes a bracketed
// name as the reference it was at its first reading; a call that later gives
// the entry a parameter of that name changes only what a kept text reads.
bool ParameterNamesALabel(const std::u16string& text)
{
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string_view line(text.data() + start, end - start);
        const size_t eq = line.find(u")=");
        if (!line.empty() && line[0] == u'(' && eq != std::u16string_view::npos)
            for (char16_t c : line.substr(0, eq))
                if ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))
                    return true;
        start = end + 1;
    }
    return false;
}

// The compiled form is only a faster way of reading the texts: in each mode
// it gives exactly what reading gives, positions, rewritten texts, flags,
// kept values and arguments included. Rewriting the texts is only a faster way of reading them too:
// both modes give the same values, codes and entries (positions differ: a
// rewritten text no longer matches the line). A '#' typed into a text names
// a literal of the rewriting mode's table, so such texts may differ, as may
// lists where a parameter bears a label's name (ParameterNamesALabel).
template <typename P>
void CompareModes(const std::u16string& text, bool german, unsigned edit)
{
    const std::vector<Result> kept = EvaluateAll<P>(text, true, german, false, edit);
    const std::vector<Result> rewritten = EvaluateAll<P>(text, false, german, false, edit);
    const std::vector<Result> keptCompiled = EvaluateAll<P>(text, true, german, true, edit);
    const std::vector<Result> rewrittenCompiled = EvaluateAll<P>(text, false, german, true, edit);
    for (const auto* pair : {&keptCompiled, &rewrittenCompiled}) {
        const std::vector<Result>& reading = pair == &keptCompiled ? kept : rewritten;
        if (pair->size() != reading.size())
            std::abort();
        for (size_t i = 0; i < reading.size(); ++i) {
            const Result& a = reading[i];
            const Result& b = (*pair)[i];
            if (a.code != b.code || a.function != b.function || a.position != b.position ||
                !SameValue(a.value, b.value) || a.texts != b.texts || a.state != b.state ||
                a.stepLimit != b.stepLimit || a.hasLastX != b.hasLastX ||
                std::memcmp(&a.lastX, &b.lastX, sizeof a.lastX) != 0)
                std::abort();
        }
    }
    // A kept text reads labels, a rewritten one the places of the entries they named.
    if (text.find(u'#') != std::u16string::npos || ParameterNamesALabel(text) || RenamesLabel(edit) ||
        DeletesEntry(edit))
        return;
    if (kept.size() != rewritten.size())
        std::abort();
    for (size_t i = 0; i < kept.size(); ++i) {
        const Result& a = kept[i];
        const Result& b = rewritten[i];
        if (a.code != b.code || a.function != b.function || !(a.value == b.value))
            std::abort();
    }
}

// A run of points (EvaluateRun, EvaluateRunOf with a y and a helper value
// per point) is only a faster way of evaluating them one by one, and a
// point one by one whose checks held at the point before only a faster way
// of reading it: each entry over a row of x values, in runs that go on
// after the point where one stops, gives what one Evaluate per point gives,
// and that what reading the texts gives.
template <typename P>
void CompareRuns(const std::u16string& text, bool keepText, bool german, bool perPoint)
{
    static const double xs[] = {0.0, 0.5, 0.5, 2.0, -1.5, 1e155, -0.0, 3.0, 2.0};
    static const Cpx ys[] = {Cpx(), Cpx(0.5), Cpx(0.5), Cpx(-2.0), Cpx(1.0, 1.0), Cpx(3.0), Cpx(-0.0), Cpx(), Cpx(4.0)};
    static const double helpers[] = {1.0, 1.0, 2.0, -3.0, 0.0, 1e155, 1.0, -0.0, 2.0};
    constexpr int kPoints = static_cast<int>(sizeof xs / sizeof xs[0]);
    P one = german ? P(NumListFormat(u";", u",", 2)) : P();
    P run = german ? P(NumListFormat(u";", u",", 2)) : P();
    P reading = german ? P(NumListFormat(u";", u",", 2)) : P();
    reading.SetCompiled(false);
    one.SetStepBudget(kFuzzStepBudget);
    run.SetStepBudget(kFuzzStepBudget);
    reading.SetStepBudget(kFuzzStepBudget);
    FunctionArrObj oneList;
    FunctionArrObj runList;
    FunctionArrObj readingList;
    FillList(oneList, text);
    FillList(runList, text);
    FillList(readingList, text);
    one.SetFunctionList(&oneList);
    run.SetFunctionList(&runList);
    reading.SetFunctionList(&readingList);
    for (int i = 1; i < oneList.Count(); ++i) {
        int at = 0;
        while (at < kPoints) {
            runList.Goto(i); // (a failure inside a called entry leaves the cursor there)
            Cpx values[kPoints];
            ParserObj::FehlerRec runError;
            const int done = perPoint
                ? run.EvaluateRunOf(xs + at, ys + at, helpers + at, kPoints - at, values, &runError, keepText, nullptr)
                : run.EvaluateRun(xs + at, kPoints - at, values, Cpx(), &runError, 1.0, keepText, nullptr);
            if (done < 1 || done > kPoints - at)
                std::abort();
            for (int k = 0; k < done; ++k) {
                const Cpx y = perPoint ? ys[at + k] : Cpx();
                const double helper = perPoint ? helpers[at + k] : 1.0;
                // As a value table's loop: the cursor set and a fresh
                // record at every point.
                oneList.Goto(i);
                readingList.Goto(i);
                Cpx value;
                Cpx readValue;
                ParserObj::FehlerRec error;
                ParserObj::FehlerRec readError;
                const bool returned = one.Evaluate(&value, xs[at + k], y, &error, helper, keepText, nullptr);
                if (reading.Evaluate(&readValue, xs[at + k], y, &readError, helper, keepText, nullptr) != returned ||
                    !SameValue(value, readValue) || error.m_code != readError.m_code ||
                    error.m_position != readError.m_position || error.m_function != readError.m_function ||
                    error.m_stepLimit != readError.m_stepLimit || ListState(oneList) != ListState(readingList))
                    std::abort();
                if (!SameValue(value, values[k]) || (k + 1 < done && error.m_code != 0))
                    std::abort();
                if (k + 1 == done &&
                    (error.m_code != runError.m_code || error.m_position != runError.m_position ||
                     error.m_function != runError.m_function || error.m_stepLimit != runError.m_stepLimit))
                    std::abort();
            }
            if (ListState(oneList) != ListState(runList))
                std::abort();
            at += done;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 300)
        return 0;
    // Bytes become code units; a 0xFF byte pairs with the next one to reach
    // units above 255 (references only read the low byte).
    std::u16string text;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFF && i + 1 < size) {
            text += static_cast<char16_t>(0x100 | data[i + 1]);
            ++i;
        } else if (data[i] != 0) {
            text += static_cast<char16_t>(data[i]);
        }
    }
    // The first byte picks the number format ("," or ";" between
    // arguments) and the edit made after the first x values.
    const bool german = data[0] & 1;
    const unsigned edit = data[0] >> 1;
    CompareModes<ParserBaseObj<double>>(text, german, edit);
    CompareModes<ParserBaseObj<Cpx>>(text, german, edit);
    const bool keepText = (edit & 1) != 0;
    const bool perPoint = (edit & 2) != 0;
    CompareRuns<ParserBaseObj<double>>(text, keepText, german, perPoint);
    CompareRuns<ParserBaseObj<Cpx>>(text, keepText, german, perPoint);

    ParserBaseObj<double> format;
    GrammarSkipper skipper(format);
    int pos = 0;
    skipper.SkipToClose(text.c_str(), pos);
    bool bracketError = false;
    FindTermSeparator(text.c_str(), &bracketError);
    return 0;
}
