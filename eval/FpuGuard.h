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

/// Enters a guarded computation: saves the floating-point environment, clears
/// the exception flags and makes sure no exception traps (there is no signal
/// handler; faults are found by testing flags and by explicit divisor checks).
/// Clears this thread's math-error record.
FpuGuardState InstallFpuGuard();
/// Leaves a guarded computation: puts back the environment saved by
/// InstallFpuGuard (flags raised inside the guard do not leak out).
void RestoreFpuGuard(const FpuGuardState& previous);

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

/// The math-error record of the calling thread (the solver evaluates on worker
/// threads, so this is never process-wide).
MathError RecordedMathError();
void ClearMathError();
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
    _mm_setcsr(_mm_getcsr() & ~0x3Fu);
}
inline void NoteMathFlags()
{
    // MXCSR flag bits: 0x01 invalid, 0x04 divide-by-zero, 0x08 overflow.
    const unsigned int raised = _mm_getcsr() & 0x0Du;
    if (raised != 0)
        NoteRaisedFlags(((raised & 0x01u) ? FE_INVALID : 0) | ((raised & 0x04u) ? FE_DIVBYZERO : 0) |
                        ((raised & 0x08u) ? FE_OVERFLOW : 0));
}
#else
inline void BeginMathCall()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}
inline void NoteMathFlags()
{
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised != 0)
        NoteRaisedFlags(raised);
}
#endif

/// A double that may be converted to an int without undefined behaviour:
/// finite and inside [lo, hi].
bool FitsInt(double v, int lo, int hi);
