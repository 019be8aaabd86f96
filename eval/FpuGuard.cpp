// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FpuGuard.h"

#include <cmath>

// Keeps the first math error of a thread until the record is cleared, feeds it from raised flags,
// and range-checks doubles.
void RecordMathError(MathError error)
{
    if (fpudetail::t_mathError == MathError::None && error != MathError::Underflow)
        fpudetail::t_mathError = error;
}

void NoteRaisedFlags(int raised)
{
    // One record at most per call: with invalid and overflow both up, Domain is recorded.
    if (raised & FE_INVALID)
        RecordMathError(MathError::Domain);
    else if (raised & FE_DIVBYZERO)
        RecordMathError(MathError::Singularity);
    else if (raised & FE_OVERFLOW)
        RecordMathError(MathError::Overflow);
}

bool FitsInt(double v, int lo, int hi)
{
    // Fractions pass: 2.5 fits [0, 3], and a cast then truncates it to 2.
    return std::isfinite(v) && v >= static_cast<double>(lo) && v <= static_cast<double>(hi);
}
