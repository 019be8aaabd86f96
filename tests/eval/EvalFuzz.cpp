// SPDX-License-Identifier: GPL-3.0-or-later
// Binds a random function list and evaluates every entry in both evaluators,
// with the texts kept and with them rewritten, reading the texts and through
// their compiled form, point by point and in runs: no crash, no sanitizer
// report, every failure is an evaluation code, both modes agree, and the
// compiled form agrees exactly (texts, entry flags and cached values, the
// failure's details included).
//
// What one input costs: mostly failing evaluations (random texts seldom
// read as formulas). Most fail in the reading of their own text or of a
// called entry's, which returns the failure without a throw (a throw costs
// about 5 us under the sanitizers). The ways go in step over one list
// each, compared as they go (nothing is collected), over few points, and a
// failure that cannot change from one point to the next ends its entry's
// row.
#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/GrammarSkipper.h"
#include "eval/ParserBaseObj.h"
#include "eval/TextScanners.h"
#include "tests/support/PlainFuzzSchedule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The target's own comparisons of what the ways gave: no coverage feedback.
// No mutation steers them (they only see whether two evaluators agree), and
// their traced compares cost as much as the walks themselves.
#define KV_UNTRACED __attribute__((no_sanitize("coverage")))

// One entry of the input: its label, its parameter text (empty for none)
// and its expression.
struct Line {
    std::u16string label;
    std::u16string params;
    std::u16string expression;
};

// Lines are separated by '\n'; a line "(params)=expr" gets a parameter text.
// Labels are [a], [b], ... so that texts can refer to each other. Split once
// an input: the eight lists are filled from the same lines.
std::vector<Line> SplitLines(const std::u16string& text)
{
    std::vector<Line> lines;
    lines.reserve(5);
    size_t start = 0;
    char16_t label = u'a';
    while (start <= text.size() && lines.size() < 5) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        Line& line = lines.emplace_back();
        line.label = std::u16string(u"[") + label++ + u"]";
        line.expression = text.substr(start, end - start);
        const size_t eq = line.expression.find(u")=");
        if (!line.expression.empty() && line.expression[0] == u'(' && eq != std::u16string::npos) {
            line.params = line.expression.substr(0, eq + 1);
            line.expression.erase(0, eq + 2);
        }
        start = end + 1;
    }
    return lines;
}

// The list of one way, kept from input to input. Under the sanitizer each
// allocation costs a stack trace, a fill and its time in quarantine, and the
// lists' entries (node, text block, label) were most of an input's: they
// are taken again, each standing as a new list's entry stands (flags 0, no
// value, no arguments, the texts in their exact room), in front of a new
// placeholder. What the evaluations left (arguments, texts) goes at the end
// of the input, and entries deleted by it are made anew there: every input
// frees what it allocates, or libFuzzer runs it a second time to look for a
// leak. The parsers are made for each input, so no record of one input's
// entries, versions or layout reaches the next.
class KeptList : public FunctionArrObj {
public:
    KeptList() { DeleteCurrent(); } // empty until Fill makes the placeholder

    // A new list's state with lines as its entries.
    void Fill(const std::vector<Line>& lines)
    {
        Add(); // the placeholder, made new: nothing an evaluation left in it stays
        for (const Line& line : lines) {
            CpxObj& entry = m_spare.empty() ? NewEntry() : AppendFrom(m_spare);
            entry.m_flags = 0;
            entry.m_value = Cpx();
            // In place: no text made only to be copied, and in the room of
            // the text as a document's reader leaves it, without spare units:
            // every unit an allocation takes is filled and later held in
            // quarantine, on memory no input touched recently. A rewriting
            // that lengthens a text grows it as it grows a text read from a
            // document. An empty parameter text goes back to the shared
            // empty one of a new string.
            entry.EditLabel().AssignExact(line.label.data(), static_cast<uint32_t>(line.label.size()));
            entry.EditParamText().AssignExact(line.params.data(), static_cast<uint32_t>(line.params.size()));
            entry.m_expression.AssignExact(line.expression.data(), static_cast<uint32_t>(line.expression.size()));
        }
    }

