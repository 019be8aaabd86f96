// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the typesetter: the driver of one group, the tokenizer that
// finds the next fraction or power term, and the plain stretches between
// terms (runs, bracket groups, comments, label subscripts).
#include "typeset/BruchCalcObj.h"

#include "base/CharClass.h"

#include "typeset/BruchCalcScanning.h"
#include "typeset/BruchType.h"
#include "typeset/PositionMarker.h"
#include "typeset/TextMeasurer.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char16_t kMiddleDot = 0x00B7;

// text[0] is a double quote: is the comment it opens closed?
bool HasClosingQuote(const char16_t* text)
{
    for (int i = 1; text[i]; ++i) {
        if (text[i] == u'"')
            return true;
    }
    return false;
}

} // namespace

BruchCalcObj::BruchCalcObj(BruchType* line, const ZahlFormatObj* format, TextMeasurer* window, bool showAllBrackets,
                           bool markLabels)
    : m_line(line)
    , m_format(format)
    , m_window(window)
    , m_showAllBrackets(showAllBrackets)
    , m_markLabels(markLabels)
{
    m_referenceMarkers.assign(1, 0);
    m_startCounts.assign(1, 0);
    m_line->RowLevel.clear();
    m_line->MarkerX.clear();
    m_line->LevelsAbove.clear();
    m_line->LevelsBelow.clear();
}

int BruchCalcObj::TypesetExpression(const char16_t* text, int x, bool& termFlag, bool& fractionFlag, int n, bool nested,
                                    int sourceOffset)
{
    const short rowBefore = Row(n - 1);
    const short ownRow = Row(n);
    const bool closer = std::abs(ownRow) < std::abs(rowBefore);
    const int entryFractionDepth = m_fractionDepth;
    const int entryExponentDepth = m_exponentDepth;

    if (nested && ++m_depth > kMaxDepth) {
        Fail(sourceOffset);
        return 0;
    }
    if (!AddMarker(n, n, x, sourceOffset))
        return 0;

    GroupCtx g{text, sourceOffset, n, nested, {0, m_markerCounter + 1}, x};
    Scan s;
    s.brackets.assign(1, -1);
    int stretchStart = 0;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));

    while (s.pos < length) {
        Term t;
        if (!NextToken(g, s, t))
            return 0;
        if (!t.found)
            break;
        if (t.start < s.underscore)
            s.underscore = 0;
        LevelPass(n, termFlag, true, fractionFlag, text[t.op] != u'^');
        if (!AddMarker(n, g.groups.back(), x + g.width, sourceOffset + t.start))
            return 0;
        if (!TypesetStretch(g, stretchStart, t.start, false))
            return 0;
        int raise = 1;
        if (text[t.op] == u'^') {
            if (!TypesetExponent(g, t, termFlag, fractionFlag, raise))
                return 0;
        } else {
            fractionFlag = true;
        }
        if (!TypesetTerm(g, t, raise))
            return 0;
        termFlag = true;
        if (t.end < 0) {
            Fail(sourceOffset + s.pos);
            return 0;
        }
        s.pos = t.end + 1;
        s.depth = t.opDepth;
        stretchStart = s.pos;
    }

    if (s.underscore > 0 && !fractionFlag) {
        LevelPass(n, termFlag, false, fractionFlag, true);
        RaiseBelow(n, 1);
        for (size_t i = 1; i < g.groups.size(); ++i)
            RaiseBelow(g.groups[i], 1);
        fractionFlag = true;
    }

    // An unterminated comment is laid out on its own after the formula, so
    // the last stretch ends where it begins.
    // (An operand's scan may have passed over it: it is still laid out here,
    // on the main row, and never inside the operand.)
    const bool comment = s.commentStart >= 0;
    const int stretchEnd = std::max(stretchStart, comment ? std::min(s.pos, s.commentStart) : s.pos);
    if (!AddMarker(n, g.groups.back(), x + g.width, sourceOffset + stretchStart))
        return 0;
    if (!TypesetStretch(g, stretchStart, stretchEnd, false))
        return 0;
    if (Row(n) == 0 && comment) {
        if (!TypesetStretch(g, s.commentStart, length, true))
            return 0;
    }

    if (nested)
        --m_depth;
    VerticalPlacement(closer, entryExponentDepth, entryFractionDepth, n);

    if (s.depth != 0) {
        Fail(sourceOffset + s.pos);
        return 0;
    }
    return g.width;
}

