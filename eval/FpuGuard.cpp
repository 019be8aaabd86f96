// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FpuGuard.h"

#include <cmath>

namespace {
thread_local MathError t_mathError = MathError::None;
}

FpuGuardState InstallFpuGuard()
{
    FpuGuardState state;
#ifdef KV_FPU_MXCSR
    // Flags cleared, every exception masked (non-stop): nothing traps
    // whatever the caller had enabled.
    state.mxcsr = _mm_getcsr();
    _mm_setcsr((state.mxcsr & ~0x3Fu) | 0x1F80u);
#else
    // feholdexcept saves the environment, clears the flags and selects
    // non-stop mode, so nothing traps whatever the caller had enabled.
    std::feholdexcept(&state.env);
#endif
    t_mathError = MathError::None;
    return state;
}

void RestoreFpuGuard(const FpuGuardState& previous)
{
#ifdef KV_FPU_MXCSR
    _mm_setcsr(previous.mxcsr);
#else
    std::fesetenv(&previous.env);
#endif
}

MathError RecordedMathError()
{
    return t_mathError;
}

void ClearMathError()
{
    t_mathError = MathError::None;
}

void RecordMathError(MathError error)
{
    if (t_mathError == MathError::None && error != MathError::Underflow)
        t_mathError = error;
}

void NoteRaisedFlags(int raised)
{
    if (raised & FE_INVALID)
        RecordMathError(MathError::Domain);
    else if (raised & FE_DIVBYZERO)
        RecordMathError(MathError::Singularity);
    else if (raised & FE_OVERFLOW)
        RecordMathError(MathError::Overflow);
}

bool FitsInt(double v, int lo, int hi)
{
    return std::isfinite(v) && v >= static_cast<double>(lo) && v <= static_cast<double>(hi);
}
