// SPDX-License-Identifier: GPL-3.0-or-later
// The simplification rules that keep token strings in normal form.
#include "solver/SolverObj.h"

#include "eval/OperandReader.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <wx/translation.h>

namespace {

// Rewrites token strings, in which a summand is a chain of factors and a factor is an operator
// followed by its operand, usually a kind character plus a symbol index. A typical pass cuts the
// string with NextSummand and Factors, rewrites the pieces into a local result and stores that
// only while Failed() is false. ClearFractions drives the work on the two sides of an equation:
// ClearPass expands brackets and multiplies divisors away, then products and constants are folded,
// like summands combined and common factors cancelled. Operands that were divided out are recorded
// in m_conditions as being unequal to 0.
bool IsFactorOne(std::u16string_view factor)
{
    return factor.size() == 3 && factor[1] == u'#' && factor[2] == kIndexOne;
}

// Factors bring their own operators, so plain concatenation gives the product, with the operator
// of the first factor still in front.
std::u16string Join(const std::vector<std::u16string>& parts)
{
    std::u16string out;
    for (const std::u16string& part : parts)
        out += part;
    return out;
}

// Base and exponent of a power's formula text: the base is the first operand,
// the exponent what follows the '^' behind it.
bool SplitPower(const ZahlFormatObj& format, const std::u16string& text, std::u16string& base, std::u16string& exponent)
{
    // ReadOperand moves pos behind the first operand, which is the cut between the two parts:
    // [x]^2 gives the base [x] and the exponent 2.
    RVPStr copy;
    copy.Assign(text.c_str(), static_cast<uint32_t>(text.size()));
    int pos = 0;
    ReadOperand(format, copy, pos, false, false);
    base = text.substr(0, static_cast<size_t>(pos));
    // Without a '^' the base is still filled in although the result is false. CombinePowers relies
    // on that to treat a plain operand as its own first power.
    if (pos <= 0 || static_cast<size_t>(pos) >= text.size() || text[static_cast<size_t>(pos)] != u'^') {
        exponent.clear();
        return false;
    }
    exponent = text.substr(static_cast<size_t>(pos) + 1);
    return !exponent.empty();
}

// True when the whole numbers share no factor but 1.
bool IsLowestTerms(const mpz_class& numerator, const mpz_class& denominator)
{
    // Values that fit a machine word take the quick path. Larger ones and negative ones go through
    // GMP, whose gcd is never negative, so the comparison with 1 holds there too. 9 and 4 pass, 6
    // and 4 share the factor 2.
    if (numerator.fits_ulong_p() && denominator.fits_ulong_p())
        return std::gcd(numerator.get_ui(), denominator.get_ui()) == 1;
    mpz_class divisor;
    mpz_gcd(divisor.get_mpz_t(), numerator.get_mpz_t(), denominator.get_mpz_t());
    return divisor == 1;
}

} // namespace

// Callers read factor[0] as the operator and the rest as the operand, for the first factor as
// well. After a failure the list may be incomplete, so Failed() has to be tested before it is
// used.
std::vector<std::u16string> SolverObj::Factors(std::u16string_view summand)
{
    std::vector<std::u16string> factors;
    factors.reserve(8);
    size_t pos = 0;
    std::u16string factor;
    while (pos < summand.size() && !Failed()) {
        NextFactor(summand, factor, pos);
        // A lone operator without an operand is dropped. An empty factor means that NextFactor
        // found nothing more, and the loop must end there because pos may no longer move.
        if (factor.size() > 1)
            factors.push_back(factor);
        else if (factor.empty())
            break;
    }
    return factors;
}

// The symbol table receives only the magnitude; a minus is put in front of the token. -5 becomes
// '-' followed by the token for 5. The result is empty when the value is out of range or no symbol
// could be made.
std::u16string SolverObj::NumberToken(const mpz_class& value)
{
    if (!FitsConstant(value)) {
        SetError(kSolverConstantOverflow);
        return {};
    }
    const std::u16string token = SymbolToken(u'#', IntegerText(abs(value)));
    if (token.empty())
        return {};
    return value < 0 ? u"-" + token : token;
}

void SolverObj::AddCondition(std::u16string_view prefix, std::u16string_view operand)
{
    AddConditionText(prefix, TokensToText(operand));
}

void SolverObj::AddConditionText(std::u16string_view prefix, std::u16string_view text)
{
    // The operand [x] with the prefix " ElimSame: " gives the line " ElimSame: [x] <> 0". Each
    // condition ends its own line, so further ones can simply be appended.
    const std::u16string line = std::u16string(prefix) + std::u16string(text) + u" <> 0\r\n";
    m_conditions.Append(line.c_str(), static_cast<uint32_t>(line.size()));
}

// ---------------------------------------------------------------------------
// Products

void SolverObj::SimplifyProducts(std::u16string& tokens)
{
    AddTraceTag(u" EIN");
    std::u16string result;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        // Every summand is simplified on its own; nothing is added up across summands here.
        std::vector<std::u16string> factors = Factors(summand);
        SimplifyFactorList(factors);
        // An empty factor list means that the product is 0, so the summand is left out. If all
        // summands go, tokens ends up empty, and ClearFractions later writes 0 for such a side.
        if (Failed() || factors.empty())
            continue;
        std::u16string s = sign ? std::u16string(1, sign) : std::u16string();
        s += Join(factors);
        NormaliseSummand(s);
        // A summand without a sign needs a plus as soon as another one stands in front of it, or
        // the two would run together.
        if (!result.empty() && !IsSign(s[0]))
            result += u'+';
        result += s;
    }
    if (!Failed())
        tokens = result;
}

