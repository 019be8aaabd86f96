// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/ComplexQuotient.h"
#include "eval/FpuGuard.h"
#include "eval/ParserObj.h"

#include <cmath>
#include <complex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstddef>
#include <memory>
#include <type_traits>

/// The comparison operators of the expression level ('=', '<>', '<=', '<',
/// '>=', '>'); the complex evaluator orders by real parts only.
enum class Comparison { None, Equal, NotEqual, LessOrEqual, Less, GreaterOrEqual, Greater };

/// Whether a op b holds for real values (false for Comparison::None).
/// Inline: every comparison of an IF condition runs through it.
inline bool CompareReal(double a, double b, Comparison op)
{
    switch (op) {
    case Comparison::Equal:
        return a == b;
    case Comparison::NotEqual:
        return a != b;
    case Comparison::LessOrEqual:
        return a <= b;
    case Comparison::Less:
        return a < b;
    case Comparison::GreaterOrEqual:
        return a >= b;
    case Comparison::Greater:
        return a > b;
    case Comparison::None:
        break;
    }
    return false;
}

/// Reads a comparison operator at pos (after a term) and steps over it;
/// Comparison::None, pos unchanged, when there is none.
inline Comparison ReadComparison(const char16_t* text, int& pos)
{
    const char16_t c = text[pos];
    const char16_t d = c ? text[pos + 1] : 0;
    if (c == u'=') {
        pos += 1;
        return Comparison::Equal;
    }
    if (c == u'<') {
        pos += (d == u'>' || d == u'=') ? 2 : 1;
        return d == u'>' ? Comparison::NotEqual : (d == u'=' ? Comparison::LessOrEqual : Comparison::Less);
    }
    if (c == u'>') {
        pos += d == u'=' ? 2 : 1;
        return d == u'=' ? Comparison::GreaterOrEqual : Comparison::Greater;
    }
    return Comparison::None;
}

/// Counts one open level (of a reading, of runs) for as long as it lives.
class ScopedCount {
public:
    explicit ScopedCount(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~ScopedCount() { --m_count; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& m_count;
};

namespace evaldetail {
inline bool IsZeroValue(double v)
{
    return v == 0.0;
}
inline bool IsZeroValue(const std::complex<double>& v)
{
    return v.real() == 0.0 && v.imag() == 0.0;
}
inline bool IsFiniteValue(double v)
{
    return std::isfinite(v);
}
inline bool IsFiniteValue(const std::complex<double>& v)
{
    return std::isfinite(v.real()) && std::isfinite(v.imag());
}
/// a / b: for complex values the library's quotient to the bit, without
/// its call where the divisor is real (ComplexQuotient).
inline double Quotient(double a, double b)
{
    return a / b;
}
inline std::complex<double> Quotient(const std::complex<double>& a, const std::complex<double>& b)
{
    return ComplexQuotient(a, b);
}
} // namespace evaldetail

/// The evaluator over T = double (real) or T = Cpx (complex). Both read the
/// same texts with the same grammar, rewriting, labels, calls and integration;
/// they differ in what the operators and the rows of the function table
/// compute. The complex variant computes internally with std::complex.
///
/// Grammar, loosest first: expression (terms joined by + and -, comparisons),
/// term (power operands joined by *, / and \), power operand (a sign, then a
/// factor with its ^ and | chain, right to left; the sign applies to the whole
/// power), factor (sign, number, name with argument, label, bracket group).
template <typename T>
class ParserBaseObj : public ParserObj {
public:
    static constexpr bool kComplex = std::is_same_v<T, Cpx>;
    using Value = std::conditional_t<kComplex, std::complex<double>, double>;

    ParserBaseObj() = default;
    explicit ParserBaseObj(const NumListFormat& format)
        : ParserObj(format)
    {
    }
    explicit ParserBaseObj(NumListFormat&& format)
        : ParserObj(std::move(format))
    {
    }

    bool Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                  std::vector<bool>* used) override;
    int EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper, bool keepText,
                    std::vector<bool>* used) override;
    int EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                         bool keepText, std::vector<bool>* used) override;
    int EvaluateRunOf(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results, FehlerRec* error,
                      bool keepText, std::vector<bool>* used) override;
    bool EvaluateChecked(double x, Cpx y, Cpx* result) override;
    double EvaluateText(const char16_t* text, double x) override;
    /// Evaluates text in a temporary one-entry list at x; afterwards no list is
    /// bound. True when no error occurred; the real part goes to out.
    bool TryEvaluateText(const char16_t* text, double x, double* out, FehlerRec* error = nullptr);
    /// The same with a value for Y.
    bool TryEvaluateText(const char16_t* text, double x, Cpx y, double* out, FehlerRec* error = nullptr);
    /// Marks in used every entry (from 1 on) whose value is current; never
    /// clears an element.
    void NoteUsedEntries(std::vector<bool>* used) const;

    /// Nesting limit: the 22nd open expression level fails with kEvalRecursion.
    static constexpr int kMaxDepth = 21;
    /// Limit on factors and power operands open at once (chains such as
    /// 1^1^...^1 or SIN SIN ... X nest the reader without opening expression
    /// levels); beyond it the evaluation fails with kEvalRecursion instead of exhausting
    /// the stack.
    static constexpr int kMaxFactorDepth = 500;
    /// Work limit of one evaluation, counted in entries evaluated for a
    /// reference or VAL and integrand readings. Calls with arguments are
    /// never cached, so entries calling each other several times each take
    /// time exponential in the nesting; beyond the budget the evaluation
    /// fails with kEvalOverflow and FehlerRec::m_stepLimit set. A million
    /// steps take about a tenth of a second.
    static constexpr long kStepBudget = 2000000;
    /// The work limit of each evaluation (kStepBudget unless set).
    void SetStepBudget(long steps) { m_stepBudget = steps; }

