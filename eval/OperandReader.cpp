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

} // namespace

double ScanFormulaNumber(const ZahlFormatObj& format, const char16_t* text, int& pos, int& error)
{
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
        RewriteParallel(text, start, operatorPos, pos);
        return kTokenParallel;
    }
    return RewritePowerList(format, text, start, operatorPos, pos, removeBlanks) ? kTokenPowerList : kTokenPower;
}

bool SkipOperatorChain(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks)
{
    bool any = false;
    for (;;) {
        const char16_t c = Buf(text)[pos];
        if (c == u'|') {
            while (Buf(text)[pos] == u'|')
                ++pos;
        } else if (c == u'^') {
            ++pos;
        } else {
            return any;
        }
        if (ReadOperand(format, text, pos, removeBlanks, true) == kTokenNone)
            return any;
        any = true;
    }
}

bool RewriteParallel(RVPStr& text, int operandStart, int operatorPos, int& endPos)
{
    int bars = 0;
    while (Buf(text)[operatorPos + bars] == u'|')
        ++bars;
    if (bars > 1) {
        text.Delete(static_cast<uint32_t>(operatorPos + 1), static_cast<uint32_t>(bars - 1));
        endPos -= bars - 1;
    }
    const std::u16string a = Slice(text, operandStart, operatorPos);
    const std::u16string b = Slice(text, operatorPos + 1, endPos);
    Replace(text, operandStart, endPos, u"(" + a + u"*" + b + u")\\(" + a + u"+" + b + u")");
    return true;
}

namespace {

// The operands of a '^' chain that starts at pos (each read without its own
// chain), appended to exponents; pos ends after the chain.
void ReadExponents(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks,
                   std::vector<std::u16string>& exponents)
{
    while (Buf(text)[pos] == u'^') {
        const int start = ++pos;
        if (ReadOperand(format, text, pos, removeBlanks, false) == kTokenNone)
            return;
        int end = pos;
        while (end > start && Buf(text)[end - 1] == u' ')
            --end;
        exponents.push_back(Slice(text, start, end));
    }
}

std::u16string Join(const std::vector<std::u16string>& parts)
{
    std::u16string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? u"*" : u"") + parts[i];
    return joined;
}

// Splits "(f1*f2/f3)" into its factors with their operator characters; false
// when the inside is no product of operands covering the whole inner text.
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
    std::u16string operand = Slice(text, operandStart, operatorPos);
    while (!operand.empty() && operand.back() == u' ')
        operand.pop_back();
    std::vector<std::u16string> factors;
    if (!SplitProduct(format, operand, removeBlanks, factors) || factors.size() < 2) {
        factors.assign(1, operand);
    }
    int chainEnd = operatorPos;
    std::vector<std::u16string> outer;
    ReadExponents(format, text, chainEnd, removeBlanks, outer);

    std::u16string rewritten;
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
        std::u16string base = Slice(f, 0, pos);
        while (!base.empty() && base.back() == u' ')
            base.pop_back();
        std::vector<std::u16string> exponents;
        ReadExponents(format, f, pos, false, exponents);
        // The factor's own exponents come first, then the outer ones.
        exponents.insert(exponents.end(), outer.begin(), outer.end());
        std::u16string exponent = Join(exponents);
        if (exponents.size() > 1)
            exponent = u"(" + exponent + u")";
        rewritten += op + base + (exponent.empty() ? u"" : u"^" + exponent);
    }
    if (product)
        rewritten += u")";
    Replace(text, operandStart, chainEnd, rewritten);
    endPos = operandStart + static_cast<int>(rewritten.size());
    return product;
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
