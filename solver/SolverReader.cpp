// SPDX-License-Identifier: GPL-3.0-or-later
// Reading formula text into token strings.
#include "solver/SolverObj.h"

#include "base/CharClass.h"
#include "eval/OperandReader.h"
#include "eval/TextScanners.h"

#include <cmath>
#include <vector>
#include <wx/translation.h>

namespace {

// Powers nest the reader once per level (a base holding a power); far
// beyond any written equation the term counts as too long.
constexpr int kMaxReadDepth = 64;

const char16_t* Buf(const RVPStr& text)
{
    // A null buffer is replaced by an empty literal, so index 0 can still be read and gives the
    // terminator.
    return text.Buffer() ? text.Buffer() : u"";
}

// Cuts blanks at the end only. The result is a copy, so it stays valid when the text behind the
// view is edited afterwards.
std::u16string Trimmed(std::u16string_view text)
{
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return std::u16string(text);
}

bool StartsOperand(char16_t c)
{
    // "(" counts because ReadOperandAt also opens groups. A decimal point does not, so ".5"
    // reaches the operator branch of TextToTokens and is a syntax error.
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'[' || c == u'(';
}

} // namespace

void SolverObj::TokeniseSides(std::u16string& left, std::u16string& right, bool reset)
{
    // Both sides must share one symbol table, because later rules compare tokens and move them
    // across; a reset before the right side would drop the entries the left side's tokens refer
    // to.
    TextToTokens(left, reset);
    TextToTokens(right, false);
}

void SolverObj::SyntaxError(const RVPStr& text)
{
    SetError(kSolverSyntax);
    // The trace gets the text as rewritten so far, so operands already read appear in it as
    // tokens.
    AddTraceTag(text.View());
}

// Works on a copy from left to right: before pos, operands are already two-unit tokens (kind,
// symbol index), while operators and brackets stand as themselves; behind pos it is still formula
// text. Powers lead back here through ReadOperandAt and NormalisePower, which read base and
// exponent with reset false.
void SolverObj::TextToTokens(std::u16string& source, bool reset)
{
    AddTraceTag(u" ABS");
    if (reset)
        ResetSymbols();
    // This check stands before the count goes up, so its return needs no matching decrement and
    // leaves source as it came.
    if (m_readDepth >= kMaxReadDepth) {
        SetError(kSolverTooLong);
        return;
    }
    ++m_readDepth;
    RVPStr text;
    text.Assign(source.c_str(), static_cast<uint32_t>(source.size()));
    int pos = 0;
    int depth = 0;
    bool afterSign = false; // the last unit read was '+' or '-'
    bool afterProduct = true; // at the start, or the last unit read was '*', '/' or '('
    bool afterOperator = false; // an operand must follow
    // The length is read afresh in each round because tokens, deletions and rewrites change it.
    while (pos < static_cast<int>(text.Length()) && !Failed()) {
        const char16_t c = Buf(text)[pos];
        if (StartsOperand(c)) {
            const OperandRead read = ReadOperandAt(text, pos, depth, afterProduct, afterSign);
            if (read != OperandRead::Again)
                afterOperator = read == OperandRead::Group; // a group still needs its inside
            else if (text.Length() > kMaxRewrittenLength) {
                // Each parallel rewrite doubles its operands, so a chain of
                // them grows the text exponentially: stopped here, long
                // before reading it would take minutes.
                SetError(kSolverTooLong);
                // Leaves the loop instead of the method, so that m_readDepth is still counted down
                // below.
                break;
            }
        } else if (c == u' ') {
            // Blanks vanish without touching the flags, so "2 * -3" is judged exactly like "2*-3".
            text.Delete(static_cast<uint32_t>(pos), 1);
        } else if (c == u'"') {
            int end = pos;
            SkipBlanksAndComments(Buf(text), end);
            text.Delete(static_cast<uint32_t>(pos), static_cast<uint32_t>(end - pos));
        } else if (c == u')') {
            // ")" after an operator or directly after "(" closes no term.
            if (depth == 0) {
                SetError(kSolverParenthesis);
            } else if (afterOperator) {
                SyntaxError(text);
            } else {
                --depth;
                ++pos;
            }
            afterSign = afterProduct = false;
        } else {
            char16_t op = c;
            if (op == u'\\') {
                op = u'/';
                text.SetChar(static_cast<uint32_t>(pos), op);
            }
            const bool sign = IsSign(op);
            const bool product = op == u'*' || op == u'/';
            // A sign may follow a product operator, as in "2*-3", but "--" and "**" are errors.
            // Since afterProduct also holds at the start and after "(", a leading "*" is refused
            // while a leading "-" passes. Other characters that reach this branch are errors too.
            if ((afterSign && sign) || (afterProduct && product) || (!sign && !product))
                SyntaxError(text);
            afterSign = sign;
            afterProduct = product;
            afterOperator = true;
            ++pos;
        }
    }
    if (!Failed() && afterOperator)
        SyntaxError(text); // a trailing operator or an open "("
    --m_readDepth;
    // Written back on failure as well; source then holds a mix of tokens and formula text that
    // callers must discard.
    source.assign(text.View());
    CheckLength(source);
}

