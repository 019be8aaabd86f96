// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/CompiledEntry.h"

#include <vector>

/// Running one real program over many points at once: every op is done for
/// all points before the next, so that the ops' dispatch is paid once per
/// batch and the arithmetic of neighbouring points overlaps. Only programs
/// that do the same ops at every point (no branches, no calls made, no
/// history) and whose ops have no effect but their values run so; every op
/// computes each point's value exactly as the program run point by point
/// computes it.
namespace batchprogram {

/// Points of one batch and the most values a batch program holds.
inline constexpr int kPoints = 64;
inline constexpr int kStack = 8;

/// Whether a real program (up to its End) runs in batches.
bool Runs(const std::vector<ProgramOp>& program);

/// The inputs of a batch: x at each point, y and the helper value either
/// per point (ys, helpers) or one for all (y, helper).
struct Inputs {
    const double* xs = nullptr;
    const double* ys = nullptr;
    const double* helpers = nullptr;
    double y = 0.0;
    double helper = 0.0;
};

/// Runs program (Runs) at count points (at most kPoints) into out. True
/// where every point ran clean: no division by zero, no error flag raised
/// (the caller's floating-point guard installed), every value a finite
/// number; then the program run point by point gives exactly these values
/// and no error. False: the points are to be run one by one (out then holds
/// nothing of use).
bool Run(const std::vector<ProgramOp>& program, const Inputs& inputs, int count, double* out);

} // namespace batchprogram
