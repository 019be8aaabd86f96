// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation call and the grammar of the evaluator; the rows of the
// function table are computed in ParserFunctions.cpp.
#include "eval/ParserBaseObj.h"

#include "eval/BatchProgram.h"
#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/OperandReader.h"
#include "eval/RoundedPower.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using evaldetail::IsFiniteValue;
using evaldetail::IsZeroValue;

// Out of the way of the calls that find their argument lists as long.
[[gnu::noinline]] void ResizeValues(std::vector<Cpx>& values, int count)
{
    values.resize(static_cast<size_t>(count));
}

// Takes a call's argument values off the list of those being read when the
// reading of the call ends, however it ends.
struct DropArgumentsAtEnd {
    std::vector<Cpx>& values;
    size_t from;
    ~DropArgumentsAtEnd() { values.resize(from); }
};

} // namespace

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::QuietCallsHold(const CompiledEntry& quiet)
{
    if (m_steps + quiet.m_quietSteps > m_stepBudget)
        return false; // the calls made one by one fail where the count runs out
    if (quiet.m_quietBranches) {
        // Each call checks its entry where it is made.
        m_quietCalled = 0;
        m_quietCallsMade = 0;
        m_quietRead = 0;
        return true;
    }
    // Checked in full: no call of this evaluation held them yet. (A program
    // that runs straight through calls every entry its calls are written
    // out for.) Where each call's arguments and value go is noted on the way.
    QuietEnd* end = m_quietEnds;
    for (const typename CompiledEntry::QuietCall& call : quiet.m_quietCalls) {
        typename CompiledEntry::InlineTarget& held = *call.m_held;
        if (!InlineTargetHoldsAtStart(held))
            return false; // the calls made one by one find it anew
        std::vector<Cpx>& values = held.m_params->m_values;
        if (values.size() != static_cast<size_t>(call.m_count))
            return false; // as well: they give the list its length
        *end++ = {values.data(), held.m_target};
    }
    return true;
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::QuietCallsStillHold(const CompiledEntry& quiet)
{
    if (quiet.m_quietBranches || m_steps + quiet.m_quietSteps > m_stepBudget) [[unlikely]]
        return QuietCallsHold(quiet);
    // The places and texts the last point found: the entries, the layout
    // and the cursor are the same (the quick checks), no string changed,
    // and only an evaluation in full, which drops m_quickForm, finds the
    // calls' targets anew. Where each call leaves its values is found again.
    QuietEnd* end = m_quietEnds;
    for (const typename CompiledEntry::QuietCall& call : quiet.m_quietCalls) {
        if (!QuietEndStands(call)) [[unlikely]]
            return false;
        const typename CompiledEntry::InlineTarget& held = *call.m_held;
        *end++ = {held.m_params->m_values.data(), held.m_target};
    }
    return true;
}

template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::CopyRecords(Cpx* slot, const Value* records, int count)
{
    for (int i = 0; i < count; ++i)
        slot[i] = ToCpx(records[i]);
}

template <typename T>
[[gnu::noinline]] void ParserBaseObj<T>::InheritFlags(CpxObj& entry, int flags)
{
    if (flags & CpxObj::FlagDependsOnVariables)
        MarkDependsOnVariables(entry);
    entry.m_flags |= flags;
}

template <typename T>
[[gnu::always_inline]] inline int ParserBaseObj<T>::EndQuietCall(const typename CompiledEntry::QuietCall& call,
                                                                 int given)
{
    // The entry and its parameter list as the hold check found them.
    const typename CompiledEntry::InlineTarget& held = *call.m_held;
    std::vector<Cpx>& values = held.m_params->m_values;
    if (values.size() != static_cast<size_t>(call.m_count)) [[unlikely]]
        ResizeValues(values, call.m_count);
    return EndQuietCall(call, QuietEnd{values.data(), held.m_target}, given);
}

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::EndQuietCalls(const CompiledEntry& quiet)
{
    // What each call's EndCall leaves, the last one's for each entry.
    if (quiet.m_quietBranches) [[unlikely]] {
        const int inherited = EndQuietCallsMade(quiet) & (CpxObj::FlagDependsOnVariables | CpxObj::FlagLineChanged);
        if ((m_entry->m_flags & inherited) != inherited) [[unlikely]]
            InheritFlags(*m_entry, inherited);
        return;
    }
    // Where the calls leave their values: as the hold check noted them.
    const typename CompiledEntry::QuietCall* call = quiet.m_quietCalls.data();
    const size_t count = quiet.m_quietCalls.size();
    int inherited = 0;
    if (count == 1) {
        inherited = EndQuietCall(*call, m_quietEnds[0], call->m_gives); // most lines call one entry
    } else {
        for (size_t i = 0; i < count; ++i)
            inherited |= EndQuietCall(call[i], m_quietEnds[i], call[i].m_gives);
    }
    InheritFromQuietCalls(quiet, inherited);
}

template <typename T>
[[gnu::noinline]] int ParserBaseObj<T>::EndQuietCallsMade(const CompiledEntry& quiet)
{
    // Of a program that branches: the calls it made, which noted so.
    int inherited = 0;
    uint32_t called = m_quietCalled;
    uint32_t read = m_quietRead;
    for (const typename CompiledEntry::QuietCall& call : quiet.m_quietCalls) {
        if (called & 1u)
            inherited |=
                EndQuietCall(call, CpxObj::FlagValueCurrent | ((read & 1u) != 0 ? CpxObj::FlagDependsOnVariables : 0));
        called >>= 1;
        read >>= 1;
    }
    m_steps += m_quietCallsMade;
    return inherited;
}

template <typename T>
bool ParserBaseObj<T>::QuickFormTextsStand() const
{
    // What the checks in full look at of strings, for this form: the
    // separators and labels the forms were built under, the entry's text
    // and parameter text, its parameters against the names it calls, and
    // the texts its quiet calls found (a quiet program that branches has
    // each call check its entry where it is made).
    const CompiledEntry& compiled = *m_quickForm;
    const CpxObj& evaluated = *m_quickEntry;
    if (!SeparatorsStand() || !LabelsStand() || compiled.m_textVersion != evaluated.m_expression.Version() ||
        compiled.m_paramVersion != evaluated.ParamText().Version() || !CallNamesAllow(compiled, evaluated))
        return false;
    const CompiledEntry* quiet = compiled.m_quiet.get();
    if (quiet && !quiet->m_quietBranches)
        for (const typename CompiledEntry::QuietCall& call : quiet->m_quietCalls)
            if (!HeldPlacesStand(*call.m_held) || !HeldTextsStand(*call.m_held))
                return false;
    return true;
}

template <typename T>
CompiledEntry* ParserBaseObj<T>::CheckFormToRunAgain(bool keepText)
{
    // Strings changed since the point before, and nothing else the quick
    // checks look at (a value table's caption made between two passes, a
    // graph named): where none of the texts the form was checked against
    // changed, the checks hold as they did. Checks made from the next
    // evaluation on hold while no string changes again; those made before
    // are made again where they are asked.
    if (m_quickForm && keepText == m_quickKeepText && m_compile && m_functions->Layout() == m_quickLayout &&
        m_functions->Index() == m_quickIndex && QuickFormTextsStand()) {
        m_stringVersionSeen = LastStringVersion();
        m_stringsStandSince = m_epoch + 1;
        m_steps = 0;
        const CompiledEntry* quiet = m_quickForm->m_quiet.get();
        if (quiet && !QuietCallsStillHold(*quiet))
            return nullptr;
        return m_quickForm;
    }
    // The form the evaluation before ran, where it may run again at once:
    // no string changed since that evaluation began (so no text was
    // rewritten), the list's layout, the cursor and the mode are the same,
    // and the form runs through to the end of its text.
    CompiledEntry* compiled = m_outermost;
    if (!compiled || !m_compile || !m_functions || LastStringVersion() != m_stringVersionSeen ||
        m_listLayout != m_functions->Layout() || !m_functions->HasCurrent())
        return nullptr;
    const int index = m_functions->Index();
    CpxObj& evaluated = m_functions->Current();
    if (m_outermostSlot != static_cast<size_t>(index) * 2 + (keepText ? 1 : 0) || !compiled->m_fitsOutermost ||
        !compiled->m_endsText || compiled->m_textOwner != &evaluated.m_expression ||
        !CallNamesAllow(*compiled, evaluated) || !ParametersServe(*compiled, evaluated))
        return nullptr;
    CompiledEntry* quiet = compiled->m_quiet.get();
    if (quiet ? compiled->m_quietPause != 0 : !compiled->m_runsAgain || compiled->m_callsEntries)
        return nullptr;
    m_quickForm = compiled;
    m_quickEntry = &evaluated;
    m_quickLayout = m_listLayout;
    m_quickIndex = index;
    m_quickKeepText = keepText;
    m_steps = 0;
    if (quiet && !QuietCallsHold(*quiet)) {
        m_quickForm = nullptr; // the quick checks would not look at the calls again
        return nullptr;
    }
    return compiled;
}

template <typename T>
template <bool kQuiet, bool kEndsAfter>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::RunAgainOf(CompiledEntry& compiled, double x, Cpx* result)
{
    // What Evaluate does on that way. Nothing of the point shows before its
    // value is known to be a number: where it is not, or the run fails, the
    // entries stand as the point before left them. (Neither kind of program
    // reads what an evaluation clears of the entries' flags, and neither
    // changes x, y or the helper value: a failed point is made again from
    // them.) The programs of this way make no call step by step and read
    // no text (no Label, Val or Integrate op): they open no level, build
    // no form (so the form is not counted as running) and read no
    // position, and each op that may fail sets the position it fails at.
    m_x = x;
    BeginPointAgain(compiled);
    Value v;
    try {
        if constexpr (kQuiet) {
            const CompiledEntry* quiet = compiled.m_quiet.get();
            if (!kEndsAfter && quiet->m_quietBranches) {
                // Its calls note themselves as they are made.
                m_quietCalled = 0;
                m_quietCallsMade = 0;
                m_quietRead = 0;
            }
            v = RunWithoutFrames(*quiet);
        } else {
            v = RunWithoutFrames(compiled);
        }
    } catch (const RestartReading&) {
        // A branch whose text is still to be read: the evaluation reads it,
        // and the form runs again once built anew.
        m_quickForm->m_runsAgain = false;
        m_quickForm = nullptr;
        return false;
    } catch (...) {
        // A quiet run that fails shows nothing; a program that calls no
        // entry and keeps no history does again what it did.
        return false;
    }
    if (!IsFiniteValue(v))
        return false; // Evaluate reports it
    // The form and the entry from here on as the members give them (the
    // run changed neither): nothing of the set-up is kept across the run.
    const CompiledEntry& form = *m_quickForm;
    CpxObj& evaluated = *m_quickEntry;
    for (CpxObj* entry : m_variableEntries)
        entry->m_flags &= ~CpxObj::FlagValueCurrent;
    if constexpr (kEndsAfter) {
        // The calls' entries looked at now (the run reads none of them),
        // where their ends are made: where one changed, nothing of the
        // calls shows, and the evaluation in full that follows clears the
        // same flags first.
        if (!EndQuietCallsAfterRun(*form.m_quiet)) [[unlikely]]
            return false;
    } else if constexpr (kQuiet) {
        EndQuietCalls(*form.m_quiet);
    }
    m_pos = form.m_endPos; // the bracket count is 0 there, as it was
    evaluated.m_flags |= CpxObj::FlagValueCurrent;
    if (result)
        PutValue(*result, v);
    PutValue(evaluated.m_value, v);
    return true;
}

template <typename T>
bool ParserBaseObj<T>::Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                                std::vector<bool>* used)
{
    // The quick way where the checks of the point before stand and no used
    // entries are asked: its tests here (loads and compares only), the
    // point in RunPointAgain. Both ways out are jumps, so that this entry
    // sets up no frame of its own.
    CompiledEntry* again = m_quickForm;
    // y.m_im == 0.0 (either zero) as one test of its bits; else the
    // evaluation in full fails.
    const bool takes = kComplex || (std::bit_cast<uint64_t>(y.m_im) << 1) == 0;
    if (!again || !error || used || !takes || !QuickChecksStand(keepText)) [[unlikely]]
        return EvaluateChecking(result, x, y, error, helper, keepText, used);
    if constexpr (kComplex)
        m_y = Value(y.m_re, y.m_im);
    else
        m_y = y.m_re;
    m_helper = helper;
    // As the point leaves the record; where the point is made in full
    // instead, that evaluation sets the whole record or this.
    if (!keepText)
        error->m_position = 0;
    if (const CompiledEntry* quiet = again->m_quiet.get()) {
        // A point of a quiet program that runs straight through: in the
        // loop's point instance as well, its calls' entries looked at at
        // its End, where their ends are made (EndQuietCallsAfterRun).
        if (!quiet->m_quietBranches && quiet->m_stackSize < kLocalStack && quiet->m_quietSteps <= m_stepBudget)
            [[likely]] {
            m_x = x;
            m_pointResult = result;
            m_pointError = error;
            return FpuGuardHeld() ? RunPointInLoop<true, true>(*quiet) : RunPointInLoop<false, true>(*quiet);
        }
        return RunPointAgain<true>(*again, x, result, error, keepText);
    }
    if (again->m_stackSize < kLocalStack) [[likely]] {
        m_x = x;
        m_pointResult = result;
        m_pointError = error;
        // Inside a caller's HeldFpuGuard the point needs no guard of its
        // own (nothing but evaluations changes the register there).
        return FpuGuardHeld() ? RunPointInLoop<true>(*again) : RunPointInLoop<false>(*again);
    }
    return RunPointAgain<false>(*again, x, result, error, keepText);
}

