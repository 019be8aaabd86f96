// SPDX-License-Identifier: GPL-3.0-or-later
// Factoring common factors out of sums.
#include "solver/SolverObj.h"

#include <algorithm>

namespace {

// Rewrites a sum as products by pulling shared factors out of a list of signed summands, one
// factor a pass. FactorOut takes the most frequent factor, gathers what is left of its summands in
// a new sum, and puts that sum times the factor back into the list. Before that, the other methods
// look for the same sum elsewhere in the list, written out or as a bracket. On a hit they erase
// the matched entries, so the sign or cofactor they hand back must be added to the factor.
std::u16string_view Rest(const std::u16string& entry)
{
    return std::u16string_view(entry).substr(1);
}

bool IsBracketFactor(const std::u16string& factor)
{
    // factor[0] is the operator, so the bracket opens at 1. For `*(%a+%b)`, substr(2, size - 3) in
    // the callers gives `%a+%b`.
    return factor.size() > 2 && factor[1] == u'(';
}

} // namespace

// tokens is written only after the loop and only without an error, so a failed call keeps the old
// expression.
void SolverObj::FactorOut(std::u16string& tokens)
{
    AddTraceTag(u" AUS");
    SummandList list = SortFactors(tokens, true);
    bool changed = true;
    while (changed && !Failed()) {
        changed = false;
        // Factors counted this pass (views into factorsOf); a summand holds
        // few factors, so a linear search beats a tree.
        std::vector<std::u16string_view> seen;
        std::u16string best;
        std::u16string bestNumber;
        // Counts the further summands with the factor, not the first one, so 0 means there is
        // nothing to pull out.
        int bestCount = 0;
        int bestNumberCount = 0;
        std::vector<size_t> bestList;
        std::vector<size_t> bestNumberList;
        // The factors of every summand, read once a pass.
        std::vector<std::vector<std::u16string>> factorsOf(list.size());
        std::vector<size_t> positions;
        for (size_t i = 1; i < list.size(); ++i)
            factorsOf[i] = Factors(Rest(list[i]));
        for (size_t i = 1; i < list.size() && !Failed(); ++i) {
            for (const std::u16string& f : factorsOf[i]) {
                if (std::find(seen.begin(), seen.end(), f) != seen.end())
                    continue;
                if (f.size() == 3 && !m_keepTogetherLabels.empty() &&
                    m_keepTogetherLabels.count(RVPStr(SymbolOf(f.substr(1)).c_str())))
                    continue;
                seen.push_back(f);
                int count = 0;
                positions.assign(1, i);
                for (size_t k = i + 1; k < list.size(); ++k) {
                    const std::vector<std::u16string>& others = factorsOf[k];
                    if (std::find(others.begin(), others.end(), f) != others.end()) {
                        ++count;
                        positions.push_back(k);
                    }
                }
                if (f[1] == u'#') {
                    if (f.size() == 3 && f[2] == kIndexOne)
                        continue;
                    if (count > bestNumberCount) {
                        bestNumber = f;
                        bestNumberCount = count;
                        bestNumberList = positions;
                    }
                } else if (count > bestCount) {
                    // The strict comparison keeps the first of several equally frequent factors.
                    best = f;
                    bestCount = count;
                    bestList = positions;
                }
            }
        }
        // A number is pulled out only when no other factor occurs twice.
        if (bestCount == 0 && bestNumberCount > 0) {
            best = bestNumber;
            bestCount = bestNumberCount;
            bestList = bestNumberList;
        }
        if (bestCount == 0 || Failed())
            break;

        std::u16string f = best;
        std::u16string g;
        for (size_t p : bestList) {
            std::u16string r = list[p].substr(1);
            if (RemoveFactor(r, f))
                g += list[p][0] + r;
            else
                SetError(kSolverSyntax);
        }
        // Erased from the back: bestList ascends, and removing a lower position first would shift
        // the others.
        for (auto it = bestList.rbegin(); it != bestList.rend(); ++it)
            list.erase(list.begin() + static_cast<long>(*it));
        if (Failed())
            break;
        if (!g.empty() && g[0] == u'+')
            g.erase(0, 1);
        SimplifyProducts(g);
        SumConstants(g);
        if (g.size() > 3) {
            // f*g + m*g becomes (f + m)*g.
            if (const int m = MatchSumInList(g, list, false); m != 0) {
                // m is -1 when the list held g with all signs turned. With f = x, g = a+b and -a-b
                // in the list, f becomes (x-1).
                NormaliseSummand(f);
                SimplifyProducts(f);
                std::u16string t = f + (m < 0 ? u"-" : u"+") + kNumberOne;
                FactorOut(t);
                AsFactor(t);
                f = t;
            }
            FactorOut(g);
            // Each hit of TakeBracketSummand erases one entry and a miss ends the loop, so it
            // cannot run forever.
            for (int r = 1; r != 0 && !Failed() && !g.empty();) {
                std::u16string other;
                std::u16string cofactor;
                // g may now be one product such as c*(a+b). If the list also holds a+b, g shrinks
                // to the bracket, other is c and cofactor +1, so f = x becomes (c*x+1).
                if (MatchBracketFactor(g, list, other, cofactor) != 0) {
                    std::u16string t;
                    if (!other.empty()) {
                        t = other + f;
                    } else {
                        NormaliseSummand(f);
                        t = f;
                    }
                    t += cofactor;
                    SimplifyProducts(t);
                    FactorOut(t);
                    AsFactor(t);
                    f = t;
                }
                r = TakeBracketSummand(g, list, cofactor);
                if (r != 0) {
                    NormaliseSummand(f);
                    SimplifyProducts(f);
                    std::u16string t = f + cofactor;
                    FactorOut(t);
                    AsFactor(t);
                    f = t;
                }
            }
        }
        // An empty g means that the remainders cancelled; their summands are already erased and
        // nothing takes their place.
        if (!g.empty() && !Failed()) {
            SimplifyProducts(g);
            char16_t sign = 0;
            std::u16string summand;
            if (IsSingleSummand(g, sign)) {
                if (!g.empty() && IsSign(g[0]))
                    g.erase(0, 1);
                summand.assign(1, sign ? sign : u'+');
                summand.append(u"*").append(g);
            } else {
                if (g[0] == u'+')
                    g.erase(0, 1);
                // The entry has the list's form of sign, operator and operands: g = a+b and f =
                // `*%x` give `+*(%a+%b)*%x`.
                summand.assign(u"+*(").append(g).append(u")");
            }
            list.push_back(summand.append(f));
        }
        changed = true;
        if (!CheckLength(tokens))
            break;
    }
    if (Failed())
        return;
    tokens.clear();
    for (size_t i = 1; i < list.size(); ++i) {
        std::u16string entry = list[i];
        NormaliseSummand(entry);
        tokens += entry;
    }
}

