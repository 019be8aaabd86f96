// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/ParserObj.h"

#include "eval/EntryCompiler.h"
#include "eval/FpuGuard.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <wx/translation.h>

// Holds the state an evaluation of a list of formula entries needs and the services built on it:
// finding entries by label, splitting parameter lists, raising errors and keeping compiled forms.
// SetFunctionList attaches the list and resets what was kept about the previous one, so it comes
// before the lookups. As formulas are evaluated, references in their text are replaced by short
// marker codes. Each replacement advances m_epoch, which tells BuildCompiled to check its forms
// again. The Evaluate functions here compute nothing and return neutral results.
ParserObj::ParserObj() = default;

ParserObj::ParserObj(const NumListFormat& format)
    : ZahlFormatObj(format)
{
}

ParserObj::ParserObj(NumListFormat&& format)
    : ZahlFormatObj(std::move(format))
{
}

// The step limit is tested before the code, so its message wins whatever m_code holds. wxTRANSLATE
// only marks the string for the message catalogue, so this text comes back untranslated.
const char16_t* ParserObj::ErrorText(const FehlerRec& error)
{
    if (error.m_stepLimit)
        return wxTRANSLATE(u"Calculation stopped: too many steps (the functions call each other too often) !");
    return EvalCodeText(error.m_code);
}

bool ParserObj::Evaluate(Cpx*, double, Cpx, FehlerRec*, double, bool, std::vector<bool>*)
{
    return false;
}

// Returns how many points were taken, which may be fewer than count: with count 5 this version
// evaluates xs[0], returns 1, and the caller goes on from xs[1]. The return value of Evaluate is
// dropped, so a result of 1 does not say that the point succeeded. With count 0 or less, xs is not
// read.
int ParserObj::EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                           bool keepText, std::vector<bool>* used)
{
    if (count <= 0)
        return 0;
    Evaluate(results, xs[0], y, error, helper, keepText, used);
    return 1;
}

// Takes at most keep points although count are present in xs: keep 2 and count 8 passes 2 on to
// EvaluateRun, whose count of points taken is returned.
int ParserObj::EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error,
                                double helper, bool keepText, std::vector<bool>* used)
{
    return EvaluateRun(xs, std::min(keep, count), results, y, error, helper, keepText, used);
}

// Like EvaluateRun, but each point brings its own y and helper, so the three arrays are read at
// the same index.
int ParserObj::EvaluateRunOf(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results,
                             FehlerRec* error, bool keepText, std::vector<bool>* used)
{
    if (count <= 0)
        return 0;
    Evaluate(results, xs[0], ys[0], error, helpers[0], keepText, used);
    return 1;
}

bool ParserObj::EvaluateChecked(double, Cpx, Cpx*)
{
    return false;
}

double ParserObj::EvaluateText(const char16_t*, double)
{
    return 0.0;
}

void ParserObj::SetFunctionList(FunctionArrObj* list)
{
    m_functions = list;
    // Everything from here to the split cache was derived from the previous list, so it is dropped
    // even when list is null.
    m_literals.clear(); // made at the first literal (ParseNumber)
    m_literalCounter = 1;
    m_entry = nullptr;
    m_variableEntries.clear();
    m_entriesAt.clear();
    DropCompiledForms();
    m_splitValid = false;
    ++m_splitGeneration;
    if (!list)
        return;
    // Flags left by an earlier evaluation would pass off old values as current. As
    // FlagDependsOnVariables is cleared on each entry too, the NoteListLayout call below starts
    // with no variable entries.
    for (CpxObj& entry : *list)
        entry.m_flags &= ~(CpxObj::FlagValueCurrent | CpxObj::FlagIntegrationStart | CpxObj::FlagDependsOnVariables);
    // Reads m_functions without a null test, so it has to stay behind the return above.
    NoteListLayout();
}

void ParserObj::ResetHistory()
{
    if (!m_functions)
        return;
    for (CpxObj& entry : *m_functions)
        entry.m_flags &= ~CpxObj::FlagIntegrationStart;
}

