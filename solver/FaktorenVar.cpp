// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/FaktorenVar.h"

#include <algorithm>

// Searches for a common factor of two sums, held as summands 1 to m_first and the summands after
// them. The exponents of a factor are split into weighted levels, and a level is the set of
// summands that contain it. NextCombination moves to another split that passes CheckDivisibility,
// and TryCommonFactor then groups equal levels into blocks and tries to build the factor and both
// quotients from them. StepFactor and TryCommonFactor draw on the same m_budget, which bounds the
// whole search.
FaktorenVar::FaktorenVar(const SumFakMatrixObj& matrix)
    : m_matrix(matrix)
    , m_first(matrix.m_firstCount)
    , m_count(matrix.m_firstCount + matrix.m_secondCount)
{
    for (size_t r = 1; r < matrix.m_rows.size(); ++r) {
        m_factors.emplace_back();
        InitFactor(m_factors.back(), static_cast<int>(r), matrix.m_factorTexts[r], m_count);
    }
}

void FaktorenVar::InitFactor(FaktorVar& factor, int row, const std::u16string& text, int summands)
{
    factor.m_summandCount = summands;
    factor.m_exponents.assign(static_cast<size_t>(summands) + 1, 0);
    factor.m_maximum = 0;
    for (int j = 1; j <= summands; ++j) {
        factor.m_exponents[static_cast<size_t>(j)] = static_cast<short>(m_matrix.Exponent(row, j));
        factor.m_maximum = std::max<int>(factor.m_maximum, factor.m_exponents[static_cast<size_t>(j)]);
    }
    factor.m_choices.assign(static_cast<size_t>(summands) + 1, BitArrObj());
    factor.m_levelNumbers.assign(static_cast<size_t>(factor.m_maximum), 0);
    for (int k = 0; k < factor.m_maximum; ++k) {
        // The level and its text share the index v, so both vectors must grow together.
        m_levels.emplace_back();
        m_levelTexts.push_back(text);
        const size_t v = m_levels.size() - 1;
        factor.m_levelNumbers[static_cast<size_t>(k)] = static_cast<short>(v);
        if (m_weights.size() <= v)
            m_weights.resize(v + 1, 0);
        m_weights[v] = 1;
        for (int j = 1; j <= summands; ++j) {
            // With weights of 1, exponent 2 under a maximum of 3 takes levels 0 and 1 and leaves
            // level 2 clear. Level set and summand choice record the same fact from two sides and
            // must agree.
            if (factor.Exponent(j) > k) {
                m_levels[v].Set(static_cast<uint32_t>(j));
                factor.m_choices[static_cast<size_t>(j)].Set(static_cast<uint32_t>(k));
            }
        }
    }
}

int FaktorenVar::Weight(const FaktorVar& factor, int k) const
{
    // A level number outside the factor weighs nothing, so callers may pass one.
    if (k < 0 || k >= factor.m_maximum)
        return 0;
    return m_weights[static_cast<size_t>(factor.m_levelNumbers[static_cast<size_t>(k)])];
}

double FaktorenVar::EstimateSearchSize() const
{
    double size = 1.0;
    for (size_t f = 1; f < m_factors.size(); ++f)
        size *= static_cast<double>(m_factors[f].m_summandCount) * m_factors[f].m_maximum;
    return size;
}

namespace {

// One sum's count of a level: 0, all, or one of at most two divisors of all.
bool FitsSum(int n, int total, int& d1, int& d2)
{
    // d1 and d2 hold the divisors seen so far, 0 meaning a free place. With total 12, counts 4 and
    // 6 fill both places; a following 3 is refused although it divides 12, and 5 would be refused
    // at any time. n is not 0 past this line, so the remainder below is defined.
    if (n == 0 || n == total || n == d1 || n == d2)
        return true;
    if (d1 != 0 && d2 != 0)
        return false;
    if (total % n != 0)
        return false;
    (d1 == 0 ? d1 : d2) = n;
    return true;
}

} // namespace