    // Frees what the input's evaluations and edits made and keeps
    // kKeptEntries entries, each with its text block and a label's room.
    void Release()
    {
        First();
        DeleteCurrent(); // the placeholder
        ClearInto(m_spare);
        for (CpxObj& entry : m_spare) {
            entry.DeleteParams();
            entry.m_expression.AssignExact(u"", 0);
            entry.EditParamText().AssignExact(u"", 0);
            if (entry.Label().Capacity() != kLabelUnits)
                entry.EditLabel().AssignExact(u"[a]", kLabelUnits);
        }
        while (m_spare.size() < kKeptEntries) {
            m_spare.emplace_back();
            m_spare.back().EditLabel().AssignExact(u"[a]", kLabelUnits);
        }
    }

private:
    static constexpr size_t kKeptEntries = 5; // SplitLines' most
    static constexpr uint32_t kLabelUnits = 3; // "[a]" to "[e]"

    CpxObj& NewEntry()
    {
        Add();
        return Current();
    }

    std::list<CpxObj> m_spare;
};

KV_UNTRACED void SameOrAbort(bool same)
{
    if (!same)
        std::abort();
}

KV_UNTRACED bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0; // the sign of a zero counts too
}

KV_UNTRACED bool SameValue(const Cpx& a, const Cpx& b)
{
    return SameBits(a.m_re, b.m_re) && SameBits(a.m_im, b.m_im);
}

// Whether two texts hold the same units, in the target's own untraced
// loop (the evaluator's SameUnits is traced wherever it is not inlined).
// On the units themselves: nothing is inlined into an untraced function,
// so each call of a view's operator[] would be a traced call of its own.
// Four units a load where they are there: each load is a check of the
// sanitizer's, and the lists' texts are compared after every point.
KV_UNTRACED bool SameText(const RVPStr& a, const RVPStr& b)
{
    const uint32_t n = a.Length();
    if (n != b.Length())
        return false;
    const char16_t* p = a.Buffer();
    const char16_t* q = b.Buffer();
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, p + i, sizeof x);
        std::memcpy(&y, q + i, sizeof y);
        if (x != y)
            return false;
    }
    for (; i < n; ++i)
        if (p[i] != q[i])
            return false;
    return true;
}

// Whether two copies of a list stand alike after the same evaluations:
// the cursor, and every entry's text, flags, kept value and argument list
// (texts and values). Walks both lists, building nothing.
KV_UNTRACED bool SameLists(const FunctionArrObj& a, const FunctionArrObj& b)
{
    if (a.Index() != b.Index() || a.Count() != b.Count())
        return false;
    auto other = b.begin();
    for (const CpxObj& entry : a) {
        const CpxObj& twin = *other++;
        if (entry.m_flags != twin.m_flags || !SameText(entry.m_expression, twin.m_expression))
            return false;
        if ((entry.m_flags & CpxObj::FlagValueCurrent) && !SameValue(entry.m_value, twin.m_value))
            return false;
        if (!entry.Params() != !twin.Params())
            return false;
        if (!entry.Params())
            continue;
        const ParamsObj& p = *entry.Params();
        const ParamsObj& q = *twin.Params();
        if (p.m_texts.size() != q.m_texts.size() || p.m_values.size() != q.m_values.size())
            return false;
        for (size_t i = 0; i < p.m_texts.size(); ++i)
            if (!SameText(p.m_texts[i], q.m_texts[i]))
                return false;
        for (size_t i = 0; i < p.m_values.size(); ++i)
            if (!SameValue(p.m_values[i], q.m_values[i]))
                return false;
    }
    return true;
}

// Whether an entry of the list read x, y or the helper value, or keeps a
// history (S, DIFF, AVG, D), at any evaluation so far.
bool ReadsPointOrHistory(const FunctionArrObj& list)
{
    for (const CpxObj& entry : list)
        if (entry.m_flags & (CpxObj::FlagDependsOnVariables | CpxObj::FlagIntegrationStart))
            return true;
    return false;
}

// Whether an entry of the list keeps a history (a running integral or
// derivative has begun).
bool KeepsHistory(const FunctionArrObj& list)
{
    for (const CpxObj& entry : list)
        if (entry.m_flags & CpxObj::FlagIntegrationStart)
            return true;
    return false;
}

// Whether the text of entry i can name no other entry: no label ('[', or
// '%' as a rewritten one), no VAL by name or as a rewritten call ('=' and
// its row), and whether no evaluation so far found it reading x, y or the
// helper value or keeping a history. Such an entry's evaluations read only
// its own text, so only its own flags tell whether the point counts.
bool StandsAlone(const FunctionArrObj& list, int i)
{
    int index = 0;
    for (const CpxObj& entry : list) {
        if (index++ != i)
            continue;
        if (entry.m_flags & (CpxObj::FlagDependsOnVariables | CpxObj::FlagIntegrationStart))
            return false;
        const std::u16string_view text = entry.m_expression.View();
        for (size_t k = 0; k < text.size(); ++k) {
            const char16_t c = text[k];
            if (c == u'[' || c == u'%')
                return false;
            if (c == u'=' && k + 1 < text.size() && (text[k + 1] & 0xFF) == kRowVAL)
                return false;
            if ((c == u'V' || c == u'v') && k + 2 < text.size() && (text[k + 1] == u'A' || text[k + 1] == u'a') &&
                (text[k + 2] == u'L' || text[k + 2] == u'l'))
                return false;
        }
        return true;
    }
    return false;
}

