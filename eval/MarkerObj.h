// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Empty base shared by the evaluator and the solver's tool class. It carries
/// no behaviour; it exists so both can be handled through one base pointer.
class MarkerObj { };
