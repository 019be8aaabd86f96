// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlFlatTree.h"
#include "base/KettObj.h"
#include "base/RVPStr.h"

#include <cstdint>
#include <iosfwd>
#include <string_view>

// Repeated elements of a document are named by a prefix and a number
// ("Function3", "Diagram2"). The number picks a list entry, and a missing
// entry is appended with all those before it, so a number read from a file
// could make the reader build millions of records. The entries one read may
// append are therefore counted against a budget that follows what the file
// holds: never more entries than the file has elements (or lines), plus a
// small margin. A document the program wrote always fits.

/// Largest number accepted after a prefix (nine digits); what a list may
/// really grow to is the budget's concern.
inline constexpr int kMaxElementNumber = 999999999;

/// The number after the first prefixLength characters of name: -1 unless
/// the rest of the name is one to nine decimal digits. So
/// "Diagram4000000000" is no diagram at all (never diagram 0), "Diagram" and
/// "DiagramX" neither.
int ElementNumber(const RVPStr& name, uint32_t prefixLength);
int ElementNumber(const KVXmlFlatText& name, uint32_t prefixLength);

/// KVElementBudget: how many entries the readers of one file may still
/// append to the document's lists (graphs, labels, diagrams and the rest
/// together), and how many graph points they may still make that the file
/// holds no values for. Whatever a read had to leave out is counted, so
/// that the open can say so.
class KVElementBudget {
public:
    /// Entries beyond the file's own elements that a read may append.
    static constexpr long kMargin = 64;
    /// Budget of a read whose size is not known (a macro step, a test).
    static constexpr long kUnknownSize = 20000;
    /// Points without values in the file, for all graphs of one read.
    static constexpr long kPointsWithoutValues = 2000000;

    void Reset(long entries = kUnknownSize)
    {
        m_Left = entries;
        m_PointsLeft = kPointsWithoutValues;
        m_Dropped = 0;
        m_CountingIn = nullptr;
    }
    /// The budget of a read of in from its current position: one entry per
    /// mark byte ("<" of an XML file, line end of a text file) plus the
    /// margin. The stream is put back where it was.
    void ResetFor(std::istream& in, char mark);
    /// The same budget, counted as a parser reads in: CountRead adds the
    /// marks of each block before its elements are read, so what was
    /// counted so far may be taken for sure; only a take beyond it counts
    /// the rest of the stream at once (and puts the stream back). A file
    /// read whole is never read a second time for its count.
    void ResetCountingAsRead(std::istream& in, char mark);
    /// The next block the parser read from the stream; last: the stream
    /// ends with it.
    void CountRead(std::string_view bytes, bool last);
    /// Ends the counting as read: a read that stopped early counts the
    /// rest, so the budget is whole for what follows.
    void FinishCounting()
    {
        if (m_CountingIn)
            CountTheRest();
    }

    /// False (and nothing taken, the refusal counted) when fewer than n
    /// are left.
    bool Take(long n)
    {
        if (n > m_Left && m_CountingIn)
            CountTheRest();
        return TakeFrom(m_Left, n);
    }
    /// The same for graph points without values.
    bool TakePoints(long n) { return TakeFrom(m_PointsLeft, n); }
    long Left() const { return m_Left; }
    /// Elements (or point counts) a read left out for want of budget.
    long Dropped() const { return m_Dropped; }
    /// Takes back the refusals counted after Dropped() was count: a pass
    /// whose elements a later pass meets again does not count them twice.
    void UncountDropsSince(long count) { m_Dropped = count; }

private:
    /// Adds the marks from the stream's position to its end.
    void CountTheRest();

    bool TakeFrom(long& left, long n)
    {
        if (n > left) {
            ++m_Dropped;
            return false;
        }
        left -= n;
        return true;
    }

    long m_Left = kUnknownSize;
    long m_PointsLeft = kPointsWithoutValues;
    long m_Dropped = 0;
    std::istream* m_CountingIn = nullptr; // while the marks are counted as read
    char m_Mark = '<';
};

/// Puts list's cursor on entry index, appending default entries up to it.
/// False, with the cursor unchanged, for a negative index, one above
/// maxIndex, or when budget (if given) cannot pay for the entries to append.
template <typename T>
bool GotoElement(KettObj<T>& list, int index, int maxIndex, KVElementBudget* budget)
{
    if (index < 0 || index > maxIndex)
        return false;
    const long missing = static_cast<long>(index) + 1 - list.Count();
    if (missing > 0 && budget && !budget->Take(missing))
        return false;
    // Goto(0) on an empty list appends nothing: append first.
    while (list.Count() <= index)
        list.Add();
    list.Goto(index);
    return true;
}

/// GotoElement on a list that grows as far as the budget allows.
template <typename T>
bool GotoElement(KettObj<T>& list, int index, KVElementBudget* budget)
{
    return GotoElement(list, index, kMaxElementNumber, budget);
}
