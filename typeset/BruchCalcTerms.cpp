// SPDX-License-Identifier: GPL-3.0-or-later
// Terms of the typesetter: stacked fractions ("\"), raised exponents ("^"),
// the hiding of an operand's outer brackets, and the order numerator, bar,
// denominator of every fraction in the display text.
#include "typeset/BruchCalcObj.h"

#include "typeset/BruchType.h"
#include "typeset/PositionMarker.h"

#include <string>

int BruchCalcObj::TypesetOperand(GroupCtx& g, const char16_t* text, int offset, int x)
{
    (void)g;
    bool termFlag = false;
    bool fractionFlag = false;
    return TypesetExpression(text, x, termFlag, fractionFlag, m_markerCounter + 1, true, offset);
}

// The base of a power stays on the current row as part of group n; the
// exponent is raised by the base's own extent above (at least 1).
bool BruchCalcObj::TypesetExponent(GroupCtx& g, const Term& t, bool& termFlag, bool& fractionFlag, int& raise)
{
    m_line->RowLevel.SetAt(m_markerCounter + 1, Row(m_markerCounter));
    termFlag = true;
    const std::u16string base(g.text + t.start, g.text + t.op);
    const int entryCounter = m_markerCounter;
    g.width += TypesetExpression(base.c_str(), g.x + g.width, termFlag, fractionFlag, g.n, false, g.offset + t.start);
    if (m_failed)
        return false;
    const int b = entryCounter + 2;
    const int bracketGroup = g.groups.back();
    RaiseBelow(bracketGroup, m_line->LevelsBelow.GetAt(b));
    RaiseAbove(bracketGroup, m_line->LevelsAbove.GetAt(b));
    raise = m_line->LevelsAbove.GetAt(b);
    if (raise == 0)
        raise = 1;
    m_line->DisplayText.AppendChar(u' ');
    return true;
}

