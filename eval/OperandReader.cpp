// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/OperandReader.h"

#include "eval/FunctionTable.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool AtText(const char16_t* text, int pos, const RVPStr& what)
{
    if (what.Length() == 0)
        return false;
    for (uint32_t k = 0; k < what.Length(); ++k)
        if (text[pos + static_cast<int>(k)] != what.Buffer()[k])
            return false;
    return true;
}

// End of the number proper at i: the scanner's syntax up to its unit suffix.
int NumberProperEnd(const ZahlFormatObj& format, const char16_t* text, int i)
{
    const RVPStr& dec = format.m_Format.m_DecimalSeparator;
    while (text[i] == u' ' || (text[i] == u'+' && text[i + 1] != 0))
        ++i;
    if (text[i] == u'-')
        ++i;
    while (IsAsciiDigit(text[i]))
        ++i;
    if (AtText(text, i, dec)) {
        i += static_cast<int>(dec.Length());
        while (IsAsciiDigit(text[i]))
            ++i;
    }
    if (text[i] == u'e' || text[i] == u'E') {
        ++i;
        if (text[i] == u' ' || (text[i] == u'+' && text[i + 1] != 0))
            ++i;
        if (text[i] == u'-')
            ++i;
        while (IsAsciiDigit(text[i]))
            ++i;
        return i;
    }
    switch (text[i]) {
    case u' ':
    case u'%':
    case u'c':
    case u'd':
    case u'm':
    case u'u':
    case u'\u00B5':
    case u'n':
    case u'p':
    case u'K':
    case u'k':
    case u'M':
    case u'G':
    case u'T':
    case u'\u00B0':
        return i + 1;
    default:
        return i;
    }
}

std::u16string Slice(const RVPStr& text, int from, int to)
{
    const char16_t* b = text.Buffer() ? text.Buffer() : u"";
    return std::u16string(b + from, b + to);
}

const char16_t* Buf(const RVPStr& text)
{
    return text.Buffer() ? text.Buffer() : u"";
}

void SkipAfterToken(RVPStr& text, int& pos, bool removeBlanks)
{
    int p = pos;
    SkipBlanksAndComments(Buf(text), p);
    if (removeBlanks && p > pos)
        text.Delete(static_cast<uint32_t>(pos), static_cast<uint32_t>(p - pos));
    else
        pos = p;
}

void Replace(RVPStr& text, int from, int to, const std::u16string& with)
{
    std::u16string all(Buf(text));
    all.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), with);
    text.Assign(all.c_str(), static_cast<uint32_t>(all.size()));
}

// Rewriting copies operands (a parallel doubles both, a power list copies its
// exponent into every factor), so nested chains grow exponentially: a text
// that would pass the limit is left as it is.
constexpr uint32_t kMaxRewrittenLength = 1u << 16;

bool FitsRewrite(const RVPStr& text, int from, int to, const std::u16string& with)
{
    const uint64_t length = uint64_t{text.Length()} - static_cast<uint64_t>(to - from) + with.size();
    return length <= kMaxRewrittenLength;
}

} // namespace

namespace {

// Whether c, straight after a run of digits, ends the number there for the
// scanner: no digit, blank, letter (exponent, suffix, unit word) or suffix
// sign follows, and no decimal separator begins.
bool EndsPlainNumber(const ZahlFormatObj& format, char16_t c)
{
    switch (c) {
    case 0:
    case u')':
    case u'(':
    case u',':
    case u';':
    case u'*':
    case u'/':
    case u'\\':
    case u'+':
    case u'-':
    case u'^':
    case u'|':
    case u'=':
    case u'<':
    case u'>':
    case u'[':
    case u']':
        break;
    default:
        return false;
    }
    const RVPStr& separator = format.m_Format.m_DecimalSeparator;
    return separator.Length() == 0 || separator.Buffer()[0] != c;
}

} // namespace