namespace {

// The last entry past the first whose label is name or "[name]". On the
// units: the views' compares and substrings cost calls of their own, and a
// formula's every reference looks here (where the build is traced, each
// compare of theirs is a traced call).
int FindLabelIndex(const FunctionArrObj* list, std::u16string_view name)
{
    if (!list)
        return 0;
    const size_t count = name.size();
    const char16_t* units = name.data();
    int found = 0;
    int index = 0;
    // The scan does not stop at a match, so of two entries with the same label the later one wins.
    // Index 0 is skipped, which leaves 0 free to mean "not found".
    for (const CpxObj& entry : *list) {
        if (index > 0) {
            const std::u16string_view label = entry.Label().View();
            const char16_t* text = label.data();
            const size_t length = label.size();
            const char16_t* from = nullptr;
            // For the name "f" (one unit) a label "f" is compared from its start, and a label
            // "[f]" (three units) from its second unit. Labels of other lengths are passed over
            // without comparing units.
            if (length == count)
                from = text;
            else if (length == count + 2 && text[0] == u'[' && text[length - 1] == u']')
                from = text + 1;
            if (from) {
                size_t i = 0;
                while (i < count && from[i] == units[i])
                    ++i;
                if (i == count)
                    found = index;
            }
        }
        ++index;
    }
    return found;
}

} // namespace

// Reads a name at pos, with or without an opening bracket, and leaves pos behind the closing one.
// If that is missing, the name runs to the end of the text and pos stays on the terminating zero.
// Returns 0 if no entry matches.
KV_NO_VPTR_RECHECK int ParserObj::FindLabel(const char16_t* text, int& pos) const
{
    if (text[pos] == u'[')
        ++pos;
    const int start = pos;
    while (text[pos] != 0 && text[pos] != u']')
        ++pos;
    const std::u16string_view name(text + start, static_cast<size_t>(pos - start));
    if (text[pos] == u']')
        ++pos;
    return FindLabelIndex(m_functions, name);
}

int ParserObj::FindFunctionIndex(const char16_t* name) const
{
    std::u16string bracketed = name ? name : u"";
    // FindLabel reads up to a closing bracket, so a bare name is wrapped first: "sin" becomes
    // "[sin]". A null name is looked up as "[]".
    if (bracketed.empty() || bracketed.front() != u'[')
        bracketed = u"[" + bracketed + u"]";
    int pos = 0;
    return FindLabel(bracketed.c_str(), pos);
}

KV_NO_VPTR_RECHECK bool ParserObj::AtListSeparator(const char16_t* text, int pos) const
{
    const uint32_t n = m_Format.m_ListSeparator.Length();
    // Without this an empty separator would match at every position.
    if (n == 0)
        return false;
    const char16_t* sep = m_Format.m_ListSeparator.Buffer();
    // The first unit that differs ends the comparison, so the terminating zero of text stops it
    // before anything behind the end is read.
    for (uint32_t i = 0; i < n; ++i)
        if (text[pos + i] != sep[i])
            return false;
    return true;
}

char16_t ParserObj::ListSeparatorChar() const
{
    return m_Format.m_ListSeparator.Length() ? m_Format.m_ListSeparator.Buffer()[0] : u',';
}