// What one evaluation gave.
struct Outcome {
    Cpx value;
    ParserObj::FehlerRec error;
    bool returned = false;
};

// The same value, code, position, entry and step-budget note, and the same
// x of a failed integration.
KV_UNTRACED bool SameOutcome(const Outcome& a, const Outcome& b)
{
    return a.returned == b.returned && SameValue(a.value, b.value) && a.error.m_code == b.error.m_code &&
        a.error.m_position == b.error.m_position && a.error.m_function == b.error.m_function &&
        a.error.m_stepLimit == b.error.m_stepLimit && a.error.m_hasLastX == b.error.m_hasLastX &&
        SameBits(a.error.m_lastX, b.error.m_lastX);
}

// Enough for an integral of five passes (62 integrand reads) or a call tree
// of 100 calls to finish; an integral over 1e155 never converges, and every
// evaluation of it runs to the budget.
constexpr long kFuzzStepBudget = 100;

// One way of evaluating: an evaluator with its own copy of the list.
template <typename P>
struct Way {
    Way(KeptList& kept, const std::vector<Line>& lines, bool german, bool compiled)
        : parser(german ? P(NumListFormat(u";", u",", 2)) : P())
        , list(kept)
    {
        parser.SetCompiled(compiled);
        // A budget well below the program's: both ways must stop at the
        // same step, and no input runs for seconds (integrals over 1e155
        // read their integrand pass after pass).
        parser.SetStepBudget(kFuzzStepBudget);
        list.Fill(lines);
        parser.SetFunctionList(&list);
    }
    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    // Entry i at one point, as a value table's loop evaluates it: the
    // cursor set and a fresh record. Every failure is an evaluation code,
    // and no evaluation grows the list.
    Outcome At(int i, double x, Cpx y, double helper, bool keepText)
    {
        const int count = list.Count();
        list.Goto(i);
        Outcome outcome;
        outcome.returned = parser.Evaluate(&outcome.value, x, y, &outcome.error, helper, keepText, nullptr);
        if (outcome.error.m_code != 0 && (outcome.error.m_code < 101 || outcome.error.m_code > 117))
            std::abort();
        if (list.Count() != count)
            std::abort();
        return outcome;
    }

    P parser;
    KeptList& list;
};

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

// Changes one text in a single unit (chosen by edit), to a text of the
// same length, or renames one label, to another entry's or to none's, or
// deletes one entry.
void Edit(FunctionArrObj& list, const std::vector<Line>& lines, unsigned edit)
{
    const int count = list.Count();
    if (count <= 1)
        return;
    const int changed = 1 + static_cast<int>(edit % static_cast<unsigned>(count - 1));
    std::u16string line = lines[static_cast<size_t>(changed - 1)].expression;
    if (RenamesLabel(edit)) {
        const std::u16string name = std::u16string(u"[") + static_cast<char16_t>(u'a' + (edit / 4) % 7) + u"]";
        list.Goto(changed);
        list.Current().EditLabel().Assign(name.c_str());
    } else if (DeletesEntry(edit)) {
        list.Goto(changed);
        list.DeleteCurrent();
    } else if (!line.empty()) {
        static const char16_t units[] = u"1X+*()[a";
        line[(edit / 8) % line.size()] = units[(edit / 2) % 8];
        list.Goto(changed);
        list.Current().m_expression.Assign(line.c_str());
    }
}

// Whether an IF is written without its bracket ("IF4X)=4M"). Its arguments
// then end where the reading of the branch taken ends, so the same stretch of
// text can be an operand at one x and the start of a factor at another: a
// number rewritten as a literal at the first reading is read as a function
// code ("=#") at the next, where the kept text calls the row of its digit.
bool IfWithoutBracket(const std::u16string& text)
{
    const auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] != u'I' && text[i] != u'i') || (text[i + 1] != u'F' && text[i + 1] != u'f'))
            continue;
        if (i > 0 && letter(text[i - 1]))
            continue;
        size_t next = i + 2;
        while (next < text.size() && text[next] == u' ')
            ++next;
        if (next == text.size() || text[next] != u'(')
            return true;
    }
    return false;
}

