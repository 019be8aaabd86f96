// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// KV_UNTRACED_LOOP: a function left out of coverage tracing in a fuzzing
/// build (clang's -fsanitize=fuzzer-no-link), for a loop with no branch
/// worth exploring: there every comparison is a call into the fuzzer, and
/// in a loop over the units of a text or a block of bytes those calls cost
/// far more than the work. Only for loops whose tests are their bounds, or
/// look at the program's own texts; the sanitizers still check them. Each
/// use is listed in CONTRIBUTING.md ("Documents").
///
/// Taken in line, such a function would be traced as part of its caller, so
/// in a build with coverage tracing it is never taken in line; a step of its
/// loop that it calls is marked KV_UNTRACED_STEP, which is taken in line
/// always (into the untraced loop; where a traced function calls it, its
/// tests are traced there).
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define KV_UNTRACED_LOOP __attribute__((no_sanitize("coverage"), noinline))
#define KV_UNTRACED_STEP __attribute__((no_sanitize("coverage"), always_inline)) inline
#endif
#endif
#if !defined(KV_UNTRACED_LOOP) && defined(__clang__)
#define KV_UNTRACED_LOOP __attribute__((no_sanitize("coverage")))
#define KV_UNTRACED_STEP inline
#elif !defined(KV_UNTRACED_LOOP)
#define KV_UNTRACED_LOOP
#define KV_UNTRACED_STEP inline
#endif