template <typename T>
template <bool kQuiet>
bool ParserBaseObj<T>::RunPointAgain(CompiledEntry& compiled, double x, Cpx* result, FehlerRec* error, bool keepText)
{
    m_steps = 0;
    // Inside a caller's HeldFpuGuard the point needs no guard of its own
    // (nothing but evaluations changes the register there).
    const bool held = FpuGuardHeld();
    bool ran;
    if constexpr (kQuiet) {
        const CompiledEntry& quiet = *compiled.m_quiet;
        if (held && !quiet.m_quietBranches && quiet.m_quietSteps <= m_stepBudget) [[likely]] {
            // A program that runs straight through: its calls' entries are
            // looked at where their ends are made, after the run.
            ran = RunAgainOf<true, true>(compiled, x, result);
        } else {
            if (!QuietCallsStillHold(quiet)) [[unlikely]] {
                m_x = x;
                return RetryInFull(result, error, keepText, nullptr); // its calls are found anew
            }
            ran = held ? RunAgainOf<true>(compiled, x, result) : RunAgainGuarded(compiled, x, result);
        }
    } else {
        ran = held ? RunAgainOf<false>(compiled, x, result) : RunAgainGuarded(compiled, x, result);
    }
    if (ran) [[likely]]
        return (m_quickEntry->m_flags & CpxObj::FlagLineChanged) != 0;
    // It would fail, or it did: the evaluation as always shows how, from
    // the inputs the point kept (its program changed none).
    return RetryInFull(result, error, keepText, nullptr);
}

