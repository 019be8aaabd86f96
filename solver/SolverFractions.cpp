// SPDX-License-Identifier: GPL-3.0-or-later
// Nested fractions: a side brought to one numerator over one denominator
// level by level, and the roots found checked against the denominators of
// the equation as it was written.
#include "solver/SolverObj.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include <wx/translation.h>

namespace {

// The end of the bracket group that opens at pos (behind its ")").
size_t GroupEnd(std::u16string_view tokens, size_t pos)
{
    int depth = 0;
    while (pos < tokens.size()) {
        const char16_t c = tokens[pos];
        // The second character of an operand is an index that may look like a bracket, so operands
        // are skipped as pairs.
        if (IsOperandKind(c)) {
            pos += 2;
            continue;
        }
        ++pos;
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            break;
    }
    return std::min(pos, tokens.size());
}

} // namespace

// Only bracket groups that stand as divisors are examined. `#1/(%a+#1/%b)` is nested,
// `#1/(%a+%b/#2)` is not, and neither is `(%a/%b)/%c`, whose last divisor is a single operand.
bool SolverObj::HasNestedDivision(std::u16string_view tokens) const
{
    for (size_t pos = 0; pos < tokens.size();) {
        if (IsOperandKind(tokens[pos])) {
            pos += 2;
            continue;
        }
        if (tokens[pos] == u'/' && pos + 1 < tokens.size() && tokens[pos + 1] == u'(') {
            const size_t end = GroupEnd(tokens, pos + 1);
            const std::u16string_view group = tokens.substr(pos + 1, end - pos - 1);
            // A division by a number inside is a plain fraction; a division
            // by a label or a group makes the fraction nested.
            for (size_t i = 0; i + 1 < group.size(); ++i) {
                if (IsOperandKind(group[i]))
                    ++i;
                else if (group[i] == u'/' && group[i + 1] != u'#')
                    return true;
            }
            // The loop above went through all depths of the group, so the search goes on behind
            // it.
            pos = end;
            continue;
        }
        ++pos;
    }
    return false;
}

// Lists the divisors that contain a label operand: the one with labelIndex, or any label if it is
// 0. They are returned as text, in which MakesADenominatorZero can put a root in place of the
// label. A divisor that occurs twice is listed twice.
std::vector<std::u16string> SolverObj::DivisorsHolding(std::u16string_view tokens, char16_t labelIndex)
{
    std::vector<std::u16string> divisors;
    for (size_t pos = 0; pos < tokens.size();) {
        if (IsOperandKind(tokens[pos])) {
            pos += 2;
            continue;
        }
        if (tokens[pos] != u'/' || pos + 1 >= tokens.size()) {
            ++pos;
            continue;
        }
        size_t start = pos + 1;
        if (IsSign(tokens[start]))
            ++start;
        const size_t end = tokens[start] == u'(' ? GroupEnd(tokens, start) : std::min(start + 2, tokens.size());
        const std::u16string_view divisor = tokens.substr(start, end - start);
        for (size_t i = 0; i + 1 < divisor.size(); ++i) {
            if (!IsOperandKind(divisor[i]))
                continue;
            if (divisor[i] == u'%' && (labelIndex == 0 || (divisor[i + 1]) == labelIndex)) {
                divisors.emplace_back(TokensToText(divisor));
                break;
            }
            ++i;
        }
        ++pos; // divisors inside this one are collected as well
    }
    return divisors;
}

