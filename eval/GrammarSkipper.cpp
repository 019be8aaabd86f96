// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/GrammarSkipper.h"

#include "eval/FunctionTable.h"
#include "eval/OperandReader.h"
#include "eval/ParserObj.h"
#include "eval/TextScanners.h"

namespace {

// Counts one open level while it is being read.
class Level {
public:
    explicit Level(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~Level() { --m_depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

private:
    int& m_depth;
};

} // namespace

GrammarSkipper::GrammarSkipper(const ParserObj& format)
    : m_format(format)
{
}

GrammarSkipper::End GrammarSkipper::SkipExpression(const char16_t* text, int& pos)
{
    m_text = text;
    m_pos = pos;
    m_depth = 0;
    m_tooDeep = false;
    const End end = Expression();
    pos = m_pos;
    return m_tooDeep ? End::TooDeep : end;
}

GrammarSkipper::End GrammarSkipper::SkipToClose(const char16_t* text, int& pos)
{
    m_text = text;
    m_pos = pos;
    m_depth = 0;
    m_tooDeep = false;
    const End end = ArgumentList();
    pos = m_pos;
    return m_tooDeep ? End::TooDeep : end;
}

void GrammarSkipper::Blanks()
{
    SkipBlanksAndComments(m_text, m_pos);
}

bool GrammarSkipper::AtSeparator() const
{
    return m_format.AtListSeparator(m_text, m_pos);
}

bool GrammarSkipper::Deeper()
{
    if (m_depth >= kMaxNesting)
        m_tooDeep = true;
    return !m_tooDeep;
}

GrammarSkipper::End GrammarSkipper::Expression()
{
    if (!Deeper())
        return End::TextEnd;
    const Level level(m_depth);
    for (;;) {
        Blanks();
        if (m_text[m_pos] == u'+' || m_text[m_pos] == u'-')
            ++m_pos;
        PowerOperand();
        while (!m_tooDeep && (m_text[m_pos] == u'*' || m_text[m_pos] == u'/' || m_text[m_pos] == u'\\')) {
            ++m_pos;
            PowerOperand();
        }
        if (m_tooDeep)
            return End::TextEnd;
        const char16_t c = m_text[m_pos];
        if (c == u'+' || c == u'-')
            continue;
        if (c == u'=' || c == u'<' || c == u'>') {
            const char16_t d = m_text[m_pos + 1];
            m_pos += (c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=') ? 2 : 1;
            PowerOperand();
            if (m_tooDeep)
                return End::TextEnd;
        }
        // Where the evaluator would fail (a term after a term), the next
        // term is simply read on.
        const char16_t next = m_text[m_pos];
        if (next == 0)
            return End::TextEnd;
        if (AtSeparator())
            return End::Separator;
        if (next == u')') {
            ++m_pos;
            return End::Closed;
        }
    }
}

void GrammarSkipper::PowerOperand()
{
    if (!Deeper())
        return;
    const Level level(m_depth);
    for (int sign = 0; sign < 2; ++sign) {
        Blanks();
        if (m_text[m_pos] == u'+' || m_text[m_pos] == u'-')
            ++m_pos;
    }
    Factor(false);
    for (;;) {
        if (m_tooDeep)
            return;
        const char16_t c = m_text[m_pos];
        if (c != u'^' && c != u'|')
            return;
        while (m_text[m_pos] == c)
            ++m_pos;
        PowerOperand();
        Blanks();
    }
}

GrammarSkipper::End GrammarSkipper::ArgumentList()
{
    for (;;) {
        const End end = Expression();
        if (m_tooDeep)
            return End::TooDeep;
        if (end != End::Separator)
            return end;
        m_pos += m_format.ListSeparatorLength();
    }
}

void GrammarSkipper::Factor(bool readSign)
{
    if (!Deeper())
        return;
    const Level level(m_depth);
    Blanks();
    if (readSign && (m_text[m_pos] == u'-' || m_text[m_pos] == u'+'))
        ++m_pos;
    Blanks();
    const char16_t c = m_text[m_pos];
    int row = 0;
    bool label = false;
    if (c == 0 || c == u')' || AtSeparator()) {
        return; // an empty operand: the expression level ends here
    } else if (c == u'=') {
        if (m_text[m_pos + 1] == 0) {
            ++m_pos;
            return;
        }
        row = m_text[m_pos + 1] & 0xFF;
        m_pos += 2;
    } else if (IsAsciiLetter(c)) {
        row = LookupFunctionName(m_pos, m_text);
        if (row == kNoFunction) {
            ++m_pos; // an unknown letter: one element
            Blanks();
            return;
        }
    } else if (IsAsciiDigit(c) || c == u'-' ||
               (m_format.m_Format.m_DecimalSeparator.Length() &&
                c == m_format.m_Format.m_DecimalSeparator.Buffer()[0])) {
        const int start = m_pos;
        int error = 0;
        ScanFormulaNumber(m_format, m_text, m_pos, error);
        if (m_pos == start)
            ++m_pos;
    } else if (c == u'(') {
        ++m_pos;
        ArgumentList();
    } else if (c == u'#') {
        m_pos += m_text[m_pos + 1] == 0 ? 1 : 2;
    } else if (c == u'%') {
        m_pos += m_text[m_pos + 1] == 0 ? 1 : 2;
        label = true;
    } else if (c == u'[') {
        SkipElement(m_text, m_pos);
        label = true;
    } else {
        SkipElement(m_text, m_pos); // a character no factor begins with
    }
    if (label) {
        Blanks();
        if (m_text[m_pos] == u'(') {
            ++m_pos;
            ArgumentList();
        }
    } else if (row > 0 && row < kFirstOperatorRow && FunctionArgCount(row) > 0) {
        if (m_text[m_pos] == u'(') {
            ++m_pos;
            ArgumentList();
        } else {
            Factor(true);
        }
    }
    Blanks();
}