// Multiplies and divides all number factors into one rational and puts it where the first of them
// stood. *6*x/4*3 gives 6 / 4 * 3 = 9/2 and becomes *9/2*x.
void SolverObj::FoldAllNumbers(std::vector<std::u16string>& f)
{
    // All number factors of a product at once: folding them pair by pair
    // would enter every partial product in the symbol table, and long
    // eliminations would run out of its entries.
    const auto isNumber = [](const std::u16string& factor) {
        // The factor 1 neither counts nor takes part; SimplifyFactorList deals with it afterwards.
        return factor.size() == 3 && factor[1] == u'#' && factor[2] != kIndexOne;
    };
    const size_t numbers = static_cast<size_t>(std::count_if(f.begin(), f.end(), isNumber));
    if (numbers < 2)
        return; // a single number is no folding (0*[x] stays for the isolation)
    if (numbers == 2) {
        // Already a fraction in lowest terms (*9/4): nothing to fold.
        const auto at = std::find_if(f.begin(), f.end(), isNumber);
        const auto next = at + 1;
        // The divisor must stand directly behind the numerator. *9*x/4 fails this test, is folded
        // to 9/4 and comes out as *9/4*x, so later comparisons meet the fraction in one shape.
        if ((*at)[0] == u'*' && next != f.end() && (*next)[0] == u'/' && isNumber(*next)) {
            const mpq_class* numerator = ExactNumber((*at)[2]);
            const mpq_class* denominator = ExactNumber((*next)[2]);
            if (numerator && denominator && *numerator > 0 && *denominator > 1 && numerator->get_den() == 1 &&
                denominator->get_den() == 1 && IsLowestTerms(numerator->get_num(), denominator->get_num()))
                return;
        }
    }
    size_t first = f.size();
    size_t count = 0;
    mpq_class product = 1;
    bool zero = false;
    for (size_t k = 0; k < f.size(); ++k) {
        if (!isNumber(f[k]))
            continue;
        std::optional<mpq_class> scratch;
        const mpq_class* number = NumberValue(f[k][2], scratch);
        if (!number) {
            SetError(kSolverConstantOverflow);
            return;
        }
        const mpq_class& value = *number;
        // Zero is only noted here, because dividing by it would make GMP raise an error. The loop
        // still runs to the end, and the cases are told apart below.
        if (value == 0) {
            zero = true;
        } else if (f[k][0] == u'*') {
            product *= abs(value);
        } else {
            product /= abs(value);
        }
        first = std::min(first, k);
        ++count;
    }
    if (zero) {
        // A product with the number 0 vanishes; dividing by it is an error.
        for (const std::u16string& factor : f)
            if (factor[0] == u'/' && factor.size() == 3 && factor[1] == u'#' && SymbolOf(factor.substr(1)) == u"0")
                SetError(kSolverDivisionByZero);
        // The empty list tells SimplifyProducts to drop the whole summand.
        f.clear();
        return;
    }
    if (!FitsConstant(product)) {
        SetError(kSolverConstantOverflow);
        return;
    }
    // Factor first keeps its operator: a divisor stands for 1 / product.
    const char16_t op = f[first][0];
    // The product is not 0 here, so the reciprocal exists. /4*6 gives the product 3/2; with '/' as
    // the first operator c is 2/3, which is written as /2*3 and again means 3/2.
    const mpq_class c = op == u'*' ? product : mpq_class(1 / product);
    std::vector<std::u16string> out;
    for (size_t k = 0; k < f.size(); ++k) {
        const bool number = f[k].size() == 3 && f[k][1] == u'#' && f[k][2] != kIndexOne;
        if (k == first) {
            out.push_back(op + NumberToken(c.get_num()));
            // The denominator takes the opposite operator of the numerator, directly behind it.
            if (c.get_den() != 1)
                out.push_back((op == u'/' ? u"*" : u"/") + NumberToken(c.get_den()));
        } else if (!number) {
            // Other factors keep their order; the remaining number factors are already part of c
            // and are left out.
            out.push_back(f[k]);
        }
    }
    f = std::move(out);
}

// Compares each factor i with every later factor j and cancels, folds or merges the pair. Whenever
// factor i is removed, j starts again at i + 1, since a different factor has moved into place i.
// An empty list on return stands for 0 or for an error already set, never for 1.
void SolverObj::SimplifyFactorList(std::vector<std::u16string>& f)
{
    FoldAllNumbers(f);
    size_t i = 0;
    while (i < f.size() && !Failed()) {
        // A 1 at the end is superfluous, but as the only factor (i is 0) it has to stay, because
        // an empty list would be read as 0.
        if (i > 0 && i + 1 == f.size() && IsFactorOne(f[i])) {
            f.erase(f.begin() + static_cast<long>(i));
            return;
        }
        size_t j = i + 1;
        while (i < f.size() && j < f.size() && !Failed()) {
            const char16_t l = f[i][0];
            const char16_t t = f[j][0];
            // Views into f: each branch reads them before it changes f.
            const std::u16string_view m = std::u16string_view(f[i]).substr(1);
            const std::u16string_view d = std::u16string_view(f[j]).substr(1);
            if (m == d && l != t) {
                // A factor against its reciprocal.
                if (m[0] == u'#') {
                    // The value of a number is known, so it is checked at once and needs no
                    // condition. For any other operand the cancellation holds only where it is not
                    // 0, and that is recorded.
                    if (SymbolOf(m) == u"0") {
                        SetError(kSolverDivisionByZero);
                        f.clear();
                        return;
                    }
                } else {
                    AddCondition(u" ElimSame: ", m);
                }
                // These three tests together mean that the list holds just this pair. x/x must
                // leave *1 behind, because an empty list would make the summand vanish.
                const bool keepOne = i == 0 && j + 1 == f.size() && j == i + 1;
                // The later index is erased first, so that i still points to its factor.
                f.erase(f.begin() + static_cast<long>(j));
                if (keepOne)
                    f[i] = u"*" + kNumberOne;
                else
                    f.erase(f.begin() + static_cast<long>(i));
                j = i + 1;
                continue;
            }
            if (m[0] == u'#' && d[0] == u'#') {
                // FoldNumbers steps j back by one when it removes factor j, so the ++j below
                // reaches the next factor in either case.
                FoldNumbers(f, i, j);
                if (f.empty())
                    return;
                ++j;
                continue;
            }
            // A leading 1 may go because factor j is still there, so the list cannot become empty.
            if (m == kNumberOne) {
                f.erase(f.begin() + static_cast<long>(i));
                j = i + 1;
                continue;
            }
            // Signed operands are not merged. After a merge factor j is gone and j already points
            // to the next one, hence no increment.
            if ((m[0] == u'^' || d[0] == u'^') && !IsSign(m[0]) && !IsSign(d[0]) && CombinePowers(f, i, j))
                continue;
            ++j;
        }
        ++i;
    }
}

