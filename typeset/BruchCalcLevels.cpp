// SPDX-License-Identifier: GPL-3.0-or-later
// Levels and vertical placement: after the terms have put operands one
// half-line unit (or the raise) from their anchor rows, these passes widen
// the extents of groups off the main row and move their rows so that nested
// fractions and powers do not overlap the rows of the enclosing term.
// Marker ranges run from a group's opening marker to the last marker added.
#include "typeset/BruchCalcObj.h"

#include "typeset/BruchType.h"
#include "typeset/PositionMarker.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

short BruchCalcObj::Row(long m) const
{
    return m_line->RowLevel.GetAt(m);
}

void BruchCalcObj::RaiseAbove(int group, int value)
{
    if (group > 0 && m_line->LevelsAbove.GetAt(group) < value)
        m_line->LevelsAbove.SetAt(group, static_cast<short>(value));
}

void BruchCalcObj::RaiseBelow(int group, int value)
{
    if (group > 0 && m_line->LevelsBelow.GetAt(group) < value)
        m_line->LevelsBelow.SetAt(group, static_cast<short>(value));
}

void BruchCalcObj::Fail(int sourcePos)
{
    // The first fault is where typesetting stopped; the calls it unwinds
    // through report nothing more.
    if (!m_failed)
        m_line->ErrorPos = sourcePos;
    m_failed = true;
    m_line->HasError = true;
}

bool BruchCalcObj::AddMarker(int parent, int bracketGroup, int x, int sourcePos)
{
    if (m_markerCounter > PositionMarker::kMaxNumber - 1) {
        Fail(sourcePos);
        return false;
    }
    const int m = ++m_markerCounter;
    PositionMarker::Append(m_line->DisplayText, m);
    m_line->BracketGroup.SetAt(m, static_cast<short>(bracketGroup));
    m_line->MarkerX.SetAt(m, x);
    if (m > parent)
        m_line->RowLevel.SetAt(m, Row(parent));
    else if (static_cast<size_t>(m) >= m_line->RowLevel.size())
        m_line->RowLevel.SetAt(m, 0);
    return true;
}

int BruchCalcObj::ExtentAway(int m) const
{
    return Row(m) < 1 ? m_line->LevelsAbove.GetAt(m) : m_line->LevelsBelow.GetAt(m);
}

int BruchCalcObj::ExtentToward(int m) const
{
    return Row(m) < 1 ? m_line->LevelsBelow.GetAt(m) : m_line->LevelsAbove.GetAt(m);
}

int BruchCalcObj::GapToFractionRow(int n) const
{
    const int reference = Row(m_referenceMarkers.GetAt(m_fractionDepth));
    int gap = INT_MAX;
    for (int m = n; m <= m_markerCounter; ++m)
        gap = std::min(gap, std::abs(reference - Row(m)) - ExtentAway(m));
    return gap == INT_MAX ? -1 : gap;
}

int BruchCalcObj::GapToStartRow(int n) const
{
    const int reference = Row(m_startCounts.GetAt(m_exponentDepth));
    int gap = INT_MAX;
    for (int m = n; m <= m_markerCounter; ++m)
        gap = std::min(gap, std::abs(Row(m) - reference) - ExtentToward(m));
    return gap == INT_MAX ? -1 : gap;
}

void BruchCalcObj::ShiftRows(bool away, int first)
{
    for (int m = first; m <= m_markerCounter; ++m) {
        // The direction is read from the first marker as it stands now,
        // which has already moved when m is past it.
        const bool below = Row(first) >= 1;
        const bool grow = (below && away) || (!below && !away);
        m_line->RowLevel.SetAt(m, static_cast<short>(Row(m) + (grow ? 1 : -1)));
    }
}

void BruchCalcObj::LevelPass(int n, bool termFlag, bool firstPass, bool fractionFlag, bool last)
{
    if ((!firstPass && !last) || Row(n) == 0)
        return;
    const bool closer = std::abs(Row(n)) < std::abs(Row(n - 1));
    const int gap = closer ? GapToStartRow(n) : GapToFractionRow(n);
    const bool above = Row(n) < 1;

    int steps = 0;
    bool toward = false;
    bool awayApplied = false;
    if ((!above && !termFlag && firstPass) || (above && !fractionFlag && last)) {
        ShortArrObj& extent = above ? m_line->LevelsBelow : m_line->LevelsAbove;
        extent.SetAt(n, static_cast<short>(extent.GetAt(n) + 1));
        ++steps;
        toward = true;
    }
    if ((above && !termFlag && firstPass) || (!above && !fractionFlag && last)) {
        ShortArrObj& extent = above ? m_line->LevelsAbove : m_line->LevelsBelow;
        extent.SetAt(n, static_cast<short>(extent.GetAt(n) + 1));
        ++steps;
        awayApplied = true;
    }
    const int d = steps + 1 - gap;
    if (closer && awayApplied) {
        if (d == 2)
            ShiftRows(true, n);
        if (d < 1)
            ShiftRows(false, n);
        return;
    }
    if (toward && (!closer || d > 0))
        ShiftRows(true, n);
}

void BruchCalcObj::VerticalPlacement(bool closer, int exponentDepth, int fractionDepth, int n)
{
    if ((m_line->LevelsBelow.GetAt(n) == 0 && m_line->LevelsAbove.GetAt(n) == 0) || !closer)
        return;
    if (fractionDepth > 0 && exponentDepth > 0) {
        const int extent = m_line->LevelsBelow.GetAt(n) + m_line->LevelsAbove.GetAt(n) + 1;
        const int r = m_referenceMarkers.GetAt(fractionDepth);
        const int s = m_startCounts.GetAt(exponentDepth);
        const int free = std::abs(Row(r)) - std::abs(Row(s)) - 1;
        const int move = std::max(0, extent - free);
        for (int i = std::max(s + 1, 1); i <= r; ++i) {
            const short row = Row(i);
            m_line->RowLevel.SetAt(i, static_cast<short>(row < 1 ? row - move : row + move));
        }
    }
    const int r = m_referenceMarkers.GetAt(fractionDepth);
    const int free = std::abs(Row(r) - Row(n)) - 1;
    const int shift = ExtentAway(n) - free;
    if (shift < 1)
        return;
    for (int j = n; j <= m_markerCounter; ++j) {
        const short row = Row(j);
        m_line->RowLevel.SetAt(j, static_cast<short>(row < 1 ? row + shift : row - shift));
    }
}
