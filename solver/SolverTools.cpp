// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverTools.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <set>
#include <vector>

namespace {

// Symbol() and SymbolOf() return a reference to this string for an index outside the table, so it
// has to outlive their calls.
const std::u16string kEmpty;

// Units of the operand at pos: 2, or what is left of a cut operand.
size_t OperandLength(std::u16string_view text, size_t pos)
{
    // The caller must keep pos within text: a pos behind the end would wrap the subtraction and
    // yield 2.
    return std::min<size_t>(2, text.size() - pos);
}

// Copies byte by byte without decoding, so it suits ASCII text such as printed numbers only.
std::u16string Widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

bool FitsConstant(const mpz_class& value)
{
    // The size is that of the absolute value, so the sign does not count.
    return mpz_sizeinbase(value.get_mpz_t(), 2) <= kMaxConstantBits;
}

bool FitsConstant(const mpq_class& value)
{
    // Both parts are bounded: a tiny fraction costs as much memory in its denominator as a huge
    // number does in its numerator.
    return FitsConstant(value.get_num()) && FitsConstant(value.get_den());
}

namespace {

bool IsDigit(char16_t c)
{
    // Compares code units directly, because std::isdigit is undefined for values outside unsigned
    // char.
    return c >= u'0' && c <= u'9';
}

// A run of digits at pos as an integer (empty run: 0); moves pos behind it.
mpz_class ScanDigitRun(std::u16string_view text, size_t& pos, size_t& count)
{
    const size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    count = pos - start;
    // mpz_class throws on an empty string. The caller tells an empty run from a written 0 by
    // count.
    if (count == 0)
        return 0;
    const std::string digits(text.begin() + static_cast<long>(start), text.begin() + static_cast<long>(pos));
    return mpz_class(digits, 10);
}

// An exponent bound for typed numbers: 10^100000 would already leave
// kMaxConstantBits behind.
constexpr long kMaxDecimalExponent = 30000;

// One unsigned decimal "digits[sep digits][E[+-]digits]" at pos.
bool ScanExactDecimal(std::u16string_view text, std::u16string_view separator, size_t& pos, mpq_class& out)
{
    // Works on a copy, so that a failed scan leaves pos and out as they were.
    size_t p = pos;
    size_t whole = 0;
    mpz_class numerator = ScanDigitRun(text, p, whole);
    size_t decimals = 0;
    if (!separator.empty() && text.substr(p, separator.size()) == separator) {
        size_t q = p + separator.size();
        const mpz_class fraction = ScanDigitRun(text, q, decimals);
        // Digits on one side of the separator are enough: "5." and ".5" are numbers, a separator
        // alone is not.
        if (decimals > 0 || whole > 0) {
            p = q;
            mpz_class scale;
            mpz_ui_pow_ui(scale.get_mpz_t(), 10, decimals);
            // "3.25" gives 3 * 100 + 25 = 325 with the exponent -2, which becomes 325/100 and,
            // reduced, 13/4.
            numerator = numerator * scale + fraction;
        }
    }
    if (whole == 0 && decimals == 0)
        return false;
    long exponent = -static_cast<long>(decimals);
    if (p < text.size() && (text[p] == u'e' || text[p] == u'E')) {
        size_t q = p + 1;
        const bool negative = q < text.size() && text[q] == u'-';
        if (q < text.size() && IsSign(text[q]))
            ++q;
        size_t count = 0;
        const mpz_class e = ScanDigitRun(text, q, count);
        // An "E" without digits is not part of the number: p stays in front of it, so "2E+" reads
        // as 2.
        if (count > 0) {
            // Tested before get_si(), which would truncate a value too large for a long, and
            // before a huge power of ten is computed. The bound holds for both signs.
            if (e > kMaxDecimalExponent)
                return false;
            exponent += negative ? -e.get_si() : e.get_si();
            p = q;
        }
    }
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    // The power is computed from the absolute exponent and then multiplied or used as denominator.
    // "12.5E3" has numerator 125 and exponent -1 + 3 = 2, thus 12500.
    out = exponent >= 0 ? mpq_class(numerator * scale) : mpq_class(numerator, scale);
    // GMP expects rationals in lowest terms for arithmetic and comparison; a quotient built from
    // two integers is not reduced by itself.
    out.canonicalize();
    pos = p;
    return true;
}

// A double as the exact decimal it prints as (shortest round trip).
bool ExactFromDouble(double value, mpq_class& out)
{
    if (!std::isfinite(value))
        return false;
    char buffer[64];
    // std::to_chars writes a point whatever the locale, which is why "." is the separator below.
    // The shortest form makes 0.1 exactly 1/10 instead of its binary neighbour. The scan reads
    // unsigned numbers, so the sign is put back afterwards.
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value));
    const std::string text(buffer, r.ptr);
    const std::u16string wide(text.begin(), text.end());
    size_t pos = 0;
    if (!ScanExactDecimal(wide, u".", pos, out) || pos != wide.size())
        return false;
    if (value < 0)
        out = -out;
    return true;
}

} // namespace

