// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/ParamsObj.h"
#include "base/RVPStr.h"

#include <memory>

/// CpxObj: one entry of the function list, i.e. one editor line split into
/// label, parameter list and expression, with the value last computed for it
/// and the arguments parsed for a call.
class CpxObj {
public:
    /// Bits of m_flags.
    enum Flags : int {
        FlagValueCurrent = 1, ///< m_value holds the current result
        FlagIntegrationStart = 2, ///< start of the running integration or differentiation stored
        FlagDependsOnVariables = 4, ///< the value depends on the calculation variables (x and the like)
        FlagLineChanged = 8, ///< the editor line changed since the last calculation
    };

    CpxObj() = default;
    /// Copies texts, value and flags; the copy has no parsed arguments.
    CpxObj(const CpxObj& other);
    /// As the copy constructor; the target's own parsed arguments are
    /// deleted, since they belonged to its old texts.
    CpxObj& operator=(const CpxObj& other);
    ~CpxObj();

    /// Deletes the parsed arguments, when there are any.
    void DeleteParams();

    /// Right-hand side of the line, without "=" and the blanks after it. The
    /// evaluator rewrites it in place (numbers and names become references).
    RVPStr m_expression;
    /// The name before "=" as written ("[name]" keeps its brackets), without
    /// the parameter list.
    RVPStr m_label;
    /// The parameter list as written, from "(" to the end of the left-hand
    /// side; empty when there is none.
    RVPStr m_paramText;
    int m_flags = 0;
    /// Valid while FlagValueCurrent is set.
    Cpx m_value;
    /// Owned; null when no call's arguments were parsed for this entry.
    std::unique_ptr<ParamsObj> m_params;
};
