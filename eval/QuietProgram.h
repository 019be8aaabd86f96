// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/CompiledEntry.h"

/// Gives compiled (usable, its program complete) its quiet program
/// (CompiledEntry::m_quiet) where one serves: the program has calls written
/// out, and neither it nor the bodies of its calls do anything that would
/// show twice when the evaluation runs again after a failure, or that a
/// body would do to the called entry rather than to the caller. complex:
/// the program is the complex evaluator's.
void BuildQuietProgram(CompiledEntry& compiled, bool complex);