// The table starts with one empty entry, so index 0 stands for "no symbol". Both trace and
// protocol may be null; the methods that write to them then do nothing.
SolverTools::SolverTools(const NumListFormat& format, RVPStr* trace, RVPStr* protocol)
    : m_trace(trace)
    , m_protocol(protocol)
    , m_symbols(1)
    , m_format(format)
{
}

void SolverTools::AddProtocolLine(std::u16string_view text)
{
    if (!m_protocol)
        return;
    const std::u16string line = std::u16string(text) + u"\r\n";
    m_protocol->AppendGrowing(line.data(), static_cast<uint32_t>(line.size()));
}

void SolverTools::AddTraceTag(std::u16string_view tag)
{
    if (!m_trace)
        return;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // A previous time of 0 means that no tag was written yet, so the first tag shows 0 seconds and
    // each later one the time since the tag before it.
    const int64_t seconds = m_previousTagTime == 0 ? 0 : now - m_previousTagTime;
    m_previousTagTime = now;
    const std::u16string text = std::u16string(tag) + u" " + Widen(std::to_string(seconds));
    m_trace->AppendGrowing(text.data(), static_cast<uint32_t>(text.size()));
}

void SolverTools::SetError(int code)
{
    int expected = kSolverOk;
    // The exchange succeeds only while no error is set, so the first error stays and later ones
    // that follow from it do not hide it. A caller that wants to retry, as SolveForLabel does,
    // must clear the code first.
    m_errorCode.compare_exchange_strong(expected, code, std::memory_order_relaxed);
}

// Equal texts share one index, so two operands of the same kind and text have identical tokens.
// The search comes before the size check: a known text is still found when the table is full.
bool SolverTools::FindOrAddSymbol(std::u16string_view text, int& index)
{
    for (size_t i = 0; i < m_symbols.size(); ++i) {
        if (m_symbols[i] == text) {
            index = static_cast<int>(i);
            return true;
        }
    }
    // An index unit refers to entries up to kMaxSymbolIndex only.
    if (m_symbols.size() > static_cast<size_t>(kMaxSymbolIndex)) {
        SetError(kSolverMemory);
        // Index 0 is the empty entry, so a caller that ignores the result reads an empty text and
        // not a foreign symbol.
        index = 0;
        return false;
    }
    m_symbols.emplace_back(text);
    index = static_cast<int>(m_symbols.size() - 1);
    return true;
}

// An operand is two units, its kind and its table index; on failure the result is empty. The index
// unit can equal any character: index 42 has the code of u'*'. Code that walks through tokens must
// therefore step over whole operands and never test the second unit as an operator.
std::u16string SolverTools::SymbolToken(char16_t kind, std::u16string_view text)
{
    int index = 0;
    if (!FindOrAddSymbol(text, index))
        return {};
    return std::u16string{kind, static_cast<char16_t>(index)};
}

const std::u16string& SolverTools::Symbol(int index) const
{
    if (index <= 0 || static_cast<size_t>(index) >= m_symbols.size())
        return kEmpty;
    return m_symbols[static_cast<size_t>(index)];
}

// The kind unit is not checked; the second unit alone selects the entry.
const std::u16string& SolverTools::SymbolOf(std::u16string_view operand) const
{
    if (operand.size() < 2)
        return kEmpty;
    return Symbol(operand[1]);
}