template <typename T>
template <bool kHeld, bool kQuiet>
bool ParserBaseObj<T>::RunPointInLoop(const CompiledEntry& program)
{
    int made = kPointInFull;
    try {
        if constexpr (kHeld) {
            made = RunProgram<false, true, kQuiet>(program, 0, nullptr, 0, nullptr);
        } else {
            const FpuGuard guard;
            made = RunProgram<false, true, kQuiet>(program, 0, nullptr, 0, nullptr);
        }
    } catch (const RestartReading&) {
        // A branch whose text is still to be read: the evaluation reads it,
        // and the form runs again once built anew.
        m_quickForm->m_runsAgain = false;
        m_quickForm = nullptr;
    } catch (...) {
        // It failed: nothing of the point shows yet.
    }
    if (made != kPointInFull) [[likely]] {
        static_assert(kPointMade == 0 && kPointLineChanged == 1, "the codes are the point's result");
        if (made != kPointMade && made != kPointLineChanged)
            __builtin_unreachable();
        return made;
    }
    return RetryInFull(m_pointResult, m_pointError, m_quickKeepText, nullptr);
}

template <typename T>
bool ParserBaseObj<T>::EvaluateChecking(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                                        std::vector<bool>* used)
{
    CompiledEntry* again = error ? FormToRunAgain(keepText) : nullptr;
    if (again) [[likely]] {
        // The checks of the evaluation before hold (a list is bound, the
        // cursor on an entry): its program again.
        bool takes = true;
        if constexpr (kComplex)
            m_y = Value(y.m_re, y.m_im);
        else
            takes = y.m_im == 0.0; // else the failure below
        if (takes) [[likely]] {
            if constexpr (!kComplex)
                m_y = y.m_re;
            m_helper = helper;
            // As the point leaves the record; where the point is made in
            // full instead, that evaluation sets the whole record or this.
            if (!keepText)
                error->m_position = 0;
            // Inside a caller's HeldFpuGuard the point needs no guard of
            // its own (nothing but evaluations changes the register there).
            const bool ran = FpuGuardHeld() ? RunAgain(*again, x, result) : RunAgainGuarded(*again, x, result);
            if (ran) [[likely]] {
                if (used) [[unlikely]]
                    NoteUsedEntries(used);
                return (m_quickEntry->m_flags & CpxObj::FlagLineChanged) != 0;
            }
            // It would fail, or it did: the evaluation as always shows how,
            // from the inputs the point kept (its program changed none).
            return RetryInFull(result, error, keepText, used);
        }
    }
    return EvaluateInFull(result, x, y, error, helper, keepText, used);
}

