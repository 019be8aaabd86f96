// SPDX-License-Identifier: GPL-3.0-or-later
// Terms of the typesetter: stacked fractions ("\"), raised exponents ("^"),
// the hiding of an operand's outer brackets, and the order numerator, bar,
// denominator of every fraction in the display text.
#include "typeset/BruchCalcObj.h"

#include "typeset/BruchType.h"
#include "typeset/FractionLayout.h"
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

// Above the main row a term is laid out from the top: the exponent, or the
// numerator, bar and denominator. Below it a fraction is laid out from the
// main row outwards, denominator first, and its display text is put back in
// reading order afterwards; a power there has its exponent as second step.
bool BruchCalcObj::TypesetTerm(GroupCtx& g, const Term& t, int raise)
{
    const bool power = g.text[t.op] == u'^';
    const bool above = Row(g.n) < 1;
    FractionPart numerator, denominator;

    const int savedExponentDepth = m_exponentDepth;
    m_exponentDepth = m_depth;
    m_referenceMarkers.SetAt(m_depth, -1);
    m_startCounts.SetAt(m_depth, static_cast<short>(m_markerCounter));
    bool ok = true;
    int denStart = 0, denEnd = 0;
    if (above) {
        ok = power ? TypesetRaised(g, t, raise) : TypesetNumerator(g, t, numerator);
    } else if (!power) {
        denStart = DisplayLength();
        ok = TypesetDenominator(g, t, denominator);
        denEnd = DisplayLength();
    }
    m_exponentDepth = savedExponentDepth;
    m_startCounts.SetAt(m_depth, -1);
    if (!ok)
        return false;

    int barEnd = 0;
    if (!power && !AddFractionBar(g, g.offset + t.op, barEnd))
        return false;

    // The level pass of the second operand measures from here: a group on
    // the main row from the start count, any other from the reference marker.
    const bool onMainRow = Row(g.n) == 0;
    int& depth = onMainRow ? m_exponentDepth : m_fractionDepth;
    const int savedDepth = depth;
    depth = m_depth;
    (onMainRow ? m_startCounts : m_referenceMarkers).SetAt(m_depth, static_cast<short>(m_markerCounter));
    if (above && !power) {
        ok = TypesetDenominator(g, t, denominator);
    } else if (!above && power) {
        ok = TypesetRaised(g, t, raise);
    } else if (!above) {
        const int numStart = DisplayLength();
        ok = TypesetNumerator(g, t, numerator);
        if (ok)
            FractionLayout::PutNumeratorFirst(m_line->DisplayText, denStart, denEnd, numStart);
    }
    depth = savedDepth;
    if (!ok)
        return false;

    if (!power) {
        g.width += FractionLayout::CentreNarrowerPart(m_line->MarkerX, numerator, denominator);
        m_line->MarkerX.SetAt(barEnd, g.x + g.width);
    }
    return true;
}

// The exponent: raise half-line units above the anchor's row, at the end of
// the running width, which it widens.
bool BruchCalcObj::TypesetRaised(GroupCtx& g, const Term& t, int raise)
{
    m_line->RowLevel.SetAt(m_markerCounter + 1, static_cast<short>(Row(m_markerCounter) - raise));
    const int group = m_markerCounter + 1;
    const int displayStart = DisplayLength();
    const int width = TypesetOperand(g, g.text + t.op + 1, g.offset + t.op + 1, g.x + g.width);
    if (m_failed)
        return false;
    const int h = m_line->LevelsAbove.GetAt(group) + m_line->LevelsBelow.GetAt(group) + raise;
    RaiseAbove(g.n, h);
    RaiseAbove(g.groups.back(), h);
    g.width += width;
    AfterOperand(displayStart);
    return true;
}

bool BruchCalcObj::TypesetNumerator(GroupCtx& g, const Term& t, FractionPart& part)
{
    const std::u16string left(g.text + t.start, g.text + t.op);
    return TypesetFractionPart(g, left.c_str(), g.offset + t.start, -1, part);
}

bool BruchCalcObj::TypesetDenominator(GroupCtx& g, const Term& t, FractionPart& part)
{
    return TypesetFractionPart(g, g.text + t.op + 1, g.offset + t.op + 1, +1, part);
}

// A numerator (rowStep -1) or denominator (+1): one half-line unit from the
// anchor's row, at the fraction's start (the running width is not advanced).
bool BruchCalcObj::TypesetFractionPart(GroupCtx& g, const char16_t* text, int offset, int rowStep, FractionPart& part)
{
    m_line->RowLevel.SetAt(m_markerCounter + 1, static_cast<short>(Row(m_markerCounter) + rowStep));
    const int group = m_markerCounter + 1;
    part.first = group;
    const int displayStart = DisplayLength();
    part.width = TypesetOperand(g, text, offset, g.x + g.width);
    if (m_failed)
        return false;
    part.last = m_markerCounter;
    const int h = m_line->LevelsAbove.GetAt(group) + m_line->LevelsBelow.GetAt(group) + 1;
    if (rowStep < 0) {
        RaiseAbove(g.n, h);
        RaiseAbove(g.groups.back(), h);
    } else {
        RaiseBelow(g.n, h);
        RaiseBelow(g.groups.back(), h);
    }
    AfterOperand(displayStart);
    return true;
}

// Marker, bar unit, marker; barEnd is the second marker, whose x the caller
// sets to the fraction's end once both parts are measured.
bool BruchCalcObj::AddFractionBar(GroupCtx& g, int sourcePos, int& barEnd)
{
    if (!AddMarker(g.n, g.groups.back(), g.x + g.width, sourcePos))
        return false;
    m_line->DisplayText.AppendChar(PositionMarker::kBarUnit);
    if (!AddMarker(g.n, g.groups.back(), g.x + g.width, sourcePos))
        return false;
    barEnd = m_markerCounter;
    return true;
}

void BruchCalcObj::AfterOperand(int displayStart)
{
    if (!m_showAllBrackets)
        BlankRedundantBrackets(displayStart);
}

int BruchCalcObj::DisplayLength() const
{
    return static_cast<int>(m_line->DisplayText.Length());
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