// Tokens made before the reset hold indexes into the old table and must not be used afterwards.
// The exact values cached per index need no clearing, because they are compared with the symbol's
// text before use.
void SolverTools::ResetSymbols()
{
    m_symbols.assign(1, std::u16string());
    m_symbols.emplace_back(u"1");
}

// Splits off the next summand at bracket depth 0 and moves pos to the sign of the one after it.
// "+a*-b-c" gives sign + with a*-b, then sign - with c. The result says whether the summand holds
// brackets, not whether one was found, so loops have to run on pos.
bool SolverTools::NextSummand(std::u16string_view tokens, std::u16string& summand, size_t& pos, char16_t& sign)
{
    summand.clear();
    // Stays 0 when no sign is written, which callers can tell from an explicit plus.
    sign = 0;
    if (pos >= tokens.size() || Failed())
        return false;
    if (IsSign(tokens[pos]))
        sign = tokens[pos++];
    const size_t start = pos;
    int depth = 0;
    bool brackets = false;
    bool afterProductOperator = true; // a sign at the start belongs to the summand
    while (pos < tokens.size()) {
        const char16_t c = tokens[pos];
        // Operands are skipped before any other test, since their index unit may look like a sign
        // or a bracket.
        if (IsOperandKind(c)) {
            pos += OperandLength(tokens, pos);
            afterProductOperator = false;
            continue;
        }
        // A sign behind "*", "/" or "(" belongs to the operand that follows and does not end the
        // summand.
        if (IsSign(c) && depth == 0 && !afterProductOperator)
            break;
        if (c == u'(') {
            ++depth;
            brackets = true;
        } else if (c == u')') {
            --depth;
        }
        afterProductOperator = c == u'*' || c == u'/' || c == u'(';
        ++pos;
    }
    summand.assign(tokens.substr(start, pos - start));
    // The loop stops early at depth 0 only, so a wrong depth here means that the text ended with
    // unbalanced brackets.
    if (depth != 0)
        SetError(kSolverParenthesis);
    return brackets;
}

// Reads one factor together with its operator; a missing operator becomes "*". "a*-b/c" gives
// "*a", "*-b" and "/c". The return value is the length of the summand on every path; progress
// shows in pos.
size_t SolverTools::NextFactor(std::u16string_view summand, std::u16string& factor, size_t& pos)
{
    factor.clear();
    if (pos >= summand.size() || Failed())
        return summand.size();
    if (summand[pos] == u'*' || summand[pos] == u'/')
        factor += summand[pos++];
    else
        factor += u'*';
    // Taken here because the loop below would end the factor at a sign.
    if (pos < summand.size() && IsSign(summand[pos]))
        factor += summand[pos++];
    int depth = 0;
    while (pos < summand.size()) {
        const char16_t c = summand[pos];
        if (IsOperandKind(c)) {
            const size_t n = OperandLength(summand, pos);
            factor.append(summand.substr(pos, n));
            pos += n;
            continue;
        }
        if (depth == 0 && (c == u'*' || c == u'/' || IsSign(c)))
            break;
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        factor += c;
        ++pos;
    }
    if (depth != 0)
        SetError(kSolverParenthesis);
    return summand.size();
}

// Makes the summand start with an operand, behind an optional sign: "*a" becomes a, "/a*b" becomes
// b/a and "/a" becomes 1/a.
void SolverTools::NormaliseSummand(std::u16string& summand)
{
    const bool signed_ = !summand.empty() && IsSign(summand[0]);
    const size_t start = signed_ ? 1 : 0;
    if (start >= summand.size())
        return;
    if (summand[start] == u'/') {
        // Read the leading divisions; the rest from the first multiplied
        // factor on moves in front of them.
        size_t pos = start;
        std::u16string factor;
        bool moved = false;
        while (pos < summand.size() && !Failed()) {
            NextFactor(summand, factor, pos);
            // "/a/b*c" is read up to "*c", which then moves in front: "*c/a/b". The leading "*" is
            // removed further down.
            if (pos < summand.size() && summand[pos] == u'*') {
                const std::u16string divisions = summand.substr(start, pos - start);
                const std::u16string rest = summand.substr(pos);
                summand = summand.substr(0, start) + rest + divisions;
                moved = true;
                break;
            }
            // An operator without an operand, or a failed read: stop looking for a factor to move.
            if (factor.size() <= 1)
                break;
        }
        // With nothing but divisions there is no factor to move, so a 1 takes the numerator's
        // place, behind the sign.
        if (!moved)
            summand.insert(start, kNumberOne);
    }
    if (start < summand.size() && summand[start] == u'*')
        summand.erase(start, 1);
    // Removing the "*" can bring two signs together, as in "-*-a"; they are merged into one.
    if (signed_ && start < summand.size() && IsSign(summand[start])) {
        summand[0] = CombineSigns(summand[0], summand[start]);
        summand.erase(start, 1);
    }
}