// Replaces the operand at pos by its token and moves pos behind it, clearing both flags. For a
// group it only steps over the "(", and the loop in TextToTokens reads the inside and counts depth
// down again at ")".
SolverObj::OperandRead SolverObj::ReadOperandAt(RVPStr& text, int& pos, int& depth, bool& afterProduct, bool& afterSign)
{
    int start = pos;
    // A whole number of more than the nine digits the number scanner reads
    // (an exact constant the solver wrote) is read here.
    const std::u16string_view all = text.View();
    size_t digitsEnd = static_cast<size_t>(pos);
    while (digitsEnd < all.size() && all[digitsEnd] >= u'0' && all[digitsEnd] <= u'9')
        ++digitsEnd;
    constexpr size_t kScannerDigits = 9;
    // Only a run ended by the end of the text, an operator, ")" or a blank is taken here. One
    // followed by "^", for example, goes on to ReadOperand, which must see the power as a whole.
    if (digitsEnd - static_cast<size_t>(pos) > kScannerDigits &&
        (digitsEnd == all.size() ||
         std::u16string_view(u"+-*/\\) ").find(all[digitsEnd]) != std::u16string_view::npos)) {
        // The token has to be made before the Delete below, because all is a view into text.
        const std::u16string token =
            SymbolToken(u'#', all.substr(static_cast<size_t>(pos), digitsEnd - static_cast<size_t>(pos)));
        if (token.empty())
            return OperandRead::Operand;
        text.Delete(static_cast<uint32_t>(start), static_cast<uint32_t>(digitsEnd) - static_cast<uint32_t>(start));
        text.Insert(static_cast<uint32_t>(start), token.c_str());
        pos = start + 2;
        afterProduct = false;
        afterSign = false;
        return OperandRead::Operand;
    }
    const TokenKind kind = ReadOperand(m_format, text, pos, true, true);
    switch (kind) {
    case kTokenNumber:
    case kTokenLabel:
    case kTokenName:
    case kTokenPower: {
        // On false there is no power left to make a symbol of: either pos already stands behind
        // the number token that replaced it, or an error is set, which ends the caller's loop.
        if (kind == kTokenPower && !NormalisePower(text, start, pos, depth)) {
            afterProduct = false;
            afterSign = false;
            return OperandRead::Operand;
        }
        int end = pos;
        // A number ends with the blank the scanner stepped over.
        while (end > start && Buf(text)[end - 1] == u' ')
            --end;
        const std::u16string_view operand =
            text.View().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        const std::u16string token = SymbolToken(static_cast<char16_t>(kind), operand);
        if (token.empty())
            return OperandRead::Operand;
        // Deletes up to pos rather than end, so the blank left out of the symbol text disappears
        // from the formula as well.
        text.Delete(static_cast<uint32_t>(start), static_cast<uint32_t>(pos - start));
        text.Insert(static_cast<uint32_t>(start), token.c_str());
        pos = start + 2;
        afterProduct = false;
        afterSign = false;
        return OperandRead::Operand;
    }
    case kTokenGroup:
        ++depth;
        pos = start + 1;
        // Set as at the start of a term, so "(*" is an error and "(-" is not.
        afterProduct = true;
        afterSign = false;
        return OperandRead::Group;
    case kTokenParallel:
        AddProtocolLine(wxTRANSLATE(u"Resolved Parallel expression (A || B -> (A+B)/(A*B))"));
        // Nothing has been consumed, so the flags stay as they were. The caller checks the length
        // after each such round.
        pos = start;
        return OperandRead::Again;
    case kTokenPowerList:
        AddProtocolLine(wxTRANSLATE(u"Exponents multiplied (Base^Exp1^Exp2 -> Base^(Exp1*Exp2))"));
        pos = start;
        return OperandRead::Again;
    case kTokenNone:
        SyntaxError(text);
        return OperandRead::Operand;
    }
    return OperandRead::Operand;
}

