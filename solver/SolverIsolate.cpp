// SPDX-License-Identifier: GPL-3.0-or-later
// Isolating a label: label = solution from an equation of token strings.
#include "solver/SolverObj.h"

#include "eval/OperandReader.h"

#include <cmath>
#include <utility>
#include <wx/translation.h>

namespace {

// Solves an equation of two token strings for one label and writes it back as label = solution.
// IsolateLabel sorts the summands of both sides into those without the label, linear ones and
// square ones, simplifies each group and cancels common factors. A square term goes through
// RemoveExponent or SolveQuadratic first, which leave one root as a quotient still to be divided;
// DivideByCoefficient finishes both ways. Further results, such as the second root or a named
// constant, are stored in m_equations by AppendResultEquation.
void DropLeadingPlus(std::u16string& tokens)
{
    if (!tokens.empty() && tokens[0] == u'+')
        tokens.erase(0, 1);
}

std::u16string Widen(const std::string& text)
{
    // Copies character by character, which is right for the ASCII digits of std::to_string, the
    // only input it gets here.
    return std::u16string(text.begin(), text.end());
}

bool IsNumberOne(std::u16string_view tokens)
{
    // The sign is ignored: -1 passes as well, and the callers deal with it themselves.
    return (tokens.size() == 2 || (tokens.size() == 3 && IsSign(tokens[0]))) && tokens[tokens.size() - 2] == u'#' &&
        tokens.back() == kIndexOne;
}

} // namespace

std::u16string SolverObj::HelperLabel(int counter) const
{
    // [x] gives [@x-n]: "@" after the bracket, the closing bracket moves
    // behind the counter.
    std::u16string label(BracketedSearchedLabel().View());
    // Without a searched label the name becomes [@-n].
    if (label.empty())
        label = u"[]";
    label.insert(1, u"@");
    label.pop_back();
    return label + u"-" + Widen(std::to_string(counter)) + u"]";
}

RVPStr SolverObj::BracketedSearchedLabel() const
{
    // An empty label stays empty, by which HelperLabel recognises it.
    if (m_searchedLabel.Length() == 0 || m_searchedLabel.At(0) == u'[')
        return m_searchedLabel;
    const std::u16string text = u"[" + std::u16string(m_searchedLabel.View()) + u"]";
    return RVPStr(text.c_str());
}

// Takes text, not tokens. The new equation is filled in as the current one, so the cursor is put
// back afterwards for callers that stand elsewhere in the list. Without a list nothing is stored.
void SolverObj::AppendResultEquation(std::u16string_view label, std::u16string_view expression)
{
    if (!m_equations || Failed())
        return;
    const int cursor = m_equations->Index();
    m_equations->Add();
    CpxObj& entry = m_equations->Current();
    entry.m_flags |= kResultMark;
    entry.EditLabel().Assign(label.data(), static_cast<uint32_t>(label.size()));
    entry.m_expression.Assign(expression.data(), static_cast<uint32_t>(expression.size()));
    m_equations->Goto(cursor);
}