// Folds a pair of number factors, the factor 1 included, which FoldAllNumbers leaves out. The
// result stands at i; j either receives the denominator or is erased and stepped back for the
// caller's increment.
void SolverObj::FoldNumbers(std::vector<std::u16string>& f, size_t i, size_t& j)
{
    const char16_t l = f[i][0];
    const char16_t t = f[j][0];
    std::optional<mpq_class> scratchA;
    std::optional<mpq_class> scratchB;
    const mpq_class* valueA = NumberValue(f[i][2], scratchA);
    // The second value is read only when the first exists, so one test for null covers both.
    const mpq_class* valueB = valueA ? NumberValue(f[j][2], scratchB) : nullptr;
    if (!valueB) {
        SetError(kSolverConstantOverflow);
        return;
    }
    const mpq_class& a = *valueA;
    const mpq_class& b = *valueB;
    // This has to come before the quotient is formed below, where b would be the divisor.
    if (a == 0 || b == 0) {
        // A product with the number 0 vanishes; dividing by it is an error.
        if ((a == 0 && l == u'/') || (b == 0 && t == u'/'))
            SetError(kSolverDivisionByZero);
        f.clear();
        return;
    }
    // A fraction in lowest terms (*9/4) stays as it is.
    if (l == u'*' && t == u'/' && a.get_den() == 1 && b.get_den() == 1 && b > 0 &&
        IsLowestTerms(a.get_num(), b.get_num()))
        return;
    // The divisor's sign does not reach the result: number factors are
    // unsigned, a sign stands in front of the summand.
    const mpq_class c = l == t ? mpq_class(a * abs(b)) : mpq_class(a / abs(b));
    if (!FitsConstant(c)) {
        SetError(kSolverConstantOverflow);
        return;
    }
    // *6/4 gives c = 3/2 and becomes *3 and /2. /6*4 also gives c = 3/2 but keeps its leading '/',
    // so it becomes /3 and *2, which is 2/3.
    if (c.get_den() != 1) {
        f[i] = l + NumberToken(c.get_num());
        f[j] = (l == u'/' ? u"*" : u"/") + NumberToken(c.get_den());
    } else {
        // A whole result needs only one factor: *3*4 becomes *12.
        f.erase(f.begin() + static_cast<long>(j));
        --j;
        f[i] = l + NumberToken(c.get_num());
    }
}

// Merges factor j into factor i when their bases or their exponents agree as text. True means that
// f[i] was replaced and f[j] erased, while j itself is not moved. Whenever the result is false, f
// is unchanged, but an error may have been set on the way.
bool SolverObj::CombinePowers(std::vector<std::u16string>& f, size_t i, size_t& j)
{
    const char16_t l = f[i][0];
    const char16_t t = f[j][0];
    const std::u16string m = f[i].substr(1);
    const std::u16string d = f[j].substr(1);
    // The base and exponent of a power lie inside its symbol text, so tokens alone cannot show
    // that x and x^2 share a base. Both operands are therefore compared as formula text.
    const std::u16string textI = TokensToText(m);
    const std::u16string textJ = TokensToText(d);
    std::u16string baseI, expI, baseJ, expJ;
    const bool powerI = SplitPower(m_format, textI, baseI, expI);
    const bool powerJ = SplitPower(m_format, textJ, baseJ, expJ);
    // A power token whose text has no exponent behind its base takes no part.
    if ((m[0] == u'^' && !powerI) || (d[0] == u'^' && !powerJ) || baseI.empty() || baseJ.empty())
        return false;
    if (baseI == baseJ) {
        AddProtocolLine(wxTRANSLATE(
            u"Combined two exponential expressions with same base (Base^Exp1*Base^Exp2 -> Base^(Exp1+Exp2))"));
        // A plain operand counts with the exponent 1. Equal operators add the exponents, different
        // ones subtract: *x^2/x^5 gives 2 - 5 = -3.
        std::u16string exponent = powerI ? expI : u"1";
        AppendWithSign(exponent, l == t ? u'+' : u'-', powerJ ? expJ : u"1");
        TextToTokens(exponent, false);
        // The merged factor is written with '*', so the exponent is negated if factor i was a
        // divisor. /x^2/x^3 gives 2 + 3 = 5 and then *x^-5; /x^2*x^5 gives 2 - 5 = -3 and then
        // *x^3.
        if (l == u'/')
            MultiplyBy(exponent, u'*', u"-");
        SimplifyExpression(exponent, true);
        if (Failed())
            return false;
        // Two characters are one unsigned token. The exponent 0 leaves the factor 1, which
        // SimplifyFactorList takes out if other factors remain.
        if (exponent.size() == 2 && SymbolOf(exponent) == u"0") {
            f[i] = u"*" + kNumberOne; // x^0
        } else {
            const std::u16string token = SymbolToken(u'^', baseI + u"^" + TokensToText(exponent));
            if (token.empty())
                return false;
            f[i] = u"*" + token;
        }
    } else if (powerI && powerJ && expI == expJ) {
        AddProtocolLine(wxTRANSLATE(
            u"Combined two exponential expressions with same exponent (Base1^Exp*Base2^Exp -> (Base1*Base2)^Exp)"));
        // Here the operator of factor i is kept, so only the relation between the two matters:
        // /a^n/b^n becomes /(a*b)^n, and *a^n/b^n becomes *(a/b)^n.
        std::u16string base = baseI + (l == t ? u"*" : u"/") + baseJ;
        TextToTokens(base, false);
        SimplifyExpression(base, true);
        if (Failed())
            return false;
        const std::u16string token = SymbolToken(u'^', TokensToText(base) + u"^" + expI);
        if (token.empty())
            return false;
        f[i] = l + token;
    } else {
        return false;
    }
    f.erase(f.begin() + static_cast<long>(j));
    return true;
}