// Expects groups of one leading unit, such as a sign, and factors of exactly three units: operator
// and two-unit operand. Bracketed factors do not fit this form. In each group the first "*" is
// dropped and a first "/" gets a 1 in front: "+*a/b-/c" is appended as "+a/b-1/c".
void SolverTools::JoinFactors(std::u16string& out, std::u16string_view factors)
{
    size_t pos = 0;
    while (pos < factors.size()) {
        out += factors[pos++];
        bool first = true;
        while (pos < factors.size() && (factors[pos] == u'*' || factors[pos] == u'/')) {
            const std::u16string_view factor = factors.substr(pos, std::min<size_t>(3, factors.size() - pos));
            if (first && factor[0] == u'*')
                out.append(factor.substr(1));
            else if (first)
                out.append(kNumberOne).append(factor);
            else
                out.append(factor);
            first = false;
            pos += factor.size();
        }
    }
}

// The result refers to m_output, which the next call overwrites, so a caller that needs it longer
// must copy it. After an error it holds only the part written so far.
const std::u16string& SolverTools::TokensToText(std::u16string_view tokens)
{
    AddTraceTag(u" RAB " + Widen(std::to_string(SymbolCount() - 1)));
    m_output.clear();
    size_t pos = 0;
    while (pos < tokens.size() && !Failed()) {
        const char16_t c = tokens[pos];
        if (IsOperandKind(c)) {
            const std::u16string& text = SymbolOf(tokens.substr(pos, OperandLength(tokens, pos)));
            // A number shows the exact value it writes: a whole number as its
            // digits, any other as "(a\\b)" (3.5 as (7\\2)).
            mpq_class value;
            size_t end = 0;
            const bool plainWhole = std::all_of(text.begin(), text.end(), [](char16_t d) { return IsDigit(d); });
            // The whole text must be read: a number with a unit suffix, or one too large for an
            // exact constant, falls through and is copied as written.
            if (c == u'#' && !plainWhole && ScanExactNumber(text, end, value) && end == text.size()) {
                if (value.get_den() == 1)
                    m_output += IntegerText(value.get_num());
                else
                    m_output += u"(" + IntegerText(value.get_num()) + u"\\" + IntegerText(value.get_den()) + u")";
            } else {
                m_output += text;
            }
            pos += OperandLength(tokens, pos);
            continue;
        }
        // Division is written as "\" in formula text. Units other than the ones listed here are
        // dropped.
        if (c == u'/')
            m_output += u'\\';
        else if (c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'\\')
            m_output += c;
        ++pos;
    }
    return m_output;
}

// The set both sorts the lines by code unit and removes duplicates. The line break is part of each
// entry, so a last line without one differs from the same line with one.
void SolverTools::SortLines(RVPStr& text)
{
    const std::u16string_view all = text.View();
    std::set<std::u16string> lines;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find(u'\n', start);
        end = end == std::u16string_view::npos ? all.size() : end + 1;
        lines.emplace(all.substr(start, end - start));
        start = end;
    }
    std::u16string joined;
    for (const std::u16string& line : lines)
        joined += line;
    text.Assign(joined.c_str(), static_cast<uint32_t>(joined.size()));
}

