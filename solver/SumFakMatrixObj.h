// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver/SolverTools.h"

#include <string>
#include <string_view>
#include <vector>

/// SumFakMatrixObj: how often each factor occurs in each summand of two sums
/// of products. Summands are numbered 1 to P over the first sum and P+1 to
/// P+Q over the second. Reads token strings of the solver it is made for;
/// its own error code only ends the reading.
class SumFakMatrixObj : public SolverTools {
public:
    /// At most this many summands are read over both sums.
    static constexpr int kMaxSummands = 255;

    SumFakMatrixObj(const NumListFormat& format, RVPStr* trace);

    /// Fills the rows, factor texts, signs and both counts. A sum cut off at
    /// the summand limit leaves its count 0.
    void BuildSumFactorMatrix(std::u16string_view first, std::u16string_view second);

    /// Row r (from 1): element j = the count of factor r in summand j;
    /// elements past the row's end count 0. Row 0 is a placeholder.
    std::vector<std::vector<short>> m_rows{1};
    /// Element r: the token text of factor r ("*" or "/", a sign, the
    /// operand). Element 0 is a placeholder.
    std::vector<std::u16string> m_factorTexts{1};
    /// Q, or 0 when the second sum was not read to its end.
    int m_secondCount = 0;
    /// P, or 0 when the first sum was not read to its end.
    int m_firstCount = 0;
    /// One character per summand number from 1: '-' or '+'.
    std::u16string m_signs;

    /// c(j) of row r; 0 past the row's end.
    int Exponent(int row, int summand) const;
    bool Negative(int summand) const;
};