double ScanFormulaNumber(const ZahlFormatObj& format, const char16_t* text, int& pos, int& error)
{
    // Most numbers in formulas are a few digits followed by an operator or a
    // bracket: their value is the digits' (exact below ten digits, as the
    // scanner's), read without the copy and the scanner's grammar. So are
    // most of the rest, with a decimal separator and a few digits after it
    // ("0.5"): their value is the scanner's sum, the whole digits and the
    // fraction's over its exact power of ten, taken in the same steps.
    {
        int end = pos;
        uint32_t digits = 0;
        while (end - pos < 9 && IsAsciiDigit(text[end]))
            digits = digits * 10 + static_cast<uint32_t>(text[end++] - u'0');
        if (end > pos && !IsAsciiDigit(text[end])) {
            if (EndsPlainNumber(format, text[end])) {
                pos = end;
                error = 0;
                return static_cast<double>(digits);
            }
            const RVPStr& separator = format.m_Format.m_DecimalSeparator;
            if (AtText(text, end, separator)) {
                const int fractionStart = end + static_cast<int>(separator.Length());
                int fractionEnd = fractionStart;
                uint32_t fraction = 0;
                while (fractionEnd - fractionStart < 9 && IsAsciiDigit(text[fractionEnd]))
                    fraction = fraction * 10 + static_cast<uint32_t>(text[fractionEnd++] - u'0');
                if (fractionEnd > fractionStart && !IsAsciiDigit(text[fractionEnd]) &&
                    EndsPlainNumber(format, text[fractionEnd])) {
                    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
                    pos = fractionEnd;
                    error = 0;
                    double value = static_cast<double>(digits);
                    value += static_cast<double>(fraction) / kPowersOfTen[fractionEnd - fractionStart];
                    return value;
                }
            }
        }
    }
    // The scanner reads the number with a unit word after it cut off: the text
    // ends at the first letter past the number proper. Only a short stretch of
    // the rest of the line can matter: the scanner reads at most three
    // decimals (a mixed fraction "1 1/2") and a slash, and besides blanks and
    // '+' signs, which it may skip in any number, each decimal takes a bounded
    // count of characters (a sign, at most nine digits per digit run, the
    // separator, the exponent mark and sign, a suffix or "A/m"). So the copy
    // stops after that many further characters, plus the few the scanner looks
    // ahead, instead of holding the whole rest of the line.
    const int start = pos;
    const int proper = NumberProperEnd(format, text, start);
    const int separatorLength = static_cast<int>(format.m_Format.m_DecimalSeparator.Length());
    const int countedLimit = 3 * (33 + separatorLength) + 1;
    int end = proper;
    int counted = 0;
    while (text[end] != 0 && !IsAsciiLetter(text[end]) && counted <= countedLimit) {
        if (text[end] != u' ' && text[end] != u'+')
            ++counted;
        ++end;
    }
    for (int ahead = 0; ahead < separatorLength + 3 && text[end] != 0 && !IsAsciiLetter(text[end]); ++ahead)
        ++end;

    const size_t length = static_cast<size_t>(end - start);
    char16_t local[256];
    std::u16string heap;
    char16_t* copy = local;
    if (length >= sizeof local / sizeof local[0]) {
        heap.resize(length);
        copy = heap.data();
    }
    std::copy(text + start, text + end, copy);
    copy[length] = 0;

    unsigned scanned = 0;
    error = 0;
    const double value = format.ScanNumber(copy, scanned, error);
    pos = start + static_cast<int>(scanned);
    if (error == 0 && scanned == 0)
        error = kEvalValueInvalid;
    return value;
}

TokenKind ReadToken(const ZahlFormatObj& format, const char16_t* text, int& pos, uint8_t& index)
{
    index = kNoFunction;
    if (text[pos] == u'+' || text[pos] == u'-')
        ++pos;
    const char16_t c = text[pos];
    if (IsAsciiDigit(c) || AtText(text, pos, format.m_Format.m_DecimalSeparator)) {
        int error = 0;
        ScanFormulaNumber(format, text, pos, error);
        return error == 0 ? kTokenNumber : kTokenNone;
    }
    if (c == u'[' || c == u'\'') {
        const char16_t close = c == u'[' ? u']' : u'\'';
        int p = pos + 1;
        while (text[p] != 0 && text[p] != close)
            ++p;
        if (text[p] != close)
            return kTokenNone;
        pos = p + 1;
        return kTokenLabel;
    }
    if (c == u'(') {
        int p = pos + 1;
        int depth = 1;
        while (text[p] != 0) {
            if (text[p] == u'(') {
                ++depth;
            } else if (text[p] == u')' && --depth == 0) {
                break;
            }
            SkipElement(text, p);
        }
        if (text[p] != u')')
            return kTokenNone;
        pos = p + 1;
        return kTokenGroup;
    }
    const uint8_t row = LookupFunctionName(pos, text);
    if (row == kNoFunction)
        return kTokenNone;
    index = row;
    return kTokenName;
}