// Expects label as one operand of two characters. left and right are written only at the very end,
// so they keep their values on every other way out. An empty label means that it could not be
// isolated; an error is set separately and may leave label filled.
void SolverObj::IsolateLabel(std::u16string& left, std::u16string& right, std::u16string& label, bool extractConstants)
{
    AddTraceTag(u" ISO");
    if (label.size() != 2)
        return label.clear();
    const char16_t labelIndex = label[1];
    const std::u16string labelText = SymbolOf(label);
    std::u16string rest;
    std::u16string coefficient;
    std::u16string square;
    int degree = 0;
    bool labelDivides = false;
    bool labelSeen = false;
    // A term whose coefficient is the number 0 (0*x): dividing by it is no
    // solution, whatever the rules make of the term.
    bool zeroCoefficient = false;
    const RVPStr conditionsBefore = m_avoidLabelDivisors ? m_conditions : RVPStr();

    for (const bool onLeft : {true, false}) {
        const std::u16string& side = onLeft ? left : right;
        size_t pos = 0;
        std::u16string summand;
        char16_t sign = 0;
        while (pos < side.size() && !Failed()) {
            NextSummand(side, summand, pos, sign);
            const bool negative = sign == u'-';
            // The sign is that of the summand once everything is on the left. Linear label terms
            // have it turned again below, so that rest = coefficient * label: 3*x+2 = x+8 gives
            // rest 2-8 and coefficient -3+1, hence x = -6/-2 = 3.
            std::u16string c(1, onLeft == negative ? u'-' : u'+');
            int t = 0;
            for (const std::u16string& f : Factors(summand)) {
                int n = 0;
                if (f.size() == 3 && f[1] == u'^') {
                    // The square of the label: its text, "^" and a number 2.
                    RVPStr power(SymbolOf(f.substr(1)).c_str());
                    int p = 0;
                    ReadOperand(m_format, power, p, false, false);
                    const std::u16string_view text = power.View();
                    if (p > 0 && static_cast<size_t>(p) < text.size() && text[static_cast<size_t>(p)] == u'^' &&
                        text.substr(0, static_cast<size_t>(p)) == labelText) {
                        const std::u16string exponent(text.substr(static_cast<size_t>(p) + 1));
                        int at = 0;
                        int error = 0;
                        const double v = m_format.ScanNumber(exponent.c_str(), at, error);
                        // In this range only 2 is even, so n becomes 2 or stays 0.
                        if (error == 0 && static_cast<size_t>(at) == exponent.size() && v > 0.0 && v <= 3.0 &&
                            std::fmod(v, 2.0) == 0.0)
                            n = static_cast<int>(v);
                    }
                }
                if (n == 0 && f.size() == 3 && (f[2]) == labelIndex)
                    n = 1;
                if (n == 0) {
                    c += f;
                    continue;
                }
                t += n;
                // The first occurrence decides whether the label multiplies or divides; all others
                // must agree, so x + 1/x = 3 stops with an error.
                if (f[0] == u'/' && !labelSeen) {
                    labelDivides = true;
                } else if ((f[0] == u'/' && !labelDivides) || (f[0] == u'*' && labelDivides)) {
                    SetError(kSolverNoSquareResult);
                    return;
                }
                labelSeen = true;
            }
            // Only the sign is left when the label was the whole summand; its coefficient is then
            // one.
            if (c.size() == 1)
                c += kNumberOne;
            NormaliseSummand(c);
            if (t == 0) {
                rest += c;
            } else if (t == 1) {
                mpq_class value;
                if (ReadConstantSummand(c, value) && value == 0)
                    zeroCoefficient = true;
                c[0] = c[0] == u'-' ? u'+' : u'-';
                coefficient += c;
            } else {
                if (degree != 0 && degree != t)
                    return label.clear();
                square += c;
                degree = t;
            }
        }
    }
    if (Failed())
        return;
    if (zeroCoefficient) {
        // 0*x = 5 or 0/x = 5: the label's terms add up to nothing.
        std::u16string sum = coefficient;
        // A copy is summed up, because 0*x + 2*x is still solvable and needs its coefficient
        // below.
        SumConstants(sum);
        if (sum.empty() && degree == 0 && !Failed()) {
            SetError(kSolverDivisionByZero);
            return;
        }
    }
    // With the label as divisor, rest = coefficient/x, so x = coefficient/rest: 6/x = 2 gives rest
    // -2 and coefficient -6, and after the swap -6/-2 = 3.
    if (labelDivides)
        std::swap(rest, coefficient);
    // The two rescalings below multiply the rest and the linear coefficient
    // only: with a square term beside them they would change the equation.
    if (degree == 0 && (rest.size() == 2 || rest.size() == 3) && IsNumberOne(rest)) {
        const std::u16string divisor = FindDivisor(coefficient);
        if (!divisor.empty())
            MultiplySidesByDivisor(coefficient, rest, std::u16string_view(divisor).substr(1));
    }
    if (degree == 0 && !rest.empty() && !coefficient.empty()) {
        // A coefficient 1/s: rest * s stands over the coefficient one.
        size_t pos = 0;
        std::u16string s;
        char16_t sign = 0;
        NextSummand(coefficient, s, pos, sign);
        // pos at the end shows that s is the only summand; 1/s + 1/t has no single s to multiply
        // by.
        if (pos >= coefficient.size() && s.size() > 2 && s[0] == u'#' && s[1] == kIndexOne && s[2] == u'/') {
            MultiplyBy(rest, u'/', std::u16string_view(s).substr(2));
            coefficient = sign ? std::u16string(1, sign) + kNumberOne : kNumberOne;
        }
    }
    SimplifyProducts(coefficient);
    SimplifyProducts(rest);
    SumConstants(rest);
    if (rest.empty())
        rest = SymbolToken(u'#', u"0");
    SumConstants(coefficient);
    CombineLikeSummands(coefficient);
    CombineLikeSummands(rest);
    if (m_avoidLabelDivisors && degree == 0) {
        // Cancelling a common factor divides by it. If it holds an unsolved label, the try is
        // given up instead, and m_avoidedLabelDivisor tells this empty label from others.
        for (const std::u16string& factor : CommonFactors(rest, coefficient)) {
            if (factor[0] == u'*' && HoldsUnsolvedLabel(factor, true)) {
                // The conditions of this try go with it.
                m_conditions = conditionsBefore;
                m_avoidedLabelDivisor = true;
                return label.clear();
            }
        }
    }
    // In x*b = x*a, solved for a, cancelling x would lose the solution x = 0, so that one is
    // recorded first.
    if (degree == 0 && m_keepZeroOfSearched) {
        for (const std::u16string& factor : CommonFactors(rest, coefficient)) {
            if (factor[0] == u'*' && IsPowerOfSearchedLabel(factor.substr(1))) {
                AppendZeroSolution();
                // The label isolated here depends on x <> 0, x = 0 does not:
                // the two stand side by side, without a condition on x.
                const RVPStr conditions = m_conditions;
                MultiplyBy(rest, u'/', factor.substr(1));
                MultiplyBy(coefficient, u'/', factor.substr(1));
                m_conditions = conditions;
            }
        }
    }
    // With a square term, a factor taken from these two alone would change the equation.
    if (degree == 0) {
        CancelCommonFactors(rest, coefficient);
        if (m_shorting)
            CommonFactorSearch(rest, coefficient);
    }
    // More negative than positive summands in the coefficient: the whole
    // equation is negated, so that the divisor reads positive.
    int balance = 0;
    {
        size_t pos = 0;
        std::u16string s;
        char16_t sign = 0;
        while (pos < coefficient.size() && !Failed()) {
            NextSummand(coefficient, s, pos, sign);
            balance += sign == u'-' ? -1 : 1;
        }
    }
    // All three parts belong to one equation and change sign together; rest -6 and coefficient -2
    // become 6 and 2.
    if (balance < 0) {
        MultiplyBy(rest, u'*', u"-");
        MultiplyBy(coefficient, u'*', u"-");
        MultiplyBy(square, u'*', u"-");
    }
    FactorOut(rest);
    FactorOut(coefficient);
    if (Failed())
        return;
    if (degree > 0) {
        // Only the searched label is solved from a square term.
        if (labelDivides || std::u16string(TokensToText(label)) != BracketedSearchedLabel().View())
            return label.clear();
        // Without a linear term, RemoveExponent puts the root itself into rest, and a coefficient
        // of one leaves the division below without effect.
        if (coefficient.empty()) {
            RemoveExponent(rest, label, square, degree);
            coefficient = kNumberOne;
        } else if (!square.empty() && degree == 2) {
            SolveQuadratic(coefficient, rest, label, square);
        } else {
            return label.clear();
        }
    }
    // The label's terms may have cancelled, as in x+1 = x+2, and then there is nothing to divide
    // by.
    if (coefficient.empty() || Failed())
        return label.clear();
    DivideByCoefficient(coefficient, rest, extractConstants);
    SimplifyProducts(rest);
    if (Failed())
        return;
    left = label;
    right = rest;
}