bool BruchCalcObj::TypesetTerm(GroupCtx& g, const Term& t, int raise)
{
    const int n = g.n;
    const int bracketGroup = g.groups.back();
    const bool power = g.text[t.op] == u'^';
    const bool above = Row(n) < 1;
    const std::u16string left(g.text + t.start, g.text + t.op);
    const char16_t* right = g.text + t.op + 1;
    const int leftOffset = g.offset + t.start;
    const int rightOffset = g.offset + t.op + 1;

    int numWidth = 0, denWidth = 0;
    int numFirst = 0, numLast = -1, denFirst = 0, denLast = -1;
    int denDisplayStart = 0, denDisplayEnd = 0;

    auto afterOperand = [&](int displayStart) {
        if (!m_showAllBrackets)
            BlankRedundantBrackets(displayStart);
    };
    auto exponent = [&]() {
        m_line->RowLevel.SetAt(m_markerCounter + 1, static_cast<short>(Row(m_markerCounter) - raise));
        const int group = m_markerCounter + 1;
        const int displayStart = static_cast<int>(m_line->DisplayText.Length());
        const int w = TypesetOperand(g, right, rightOffset, g.x + g.width);
        if (m_failed)
            return false;
        const int h = m_line->LevelsAbove.GetAt(group) + m_line->LevelsBelow.GetAt(group) + raise;
        RaiseAbove(n, h);
        RaiseAbove(bracketGroup, h);
        g.width += w;
        afterOperand(displayStart);
        return true;
    };
    // Lays out a numerator (rowStep -1) or denominator (+1) at the fraction's start.
    auto fractionPart = [&](const char16_t* text, int offset, int rowStep, int& width, int& first, int& last) {
        m_line->RowLevel.SetAt(m_markerCounter + 1, static_cast<short>(Row(m_markerCounter) + rowStep));
        const int group = m_markerCounter + 1;
        first = group;
        const int displayStart = static_cast<int>(m_line->DisplayText.Length());
        width = TypesetOperand(g, text, offset, g.x + g.width);
        if (m_failed)
            return false;
        last = m_markerCounter;
        const int h = m_line->LevelsAbove.GetAt(group) + m_line->LevelsBelow.GetAt(group) + 1;
        if (rowStep < 0) {
            RaiseAbove(n, h);
            RaiseAbove(bracketGroup, h);
        } else {
            RaiseBelow(n, h);
            RaiseBelow(bracketGroup, h);
        }
        afterOperand(displayStart);
        return true;
    };

    const int savedExponentDepth = m_exponentDepth;
    m_exponentDepth = m_depth;
    m_referenceMarkers.SetAt(m_depth, -1);
    m_startCounts.SetAt(m_depth, static_cast<short>(m_markerCounter));

    if (above && power) {
        if (!exponent())
            return false;
    } else if (above) {
        if (!fractionPart(left.c_str(), leftOffset, -1, numWidth, numFirst, numLast))
            return false;
    } else if (!power) {
        denDisplayStart = static_cast<int>(m_line->DisplayText.Length());
        if (!fractionPart(right, rightOffset, +1, denWidth, denFirst, denLast))
            return false;
        denDisplayEnd = static_cast<int>(m_line->DisplayText.Length());
    }

    m_exponentDepth = savedExponentDepth;
    m_startCounts.SetAt(m_depth, -1);

    int barEnd = 0;
    if (!power) {
        const int sourcePos = g.offset + t.op;
        if (!AddMarker(n, bracketGroup, g.x + g.width, sourcePos))
            return false;
        m_line->DisplayText.AppendChar(PositionMarker::kBarUnit);
        if (!AddMarker(n, bracketGroup, g.x + g.width, sourcePos))
            return false;
        barEnd = m_markerCounter;
    }

    const bool onMainRow = Row(n) == 0;
    const int savedDepth = onMainRow ? m_exponentDepth : m_fractionDepth;
    if (onMainRow) {
        m_exponentDepth = m_depth;
        m_startCounts.SetAt(m_depth, static_cast<short>(m_markerCounter));
    } else {
        m_fractionDepth = m_depth;
        m_referenceMarkers.SetAt(m_depth, static_cast<short>(m_markerCounter));
    }

    bool ok = true;
    if (above && !power) {
        ok = fractionPart(right, rightOffset, +1, denWidth, denFirst, denLast);
    } else if (!above && power) {
        ok = exponent();
    } else if (!above) {
        const int numDisplayStart = static_cast<int>(m_line->DisplayText.Length());
        ok = fractionPart(left.c_str(), leftOffset, -1, numWidth, numFirst, numLast);
        if (ok) {
            // Laid out denominator first; the display text still reads
            // numerator, bar, denominator.
            const std::u16string all(m_line->DisplayText.View());
            std::u16string reordered = all.substr(0, denDisplayStart);
            reordered += all.substr(numDisplayStart);
            reordered += all.substr(denDisplayEnd, numDisplayStart - denDisplayEnd);
            reordered += all.substr(denDisplayStart, denDisplayEnd - denDisplayStart);
            m_line->DisplayText.Assign(reordered.data(), static_cast<uint32_t>(reordered.size()));
        }
    }

    if (onMainRow)
        m_exponentDepth = savedDepth;
    else
        m_fractionDepth = savedDepth;
    if (!ok)
        return false;

    if (!power) {
        if (denWidth < numWidth) {
            g.width += numWidth;
            for (int m = denFirst; m <= denLast; ++m)
                m_line->MarkerX.SetAt(m, m_line->MarkerX.GetAt(m) + (numWidth - denWidth) / 2);
        } else {
            g.width += denWidth;
            for (int m = numFirst; m <= numLast; ++m)
                m_line->MarkerX.SetAt(m, m_line->MarkerX.GetAt(m) + (denWidth - numWidth) / 2);
        }
        m_line->MarkerX.SetAt(barEnd, g.x + g.width);
    }
    return true;
}

// Replaces by blanks the bracket pair that opens at display index pos
// (after markers and blanks) and closes the same group; quoted comments and
// labels are stepped over whole, and markers as the three units they are.
void BruchCalcObj::BlankRedundantBrackets(int pos)
{
    RVPStr& display = m_line->DisplayText;
    const char16_t* text = display.Buffer();
    const int length = static_cast<int>(display.Length());
    const int start = PositionMarker::SkipMarkersAndBlanks(text, length, pos);
    if (start >= length || text[start] != u'(')
        return;

    int count = 0;
    int i = start;
    while (i < length) {
        const PositionMarker::Item item = PositionMarker::ReadItem(text, length, i);
        i = item.next;
        if (item.kind == PositionMarker::Item::Kind::Char) {
            const char16_t c = item.ch;
            if (c == u'(') {
                ++count;
            } else if (c == u')') {
                if (count == 1) {
                    display.SetChar(static_cast<uint32_t>(start), u' ');
                    display.SetChar(static_cast<uint32_t>(i - 1), u' ');
                    return;
                }
                --count;
            } else if (c == u'"' || c == u'[') {
                const char16_t close = c == u'"' ? u'"' : u']';
                while (i < length) {
                    const PositionMarker::Item inner = PositionMarker::ReadItem(text, length, i);
                    i = inner.next;
                    if (inner.kind == PositionMarker::Item::Kind::Char && inner.ch == close)
                        break;
                }
            }
        }
        i = PositionMarker::SkipMarkersAndBlanks(text, length, i);
    }
}
