// SPDX-License-Identifier: GPL-3.0-or-later
// Reading formula text into token strings.
#include "solver/SolverObj.h"

#include "base/CharClass.h"
#include "eval/OperandReader.h"
#include "eval/TextScanners.h"

namespace {

// Powers nest the reader once per level (a base holding a power); far
// beyond any written equation the term counts as too long.
constexpr int kMaxReadDepth = 64;

const char16_t* Buf(const RVPStr& text)
{
    return text.Buffer() ? text.Buffer() : u"";
}

bool StartsOperand(char16_t c)
{
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'[' || c == u'(';
}

} // namespace

void SolverObj::TokeniseSides(std::u16string& left, std::u16string& right, bool reset)
{
    TextToTokens(left, reset);
    TextToTokens(right, false);
}

void SolverObj::SyntaxError(const RVPStr& text)
{
    SetError(kSolverSyntax);
    AddTraceTag(text.View());
}

void SolverObj::TextToTokens(std::u16string& source, bool reset)
{
    AddTraceTag(u" ABS");
    if (reset)
        ResetSymbols();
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
    while (pos < static_cast<int>(text.Length()) && !Failed()) {
        const char16_t c = Buf(text)[pos];
        if (StartsOperand(c)) {
            const bool group = c == u'(';
            ReadOperandAt(text, pos, depth, afterProduct, afterSign);
            afterOperator = group;
        } else if (c == u' ') {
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
    source.assign(text.View());
    CheckLength(source);
}

void SolverObj::ReadOperandAt(RVPStr& text, int& pos, int& depth, bool& afterProduct, bool& afterSign)
{
    const int start = pos;
    const TokenKind kind = ReadOperand(m_format, text, pos, true, true);
    switch (kind) {
    case kTokenNumber:
    case kTokenLabel:
    case kTokenName:
    case kTokenPower: {
        int end = pos;
        // A number ends with the blank the scanner stepped over.
        while (end > start && Buf(text)[end - 1] == u' ')
            --end;
        const std::u16string_view operand =
            text.View().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
        const std::u16string token = SymbolToken(static_cast<char16_t>(kind), operand);
        if (token.empty())
            return;
        text.Delete(static_cast<uint32_t>(start), static_cast<uint32_t>(pos - start));
        text.Insert(static_cast<uint32_t>(start), token.c_str());
        pos = start + 2;
        afterProduct = false;
        afterSign = false;
        return;
    }
    case kTokenGroup:
        ++depth;
        pos = start + 1;
        afterProduct = true;
        afterSign = false;
        return;
    case kTokenParallel:
        AddProtocolLine(u"Resolved Parallel expression (A || B -> (A+B)/(A*B))");
        pos = start;
        return;
    case kTokenPowerList:
        AddProtocolLine(u"Exponents multiplied (Base^Exp1^Exp2 -> Base^(Exp1*Exp2))");
        pos = start;
        return;
    case kTokenNone:
        SyntaxError(text);
        return;
    }
}