// Divides solution by coefficient, numbers first: two numbers are divided exactly, a zero dividend
// stays 0, and a number divisor becomes a factor. Only what is left after that is written as a
// quotient.
void SolverObj::DivideByCoefficient(std::u16string& coefficient, std::u16string& solution, bool extractConstants)
{
    std::u16string& c = coefficient;
    std::u16string& e = solution;
    DropLeadingPlus(c);
    DropLeadingPlus(e);
    mpq_class divisor;
    mpq_class dividend;
    if (ReadConstantSummand(c, divisor) && ReadConstantSummand(e, dividend)) {
        // Tested before the zero dividend, so that 0/0 is an error and not 0.
        if (divisor == 0) {
            SetError(kSolverDivisionByZero);
            return;
        }
        const mpq_class q = dividend / divisor;
        if (!FitsConstant(q)) {
            SetError(kSolverConstantOverflow);
            return;
        }
        e.clear();
        ConstantToTokens(q, e);
        c.clear();
        return;
    }
    if (ReadConstantSummand(e, dividend) && dividend == 0) {
        // 0 divided by any coefficient is 0: x*([a]-3) = 0 gives x = 0.
        e = SymbolToken(u'#', u"0");
        c.clear();
        return;
    }
    if (ReadConstantSummand(c, divisor)) {
        // A number coefficient (5\4) is no compound constant: every summand
        // takes its reciprocal as a number factor, folded exactly, so long
        // eliminations keep numbers and never name them.
        if (divisor == 0) {
            SetError(kSolverDivisionByZero);
            return;
        }
        std::u16string reciprocal;
        ConstantToTokens(1 / divisor, reciprocal);
        if (e.empty())
            e = SymbolToken(u'#', u"0");
        else
            MultiplyBy(e, u'*', reciprocal);
        c.clear();
        return;
    }
    // More than one signed operand needs brackets to act as one divisor. A shorter coefficient
    // gives its minus to the solution, so a over -b becomes -a/b, and a remaining 1 is dropped.
    if (c.size() > 3) {
        c = u"(" + c + u")";
    } else if (!c.empty()) {
        if (c[0] == u'-') {
            MultiplyBy(e, u'*', u"-");
            c.erase(0, 1);
        }
        if (IsNumberOne(c))
            c.clear();
    }
    // Without brackets the division would reach only the last summand: a+b over c must read
    // (a+b)/c.
    if (e.size() > 2 && !c.empty())
        e = u"(" + e + u")";
    if (e.empty()) {
        e = SymbolToken(u'#', u"0");
        return;
    }
    if (c.empty())
        return;
    if (extractConstants && m_equations && IsConstantExpression(c)) {
        // A compound constant coefficient gets a name of its own.
        const std::u16string helper = HelperLabel(m_helperCounter);
        std::u16string coefficientText = TokensToText(c);
        std::u16string solutionText = TokensToText(e) + u"\\" + helper;
        // The text must be stored before TokeniseSides turns coefficientText into tokens in place.
        AppendResultEquation(helper, coefficientText);
        ++m_helperCounter;
        TokeniseSides(coefficientText, solutionText, false);
        c = coefficientText;
        e = solutionText;
        return;
    }
    e += u"/" + c;
}