// Multiplies or divides every summand of tokens by other and simplifies the products. An empty
// other empties tokens, and a lone "-" only turns the signs. After a failure tokens keeps its old
// value.
void SolverObj::MultiplyBy(std::u16string& tokens, char16_t op, std::u16string_view other)
{
    AddTraceTag(u" MUL");
    if (other.empty()) {
        tokens.clear();
        return;
    }
    std::u16string result;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    if (other == u"-") {
        while (pos < tokens.size() && !Failed()) {
            NextSummand(tokens, summand, pos, sign);
            // A missing sign counts as plus: a-b becomes -a+b.
            result += (sign == u'-' ? u'+' : u'-') + summand;
        }
    } else {
        std::vector<std::pair<char16_t, std::u16string>> parts;
        // Multiplication is distributed, so other is cut into its summands and each becomes a part
        // with its own sign.
        if (op == u'*') {
            while (pos < other.size() && !Failed()) {
                NextSummand(other, summand, pos, sign);
                parts.emplace_back(sign, summand);
            }
        } else {
            // A division cannot be distributed over the summands of its divisor, so a sum is kept
            // as one bracket. A single summand hands its sign over separately.
            std::u16string whole(other);
            const bool single = IsSingleSummand(other, sign);
            // In a sum only a leading plus may be dropped; a leading minus belongs to its first
            // summand and stays inside the bracket, as in (-a+b).
            if (!whole.empty() && (single ? IsSign(whole[0]) : whole[0] == u'+'))
                whole.erase(0, 1);
            parts.emplace_back(single ? sign : 0, single ? whole : u"(" + whole + u")");
        }
        for (const auto& [otherSign, part] : parts) {
            std::vector<std::u16string> factors = Factors(part);
            // Dividing by a product turns the operator of each of its factors: dividing by a/b
            // appends /a*b.
            if (op != u'*') {
                for (std::u16string& factor : factors)
                    factor[0] = factor[0] == u'*' ? u'/' : u'*';
            }
            const std::u16string joined = Join(factors);
            // tokens is read again from the start for each part, which gives every pairing: 3
            // summands times 4 parts make 12.
            pos = 0;
            while (pos < tokens.size() && !Failed()) {
                NextSummand(tokens, summand, pos, sign);
                result += CombineSigns(sign, otherSign) + summand + joined;
            }
            // The result grows with the product of both summand counts, so its length is checked
            // after each part and not only at the end.
            if (!CheckLength(result))
                return;
        }
    }
    SimplifyProducts(result);
    if (!Failed())
        tokens = result;
}

// ---------------------------------------------------------------------------
// Fractions

void SolverObj::SplitAtBracket(std::u16string_view s, std::u16string& before, std::u16string& group, size_t& pos)
{
    before.clear();
    group.clear();
    while (pos < s.size() && s[pos] != u'(') {
        // The character behind an operand kind is a symbol index and may have the same code as a
        // bracket or an operator. It must be copied together with its kind and never be
        // interpreted.
        const size_t n = IsOperandKind(s[pos]) ? std::min<size_t>(2, s.size() - pos) : 1;
        before.append(s.substr(pos, n));
        pos += n;
    }
    // Without a bracket both outputs are empty, and ClearPass recognises this by the size of
    // group.
    if (pos >= s.size()) {
        before.clear();
        return;
    }
    int depth = 0;
    while (pos < s.size()) {
        const char16_t c = s[pos];
        if (IsOperandKind(c)) {
            const size_t n = std::min<size_t>(2, s.size() - pos);
            group.append(s.substr(pos, n));
            pos += n;
            continue;
        }
        group += c;
        ++pos;
        // The group includes its outer brackets, and pos stops right behind the closing one.
        // x*(a+(b))/c gives x* as before, (a+(b)) as group, and pos at the '/'.
        if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return;
        }
    }
}

// Continues where SplitAtBracket stopped and collects the remaining factors of the same summand.
void SolverObj::ReadAfterBracket(std::u16string_view s, std::u16string& after, size_t& pos)
{
    after.clear();
    int depth = 0;
    bool afterOperand = true; // directly behind the group's ")"
    while (pos < s.size()) {
        const char16_t c = s[pos];
        if (IsOperandKind(c)) {
            const size_t n = std::min<size_t>(2, s.size() - pos);
            after.append(s.substr(pos, n));
            pos += n;
            afterOperand = true;
            continue;
        }
        // A sign ends the summand only when it follows an operand or a closing bracket. In /-c+d
        // the minus belongs to the divisor and the plus ends the text, so after is /-c.
        if (depth == 0 && IsSign(c) && afterOperand)
            return;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                SetError(kSolverParenthesis);
                return;
            }
            --depth;
        }
        afterOperand = c == u')';
        after += c;
        ++pos;
    }
}