bool FaktorenVar::CheckDivisibility() const
{
    // The divisors are collected over the levels of all factors, separately for the two sums.
    int first1 = 0;
    int first2 = 0;
    int second1 = 0;
    int second2 = 0;
    for (size_t v = 1; v < m_levels.size(); ++v) {
        int a = 0;
        int b = 0;
        for (int j = 1; j <= m_count; ++j) {
            if (m_levels[v].Test(static_cast<uint32_t>(j)))
                ++(j <= m_first ? a : b);
        }
        if (!FitsSum(a, m_first, first1, first2) || !FitsSum(b, m_count - m_first, second1, second2))
            return false;
    }
    return true;
}

bool FaktorenVar::NextCombination()
{
    // Works like a counter with one digit per factor: each call starts at the first factor, and a
    // later one moves only after StepFactor has returned false for those before it. The first call
    // already steps away from the combination the constructor set up.
    for (size_t f = 1; f < m_factors.size() && !Exhausted(); ++f) {
        while (StepFactor(m_factors[f])) {
            if (CheckDivisibility())
                return true;
        }
    }
    return false;
}

// Moves one factor to its next split. The summands act as digits, the first moving fastest: a
// summand whose choices run out is reset and the next one advances. When all have run out, the
// weights change and the choices start afresh. False means that the weights have wrapped round to
// 1 or the budget is used up.
bool FaktorenVar::StepFactor(FaktorVar& factor)
{
    const int m = factor.m_maximum;
    const int n = factor.m_summandCount;
    for (int j = 1; j <= n; ++j) {
        BitArrObj& choice = factor.m_choices[static_cast<size_t>(j)];
        for (;;) {
            choice.Increment();
            // On this exit the choice has moved on, but the level sets still show the summand's
            // previous one.
            if (--m_budget <= 0)
                return false;
            // Top m means all subsets of the m levels are behind: for m = 2 the counter runs 01,
            // 10, 11 and then 100, whose top is 2. A factor with maximum 0 stops here at once.
            if (static_cast<int>(choice.Top()) >= m)
                break;
            int sum = 0;
            for (int k = 0; k <= static_cast<int>(choice.Top()); ++k)
                sum += choice.Test(static_cast<uint32_t>(k)) ? Weight(factor, k) : 0;
            // Only a subset whose weights add up to the summand's exponent is a valid split.
            if (sum == factor.Exponent(j))
                break;
        }
        if (static_cast<int>(choice.Top()) < m) {
            // Carries the choice over to the level sets, clearing as well as setting, since bits
            // of the previous choice are still there.
            for (int k = 0; k < m; ++k) {
                BitArrObj& level = m_levels[static_cast<size_t>(factor.m_levelNumbers[static_cast<size_t>(k)])];
                if (choice.Test(static_cast<uint32_t>(k)))
                    level.Set(static_cast<uint32_t>(j));
                else
                    level.Clear(static_cast<uint32_t>(j));
            }
            return true;
        }
        if (j < n)
            ResetSummandChoice(factor, j);
    }
    // Every choice was visited: the next weight vector.
    const auto weight = [&](int k) -> short& {
        return m_weights[static_cast<size_t>(factor.m_levelNumbers[static_cast<size_t>(k)])];
    };
    int k = 0;
    // Level k may weigh at most m - k. For m = 3, the weights 3,1,1 have level 0 at its limit, so
    // it becomes 1 + 1 = 2; level 1 is below its limit of 2 and rises to 2, giving 2,2,1.
    while (k < m && weight(k) == m - k) {
        weight(k) = static_cast<short>((k + 1 < m ? weight(k + 1) : 0) + 1);
        ++k;
    }
    const bool more = k < m;
    if (more) {
        ++weight(k);
    } else {
        for (int i = 0; i < m; ++i)
            weight(i) = 1;
    }
    // The old choices were made for the old weights, so they are rebuilt for all summands, also
    // after a wrap.
    for (int j = 1; j <= n; ++j)
        ResetSummandChoice(factor, j);
    return more;
}