// Solves rest + square*x^degree = 0 by turning the sign of square and dividing: for x^2 = 9, rest
// is -9 and square 1, so q is 9. The root q^(1/degree) is left in rest.
bool SolverObj::RemoveExponent(std::u16string& rest, std::u16string_view label, std::u16string& square, int degree)
{
    AddProtocolLine(wxTRANSLATE(u"Removed exponent by applying its inversion (Base^Exp^(1/Exp) -> Base)"));
    AddTraceTag(u" PER");
    SimplifyExpression(rest, true);
    MultiplyBy(square, u'*', u"-");
    SimplifyExpression(square, true);
    std::u16string q = rest + u"/" + square;
    SimplifyExpression(q, true);
    mpq_class value;
    // Without this early return an even degree would list the root 0 twice, once with each sign.
    if (ReadConstantSummand(q, value) && value == 0) {
        // x^n = 0 has the one root 0.
        rest = SymbolToken(u'#', u"0");
        return true;
    }
    const std::u16string root = TokensToText(q) + u"^(1\\" + Widen(std::to_string(degree)) + u")";
    // Read as a power, so that the root of a rational square is folded.
    rest = root;
    TextToTokens(rest, false);
    // An even power has a second root of opposite sign, stored as an equation of its own; an odd
    // degree has one real root.
    if (degree % 2 == 0 && !Failed()) {
        const std::u16string labelText = TokensToText(label);
        std::u16string negative = root;
        TextToTokens(negative, false);
        MultiplyBy(negative, u'*', u"-");
        AppendResultEquation(labelText, std::u16string(TokensToText(negative)));
    }
    return true;
}

// The equation is square*x^2 - linear*x + rest = 0, so linear is already -B and no minus stands in
// front of g. For x^2-5*x+6 = 0 the values are 1, 5 and 6: f is 24, m is 2, the square root is 1,
// and the roots are 6/2 = 3 and (5-1)/2 = 2.
void SolverObj::SolveQuadratic(std::u16string& linear, std::u16string& rest, std::u16string_view label,
                               std::u16string& square)
{
    AddProtocolLine(wxTRANSLATE(u"Solved square expression (A*x^2+B*x+C = 0 -> x1/2 = (-B+-sqrt(B^2-4*A*C)/(2*A))"));
    AddTraceTag(u" QER");
    // Compound parts come back in brackets, so that the power and the products below, joined as
    // text, apply to the whole of each.
    SimplifyExpression(linear, true);
    SimplifyExpression(square, true);
    SimplifyExpression(rest, true);
    const std::u16string g = TokensToText(linear);
    const std::u16string a = TokensToText(square);
    const std::u16string c = TokensToText(rest);
    const auto normal = [this](std::u16string text) {
        TextToTokens(text, false);
        SimplifyExpression(text, true);
        return std::u16string(TokensToText(text));
    };
    const std::u16string f = normal(u"4*" + c + u"*" + a);
    const std::u16string m = normal(a + u"*2");
    const std::u16string w = u"sqrt(" + g + u"^2-" + f + u")";
    const std::u16string p = normal(u"(" + g + u"+" + w + u")");
    if (Failed())
        return;
    AppendResultEquation(std::u16string(TokensToText(label)), u"(" + g + u"-" + w + u")\\" + m);
    // The root with the minus is stored; the other goes back as one operand p over one operand m,
    // for the caller's division.
    rest = SymbolToken(u'^', p);
    linear = SymbolToken(u'=', m);
}