template <typename T>
bool ParserBaseObj<T>::RunAgainGuarded(CompiledEntry& compiled, double x, Cpx* result)
{
    const FpuGuard guard;
    return RunAgain(compiled, x, result);
}

template <typename T>
bool ParserBaseObj<T>::RetryInFull(Cpx* result, FehlerRec* error, bool keepText, std::vector<bool>* used)
{
    const Cpx y = ToCpx(m_y);
    return EvaluateInFull(result, m_x, y, error, m_helper, keepText, used);
}

template <typename T>
bool ParserBaseObj<T>::EvaluateInFull(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                                      std::vector<bool>* used)
{
    if (!error) {
        FehlerRec local;
        return Evaluate(result, x, y, &local, helper, keepText, used);
    }
    if (!m_functions || !m_functions->HasCurrent()) {
        // A caller's bug (nothing bound); reported, never a crash.
        *error = FehlerRec(kEvalOverflow, 0, 0, false, 0.0);
        return false;
    }
    const int index = m_functions->Index();
    m_quickForm = nullptr; // checked in full again after this evaluation
    m_readingClosed = false;
    ++m_epoch;
    NoteStringChanges();
    DropFormsOfOtherNames();
    m_helper = helper;
    m_x = x;
    if constexpr (kComplex) {
        // The parts come in two registers; left to itself the compiler joins
        // them through memory, and the load waits for both stores (a
        // store-forwarding stall that cost more than a short line).
        double re = y.m_re;
        double im = y.m_im;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE2_MATH__))
        asm("" : "+x"(re), "+x"(im));
#endif
        m_y = Value(re, im);
    } else {
        if (y.m_im != 0.0) {
            // The real evaluator cannot take a complex y: a failure, not a throw.
            *error = FehlerRec(kEvalOverflow, 0, index, false, 0.0);
            return false;
        }
        m_y = y.m_re;
    }
    m_keepText = keepText;
    if (m_listLayout != m_functions->Layout())
        NoteListLayout();
    for (CpxObj* entry : m_variableEntries)
        entry->m_flags &= ~CpxObj::FlagValueCurrent;
    CpxObj& evaluated = m_functions->Current();
    BeginReading(evaluated);

    bool failed = false;
    bool leftOver = false; // brackets open or text left behind the expression
    {
        FpuGuard guard; // also clears the recorded math error
    again:
        try {
            CompiledEntry* compiled = m_compile ? CompiledForOutermost(index, evaluated, keepText, kComplex) : nullptr;
            bool read = true;
            if (compiled && compiled->m_fitsOutermost && CallNamesAllow(*compiled, evaluated) &&
                ParametersServe(*compiled, evaluated)) {
                // RunEntry at the outermost level, written out: nothing
                // outside needs the run levels back.
                m_runDepth = 0;
                m_runFactorDepth = 0;
                try {
                    const ScopedCount running(compiled->m_running); // never rebuilt while it runs
                    if (compiled->m_quiet && QuietMayRun(*compiled) && QuietCallsHold(*compiled->m_quiet)) {
                        m_quietRun = compiled;
                        m_result = Run(*compiled->m_quiet);
                        m_quietRun = nullptr;
                        EndQuietCalls(*compiled->m_quiet);
                    } else {
                        m_result = Run(*compiled);
                    }
                    read = false;
                } catch (const RestartReading&) {
                    // Nothing the program did before shows: the text is read
                    // instead. (A quiet program never restarts.)
                    m_quietRun = nullptr;
                    m_depth = 0;
                    m_factorDepth = 0;
                }
                if (!read) {
                    // The run changed no text of this entry: what follows
                    // the expression is what followed it when compiled.
                    m_pos = compiled->m_endPos;
                    m_bracket = compiled->m_endBracket;
                    leftOver = !compiled->m_endsText;
                }
            }
            if (read) {
                m_pos = 0;
                m_bracket = 0;
                m_result = ParseExpression(true);
                leftOver = m_bracket != 0 || Text()[m_pos] != 0;
            }
            if (m_softFailed) {
                // A failure of the text's own reading, returned rather
                // than thrown; taken as the catch below takes one.
                m_softFailed = false;
                *error = m_softFailure;
                failed = true;
            } else {
                evaluated.m_flags |= CpxObj::FlagValueCurrent;
            }
        } catch (const FehlerRec& thrown) {
            if (m_quietRun)
                goto quietFailure;
            *error = thrown;
            failed = true;
        } catch (const QuietDeclined&) {
            // A call whose entry has to be checked as a call made one by one
            // checks it: the quiet program is tried again at the next
            // evaluation.
            m_quietRun->m_quietPause = 1;
            goto quietRestart;
        } catch (...) {
            if (m_quietRun)
                goto quietFailure;
            // Anything else (an allocation failure, a list length error) is
            // reported as an overflow with a zero result.
            m_deferred.target = nullptr;
            *error = FehlerRec(kEvalOverflow, m_pos, CursorIndex(), false, 0.0);
            m_result = Value{};
            if (result)
                *result = Cpx();
            failed = true;
        }
        if (false) {
        quietFailure:
            m_quietRun->m_quietPause = kQuietPause;
        quietRestart:
            // Nothing the quiet run did shows but what the program does
            // again: the calls are made one by one, and fail as they fail.
            // (The pause also keeps the evaluation from running it again.)
            ClearMathError();
            m_pos = 0;
            m_depth = 0;
            m_factorDepth = 0;
            m_quietRun = nullptr;
            goto again;
        }
    }
    if (failed)
        return false;
    if (!IsFiniteValue(m_result)) {
        *error = FehlerRec(kEvalOverflow, m_pos, CursorIndex(), false, 0.0);
        m_result = Value{};
        if (result)
            *result = Cpx();
        return false;
    }
    const Cpx value = ToCpx(m_result);
    if (result)
        *result = value;
    if (leftOver && error->m_code == 0)
        *error = FehlerRec(kEvalParenthesis, m_pos, CursorIndex(), false, 0.0);
    if (!keepText)
        error->m_position = 0;
    evaluated.m_value = value;
    if (used)
        NoteUsedEntries(used);
    return (evaluated.m_flags & CpxObj::FlagLineChanged) != 0;
}