bool SkipToken(const ZahlFormatObj& format, const char16_t* text, int& pos)
{
    uint8_t index = 0;
    return ReadToken(format, text, pos, index) != kTokenNone;
}

namespace {

// Operands being read at once on this thread: each operator of a chain reads
// its right operand one level deeper.
thread_local int t_operandDepth = 0;
constexpr int kMaxOperandDepth = 500;

class OperandNesting {
public:
    OperandNesting() { ++t_operandDepth; }
    ~OperandNesting() { --t_operandDepth; }
    OperandNesting(const OperandNesting&) = delete;
    OperandNesting& operator=(const OperandNesting&) = delete;
};

} // namespace

TokenKind ReadOperand(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks, bool rewrite)
{
    // An operand nested beyond any real formula is refused like unreadable
    // text rather than exhausting the stack; the chain above it ends there.
    if (t_operandDepth >= kMaxOperandDepth)
        return kTokenNone;
    const OperandNesting nesting;
    const int start = pos;
    uint8_t index = 0;
    const TokenKind first = ReadToken(format, Buf(text), pos, index);
    if (first == kTokenNone)
        return kTokenNone;
    SkipAfterToken(text, pos, removeBlanks);
    TokenKind last = first;
    while ((last == kTokenName && index != kNoFunction && index < kFirstOperatorRow && FunctionArgCount(index) > 0) ||
           (first == kTokenLabel && Buf(text)[pos] == u'(')) {
        last = ReadToken(format, Buf(text), pos, index);
        if (last == kTokenNone)
            return kTokenNone;
        SkipAfterToken(text, pos, removeBlanks);
        if (first == kTokenLabel && last == kTokenGroup)
            break;
    }
    if (!rewrite)
        return first;
    const int operatorPos = pos;
    const char16_t op = Buf(text)[operatorPos];
    if (!SkipOperatorChain(format, text, pos, removeBlanks))
        return first;
    if (op == u'|') {
        if (!RewriteParallel(text, start, operatorPos, pos)) {
            pos = start;
            return kTokenNone;
        }
        return kTokenParallel;
    }
    return RewritePowerList(format, text, start, operatorPos, pos, removeBlanks) ? kTokenPowerList : kTokenPower;
}

bool SkipOperatorChain(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks)
{
    bool any = false;
    for (;;) {
        const int operatorPos = pos;
        const char16_t c = Buf(text)[pos];
        if (c == u'|') {
            while (Buf(text)[pos] == u'|')
                ++pos;
        } else if (c == u'^') {
            ++pos;
        } else {
            return any;
        }
        // An operator without a readable operand is no part of the chain: it
        // stays in front of pos for the caller to reject.
        if (ReadOperand(format, text, pos, removeBlanks, true) == kTokenNone) {
            pos = operatorPos;
            return any;
        }
        any = true;
    }
}

bool RewriteParallel(RVPStr& text, int operandStart, int operatorPos, int& endPos)
{
    int bars = 0;
    while (Buf(text)[operatorPos + bars] == u'|')
        ++bars;
    const std::u16string a = Slice(text, operandStart, operatorPos);
    const std::u16string b = Slice(text, operatorPos + bars, endPos);
    // The quotient stands in brackets of its own: c/a|b is c/(a|b).
    const std::u16string rewritten = u"((" + a + u"*" + b + u")\\(" + a + u"+" + b + u"))";
    if (!FitsRewrite(text, operandStart, endPos, rewritten))
        return false;
    Replace(text, operandStart, endPos, rewritten);
    endPos = operandStart + static_cast<int>(rewritten.size());
    return true;
}

