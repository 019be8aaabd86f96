// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// KV_UNTRACED_LOOP: a function left out of coverage tracing in a fuzzing
/// build (clang's -fsanitize=fuzzer-no-link), for a loop with no branch
/// worth exploring: there every comparison is a call into the fuzzer, and
/// in a loop over the units of a text or a block of bytes those calls cost
/// far more than the work. Only for loops whose tests are their bounds, or
/// look at the program's own texts; the sanitizers still check them. Each
/// use is listed in CONTRIBUTING.md ("Documents").
#if defined(__clang__)
#define KV_UNTRACED_LOOP __attribute__((no_sanitize("coverage")))
#else
#define KV_UNTRACED_LOOP
#endif