void SolverObj::ClearFractions(std::u16string& first, std::u16string& second, bool equationSides)
{
    AddTraceTag(u" AML");
    // The counter is shared by all passes over both sides, so the limit in ClearPass applies to
    // the whole call.
    int steps = 0;
    bool again = true;
    while (again && !Failed()) {
        again = ClearPass(first, second, steps);
        // The call stands in front of the || so that the second side is scanned even when the
        // first has already asked for another round. Clearing a divisor on one side multiplies the
        // other and can put new brackets there.
        again = ClearPass(second, first, steps) || again;
    }
    SimplifyProducts(first);
    SimplifyProducts(second);
    SumConstants(first);
    // A side whose summands all vanished means 0 and has to be written out, since CommonFactors
    // finds nothing in an empty side.
    if (first.empty())
        first = SymbolToken(u'#', u"0");
    SumConstants(second);
    if (second.empty())
        second = SymbolToken(u'#', u"0");
    CombineLikeSummands(first);
    CombineLikeSummands(second);
    CancelCommonFactors(first, second, equationSides);
}

// Rewrites one summand at a time, and after each change reads it again from its start until no
// bracket can be resolved. The result is true only if a divisor was cleared, because only that
// changes the other side; pure expansion is finished within the pass.
bool SolverObj::ClearPass(std::u16string& scanned, std::u16string& other, int& steps)
{
    // Every step removes a bracket or a division by one; the bound only
    // guards against terms whose rewriting does not shrink.
    constexpr int kMaxSteps = 20000;
    std::u16string w = scanned;
    bool cleared = false;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (!Failed()) {
        if (++steps > kMaxSteps || !CheckLength(w) || !CheckLength(other)) {
            SetError(kSolverTooLong);
            break;
        }
        size_t start = pos;
        bool found = false;
        while (pos < w.size() && !Failed()) {
            // The start is taken before NextSummand moves on, so that the replacement covers the
            // summand's sign as well.
            start = pos;
            if (NextSummand(w, summand, pos, sign)) {
                found = true;
                break;
            }
        }
        if (!found || Failed())
            break;
        size_t at = 0;
        std::u16string before, group, after;
        SplitAtBracket(summand, before, group, at);
        ReadAfterBracket(summand, after, at);
        if (Failed() || group.size() < 2)
            break;
        // The sign is made explicit, so that the text put in its place stays separated from the
        // summand before it.
        char16_t summandSign = sign ? sign : u'+';
        // A sign in front of the group belongs to the summand: x*-(a+b) is
        // -(x*(a+b)).
        if (!before.empty() && IsSign(before.back()) &&
            (before.size() == 1 || before[before.size() - 2] == u'*' || before[before.size() - 2] == u'/')) {
            summandSign = CombineSigns(summandSign, before.back());
            before.pop_back();
            w.replace(start, pos - start, summandSign + before + group + after);
            pos = start;
            continue;
        }
        const std::u16string_view inner = std::u16string_view(group).substr(1, group.size() - 2);
        std::u16string replacement;
        size_t p = 0;
        std::u16string part;
        char16_t partSign = 0;
        // A bracket standing alone is dissolved by combining its sign with that of every inner
        // summand: -(a-b) becomes -a+b. Nested brackets are met when the same place is read again.
        if (before.empty() && after.empty()) {
            while (p < inner.size() && !Failed()) {
                NextSummand(inner, part, p, partSign);
                if (!part.empty())
                    replacement += CombineSigns(summandSign, partSign) + part;
            }
            w.replace(start, pos - start, replacement);
            pos = start;
            continue;
        }
        // A bracketed divisor behind the group prevents the expansion: (a+b)/(c+d) is cleared as a
        // whole below. With a plain divisor it goes ahead, and (a+b)/c becomes a/c+b/c.
        const bool dividedAfter = after.size() >= 2 && !IsOperandKind(after[0]) && after[0] != u'*' && after[1] == u'(';
        if ((before.empty() || before.back() == u'*') && !dividedAfter) {
            while (p < inner.size() && !Failed()) {
                NextSummand(inner, part, p, partSign);
                if (!part.empty())
                    replacement += CombineSigns(summandSign, partSign) + before + part + after;
            }
            w.replace(start, pos - start, replacement);
            pos = start;
            continue;
        }
        if ((!before.empty() && before.back() == u'/') || (!after.empty() && after[0] == u'/')) {
            // The divisor is the group itself in a/(b+c), or the factor behind the group in
            // (a+b)/(c+d). If both apply, the one behind the group goes first and the group
            // remains for a later step.
            std::u16string divisor = group;
            if (!after.empty() && after[0] == u'/') {
                size_t q = 0;
                NextFactor(after, divisor, q);
                divisor.erase(0, 1);
            }
            // Only a division the summand really holds is cleared; a signed
            // divisor is left as it is.
            const std::vector<std::u16string> factors = Factors(summand);
            const bool holds = std::find(factors.begin(), factors.end(), u"/" + divisor) != factors.end();
            if (!divisor.empty() && !IsSign(divisor[0]) && holds) {
                MultiplySidesByDivisor(w, other, divisor);
                cleared = true;
                // The multiplication has rewritten every summand of w, so old positions mean
                // nothing and the scan starts over.
                pos = 0;
                continue;
            }
        }
        // Any other summand (a group standing right after an operand) is
        // passed over, so that the pass ends.
    }
    scanned = w;
    return cleared;
}

// Multiplies both sides by the divisor. A summand that holds the division loses it, every other
// one gains a factor: a/c+b = d becomes a+b*c = d*c. The result tells whether any division was
// really cancelled, which is also when the condition is recorded.
bool SolverObj::MultiplySidesByDivisor(std::u16string& first, std::u16string& second, std::u16string_view divisor)
{
    AddTraceTag(u" DIV");
    if (divisor.empty())
        return false;
    const std::u16string division = u"/" + std::u16string(divisor);
    bool cancelled = false;
    for (std::u16string* s : {&first, &second}) {
        std::u16string out;
        size_t pos = 0;
        std::u16string summand;
        char16_t sign = 0;
        while (pos < s->size() && !Failed()) {
            NextSummand(*s, summand, pos, sign);
            if (RemoveFactor(summand, division))
                cancelled = true;
            else
                summand += u"*" + std::u16string(divisor);
            if (sign)
                out += sign;
            out += summand;
        }
        *s = out;
    }
    if (cancelled)
        AddCondition(u" ElimDiv: ", divisor);
    return cancelled;
}