namespace {

std::u16string TrimmedBlanks(std::u16string text)
{
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
    return text;
}

// Splits "(f1*f2/f3)" into its factors with their operator characters; false
// when the inside is no product of operands covering the whole inner text, or
// when a factor carries a sign (-x^2 is -(x^2), so no exponent may be moved
// onto it).
bool SplitProduct(const ZahlFormatObj& format, const std::u16string& operand, bool removeBlanks,
                  std::vector<std::u16string>& factors)
{
    if (operand.size() < 2 || operand.front() != u'(' || operand.back() != u')')
        return false;
    RVPStr inner;
    inner.Assign(operand.c_str() + 1, static_cast<uint32_t>(operand.size() - 2));
    int pos = 0;
    char16_t op = 0;
    for (;;) {
        while (Buf(inner)[pos] == u' ')
            ++pos;
        if (Buf(inner)[pos] == u'+' || Buf(inner)[pos] == u'-')
            return false;
        const int start = pos;
        if (ReadOperand(format, inner, pos, removeBlanks, true) == kTokenNone)
            return false;
        std::u16string factor = Slice(inner, start, pos);
        while (!factor.empty() && factor.back() == u' ')
            factor.pop_back();
        factors.push_back(op ? std::u16string(1, op) + factor : factor);
        const char16_t c = Buf(inner)[pos];
        if (c == 0)
            return true;
        if (c != u'*' && c != u'/' && c != u'\\')
            return false;
        op = c;
        ++pos;
    }
}

} // namespace

bool RewritePowerList(const ZahlFormatObj& format, RVPStr& text, int operandStart, int operatorPos, int& endPos,
                      bool removeBlanks)
{
    const std::u16string operand = TrimmedBlanks(Slice(text, operandStart, operatorPos));
    // The chain was read right to left: its first operator's operand is the
    // whole rest, so x^a^b has the exponent a^b. Nothing is read again here,
    // which keeps long chains linear.
    const int chainEnd = endPos;
    const std::u16string outer = TrimmedBlanks(Slice(text, operatorPos + 1, chainEnd));
    std::vector<std::u16string> factors;
    if (outer.empty() || !SplitProduct(format, operand, removeBlanks, factors))
        return false;

    std::u16string rewritten;
    bool joined = false;
    const bool product = factors.size() >= 2;
    if (product)
        rewritten += u"(";
    for (const std::u16string& factor : factors) {
        std::u16string op;
        std::u16string body = factor;
        if (!body.empty() && (body[0] == u'*' || body[0] == u'/' || body[0] == u'\\')) {
            op = body.substr(0, 1);
            body = body.substr(1);
        }
        RVPStr f;
        f.Assign(body.c_str(), static_cast<uint32_t>(body.size()));
        int pos = 0;
        ReadOperand(format, f, pos, false, false);
        const std::u16string base = TrimmedBlanks(Slice(f, 0, pos));
        if (Buf(f)[pos] != 0 && Buf(f)[pos] != u'^')
            return false; // a chain left unrewritten (too long): keep it whole
        // (x^a)^b is x^(a*b): the factor's own exponent (the rest of the
        // factor behind its base) comes first.
        const std::u16string own = Buf(f)[pos] == u'^' ? Slice(f, pos + 1, static_cast<int>(f.Length())) : u"";
        std::u16string exponent = outer;
        if (!own.empty()) {
            exponent = u"(" + own + u"*" + outer + u")";
            joined = true;
        }
        rewritten += op + base + u"^" + exponent;
    }
    if (product)
        rewritten += u")";
    // A single bracketed factor without an exponent of its own, (x)^2, stays
    // as written.
    if (!product && !joined)
        return false;
    if (!FitsRewrite(text, operandStart, chainEnd, rewritten))
        return false;
    Replace(text, operandStart, chainEnd, rewritten);
    endPos = operandStart + static_cast<int>(rewritten.size());
    return true;
}

bool CheckBrackets(const CpxObj& entry)
{
    const char16_t* text = Buf(entry.m_expression);
    int round = 0;
    int square = 0;
    bool quoted = false;
    for (int i = 0; text[i] != 0; ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(') {
            ++round;
        } else if (c == u')') {
            if (--round < 0)
                return false;
        } else if (c == u'[') {
            if (++square > 1)
                return false;
        } else if (c == u']') {
            if (--square < 0)
                return false;
        }
    }
    return round == 0 && square == 0;
}

bool CheckBrackets(const FunctionArrObj& list)
{
    return list.HasCurrent() && CheckBrackets(list.Current());
}