void SolverTools::AppendWithSign(std::u16string& out, char16_t sign, std::u16string_view text)
{
    // Text that brings its own sign gets one merged sign instead of two in a row.
    if (!text.empty() && IsSign(text[0])) {
        out += CombineSigns(sign, text[0]);
        out.append(text.substr(1));
        return;
    }
    if (sign != 0)
        out += sign;
    out.append(text);
}

// Empty tokens count as a single summand with sign 0. Once an error is set, nothing is read and
// any other text counts as not single.
bool SolverTools::IsSingleSummand(std::u16string_view tokens, char16_t& sign)
{
    size_t pos = 0;
    std::u16string summand;
    NextSummand(tokens, summand, pos, sign);
    return pos >= tokens.size();
}

void SolverTools::AsFactor(std::u16string& tokens)
{
    char16_t sign = 0;
    const bool single = IsSingleSummand(tokens, sign);
    if (!tokens.empty() && tokens[0] == u'+')
        tokens.erase(0, 1);
    // A sum or a negative summand needs brackets to stay one factor: "+a" becomes "*a", "-a"
    // becomes "*(-a)" and "a+b" becomes "*(a+b)".
    if (single && sign != u'-')
        tokens.insert(0, u"*");
    else
        tokens = u"*(" + tokens + u")";
}

std::u16string SolverTools::FormatConstant(double value)
{
    if (!std::isfinite(value)) {
        SetError(kSolverConstantOverflow);
        return {};
    }
    // Catches negative zero as well, which would print as "-0".
    if (value == 0.0)
        return u"0";
    char buffer[64];
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
    std::string text(buffer, r.ptr);
    const size_t point = text.find('.');
    // Nine significant digits can still need more than nine decimals: 0.0001234567 has ten and is
    // therefore written as 1.234567E-4.
    const bool longFraction =
        text.find('e') == std::string::npos && point != std::string::npos && text.size() - point - 1 > 9;
    if (longFraction) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 8);
        text.assign(buffer, r.ptr);
    }
    const size_t e = text.find('e');
    if (e != std::string::npos) {
        std::string mantissa = text.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            // The scientific form pads to eight decimals, here 1.23456700, so the zeros at the end
            // go, and the point too if nothing is left behind it.
            while (mantissa.back() == '0')
                mantissa.pop_back();
            if (mantissa.back() == '.')
                mantissa.pop_back();
        }
        // std::stoi removes the plus sign and leading zeros of the exponent: "1e+20" becomes
        // "1E20" and "e-04" becomes "E-4".
        text = mantissa + "E" + std::to_string(std::stoi(text.substr(e + 1)));
    }
    std::u16string wide = Widen(text);
    const std::u16string_view separator = m_format.m_Format.m_DecimalSeparator.View();
    if (!separator.empty()) {
        // Replaced last, because the steps above look for a point.
        const size_t at = wide.find(u'.');
        if (at != std::u16string::npos)
            wide.replace(at, 1, separator);
    }
    return wide;
}

// A number that is only the beginning of the text also returns true; complete tells the two cases
// apart. On failure complete is not written.
bool SolverTools::ReadNumberSymbol(int index, BruchRec& out, bool* complete) const
{
    const std::u16string& text = Symbol(index);
    int pos = 0;
    int error = 0;
    out = BruchRec();
    if (text.empty() || !m_format.ScanFraction(text.c_str(), pos, error, out) || error != 0)
        return false;
    if (complete)
        *complete = static_cast<size_t>(pos) == text.size();
    return true;
}

std::u16string IntegerText(const mpz_class& value)
{
    if (value.fits_slong_p()) {
        char buffer[24];
        const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, value.get_si());
        return std::u16string(buffer, r.ptr);
    }
    const std::string digits = value.get_str(10);
    return std::u16string(digits.begin(), digits.end());
}

