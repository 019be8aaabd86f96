// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SumFakMatrixObj.h"

// Splits two token sums into summands and factors with the inherited readers and tallies each
// distinct factor text in its own row. Summand numbers run on from the first sum into the second,
// so one index serves both. Build first; the two lookups then only read what it stored.
SumFakMatrixObj::SumFakMatrixObj(const NumListFormat& format, RVPStr* trace)
    : SolverTools(format, trace, nullptr)
{
}

void SumFakMatrixObj::BuildSumFactorMatrix(std::u16string_view first, std::u16string_view second)
{
    m_firstCount = m_secondCount = 0;
    int i = 0;
    for (const bool isFirst : {true, false}) {
        const std::u16string_view sum = isFirst ? first : second;
        size_t pos = 0;
        std::u16string summand;
        char16_t sign = 0;
        while (pos < sum.size() && !Failed()) {
            if (i >= kMaxSummands)
                return;
            ++i;
            NextSummand(sum, summand, pos, sign);
            m_signs += sign == u'-' ? u'-' : u'+';
            size_t at = 0;
            std::u16string factor;
            while (at < summand.size() && !Failed()) {
                NextFactor(summand, factor, at);
                if (factor.size() <= 1)
                    break;
                // An unsigned factor is operator, kind, index, so unit 2 is the index; multiplying
                // or dividing by one gets no row.
                if (factor.size() >= 3 && factor[2] == kIndexOne)
                    continue; // the number one
                // The whole text must match, so "*" and "/" before the same operand give separate
                // rows.
                size_t row = 1;
                while (row < m_factorTexts.size() && m_factorTexts[row] != factor)
                    ++row;
                if (row == m_factorTexts.size()) {
                    m_factorTexts.push_back(factor);
                    m_rows.emplace_back();
                }
                std::vector<short>& counts = m_rows[row];
                // Rows grow on demand: a factor first met in summand 3 becomes 0, 0, 0, 1.
                if (counts.size() < static_cast<size_t>(i) + 1)
                    counts.resize(static_cast<size_t>(i) + 1, 0);
                ++counts[static_cast<size_t>(i)];
            }
            if (pos >= sum.size()) {
                if (isFirst)
                    m_firstCount = i;
                else
                    m_secondCount = i - m_firstCount;
            }
        }
    }
}

// The row must exist; only the summand is range-checked.
int SumFakMatrixObj::Exponent(int row, int summand) const
{
    const std::vector<short>& counts = m_rows[static_cast<size_t>(row)];
    return summand >= 0 && static_cast<size_t>(summand) < counts.size() ? counts[static_cast<size_t>(summand)] : 0;
}

bool SumFakMatrixObj::Negative(int summand) const
{
    // Signs start at position 0, row elements at 1.
    return summand >= 1 && static_cast<size_t>(summand) <= m_signs.size() && m_signs[summand - 1] == u'-';
}
