// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "solver/SolverTools.h"

#include <string>
#include <string_view>

/// SolverObj: one solve request and every rewriting operation of the solver.
/// The sides of the equations are read into token strings over the symbol
/// table of SolverTools and rewritten there.
///
/// Operations stop as soon as the error code is set and leave their strings
/// as far as they got; callers then discard them.
class SolverObj : public SolverTools {
public:
    SolverObj(const NumListFormat& format, RVPStr* trace, RVPStr* protocol);

    // ---- Reading equations into token strings ----

    /// TextToTokens on the left side with reset, then on the right side
    /// without.
    void TokeniseSides(std::u16string& left, std::u16string& right, bool reset);
    /// Replaces formula text by its token string. reset starts a fresh symbol
    /// table (entry 1 is the number one). Sets kSolverSyntax,
    /// kSolverParenthesis, kSolverMemory or kSolverTooLong on failure.
    void TextToTokens(std::u16string& text, bool reset);

private:
    void ReadOperandAt(RVPStr& text, int& pos, int& depth, bool& afterProduct, bool& afterSign);
    void SyntaxError(const RVPStr& text);

    /// Nesting of TextToTokens through the bases and exponents of powers.
    int m_readDepth = 0;
};
