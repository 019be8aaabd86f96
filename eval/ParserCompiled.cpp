// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation through the compiled form of the entry texts (EntryCompiler):
// each node does what the reading evaluator does at that point of the text,
// in the same order, and fails with the same code, position and entry.
//
// The roads of one evaluation, from ParserBaseObj::Evaluate to its result
// (all give the same values, codes, positions, flags and texts):
// 1. Again (RunAgain, in ParserBaseObj.cpp): where the evaluation before
//    ran the same entry in the same mode and nothing changed since
//    (FormToRunAgain: no string changed since it began, the list's layout,
//    the cursor and the form as they were, and the form either calls no
//    entry and keeps no history (CompiledEntry::m_runsAgain) or has a quiet
//    program whose calls still hold), its program runs at once, without the
//    checks below. Once those checks held in full (CheckFormToRunAgain),
//    later points look only at what can have moved since (m_quickForm: the
//    list's layout, the cursor, the mode, the string versions, and of a
//    quiet program's calls the parameter lists, QuietCallsStillHold, or for
//    a point of one that runs straight through after its run, where
//    the calls' ends are made, EndQuietCallsAfterRun); an evaluation that
//    goes any other way drops that note. The programs of this road open no
//    level and read no text, so a point sets only what its program reads
//    (x, y, the helper value, the entry) and what it leaves (RunAgain, or
//    the program loop's point instance below). A point that would fail,
//    give no number or restart the reading (a branch still to be
//    rewritten) shows nothing and takes road 2 from the x, y and helper
//    value it kept (RetryInFull); after a restart the form waits for its
//    next build.
//    EvaluateRun and EvaluateRunOf take this road for every point after
//    the first, under one floating-point guard (EvaluateAgain). Where the
//    real evaluator's program shows nothing but its values
//    (CompiledEntry::m_runsInBatches, BatchProgram.cpp), they compute the
//    points in batches of 64, each op for all of them at once, a branch
//    taken where all points of the batch take it; a batch that would not
//    run clean is made point by point, and each batch's last point runs once
//    more on its own, so that the entries stand as it leaves them. A point
//    of Evaluate inside a HeldFpuGuard of its caller (a loop over the
//    points of one line) opens no guard of its own, so it never looks at
//    the control register; without one it opens an FpuGuard. Evaluate
//    itself only tests, with loads and compares, that the quick checks of
//    the point before stand (m_quickForm, QuickChecksStand) and that no
//    used entries are asked, and jumps: a form without a quiet program
//    whose values fit the loop's own stack to RunPointInLoop, where the
//    program loop's point instance (RunProgram, kPoint) sets the point up
//    and hands its value over in its own frame; so does a point of a
//    quiet program that runs straight through and fits that stack, whose
//    instance (kQuiet) also ends its calls there (EndQuietCallsAfterRun);
//    every other form (other quiet programs, or values beyond that stack)
//    to RunPointAgain; everything else goes through EvaluateChecking.
// 2. The checks: the strings' versions (NoteStringChanges), separators and
//    labels (DropFormsOfOtherNames), the list's layout (NoteListLayout),
//    then the entry's form (CompiledForOutermost, built or rebuilt by
//    BuildCompiled when its text, the list or the literal table moved, or
//    for its callees (ParserObj::CalleesMoved): a call it made as a Label
//    op can be written out now (CompiledEntry::m_awaitsCallees), or a form
//    it wrote out was built again since).
// 3. The quiet program (CompiledEntry::m_quiet, QuietProgram.cpp): where
//    the form has one, it is not paused after a failure and the last calls
//    of its entries still hold (QuietCallsHold), it runs with the calls
//    written out on the caller's values (a body's one argument where it
//    lies, or in the run's argument register where the body reads it more
//    than once); EndQuietCalls then leaves what the calls leave. A
//    failure or a decline shows nothing: road 4 follows.
// 4. The compiled program (RunProgram below), the calls of other entries
//    made on frames of its loop or written out (InlineCall); a text still
//    to be rewritten throws RestartReading, and road 5 follows.
// 5. Reading the text (ParseExpression, ParserBaseObj.cpp), which rewrites
//    it unless the text is kept; also where no form serves (SetCompiled
//    false, an unusable form, levels beyond its limits).
#include "eval/ComplexSquareRoot.h"
#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/ParserBaseObj.h"
#include "eval/RoundedPower.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

// Values are read from the program's stack part by part: a complex value
// written there as two parts (most operations produce it so) and read back
// whole would wait for both writes (a store-forwarding stall).
inline double Load(const double* slot)
{
    return *slot;
}
inline std::complex<double> Load(const std::complex<double>* slot)
{
    const double* parts = reinterpret_cast<const double*>(slot); // allowed for std::complex
    double re = parts[0];
    double im = parts[1];
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE2_MATH__))
    asm("" : "+x"(re), "+x"(im)); // keeps the compiler from joining the reads
#endif
    return {re, im};
}

// The values of a call's arguments, from the program's stack to the
// target's argument list.
// Most calls give one: that one without the loop's set-up.
inline void CopyArguments(Cpx* slot, const double* arguments, size_t count)
{
    if (count == 1) {
        slot->m_re = Load(arguments);
        slot->m_im = 0.0;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        slot[i].m_re = Load(arguments + i);
        slot[i].m_im = 0.0;
    }
}
inline void CopyArguments(Cpx* slot, const std::complex<double>* arguments, size_t count)
{
    if (count == 1) {
        const std::complex<double> a = Load(arguments);
        slot->m_re = a.real();
        slot->m_im = a.imag();
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const std::complex<double> a = Load(arguments + i);
        slot[i].m_re = a.real();
        slot[i].m_im = a.imag();
    }
}

} // namespace