// Gives the summand a starting choice by taking levels from 0 upwards while their weight still
// fits the rest of the exponent. Weights 2,1,1 and exponent 3 take level 0 (rest 1), then level 1
// (rest 0), and leave level 2. The level sets are updated in the same pass.
void FaktorenVar::ResetSummandChoice(FaktorVar& factor, int j)
{
    BitArrObj& choice = factor.m_choices[static_cast<size_t>(j)];
    choice = BitArrObj();
    int rest = factor.Exponent(j);
    for (int k = 0; k < factor.m_maximum; ++k) {
        BitArrObj& level = m_levels[static_cast<size_t>(factor.m_levelNumbers[static_cast<size_t>(k)])];
        const int w = Weight(factor, k);
        if (w > rest) {
            level.Clear(static_cast<uint32_t>(j));
        } else {
            level.Set(static_cast<uint32_t>(j));
            choice.Set(static_cast<uint32_t>(k));
            rest -= w;
        }
    }
}

// Levels that occur in exactly the same summands cannot be told apart by the search, so they form
// one block. sets and levels run in parallel, with blocks counted from 1.
void FaktorenVar::GroupLevelsIntoBlocks(Blocks& blocks) const
{
    for (size_t v = 1; v < m_levels.size(); ++v) {
        size_t u = 1;
        while (u < blocks.sets.size() && !blocks.sets[u].Equals(m_levels[v]))
            ++u;
        if (u < blocks.sets.size()) {
            blocks.levels[u].push_back(static_cast<int>(v));
        } else if (BitArrObj(m_levels[v]).CountRange(0) > 0) {
            blocks.sets.push_back(m_levels[v]);
            blocks.levels.push_back({static_cast<int>(v)});
        }
    }
}

void FaktorenVar::AppendLevels(std::u16string& out, const std::vector<int>& levels) const
{
    for (int v : levels) {
        // The weight is the level's power, written as repetition: weight 3 appends the text three
        // times.
        for (int w = 0; w < m_weights[static_cast<size_t>(v)]; ++w)
            out += m_levelTexts[static_cast<size_t>(v)];
    }
}

