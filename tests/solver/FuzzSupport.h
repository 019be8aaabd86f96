// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver/SolverObj.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace solverfuzz {

/// Aborts on an error code the solver does not have.
inline void CheckCode(const SolverObj& solver)
{
    const int code = solver.ErrorCode();
    if (code != kSolverOk && (code < kSolverMemory || code > kSolverNotInEquations))
        std::abort();
}

/// The bytes after the first (which the targets read as options) as code
/// units; zero bytes are dropped.
inline std::u16string TextAfterOptions(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] != 0)
            text += static_cast<char16_t>(data[i]);
    }
    return text;
}

} // namespace solverfuzz