// Writes a long integer as a sum of short runs with powers of ten. With runs of nine digits,
// 1234567890123 becomes "(1234E9+567890123)" and 120000000000 becomes "12E10".
std::u16string ReadableIntegerText(const mpz_class& value)
{
    // Below the exponent a double holds, with room for a run of nine digits.
    constexpr size_t kReadableExponent = 290;
    std::string digits = mpz_class(abs(value)).get_str(10);
    if (digits.size() <= kReadableDigits)
        return IntegerText(value);
    size_t zeros = 0;
    // Ends before the first digit, because a number longer than kReadableDigits is not 0.
    while (digits[digits.size() - 1 - zeros] == '0')
        ++zeros;
    digits.resize(digits.size() - zeros);
    // The runs from the lowest: the last kReadableDigits digits, then the
    // next ones, each written as run "E" its exponent; a run that is 0 is
    // left out.
    std::vector<std::string> runs;
    for (size_t end = digits.size(), exponent = zeros; end > 0; exponent += kReadableDigits) {
        const size_t begin = end > kReadableDigits ? end - kReadableDigits : 0;
        std::string run = digits.substr(begin, end - begin);
        // Leading zeros of a run carry no value; a run of zeros becomes empty here and is skipped
        // below.
        run.erase(0, std::min(run.find_first_not_of('0'), run.size()));
        size_t rest = exponent;
        // Zeros at the end of a run move into its exponent: 120000000 at exponent 9 becomes 12E16.
        for (; !run.empty() && run.back() == '0'; ++rest)
            run.pop_back();
        if (!run.empty()) {
            // A number of formula text stays within what a double holds:
            // larger powers of ten are factors of their own.
            for (; rest > kReadableExponent; rest -= kReadableExponent)
                run += "E" + std::to_string(kReadableExponent) + "*1";
            // An exponent of 600 leaves the loop as 20, with the run written as "7E290*1E290*1E20"
            // for a 7.
            runs.push_back(rest == 0 ? run : run + "E" + std::to_string(rest));
        }
        end = begin;
    }
    std::string text;
    // The runs were collected from the lowest digits, so they are written backwards, highest
    // first.
    for (size_t i = runs.size(); i-- > 0;)
        text += runs[i] + (i > 0 ? "+" : "");
    // Brackets keep the sum or product one operand after "\\" or "^".
    if (runs.size() > 1 || text.find('*') != std::string::npos)
        text = "(" + text + ")";
    if (value < 0)
        text = "-" + text;
    return std::u16string(text.begin(), text.end());
}

std::u16string ReadableText(std::u16string_view text, std::u16string_view separator)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == u'[') {
            // A label's name may hold digits of its own.
            const size_t close = text.find(u']', i);
            // A label without its closing bracket is copied to the end of the text unchanged.
            const size_t end = close == std::u16string_view::npos ? text.size() : close + 1;
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        const std::u16string_view run = text.substr(i, end - i);
        // Digits of a name (ATAN2), of an exponent or beside a decimal
        // separator are no whole number of their own.
        const char16_t before = i > 0 ? text[i - 1] : u' ';
        // std::isalpha takes values of unsigned char only, hence the test against 128 before the
        // cast. The separator is looked for on both sides, so neither the whole part nor the
        // decimals of a decimal number are rewritten.
        const bool partOfMore = (before < 128 && std::isalpha(static_cast<unsigned char>(before))) || before == u'_' ||
            (!separator.empty() &&
             (text.substr(end, separator.size()) == separator ||
              (i >= separator.size() && text.substr(i - separator.size(), separator.size()) == separator)));
        if (run.size() > kReadableDigits && !partOfMore)
            out += ReadableIntegerText(mpz_class(std::string(run.begin(), run.end()), 10));
        else
            out.append(run);
        i = end;
    }
    return out;
}

// Reads a number at the start of the remaining text and moves pos only on success; out may be
// overwritten even on failure. Callers compare pos with the text's length to see whether all of it
// was a number.
bool SolverTools::ScanExactNumber(std::u16string_view text, size_t& pos, mpq_class& out) const
{
    const std::u16string_view separator = m_format.m_Format.m_DecimalSeparator.View();
    size_t p = pos;
    const bool negative = p < text.size() && text[p] == u'-';
    if (negative)
        ++p;
    if (!ScanExactDecimal(text, separator, p, out))
        return false;
    // A mixed fraction: whole part, blank, numerator, "/" or "\", denominator.
    size_t q = p;
    while (q < text.size() && text[q] == u' ')
        ++q;
    mpq_class second;
    // The blank is required: "3/4" reads as 3 with pos in front of the "/", whereas "1 1/2" gives
    // 1 + 1/2 = 3/2.
    if (q > p && ScanExactDecimal(text, separator, q, second)) {
        while (q < text.size() && text[q] == u' ')
            ++q;
        if (q < text.size() && (text[q] == u'/' || text[q] == u'\\')) {
            ++q;
            while (q < text.size() && text[q] == u' ')
                ++q;
            mpq_class denominator;
            // Without a usable denominator p stays behind the whole part. The test against 0 also
            // keeps GMP from dividing by zero.
            if (ScanExactDecimal(text, separator, q, denominator) && denominator != 0) {
                out += second / denominator;
                p = q;
            }
        }
    }
    // Applied last, so that the sign covers the fraction too: "-1 1/2" is -3/2, not -1/2.
    if (negative)
        out = -out;
    if (!FitsConstant(out))
        return false;
    pos = p;
    return true;
}

