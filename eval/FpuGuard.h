// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfenv>

#if defined(__x86_64__) || defined(__SSE2_MATH__)
#include <xmmintrin.h>
#define KV_FPU_MXCSR 1
#endif

/// Kind of a math-library error noticed inside a guarded computation, numbered
/// as the C library's math error types. ParserObj::RaiseMathError maps them to
/// evaluation codes (domain kEvalOutOfRange, singularity kEvalSingularity,
/// overflow kEvalOverflow, loss of precision kEvalValueInvalid, other
/// kEvalUnknownMathError).
enum class MathError : int {
    None = 0,
    Domain = 1, // argument outside the function's domain: sqrt(-1), pow(-8, 1/3)
    Singularity = 2, // pole: log(0)
    Overflow = 3, // result beyond the double range: exp(1000)
    Underflow = 4, // never recorded: an underflow silently gives 0
    TotalLoss = 5,
    PartialLoss = 6,
};

/// Saved floating-point environment handed back by InstallFpuGuard. Where
/// doubles are computed in SSE registers only the SSE control and status
/// register is saved: the x87 environment calls cost far more than a whole
/// evaluation of a short line, and double arithmetic never touches it there.
struct FpuGuardState {
#ifdef KV_FPU_MXCSR
    unsigned int mxcsr;
#else
    std::fenv_t env;
#endif
};

namespace fpudetail {
/// The math-error record of the calling thread (the solver evaluates on
/// worker threads, so this is never process-wide).
inline thread_local MathError t_mathError = MathError::None;
/// How many HeldFpuGuard scopes are open on this thread.
inline thread_local int t_heldGuards = 0;
} // namespace fpudetail

/// Enters a guarded computation: saves the floating-point environment and
/// makes sure no exception traps (there is no signal handler; faults are
/// found by testing flags around library calls, BeginMathCall and
/// NoteMathFlags, and by explicit divisor checks). Clears this thread's
/// math-error record. Inline: every evaluation enters one.
inline FpuGuardState InstallFpuGuard()
{
    FpuGuardState state;
#ifdef KV_FPU_MXCSR
    // Every exception masked (non-stop): nothing traps whatever the caller
    // had enabled. The flags need no clearing here: every library call
    // whose flags are read clears them first (BeginMathCall).
    state.mxcsr = _mm_getcsr();
    if ((state.mxcsr & 0x1F80u) != 0x1F80u)
        _mm_setcsr(state.mxcsr | 0x1F80u);
#else
    // feholdexcept saves the environment, clears the flags and selects
    // non-stop mode, so nothing traps whatever the caller had enabled.
    std::feholdexcept(&state.env);
#endif
    fpudetail::t_mathError = MathError::None;
    return state;
}

/// Leaves a guarded computation: puts back the environment saved by
/// InstallFpuGuard (flags raised inside the guard do not leak out).
inline void RestoreFpuGuard(const FpuGuardState& previous)
{
#ifdef KV_FPU_MXCSR
    // Written back as the caller had it, without a look at what changed
    // inside: reading the register is the slow access here, and a second
    // read soon after the one where the guard opened waits for it (on an
    // AMD EPYC a guard around a short computation cost about 11 ns with
    // two reads, 7 with a read and a write). No flag raised inside stays
    // up, the inexact, underflow and denormal ones included.
    _mm_setcsr(previous.mxcsr);
#else
    std::fesetenv(&previous.env);
#endif
}

/// Scoped form of InstallFpuGuard/RestoreFpuGuard.
class FpuGuard {
public:
    FpuGuard()
        : m_state(InstallFpuGuard())
    {
    }
    ~FpuGuard() { RestoreFpuGuard(m_state); }
    FpuGuard(const FpuGuard&) = delete;
    FpuGuard& operator=(const FpuGuard&) = delete;

private:
    FpuGuardState m_state;
};

/// A guard a caller holds across a loop of evaluations (the points of one
/// line, say), opened once for the loop: the evaluations inside need not
/// each look at the floating-point environment, which costs about as much
/// as a point of a short line. The caller promises that nothing between
/// its opening and its end changes the control register: no code of
/// another library (a window, a dialog, a driver) runs inside it, only
/// evaluations and the caller's own arithmetic. The environment inside is
/// the one FpuGuard gives (every exception masked, the caller's rounding
/// and denormal modes); flags raised inside do not leak out. Only the
/// outermost one of a thread reads and writes the register.
class HeldFpuGuard {
public:
    HeldFpuGuard()
    {
        if (fpudetail::t_heldGuards++ == 0)
            m_state = InstallFpuGuard();
    }
    ~HeldFpuGuard()
    {
        if (--fpudetail::t_heldGuards == 0)
            RestoreFpuGuard(m_state);
    }
    HeldFpuGuard(const HeldFpuGuard&) = delete;
    HeldFpuGuard& operator=(const HeldFpuGuard&) = delete;

private:
    FpuGuardState m_state{};
};