// Scans from s.pos for the next term. Inside an operand group the scan ends
// after one operand at bracket depth 0; for the whole formula it runs to the
// end of the text and reports the first term at the outermost level.
bool BruchCalcObj::NextToken(GroupCtx& g, Scan& s, Term& t)
{
    const char16_t* text = g.text;
    bool operatorSeen = false;
    bool signSeen = false;
    bool firstToken = true;
    for (;;) {
        const bool wasOperator = operatorSeen;
        const bool wasSign = signSeen;
        operatorSeen = false;
        signSeen = false;

        const int before = s.pos;
        const int comment = BruchCalcScanning::SkipBlanksAndComments(text, s.pos);
        if (comment > 0)
            s.commentStart = comment;
        else if (before == 0 && text[0] == u'"' && text[s.pos] == 0 && !HasClosingQuote(text))
            s.commentStart = 0; // the scanner reports a comment at index 0 as 0
        if (text[s.pos] == 0)
            return true;

        const char16_t c = text[s.pos];
        if (BruchCalcScanning::StartsWith(text + s.pos, BruchCalcScanning::ListSeparator(m_format))) {
            ++s.pos;
            s.primary = -1;
        } else if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'[' || c == u'\'' ||
                   BruchCalcScanning::StartsWith(text + s.pos, BruchCalcScanning::DecimalSeparator(m_format))) {
            if (!ReadOperand(g, s, t))
                return false;
        } else {
            if (!ReadOperator(g, s, t, firstToken, wasOperator, wasSign, operatorSeen, signSeen))
                return false;
        }
        firstToken = false;

        if (text[s.pos] == 0)
            return true;
        if (!(signSeen || s.depth >= 1 || (g.n == 1 && g.nested)))
            return true;
    }
}

bool BruchCalcObj::ReadOperand(GroupCtx& g, Scan& s, Term& t)
{
    const char16_t* text = g.text;
    if (!t.found) {
        t.start = s.pos;
    }
    const int operandStart = s.pos;
    bool isNumber = false;
    const char16_t first = text[s.pos];
    if (IsAsciiLetter(first) || first == u'[' || first == u'\'') {
        while (IsAsciiLetter(text[s.pos]) || text[s.pos] == u'[' || text[s.pos] == u'\'') {
            const int tokenStart = s.pos;
            const char16_t open = text[tokenStart];
            if (!BruchCalcScanning::SkipToken(m_format, text, s.pos) || s.pos <= tokenStart) {
                Fail(g.offset + tokenStart);
                return false;
            }
            const char16_t close = text[s.pos - 1];
            if ((open == u'[' && close != u']') || (open == u'\'' && (close != u'\'' || s.pos - tokenStart < 2))) {
                Fail(g.offset + tokenStart);
                return false;
            }
            if (open == u'[' && m_markLabels && s.underscore == 0) {
                for (int i = tokenStart + 1; i < s.pos - 1; ++i) {
                    if (text[i] == u'_') {
                        s.underscore = i;
                        break;
                    }
                }
            }
            const int comment = BruchCalcScanning::SkipBlanksAndComments(text, s.pos);
            if (comment > 0)
                s.commentStart = comment;
        }
    } else {
        isNumber = true;
        if (!BruchCalcScanning::ReadNumber(m_format, text, s.pos)) {
            Fail(g.offset + operandStart);
            return false;
        }
    }

    if (!isNumber) {
        int look = s.pos;
        while (text[look] == u' ')
            ++look;
        if (text[look] == u'(') {
            // A function call: the bracket level belongs to the name, so a
            // stroke after the closing bracket takes the whole call.
            s.Bracket() = operandStart;
            ++s.depth;
            s.pos = look + 1;
            s.primary = -1;
            return true;
        }
    }
    if (t.found && t.opDepth == s.depth && t.end < 0)
        t.end = s.pos - 1;
    s.primary = operandStart;
    return true;
}