// Fills target with one bracketed or quoted name per parameter. A null paramText means the current
// entry's parameter text, and a null target that entry's own list. Returns true if the list was
// closed by a parenthesis or the text was empty, and false if it ended otherwise. With ";" as
// separator, "(x;y)" gives "[x]" and "[y]" and returns true.
bool ParserObj::SplitParameterList(const char16_t* paramText, ParamsObj* target)
{
    CpxObj* own = nullptr;
    if (!paramText || !target) {
        if (!m_functions || !m_functions->HasCurrent())
            return false;
        own = &m_functions->Current();
        if (!paramText)
            paramText = own->ParamText().Buffer() ? own->ParamText().Buffer() : u"";
        if (!target) {
            target = &own->EditParams();
        } else {
            // The list belongs to the caller here, so the failure path below must not delete the
            // entry's parameters.
            own = nullptr;
        }
    }
    const char16_t* text = paramText;
    target->m_texts.clear();
    if (text[0] == 0)
        return true; // no parameters: a call with arguments then fails on the count
    const char16_t sepChar = ListSeparatorChar();
    int pos = 0;
    for (;;) {
        // Each pass first steps over what stands before a name: the opening unit of the text on
        // the first pass, a whole separator later on. At the terminating zero nothing is skipped.
        if (AtListSeparator(text, pos))
            pos += ListSeparatorLength();
        else if (text[pos] != 0)
            ++pos;
        SkipBlanksAndComments(text, pos);
        const char16_t c = text[pos];
        // A name already in brackets or quotes is copied with them, and a separator inside it does
        // not split it: "[a;b]" stays one parameter.
        if (c == u'[' || c == u'\'') {
            const char16_t close = c == u'[' ? u']' : u'\'';
            const int start = pos++;
            while (text[pos] != 0 && text[pos] != close)
                ++pos;
            if (text[pos] != close) {
                // Cleared before DeleteParams, since target may be the very object that goes away;
                // nothing may use it afterwards.
                target->m_texts.clear();
                if (own && target == own->Params())
                    own->DeleteParams();
                return false;
            }
            ++pos;
            target->m_texts.emplace_back();
            target->m_texts.back().Assign(text + start, static_cast<uint32_t>(pos - start));
            SkipBlanksAndComments(text, pos);
        } else {
            const int start = pos;
            const bool surplus = SkipToDelimiter(text, pos, sepChar);
            int end = pos;
            // The skip has then run past the parenthesis that closes the whole list, so that unit
            // is cut from the name before trailing blanks are.
            const bool closed = surplus && pos > start && text[pos - 1] == u')';
            if (closed)
                --end;
            while (end > start && text[end - 1] == u' ')
                --end;
            // Built in its place in the list: a call splits its parameter
            // list each time it is evaluated.
            RVPStr& name = target->m_texts.emplace_back();
            name.AppendChar(u'[');
            name.Append(text + start, static_cast<uint32_t>(end - start));
            name.AppendChar(u']');
            if (closed)
                return true;
        }
        // Only a separator leads to another pass. A closing parenthesis ends the list properly,
        // while the end of the text or any other unit returns false with the names read so far
        // kept.
        if (text[pos] == 0 || text[pos] == u')' || !AtListSeparator(text, pos)) {
            if (text[pos] == u')')
                return true;
            return false;
        }
    }
}

KV_NO_VPTR_RECHECK void ParserObj::RaiseMathError()
{
    RaiseMathErrorSoftly(false);
}

KV_NO_VPTR_RECHECK void ParserObj::RaiseMathErrorSoftly(bool soft)
{
    const MathError error = RecordedMathError();
    if (error == MathError::None)
        return;
    // Cleared before the failure is raised, because a hard failure throws; a record left behind
    // would be blamed on the next calculation.
    ClearMathError();
    switch (error) {
    case MathError::Domain:
        FailSoftly(kEvalOutOfRange, soft);
        break;
    case MathError::Singularity:
        FailSoftly(kEvalSingularity, soft);
        break;
    case MathError::Overflow:
        FailSoftly(kEvalOverflow, soft);
        break;
    case MathError::TotalLoss:
        FailSoftly(kEvalValueInvalid, soft);
        break;
    default:
        FailSoftly(kEvalUnknownMathError, soft);
        break;
    }
}

void ParserObj::Fail(int code) const
{
    // Comes before CursorIndex is read: showing the deferred call restores the list's cursor, and
    // the error must name the entry that position belongs to.
    if (m_deferred.target)
        ShowDeferredCall();
    throw FehlerRec(code, m_pos, CursorIndex(), false, 0.0);
}

// Position and function come from the caller, but a deferred call is still shown first, so the
// list is left as if that call had been written out.
void ParserObj::FailAt(int code, int position, int function) const
{
    if (m_deferred.target)
        ShowDeferredCall();
    throw FehlerRec(code, position, function, false, 0.0);
}

// With soft false this throws and does not return. With soft true it records the error and returns
// normally, so the caller has to test m_softFailed before using a result. A later soft failure
// replaces the recorded one.
KV_NO_VPTR_RECHECK void ParserObj::FailSoftly(int code, bool soft)
{
    if (!soft)
        Fail(code);
    if (m_deferred.target)
        ShowDeferredCall(); // before the cursor is read, as Fail does
    m_softFailure = FehlerRec(code, m_pos, CursorIndex(), false, 0.0);
    m_softFailed = true;
}

KV_NO_VPTR_RECHECK void ParserObj::FailSoftlyAt(int code, int position, int function, bool soft)
{
    if (!soft)
        FailAt(code, position, function);
    if (m_deferred.target)
        ShowDeferredCall();
    m_softFailure = FehlerRec(code, position, function, false, 0.0);
    m_softFailed = true;
}