private:
    // The reading of a text. soft (here and below): the caller takes a
    // failure as returned (ParserObj::FailSoftly) and looks at
    // m_softFailed before anything else; the evaluation's own text is
    // read that way, its calls and functions as far as their arguments.
    KV_NO_VPTR_RECHECK Value ParseExpression(bool soft = false);
    KV_NO_VPTR_RECHECK Value ParsePowerOperand(bool soft = false);
    /// Skips blanks and one '+' or '-' in text (the text being read, as
    /// Text() gave it); true for '-'.
    KV_NO_VPTR_RECHECK bool ReadSign(const char16_t* text);
    /// Back at the calling entry after a reference: the cursor on it, and
    /// what the called entry depends on passed on to it. Inline: the
    /// compiled form's calls end here.
    Value ReturnToCaller(CpxObj& target, CpxObj& caller, int calling, Value v)
    {
        // The caller depends on whatever the called entry depends on.
        const int inherited = target.m_flags & (CpxObj::FlagDependsOnVariables | CpxObj::FlagLineChanged);
        GotoEntry(calling);
        if (inherited & CpxObj::FlagDependsOnVariables)
            MarkDependsOnVariables(caller);
        caller.m_flags |= inherited;
        m_entry = &caller;
        return v;
    }
    KV_NO_VPTR_RECHECK Value ParsePower(bool soft = false);
    /// A factor; readSign false when the enclosing power operand has read
    /// the signs already.
    KV_NO_VPTR_RECHECK Value ParseFactor(bool readSign = true, bool soft = false);
    KV_NO_VPTR_RECHECK Value ParseNumber(bool soft = false);
    KV_NO_VPTR_RECHECK Value ParseBracketGroup(bool soft = false);
    KV_NO_VPTR_RECHECK Value ParseLabel(bool soft = false);
    /// The arguments of a call, read onto m_callArguments (behind those of
    /// the calls being read around it); true when there are some and their
    /// list is closed.
    KV_NO_VPTR_RECHECK bool ParseArguments(bool soft = false);
    /// The values of the arguments read so far of the calls being read,
    /// innermost last: each call takes its own off again (one list for all,
    /// so that a call costs no allocation of its own).
    std::vector<Cpx> m_callArguments;
    Value EvaluateReferred(CpxObj& target);
    /// The value a reference reads of target: its kept value where it is
    /// current (never inside an integration), else compute()'s, kept then.
    template <typename Compute>
    Value ReferredValue(CpxObj& target, Compute compute)
    {
        if (!m_inIntegration && (target.m_flags & CpxObj::FlagValueCurrent))
            return FromCpx(target.m_value);
        const Value v = compute();
        if (m_softFailed)
            return v; // nothing kept, as after a throw
        target.m_flags |= CpxObj::FlagValueCurrent;
        target.m_value = ToCpx(v);
        return v;
    }
    /// VAL of entry referred: its ReferredValue with compute(target,
    /// calling), the calling entry current again afterwards.
    template <typename Compute>
    Value ValOfEntry(int referred, Compute compute)
    {
        const int calling = CursorIndex();
        CpxObj& caller = m_functions->Current();
        GotoEntry(referred);
        CpxObj& target = m_functions->Current();
        const Value v = ReferredValue(target, [&] { return compute(target, calling); });
        return ReturnToCaller(target, caller, calling, v);
    }
    KV_NO_VPTR_RECHECK Value CallRow(int row, bool soft = false);
    /// Computes table row `row` with its first argument a read; dispatches
    /// by function family.
    KV_NO_VPTR_RECHECK Value Compute(int row, Value a, int bracketInside, bool soft = false);
    /// Variables and constants: X, F, T, W, J, Y, E, PI, HI.
    KV_NO_VPTR_RECHECK Value ComputeVariable(int row, bool soft = false);
    /// Reactances at the current frequency x: XC, CXC, XL, CXL.
    KV_NO_VPTR_RECHECK Value ComputeReactance(int row, Value a);
    /// Rows that read further arguments: CPX, CDV, CPA, MAX, MIN.
    KV_NO_VPTR_RECHECK Value ComputeMultiArgument(int row, Value a, int bracketInside, bool soft = false);
    /// CPX, CDV, MAX and MIN of their two arguments.
    KV_NO_VPTR_RECHECK Value CombineTwo(int row, Value a, Value b);
    // Real and imaginary part of a value; im is 0 over the reals.
    static void SplitParts(Value a, double& re, double& im)
    {
        if constexpr (kComplex) {
            re = a.real();
            im = a.imag();
        } else {
            re = a;
            im = 0.0;
        }
    }
    static double RealPart(Value a)
    {
        double re;
        double im;
        SplitParts(a, re, im);
        return re;
    }
    KV_NO_VPTR_RECHECK Value ComputeMore(int row, Value a, int bracketInside, bool soft = false);
    KV_NO_VPTR_RECHECK Value ReadNextArgument(bool required, bool soft = false);
    KV_NO_VPTR_RECHECK Value ComputeIf(Value a, bool soft = false);
    KV_NO_VPTR_RECHECK Value ComputeVal(Value a);
    /// The index of the entry VAL(a) names, or -1 where it names none (no
    /// whole number, the entry itself, beyond the list): VAL then gives a.
    KV_NO_VPTR_RECHECK int ValTarget(Value a) const;
    KV_NO_VPTR_RECHECK Value Integrate(int row, Value a, int argStart, bool hadParen, int bracketBefore,
                                       bool soft = false);
    /// Where the integrand of S, DIFF or AVG is read from: its text (from
    /// readPos, inside the call's brackets) or a compiled program (from op
    /// start, every reading ending at endPos).
    struct IntegrandSource {
        int readPos = 0;
        bool fromParen = false;
        bool singleFactor = false;
        int bracketBefore = 0;
        const CompiledEntry* compiled = nullptr;
        int start = 0;
        int endPos = 0;
    };
    /// The first point of a run (flag 2 of the entry clear): stores the
    /// start and returns true; false at later points.
    KV_NO_VPTR_RECHECK bool BeginIntegration(Value a, bool hasStart);
    /// A later point: the passes over the integrand until one is accepted.
    KV_NO_VPTR_RECHECK Value IntegratePasses(int row, const IntegrandSource& source, bool soft = false);
    KV_NO_VPTR_RECHECK Value ReadIntegrand(const IntegrandSource& source, int& endPos, int& endBracket,
                                           bool soft = false);
    KV_NO_VPTR_RECHECK Value Differentiate(Value a);
    // Inline: every parameter read and every call's result go through them.
    Value FromCpx(const Cpx& c)
    {
        if constexpr (kComplex) {
            return Value(c.m_re, c.m_im);
        } else {
            if (c.m_im != 0.0)
                Fail(kEvalOverflow); // a complex value met by the real evaluator
            return c.m_re;
        }
    }
    static Cpx ToCpx(Value v)
    {
        if constexpr (kComplex)
            return Cpx(v.real(), v.imag());
        else
            return Cpx(v, 0.0);
    }
    /// to = ToCpx(v); for a real value in one store of both parts where
    /// the compiler would make two.
    static void PutValue(Cpx& to, Value v)
    {
#if defined(__SSE2__)
        if constexpr (!kComplex) {
            static_assert(sizeof(Cpx) == 2 * sizeof(double), "the parts lie side by side");
            _mm_storeu_pd(&to.m_re, _mm_set_sd(v)); // the imaginary part 0
            return;
        }
#endif
        to = ToCpx(v);
    }
    bool Compare(Value a, Value b, Comparison op) const
    {
        if constexpr (kComplex) {
            if (op == Comparison::Equal)
                return a == b;
            if (op == Comparison::NotEqual)
                return a != b;
            return CompareReal(a.real(), b.real(), op); // ordering looks at the real parts only
        } else {
            return CompareReal(a, b, op);
        }
    }
    KV_NO_VPTR_RECHECK Value Pow(Value a, Value b);
    KV_NO_VPTR_RECHECK Value Divide(Value a, Value b, bool soft = false);
    KV_NO_VPTR_RECHECK void MarkCurrentDependsOnVariables();
    /// Counts one unit of work (an entry evaluated for a reference, an
    /// integrand read); beyond kStepBudget the evaluation fails (softly
    /// where soft, as ParserObj::FailSoftly).
    KV_NO_VPTR_RECHECK void CountStep(int function, bool soft = false);
    KV_NO_VPTR_RECHECK void SkipBlanks();

    double m_x = 0.0;
    double m_helper = 0.0;
    int m_bracket = 0;
    Value m_y{};
    Value m_result{};
    Value m_previous{};
    bool m_keepText = false;
    bool m_inIntegration = false;
    int m_depth = 0;
    int m_factorDepth = 0;
    long m_steps = 0;
    long m_stepBudget = kStepBudget;
    double m_previousX = 0.0;
    double m_startX = 0.0;

    // The compiled form (ParserCompiled.cpp).
    /// Reads entry (index, at the cursor) as a whole expression at the
    /// levels given, compiled when it can be, else from its text; fails with
    /// 107 when its brackets do not balance or text is left over.
    Value EvaluateEntry(CpxObj& entry, int index, int depth, int factorDepth);
    /// Whether the compiled form serves at these levels.
    bool FitsLevels(const CompiledEntry& compiled, const CpxObj& entry, int depth, int factorDepth) const
    {
        return compiled.m_usable && depth + compiled.m_maxDepth < kMaxDepth &&
            factorDepth + compiled.m_maxFactorDepth <= kMaxFactorDepth && CallNamesAllow(compiled, entry);
    }
    /// Whether no parameter text of entry is a name compiled's program
    /// calls with arguments: such a call would read as the parameter.
    /// Inline where the program calls nothing by name or the entry has no
    /// parameters, as most have not.
    [[gnu::always_inline]] static bool CallNamesAllow(const CompiledEntry& compiled, const CpxObj& entry)
    {
        return compiled.m_callNames.empty() || !entry.Params() || NoParameterIsCalled(compiled, *entry.Params());
    }
    /// Whether compiled's program, run as the evaluated entry's, finds a
    /// value for each name it reads as a parameter: the entry's parameter
    /// list gives one for each of its texts. Where it does not, reading the
    /// text reports the failure where it reaches the name (an argument
    /// missing, an unknown label or a recursion), returned where the run
    /// would throw it.
    [[gnu::always_inline]] static bool ParametersServe(const CompiledEntry& compiled, const CpxObj& entry)
    {
        if (!compiled.m_readsParameters)
            return true;
        const ParamsObj* params = entry.Params();
        return params && !params->m_texts.empty() && params->m_values.size() >= params->m_texts.size();
    }
    [[gnu::noinline]] static bool NoParameterIsCalled(const CompiledEntry& compiled, const ParamsObj& params)
    {
        for (const RVPStr& text : params.m_texts)
            for (const std::u16string& name : compiled.m_callNames)
                if (SameUnits(text.View(), name))
                    return false;
        return true;
    }
    /// Runs a compiled entry begun at the levels given; leaves the position
    /// and the bracket count where reading its text would.
    Value RunEntry(CompiledEntry& compiled, int depth, int factorDepth);
    /// Whether a called entry's form runs straight through at these levels
    /// (CompiledEntry::m_runsThrough), so neither 107 nor a reading can follow.
    static bool RunsThrough(const CompiledEntry& compiled, const CpxObj& entry, int depth, int factorDepth)
    {
        return compiled.m_runsThrough && depth + compiled.m_maxDepth < kMaxDepth &&
            factorDepth + compiled.m_maxFactorDepth <= kMaxFactorDepth && CallNamesAllow(compiled, entry);
    }
    /// EvaluateEntry of an entry whose form RunsThrough, without its checks.
    Value RunCalled(CompiledEntry& compiled, CpxObj& entry, int depth, int factorDepth);
    /// The arguments of call n (values on the program's stack) given to
    /// target as ArgumentSlots gives them; 113 when their count differs.
    void GiveCallArguments(CpxObj& target, const CompiledNode& n, const Value* arguments, int calling);
    /// GiveCallArguments where no check of the target's parameter texts
    /// holds.
    void CheckCallArguments(CpxObj& target, const CompiledNode& n, const Value* arguments, int calling);
    /// The end of call n: the target's value kept, the caller current again.
    Value EndCall(CpxObj& target, CpxObj& caller, int calling, const CompiledNode& n, Value v);
    /// The calls under way in one RunProgram whose called programs run in
    /// its loop. A failure leaves through every open frame: their forms stop
    /// running. (Closed by the caller of RunProgram: a cleanup inside the
    /// loop would cost it its registers.)
    struct CallFrames {
        struct Frame {
            const ProgramOp* op; // the caller's Label op
            const CompiledEntry* form;
            const CompiledNode* node;
            CompiledEntry* called;
            CpxObj* caller;
            CpxObj* target;
            int calling;
            int runDepth;
            int runFactorDepth;
        };
        static constexpr int kMaxFrames = 8;
        Frame items[kMaxFrames];
        int count = 0;
        CallFrames() = default;
        CallFrames(const CallFrames&) = delete;
        CallFrames& operator=(const CallFrames&) = delete;
        ~CallFrames()
        {
            while (count > 0)
                --items[--count].called->m_running;
        }
    };
    /// Runs the program of compiled from op start to its End, on a stack of
    /// its own.
    [[gnu::always_inline]] Value Run(const CompiledEntry& compiled, int start = 0)
    {
        // Programs of ordinary lines fit the local stack (their values and
        // the slot below them); deeply nested texts get one sized to them.
        // Raw storage: every slot is written before it is read, and zeroing
        // the local stack would cost more than running a short program.
        if (compiled.m_stackSize >= kLocalStack)
            return RunLarge(compiled, start);
        alignas(Value) std::byte local[kLocalStack * sizeof(Value)];
        Value* stack = reinterpret_cast<Value*>(local);
        // Programs that refer to no other entry run without the frames
        // (which would cost every op of theirs registers and code).
        if (!compiled.m_callsEntries)
            return RunProgram<false>(compiled, start, stack, kLocalStack, nullptr);
        CallFrames frames;
        return RunProgram<true>(compiled, start, stack, kLocalStack, &frames);
    }
    /// Run of a program that refers to no other entry (the programs the
    /// quick way runs): without the frames' set-up.
    [[gnu::always_inline]] Value RunWithoutFrames(const CompiledEntry& compiled)
    {
        if (compiled.m_stackSize >= kLocalStack) [[unlikely]]
            return RunLarge(compiled, 0);
        alignas(Value) std::byte local[kLocalStack * sizeof(Value)];
        return RunProgram<false>(compiled, 0, reinterpret_cast<Value*>(local), kLocalStack, nullptr);
    }
    /// Room for the values of called entries run on the caller's stack.
    static constexpr int kLocalStack = 32;
    Value RunLarge(const CompiledEntry& compiled, int start);
    /// Of an IF op of program whose condition does not hold: the op before
    /// its other branch; 102 at its m_c where it has none.
    const ProgramOp* ElseOf(const ProgramOp* program, const ProgramOp& op);
    /// a ^ 2 (kSquare) or a ^ 3 as Pow gives it, of a Square or Cube op.
    template <bool kSquare>
    Value SmallPower(Value a, const ProgramOp& op);
    /// a ^ m_value as Pow gives it, of a PowerConstant op.
    [[gnu::noinline]] Value ConstantPower(Value a, const ProgramOp& op);
    /// re ^ m_value of a power op of a whole exponent, where its power
    /// function declined: as Pow computes it then.
    double WholePowerOfReal(double re, const ProgramOp& op);
    /// Runs the program of compiled from op start on stack (room for
    /// capacity values, more than its m_stackSize). kFrames: references that
    /// compute another entry run its program in the loop, on a frame of
    /// frames. kPoint: the point of RunPointInLoop, its set-up and the
    /// hand-over of its value in the loop's own frame, on a stack of its own
    /// (start, stack, capacity and frames unused): kPointMade or
    /// kPointLineChanged where it was made, kPointInFull where its value is
    /// no number; a failure is thrown as always. kQuiet (with kPoint):
    /// compiled is m_quickForm's quiet program, which runs straight
    /// through, and the point ends its calls (EndQuietCallsAfterRun).
    template <bool kFrames, bool kPoint = false, bool kQuiet = false>
    [[gnu::aligned(64)]] std::conditional_t<kPoint, int, Value>
    RunProgram(const CompiledEntry& compiled, int start, Value* stack, int capacity, CallFrames* frames);
    static constexpr int kPointMade = 0;
    static constexpr int kPointLineChanged = 1;
    static constexpr int kPointInFull = 2;
    /// The Label op at op of form, its arguments on the stack right above
    /// top: its value put right above top, or a frame begun on frames and
    /// the called form returned (its program runs next).
    template <bool kFrames>
    const CompiledEntry* RunLabelOp(CallFrames* frames, const CompiledEntry* form, const ProgramOp* op, Value* top,
                                    Value* stackEnd);
    /// The End of a program run on a frame: the frame closed, v the call's
    /// value; the caller's form and op are then in the closed frame.
    Value EndFrame(CallFrames& frames, Value v);
    /// Whether what the last call of target's entry found still stands:
    /// the list's layout, the entry's texts and parameter texts and the
    /// literal table as they were, and the cursor on the entry the calls are
    /// made from. (A form built under other separators is built again.)
    bool InlineTargetHolds(const typename CompiledEntry::InlineTarget& target) const
    {
        return HeldPlacesStand(target) && HeldTextsStand(target);
    }
    /// InlineTargetHolds where an evaluation begins: the texts are not
    /// looked at while no string changed since they were last found as
    /// they were (StringsStoodSince). Inline: every point of a quiet
    /// program asks for each of its calls.
    [[gnu::always_inline]] bool InlineTargetHoldsAtStart(typename CompiledEntry::InlineTarget& target)
    {
        return HeldPlacesStand(target) && (StringsStoodSince(target.m_heldEpoch) || HeldTextsStandNow(target));
    }
    /// HeldTextsStand, noted where they do.
    [[gnu::noinline]] bool HeldTextsStandNow(typename CompiledEntry::InlineTarget& target)
    {
        if (!HeldTextsStand(target))
            return false;
        target.m_heldEpoch = m_epoch;
        return true;
    }
    /// Of InlineTargetHolds, what no string holds: the layout, the cursor,
    /// the parameter list and the literal table.
    bool HeldPlacesStand(const typename CompiledEntry::InlineTarget& target) const
    {
        return target.m_holds && target.m_layout == m_functions->Layout() && m_functions->Index() == target.m_calling &&
            target.m_target->Params() == target.m_params && target.m_literalsFull == (m_literalCounter >= 255);
    }
    /// The rest: the versions of the entry's texts and parameter texts.
    static bool HeldTextsStand(const typename CompiledEntry::InlineTarget& target)
    {
        const CpxObj& entry = *target.m_target;
        if (entry.m_expression.Version() != target.m_textVersion ||
            entry.ParamText().Version() != target.m_paramVersion)
            return false;
        const ParamsObj* params = target.m_params;
        const RVPStr* texts = params->m_texts.data();
        const uint64_t* versions = target.m_textVersions.data();
        const size_t count = target.m_textVersions.size();
        if (params->m_texts.size() != count)
            return false;
        for (size_t i = 0; i < count; ++i)
            if (texts[i].Version() != versions[i])
                return false;
        return true;
    }
    /// An InlineCall op whose target does not hold: the call checked as a
    /// Label op begins it, and true with the cursor back on the caller
    /// where the written-out program is still the called entry's; false
    /// with nothing of the call shown otherwise.
    bool BeginInlineCall(const CompiledEntry& form, typename CompiledEntry::InlineTarget& target, const ProgramOp& op,
                         const Value* arguments);
    /// Whether what the last call of held's entry found stands (checked
    /// once in an evaluation).
    bool TargetStillHeld(typename CompiledEntry::InlineTarget& held);
    /// Whether the written-out call of held's entry can go on: what its
    /// last call found stands, or BeginInlineCall finds it anew.
    bool HoldInlineTarget(const CompiledEntry& form, typename CompiledEntry::InlineTarget& held, const ProgramOp& op,
                          const Value* arguments);
    /// A written-out call begun as a call made step by step: the cursor
    /// on the target, its arguments given, its step counted.
    void BeginInlineCallHere(const typename CompiledEntry::InlineTarget& held, const Value* arguments, int count);
    /// EndCall of a written-out call whose value is v, the cursor back on
    /// the caller.
    void EndInlineCall(CpxObj& target, CpxObj& caller, Value v);
    /// The form whose quiet program runs (CompiledEntry::m_quiet): where it
    /// fails or is declined, the evaluation runs again as compiled, and the
    /// quiet program pauses for kQuietPause evaluations after a failure (a
    /// failure costs a second run), for this evaluation after a decline.
    CompiledEntry* m_quietRun = nullptr;
    static constexpr int kQuietPause = 8;
    /// Whether compiled's quiet program may be tried: not within the
    /// evaluations after one failed.
    static bool QuietMayRun(CompiledEntry& compiled)
    {
        if (compiled.m_quietPause == 0)
            return true;
        --compiled.m_quietPause;
        return false;
    }
    /// The next points of a run (EvaluateRun) at xs, the way the
    /// evaluation before them went, where that was a run of the form's
    /// quiet program or of a program that calls no entry and keeps no
    /// history: the evaluation's checks all stand, as nothing runs between
    /// the points. The number of points made; it stops, with nothing of the
    /// point shown that Evaluate would not show, where that way does not
    /// serve or the point would fail: Evaluate makes that one then.
    /// ys and helpers: the y and the helper value of each point, or null
    /// where all points have those of the evaluation before. The points
    /// past the first keep only where the form leaves the entries alike at
    /// every point (LeavesEntriesAlike).
    int EvaluateAgain(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results, FehlerRec& error,
                      bool keepText, int keep);
    /// Whether every point the quick way makes with compiled (a form
    /// FormToRunAgain gave) leaves the entries as that point alone leaves
    /// them: a program that calls no entry, or a quiet one whose calls do
    /// not depend on a branch (each point ends the same calls).
    static bool LeavesEntriesAlike(const CompiledEntry& compiled)
    {
        return !compiled.m_quiet || !compiled.m_quiet->m_quietBranches;
    }
    /// EvaluateRunAhead; EvaluateRun is the one with keep = count.
    int RunPoints(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                  bool keepText, std::vector<bool>* used);
    /// count points (at most batchprogram::kPoints) of EvaluateAgain run
    /// together through program (CompiledEntry::m_runsInBatches), their
    /// values in results: true where they all ran clean, with nothing of
    /// them shown but the values; false where they are to be made one by one.
    bool BatchOfPoints(const CompiledEntry& program, const double* xs, const Cpx* ys, const double* helpers, int count,
                       Cpx* results);
    /// y and helper as the points of EvaluateAgain take them without ys and
    /// helpers; false (nothing set) for a y the evaluator cannot take.
    bool SetRunAgainInputs(Cpx y, double helper);
    /// The form of the entry at the cursor that the evaluation before ran
    /// and the next may run again without its checks (see EvaluateAgain);
    /// null where it may not. Where the checks held in full at an earlier
    /// point and nothing they look at moved since (m_quickForm), only the
    /// calls of a quiet program are looked at again.
    [[gnu::always_inline]] CompiledEntry* FormToRunAgain(bool keepText)
    {
        CompiledEntry* compiled = m_quickForm;
        if (!compiled || !QuickChecksStand(keepText)) [[unlikely]]
            return CheckFormToRunAgain(keepText);
        m_steps = 0;
        const CompiledEntry* quiet = compiled->m_quiet.get();
        if (quiet && !QuietCallsStillHold(*quiet))
            return nullptr;
        return compiled;
    }
    /// Whether the checks of m_quickForm (not null) stand for a point in
    /// keep-text mode keepText: the cursor, the list's layout and the mode
    /// as they were, and no string changed since. (Turning the compiled
    /// forms off drops m_quickForm.)
    [[gnu::always_inline]] bool QuickChecksStand(bool keepText) const
    {
        return keepText == m_quickKeepText && m_functions->Layout() == m_quickLayout &&
            m_functions->Index() == m_quickIndex && LastStringVersion() == m_stringVersionSeen;
    }
    /// FormToRunAgain with every check made, noted in m_quickForm where
    /// they hold.
    CompiledEntry* CheckFormToRunAgain(bool keepText);
    /// Whether no text that the checks of m_quickForm looked at changed
    /// since (only strings elsewhere did).
    bool QuickFormTextsStand() const;
    /// Evaluate where its quick test does not hold: the quick way after the
    /// checks in full or with used entries asked, else the evaluation in
    /// full.
    [[gnu::noinline]] bool EvaluateChecking(Cpx* result, double x, Cpx y, FehlerRec* error, double helper,
                                            bool keepText, std::vector<bool>* used);
    /// The point of Evaluate's quick way through program, whose values fit
    /// the loop's own stack (x, y, the helper value, the record's
    /// position, m_pointResult and m_pointError set): what RunPointAgain
    /// does, with the program loop's frame holding the registers and the
    /// stack, where its value is handed over too. A point that would fail
    /// or give no number is made in full (RetryInFull). program is
    /// m_quickForm, one without a quiet program; or with kQuiet its quiet
    /// program, one that runs straight through, whose
    /// calls the loop ends where it hands the value over. kHeld: inside a
    /// caller's HeldFpuGuard; else inside a guard of its own.
    template <bool kHeld, bool kQuiet = false>
    [[gnu::noinline]] bool RunPointInLoop(const CompiledEntry& program);
    /// Where RunPointInLoop puts the value and the error record of a point it
    /// makes in full (Evaluate's result and error).
    Cpx* m_pointResult = nullptr;
    FehlerRec* m_pointError = nullptr;
    /// The point of Evaluate's quick way at x with compiled (m_quickForm),
    /// y, the helper value and the record's position set: its quiet calls
    /// looked at, RunAgain, or where that does not serve the point in full.
    /// kQuiet: compiled has a quiet program (points of one that runs
    /// straight through and fits the loop's own stack take
    /// RunPointInLoop); without one, a point whose values do not fit the
    /// loop's own stack (the others take RunPointInLoop).
    template <bool kQuiet>
    [[gnu::noinline]] bool RunPointAgain(CompiledEntry& compiled, double x, Cpx* result, FehlerRec* error,
                                         bool keepText);
    /// Evaluate, but for the quick way (road 1): the checks, the forms and
    /// the reading. Out of line, so that the quick way needs few registers.
    [[gnu::noinline]] bool EvaluateInFull(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                                          std::vector<bool>* used);
    /// EvaluateInFull of a point the quick way did not make, at the x, y
    /// and helper value it took. Out of line, so that the quick way keeps
    /// none of its inputs across the program's run.
    [[gnu::noinline]] bool RetryInFull(Cpx* result, FehlerRec* error, bool keepText, std::vector<bool>* used);
    /// One point at x of the form FormToRunAgain gave (its guard held by
    /// the caller, y and the helper value set, and the error record's
    /// position as the point leaves it): true with the value in *result
    /// (when not null) and the entry as Evaluate leaves it; false, with
    /// nothing of the point shown, where it fails or its value is no
    /// number. Inline: it is most of the quick way.
    [[gnu::always_inline]] bool RunAgain(CompiledEntry& compiled, double x, Cpx* result)
    {
        return compiled.m_quiet ? RunAgainOf<true>(compiled, x, result) : RunAgainOf<false>(compiled, x, result);
    }
    /// RunAgain of a form with a quiet program (kQuiet) or without one.
    /// kEndsAfter: a quiet program that runs straight through, whose
    /// calls' entries were not looked at before the run (EndQuietCallsAfterRun
    /// after it).
    template <bool kQuiet, bool kEndsAfter = false>
    [[gnu::always_inline]] inline bool RunAgainOf(CompiledEntry& compiled, double x, Cpx* result);
    /// RunAgain inside a guard of its own. Out of line, so that the way
    /// inside a caller's guard keeps its registers.
    [[gnu::noinline]] bool RunAgainGuarded(CompiledEntry& compiled, double x, Cpx* result);
    /// Whether no reading is open: the bracket count, the levels and the
    /// levels of the run are 0 and no integration is under way, as RunAgain
    /// leaves them (its programs open none). False from the start of each
    /// evaluation in full, which may leave one open where it fails.
    bool m_readingClosed = false;
    /// What a point of the quick way sets before its program runs, beside
    /// x: the evaluation counted and the form checked in it, the entry, and
    /// what an evaluation in full before may have left open; the math-error
    /// record cleared.
    [[gnu::always_inline]] void BeginPointAgain(CompiledEntry& compiled)
    {
        ++m_epoch;
        compiled.m_checkedEpoch = m_epoch;
        m_entry = m_quickEntry;
        if (!m_readingClosed) [[unlikely]] {
            // The first point after an evaluation in full. (Nothing of this
            // way opens it again.)
            BeginReading(*m_quickEntry);
            m_runDepth = 0;
            m_runFactorDepth = 0;
            m_readingClosed = true;
        }
        ClearMathError();
    }
    /// Where an evaluation of entry begins: reading at its start, no level
    /// open, no step made.
    [[gnu::always_inline]] void BeginReading(CpxObj& entry)
    {
        m_bracket = 0;
        m_depth = 0;
        m_factorDepth = 0;
        m_steps = 0;
        m_entry = &entry;
        m_pos = 0;
        m_inIntegration = false;
    }
    /// Whether quiet may run: the last calls of all its entries found what
    /// stands, and its steps fit the budget.
    [[gnu::always_inline]] inline bool QuietCallsHold(const CompiledEntry& quiet);
    /// QuietCallsHold where they held at the point before and nothing a
    /// check of m_quickForm looks at moved since: only what an evaluation
    /// never sees change (the called entries' parameter lists, which the
    /// caller of the parser may replace or resize) is looked at again.
    [[gnu::always_inline]] inline bool QuietCallsStillHold(const CompiledEntry& quiet);
    /// Whether the entry of call still has the parameter list its last
    /// call found, of the length the call gives.
    [[gnu::always_inline]] inline bool QuietEndStands(const typename CompiledEntry::QuietCall& call);
    /// QuietEndStands for every call of quiet, a program that runs
    /// straight through and held at the point before.
    [[gnu::always_inline]] inline bool QuietEndsStand(const CompiledEntry& quiet);
    /// What the calls of a quiet run leave behind, from the records, where
    /// its calls held before the run (QuietCallsHold, QuietCallsStillHold).
    [[gnu::always_inline]] inline void EndQuietCalls(const CompiledEntry& quiet);
    /// The same after a held run of quiet, a program that runs straight
    /// through, whose calls' entries were not looked at before: false,
    /// with nothing of the calls shown, where one of them no longer stands
    /// (QuietEndsStand); else their ends, made from the places just found.
    [[gnu::always_inline]] inline bool EndQuietCallsAfterRun(const CompiledEntry& quiet);
    /// Of a point in the program loop's quiet instance, where quiet makes
    /// one call of one argument: the called entry's places looked at where
    /// the point begins, ahead of the run, whose ops touch neither the
    /// entries nor their parameter lists (so the check finds there what it
    /// would find after it). Read back where the ends are made, they keep
    /// the chain of loads from the form to the parameter's value off the
    /// point's end.
    [[gnu::always_inline]] inline void FindQuietEnd(const CompiledEntry& quiet);
    /// EndQuietCallsAfterRun of such a point: its places as FindQuietEnd
    /// found them (for one call of one argument).
    [[gnu::always_inline]] inline bool EndQuietCallsOfPoint(const CompiledEntry& quiet);
    /// The flags the calls gave their entries (calledFlags) that the
    /// running entry takes from them, and the steps of quiet's calls.
    [[gnu::always_inline]] inline void InheritFromQuietCalls(const CompiledEntry& quiet, int calledFlags);
    /// Where a call of a quiet program leaves its arguments and value; for
    /// one that runs straight through noted by QuietCallsHold.
    struct QuietEnd {
        Cpx* values = nullptr;
        CpxObj* target = nullptr;
    };
    QuietEnd m_quietEnds[CompiledEntry::kQuietRecords];
    /// FindQuietEnd's places: the called entry's parameter value (null
    /// where its parameter list changed) and the entry, and the flags the
    /// call gives it.
    QuietEnd m_pointQuietEnd;
    int m_pointQuietGives = 0;
    /// What a call of a quiet program leaves behind (given: the flags it
    /// gives the called entry) at end; the called entry's flags then.
    [[gnu::always_inline]] inline int EndQuietCall(const typename CompiledEntry::QuietCall& call, const QuietEnd& end,
                                                   int given);
    /// The same where the places are still to be found (a program that
    /// branches).
    [[gnu::always_inline]] inline int EndQuietCall(const typename CompiledEntry::QuietCall& call, int given);
    /// EndQuietCalls of a quiet program that branches, but the flags the
    /// caller inherits: those, of the calls made.
    int EndQuietCallsMade(const CompiledEntry& quiet);
    /// Gives entry the flags it lacks (flag 4 with its place among the
    /// entries that depend on the variables).
    void InheritFlags(CpxObj& entry, int flags);
    /// Argument values from the records, for calls that give more than one.
    static void CopyRecords(Cpx* slot, const Value* records, int count);
    /// The values a quiet program keeps for EndQuietCalls (ProgramOp::Record).
    Value m_records[CompiledEntry::kQuietRecords];
    /// Of a quiet run: the argument of the body under way where the body
    /// reads it more than once (ProgramOp::KeepArgument). A member, not a
    /// local of the run's loop, where it would hold a register in every op.
    Value m_argument{};
    /// Of a quiet program that branches: the calls made (bits of its
    /// QuietCalls), how many, and those that read a variable.
    uint32_t m_quietCalled = 0;
    int m_quietCallsMade = 0;
    uint32_t m_quietRead = 0; // the calls whose bodies read a variable
    /// TargetStillHeld for ProgramOp::QuietHold, out of the run's loop.
    bool QuietTargetHolds(typename CompiledEntry::InlineTarget& held);
    /// Thrown by ProgramOp::QuietHold: the quiet run is declined.
    struct QuietDeclined { };
    /// GiveCallArguments where the last call of the target found its
    /// parameter texts as they stand.
    static void GiveCheckedArguments(CpxObj& target, const Value* arguments, size_t count);
    void GiveDeferredArguments(CpxObj& target, const void* arguments, size_t count) const override
    {
        GiveCheckedArguments(target, static_cast<const Value*>(arguments), count);
    }
    /// The Integrate op: S, DIFF or AVG of the start value a.
    Value RunIntegral(const CompiledEntry& compiled, const ProgramOp& op, Value a);
    /// The Val op: VAL of a. The entry named runs compiled, or the entry
    /// holding the VAL is read from its text instead (RestartReading).
    Value RunVal(const CompiledNode& node, Value a);
    /// Follows the reference of a Label node; arguments: the values of its
    /// arguments when it has them.
    Value RunLabel(const CompiledEntry& compiled, const CompiledNode& node, const Value* arguments);
    /// Thrown by a program that meets text still to be rewritten; its entry
    /// is then read from the text.
    struct RestartReading { };
    void RaiseMathErrorAt(int position);
    int m_runDepth = 0; // levels open where the running compiled entry began
    int m_runFactorDepth = 0;
    /// Per entry index: when a call found (or made) the entry's parameter
    /// texts the split of its parameter text, and whether that split is
    /// closed. Later calls skip the comparison while it holds: within the
    /// same evaluation (none changes a parameter text, and calls only ever
    /// set the split), and in later ones while the parameter text, every
    /// parameter text and the split held (m_splitGeneration) are those the
    /// check saw. Versions are never given twice, so equal ones mean the
    /// same strings unchanged, wherever they now lie.
    struct ArgumentsChecked {
        uint64_t m_evaluation = 0;
        uint64_t m_splitGeneration = 0;
        uint64_t m_paramVersion = 0;
        std::vector<uint64_t> m_textVersions;
        bool m_closed = false;
    };
    /// Records in checked that target's parameter texts are the split held.
    void RecordArgumentsChecked(ArgumentsChecked& checked, const CpxObj& target) const;
    /// Whether checked still holds for target (see ArgumentsChecked).
    bool ArgumentsStillChecked(const ArgumentsChecked& checked, const CpxObj& target) const;
    std::vector<ArgumentsChecked> m_argumentsChecked;
};