// The pointer leads into the cache m_exactValues. A later read can resize the cache or overwrite
// the slot, so copy the value to keep it.
const mpq_class* SolverTools::ExactNumber(int index) const
{
    const std::u16string& text = Symbol(index);
    const size_t slot = static_cast<size_t>(index);
    if (slot < m_exactValues.size() && !text.empty() && m_exactValues[slot].first == text)
        return &m_exactValues[slot].second;
    mpq_class value;
    bool complete = false;
    // A suffixed number may be read completely without being cached; the slot is checked again so
    // that no other symbol's value is returned.
    if (!ReadExactNumber(index, value, &complete) || !complete || slot >= m_exactValues.size() ||
        m_exactValues[slot].first != text)
        return nullptr;
    return &m_exactValues[slot].second;
}

const mpq_class* SolverTools::NumberValue(int index, std::optional<mpq_class>& scratch) const
{
    if (const mpq_class* value = ExactNumber(index))
        return value;
    // Values that are not cached land in scratch, so the pointer is valid only as long as scratch
    // is left alone.
    return ReadExactNumber(index, scratch.emplace()) ? &*scratch : nullptr;
}

// Looks up the slot of the index first, then the text, and only then scans. The text is stored
// with each slot because an index can stand for another symbol after ResetSymbols().
bool SolverTools::ReadExactNumber(int index, mpq_class& out, bool* complete) const
{
    const std::u16string& text = Symbol(index);
    const size_t slot = static_cast<size_t>(index);
    if (slot < m_exactValues.size() && !text.empty() && m_exactValues[slot].first == text) {
        out = m_exactValues[slot].second;
        if (complete)
            *complete = true;
        return true;
    }
    size_t pos = 0;
    const auto known = text.empty() ? m_exactByText.end() : m_exactByText.find(text);
    const bool found = known != m_exactByText.end();
    // Only numbers read to their end enter the caches. An index outside the table has an empty
    // text and never gets here, so the resize below stays within the table's size.
    if (found || (!text.empty() && ScanExactNumber(text, pos, out) && pos == text.size())) {
        if (found)
            out = known->second;
        else
            m_exactByText.emplace(text, out);
        if (complete)
            *complete = true;
        if (m_exactValues.size() <= slot)
            m_exactValues.resize(slot + 1);
        m_exactValues[slot] = {text, out};
        return true;
    }
    // A unit suffix ("5m" is 0.005): the scanner's value, as the decimal it
    // prints as.
    BruchRec fraction;
    mpq_class numerator;
    mpq_class denominator;
    // Numerator and denominator are converted separately, so that their quotient is formed exactly
    // and not rounded as a double.
    if (!ReadNumberSymbol(index, fraction, complete) || !ExactFromDouble(fraction.m_Value, numerator) ||
        !ExactFromDouble(fraction.m_Denominator, denominator) || denominator == 0)
        return false;
    out = numerator / denominator;
    // This value is not cached, and it may come from only the first part of the text, as complete
    // reports.
    return FitsConstant(out);
}

// A text of exactly kMaxTokenLength units still passes; a longer one also sets the error, which
// stops the token loops through Failed().
bool SolverTools::CheckLength(std::u16string_view text)
{
    if (text.size() <= kMaxTokenLength)
        return true;
    SetError(kSolverTooLong);
    return false;
}