/// Whether a HeldFpuGuard is open on this thread: the environment is the
/// one InstallFpuGuard gives, and flags raised are put right at its end.
/// (Evaluations inside still read and clear the flags around their
/// library calls; a flag left up by an earlier point makes them no
/// different, as a flag the caller left up does not.)
inline bool FpuGuardHeld()
{
    return fpudetail::t_heldGuards != 0;
}

/// The math-error record of the calling thread.
inline MathError RecordedMathError()
{
    return fpudetail::t_mathError;
}
inline void ClearMathError()
{
    fpudetail::t_mathError = MathError::None;
}
/// Records an error unless one is recorded already (the first cause wins).
void RecordMathError(MathError error);

/// Records the error of raised exception flags (FE_INVALID -> Domain,
/// FE_DIVBYZERO -> Singularity, FE_OVERFLOW -> Overflow; the first wins).
void NoteRaisedFlags(int raised);

/// Clears the exception flags before a library call whose errors are to be
/// recorded; NoteMathFlags after the call turns raised flags into a record:
/// invalid -> Domain, divide-by-zero -> Singularity, overflow -> Overflow.
/// Underflow is ignored (the result is 0 or a denormal, which is fine).
/// Inline: every library call of an evaluation goes through both.
#ifdef KV_FPU_MXCSR
inline void BeginMathCall()
{
    // Written only when a flag NoteMathFlags reads is up (the flags it
    // ignores may stay): nearly every call finds none.
    const unsigned int csr = _mm_getcsr();
    if (csr & 0x0Du)
        _mm_setcsr(csr & ~0x3Fu);
}
inline void NoteMathFlags()
{
    // MXCSR flag bits: 0x01 invalid, 0x04 divide-by-zero, 0x08 overflow.
    const unsigned int raised = _mm_getcsr() & 0x0Du;
    if (raised != 0)
        NoteRaisedFlags(((raised & 0x01u) ? FE_INVALID : 0) | ((raised & 0x04u) ? FE_DIVBYZERO : 0) |
                        ((raised & 0x08u) ? FE_OVERFLOW : 0));
}
/// Whether a flag NoteMathFlags turns into a record is up.
inline bool MathFlagsRaised()
{
    return (_mm_getcsr() & 0x0Du) != 0;
}
#else
inline void BeginMathCall()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}
inline bool MathFlagsRaised()
{
    return std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != 0;
}
inline void NoteMathFlags()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised != 0)
        NoteRaisedFlags(raised);
}
#endif

namespace fpudetail {
/// v is computed before this point (and, as with every access to the
/// control register, never moved across another).
inline void Pin(double& v)
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE2_MATH__))
    asm volatile("" : "+x"(v));
#else
    volatile double kept = v;
    v = kept;
#endif
}
/// The compiler must assume that what object holds has changed.
template <typename T>
inline void Forget(T& object)
{
#if defined(__GNUC__)
    asm volatile("" : : "r"(&object) : "memory");
#else
    volatile T* kept = &object;
    (void)kept;
#endif
}
} // namespace fpudetail

/// call() (a library computation without side effects) with its domain,
/// pole and overflow errors recorded, as BeginMathCall, call, NoteMathFlags
/// record them. Flags are only read after the call: while none is up the
/// call raised none; otherwise (a flag may stay up from earlier
/// arithmetic) it is made again between BeginMathCall and NoteMathFlags.
///
/// The compiler knows the library's functions as free of side effects: left
/// to itself it would compute the call after the flags are read, or take
/// the second call for the first and skip it, and an error such as that of
/// sin of an infinity would go unrecorded where the function is inlined.
/// So each result is pinned before the flags are read, and the call's
/// captures are made unknown to the compiler before it is made again.
template <typename Call>
inline double GuardedMathCall(Call call)
{
    double r = call();
    fpudetail::Pin(r);
    if (!MathFlagsRaised())
        return r;
    BeginMathCall();
    fpudetail::Forget(call);
    double again = call();
    fpudetail::Pin(again);
    NoteMathFlags();
    return again;
}

/// A double that may be converted to an int without undefined behaviour:
/// finite and inside [lo, hi].
bool FitsInt(double v, int lo, int hi);