// The ends of a quiet program's calls, inline here: both the quick way
// (ParserBaseObj.cpp) and the program loop's point instance
// (ParserCompiled.cpp) make them.

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::QuietEndStands(const typename CompiledEntry::QuietCall& call)
{
    // The parameter list, which the parser's caller (or another parser's
    // call of the entry) may replace or resize between two points.
    const typename CompiledEntry::InlineTarget& held = *call.m_held;
    return held.m_target->Params() == held.m_params &&
        held.m_params->m_values.size() == static_cast<size_t>(call.m_count);
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::QuietEndsStand(const CompiledEntry& quiet)
{
    if (quiet.m_quietCalls.size() == 1)
        return QuietEndStands(quiet.m_quietCalls[0]); // as EndQuietCalls, without a loop
    for (const typename CompiledEntry::QuietCall& call : quiet.m_quietCalls)
        if (!QuietEndStands(call)) [[unlikely]]
            return false;
    return true;
}

template <typename T>
[[gnu::always_inline]] inline int ParserBaseObj<T>::EndQuietCall(const typename CompiledEntry::QuietCall& call,
                                                                 const QuietEnd& end, int given)
{
    const Value* records = m_records + call.m_record;
    const int count = call.m_count;
    if (count == 1)
        PutValue(end.values[0], records[0]);
    else
        CopyRecords(end.values, records, count);
    CpxObj& target = *end.target;
    PutValue(target.m_value, records[count]);
    if ((target.m_flags & given) != given) [[unlikely]]
        InheritFlags(target, given);
    return target.m_flags;
}

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::InheritFromQuietCalls(const CompiledEntry& quiet, int calledFlags)
{
    m_steps += quiet.m_quietSteps;
    const int inherited = calledFlags & (CpxObj::FlagDependsOnVariables | CpxObj::FlagLineChanged);
    if ((m_entry->m_flags & inherited) != inherited) [[unlikely]]
        InheritFlags(*m_entry, inherited);
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::EndQuietCallsAfterRun(const CompiledEntry& quiet)
{
    const typename CompiledEntry::QuietCall* call = quiet.m_quietCalls.data();
    const size_t count = quiet.m_quietCalls.size();
    int inherited = 0;
    if (quiet.m_quietOneArgument) [[likely]] {
        // Most lines call one entry with one argument: its places loaded
        // once, for the check (QuietEndStands) and for the end, which
        // EndQuietCall makes from the first two records.
        const typename CompiledEntry::InlineTarget& held = *call->m_held;
        CpxObj& target = *held.m_target;
        ParamsObj* const params = target.Params();
        if (params != held.m_params || params->m_values.size() != 1) [[unlikely]]
            return false;
        PutValue(params->m_values[0], m_records[0]);
        PutValue(target.m_value, m_records[1]);
        const int given = call->m_gives;
        if ((target.m_flags & given) != given) [[unlikely]]
            InheritFlags(target, given);
        inherited = target.m_flags;
    } else {
        if (!QuietEndsStand(quiet)) [[unlikely]]
            return false;
        for (size_t i = 0; i < count; ++i) {
            const typename CompiledEntry::InlineTarget& held = *call[i].m_held;
            inherited |=
                EndQuietCall(call[i], QuietEnd{held.m_params->m_values.data(), held.m_target}, call[i].m_gives);
        }
    }
    InheritFromQuietCalls(quiet, inherited);
    return true;
}

template <typename T>
[[gnu::always_inline]] inline void ParserBaseObj<T>::FindQuietEnd(const CompiledEntry& quiet)
{
    const typename CompiledEntry::QuietCall& call = quiet.m_quietCalls[0];
    const typename CompiledEntry::InlineTarget& held = *call.m_held;
    CpxObj* const target = held.m_target;
    ParamsObj* const params = target->Params();
    m_pointQuietEnd = {params == held.m_params && params->m_values.size() == 1 ? params->m_values.data() : nullptr,
                       target};
    m_pointQuietGives = call.m_gives;
}

template <typename T>
[[gnu::always_inline]] inline bool ParserBaseObj<T>::EndQuietCallsOfPoint(const CompiledEntry& quiet)
{
    if (!quiet.m_quietOneArgument) [[unlikely]]
        return EndQuietCallsAfterRun(quiet);
    // As EndQuietCallsAfterRun makes the end of one call of one argument.
    Cpx* const slot = m_pointQuietEnd.values;
    if (!slot) [[unlikely]]
        return false;
    CpxObj& target = *m_pointQuietEnd.target;
    PutValue(*slot, m_records[0]);
    PutValue(target.m_value, m_records[1]);
    const int given = m_pointQuietGives;
    if ((target.m_flags & given) != given) [[unlikely]]
        InheritFlags(target, given);
    InheritFromQuietCalls(quiet, target.m_flags);
    return true;
}

extern template class ParserBaseObj<double>;
extern template class ParserBaseObj<Cpx>;