bool SolverObj::ExactPower(const mpq_class& base, const mpq_class& exponent, mpq_class& out)
{
    // 0 can stand for "not folded" because a base other than 0 has no power equal to 0; base 0
    // itself is left unfolded.
    out = 0;
    if (base == 0 || !mpz_fits_slong_p(exponent.get_num_mpz_t()) || !mpz_fits_ulong_p(exponent.get_den_mpz_t()))
        return true;
    const long p = exponent.get_num().get_si();
    const unsigned long q = exponent.get_den().get_ui();
    // The sign is taken off here and put back after the power is formed.
    mpz_class num = abs(base.get_num());
    mpz_class den = base.get_den();
    if (q != 1) {
        // A root is folded only where it is rational: 4^0.5 is 2, 2^0.5
        // stays a power.
        if (base < 0 || q > 64 || !mpz_root(num.get_mpz_t(), num.get_mpz_t(), q) ||
            !mpz_root(den.get_mpz_t(), den.get_mpz_t(), q))
            return true;
    }
    // Only the size of the exponent counts from here on; a negative one swaps numerator and
    // denominator at the end.
    const unsigned long n = static_cast<unsigned long>(p < 0 ? -p : p);
    const double bits =
        static_cast<double>(std::max(mpz_sizeinbase(num.get_mpz_t(), 2), mpz_sizeinbase(den.get_mpz_t(), 2)));
    // Estimated before the power is computed, so a huge one is never built. The product is an
    // upper bound: 10 has 4 bits, so 10^1000 counts as 4000 bits. It is formed in double so that
    // it cannot wrap. Bases 1 and -1 never grow and are exempt.
    if ((num > 1 || den > 1) && bits * static_cast<double>(n) > static_cast<double>(kMaxConstantBits)) {
        SetError(kSolverConstantOverflow);
        return false;
    }
    mpz_pow_ui(num.get_mpz_t(), num.get_mpz_t(), n);
    mpz_pow_ui(den.get_mpz_t(), den.get_mpz_t(), n);
    if (base < 0 && n % 2 == 1)
        num = -num;
    // Example: (8/27)^(-2/3) has the roots 2 and 3, the squares 4 and 9, and gives 9/4. For
    // (-2)^(-3) this builds 1/-8, and canonicalize moves the sign to the numerator.
    out = p < 0 ? mpq_class(den, num) : mpq_class(num, den);
    out.canonicalize();
    return true;
}