bool BruchCalcObj::ReadOperator(GroupCtx& g, Scan& s, Term& t, bool firstToken, bool wasOperator, bool wasSign,
                                bool& operatorSeen, bool& signSeen)
{
    const char16_t* text = g.text;
    const char16_t c = text[s.pos];
    const int primary = s.primary;
    s.primary = -1;
    auto markOperator = [&](int units) {
        s.Bracket() = -1;
        operatorSeen = true;
        s.pos += units;
    };

    switch (c) {
    case u'(':
        s.Bracket() = s.pos;
        ++s.depth;
        ++s.pos;
        return true;
    case u')':
        s.Bracket() = -1;
        if (s.depth == 0) {
            Fail(g.offset + s.pos);
            return false;
        }
        --s.depth;
        ++s.pos;
        s.primary = s.Bracket(); // the "(" or the name of the call
        if (t.found && t.opDepth == s.depth && t.end < 0)
            t.end = s.pos - 1;
        return true;
    case u'+':
    case u'-':
    case u'*':
    case u'/':
    case u'<':
    case u'=':
    case u'>':
    case u'|': {
        const bool sign = c == u'+' || c == u'-';
        if (wasOperator && !(sign && !wasSign)) {
            Fail(g.offset + s.pos);
            return false;
        }
        signSeen = sign;
        const char16_t next = text[s.pos + 1];
        const bool twoUnits =
            (c == u'>' && next == u'=') || (c == u'<' && (next == u'=' || next == u'>')) || (c == u'|' && next == u'|');
        markOperator(twoUnits ? 2 : 1);
        return true;
    }
    case u'\\':
    case u'^': {
        // Inside a scan a stroke or caret needs a primary (an operand, a
        // bracket or a call) right before it, and that primary is its left
        // operand: after "(" or a separator the line is no term, and an
        // earlier start would leave the text between out of the display or
        // show it twice. At the start of a scan it is shown inline.
        // A primary noted behind the operator was left by a scan that read
        // past the end of an earlier term: there is none before it.
        if (wasOperator || (!firstToken && (primary < 0 || primary > s.pos))) {
            Fail(g.offset + s.pos);
            return false;
        }
        const char16_t next = text[s.pos + 1];
        if (next == u'*' || next == u'/' || next == u'\\') {
            Fail(g.offset + s.pos);
            return false;
        }
        const int at = s.pos;
        const int bracketHere = s.Bracket();
        const bool stepOver = t.found && (s.depth >= t.opDepth || bracketHere == -1 || bracketHere >= t.start);
        if (!stepOver && !firstToken) {
            // After a bracket or a call this is where it opened, so
            // "(a+b)\c" has the whole bracket as numerator.
            t.start = primary;
            t.op = at;
            t.found = true;
            t.opDepth = s.depth;
            t.end = -1;
        }
        operatorSeen = true;
        ++s.pos;
        return true;
    }
    default:
        Fail(g.offset + s.pos);
        return false;
    }
}

// Cuts a stretch of source text into runs: a run ends before "(", after ")"
// (outside labels) and before the first double quote; from that quote on the rest of the
// stretch is one run, so a comment is measured as a whole. "(" opens a bracket
// group whose marker sizes its own brackets; ")" closes it and hands its
// extents to the enclosing group.
bool BruchCalcObj::TypesetStretch(GroupCtx& g, int from, int to, bool commentMode)
{
    const char16_t* text = g.text;
    if (commentMode && !AddMarker(g.n, g.groups.back(), g.x + g.width, g.offset + from))
        return false;
    bool quoteSeen = false;
    bool inLabel = false;
    int i = from;
    while (i < to) {
        if (!quoteSeen && !inLabel && text[i] == u'(') {
            const int own = m_markerCounter + 1;
            if (!AddMarker(g.n, own, g.x + g.width, g.offset + i))
                return false;
            g.groups.push_back(own);
        }
        int k = i;
        bool closesGroup = false;
        if (!quoteSeen && !inLabel && text[i] == u'"') {
            quoteSeen = true;
            k = to;
        } else {
            // Brackets and quotes inside a label are part of its name: they
            // neither cut the run nor open a group or a comment, so the label
            // is measured as a whole in its own font, as it is drawn.
            while (k < to) {
                const char16_t c = text[k];
                if (k > i && !inLabel && (c == u'(' || c == u'"'))
                    break;
                ++k;
                if (c == u'[')
                    inLabel = true;
                else if (c == u']')
                    inLabel = false;
                else if (c == u')' && !inLabel) {
                    closesGroup = true;
                    break;
                }
            }
        }

        std::u16string run(text + i, text + k);
        MiddleDots(run);
        if (m_markLabels) {
            g.width += TypesetLabelRun(g, run, g.x + g.width, g.offset + i);
            if (m_failed)
                return false;
        } else {
            m_window->SelectFont(TextMeasurer::Font::Main);
            g.width += m_window->MeasureRun(run.data(), static_cast<int>(run.size())).width;
            m_line->DisplayText.Append(run.c_str(), static_cast<uint32_t>(run.size()));
        }

        if (closesGroup && g.groups.size() > 2) {
            const int inner = g.groups.back();
            g.groups.pop_back();
            const int outer = g.groups.back();
            RaiseBelow(outer, m_line->LevelsBelow.GetAt(inner));
            RaiseAbove(outer, m_line->LevelsAbove.GetAt(inner));
            if (k < to && !AddMarker(g.n, outer, g.x + g.width, g.offset + k))
                return false;
        }
        i = k;
    }
    return true;
}