template <typename T>
int ParserBaseObj<T>::EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                                  bool keepText, std::vector<bool>* used)
{
    return RunPoints(xs, count, count, results, y, error, helper, keepText, used);
}

template <typename T>
int ParserBaseObj<T>::EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error,
                                       double helper, bool keepText, std::vector<bool>* used)
{
    return RunPoints(xs, std::min(keep, count), count, results, y, error, helper, keepText, used);
}

template <typename T>
int ParserBaseObj<T>::RunPoints(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error,
                                double helper, bool keepText, std::vector<bool>* used)
{
    if (count <= 0 || keep <= 0)
        return 0;
    FehlerRec local;
    if (!error)
        error = &local;
    if (!used && SetRunAgainInputs(y, helper)) {
        // A run that follows one of the same form (the next of a value
        // table's runs) takes the quick way from its first point on.
        if (const int done = EvaluateAgain(xs, nullptr, nullptr, count, results, *error, keepText, keep))
            return done;
    }
    Evaluate(&results[0], xs[0], y, error, helper, keepText, used);
    if (count == 1 || error->m_code != 0)
        return 1;
    return 1 + EvaluateAgain(xs + 1, nullptr, nullptr, count - 1, results + 1, *error, keepText, keep - 1);
}

template <typename T>
int ParserBaseObj<T>::EvaluateRunOf(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results,
                                    FehlerRec* error, bool keepText, std::vector<bool>* used)
{
    if (count <= 0)
        return 0;
    FehlerRec local;
    if (!error)
        error = &local;
    if (!used) {
        if (const int done = EvaluateAgain(xs, ys, helpers, count, results, *error, keepText, count))
            return done;
    }
    Evaluate(&results[0], xs[0], ys[0], error, helpers[0], keepText, used);
    if (count == 1 || error->m_code != 0)
        return 1;
    return 1 + EvaluateAgain(xs + 1, ys + 1, helpers + 1, count - 1, results + 1, *error, keepText, count - 1);
}

template <typename T>
bool ParserBaseObj<T>::SetRunAgainInputs(Cpx y, double helper)
{
    // As Evaluate takes them on its quick way; a complex y fails there.
    if constexpr (kComplex) {
        m_y = Value(y.m_re, y.m_im);
    } else {
        if (y.m_im != 0.0)
            return false;
        m_y = y.m_re;
    }
    m_helper = helper;
    return true;
}

template <typename T>
int ParserBaseObj<T>::EvaluateAgain(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results,
                                    FehlerRec& error, bool keepText, int keep)
{
    // Nothing else runs between the points, so what holds for the first
    // holds for all.
    CompiledEntry* compiled = FormToRunAgain(keepText);
    if (!compiled)
        return 0;
    if (count > keep && !LeavesEntriesAlike(*compiled))
        count = keep;
    const ScopedCount running(compiled->m_running);
    const FpuGuard guard;
    // The program RunAgain runs; where it runs in batches, the points go
    // in batches (BatchOfPoints), each batch's last point made once more on
    // its own so that the entries stand as that point leaves them. Where a
    // batch would not run clean, its points are made one by one.
    const CompiledEntry& program = compiled->m_quiet ? *compiled->m_quiet : *compiled;
    int oneByOne = program.m_runsInBatches ? 0 : count;
    int done = 0;
    for (; done < count; ++done) {
        if (oneByOne == 0) {
            const int size = std::min(count - done, batchprogram::kPoints);
            if (size > 1 &&
                BatchOfPoints(program, xs + done, ys ? ys + done : nullptr, helpers ? helpers + done : nullptr, size,
                              results + done))
                done += size - 1;
            else
                oneByOne = size;
        }
        if (oneByOne > 0)
            --oneByOne;
        if (ys) {
            if constexpr (kComplex) {
                m_y = Value(ys[done].m_re, ys[done].m_im);
            } else {
                if (ys[done].m_im != 0.0)
                    break; // Evaluate reports it
                m_y = ys[done].m_re;
            }
        }
        if (helpers)
            m_helper = helpers[done];
        if (!RunAgain(*compiled, xs[done], &results[done]))
            break;
    }
    if (done > 0 && !keepText)
        error.m_position = 0; // as each point leaves it
    return done;
}

