// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cfenv>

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

/// Saved floating-point environment handed back by InstallFpuGuard.
struct FpuGuardState {
    std::fenv_t env;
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

/// Clears the exception flags before a library call whose errors are to be
/// recorded; NoteMathFlags after the call turns raised flags into a record:
/// invalid -> Domain, divide-by-zero -> Singularity, overflow -> Overflow.
/// Underflow is ignored (the result is 0 or a denormal, which is fine).
void BeginMathCall();
void NoteMathFlags();

/// A double that may be converted to an int without undefined behaviour:
/// finite and inside [lo, hi].
bool FitsInt(double v, int lo, int hi);