void ParserObj::ShowDeferredCall() const
{
    CpxObj& target = *m_deferred.target;
    // Taken out before the work starts, so the same call is not shown twice if another failure
    // follows. The callers test target for null; this function does not.
    m_deferred.target = nullptr;
    m_functions->Restore(m_deferred.at);
    GiveDeferredArguments(target, m_deferred.arguments, m_deferred.count);
}

void ParserObj::GiveDeferredArguments(CpxObj&, const void*, size_t) const
{
    // Only the typed evaluators write calls out.
}

// Replaces the units from start up to but not including end by two units, the marker and the
// index, and sets m_pos behind them. Replacing 2 to 5 in "2+sin(x)" leaves "2+", the two units and
// "(x)", with m_pos at 4. An entry must be current, as m_entry is used untested.
KV_NO_VPTR_RECHECK void ParserObj::Rewrite(int start, int end, char16_t marker, int index)
{
    ++m_epoch;
    m_stringsStandSince = m_epoch; // no check made before it holds
    RVPStr& text = m_entry->m_expression;
    const char16_t* buffer = Text();
    const uint32_t length = text.Length();
    m_rewrite.Clear();
    // The new text is put together in m_rewrite because buffer points into the text being
    // replaced; the assignment must follow the last read from buffer.
    m_rewrite.Append(buffer, static_cast<uint32_t>(start));
    m_rewrite.AppendChar(marker);
    m_rewrite.AppendChar(static_cast<char16_t>(index));
    m_rewrite.Append(buffer + end, length - static_cast<uint32_t>(end));
    text = m_rewrite;
    m_pos = start + 2;
}

// Skips from m_pos and remembers where the skip ended, so a repeated skip over unchanged text only
// moves m_pos. The key is the start position, the text version and toClose. Without a current
// entry there is no version to go by, and nothing is kept.
KV_NO_VPTR_RECHECK GrammarSkipper::End ParserObj::SkipInText(bool toClose)
{
    GrammarSkipper skipper(*this);
    if (!m_entry)
        return toClose ? skipper.SkipToClose(Text(), m_pos) : skipper.SkipExpression(Text(), m_pos);
    // These settings decide how text is read, so a change in one of them makes the kept ends
    // unusable. A start of -1 matches no position.
    if (m_Format.m_ListSeparator.Version() != m_skipsListSeparator ||
        m_Format.m_DecimalSeparator.Version() != m_skipsDecimalSeparator ||
        m_Format.m_LeadingZeroMode != m_skipsLeadingZeroMode || m_SuffixBlank != m_skipsSuffixBlank) {
        for (KeptSkip& kept : m_keptSkips)
            kept.from = -1;
        m_skipsListSeparator = m_Format.m_ListSeparator.Version();
        m_skipsDecimalSeparator = m_Format.m_DecimalSeparator.Version();
        m_skipsLeadingZeroMode = m_Format.m_LeadingZeroMode;
        m_skipsSuffixBlank = m_SuffixBlank;
    }
    // A version is never handed out twice: it names the text's units.
    const uint64_t version = m_entry->m_expression.Version();
    for (const KeptSkip& kept : m_keptSkips) {
        if (kept.from == m_pos && kept.textVersion == version && kept.toClose == toClose) {
            m_pos = kept.to;
            return kept.end;
        }
    }
    // The slots are reused in turn, the oldest first.
    KeptSkip& kept = m_keptSkips[m_nextKeptSkip];
    m_nextKeptSkip = (m_nextKeptSkip + 1) % kKeptSkips;
    kept.textVersion = version;
    // Has to be noted before the skip, which moves m_pos itself.
    kept.from = m_pos;
    kept.toClose = toClose;
    kept.end = toClose ? skipper.SkipToClose(Text(), m_pos) : skipper.SkipExpression(Text(), m_pos);
    kept.to = m_pos;
    return kept.end;
}