// Looks for every summand of sum in list. The result is 1 if all are there with the same signs, -1
// if all signs are opposite, and 0 otherwise: a+b against a-b finds 1 and -1, hence 0. A match
// erases the entries used, a miss leaves list alone. With exact set, list may hold nothing else.
int SolverObj::MatchSumInList(std::u16string_view sum, SummandList& list, bool exact)
{
    AddTraceTag(u" PDV");
    const SummandList terms = SortFactors(sum, true);
    std::vector<int> found(terms.size(), 0);
    std::vector<bool> used(list.size(), false);
    for (size_t e = 1; e < list.size(); ++e) {
        for (size_t t = 1; t < terms.size(); ++t) {
            // One entry serves one term, so a+a needs two equal entries. Texts are compared, so
            // the factors must stand in the same order.
            if (found[t] == 0 && Rest(terms[t]) == Rest(list[e])) {
                found[t] = terms[t][0] == list[e][0] ? 1 : -1;
                used[e] = true;
                break;
            }
        }
    }
    const int sign = terms.size() > 1 ? found[1] : 0;
    bool match = sign != 0;
    for (size_t t = 1; t < terms.size() && match; ++t)
        match = found[t] == sign;
    for (size_t e = 1; e < list.size() && match && exact; ++e)
        match = used[e];
    if (!match)
        return 0;
    for (size_t e = list.size(); e-- > 1;)
        if (used[e])
            list.erase(list.begin() + static_cast<long>(e));
    return sign;
}

// Searches list for one bracket factor of a single product. On a hit, product becomes that bracket
// alone and other holds the sign and the remaining factors; on a miss product is untouched. The
// sign of the match is already in cofactor, so the result is only tested for 0.
int SolverObj::MatchBracketFactor(std::u16string& product, SummandList& list, std::u16string& other,
                                  std::u16string& cofactor)
{
    char16_t sign = 0;
    if (!IsSingleSummand(product, sign))
        return 0;
    other = !product.empty() && product[0] == u'-' ? u"-" : u"";
    std::u16string bracket;
    int r = 0;
    const std::u16string body = !product.empty() && IsSign(product[0]) ? product.substr(1) : product;
    for (const std::u16string& f : Factors(body)) {
        if (!IsBracketFactor(f) || r != 0) {
            other += f;
            continue;
        }
        const std::u16string inner = f.substr(2, f.size() - 3);
        r = MatchSumInList(inner, list, false);
        cofactor.clear();
        if (r != 0)
            cofactor = (r < 0 ? u"-" : u"+") + kNumberOne;
        else
            r = TakeBracketSummand(inner, list, cofactor);
        if (r != 0)
            bracket = f;
        else
            other += f;
    }
    if (r == 0)
        return 0;
    if (!other.empty())
        NormaliseSummand(other);
    NormaliseSummand(bracket);
    product = bracket;
    return r;
}

// Removes the first entry with a bracket that equals sum up to its sign and leaves the entry's
// other factors in cofactor. For a+b, the entry c*(-a-b) gives -1 and the cofactor -c.
int SolverObj::TakeBracketSummand(std::u16string_view sum, SummandList& list, std::u16string& cofactor)
{
    for (size_t e = 1; e < list.size() && !Failed(); ++e) {
        cofactor.assign(1, list[e][0]);
        int r = 0;
        for (const std::u16string& f : Factors(Rest(list[e]))) {
            if (!IsBracketFactor(f) || r != 0) {
                cofactor += f;
                continue;
            }
            SummandList inner = SortFactors(std::u16string_view(f).substr(2, f.size() - 3), true);
            // inner is a copy, so erasing from it does not touch list. The match must be exact,
            // since a+b+d is no multiple of a+b.
            r = MatchSumInList(sum, inner, true);
            if (r == 0)
                cofactor += f;
        }
        if (r == 0)
            continue;
        NormaliseSummand(cofactor);
        if (r < 0)
            cofactor[0] = cofactor[0] == u'-' ? u'+' : u'-';
        // The bracket was the whole entry, so only the sign is left.
        if (cofactor.size() == 1)
            cofactor += kNumberOne;
        list.erase(list.begin() + static_cast<long>(e));
        return r;
    }
    return 0;
}