// Adds up summands that differ only in their number factors, with exact fractions. The other
// factors, sorted, form the key: 2*a*b + b*a/2 has the one key `*%a*%b` and the coefficient 5/2.
// Terms that cancel vanish, so tokens can come back empty and callers write the 0 themselves.
void SolverObj::MergeLikeTerms(std::u16string& tokens)
{
    SimplifyProducts(tokens);
    ExtractFactorSigns(tokens);
    std::vector<std::u16string> keys;
    std::map<std::u16string, mpq_class> coefficients;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        mpq_class coefficient = sign == u'-' ? -1 : 1;
        std::vector<std::u16string> rest;
        for (const std::u16string& factor : Factors(summand)) {
            mpq_class value;
            // A zero stays among the other factors; as a divisor it would make the exact division
            // abort.
            if (factor.size() == 3 && factor[1] == u'#' && ReadExactNumber(factor[2], value) && value != 0) {
                if (factor[0] == u'*')
                    coefficient *= value;
                else
                    coefficient /= value;
            } else {
                rest.push_back(factor);
            }
        }
        std::sort(rest.begin(), rest.end());
        std::u16string key;
        for (const std::u16string& factor : rest)
            key += factor;
        // The map sorts by key; keys remembers the order of first appearance, which the result
        // keeps.
        if (!coefficients.count(key))
            keys.push_back(key);
        coefficients[key] += coefficient;
    }
    if (Failed())
        return;
    std::u16string result;
    for (const std::u16string& key : keys) {
        const mpq_class& c = coefficients[key];
        if (c == 0)
            continue;
        std::u16string s(1, c < 0 ? u'-' : u'+');
        s += key;
        // A coefficient of one is left out unless nothing else would remain: -3/2 with the key of
        // a gives -a*3/2, 1 with an empty key gives 1.
        if (abs(c) != 1 || key.empty()) {
            s += u"*" + NumberToken(abs(c.get_num()));
            if (c.get_den() != 1)
                s += u"/" + NumberToken(c.get_den());
        }
        NormaliseSummand(s);
        result += s;
    }
    if (!CheckLength(result))
        return;
    tokens = result;
}

// Brings a sum to numerator over denominator, calling itself for brackets. Each summand starts as
// 1/1 or -1/1, takes in its factors and is then added by cross-multiplying. For a + 1/b the first
// summand leaves a over 1; the second has n = 1 and d = b, which gives a*b+1 over b. An empty sum
// leaves numerator empty and denominator one.
void SolverObj::ToSingleFraction(std::u16string_view tokens, std::u16string& numerator, std::u16string& denominator)
{
    numerator.clear();
    denominator = kNumberOne;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        std::u16string n = sign == u'-' ? u"-" + kNumberOne : kNumberOne;
        std::u16string d = kNumberOne;
        for (const std::u16string& factor : Factors(summand)) {
            std::u16string operand = factor.substr(1);
            std::u16string gn;
            std::u16string gd = kNumberOne;
            const bool negated = IsSign(operand[0]);
            // The sign goes to n at once, which is right for a divisor too: 1/(-a) is -1/a.
            if (negated) {
                if (operand[0] == u'-')
                    MultiplyBy(n, u'*', u"-");
                operand.erase(0, 1);
            }
            if (operand[0] == u'(')
                ToSingleFraction(std::u16string_view(operand).substr(1, operand.size() - 2), gn, gd);
            else
                gn = operand;
            if (gn.empty())
                gn = SymbolToken(u'#', u"0");
            // A division swaps the fraction's parts: 1/(a/b) is b/a.
            if (factor[0] == u'/')
                std::swap(gn, gd);
            MultiplyBy(n, u'*', gn);
            MultiplyBy(d, u'*', gd);
            MergeLikeTerms(n);
            MergeLikeTerms(d);
        }
        // Denominators are compared as text. Equal ones written differently take the second
        // branch, which is still right but may give a longer fraction.
        if (d == denominator) {
            numerator += n.empty() || IsSign(n[0]) ? n : u"+" + n;
        } else {
            MultiplyBy(numerator, u'*', d);
            // n needs the denominator from before this summand, so d is multiplied into
            // denominator only afterwards.
            MultiplyBy(n, u'*', denominator);
            numerator += n.empty() || IsSign(n[0]) ? n : u"+" + n;
            MultiplyBy(denominator, u'*', d);
            MergeLikeTerms(denominator);
        }
        MergeLikeTerms(numerator);
        if (Failed())
            return;
    }
    // Factors common to numerator and denominator go before the next level.
    CancelCommonFactors(numerator, denominator);
}

// Cross-multiplies the equation if a side has a nested division. The conditions are read from the
// sides first, since the rewriting removes the divisors. left and right are assigned only when all
// steps have succeeded.
void SolverObj::ClearNestedFractions(std::u16string& left, std::u16string& right)
{
    if (!HasNestedDivision(left) && !HasNestedDivision(right))
        return;
    // Both sides are multiplied by every denominator that holds a label, at
    // any depth: each must not be 0, as where brackets are cleared one by one.
    for (const std::u16string* side : {&left, &right})
        for (const std::u16string& divisor : DivisorsHolding(*side, 0))
            AddConditionText(u" ElimDiv: ", divisor);
    std::u16string ln, ld, rn, rd;
    ToSingleFraction(left, ln, ld);
    ToSingleFraction(right, rn, rd);
    // ln/ld = rn/rd is ln*rd = rn*ld.
    MultiplyBy(ln, u'*', rd);
    MultiplyBy(rn, u'*', ld);
    MergeLikeTerms(ln);
    MergeLikeTerms(rn);
    if (Failed())
        return;
    // A side whose terms all cancelled is empty and has to be written as 0.
    left = ln.empty() ? SymbolToken(u'#', u"0") : ln;
    right = rn.empty() ? SymbolToken(u'#', u"0") : rn;
}