// Returns the form of entry index, building it again only if something it was made from has
// changed. Null comes back only without a list or for a negative index; whether the form can be
// used is told by m_usable. A throw from the compiler is passed on.
CompiledEntry* ParserObj::BuildCompiled(int index, const CpxObj& entry, bool keepText, bool complex)
{
    if (!m_functions || index < 0)
        return nullptr;
    // Each entry has two neighbouring slots, one per keepText value: index 3 uses 6 without and 7
    // with keepText.
    const size_t slot = static_cast<size_t>(index) * 2 + (keepText ? 1 : 0);
    if (m_compiled.size() <= slot)
        m_compiled.resize(std::max(slot + 2, static_cast<size_t>(m_functions->Count()) * 2));
    std::unique_ptr<CompiledEntry>& held = m_compiled[slot];
    if (!held)
        held = std::make_unique<CompiledEntry>();
    // Refers to the form itself, not to its slot. Building callees can enlarge m_compiled and move
    // the slots, while the form stays where it is.
    CompiledEntry& compiled = *held;
    const bool calleesMoved = compiled.m_built && CalleesMoved(compiled, keepText);
    // A form that is running is returned as it stands, since rebuilding would change it under its
    // own execution. Otherwise a form checked in this epoch whose callees have not moved needs no
    // further test.
    if (compiled.m_running > 0 || (compiled.m_checkedEpoch == m_epoch && !calleesMoved))
        return &compiled;
    const std::u16string_view text = entry.m_expression.View();
    // A new epoch alone does not force a build, as the rewrite may have been in another entry. The
    // text is compared by content, and the sizes are compared first so that memcmp stays within
    // both.
    if (!compiled.m_built || calleesMoved || compiled.m_listCount != m_functions->Count() ||
        compiled.m_literalsFull != (m_literalCounter >= 255) ||
        compiled.m_mayBeParameter != (entry.ParamText().Length() > 0) || compiled.m_text.size() != text.size() ||
        std::memcmp(compiled.m_text.data(), text.data(), text.size() * sizeof(char16_t)) != 0) {
        EntryCompiler compiler(*this, entry, index, keepText, complex);
        // Counted before: a callee built on the way that can be written
        // out gets this form built once more.
        const uint64_t inlinableBuilds = m_inlinableBuilds;
        // Room for the deepest chain of callers at once (InlinableCallee).
        if (m_building.capacity() == 0)
            m_building.reserve(CompiledEntry::kMaxInlineDepth + 2);
        // Marks the entry as being built, which keeps InlinableCallee from handing it to a callee
        // further down the chain. Each push needs its pop on both ways out, or the entry would be
        // refused from then on.
        m_building.push_back(index);
        try {
            compiler.Compile(compiled);
        } catch (...) {
            m_building.pop_back();
            if (m_building.empty())
                m_compilerArguments.clear(); // what the builds a throw ended had read
            throw;
        }
        m_building.pop_back();
        compiled.m_build = ++m_builds;
        compiled.m_inlinableBuildsSeen = inlinableBuilds;
        if (compiled.m_usable && compiled.m_inlinable)
            ++m_inlinableBuilds;
    }
    // Also reached when the old form was found to be good, so the next call in this epoch can
    // return early. After a throw it is not reached, and the form is not marked as checked.
    compiled.m_checkedEpoch = m_epoch;
    compiled.m_textOwner = &entry.m_expression;
    compiled.m_textVersion = entry.m_expression.Version();
    compiled.m_paramVersion = entry.ParamText().Version();
    return &compiled;
}

// Clearing m_compiled destroys the forms, so this must not happen while one is running. The other
// members that refer to forms are reset with it, and the current separator versions are noted for
// the forms built next.
void ParserObj::DropCompiledForms()
{
    m_compiled.clear();
    m_outermost = nullptr;
    m_outermostSlot = ~size_t{0};
    m_quickForm = nullptr;
    m_formsReferToLabels = false;
    m_formsListSeparator = m_Format.m_ListSeparator.Version();
    m_formsDecimalSeparator = m_Format.m_DecimalSeparator.Version();
}

void ParserObj::NoteListLayout()
{
    m_variableEntries.clear();
    m_entriesAt.clear();
    // Room for every entry at once (MarkDependsOnVariables adds to the
    // first list as an evaluation goes).
    const size_t count = static_cast<size_t>(m_functions->Count());
    m_variableEntries.reserve(count);
    m_entriesAt.reserve(count);
    int index = 0;
    for (auto at = m_functions->begin(); at != m_functions->end(); ++at) {
        // Keeps iterators and pointers into the list, so they are good only while the layout noted
        // in m_listLayout is still the list's.
        m_entriesAt.push_back({at, index++});
        if (at->m_flags & CpxObj::FlagDependsOnVariables)
            m_variableEntries.push_back(&*at);
    }
    m_listLayout = m_functions->Layout();
}

