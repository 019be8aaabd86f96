// SPDX-License-Identifier: GPL-3.0-or-later
// The common-factor search of the two sums whose quotient is a label's value.
#include "solver/FaktorenVar.h"
#include "solver/SolverObj.h"
#include "solver/SumFakMatrixObj.h"

void SolverObj::CommonFactorSearch(std::u16string& first, std::u16string& second)
{
    SumFakMatrixObj matrix(m_format.m_Format, m_trace);
    AddTraceTag(u" FGK");
    if (first.empty() || second.empty())
        return;
    matrix.BuildSumFactorMatrix(first, second);
    if (matrix.m_firstCount == 0 || matrix.m_secondCount == 0 || matrix.Failed())
        return;
    // The factors are joined back as plain operands: a bracket group or a
    // signed factor keeps the sums as they are.
    for (size_t r = 1; r < matrix.m_factorTexts.size(); ++r) {
        const std::u16string& f = matrix.m_factorTexts[r];
        if (f.size() != 3 || !IsOperandKind(f[1]))
            return;
    }
    FaktorenVar search(matrix);
    if (search.EstimateSearchSize() >= 100000.0)
        return;
    if (!search.CheckDivisibility() && !search.NextCombination())
        return;
    std::u16string s1 = first;
    std::u16string s2 = second;
    std::u16string factor;
    for (;;) {
        if (Failed() || search.Exhausted())
            return;
        if (search.TryCommonFactor(s1, s2, factor))
            break;
        if (!search.NextCombination())
            return;
    }
    // "-a-b <> 0" reads better as "a+b <> 0": a leading minus turns every
    // term's sign.
    if (!factor.empty() && factor[0] == u'-') {
        // Terms are a sign and factors of three units each.
        for (size_t pos = 0; pos < factor.size();) {
            if (IsSign(factor[pos])) {
                factor[pos] = factor[pos] == u'-' ? u'+' : u'-';
                ++pos;
            } else {
                pos += 3;
            }
        }
    }
    std::u16string joined;
    JoinFactors(joined, factor);
    if (!joined.empty() && joined[0] == u'+')
        joined.erase(0, 1);
    first = s1;
    second = s2;
    const std::u16string line = u" Elim: " + TokensToText(joined) + u" <> 0\r\n";
    m_conditions.Append(line.c_str(), static_cast<uint32_t>(line.size()));
}