// The factor is given with its operator and must match exactly. Only its first occurrence goes, so
// a/c/c needs two calls. If it is not found, summand stays untouched.
bool SolverObj::RemoveFactor(std::u16string& summand, std::u16string_view factor)
{
    std::vector<std::u16string> factors = Factors(summand);
    const auto found = std::find(factors.begin(), factors.end(), factor);
    if (found == factors.end())
        return false;
    factors.erase(found);
    std::u16string joined = Join(factors);
    NormaliseSummand(joined);
    // A summand that consisted of this factor alone is 1 afterwards, not empty.
    summand = joined.empty() ? kNumberOne : joined;
    return true;
}

// ---------------------------------------------------------------------------
// Constants

void SolverObj::SumConstants(std::u16string& tokens)
{
    AddTraceTag(u" AUF");
    mpq_class sum;
    std::u16string rest;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        const std::u16string signedSummand = sign ? sign + summand : summand;
        mpq_class c;
        // Only pure numbers and number fractions are added up; everything else moves to rest in
        // its old order.
        if (ReadConstantSummand(signedSummand, c)) {
            sum += c;
            if (!FitsConstant(sum)) {
                SetError(kSolverConstantOverflow);
                return;
            }
        } else {
            rest += signedSummand;
        }
    }
    if (Failed())
        return;
    // The constant goes behind the rest: 3+x-1/2 gives 3 - 1/2 = 5/2 and becomes +x+5/2. A sum of
    // 0 writes nothing, so tokens can end up empty.
    if (sum != 0) {
        std::u16string constant;
        ConstantToTokens(sum, constant);
        if (!rest.empty() && !constant.empty() && !IsSign(constant[0]))
            rest += u'+';
        rest += constant;
    }
    tokens = rest;
}

// Reads an optionally signed number or quotient of two numbers. When the result is false, value
// has not been changed.
bool SolverObj::ReadConstantSummand(std::u16string_view summand, mpq_class& value)
{
    size_t pos = 0;
    const bool negative = !summand.empty() && summand[0] == u'-';
    if (!summand.empty() && IsSign(summand[0]))
        pos = 1;
    const std::u16string_view rest = summand.substr(pos);
    // Two characters are one number token; five are a number, the '/' and a second number. The
    // lengths are tested first, so that the positions read after them exist.
    if (!(rest.size() == 2 || (rest.size() == 5 && rest[2] == u'/')) || rest[0] != u'#' ||
        (rest.size() == 5 && rest[3] != u'#'))
        return false;
    std::optional<mpq_class> scratch;
    const mpq_class* number = NumberValue(rest[1], scratch);
    if (!number)
        return false;
    if (rest.size() == 5) {
        std::optional<mpq_class> divisorScratch;
        const mpq_class* divisor = NumberValue(rest[4], divisorScratch);
        if (!divisor || *divisor == 0)
            return false;
        value = *number / *divisor;
    } else {
        value = *number;
    }
    if (negative)
        value = -value;
    return true;
}

// GMP keeps the denominator of a rational positive, so the sign comes from the numerator alone:
// -3/4 is written as '-', the token for 3, '/' and the token for 4.
void SolverObj::ConstantToTokens(const mpq_class& value, std::u16string& tokens)
{
    tokens += NumberToken(value.get_num());
    if (value.get_den() != 1)
        tokens += u"/" + NumberToken(value.get_den());
}

// ---------------------------------------------------------------------------
// Like summands and common factors

void SolverObj::ExtractFactorSigns(std::u16string& tokens)
{
    AddTraceTag(u" ENV");
    std::u16string result;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        std::vector<std::u16string> factors = Factors(summand);
        bool negative = sign == u'-';
        bool changed = false;
        for (std::u16string& factor : factors) {
            // More than three characters are needed for an operator, a sign and a complete
            // operand. Each minus flips the sign of the summand: -x*-y becomes +x*y.
            if (factor.size() > 3 && IsSign(factor[1])) {
                negative = negative != (factor[1] == u'-');
                changed = changed || factor[1] == u'-';
                factor.erase(1, 1);
            }
        }
        std::u16string s = Join(factors);
        // The sign is written if there was one before or a minus was moved out; otherwise the
        // summand stays without one.
        if (sign != 0 || changed)
            s.insert(0, 1, negative ? u'-' : u'+');
        NormaliseSummand(s);
        result += s;
    }
    if (!Failed())
        tokens = result;
}

// Brings each summand into a comparable form: its sign, its simple factors in order of symbol
// index, then its brackets. x*y and y*x give the same entry.
SolverObj::SummandList SolverObj::SortFactors(std::u16string_view tokens, bool includeOnes)
{
    AddTraceTag(u" SUF");
    // Entry 0 is an empty placeholder, so the summands are counted from 1, as the loops in
    // CombineLikeSummands expect.
    SummandList list(1);
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        std::vector<std::u16string> simple;
        std::u16string brackets;
        for (std::u16string& factor : Factors(summand)) {
            // A bracket has no single symbol index to sort by, so brackets are collected apart in
            // the order they are found.
            if (factor[1] == u'(') {
                brackets += factor;
                continue;
            }
            const int key = factor.size() >= 3 ? factor[2] : 0;
            if (key >= (includeOnes ? 1 : 2))
                simple.push_back(factor);
        }
        // The sort looks at the index only and is stable, so factors with the same index keep
        // their order.
        std::stable_sort(simple.begin(), simple.end(),
                         [](const std::u16string& a, const std::u16string& b) { return (a[2]) < (b[2]); });
        std::u16string& entry = list.emplace_back(1, sign ? sign : u'+');
        for (const std::u16string& factor : simple)
            entry += factor;
        entry += brackets;
    }
    return list;
}