template <typename T>
bool ParserBaseObj<T>::BatchOfPoints(const CompiledEntry& program, const double* xs, const Cpx* ys,
                                     const double* helpers, int count, Cpx* results)
{
    if constexpr (kComplex) {
        return false;
    } else {
        batchprogram::Inputs inputs;
        inputs.xs = xs;
        inputs.y = m_y;
        inputs.helper = m_helper;
        inputs.helpers = helpers;
        double yParts[batchprogram::kPoints];
        if (ys) {
            for (int i = 0; i < count; ++i) {
                if (ys[i].m_im != 0.0)
                    return false; // the point fails, one by one
                yParts[i] = ys[i].m_re;
            }
            inputs.ys = yParts;
        }
        double values[batchprogram::kPoints];
        if (!batchprogram::Run(program.m_program, inputs, count, values))
            return false;
        for (int i = 0; i < count; ++i)
            results[i] = ToCpx(values[i]);
        return true;
    }
}

template <typename T>
bool ParserBaseObj<T>::EvaluateChecked(double x, Cpx y, Cpx* result)
{
    FehlerRec error;
    Evaluate(result, x, y, &error, 0.0, false, nullptr);
    return error.m_code == 0;
}

template <typename T>
double ParserBaseObj<T>::EvaluateText(const char16_t* text, double x)
{
    double value = 0.0;
    return TryEvaluateText(text, x, &value) ? value : 0.0;
}

template <typename T>
bool ParserBaseObj<T>::TryEvaluateText(const char16_t* text, double x, double* out, FehlerRec* error)
{
    return TryEvaluateText(text, x, Cpx(), out, error);
}

template <typename T>
bool ParserBaseObj<T>::TryEvaluateText(const char16_t* text, double x, Cpx y, double* out, FehlerRec* error)
{
    FunctionArrObj list;
    list.Current().m_expression.Assign(text ? text : u"");
    SetFunctionList(&list);
    FehlerRec local;
    Cpx value;
    Evaluate(&value, x, y, &local, 0.0, false, nullptr);
    SetFunctionList(nullptr);
    if (error)
        *error = local;
    if (local.m_code != 0)
        return false;
    if (out)
        *out = value.m_re;
    return true;
}

template <typename T>
void ParserBaseObj<T>::NoteUsedEntries(std::vector<bool>* used) const
{
    if (!used || !m_functions)
        return;
    if (used->size() < static_cast<size_t>(m_functions->Count()))
        used->resize(static_cast<size_t>(m_functions->Count()), false);
    size_t index = 0;
    for (const CpxObj& entry : *m_functions) {
        if (index > 0 && (entry.m_flags & CpxObj::FlagValueCurrent))
            (*used)[index] = true;
        ++index;
    }
}

template <typename T>
void ParserBaseObj<T>::SkipBlanks()
{
    SkipBlanksAndComments(Text(), m_pos);
}

template <typename T>
void ParserBaseObj<T>::MarkCurrentDependsOnVariables()
{
    if (m_deferred.target)
        MarkDependsOnVariables(*m_deferred.target); // the cursor waits on its caller
    else if (m_functions && m_functions->HasCurrent())
        MarkDependsOnVariables(m_functions->Current());
}