// With label marking: a label "[name_sub]" shows "[name", a blank, and "sub]"
// one half-line unit lower; the underscore is not shown.
int BruchCalcObj::TypesetLabelRun(GroupCtx& g, const std::u16string& run, int x, int sourcePos)
{
    int width = 0;
    size_t segStart = 0;
    const size_t length = run.size();
    while (segStart < length) {
        bool inComment = false;
        size_t segEnd = segStart;
        int labelStart = -1;
        for (; segEnd < length; ++segEnd) {
            const char16_t c = run[segEnd];
            if (c == u'"' && labelStart < 0) // a quote inside a label is part of its name
                inComment = !inComment;
            else if (!inComment && c == u'[')
                labelStart = static_cast<int>(segEnd);
            else if (!inComment && c == u']')
                break;
        }
        const bool closedLabel = segEnd < length;
        const size_t segLast = closedLabel ? segEnd + 1 : length; // one past the segment
        size_t underscore = std::u16string::npos;
        if (closedLabel && labelStart >= 0) {
            for (size_t i = static_cast<size_t>(labelStart) + 1; i < segEnd; ++i) {
                if (run[i] == u'_') {
                    underscore = i;
                    break;
                }
            }
        }

        if (underscore == std::u16string::npos) {
            const int count = static_cast<int>(segLast - segStart);
            width += m_window->MeasureMarkedRun(run.data() + segStart, count, true).width;
            m_line->DisplayText.Append(run.data() + segStart, static_cast<uint32_t>(count));
        } else {
            const int head = static_cast<int>(underscore - segStart);
            width += m_window->MeasureMarkedRun(run.data() + segStart, head, true).width;
            m_line->DisplayText.Append(run.data() + segStart, static_cast<uint32_t>(head));
            const char16_t style = m_window->GetLabelStyle();
            if ((style & 0x32) == 0x32)
                width += m_window->MeasureRun(u" ", 1).width;
            m_line->DisplayText.AppendChar(u' ');

            const int parent = g.n;
            if (!AddMarker(parent, g.groups.back(), x + width, sourcePos + static_cast<int>(underscore)))
                return width;
            m_line->RowLevel.SetAt(m_markerCounter, static_cast<short>(Row(m_markerCounter) + 1));
            const char16_t* label = run.data() + labelStart;
            const int wholeLabel = static_cast<int>(segLast) - labelStart;
            const int throughUnderscore = static_cast<int>(underscore) + 1 - labelStart;
            m_line->DisplayText.Append(run.data() + underscore + 1, static_cast<uint32_t>(segLast - underscore - 1));
            width += m_window->MeasureMarkedRun(label, wholeLabel, true).width -
                m_window->MeasureMarkedRun(label, throughUnderscore, true).width;
            if (!AddMarker(parent, g.groups.back(), x + width, sourcePos + static_cast<int>(segLast)))
                return width;
            RaiseBelow(parent, 1);
            RaiseBelow(g.groups.back(), 1);
        }
        segStart = segLast;
    }
    return width;
}

void BruchCalcObj::MiddleDots(std::u16string& run)
{
    int labelDepth = 0;
    for (char16_t& c : run) {
        if (c == u'[')
            ++labelDepth;
        else if (c == u']')
            --labelDepth;
        else if (c == u'*' && labelDepth <= 0)
            c = kMiddleDot;
    }
}