void ParserObj::NoteLabels()
{
    // Set before the null test, so it holds even without a list; m_labelVersions is then empty.
    m_formsReferToLabels = true;
    m_labelVersions.clear();
    if (!m_functions)
        return;
    m_labelsLayout = m_functions->Layout();
    // The entry at index 0 is never found by its label (FindLabelIndex).
    auto entry = m_functions->begin();
    if (entry != m_functions->end())
        ++entry;
    m_labelVersions.reserve(static_cast<size_t>(m_functions->Count()));
    for (; entry != m_functions->end(); ++entry)
        m_labelVersions.emplace_back(&*entry, entry->Label().Version());
}

// Returns the form of a callee that can be written into its caller, with its parameter names in
// names. On null, names is left unchanged.
const CompiledEntry* ParserObj::InlinableCallee(int index, bool keepText, bool complex,
                                                std::vector<std::u16string>& names)
{
    // A few levels: a form built for a caller being built is given the
    // forms of its callees in turn, but never one still being built (a
    // call back into the chain).
    if (m_building.size() > static_cast<size_t>(CompiledEntry::kMaxInlineDepth) || !m_functions || index <= 0 ||
        index >= m_functions->Count() || std::find(m_building.begin(), m_building.end(), index) != m_building.end())
        return nullptr;
    CpxObj& entry = *std::next(m_functions->begin(), index);
    const CompiledEntry* form = CompiledFor(index, entry, keepText, complex);
    // The form may itself contain callees that have changed since, so it is brought up to date
    // before its flags are read.
    if (form && CalleesMoved(*form, keepText))
        form = BuildCompiled(index, entry, keepText, complex);
    if (!form || !form->m_usable || !form->m_inlinable)
        return nullptr;
    // Split into a local list so that the entry's own parameters stay as they are. An empty string
    // stands in for a null buffer, because null would select the current entry's text.
    ParamsObj split;
    SplitParameterList(entry.ParamText().Buffer() ? entry.ParamText().Buffer() : u"", &split);
    names.clear();
    for (const RVPStr& text : split.m_texts)
        names.emplace_back(text.View());
    return form;
}

// All count values are stored even if their number is wrong; the returned true only reports the
// mismatch and leaves the reaction to the caller.
bool ParserObj::GiveArguments(CpxObj& target, const Cpx* values, size_t count)
{
    bool countDiffers = false;
    std::vector<Cpx>& slots = ArgumentSlots(target, count, countDiffers);
    for (size_t i = 0; i < count; ++i)
        slots[i] = values[i];
    return countDiffers;
}

// Prepares target for a call and returns its count value slots for the caller to fill. Slots
// reused from the previous call still hold old values, so each one has to be written.
std::vector<Cpx>& ParserObj::ArgumentSlots(CpxObj& target, size_t count, bool& countDiffers)
{
    // The value computed for the previous arguments no longer applies.
    target.m_flags &= ~CpxObj::FlagValueCurrent;
    const std::u16string_view text = target.ParamText().View();
    // The last split is kept together with its text, so repeated calls with the same parameter
    // text parse it once.
    if (!m_splitValid || !SameUnits(m_splitText, text)) {
        ParamsObj split;
        m_splitClosed = SplitParameterList(target.ParamText().Buffer() ? target.ParamText().Buffer() : u"", &split);
        m_splitNames = std::move(split.m_texts);
        m_splitText = std::u16string(text);
        m_splitValid = true;
        ++m_splitGeneration;
    }
    // The entry's argument list of the previous call is filled again, and
    // its parameter texts are the same as a rule: kept instead of built again.
    ParamsObj& params = target.EditParams();
    params.m_values.resize(count);
    std::vector<RVPStr>& names = params.m_texts;
    if (names.size() != m_splitNames.size() ||
        !std::equal(m_splitNames.begin(), m_splitNames.end(), names.begin(),
                    [](const RVPStr& a, const RVPStr& b) { return SameUnits(a.View(), b.View()); }))
        names = m_splitNames;
    // The count is compared only for a properly closed list. "(x;y)" with ";" as separator and
    // three arguments gives true, as does an empty text with one argument; an unclosed list gives
    // false for any count.
    countDiffers = m_splitClosed && names.size() != count;
    return params.m_values;
}