// Tries sets of blocks as the terms of the common factor. Take a*c + b*c as the first sum and a*d
// + b*d as the second: the blocks are a = {1,3}, b = {2,4}, c = {1,2}, d = {3,4}. Choosing a and b
// covers all four summands without overlap, so the factor is built from a and b, and the quotients
// are c and d. The three strings are meaningful only when the result is true.
bool FaktorenVar::TryCommonFactor(std::u16string& first, std::u16string& second, std::u16string& factor)
{
    Blocks blocks;
    GroupLevelsIntoBlocks(blocks);
    const int k = static_cast<int>(blocks.sets.size()) - 1;
    const int complement = k + 1;
    // Reserves the place of the complement block. Its set is filled in anew for each choice that
    // uses it, and its level list stays empty.
    blocks.sets.emplace_back();
    blocks.levels.emplace_back();
    const int p = m_first;
    const int q = m_count - m_first;
    const auto in = [](const BitArrObj& chosen, int u) { return chosen.Test(static_cast<uint32_t>(u - 1)); };
    BitArrObj chosen; // bit u-1 stands for block u
    for (;;) {
        int m = 0;
        for (;;) {
            chosen.Increment();
            // Bit k stands for the complement block, so a top above k means that all choices have
            // been tried.
            if (--m_budget <= 0 || static_cast<int>(chosen.Top()) > k)
                return false;
            m = static_cast<int>(chosen.CountRange(0));
            // m is the number of terms in the factor, and each sum must split into groups of m.
            // With p = 4 and q = 2, m = 2 leaves quotients of 2 terms and 1 term, while m = 4
            // fails. m <= p and m <= q shut out an empty sum, whose remainder would be 0. The
            // complement alone is refused, as the factor would be just one.
            if (p % m == 0 && q % m == 0 && m <= p && m <= q && (m >= 2 || !in(chosen, complement)))
                break;
        }
        // The chosen blocks must cover every summand once; the complement
        // block takes what the others leave.
        BitArrObj all;
        bool disjoint = true;
        for (int u = 1; u <= complement && disjoint; ++u) {
            if (!in(chosen, u))
                continue;
            if (u == complement) {
                // The complement has the highest number, so by now all holds the other chosen
                // blocks complete.
                BitArrObj rest;
                for (int j = 1; j <= m_count; ++j) {
                    if (!all.Test(static_cast<uint32_t>(j)))
                        rest.Set(static_cast<uint32_t>(j));
                }
                blocks.sets[static_cast<size_t>(u)] = rest;
            } else if (blocks.sets[static_cast<size_t>(u)].CountCommon(all, 0) > 0) {
                disjoint = false;
                break;
            }
            all.OrAssign(blocks.sets[static_cast<size_t>(u)], false);
        }
        if (all.CountRange(1, m_count) != static_cast<uint32_t>(m_count))
            continue;
        // Every other block below the highest chosen one meets each chosen
        // block in the same pattern.
        int highest = 0;
        for (int u = 1; u <= complement; ++u)
            highest = in(chosen, u) ? u : highest;
        bool pattern = true;
        for (int x = 1; x < highest && pattern; ++x) {
            if (in(chosen, x))
                continue;
            int firstA = -1;
            int firstB = -1;
            for (int y = 1; y <= complement && pattern; ++y) {
                if (!in(chosen, y))
                    continue;
                const BitArrObj& sx = blocks.sets[static_cast<size_t>(x)];
                const BitArrObj& sy = blocks.sets[static_cast<size_t>(y)];
                // a counts the shared summands, b those of them in the second sum; both must be
                // the same for all chosen blocks.
                int a = 0;
                int b = 0;
                for (int j = 1; j <= m_count; ++j) {
                    if (sx.Test(static_cast<uint32_t>(j)) && sy.Test(static_cast<uint32_t>(j))) {
                        ++a;
                        b += j > p ? 1 : 0;
                    }
                }
                if (firstA < 0) {
                    firstA = a;
                    firstB = b;
                    // The chosen blocks cover all summands and x is not empty, so if it misses the
                    // first chosen block it must meet another, and the counts could not agree.
                    if (m >= 2 && a == 0 && b == 0)
                        pattern = false;
                } else if (a != firstA || b != firstB) {
                    pattern = false;
                }
            }
        }
        if (!pattern)
            continue;
        factor.clear();
        // A failure here ends the attempt without trying further choices, and factor may be left
        // holding some terms.
        if (!BuildCommonFactor(chosen, blocks, factor))
            return false;
        // The quotients: each summand of the lowest chosen block without
        // the chosen levels.
        int lowest = 1;
        // Ends because at least one block is chosen. One block is enough for the quotients, as
        // each chosen block meets every quotient term.
        while (!in(chosen, lowest))
            ++lowest;
        first.clear();
        second.clear();
        for (int j = 1; j <= m_count; ++j) {
            if (!blocks.sets[static_cast<size_t>(lowest)].Test(static_cast<uint32_t>(j)))
                continue;
            std::u16string term(1, m_matrix.Negative(j) ? u'-' : u'+');
            for (int x = 1; x <= k; ++x) {
                if (!in(chosen, x) && blocks.sets[static_cast<size_t>(x)].Test(static_cast<uint32_t>(j)))
                    AppendLevels(term, blocks.levels[static_cast<size_t>(x)]);
            }
            if (term.size() == 1)
                term += u"*" + kNumberOne;
            SolverTools::JoinFactors(j > p ? second : first, term);
        }
        return true;
    }
}