template <typename T>
void ParserBaseObj<T>::RaiseMathErrorAt(int position)
{
    if (RecordedMathError() == MathError::None)
        return;
    m_pos = position;
    RaiseMathError();
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::EvaluateEntry(CpxObj& entry, int index, int depth, int factorDepth)
{
    const int savedDepth = m_depth;
    const int savedFactorDepth = m_factorDepth;
    const int savedBracket = m_bracket;
    m_depth = depth;
    m_factorDepth = factorDepth;
    m_entry = &entry;
    Value v;
    CompiledEntry* compiled = m_compile ? CompiledFor(index, entry, m_keepText, kComplex) : nullptr;
    if (compiled && FitsLevels(*compiled, entry, depth, factorDepth)) {
        v = RunEntry(*compiled, depth, factorDepth);
    } else {
        m_pos = 0;
        m_bracket = 0;
        v = ParseExpression();
    }
    if (m_bracket != 0 || Text()[m_pos] != 0)
        Fail(kEvalParenthesis);
    m_depth = savedDepth;
    m_factorDepth = savedFactorDepth;
    m_bracket = savedBracket;
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunEntry(CompiledEntry& compiled, int depth, int factorDepth)
{
    const int runDepth = m_runDepth;
    const int runFactorDepth = m_runFactorDepth;
    m_runDepth = depth;
    m_runFactorDepth = factorDepth;
    Value v;
    try {
        const ScopedCount running(compiled.m_running); // never rebuilt while it runs
        v = Run(compiled);
    } catch (const RestartReading&) {
        // Nothing the program did before shows: the text is read instead.
        m_runDepth = runDepth;
        m_runFactorDepth = runFactorDepth;
        m_depth = depth;
        m_factorDepth = factorDepth;
        m_pos = 0;
        m_bracket = 0;
        return ParseExpression();
    }
    m_runDepth = runDepth;
    m_runFactorDepth = runFactorDepth;
    m_pos = compiled.m_endPos;
    m_bracket = compiled.m_endBracket;
    return v;
}

template <typename T>
void ParserBaseObj<T>::RecordArgumentsChecked(ArgumentsChecked& checked, const CpxObj& target) const
{
    checked.m_evaluation = m_epoch;
    checked.m_splitGeneration = m_splitGeneration;
    checked.m_paramVersion = target.ParamText().Version();
    checked.m_closed = m_splitClosed;
    checked.m_textVersions.clear();
    for (const RVPStr& text : target.Params()->m_texts)
        checked.m_textVersions.push_back(text.Version());
}

template <typename T>
bool ParserBaseObj<T>::ArgumentsStillChecked(const ArgumentsChecked& checked, const CpxObj& target) const
{
    if (checked.m_evaluation == m_epoch)
        return true;
    const ParamsObj* params = target.Params();
    if (!params || checked.m_splitGeneration != m_splitGeneration || !m_splitValid ||
        checked.m_paramVersion != target.ParamText().Version())
        return false;
    const size_t count = params->m_texts.size();
    if (count != checked.m_textVersions.size())
        return false;
    const RVPStr* texts = params->m_texts.data();
    const uint64_t* versions = checked.m_textVersions.data();
    for (size_t i = 0; i < count; ++i)
        if (texts[i].Version() != versions[i])
            return false;
    return true;
}

template <typename T>
inline void ParserBaseObj<T>::GiveCallArguments(CpxObj& target, const CompiledNode& n, const Value* arguments,
                                                int calling)
{
    // The values go straight from the program's stack to the target. The
    // short way of ArgumentSlots where an earlier call found the target's
    // parameter texts the split of its parameter text and nothing has undone
    // that since; the rest in CheckCallArguments.
    const size_t index = static_cast<size_t>(n.m_row);
    if (index >= m_argumentsChecked.size()) {
        CheckCallArguments(target, n, arguments, calling);
        return;
    }
    ArgumentsChecked& checked = m_argumentsChecked[index];
    if (checked.m_evaluation != m_epoch) {
        if (!ArgumentsStillChecked(checked, target)) {
            CheckCallArguments(target, n, arguments, calling);
            return;
        }
        checked.m_evaluation = m_epoch;
    }
    const size_t count = n.m_args.size();
    target.m_flags &= ~CpxObj::FlagValueCurrent;
    ParamsObj& params = *target.Params();
    params.m_values.resize(count);
    CopyArguments(params.m_values.data(), arguments, count);
    if (checked.m_closed && params.m_texts.size() != count)
        FailAt(kEvalArgumentCount, n.m_pos2, calling);
}

template <typename T>
void ParserBaseObj<T>::CheckCallArguments(CpxObj& target, const CompiledNode& n, const Value* arguments, int calling)
{
    // Called where no check holds (ArgumentsStillChecked): the split held
    // already, or ArgumentSlots.
    const size_t count = n.m_args.size();
    const size_t index = static_cast<size_t>(n.m_row);
    if (index >= m_argumentsChecked.size())
        m_argumentsChecked.resize(index + 1);
    ArgumentsChecked& checked = m_argumentsChecked[index];
    ParamsObj* params = target.Params();
    std::vector<Cpx>* slots;
    bool countDiffers = false;
    if (params && m_splitValid && SameUnits(m_splitText, target.ParamText().View()) &&
        params->m_texts.size() == m_splitNames.size() &&
        std::equal(m_splitNames.begin(), m_splitNames.end(), params->m_texts.begin(),
                   [](const RVPStr& a, const RVPStr& b) { return SameUnits(a.View(), b.View()); })) {
        target.m_flags &= ~CpxObj::FlagValueCurrent;
        params->m_values.resize(count);
        RecordArgumentsChecked(checked, target);
        countDiffers = checked.m_closed && params->m_texts.size() != count;
        slots = &params->m_values;
    } else {
        slots = &ArgumentSlots(target, count, countDiffers);
        RecordArgumentsChecked(checked, target);
    }
    CopyArguments(slots->data(), arguments, count);
    if (countDiffers)
        FailAt(kEvalArgumentCount, n.m_pos2, calling);
}

template <typename T>
inline typename ParserBaseObj<T>::Value ParserBaseObj<T>::EndCall(CpxObj& target, CpxObj& caller, int calling,
                                                                  const CompiledNode& n, Value v)
{
    m_pos = n.m_pos2;
    target.m_flags |= CpxObj::FlagValueCurrent;
    target.m_value = ToCpx(v);
    return ReturnToCaller(target, caller, calling, v);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunCalled(CompiledEntry& compiled, CpxObj& entry, int depth,
                                                             int factorDepth)
{
    // What EvaluateEntry leaves behind for such a form: the entry read, the
    // position at its end; the levels and the bracket count as they were.
    const int runDepth = m_runDepth;
    const int runFactorDepth = m_runFactorDepth;
    m_runDepth = depth;
    m_runFactorDepth = factorDepth;
    m_entry = &entry;
    Value v;
    {
        const ScopedCount running(compiled.m_running);
        v = Run(compiled);
    }
    m_runDepth = runDepth;
    m_runFactorDepth = runFactorDepth;
    m_pos = compiled.m_endPos;
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunLarge(const CompiledEntry& compiled, int start)
{
    const int capacity = compiled.m_stackSize + 1; // and the slot below the first value
    std::vector<Value> stack(static_cast<size_t>(capacity));
    if (!compiled.m_callsEntries)
        return RunProgram<false>(compiled, start, stack.data(), capacity, nullptr);
    CallFrames frames;
    return RunProgram<true>(compiled, start, stack.data(), capacity, &frames);
}

template <typename T>
[[gnu::always_inline]] inline const ProgramOp* ParserBaseObj<T>::ElseOf(const ProgramOp* program, const ProgramOp& op)
{
    if (op.m_b < 0) {
        m_pos = op.m_c;
        Fail(kEvalValueInvalid);
    }
    return program + op.m_b - 1; // the loop steps on to it
}

namespace {

// The power of a whole exponent (from the op's power function, see
// RoundedPowerFunction) in out where RoundedIntegerPower gives it; kN: the
// exponent, whose steps are written out here where the processor has the
// fused multiply-add (a call of the function costs more than they do), 0
// for a call of the function whatever the exponent.
template <int kN>
[[gnu::always_inline]] inline bool WholePower(double a, const ProgramOp& op, double& out)
{
#ifdef KV_POWER_FMA_AT_RUN_TIME
    if constexpr (kN != 0) {
        if (__builtin_cpu_supports("fma")) {
            const powerdetail::Fused power = powerdetail::FusedRoundedIntegerPowerOf<kN>(a);
            out = power.value;
            return power.served;
        }
    }
#endif
    out = op.m_function(a); // NaN where it declines
    return out == out;
}

} // namespace

template <typename T>
template <bool kSquare>
[[gnu::always_inline]] inline typename ParserBaseObj<T>::Value ParserBaseObj<T>::SmallPower(Value a,
                                                                                            const ProgramOp& op)
{
    // What Pow gives for these exponents wherever it needs neither the
    // library nor an error record; Pow itself for the rest. Nothing is
    // recorded before a power (every record is raised where it arose), so
    // the inline cases raise nothing.
    double re;
    double im;
    SplitParts(a, re, im);
    double power;
    bool done;
    if constexpr (kComplex && kSquare) {
        done = im == 0.0 && RoundedSquare(re, power);
    } else if constexpr (kSquare) {
        power = re * re;
        done = std::isfinite(power);
    } else {
        done = (!kComplex || im == 0.0) && WholePower<3>(re, op, power);
    }
    if (done) [[likely]]
        return Value(power);
    if (im == 0.0 && (kComplex || !kSquare))
        return Value(WholePowerOfReal(re, op));
    const Value v = Pow(a, Value(op.m_value));
    RaiseMathErrorAt(op.m_a);
    return v;
}

template <typename T>
[[gnu::noinline]] double ParserBaseObj<T>::WholePowerOfReal(double re, const ProgramOp& op)
{
    // A real base whose power of a whole exponent was declined, as Pow
    // would decline it (the same tests): straight to the library's pow,
    // which raises no flag where the base lies within the limits.
    const double exponent = op.m_value;
    if (IntegerPowerRaisesNothing(re, static_cast<int>(exponent)))
        return powerdetail::LibraryPow(re, exponent);
    const double v = GuardedMathCall([re, exponent] { return std::pow(re, exponent); });
    RaiseMathErrorAt(op.m_a);
    return v;
}

// Out of line: written into each of the program loop's instances, it
// costs the ops around it registers (a held point of untuned_poly 3
// instructions more).
template <typename T>
[[gnu::noinline]] typename ParserBaseObj<T>::Value ParserBaseObj<T>::ConstantPower(Value a, const ProgramOp& op)
{
    // A real base to a small whole exponent (m_sub, see ProgramOp) where it
    // needs no library call; Pow for the rest.
    if (op.m_sub != 0) {
        double re;
        double im;
        SplitParts(a, re, im);
        if (im == 0.0) {
            // The fourth power, the one typed most, written out.
            double power;
            const bool fourth = op.m_sub == 4 + ProgramOp::kExponentBias;
            if (fourth ? WholePower<4>(re, op, power) : WholePower<0>(re, op, power)) [[likely]]
                return Value(power);
            if (op.m_value != 2.0)
                return Value(WholePowerOfReal(re, op));
        }
    }
    const Value v = Pow(a, Value(op.m_value));
    RaiseMathErrorAt(op.m_a);
    return v;
}

template <typename T>
template <bool kFrames>
[[gnu::always_inline]] inline const CompiledEntry*
ParserBaseObj<T>::RunLabelOp(CallFrames* frames, const CompiledEntry* form, const ProgramOp* op, Value* top,
                             Value* stackEnd)
{
    const CompiledNode& n = form->m_nodes[static_cast<size_t>(op->m_a)];
    const int count = op->m_c;
    const int calling = CursorIndex();
    // A call with arguments (on the stack) or a plain reference of another
    // entry: RunLabel's way, step by step; the rest (no entry, the entry
    // itself, and all in a program that refers to no other entry) through
    // RunLabel.
    if (!kFrames || n.m_row == 0 || n.m_row == calling || (count == 0 && n.m_hasArgs)) {
        top[1] = RunLabel(*form, n, top + 1);
        return nullptr;
    }
    CpxObj& caller = *m_entry;
    m_pos = n.m_pos2;
    GotoEntry(n.m_row);
    CpxObj& target = m_functions->Current();
    if (count > 0) {
        GiveCallArguments(target, n, top + 1, calling);
    } else if (!m_inIntegration && (target.m_flags & CpxObj::FlagValueCurrent)) {
        const Value v = FromCpx(target.m_value);
        top[1] = ReturnToCaller(target, caller, calling, v);
        return nullptr;
    }
    if (m_steps < m_stepBudget)
        ++m_steps;
    else
        CountStep(calling);
    const int depth = m_runDepth + n.m_depth;
    const int factorDepth = m_runFactorDepth + n.m_factorDepth;
    CompiledEntry* called = m_compile ? CompiledFor(n.m_row, target, m_keepText, kComplex) : nullptr;
    const bool through = called && RunsThrough(*called, target, depth, factorDepth);
    if (through && frames->count < CallFrames::kMaxFrames && called->m_stackSize < stackEnd - top) {
        // RunCalled, with the called program run in the loop: it begins
        // right above the caller's values.
        frames->items[frames->count++] = {op,      form,    &n,         called,          &caller,
                                          &target, calling, m_runDepth, m_runFactorDepth};
        ++called->m_running;
        m_runDepth = depth;
        m_runFactorDepth = factorDepth;
        m_entry = &target;
        return called;
    }
    const Value v =
        through ? RunCalled(*called, target, depth, factorDepth) : EvaluateEntry(target, n.m_row, depth, factorDepth);
    top[1] = EndCall(target, caller, calling, n, v);
    return nullptr;
}

template <typename T>
bool ParserBaseObj<T>::BeginInlineCall(const CompiledEntry& form, typename CompiledEntry::InlineTarget& held,
                                       const ProgramOp& op, const Value* arguments)
{
    const CompiledNode& n = form.m_nodes[static_cast<size_t>(op.m_a)];
    const int calling = CursorIndex();
    if (calling != held.m_calling)
        return false;
    // As RunLabelOp, up to the called form.
    CpxObj& caller = *m_entry;
    const FunctionArrObj::Position callerAt = m_functions->Tell();
    m_pos = n.m_pos2;
    GotoEntry(n.m_row);
    CpxObj& target = m_functions->Current();
    GiveCallArguments(target, n, arguments, calling);
    // The program written out is the called form's as it stands, and its
    // parameters are the texts this call gave.
    const CompiledEntry* called = m_compile ? CompiledFor(n.m_row, target, m_keepText, kComplex) : nullptr;
    ParamsObj* params = target.Params();
    const FunctionArrObj::Position targetAt = m_functions->Tell();
    // The call goes on deferred (the arguments are given again at its end,
    // to the same effect), or is made again from the start the Label op's
    // way: what was done so far it does once more, to the same effect.
    m_functions->Restore(callerAt);
    if (!called || called != held.m_form || called->m_build != held.m_build || !params ||
        !std::equal(params->m_texts.begin(), params->m_texts.end(), held.m_names.begin(), held.m_names.end(),
                    [](const RVPStr& a, const std::u16string& b) { return SameUnits(a.View(), b); }))
        return false;
    held.m_holds = true;
    held.m_heldEpoch = m_epoch;
    held.m_layout = m_functions->Layout();
    held.m_target = &target;
    held.m_targetAt = targetAt;
    held.m_caller = &caller;
    held.m_callerAt = callerAt;
    held.m_textVersion = target.m_expression.Version();
    held.m_paramVersion = target.ParamText().Version();
    held.m_params = params;
    held.m_textVersions.clear();
    for (const RVPStr& text : params->m_texts)
        held.m_textVersions.push_back(text.Version());
    held.m_literalsFull = m_literalCounter >= 255;
    return true;
}

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::GiveCheckedArguments(CpxObj& target, const Value* arguments,
                                                                          size_t count)
{
    target.m_flags &= ~CpxObj::FlagValueCurrent;
    std::vector<Cpx>& values = target.Params()->m_values;
    if (values.size() != count)
        values.resize(count);
    CopyArguments(values.data(), arguments, count);
}

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::EndInlineCall(CpxObj& target, CpxObj& caller, Value v)
{
    target.m_flags |= CpxObj::FlagValueCurrent;
    target.m_value = ToCpx(v);
    const int inherited = target.m_flags & (CpxObj::FlagDependsOnVariables | CpxObj::FlagLineChanged);
    if (inherited & CpxObj::FlagDependsOnVariables)
        MarkDependsOnVariables(caller);
    caller.m_flags |= inherited;
    m_entry = &caller;
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::TargetStillHeld(typename CompiledEntry::InlineTarget& held)
{
    if (held.m_heldEpoch == m_epoch && m_functions->Index() == held.m_calling)
        return true; // checked in this evaluation
    if (!InlineTargetHolds(held))
        return false;
    held.m_heldEpoch = m_epoch;
    return true;
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::HoldInlineTarget(const CompiledEntry& form,
                                                                      typename CompiledEntry::InlineTarget& held,
                                                                      const ProgramOp& op, const Value* arguments)
{
    return TargetStillHeld(held) || BeginInlineCall(form, held, op, arguments);
}

template <typename T>
inline void ParserBaseObj<T>::BeginInlineCallHere(const typename CompiledEntry::InlineTarget& held,
                                                  const Value* arguments, int count)
{
    CpxObj& target = *held.m_target;
    m_functions->Restore(held.m_targetAt);
    GiveCheckedArguments(target, arguments, static_cast<size_t>(count));
    m_entry = &target;
    CountStep(held.m_calling);
}

template <typename T>
[[gnu::noinline]] bool ParserBaseObj<T>::QuietTargetHolds(typename CompiledEntry::InlineTarget& held)
{
    return TargetStillHeld(held);
}

template <typename T>
[[gnu::always_inline]] inline typename ParserBaseObj<T>::Value ParserBaseObj<T>::EndFrame(CallFrames& frames, Value v)
{
    // The called entry's value is left where the caller's call puts it.
    const typename CallFrames::Frame& frame = frames.items[--frames.count];
    --frame.called->m_running;
    m_runDepth = frame.runDepth;
    m_runFactorDepth = frame.runFactorDepth;
    return EndCall(*frame.target, *frame.caller, frame.calling, *frame.node, v);
}

template <typename T>
template <bool kFrames, bool kPoint, bool kQuiet>
std::conditional_t<kPoint, int, typename ParserBaseObj<T>::Value>
ParserBaseObj<T>::RunProgram(const CompiledEntry& compiled, int start, Value* stack, int capacity, CallFrames* frames)
{
    static_assert(!(kFrames && kPoint), "the quick way's programs call no entry");
    static_assert(kPoint || !kQuiet, "only a point ends quiet calls");
    // Calls of entries whose form runs through are run on the same stack,
    // above the caller's values, without a call of Run: a frame keeps
    // where the caller goes on.
    // The value on top stays in a register (tos); the slot top points at
    // holds it only where an op needs the whole stack in memory (a call
    // reads its arguments there): such an op writes it (KV_FLUSH) and reads
    // the top back when done (KV_RELOAD). Slot 0 lies below the first value,
    // so a push has somewhere to put the register while the stack is empty.
    // A point of the quick way (kPoint) runs on a stack in this frame, raw
    // storage as Run's (every slot is written before it is read).
    alignas(Value) std::byte local[kPoint ? kLocalStack * sizeof(Value) : 1];
    if constexpr (kPoint) {
        stack = reinterpret_cast<Value*>(local);
        capacity = kLocalStack;
        m_steps = 0;
        BeginPointAgain(*m_quickForm); // the form compiled is
        if constexpr (kQuiet)
            if (compiled.m_quietOneArgument) [[likely]]
                FindQuietEnd(compiled);
    }
    Value* const stackEnd = stack + capacity;
    Value* top = stack;
    Value tos{};
    const CompiledEntry* form = &compiled; // the form whose program runs
    // A quiet point runs its program in the order made for it.
    const ProgramOp* program = kQuiet ? compiled.m_pointProgram.data() : compiled.m_program.data();
    const ProgramOp* op = kPoint ? program : program + start;
    CpxObj* inlineCaller = nullptr; // of the written-out call under way (no other can begin inside it)
    // Each op jumps straight to the next one's code where the compiler can
    // (a jump per op predicts far better than the one of a switch); the
    // switch in a loop elsewhere. The table follows the order of the codes
    // (ProgramOp::Code) exactly.
#define KV_FLUSH() (*top = tos)
#define KV_RELOAD() (tos = Load(top))
#define KV_PUSH(value)                                                                                                 \
    do {                                                                                                               \
        const Value pushed = (value);                                                                                  \
        *top = tos;                                                                                                    \
        ++top;                                                                                                         \
        tos = pushed;                                                                                                  \
    } while (false)
#if defined(__GNUC__)
#define KV_CASE(code) op_##code:
#define KV_FALLTHROUGH (void)0
#define KV_NEXT()                                                                                                      \
    do {                                                                                                               \
        ++op;                                                                                                          \
        goto* kTargets[op->m_code];                                                                                    \
    } while (false)
    // The ops joined for a quiet point's program: only the real quiet
    // instance has them (in the others they would be code never run).
    constexpr bool kJoined = kQuiet && !kComplex;
    static const void* const kTargets[] = {&&op_Constant,
                                           &&op_Variable,
                                           &&op_Negate,
                                           &&op_ZeroPlus,
                                           &&op_ZeroMinus,
                                           &&op_Add,
                                           &&op_Subtract,
                                           &&op_Multiply,
                                           &&op_AddConstant,
                                           &&op_SubtractConstant,
                                           &&op_MultiplyConstant,
                                           &&op_ConstantMultiply,
                                           &&op_Divide,
                                           &&op_Compare,
                                           &&op_Power,
                                           &&op_PowerConstant,
                                           &&op_Square,
                                           &&op_Cube,
                                           &&op_Parallel,
                                           &&op_Call,
                                           &&op_Row,
                                           &&op_RowTwo,
                                           &&op_If,
                                           &&op_Jump,
                                           &&op_RaiseAt,
                                           &&op_Label,
                                           &&op_Restart,
                                           &&op_VariableX,
                                           &&op_IfCompare,
                                           &&op_IfCompareConstant,
                                           &&op_SquareX,
                                           &&op_CubeX,
                                           &&op_AddX,
                                           &&op_SubtractX,
                                           &&op_MultiplyX,
                                           &&op_Integrate,
                                           &&op_Cpa,
                                           &&op_Val,
                                           &&op_Parameter,
                                           &&op_DivideConstant,
                                           &&op_ConstantDivide,
                                           &&op_InlineCall,
                                           &&op_InlineReturn,
                                           &&op_ParameterAt,
                                           &&op_InlineCallMoving,
                                           &&op_InlineReturnMoving,
                                           &&op_Record,
                                           &&op_QuietReturn,
                                           &&op_QuietHold,
                                           &&op_QuietVariable,
                                           &&op_ZeroPlusX,
                                           &&op_ZeroMinusX,
                                           &&op_IfCompareXConstant,
                                           &&op_SquareRoot,
                                           &&op_AddConstantRecord,
                                           &&op_KeepArgument,
                                           &&op_RecordArgument,
                                           &&op_TakeArgument,
                                           &&op_Argument,
                                           &&op_SquareArgument,
                                           &&op_CubeArgument,
                                           &&op_AddArgument,
                                           &&op_SubtractArgument,
                                           &&op_MultiplyArgument,
                                           &&op_ZeroPlusArgument,
                                           &&op_ZeroMinusArgument,
                                           &&op_ConstantMultiplyArgument,
                                           &&op_IfCompareArgumentConstant,
                                           &&op_AddZeroPlus,
                                           &&op_SubtractZeroPlus,
                                           &&op_TermX,
                                           &&op_AddTermX,
                                           &&op_SubtractTermX,
                                           &&op_TermSquareX,
                                           &&op_AddTermSquareX,
                                           &&op_SubtractTermSquareX,
                                           &&op_TermCubeX,
                                           &&op_AddTermCubeX,
                                           &&op_SubtractTermCubeX,
                                           &&op_TermPowerX,
                                           &&op_AddTermPowerX,
                                           &&op_SubtractTermPowerX,
                                           &&op_AddTermArgument,
                                           &&op_SubtractTermArgument,
                                           &&op_AddTermArgumentZeroPlus,
                                           &&op_SubtractTermArgumentZeroPlus,
                                           &&op_KeepZeroPlusX,
                                           &&op_RecordZeroPlusX,
                                           kJoined ? &&op_CallX : &&op_End,
                                           kJoined ? &&op_CallArgument : &&op_End,
                                           kJoined ? &&op_KeepZeroPlusXIfCompare : &&op_End,
                                           kJoined ? &&op_RecordZeroPlusXIfCompare : &&op_End,
                                           &&op_End};
    static_assert(std::size(kTargets) == ProgramOp::End + 1);
    goto* kTargets[op->m_code];
    {
        {
#else
#define KV_CASE(code) case ProgramOp::code:
#define KV_FALLTHROUGH [[fallthrough]]
#define KV_NEXT() continue
    for (;; ++op) {
        switch (op->m_code) {
#endif
            KV_CASE(Constant)
            KV_PUSH(Value(op->m_value));
            KV_NEXT();
            KV_CASE(QuietVariable)
            // Flag 4 goes to the entry called at the end: where the
            // program branches, for the calls that read a variable.
            if (op->m_b > 0)
                m_quietRead |= 1u << (op->m_b - 1);
            goto push_variable;
            KV_CASE(Variable)
            MarkReadingVariable();
        push_variable:
            switch (op->m_sub) {
            case kRowW:
                KV_PUSH(Value(2.0 * std::numbers::pi * m_x));
                break;
            case kRowY:
                KV_PUSH(m_y);
                break;
            case kRowHI:
                KV_PUSH(Value(m_helper));
                break;
            default:
                KV_PUSH(Value(m_x));
                break;
            }
            KV_NEXT();
            KV_CASE(Negate)
            tos = -tos;
            KV_NEXT();
            KV_CASE(ZeroPlus)
            tos = Value{} + tos;
            KV_NEXT();
            KV_CASE(ZeroMinus)
            tos = Value{} - tos;
            KV_NEXT();
            KV_CASE(ZeroPlusX)
            MarkReadingVariable();
            KV_PUSH(Value{} + Value(m_x));
            KV_NEXT();
            KV_CASE(ZeroMinusX)
            MarkReadingVariable();
            KV_PUSH(Value{} - Value(m_x));
            KV_NEXT();
            KV_CASE(Add)
            tos = Load(--top) + tos;
            KV_NEXT();
            KV_CASE(Subtract)
            tos = Load(--top) - tos;
            KV_NEXT();
            KV_CASE(Multiply)
            tos = Load(--top) * tos;
            KV_NEXT();
            KV_CASE(AddZeroPlus)
            tos = Value{} + (Load(--top) + tos);
            KV_NEXT();
            KV_CASE(SubtractZeroPlus)
            tos = Value{} + (Load(--top) - tos);
            KV_NEXT();
            KV_CASE(AddConstant)
            tos = tos + Value(op->m_value);
            KV_NEXT();
            KV_CASE(SubtractConstant)
            tos = tos - Value(op->m_value);
            KV_NEXT();
            KV_CASE(MultiplyConstant)
            tos = tos * Value(op->m_value);
            KV_NEXT();
            KV_CASE(ConstantMultiply)
            tos = Value(op->m_value) * tos;
            KV_NEXT();
            KV_CASE(Divide)
            if (evaldetail::IsZeroValue(tos)) {
                m_pos = op->m_a;
                Fail(kEvalDivisionByZero);
            }
            tos = evaldetail::Quotient(Load(--top), tos);
            KV_NEXT();
            KV_CASE(DivideConstant)
            tos = evaldetail::Quotient(tos, Value(op->m_value));
            KV_NEXT();
            KV_CASE(ConstantDivide)
            if (evaldetail::IsZeroValue(tos)) {
                m_pos = op->m_a;
                Fail(kEvalDivisionByZero);
            }
            tos = evaldetail::Quotient(Value(op->m_value), tos);
            KV_NEXT();
            KV_CASE(Compare)
            tos = Compare(Load(--top), tos, static_cast<Comparison>(op->m_sub)) ? Value(1.0) : Value(0.0);
            KV_NEXT();
            KV_CASE(Power)
            tos = Pow(Load(--top), tos);
            RaiseMathErrorAt(op->m_a);
            KV_NEXT();
            KV_CASE(PowerConstant)
            tos = ConstantPower(tos, *op);
            KV_NEXT();
            KV_CASE(SquareArgument)
            KV_PUSH(m_argument);
            goto square;
            KV_CASE(SquareX)
            MarkReadingVariable();
            KV_PUSH(Value(m_x));
            KV_FALLTHROUGH;
            KV_CASE(Square)
        square:
            tos = SmallPower<true>(tos, *op);
            KV_NEXT();
            KV_CASE(CubeArgument)
            KV_PUSH(m_argument);
            goto cube;
            KV_CASE(CubeX)
            MarkReadingVariable();
            KV_PUSH(Value(m_x));
            KV_FALLTHROUGH;
            KV_CASE(Cube)
        cube:
            tos = SmallPower<false>(tos, *op);
            KV_NEXT();
            KV_CASE(Parallel)
            {
                const Value a = Load(--top);
                const Value sum = a + tos;
                if (evaldetail::IsZeroValue(sum)) {
                    m_pos = op->m_a;
                    Fail(kEvalOverflow);
                }
                tos = evaldetail::Quotient(a * tos, sum);
                KV_NEXT();
            }
            KV_CASE(SquareRoot)
            if constexpr (!kComplex) {
                // The root of a value not below zero raises no flag: what
                // the library call gives, without it.
                if (tos >= 0.0) {
                    tos = std::sqrt(tos);
                    KV_NEXT();
                }
            }
            KV_FALLTHROUGH;
            KV_CASE(Call)
            {
                double re;
                double im;
                SplitParts(tos, re, im);
                if (im == 0.0) {
                    const auto function = op->m_function;
                    if (re >= op->m_value && re <= op->m_high) [[likely]] {
                        // No flag to look at: nothing to record.
                        tos = Value(function(re));
                        KV_NEXT();
                    }
                    tos = Value(GuardedMathCall([function, re] { return function(re); }));
                } else {
                    m_pos = op->m_a;
                    tos = Compute(op->m_sub, tos, 0);
                }
                RaiseMathErrorAt(op->m_b);
                KV_NEXT();
            }
            KV_CASE(Row)
            m_pos = op->m_a;
            if constexpr (!kComplex) {
                // A real magnitude, what Compute gives for it, without its
                // dispatch (and with nothing to raise).
                if (op->m_c && (op->m_sub == kRowABS || op->m_sub == kRowCAB)) {
                    tos = std::fabs(tos);
                    KV_NEXT();
                }
            }
            if (kComplex && op->m_c && (op->m_sub == kRowSQT || op->m_sub == kRowSQRT)) {
                // What Compute gives for the complex root, without its dispatch.
                if constexpr (kComplex)
                    tos = ComplexSquareRoot(tos);
            } else if (op->m_c) {
                tos = Compute(op->m_sub, tos, 0);
            } else {
                KV_PUSH(Compute(op->m_sub, Value{}, 0));
            }
            RaiseMathErrorAt(op->m_b);
            KV_NEXT();
            KV_CASE(RowTwo)
            m_pos = op->m_a;
            tos = CombineTwo(op->m_sub, Load(--top), tos);
            RaiseMathErrorAt(op->m_b);
            KV_NEXT();
            KV_CASE(If)
            {
                double re;
                double im;
                SplitParts(tos, re, im);
                tos = Load(--top);
                if (im != 0.0) {
                    m_pos = op->m_a;
                    Fail(kEvalValueInvalid);
                }
                if (!(re > 0.0))
                    op = ElseOf(program, *op);
                KV_NEXT();
            }
            KV_CASE(Jump)
            op = program + op->m_a - 1;
            KV_NEXT();
            KV_CASE(RaiseAt)
            RaiseMathErrorAt(op->m_a);
            KV_NEXT();
            KV_CASE(Label)
            {
            // op: a Label op, or the InlineReturn op of a call made as a
            // Label op's.
            call_as_label:
                KV_FLUSH(); // the arguments are read from the stack
                top -= op->m_c;
                if (const CompiledEntry* called = RunLabelOp<kFrames>(frames, form, op, top, stackEnd)) {
                    form = called;
                    program = form->m_program.data();
                    op = program - 1;
                    KV_RELOAD(); // its first push writes the caller's top back
                } else {
                    tos = Load(++top);
                }
                KV_NEXT();
            }
            KV_CASE(Restart)
            throw RestartReading();
            KV_CASE(AddX)
            KV_CASE(SubtractX)
            KV_CASE(MultiplyX)
            {
                MarkReadingVariable();
                const Value x(m_x);
                if (op->m_code == ProgramOp::AddX)
                    tos = tos + x;
                else if (op->m_code == ProgramOp::SubtractX)
                    tos = tos - x;
                else
                    tos = tos * x;
                KV_NEXT();
            }
            KV_CASE(VariableX)
            MarkReadingVariable();
            KV_PUSH(Value(m_x));
            KV_NEXT();
            KV_CASE(IfCompare)
            KV_CASE(IfCompareConstant)
            {
                bool holds;
                if (op->m_code == ProgramOp::IfCompare) {
                    const Value b = tos;
                    const Value a = Load(--top);
                    tos = Load(--top);
                    holds = Compare(a, b, static_cast<Comparison>(op->m_sub));
                } else {
                    holds = Compare(tos, Value(op->m_value), static_cast<Comparison>(op->m_sub));
                    tos = Load(--top);
                }
                if (!holds)
                    op = ElseOf(program, *op);
                KV_NEXT();
            }
            KV_CASE(IfCompareXConstant)
            MarkReadingVariable();
            if (!Compare(Value(m_x), Value(op->m_value), static_cast<Comparison>(op->m_sub)))
                op = ElseOf(program, *op);
            KV_NEXT();
            KV_CASE(Integrate)
            tos = RunIntegral(*form, *op, tos);
            KV_NEXT();
            KV_CASE(Cpa)
            {
                // As the evaluator's CPA computes each step.
                const Value value = Load(--top);
                const Value b = tos;
                const Value sum = value + b;
                if (evaldetail::IsZeroValue(sum)) {
                    m_pos = op->m_a;
                    Fail(kEvalOverflow);
                }
                tos = value * b / sum;
                KV_NEXT();
            }
            KV_CASE(Val)
            tos = RunVal(form->m_nodes[static_cast<size_t>(op->m_a)], tos);
            KV_NEXT();
            KV_CASE(Parameter)
            {
                // The first parameter text of the running entry that is the
                // name gives the value, as RunLabel finds it; any other name
                // is a reference.
                const CompiledNode& n = form->m_nodes[static_cast<size_t>(op->m_a)];
                if (const ParamsObj* params = m_entry->Params()) {
                    const RVPStr* names = params->m_texts.data();
                    const size_t count = params->m_texts.size();
                    for (size_t i = 0; i < count; ++i) {
                        if (!SameUnits(names[i].View(), form->NameOf(n)))
                            continue;
                        m_pos = n.m_pos;
                        if (i >= params->m_values.size())
                            Fail(kEvalArgumentCount);
                        KV_PUSH(FromCpx(params->m_values[i]));
                        KV_NEXT();
                    }
                }
                KV_PUSH(RunLabel(*form, n, nullptr));
                KV_NEXT();
            }
// The written-out call of an InlineCall op: its site, held and arguments;
// where what the last call found does not hold, the call is made as a Label
// op's (the InlineReturn op has its node and count), going on after the
// written-out program.
#define KV_TAKE_INLINE_SITE()                                                                                          \
    KV_FLUSH(); /* the arguments are read from the stack */                                                            \
    const typename CompiledEntry::InlineSite& site = form->m_inlineSites[op->m_sub];                                   \
    typename CompiledEntry::InlineTarget& held = form->m_inlineTargets[site.m_target];                                 \
    const Value* arguments = top - op->m_c + 1;                                                                        \
    if (!HoldInlineTarget(*form, held, *op, arguments)) {                                                              \
        op = program + site.m_return;                                                                                  \
        goto call_as_label;                                                                                            \
    }
            KV_CASE(InlineCall)
            {
                // What a Label op's call does up to running the called
                // program, and that program written out behind this op.
                KV_TAKE_INLINE_SITE();
                // The call's steps with what the last call found.
                m_pos = op->m_b;
                if (m_steps >= m_stepBudget) {
                    // The count fails with the call begun.
                    BeginInlineCallHere(held, arguments, op->m_c);
                    KV_NEXT();
                }
                // The cursor, the arguments and flag 1 wait for its end.
                ++m_steps;
                inlineCaller = m_entry;
                m_deferred.target = held.m_target;
                m_deferred.at = held.m_targetAt;
                m_deferred.arguments = arguments;
                m_deferred.count = static_cast<size_t>(op->m_c);
                m_entry = held.m_target;
                KV_NEXT();
            }
            KV_CASE(InlineCallMoving)
            {
                // InlineCall made step by step: the calls in the body are
                // made from the target.
                KV_TAKE_INLINE_SITE();
                m_pos = op->m_b;
                BeginInlineCallHere(held, arguments, op->m_c);
                KV_NEXT();
            }
            KV_CASE(InlineReturn)
            {
                // EndCall of the written-out call; its arguments go.
                top -= op->m_c;
                CpxObj& target = *m_entry;
                m_deferred.target = nullptr;
                GiveCheckedArguments(target, top, static_cast<size_t>(op->m_c)); // below the value
                m_pos = op->m_b;
                EndInlineCall(target, *inlineCaller, tos);
                KV_NEXT();
            }
            KV_CASE(InlineReturnMoving)
            {
                // From the target back to the entry the call was made from;
                // the arguments were given at the call (and may have been
                // given anew by a call in the body since).
                top -= op->m_c;
                const typename CompiledEntry::InlineTarget& held =
                    form->m_inlineTargets[form->m_inlineSites[op->m_sub].m_target];
                m_functions->Restore(held.m_callerAt);
                m_pos = op->m_b;
                EndInlineCall(*m_entry, *held.m_caller, tos);
                KV_NEXT();
            }
            KV_CASE(Record)
            m_records[op->m_a] = tos;
            KV_NEXT();
            KV_CASE(AddConstantRecord)
            tos = tos + Value(op->m_value);
            m_records[op->m_a] = tos;
            KV_NEXT();
            KV_CASE(RecordArgument)
            m_records[op->m_a] = tos;
            KV_FALLTHROUGH;
            KV_CASE(KeepArgument)
            m_argument = tos;
            KV_NEXT();
            KV_CASE(TakeArgument)
            m_argument = tos;
            tos = Load(--top);
            KV_NEXT();
            KV_CASE(Argument)
            KV_PUSH(m_argument);
            KV_NEXT();
            KV_CASE(AddArgument)
            tos = tos + m_argument;
            KV_NEXT();
            KV_CASE(SubtractArgument)
            tos = tos - m_argument;
            KV_NEXT();
            KV_CASE(MultiplyArgument)
            tos = tos * m_argument;
            KV_NEXT();
            KV_CASE(ZeroPlusArgument)
            KV_PUSH(Value{} + m_argument);
            KV_NEXT();
            KV_CASE(ZeroMinusArgument)
            KV_PUSH(Value{} - m_argument);
            KV_NEXT();
            KV_CASE(ConstantMultiplyArgument)
            KV_PUSH(Value(op->m_value) * m_argument);
            KV_NEXT();
            KV_CASE(IfCompareArgumentConstant)
            if (!Compare(m_argument, Value(op->m_value), static_cast<Comparison>(op->m_sub)))
                op = ElseOf(program, *op);
            KV_NEXT();
            KV_CASE(QuietReturn)
            top -= op->m_c; // the arguments lie from top on, the value in tos
            if (op->m_a >= 0) {
                Value* records = m_records + op->m_a;
                for (int i = 0; i < op->m_c; ++i)
                    records[i] = Load(top + i);
                records[op->m_c] = tos;
            }
            if (op->m_b > 0) {
                m_quietCalled |= 1u << (op->m_b - 1);
                ++m_quietCallsMade;
            }
            KV_NEXT();
            KV_CASE(QuietHold)
            if (!QuietTargetHolds(form->m_loud->m_inlineTargets[static_cast<size_t>(op->m_a)]))
                throw QuietDeclined();
            KV_NEXT();
            // A term of x: its factor times x or a power of x (each as its
            // own op computes it), pushed, added or subtracted.
#define KV_TERM_OPS(kind, power)                                                                                       \
    KV_CASE(Term##kind)                                                                                                \
    MarkReadingVariable();                                                                                             \
    KV_PUSH(Value(op->m_high) * (power));                                                                              \
    KV_NEXT();                                                                                                         \
    KV_CASE(AddTerm##kind)                                                                                             \
    MarkReadingVariable();                                                                                             \
    tos = tos + Value(op->m_high) * (power);                                                                           \
    KV_NEXT();                                                                                                         \
    KV_CASE(SubtractTerm##kind)                                                                                        \
    MarkReadingVariable();                                                                                             \
    tos = tos - Value(op->m_high) * (power);                                                                           \
    KV_NEXT();
            KV_TERM_OPS(X, Value(m_x))
            KV_TERM_OPS(SquareX, SmallPower<true>(Value(m_x), *op))
#undef KV_TERM_OPS
// The longer powers are written out once for the three ops of their kind:
// term pushed, added or subtracted by the op's code.
#define KV_TAKE_TERM(kind, term)                                                                                       \
    if (op->m_code == ProgramOp::Term##kind)                                                                           \
        KV_PUSH(term);                                                                                                 \
    else if (op->m_code == ProgramOp::AddTerm##kind)                                                                   \
        tos = tos + (term);                                                                                            \
    else                                                                                                               \
        tos = tos - (term);                                                                                            \
    KV_NEXT()
            KV_CASE(TermCubeX)
            KV_CASE(AddTermCubeX)
            KV_CASE(SubtractTermCubeX)
            {
                MarkReadingVariable();
                const Value term = Value(op->m_high) * SmallPower<false>(Value(m_x), *op);
                KV_TAKE_TERM(CubeX, term);
            }
            KV_CASE(TermPowerX)
            KV_CASE(AddTermPowerX)
            KV_CASE(SubtractTermPowerX)
            {
                MarkReadingVariable();
                // ConstantPower's usual way written out (ConstantPower
                // itself is a call): the fourth power's steps, the others'
                // function.
                double power;
                const bool usual = op->m_sub == 4 + ProgramOp::kExponentBias ? WholePower<4>(m_x, *op, power)
                                                                             : WholePower<0>(m_x, *op, power);
                const Value term = Value(op->m_high) * (usual ? Value(power) : ConstantPower(Value(m_x), *op));
                KV_TAKE_TERM(PowerX, term);
            }
#undef KV_TAKE_TERM
            // The terms of a body's kept argument (beside the joined ops
            // above in the program's codes, here in the loop's code).
            KV_CASE(AddTermArgument)
            tos = tos + Value(op->m_value) * m_argument;
            KV_NEXT();
            KV_CASE(SubtractTermArgument)
            tos = tos - Value(op->m_value) * m_argument;
            KV_NEXT();
            KV_CASE(AddTermArgumentZeroPlus)
            tos = Value{} + (tos + Value(op->m_value) * m_argument);
            KV_NEXT();
            KV_CASE(SubtractTermArgumentZeroPlus)
            tos = Value{} + (tos - Value(op->m_value) * m_argument);
            KV_NEXT();
            KV_CASE(ParameterAt)
            // The argument on top may not be written to the stack yet (the
            // call of a quiet program writes nothing there).
            m_pos = op->m_a;
            KV_PUSH(op->m_c == 0 ? tos : Load(top - op->m_c));
            KV_NEXT();
            KV_CASE(End)
            {
                if (!kFrames || frames->count == 0)
                    goto ended;
                tos = EndFrame(*frames, tos);
                form = frames->items[frames->count].form;
                program = form->m_program.data();
                op = frames->items[frames->count].op;
                KV_NEXT();
            }
            // The argument of a call that is x, kept (beside the joined ops
            // above in the program's codes, here at the end of the loop's
            // code).
            KV_CASE(KeepZeroPlusX)
            {
                MarkReadingVariable();
                const Value a = Value{} + Value(m_x);
                m_argument = a;
                KV_PUSH(a);
                KV_NEXT();
            }
            KV_CASE(RecordZeroPlusX)
            {
                MarkReadingVariable();
                const Value a = Value{} + Value(m_x);
                m_argument = a;
                m_records[op->m_a] = a;
                KV_PUSH(a);
                KV_NEXT();
            }
            // The joined ops of a quiet point's program, which only the
            // real quiet instance runs (the others have no code for them).
#define KV_CALL_OF(argument)                                                                                           \
    const double re = (argument);                                                                                      \
    const auto function = op->m_function;                                                                              \
    *top = tos;                                                                                                        \
    ++top;                                                                                                             \
    if (re >= op->m_value && re <= op->m_high) [[likely]] {                                                            \
        tos = Value(function(re));                                                                                     \
        KV_NEXT();                                                                                                     \
    }                                                                                                                  \
    tos = Value(GuardedMathCall([function, re] { return function(re); }));                                             \
    RaiseMathErrorAt(op->m_b);                                                                                         \
    KV_NEXT()
#define KV_KEEP_X_IF(record)                                                                                           \
    MarkReadingVariable();                                                                                             \
    const Value a = Value{} + Value(m_x);                                                                              \
    m_argument = a;                                                                                                    \
    record;                                                                                                            \
    if (!Compare(a, Value(op->m_value), static_cast<Comparison>(op->m_sub)))                                           \
        op = ElseOf(program, *op);                                                                                     \
    KV_NEXT()
            KV_CASE(CallX)
            if constexpr (kJoined) {
                MarkReadingVariable();
                KV_CALL_OF(m_x);
            } else {
                __builtin_unreachable();
            }
            KV_CASE(CallArgument)
            if constexpr (kJoined) {
                KV_CALL_OF(m_argument);
            } else {
                __builtin_unreachable();
            }
            KV_CASE(KeepZeroPlusXIfCompare)
            if constexpr (kJoined) {
                KV_KEEP_X_IF((void)0);
            } else {
                __builtin_unreachable();
            }
            KV_CASE(RecordZeroPlusXIfCompare)
            if constexpr (kJoined) {
                KV_KEEP_X_IF(m_records[op->m_a] = a);
            } else {
                __builtin_unreachable();
            }
#undef KV_CALL_OF
#undef KV_KEEP_X_IF
        }
    }
ended:
    if constexpr (kPoint) {
        // The value handed over as RunAgainOf does: nothing of the point
        // shows before it is known to be a number.
        if (!evaldetail::IsFiniteValue(tos)) [[unlikely]]
            return kPointInFull;
        const CompiledEntry& point = *m_quickForm;
        CpxObj& evaluated = *m_quickEntry;
        for (CpxObj* entry : m_variableEntries)
            entry->m_flags &= ~CpxObj::FlagValueCurrent;
        if constexpr (kQuiet) {
            // The program run was its quiet one, which runs straight
            // through: its calls' entries looked at now, where their ends
            // are made, as RunAgainOf does (one call of one argument from
            // the places found where the point began, FindQuietEnd).
            if (!EndQuietCallsOfPoint(*point.m_quiet)) [[unlikely]]
                return kPointInFull;
        }
        m_pos = point.m_endPos; // the bracket count is 0 there, as it was
        const auto flags = evaluated.m_flags | CpxObj::FlagValueCurrent;
        evaluated.m_flags = flags;
        if (Cpx* result = m_pointResult)
            PutValue(*result, tos);
        PutValue(evaluated.m_value, tos);
        return (flags & CpxObj::FlagLineChanged) != 0 ? kPointLineChanged : kPointMade;
    } else {
        return tos;
    }
#undef KV_TAKE_INLINE_SITE
#undef KV_CASE
#undef KV_FALLTHROUGH
#undef KV_NEXT
#undef KV_PUSH
#undef KV_RELOAD
#undef KV_FLUSH
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunLabel(const CompiledEntry& compiled, const CompiledNode& n,
                                                            const Value* arguments)
{
    const int calling = CursorIndex();
    CpxObj& caller = *m_entry;
    m_pos = n.m_pos;
    if (n.m_name >= 0 && caller.Params() && !caller.Params()->m_texts.empty()) {
        const std::vector<RVPStr>& names = caller.Params()->m_texts;
        for (size_t i = 0; i < names.size(); ++i) {
            if (!SameUnits(names[i].View(), compiled.NameOf(n)))
                continue;
            if (i >= caller.Params()->m_values.size())
                Fail(kEvalArgumentCount);
            return FromCpx(caller.Params()->m_values[i]);
        }
    }
    if (n.m_row == 0)
        Fail(kEvalUnknownLabel);
    if (n.m_row == calling)
        FailAt(kEvalRecursion, 0, calling);
    m_pos = n.m_pos;
    GotoEntry(n.m_row);
    CpxObj& target = m_functions->Current();
    if (n.m_hasArgs)
        GiveCallArguments(target, n, arguments, calling);
    (void)compiled;
    Value v;
    if (n.m_hasArgs) {
        // The arguments made the target's value stale: it is computed.
        CountStep(calling);
        const int depth = m_runDepth + n.m_depth;
        const int factorDepth = m_runFactorDepth + n.m_factorDepth;
        CompiledEntry* called = m_compile ? CompiledFor(n.m_row, target, m_keepText, kComplex) : nullptr;
        if (called && RunsThrough(*called, target, depth, factorDepth))
            v = RunCalled(*called, target, depth, factorDepth);
        else
            v = EvaluateEntry(target, n.m_row, depth, factorDepth);
        return EndCall(target, caller, calling, n, v);
    }
    v = ReferredValue(target, [&] {
        CountStep(calling);
        const Value read = EvaluateEntry(target, n.m_row, m_runDepth + n.m_depth, m_runFactorDepth + n.m_factorDepth);
        m_pos = n.m_pos;
        return read;
    });
    return ReturnToCaller(target, caller, calling, v);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunIntegral(const CompiledEntry& compiled, const ProgramOp& op,
                                                               Value a)
{
    // What Integrate does once the first argument is read, with the
    // positions the compiler found: the integrand is skipped at the first
    // point and run as its own program at later ones.
    const CompiledNode& n = compiled.m_nodes[static_cast<size_t>(op.m_a)];
    m_pos = n.m_pos;
    MarkCurrentDependsOnVariables();
    if (m_inIntegration)
        Fail(kEvalNotAllowedHere);
    m_inIntegration = true;
    if (BeginIntegration(a, n.m_hasArgs))
        return n.m_hasArgs ? a : Value{};
    m_pos = n.m_pos2;
    IntegrandSource source;
    source.compiled = &compiled;
    source.start = op.m_b;
    source.endPos = n.m_op;
    return IntegratePasses(op.m_sub, source);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunVal(const CompiledNode& n, Value a)
{
    // As ComputeVal. Reading the named entry goes on from the caller's
    // levels and bracket count and leaves the count as that entry leaves
    // it; the caller's form holds only where it leaves it as it was. So the
    // entry runs compiled only when its form ends at the count it began
    // with and restarts nothing; otherwise, before anything is done, the
    // entry holding the VAL (which holds no other call or history) is read
    // from its text.
    m_pos = n.m_pos;
    const int referred = ValTarget(a);
    if (referred < 0)
        return a;
    return ValOfEntry(referred, [&](CpxObj& target, int calling) {
        const int depth = m_runDepth + n.m_depth;
        const int factorDepth = m_runFactorDepth + n.m_factorDepth;
        CompiledEntry* compiled = m_compile ? CompiledFor(referred, target, m_keepText, kComplex) : nullptr;
        if (!compiled || !FitsLevels(*compiled, target, depth, factorDepth) || compiled->m_restarts ||
            compiled->m_endBracket != 0) {
            GotoEntry(calling);
            throw RestartReading();
        }
        CountStep(calling);
        m_entry = &target;
        const Value run = RunEntry(*compiled, depth, factorDepth);
        m_pos = n.m_pos;
        return run;
    });
}

#define KV_INSTANTIATE(T)                                                                                              \
    template void ParserBaseObj<T>::RaiseMathErrorAt(int);                                                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::EvaluateEntry(CpxObj&, int, int, int);                          \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunEntry(CompiledEntry&, int, int);                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunLarge(const CompiledEntry&, int);                            \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::EndFrame(CallFrames&, Value);                                   \
    template bool ParserBaseObj<T>::BeginInlineCall(const CompiledEntry&, typename CompiledEntry::InlineTarget&,       \
                                                    const ProgramOp&, const Value*);                                   \
    template void ParserBaseObj<T>::GiveCheckedArguments(CpxObj&, const Value*, size_t);                               \
    template bool ParserBaseObj<T>::HoldInlineTarget(const CompiledEntry&, typename CompiledEntry::InlineTarget&,      \
                                                     const ProgramOp&, const Value*);                                  \
    template void ParserBaseObj<T>::BeginInlineCallHere(const typename CompiledEntry::InlineTarget&, const Value*,     \
                                                        int);                                                          \
    template void ParserBaseObj<T>::EndInlineCall(CpxObj&, CpxObj&, Value);                                            \
    template bool ParserBaseObj<T>::QuietTargetHolds(typename CompiledEntry::InlineTarget&);                           \
    template bool ParserBaseObj<T>::TargetStillHeld(typename CompiledEntry::InlineTarget&);                            \
    template const ProgramOp* ParserBaseObj<T>::ElseOf(const ProgramOp*, const ProgramOp&);                            \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ConstantPower(Value, const ProgramOp&);                         \
    template double ParserBaseObj<T>::WholePowerOfReal(double, const ProgramOp&);                                      \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunProgram<true>(const CompiledEntry&, int, Value*, int,        \
                                                                        CallFrames*);                                  \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunProgram<false>(const CompiledEntry&, int, Value*, int,       \
                                                                         CallFrames*);                                 \
    template int ParserBaseObj<T>::RunProgram<false, true>(const CompiledEntry&, int, Value*, int, CallFrames*);       \
    template int ParserBaseObj<T>::RunProgram<false, true, true>(const CompiledEntry&, int, Value*, int, CallFrames*); \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunIntegral(const CompiledEntry&, const ProgramOp&, Value);     \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunVal(const CompiledNode&, Value);                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunCalled(CompiledEntry&, CpxObj&, int, int);                   \
    template void ParserBaseObj<T>::GiveCallArguments(CpxObj&, const CompiledNode&, const Value*, int);                \
    template void ParserBaseObj<T>::CheckCallArguments(CpxObj&, const CompiledNode&, const Value*, int);               \
    template void ParserBaseObj<T>::RecordArgumentsChecked(ArgumentsChecked&, const CpxObj&) const;                    \
    template bool ParserBaseObj<T>::ArgumentsStillChecked(const ArgumentsChecked&, const CpxObj&) const;               \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::EndCall(CpxObj&, CpxObj&, int, const CompiledNode&, Value);     \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunLabel(const CompiledEntry&, const CompiledNode&,             \
                                                                const Value*);

KV_INSTANTIATE(double)
KV_INSTANTIATE(Cpx)