void SolverObj::CombineLikeSummands(std::u16string& tokens)
{
    AddTraceTag(u" SKZ");
    // Signs inside factors must be moved to the front first, because the comparisons below take
    // the first character of an entry as its whole sign.
    ExtractFactorSigns(tokens);
    SummandList list = SortFactors(tokens, false);
    if (Failed())
        return;
    const auto rest = [](const std::u16string& entry) { return std::u16string_view(entry).substr(1); };
    // Equal entries with opposite signs cancel in pairs. The later one is erased first to keep i
    // valid, and i is not advanced, because another entry now stands in its place.
    for (size_t i = 1; i < list.size();) {
        bool cancelled = false;
        for (size_t k = i + 1; k < list.size(); ++k) {
            if (list[k][0] != list[i][0] && rest(list[k]) == rest(list[i])) {
                list.erase(list.begin() + static_cast<long>(k));
                list.erase(list.begin() + static_cast<long>(i));
                cancelled = true;
                break;
            }
        }
        if (!cancelled)
            ++i;
    }
    // What is left is counted: x+x+x becomes one x with the factor 3. Only identical entries
    // match, so 2*x+3*x stays as it is.
    for (size_t i = 1; i < list.size(); ++i) {
        int count = 1;
        for (size_t k = i + 1; k < list.size();) {
            if (list[k] == list[i]) {
                list.erase(list.begin() + static_cast<long>(k));
                ++count;
            } else {
                ++k;
            }
        }
        if (count >= 2)
            list[i] += u"*" + NumberToken(count);
    }
    std::u16string result;
    for (size_t i = 1; i < list.size(); ++i) {
        std::u16string entry = list[i];
        // An entry with nothing but its sign lost all its factors in SortFactors and stands for 1,
        // which is written back here.
        if (entry.size() > 1)
            NormaliseSummand(entry);
        else
            entry += kNumberOne;
        result += entry;
    }
    if (!Failed())
        tokens = result;
}