// Whether a parameter text of the list (SplitLines' "(...)=" prefix) may name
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

// Four ways go in step over one list, the texts kept and rewritten, each
// reading the texts and through their compiled form. The compiled form is
// only a faster way of reading the texts: in each mode it gives exactly
// what reading gives, positions, rewritten texts, flags, kept values and
// arguments included. Rewriting the texts is only a faster way of reading
// them too: both modes give the same values, codes and entries (positions
// differ: a rewritten text no longer matches the line). A '#' typed into a
// text names a literal of the rewriting mode's table, so such texts may
// differ, as may lists where a parameter bears a label's name
// (ParameterNamesALabel) or an IF lacks its bracket (IfWithoutBracket), or
// where a label was renamed or an entry deleted.
//
// First every entry at each x in turn, then the edit (whatever was built
// from the old text, label or list must not serve), then each entry over a
// row of points, with a y and a helper value per point when perPoint. In
// the mode runMode the compiled way evaluates the row in runs (EvaluateRun,
// EvaluateRunOf), which go on after the point where one stops: a run is
// only a faster way of evaluating its points one by one. In the other mode
// it goes point by point, the cursor set and a fresh record each time, as
// a value table's loop does: a point whose checks held at the point before
// is only a faster way of reading it. Every other entry's row runs inside
// one HeldFpuGuard, as the program's point loops hold one.
template <typename P>
void CompareWays(KeptList (&lists)[4], const std::u16string& text, const std::vector<Line>& lines, bool german,
                 unsigned edit, bool runMode, bool perPoint)
{
    Way<P> kept(lists[0], lines, german, false);
    Way<P> rewritten(lists[1], lines, german, false);
    Way<P> keptCompiled(lists[2], lines, german, true);
    Way<P> rewrittenCompiled(lists[3], lines, german, true);
    // A kept text reads labels, a rewritten one the places of the entries they named.
    const bool modesAgree = text.find(u'#') == std::u16string::npos && !ParameterNamesALabel(text) &&
        !IfWithoutBracket(text) && !RenamesLabel(edit) && !DeletesEntry(edit);
    // The modes also agree only while both went through the same
    // evaluations: a running integral's start and last x belong to the
    // evaluator, not to the entry, so a point evaluated once more on one
    // side moves what a later integral of another entry starts from.
    bool inStep = true;
    const auto sameModes = [modesAgree, &inStep](const Outcome& a, const Outcome& b) {
        SameOrAbort(
            !modesAgree || !inStep ||
            (a.error.m_code == b.error.m_code && a.error.m_function == b.error.m_function && a.value == b.value));
    };
    // Negative x reaches the branch cuts (the sign of a zero counts), 1e155
    // below squares and cubes that overflow.
    for (double x : {0.5, -1.5}) {
        for (int i = 1; i < kept.list.Count(); ++i) {
            const Outcome a = kept.At(i, x, Cpx(), 1.0, true);
            const Outcome b = rewritten.At(i, x, Cpx(), 1.0, false);
            SameOrAbort(SameOutcome(a, keptCompiled.At(i, x, Cpx(), 1.0, true)));
            SameOrAbort(SameOutcome(b, rewrittenCompiled.At(i, x, Cpx(), 1.0, false)));
            SameOrAbort(SameLists(kept.list, keptCompiled.list) && SameLists(rewritten.list, rewrittenCompiled.list));
            sameModes(a, b);
        }
    }
    for (Way<P>* way : {&kept, &rewritten, &keptCompiled, &rewrittenCompiled})
        Edit(way->list, lines, edit);

    // A complex y in the middle: the real evaluator fails there without a throw.
    static const double xs[] = {0.0, 2.0, 2.0, 1e155, -0.0, 0.5};
    static const Cpx ys[] = {Cpx(), Cpx(0.5), Cpx(0.5), Cpx(1.0, 1.0), Cpx(-0.0), Cpx(3.0)};
    static const double helpers[] = {1.0, 1.0, 2.0, 0.0, -0.0, 1e155};
    constexpr int kPoints = static_cast<int>(sizeof xs / sizeof xs[0]);
    Way<P>& runReading = runMode ? kept : rewritten;
    Way<P>& run = runMode ? keptCompiled : rewrittenCompiled;
    Way<P>& pointReading = runMode ? rewritten : kept;
    Way<P>& point = runMode ? rewrittenCompiled : keptCompiled;
    for (int i = 1; i < kept.list.Count(); ++i) {
        std::optional<HeldFpuGuard> held;
        if (i % 2 == 0)
            held.emplace();
        int at = 0;
        Outcome before[2];
        while (at < kPoints) {
            run.list.Goto(i); // (a failure inside a called entry leaves the cursor there)
            Cpx values[kPoints];
            ParserObj::FehlerRec runError;
            const int done = perPoint
                ? run.parser.EvaluateRunOf(xs + at, ys + at, helpers + at, kPoints - at, values, &runError, runMode,
                                           nullptr)
                : run.parser.EvaluateRun(xs + at, kPoints - at, values, Cpx(), &runError, 1.0, runMode, nullptr);
            if (done < 1 || done > kPoints - at)
                std::abort();
            bool again = false; // the last point failed as the one before did
            for (int k = 0; k < done; ++k, ++at) {
                const Cpx y = perPoint ? ys[at] : Cpx();
                const double helper = perPoint ? helpers[at] : 1.0;
                const Outcome a = runReading.At(i, xs[at], y, helper, runMode);
                SameOrAbort(SameValue(a.value, values[k]) && (k + 1 == done || a.error.m_code == 0));
                if (k + 1 == done)
                    SameOrAbort(a.error.m_code == runError.m_code && a.error.m_position == runError.m_position &&
                                a.error.m_function == runError.m_function &&
                                a.error.m_stepLimit == runError.m_stepLimit && SameLists(runReading.list, run.list));
                const Outcome b = pointReading.At(i, xs[at], y, helper, !runMode);
                SameOrAbort(SameOutcome(b, point.At(i, xs[at], y, helper, !runMode)));
                SameOrAbort(SameLists(pointReading.list, point.list));
                bool parted = false; // this side evaluated once more, with a history kept
                if (held) {
                    // The same point once more, the compiled way first: with
                    // nothing run between its two points (the other ways'
                    // calls give strings anew), its quick way serves.
                    const Outcome twice = point.At(i, xs[at], y, helper, !runMode);
                    SameOrAbort(SameOutcome(pointReading.At(i, xs[at], y, helper, !runMode), twice));
                    SameOrAbort(SameLists(pointReading.list, point.list));
                    parted = KeepsHistory(pointReading.list);
                }
                sameModes(runMode ? a : b, runMode ? b : a);
                inStep = inStep && !parted;
                again = at > 0 && a.error.m_code != 0 && b.error.m_code != 0 && SameOutcome(a, before[0]) &&
                    SameOutcome(b, before[1]);
                before[0] = a;
                before[1] = b;
            }
            // Where no entry reads x, y or the helper value nor keeps a
            // history, or the entry stands alone and does neither itself, a
            // failure met twice in a row stays what it is at every further
            // point: the entry's row ends there.
            if (again &&
                ((!ReadsPointOrHistory(kept.list) && !ReadsPointOrHistory(rewritten.list)) ||
                 (StandsAlone(kept.list, i) && StandsAlone(rewritten.list, i))))
                break;
        }
    }
}

