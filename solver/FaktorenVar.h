// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver/BitArrObj.h"
#include "solver/SumFakMatrixObj.h"

#include <string>
#include <vector>

/// FaktorVar: one factor of the common-factor search. Its exponent c(j) in
/// summand j is split into levels with weights (exponent 3 as a, a, a or as
/// a squared and a); choice j says which levels summand j uses.
struct FaktorVar {
    /// N, the number of summands.
    int m_summandCount = 0;
    /// M, the largest exponent over all summands.
    int m_maximum = 0;
    /// c(j) for summand j (element 0 unused).
    std::vector<short> m_exponents;
    /// For k = 0 to M-1: the number of the factor's level k.
    std::vector<short> m_levelNumbers;
    /// Element j (from 1): bit k set when summand j uses level k.
    std::vector<BitArrObj> m_choices{1};

    int Exponent(int j) const
    {
        return j >= 0 && static_cast<size_t>(j) < m_exponents.size() ? m_exponents[static_cast<size_t>(j)] : 0;
    }
};

/// FaktorenVar: the state of one common-factor search over a matrix: the
/// factors, their levels (each a set of summand numbers) and the levels'
/// weights. The levels are grouped into blocks of equal summand sets; a
/// choice of blocks whose occurrence pattern is that of a product of two
/// sums gives the common factor.
class FaktorenVar {
public:
    /// At the start every level has weight 1 and summand j uses the first
    /// c(j) levels of each factor.
    explicit FaktorenVar(const SumFakMatrixObj& matrix);

    static constexpr long kSearchBudget = 2000000;
    bool Exhausted() const { return m_budget <= 0; }

    /// The product over all factors of N times M.
    double EstimateSearchSize() const;
    /// True when every level's summands split both sums evenly (the counts
    /// within each sum take at most two values besides 0 and all, each a
    /// divisor of that sum's count).
    bool CheckDivisibility() const;
    /// Steps the factors like the digits of a counter to the next state that
    /// passes CheckDivisibility; false when all were visited.
    bool NextCombination();
    /// The factor's next valid choice or weight vector; false (state back at
    /// the start) after the last.
    bool StepFactor(FaktorVar& factor);
    /// Summand j's choice for the current weights, taken greedily.
    void ResetSummandChoice(FaktorVar& factor, int j);

    /// Looks for a choice of blocks that is a common factor of both sums; on
    /// success factor holds it (summands of sign and three-unit factors),
    /// and first and second are replaced by their quotients by it.
    bool TryCommonFactor(std::u16string& first, std::u16string& second, std::u16string& factor);

private:
    struct Blocks {
        std::vector<BitArrObj> sets{1}; // element u: block u's summands
        std::vector<std::vector<int>> levels{1}; // element u: block u's levels
    };
    void InitFactor(FaktorVar& factor, int row, const std::u16string& text, int summands);
    void GroupLevelsIntoBlocks(Blocks& blocks) const;
    bool BuildCommonFactor(const BitArrObj& chosen, const Blocks& blocks, std::u16string& factor) const;
    int Weight(const FaktorVar& factor, int k) const;
    /// The level texts of a block, each repeated by its weight.
    void AppendLevels(std::u16string& out, const std::vector<int>& levels) const;

    /// Counter steps left for the whole search (choices and candidate
    /// sets): the states of all factors multiply, so the estimate alone does
    /// not bound the work. At 0 every search step answers false.
    long m_budget = kSearchBudget;
    std::vector<short> m_weights{0};
    const SumFakMatrixObj& m_matrix;
    std::vector<FaktorVar> m_factors{1};
    std::vector<BitArrObj> m_levels{1};
    std::vector<std::u16string> m_levelTexts{1};
    int m_first = 0; // P
    int m_count = 0; // N
};
