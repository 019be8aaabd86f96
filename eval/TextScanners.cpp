// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/TextScanners.h"

#include "eval/FunctionTable.h"

int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    while (text[pos] == u' ')
        ++pos;
    while (text[pos] == u'"') {
        const int open = pos;
        ++pos;
        while (text[pos] != 0 && text[pos] != u'"')
            ++pos;
        if (text[pos] == 0)
            return open;
        ++pos;
        while (text[pos] == u' ')
            ++pos;
    }
    return 0;
}

void SkipElement(const char16_t* text, int& pos)
{
    const char16_t c = text[pos];
    if (c == 0)
        return;
    ++pos;
    const char16_t close = c == u'"' ? u'"' : (c == u'[' ? u']' : 0);
    if (close == 0)
        return;
    while (text[pos] != 0 && text[pos] != close)
        ++pos;
    if (text[pos] != 0)
        ++pos;
}

bool SkipToDelimiter(const char16_t* text, int& pos, char16_t delimiter)
{
    int depth = 0;
    while (text[pos] != 0) {
        const char16_t c = text[pos];
        if (c == delimiter && depth == 0)
            return false;
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0) {
                ++pos;
                return true;
            }
        }
        SkipElement(text, pos);
    }
    return depth != 0;
}

namespace {

// What the reader of a skipped text expects next, so that a marker ('#', '%',
// '=') is read as a reference exactly where the evaluator reads one: where an
// operand begins. The grammar lets a new term follow the right operand of a
// comparison without an operator ((X)=2ODD(X) adds ODD(X)), so per bracket
// depth it also tracks whether that right operand is being read or complete.
class SkipState {
public:
    bool OperandNext() const { return m_operandNext; }

    // An operand element (a reference, a label, a run of name or number
    // characters) begins; a function reference with arguments leaves the
    // operand open.
    void OperandElement(bool open, bool label)
    {
        if (m_afterRight & Bit())
            m_afterRight &= ~Bit(); // a new term begins behind a comparison
        m_labelEnded = label;
        if (open)
            m_operandNext = true;
        else
            OperandEnds();
    }
    void Comparison()
    {
        m_afterRight &= ~Bit();
        m_inRight |= Bit();
        Operator();
    }
    // '^' or '|': the power chain of a comparison's right operand goes on.
    void ChainOperator()
    {
        if (m_afterRight & Bit()) {
            m_afterRight &= ~Bit();
            m_inRight |= Bit();
        }
        Operator();
    }
    // '+', '-', '*', '/', '\' and the list separator end any comparison.
    void TermOperator()
    {
        m_inRight &= ~Bit();
        m_afterRight &= ~Bit();
        Operator();
    }
    void Open()
    {
        // A group straight behind a label holds its arguments; any other one
        // behind a complete comparison operand is a new term.
        if (!m_labelEnded)
            m_afterRight &= ~Bit();
        ++m_depth;
        m_inRight &= ~Bit();
        m_afterRight &= ~Bit();
        Operator();
    }
    // False when the ')' closes more than was opened.
    bool Close()
    {
        m_inRight &= ~Bit();
        m_afterRight &= ~Bit();
        if (--m_depth < 0)
            return false;
        m_labelEnded = false;
        OperandEnds();
        return true;
    }
    int Depth() const { return m_depth; }

private:
    uint64_t Bit() const { return m_depth >= 0 && m_depth < 64 ? uint64_t(1) << m_depth : 0; }
    void Operator()
    {
        m_operandNext = true;
        m_labelEnded = false;
    }
    void OperandEnds()
    {
        if (m_inRight & Bit()) {
            m_inRight &= ~Bit();
            m_afterRight |= Bit();
        }
        m_operandNext = (m_afterRight & Bit()) != 0;
    }

    int m_depth = 0;
    bool m_operandNext = true;
    bool m_labelEnded = false;
    uint64_t m_inRight = 0; // per depth: the right operand of a comparison is being read
    uint64_t m_afterRight = 0; // per depth: it is complete; a term may follow directly
};

} // namespace

bool SkipToDelimiterInRewritten(const char16_t* text, int& pos, char16_t delimiter, char16_t separator)
{
    SkipState state;
    bool inRun = false; // inside a run of name or number characters
    while (text[pos] != 0) {
        const char16_t c = text[pos];
        if (state.OperandNext() && (c == u'#' || c == u'%' || c == u'=') && text[pos + 1] != 0) {
            // A reference: marker and index unit are one element.
            const int index = text[pos + 1] & 0xFF;
            pos += 2;
            const bool open = c == u'=' && index > 0 && index < kFirstOperatorRow && FunctionArgCount(index) > 0;
            state.OperandElement(open, c == u'%');
            inRun = false;
            continue;
        }
        if (c == delimiter && state.Depth() == 0)
            return false;
        const bool wasRun = inRun;
        inRun = false;
        if ((c == u'<' || c == u'>') && text[pos + 1] == u'=') {
            // "<=" and ">=" are one operator; their '=' is no reference marker.
            pos += 2;
            state.Comparison();
            continue;
        }
        switch (c) {
        case u'(':
            state.Open();
            break;
        case u')':
            if (!state.Close()) {
                ++pos;
                return true;
            }
            break;
        case u'=':
        case u'<':
        case u'>':
            state.Comparison();
            break;
        case u'^':
        case u'|':
            state.ChainOperator();
            break;
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'\\':
            state.TermOperator();
            break;
        case u' ':
        case u'"':
            break; // blanks and comments change nothing
        case u'[':
            state.OperandElement(false, true);
            break;
        default:
            if (c == separator) {
                state.TermOperator();
            } else {
                if (!wasRun)
                    state.OperandElement(false, false);
                inRun = true;
            }
            break;
        }
        SkipElement(text, pos);
    }
    return state.Depth() != 0;
}

int FindTermSeparator(const char16_t* text, bool* bracketError)
{
    if (bracketError)
        *bracketError = false;
    int pos = 0;
    int last = -1;
    for (;;) {
        if (SkipToDelimiter(text, pos, u'=')) {
            if (bracketError)
                *bracketError = true;
            return last;
        }
        if (text[pos] != u'=')
            return last;
        last = pos;
        ++pos;
    }
}

int FindArgumentListStart(const char16_t* text)
{
    int depth = 0;
    for (int i = 0; text[i] != 0; ++i) {
        if (text[i] == u'[')
            ++depth;
        else if (text[i] == u']')
            --depth;
        else if (text[i] == u'(' && depth <= 0)
            return i;
    }
    return 0;
}

namespace {

char16_t ToUpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool MatchesNoCase(const char16_t* text, const char16_t* name, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] == 0 || ToUpperAscii(text[i]) != name[i])
            return false;
    }
    return true;
}

} // namespace

uint8_t LookupFunctionName(int& pos, const char16_t* text)
{
    const char16_t* at = text + pos;
    int found = kNoFunction;
    int foundLength = 0;
    for (int length = 1; length <= kMaxFunctionNameLength; ++length) {
        if (at[length - 1] == 0)
            break;
        const int first = kFunctionNameStart[length] + 1;
        for (int row = first; row < first + kFunctionNameCount[length]; ++row) {
            if (MatchesNoCase(at, FunctionTable[row].name, length)) {
                found = row;
                foundLength = length;
                break;
            }
        }
        // A longer name can only match while letters go on.
        if (!IsAsciiLetter(at[length]))
            break;
    }
    if (found != kNoFunction)
        pos += foundLength;
    return static_cast<uint8_t>(found);
}