// CompareWays over the lists of this evaluator, kept between inputs
// (KeptList): released once its ways are gone.
template <typename P>
void Compare(const std::u16string& text, const std::vector<Line>& lines, bool german, unsigned edit, bool runMode,
             bool perPoint)
{
    static KeptList lists[4];
    CompareWays<P>(lists, text, lines, german, edit, runMode, perPoint);
    for (KeptList& list : lists)
        list.Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    UsePlainFuzzSchedule(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 300)
        return 0;
    // Bytes become code units; a 0xFF byte pairs with the next one to reach
    // units above 255 (references only read the low byte).
    std::u16string text;
    text.reserve(size);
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
    const bool runMode = (edit & 1) != 0;
    const bool perPoint = (edit & 2) != 0;
    const std::vector<Line> lines = SplitLines(text);
    Compare<ParserBaseObj<double>>(text, lines, german, edit, runMode, perPoint);
    Compare<ParserBaseObj<Cpx>>(text, lines, german, edit, runMode, perPoint);

    // The default format, made once: the skipper only reads it.
    static const ParserBaseObj<double> format{};
    GrammarSkipper skipper(format);
    int pos = 0;
    skipper.SkipToClose(text.c_str(), pos);
    bool bracketError = false;
    FindTermSeparator(text.c_str(), &bracketError);
    return 0;
}