// Starts from the factors of the first summand of second and lets each summand on both sides
// strike out those it lacks. For x*a+x*b = x*c the candidates x and c shrink to x. Operators are
// compared too, so *x and /x do not match.
std::vector<std::u16string> SolverObj::CommonFactors(std::u16string_view first, std::u16string_view second)
{
    std::vector<std::u16string> candidates;
    if (first.empty() || second.empty())
        return candidates;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    NextSummand(second, summand, pos, sign);
    candidates = Factors(summand);
    for (std::u16string_view s : {first, second}) {
        pos = 0;
        while (pos < s.size() && !candidates.empty() && !Failed()) {
            NextSummand(s, summand, pos, sign);
            std::vector<std::u16string> taken;
            for (const std::u16string& factor : Factors(summand)) {
                for (auto it = candidates.begin(); it != candidates.end();) {
                    if (*it == factor) {
                        taken.push_back(*it);
                        it = candidates.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
            candidates = taken;
        }
    }
    return candidates;
}

// Accepts the searched label itself or a power of it with a positive whole exponent, which are 0
// exactly when the label is 0. [x]^3 passes, while [x]^0, [x]^-2 and [x]^a do not.
bool SolverObj::IsPowerOfSearchedLabel(std::u16string_view operand) const
{
    if (operand.size() != 2 || (operand[0] != u'%' && operand[0] != u'^'))
        return false;
    const std::u16string& text = SymbolOf(operand);
    const std::u16string_view label = m_searchedLabel.View();
    if (operand[0] == u'%')
        return text == label;
    // [x]^n with a positive whole n.
    if (text.size() <= label.size() + 1 || text.compare(0, label.size(), label) != 0 || text[label.size()] != u'^')
        return false;
    // The first test allows digits only, the second asks for at least one that is not 0.
    const std::u16string_view exponent = std::u16string_view(text).substr(label.size() + 1);
    return exponent.find_first_not_of(u"0123456789") == std::u16string_view::npos &&
        exponent.find_first_not_of(u'0') != std::u16string_view::npos;
}

void SolverObj::AppendZeroSolution()
{
    if (!m_equations)
        return;
    bool first = true;
    for (const CpxObj& e : *m_equations) {
        // The exchange makes this test fail for the first entry of the list, so that one is never
        // taken for an existing result. A zero solution already listed is not added again.
        if (!std::exchange(first, false) && (e.m_flags & kResultMark) && e.Label() == m_searchedLabel &&
            e.m_expression == u"0")
            return;
    }
    AppendResultEquation(m_searchedLabel.View(), u"0");
}

bool SolverObj::HoldsUnsolvedLabel(std::u16string_view operand, bool searchedOnly) const
{
    // The searched label counts as unsolved even if it is known as well; other labels count only
    // when searchedOnly is off. A label with '@' behind its bracket never does.
    const auto unsolved = [this, searchedOnly](std::u16string_view label) {
        if (label.size() < 2 || label[1] == u'@')
            return false;
        const RVPStr text(std::u16string(label).c_str());
        return text == m_searchedLabel || (!searchedOnly && !m_knownLabels.count(text));
    };
    for (size_t i = 0; i + 1 < operand.size(); ++i) {
        if (!IsOperandKind(operand[i]))
            continue;
        const char16_t kind = operand[i];
        // The increment steps over the index character, which could otherwise be mistaken for an
        // operand kind.
        const std::u16string& text = Symbol(operand[++i]);
        // Only the text up to the first ']' is the label. Without a ']' the find wraps round to
        // length 0, and the empty text is rejected by unsolved.
        if (kind == u'%' && unsolved(text.substr(0, text.find(u']') + 1)))
            return true;
        if (kind == u'^' || kind == u'=') {
            // The labels inside a power or a function call.
            for (size_t open = text.find(u'['); open != std::u16string::npos; open = text.find(u'[', open + 1)) {
                const size_t close = text.find(u']', open);
                if (close != std::u16string::npos && unsolved(std::u16string_view(text).substr(open, close - open + 1)))
                    return true;
            }
        }
    }
    return false;
}

void SolverObj::CancelCommonFactors(std::u16string& first, std::u16string& second, bool equationSides)
{
    AddTraceTag(u" KZN");
    for (const std::u16string& factor : CommonFactors(first, second)) {
        if (Failed())
            return;
        // Dividing by the number 0 is no cancellation (0 = 0 stays).
        if (IsFactorOne(factor) || (factor.size() == 3 && factor[1] == u'#' && SymbolOf(factor.substr(1)) == u"0"))
            continue;
        // Only multipliers are held back here: dividing by a label that may be 0 would lose a
        // solution, while a common divisor is multiplied away.
        if (equationSides && factor[0] == u'*' && HoldsUnsolvedLabel(factor)) {
            // x*a = x*b holds for x = 0 as well: in the final solve that is a
            // result of its own and the rest is solved as before; otherwise
            // the factor stays for the isolation to find both.
            if (!m_finalSolve || !IsPowerOfSearchedLabel(factor.substr(1)))
                continue;
            AppendZeroSolution();
            // With x = 0 kept no solution depends on x <> 0: no condition.
            const RVPStr conditions = m_conditions;
            // The simplification inside MultiplyBy records the cancelled operand as a condition,
            // which is why the conditions are saved before and put back after these two calls.
            MultiplyBy(second, u'/', factor.substr(1));
            MultiplyBy(first, u'/', factor.substr(1));
            m_conditions = conditions;
            continue;
        }
        const std::u16string operand = factor.substr(1);
        // The inverse operator removes the factor: a common *a is divided out, a common /a
        // multiplied out. The same step is applied to both sides, so the equation still holds.
        const char16_t op = factor[0] == u'*' ? u'/' : u'*';
        MultiplyBy(second, op, operand);
        MultiplyBy(first, op, operand);
    }
}

// Turns repeated factors of a summand into powers, also inside brackets: x*y*x becomes x^2*y.
// Operators are part of the comparison, so /x/x becomes /x^2.
void SolverObj::CollectPowers(std::u16string& tokens)
{
    AddTraceTag(u" MKP");
    std::u16string result;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        std::vector<std::u16string> factors = Factors(summand);
        std::u16string collected;
        for (size_t i = 0; i < factors.size() && !Failed(); ++i) {
            std::u16string factor = factors[i];
            if (factor.size() > 2 && factor[1] == u'(') {
                // The operator and both brackets, three characters in all, are cut off for the
                // recursion and put back around its result.
                std::u16string inner = factor.substr(2, factor.size() - 3);
                CollectPowers(inner);
                factor = factor.substr(0, 1) + u"(" + inner + u")";
            }
            int count = 1;
            for (size_t k = i + 1; k < factors.size();) {
                if (factors[k] == factors[i]) {
                    // The repeats are removed from the list, so the outer loop does not meet them
                    // again.
                    factors.erase(factors.begin() + static_cast<long>(k));
                    ++count;
                } else {
                    ++k;
                }
            }
            if (count < 2) {
                collected += factor;
                continue;
            }
            const std::u16string operand = factor.substr(1);
            std::u16string base = TokensToText(operand);
            // x^a twice is (x^a)^2, and -x twice is (-x)^2.
            if (IsSign(operand[0]) || operand[0] == u'^')
                base = u"(" + base + u")";
            const std::u16string token = SymbolToken(u'^', base + u"^" + IntegerText(count));
            if (token.empty())
                return;
            collected += factor.substr(0, 1) + token;
        }
        std::u16string s = sign ? sign + collected : collected;
        NormaliseSummand(s);
        result += s;
    }
    if (!Failed())
        tokens = result;
}

// Returns the first divisor with its '/' still in front, or an empty string if there is none. A
// bracket counts as one factor, so divisions inside it are not seen.
std::u16string SolverObj::FindDivisor(std::u16string_view tokens)
{
    AddTraceTag(u" SDV");
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        for (const std::u16string& factor : Factors(summand))
            if (factor[0] == u'/')
                return factor;
    }
    return {};
}

bool SolverObj::IsConstantExpression(std::u16string_view tokens)
{
    AddTraceTag(u" KON");
    // Three characters hold no more than a number with a sign, which is not treated as an
    // expression.
    if (tokens.size() <= 3)
        return false;
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    while (pos < tokens.size() && !Failed()) {
        NextSummand(tokens, summand, pos, sign);
        for (const std::u16string& factor : Factors(summand)) {
            std::u16string_view operand = std::u16string_view(factor).substr(1);
            // A sign in front of the operand does not affect whether it is constant, and would
            // hide the kind character from the tests below.
            if (!operand.empty() && IsSign(operand[0]))
                operand.remove_prefix(1);
            if (operand.size() >= 2 && operand[0] == u'(') {
                if (!IsConstantExpression(operand.substr(1, operand.size() - 2)))
                    return false;
            } else if (operand.size() >= 2 && operand[0] == u'%') {
                // A label is constant only if its value is known, it is not the one being solved
                // for, and no '@' follows its bracket. A single label that fails decides the
                // result.
                const RVPStr label(SymbolOf(operand).c_str());
                if (label.At(1) == u'@' || !m_knownLabels.count(label) || label == m_searchedLabel)
                    return false;
            }
        }
    }
    // After a failure the scan may have stopped early, so the string is not reported as constant.
    return !Failed();
}