// Puts root in brackets for each label in the denominators and tests whether one of them becomes
// 0. With label [x] and root 2, `([x]-2)` turns into `((2)-2)` and the answer is true. The
// brackets keep a root such as 1-[a] together.
bool SolverObj::MakesADenominatorZero(const std::vector<std::u16string>& denominators, std::u16string_view label,
                                      std::u16string_view root)
{
    // An earlier error has to survive; ClearError below would wipe it.
    if (Failed())
        return false;
    // The check is no rewrite of the equation: it leaves no condition, no
    // protocol line and no error behind.
    const RVPStr conditions = m_conditions;
    const RVPStr protocol = m_protocol ? *m_protocol : RVPStr();
    bool zero = false;
    for (const std::u16string& denominator : denominators) {
        std::u16string text;
        for (size_t pos = 0; pos < denominator.size();) {
            if (denominator.compare(pos, label.size(), label) == 0) {
                text += u"(" + std::u16string(root) + u")";
                pos += label.size();
            } else {
                text += denominator[pos++];
            }
        }
        TextToTokens(text, false);
        SimplifyExpression(text, false);
        mpq_class value;
        // A division by zero counts as well: with x = 0 the denominator a+1/x has no value,
        // because its own divisor is 0.
        if (ErrorCode() == kSolverDivisionByZero || (!Failed() && ReadConstantSummand(text, value) && value == 0))
            zero = true;
        // A root the check cannot fold counts as possible; a stop request
        // stays.
        if (Failed() && ErrorCode() != kSolverStopped)
            ClearError();
        if (zero || Failed())
            break;
    }
    m_conditions = conditions;
    if (m_protocol)
        *m_protocol = protocol;
    return zero;
}

// Checks solution and the results for label stored from index first on, and removes those that
// make a denominator zero. If only solution fails, a surviving stored root replaces it; if no root
// is left, the result is false.
bool SolverObj::DropFalseRoots(const std::vector<std::u16string>& denominators, std::u16string_view label,
                               std::u16string& solution, int first)
{
    const auto drop = [this, &label](std::u16string_view root) {
        AddProtocolLine(wxTRANSLATE(u"Dropped a root that makes a denominator of the equation zero:"));
        AddProtocolLine(std::u16string(label) + u"=" + std::u16string(root));
    };
    std::u16string survivor;
    const int cursor = m_equations ? m_equations->Index() : 0;
    if (m_equations) {
        // Runs backwards, so that DeleteCurrent does not shift entries still to be checked;
        // survivor is therefore the last valid root in the list.
        for (int i = m_equations->Count() - 1; i >= first && i > 0 && !Failed(); --i) {
            m_equations->Goto(i);
            const CpxObj& entry = m_equations->Current();
            if (entry.Label().View() != label)
                continue;
            const std::u16string root(entry.m_expression.View());
            if (MakesADenominatorZero(denominators, label, root)) {
                drop(root);
                m_equations->DeleteCurrent();
            } else if (survivor.empty()) {
                survivor = root;
            }
        }
    }
    if (m_equations)
        m_equations->Goto(cursor);
    const std::u16string root = TokensToText(solution);
    if (!MakesADenominatorZero(denominators, label, root))
        return true;
    drop(root);
    if (survivor.empty())
        return false;
    // The surviving appended root takes the place of the dropped one.
    for (int i = m_equations->Count() - 1; i >= first && i > 0; --i) {
        // A survivor can only come from m_equations, so the pointer is set here. Its entry is
        // deleted because the root would otherwise be given twice.
        m_equations->Goto(i);
        if (m_equations->Current().Label().View() == label && m_equations->Current().m_expression.View() == survivor) {
            m_equations->DeleteCurrent();
            break;
        }
    }
    m_equations->Goto(cursor);
    solution = survivor;
    TextToTokens(solution, false);
    return !Failed();
}