// Tokenises and simplifies base and exponent separately, folds what is numeric and writes the rest
// back as formula text. True means that start to end holds text from which the caller still has to
// make a symbol. False also covers errors, so Failed() decides which case it is.
bool SolverObj::NormalisePower(RVPStr& text, int& start, int& end, int& depth)
{
    int p = start;
    ReadOperand(m_format, text, p, false, false);
    // p now stands behind the base. Without a "^" inside the operand there is nothing to
    // normalise.
    if (p >= end || Buf(text)[p] != u'^')
        return true;
    const std::u16string_view all = text.View();
    const std::u16string baseText = Trimmed(all.substr(static_cast<size_t>(start), static_cast<size_t>(p - start)));
    std::u16string exponent = Trimmed(all.substr(static_cast<size_t>(p + 1), static_cast<size_t>(end - p - 1)));
    if (exponent.find(u'^') != std::u16string::npos) {
        SetError(kSolverSyntax); // x^a^b is x^(a^b): no power inside an exponent
        return false;
    }
    if (exponent.size() >= 2 && exponent.front() == u'(' && exponent.back() == u')')
        exponent = exponent.substr(1, exponent.size() - 2);

    // Symbols made on the way for base and exponent are dropped again: the
    // power keeps them as text.
    const std::vector<std::u16string> saved = m_symbols;
    TextToTokens(exponent, false);
    SimplifyExpression(exponent, false);
    std::u16string base = baseText;
    TextToTokens(base, false);
    SimplifyExpression(base, false);
    if (Failed())
        return false;

    // Only a base whose normal form is exactly one number has a value:
    // (5+[a]*[b])^2 is no number power.
    mpq_class factor = 1;
    mpq_class baseValue;
    bool numericBase = false;
    // Index of the number token: 1 behind a leading sign, otherwise 0.
    const size_t q = !base.empty() && IsSign(base[0]) ? 1 : 0;
    mpq_class number;
    bool complete = false;
    if (base.size() == q + 2 && base[q] == u'#' && ReadExactNumber(base[q + 1], number, &complete) && complete) {
        baseValue = base[0] == u'-' ? mpq_class(-number) : number;
        numericBase = true;
    }
    // Collects the part of the exponent that stays; for a base that is not a number that is the
    // whole exponent.
    std::u16string kept;
    if (!numericBase) {
        kept = exponent;
    } else {
        size_t pos = 0;
        std::u16string summand;
        char16_t sign = 0;
        while (pos < exponent.size() && !Failed()) {
            NextSummand(exponent, summand, pos, sign);
            // A number or number/number summand of the exponent.
            if (ReadConstantSummand(summand, number)) {
                mpq_class power;
                if (!ExactPower(baseValue, number, power))
                    return false;
                // A summand that could not be folded, such as 0.5 over base 2, falls through and
                // stays in the exponent.
                if (power != 0) {
                    // Example: 2^([n]+3) gives factor 8 and keeps [n]; 2^([n]-1) divides by 2 and
                    // gives factor 1/2.
                    factor = sign == u'-' ? mpq_class(factor / power) : mpq_class(factor * power);
                    continue;
                }
            }
            // A "+" is written only between kept summands, so 3+[n] with the 3 folded leaves [n]
            // and not +[n].
            if (!kept.empty())
                kept += sign ? sign : u'+';
            else if (sign == u'-')
                kept += sign;
            kept += summand;
        }
    }
    std::u16string keptText;
    if (!kept.empty()) {
        std::u16string bracketed = kept;
        BracketIfCompound(bracketed);
        keptText = TokensToText(bracketed);
    }
    BracketIfCompound(base);
    const std::u16string baseOut = TokensToText(base);
    // Must follow both TokensToText calls, whose tokens refer to the temporary entries, and
    // precede ConstantToTokens and the number one below, whose tokens stay in the text.
    m_symbols = saved;

    // The exponent is replaced before the base, so p is still a valid offset while the base is
    // exchanged. Afterwards end moves by the change in the base's length.
    text.Delete(static_cast<uint32_t>(p + 1), static_cast<uint32_t>(end - p - 1));
    end = p + 1;
    if (kept.empty()) {
        text.Delete(static_cast<uint32_t>(start), static_cast<uint32_t>(end - start));
        end = start;
    } else if (keptText != u"1") {
        text.Insert(static_cast<uint32_t>(end), keptText.c_str());
        end += static_cast<int>(keptText.size());
        text.Delete(static_cast<uint32_t>(start), static_cast<uint32_t>(p - start));
        text.Insert(static_cast<uint32_t>(start), baseOut.c_str());
        end += static_cast<int>(baseOut.size()) - (p - start);
    } else {
        text.Delete(static_cast<uint32_t>(p), 1); // x^1: the base as written
        end = p;
    }
    if (Failed() || !CheckLength(text.View()))
        return false;

    if (factor != 1) {
        AddProtocolLine(wxTRANSLATE(u"Constant extracted from exponent (Base^(Exp+Const) -> Base^Const*Base^Exp)"));
        std::u16string token;
        ConstantToTokens(abs(factor), token);
        if (Failed())
            return false;
        // Brackets keep a fraction together as one operand, whatever operator stands in front of
        // it.
        if (factor.get_den() != 1)
            token = u"(" + token + u")";
        const std::u16string sign = factor < 0 ? u"-" : u"";
        if (!kept.empty()) {
            const std::u16string prefix = u"(" + sign + token + u"*";
            // The ")" goes in first, while end is still valid. For 2^([n]+3) the text becomes
            // (8*2^[n]); with 8 as a two-unit token the prefix has four units, so start and end
            // move by 4 and enclose 2^[n] again. The ")" lies behind end, and the main loop reads
            // it later.
            text.Insert(static_cast<uint32_t>(end), u")");
            text.Insert(static_cast<uint32_t>(start), prefix.c_str());
            start += static_cast<int>(prefix.size());
            end += static_cast<int>(prefix.size());
            ++depth; // the scan has passed the "(" just written
            return true;
        }
        // A negative value gets brackets so that no two signs meet: 5-(-2)^3 becomes 5-(-8).
        const std::u16string value = sign.empty() ? token : u"(" + sign + token + u")";
        text.Insert(static_cast<uint32_t>(start), value.c_str());
        start = end = start + static_cast<int>(value.size());
        return false;
    }
    // Everything was folded and the factor is 1, as for 2^0 or (-1)^2, so the number one takes the
    // place of the power.
    if (kept.empty()) {
        text.Insert(static_cast<uint32_t>(start), kNumberOne.c_str());
        start = end = start + 2;
        return false;
    }
    return true;
}