template <typename T>
void ParserBaseObj<T>::CountStep(int function, bool soft)
{
    if (++m_steps <= m_stepBudget)
        return;
    FehlerRec error(kEvalOverflow, m_pos, function, false, 0.0);
    error.m_stepLimit = true;
    if (!soft)
        throw error;
    m_softFailure = error;
    m_softFailed = true;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParseExpression(bool soft)
{
    if (m_depth >= kMaxDepth) {
        FailSoftly(kEvalRecursion, soft);
        return Value{};
    }
    ++m_depth;
    Value sum{};
    for (;;) {
        // The text is fetched again behind every operand (its reading may
        // rewrite it), once where only blanks and a sign are stepped over.
        const char16_t* start = Text();
        SkipBlanksAndComments(start, m_pos);
        bool negative = false;
        if (start[m_pos] == u'+') {
            ++m_pos;
        } else if (start[m_pos] == u'-') {
            ++m_pos;
            negative = true;
        }
        Value term = ParsePowerOperand(soft);
        if (m_softFailed)
            return Value{};
        for (;;) {
            const char16_t op = Text()[m_pos];
            if (op != u'*' && op != u'/' && op != u'\\')
                break;
            ++m_pos;
            const Value operand = ParsePowerOperand(soft);
            if (m_softFailed)
                return Value{};
            term = op == u'*' ? term * operand : Divide(term, operand, soft);
            if (m_softFailed)
                return Value{};
        }
        sum = negative ? sum - term : sum + term;

        const char16_t* text = Text();
        const char16_t c = text[m_pos];
        if (c == u'+' || c == u'-')
            continue;
        const Comparison op = ReadComparison(text, m_pos);
        if (op != Comparison::None) {
            const Value right = ParsePowerOperand(soft);
            if (m_softFailed)
                return Value{};
            sum = Compare(sum, right, op) ? Value(1.0) : Value(0.0);
        } else if (c != 0 && c != u')' && !AtListSeparator(text, m_pos)) {
            FailSoftly(kEvalUnknownFunction, soft); // a term followed by a name or a number: no implicit product
            return Value{};
        }
        // End test: the list separator is left for the enclosing argument list.
        const char16_t* after = Text();
        const char16_t next = after[m_pos];
        if (next == 0 || AtListSeparator(after, m_pos)) {
            --m_depth;
            return sum;
        }
        if (next == u')') {
            ++m_pos;
            --m_bracket;
            --m_depth;
            return sum;
        }
    }
}

template <typename T>
bool ParserBaseObj<T>::ReadSign(const char16_t* text)
{
    SkipBlanksAndComments(text, m_pos);
    const char16_t c = text[m_pos];
    if (c == u'-' || c == u'+')
        ++m_pos;
    return c == u'-';
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParsePowerOperand(bool soft)
{
    if (m_factorDepth >= kMaxFactorDepth) {
        FailSoftly(kEvalRecursion, soft);
        return Value{};
    }
    const ScopedCount nesting(m_factorDepth);
    // Signs belong to the whole power: -3^2 is -(3^2), 2^-2 is 2^(-2). Two
    // signs may stand here (the operand's and the factor's), and each covers
    // the power: 2*--3^2 is 18. A third '-' can only begin a number literal.
    const char16_t* text = Text();
    bool negative = ReadSign(text);
    if (ReadSign(text))
        negative = !negative;
    const Value v = ParsePower(soft);
    return negative ? -v : v; // (nothing to undo after a failure)
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParsePower(bool soft)
{
    Value a = ParseFactor(false, soft);
    if (m_softFailed)
        return Value{};
    for (;;) {
        const char16_t c = Text()[m_pos];
        if (c == u'^') {
            ++m_pos;
            const Value b = ParsePowerOperand(soft);
            if (m_softFailed)
                return Value{};
            a = Pow(a, b);
            RaiseMathErrorSoftly(soft);
            if (m_softFailed)
                return Value{};
        } else if (c == u'|') {
            while (Text()[m_pos] == u'|')
                ++m_pos;
            const Value b = ParsePowerOperand(soft);
            if (m_softFailed)
                return Value{};
            const Value sum = a + b;
            if (IsZeroValue(sum)) {
                FailSoftly(kEvalOverflow, soft); // a zero parallel sum: a division by zero no test catches
                return Value{};
            }
            a = evaldetail::Quotient(a * b, sum);
        } else {
            break;
        }
        SkipBlanks();
    }
    return a;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParseFactor(bool readSign, bool soft)
{
    if (m_factorDepth >= kMaxFactorDepth) {
        FailSoftly(kEvalRecursion, soft);
        return Value{};
    }
    const ScopedCount nesting(m_factorDepth);
    const char16_t* text = Text();
    const bool negative = readSign && ReadSign(text);
    SkipBlanksAndComments(text, m_pos);
    const char16_t c = text[m_pos];
    Value v{};
    if (c == u'=') {
        if (text[m_pos + 1] == 0) {
            FailSoftly(kEvalUnknownFunction, soft);
            return Value{};
        }
        const int row = text[m_pos + 1] & 0xFF;
        m_pos += 2;
        v = CallRow(row, soft);
    } else if (IsAsciiLetter(c)) {
        const int start = m_pos;
        const int row = LookupFunctionName(m_pos, text);
        if (row == kNoFunction) {
            FailSoftly(kEvalUnknownFunction, soft);
            return Value{};
        }
        if (!m_keepText && !NameStaysText(text, start))
            Rewrite(start, m_pos, u'=', row);
        v = CallRow(row, soft);
    } else if (IsAsciiDigit(c) || c == u'-' ||
               (m_Format.m_DecimalSeparator.Length() && c == m_Format.m_DecimalSeparator.Buffer()[0])) {
        v = ParseNumber(soft);
    } else if (c == u'(') {
        v = ParseBracketGroup(soft);
    } else if (c == u'#') {
        const int index = text[m_pos + 1] & 0xFF;
        if (text[m_pos + 1] == 0 || index == 0 || static_cast<size_t>(index) >= m_literals.size()) {
            FailSoftly(kEvalValueInvalid, soft); // a '#' that names no literal of this binding
            return Value{};
        }
        v = Value(m_literals[static_cast<size_t>(index)]);
        m_pos += 2;
    } else if (c == u'%' || c == u'[') {
        v = ParseLabel(soft);
    } else {
        FailSoftly(kEvalValueInvalid, soft);
        return Value{};
    }
    if (m_softFailed)
        return Value{};
    if (negative)
        v = -v;
    SkipBlanks();
    RaiseMathErrorSoftly(soft);
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParseBracketGroup(bool soft)
{
    ++m_pos;
    const int before = m_bracket;
    ++m_bracket;
    const Value v = ParseExpression(soft);
    if (!m_softFailed && m_bracket != before && !AtListSeparator(Text(), m_pos))
        FailSoftly(kEvalParenthesis, soft);
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParseNumber(bool soft)
{
    // "2X" reads 2 and leaves X to fail as text after a term.
    const int start = m_pos;
    int error = 0;
    const double value = ScanFormulaNumber(*this, Text(), m_pos, error);
    if (error != 0) {
        FailSoftly(error == kEvalOverflow ? kEvalOverflow : kEvalValueInvalid, soft);
        return Value{};
    }
    if (!m_keepText && m_literalCounter < 255) {
        // The table is made with the first literal of a binding, with room
        // for those of a few texts at once (a binding whose texts are kept
        // makes none); it keeps that room from binding to binding.
        if (m_literals.empty()) {
            m_literals.reserve(kLiteralsAtOnce);
            m_literals.push_back(0.0); // index 0 stays unused
        }
        m_literals.push_back(value);
        Rewrite(start, m_pos, u'#', m_literalCounter);
        ++m_literalCounter;
    }
    return Value(value);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ParseLabel(bool soft)
{
    const int calling = CursorIndex();
    CpxObj& caller = m_functions->Current();
    const char16_t* text = Text();
    int referred = 0;
    if (text[m_pos] == u'%') {
        referred = text[m_pos + 1] & 0xFF;
        if (text[m_pos + 1] == 0 || referred == 0 || referred >= m_functions->Count()) {
            if (text[m_pos + 1] != 0)
                m_pos += 2;
            FailSoftly(kEvalUnknownLabel, soft); // a reference naming no entry of this list
            return Value{};
        }
        m_pos += 2;
    } else {
        // A parameter of the calling entry shadows any label.
        if (caller.Params() && !caller.Params()->m_texts.empty()) {
            int close = m_pos;
            while (text[close] != 0 && text[close] != u']')
                ++close;
            if (text[close] == u']') {
                const std::u16string_view name(text + m_pos, static_cast<size_t>(close - m_pos + 1));
                const std::vector<RVPStr>& names = caller.Params()->m_texts;
                for (size_t i = 0; i < names.size(); ++i) {
                    if (!SameUnits(names[i].View(), name))
                        continue;
                    m_pos = close + 1;
                    if (i >= caller.Params()->m_values.size()) {
                        FailSoftly(kEvalArgumentCount, soft); // a parameter the last call gave no value
                        return Value{};
                    }
                    return FromCpx(caller.Params()->m_values[i]);
                }
            }
        }
        const int start = m_pos;
        referred = FindLabel(text, m_pos);
        if (referred == 0) {
            FailSoftly(kEvalUnknownLabel, soft);
            return Value{};
        }
        if (!m_keepText && referred < 256)
            Rewrite(start, m_pos, u'%', referred);
    }
    if (referred == calling) {
        FailSoftlyAt(kEvalRecursion, 0, calling, soft);
        return Value{};
    }

    const size_t argumentsFrom = m_callArguments.size();
    const DropArgumentsAtEnd drop{m_callArguments, argumentsFrom};
    const bool withArguments = ParseArguments(soft);
    if (m_softFailed)
        return Value{};
    GotoEntry(referred);
    CpxObj& target = m_functions->Current();
    if (withArguments &&
        GiveArguments(target, m_callArguments.data() + argumentsFrom, m_callArguments.size() - argumentsFrom)) {
        FailSoftlyAt(kEvalArgumentCount, m_pos, calling, soft);
        return Value{};
    }
    const Value v = ReferredValue(target, [&] {
        CountStep(calling, soft);
        if (m_softFailed)
            return Value{};
        const int savedPos = m_pos;
        const int savedBracket = m_bracket;
        m_pos = 0;
        m_bracket = 0;
        m_entry = &target;
        const Value read = ParseExpression(soft);
        if (m_softFailed)
            return Value{};
        if (m_bracket != 0 || Text()[m_pos] != 0) {
            FailSoftly(kEvalParenthesis, soft);
            return Value{};
        }
        m_pos = savedPos;
        m_bracket = savedBracket;
        return read;
    });
    if (m_softFailed)
        return Value{}; // the cursor stays on the entry that failed, as after a throw
    return ReturnToCaller(target, caller, calling, v);
}

template <typename T>
bool ParserBaseObj<T>::ParseArguments(bool soft)
{
    SkipBlanks();
    if (Text()[m_pos] != u'(')
        return false;
    const int remembered = m_bracket;
    ++m_bracket;
    bool first = true;
    for (;;) {
        m_pos += first ? 1 : ListSeparatorLength();
        first = false;
        const Cpx value = ToCpx(ParseExpression(soft));
        if (m_softFailed)
            return false;
        m_callArguments.push_back(value);
        SkipBlanks();
        if (Text()[m_pos] == 0 || m_bracket == remembered || !AtListSeparator(Text(), m_pos))
            break;
    }
    // Unclosed: a reference without arguments; 107 comes at the end.
    return m_bracket == remembered;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::CallRow(int row, bool soft)
{
    if (row < 1 || row > kRowLastFunction) {
        FailSoftly(kEvalUnknownFunction, soft);
        return Value{};
    }
    Value a{};
    int bracketInside = m_bracket;
    if (FunctionArgCount(row) > 0) {
        const int argStart = m_pos;
        const bool hadParen = Text()[m_pos] == u'(';
        const int bracketBefore = m_bracket;
        if (hadParen) {
            ++m_pos;
            ++m_bracket;
            bracketInside = m_bracket;
            a = ParseExpression(soft);
        } else {
            a = ParseFactor(true, soft);
        }
        if (m_softFailed)
            return Value{};
        if (row == kRowS || row == kRowDIFF || row == kRowAVG)
            return Integrate(row, a, argStart, hadParen, bracketBefore, soft);
    }
    return Compute(row, a, bracketInside, soft);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Divide(Value a, Value b, bool soft)
{
    if (IsZeroValue(b)) {
        FailSoftly(kEvalDivisionByZero, soft);
        return Value{};
    }
    return evaldetail::Quotient(a, b);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Pow(Value a, Value b)
{
    if constexpr (kComplex) {
        if (a.imag() == 0.0 && b.imag() == 0.0) {
            double power;
            int n;
            if ((b.real() == 2.0 && RoundedSquare(a.real(), power)) ||
                (b.real() == 3.0 && RoundedCube(a.real(), power)) ||
                (SmallIntegerExponent(b.real(), n) && RoundedIntegerPower(a.real(), n, power)))
                return Value(power, 0.0);
            const double re = a.real();
            const double exponent = b.real();
            return Value(GuardedMathCall([re, exponent] { return std::pow(re, exponent); }), 0.0);
        }
        if (IsZeroValue(a)) {
            // 0^b is 0 only when b has a positive real part; otherwise it has
            // no value, which the final check reports as an overflow.
            if (b.real() > 0.0)
                return Value{};
            return Value(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
        }
        return std::exp(b * std::log(a));
    } else {
        if (b == 2.0) {
            // The square, the most frequent power, without the library call:
            // a * a is the correctly rounded square, as pow gives it.
            const double r = a * a;
            if (std::isinf(r) && std::isfinite(a))
                RecordMathError(MathError::Overflow);
            return r;
        }
        double power;
        int n;
        if ((b == 3.0 && RoundedCube(a, power)) || (SmallIntegerExponent(b, n) && RoundedIntegerPower(a, n, power)))
            return power; // in the normal range: no flag to note
        return GuardedMathCall([a, b] { return std::pow(a, b); });
    }
}

template class ParserBaseObj<double>;
template class ParserBaseObj<Cpx>;