// Writes the factor and checks that the summands really form a product. Each round takes the first
// unused summand i, treats it as one factor term times a cofactor, and finds the summands that
// pair the same cofactor with the other terms. The first round writes the terms and fixes their
// signs; later rounds only compare signs. No summand may be used twice.
bool FaktorenVar::BuildCommonFactor(const BitArrObj& chosen, const Blocks& blocks, std::u16string& factor) const
{
    const int count = static_cast<int>(blocks.sets.size()) - 1;
    const auto in = [&chosen](int u) { return chosen.Test(static_cast<uint32_t>(u - 1)); };
    const auto holds = [&blocks](int u, int j) {
        return blocks.sets[static_cast<size_t>(u)].Test(static_cast<uint32_t>(j));
    };
    std::vector<bool> used(static_cast<size_t>(m_count) + 2, false);
    std::vector<bool> negative(static_cast<size_t>(count) + 1, false);
    // Each term of the factor: a sign, then the block's levels (the number
    // one for the complement block, which has none).
    const auto appendTerm = [&](int block, int summand) {
        std::u16string term(1, m_matrix.Negative(summand) ? u'-' : u'+');
        AppendLevels(term, blocks.levels[static_cast<size_t>(block)]);
        if (term.size() == 1)
            term += u"*" + kNumberOne;
        factor += term;
    };
    bool firstRound = true;
    int i = 1;
    // The last summand needs no round of its own: a round marks as many summands as there are
    // chosen blocks, and that number divides the total. It can be left over alone only with one
    // chosen block, where there is no other term to compare.
    while (i < m_count) {
        int j = 1;
        while (j <= count && !(in(j) && holds(j, i)))
            ++j;
        if (j > count)
            return false;
        // Looks for a block that marks the cofactor of i: not chosen, holding i, and sharing just
        // one summand with block j. In the example at TryCommonFactor, i = 1 lies in block a, and
        // c = {1,2} meets a only in 1. 0 means none was found.
        int a = 0;
        for (int u = 1; u <= count && a == 0; ++u) {
            if (!in(u) && holds(u, i) &&
                blocks.sets[static_cast<size_t>(u)].CountCommon(blocks.sets[static_cast<size_t>(j)], 0) == 1)
                a = u;
        }
        const bool negativeI = m_matrix.Negative(i);
        if (firstRound) {
            negative[static_cast<size_t>(j)] = negativeI;
            appendTerm(j, i);
        }
        // The sign of i is the term's sign times the cofactor's, so differing signs mean a
        // negative cofactor. In the first round the two are equal by construction.
        const bool cofactorI = negative[static_cast<size_t>(j)] != negativeI; // true: negative
        for (int y = 1; y <= count; ++y) {
            if (y == j || !in(y))
                continue;
            int s = 0;
            for (int t = 1; t <= m_count && s == 0; ++t) {
                // With a marking block, the partner must lie in it. Without one, a summand of the
                // second sum accepts only partners from the second sum.
                const bool candidate = a ? holds(a, t) : (i > m_first ? t > m_first : true);
                if (candidate && holds(y, t))
                    s = t;
            }
            if (s == 0)
                return false;
            if (firstRound) {
                negative[static_cast<size_t>(y)] = m_matrix.Negative(s);
                // For the factor +a-b and cofactor -d the summands are -a*d and +b*d: both differ
                // in sign from their term, so they agree on a negative cofactor.
                appendTerm(y, s);
            } else if ((negative[static_cast<size_t>(y)] != m_matrix.Negative(s)) != cofactorI) {
                return false;
            }
            // A partner taken twice means that the summands do not pair off into a product.
            if (used[static_cast<size_t>(s)])
                return false;
            used[static_cast<size_t>(s)] = true;
        }
        if (used[static_cast<size_t>(i)])
            return false;
        used[static_cast<size_t>(i)] = true;
        firstRound = false;
        i = 1;
        while (i <= m_count && used[static_cast<size_t>(i)])
            ++i;
    }
    return true;
}
