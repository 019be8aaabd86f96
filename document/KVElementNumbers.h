// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KettObj.h"
#include "base/RVPStr.h"

#include <cstdint>

// Repeated elements of a document are named by a prefix and a number
// ("Function3", "Diagram2"). The number picks a list entry, and a missing
// entry is appended with all those before it, so a number read from a file
// could make the reader build millions of records. Every number is bounded
// here, and the default entries one read may append are counted against a
// budget.

/// Largest number accepted after a prefix; larger ones name no element.
inline constexpr int kMaxElementNumber = 9999;

/// The number after the first prefixLength characters of name: -1 unless
/// the rest of the name is one to nine decimal digits whose value is at most
/// kMaxElementNumber. So "Diagram4000000000" is no diagram at all (never
/// diagram 0), "Diagram" and "DiagramX" neither.
int ElementNumber(const RVPStr& name, uint32_t prefixLength);

/// KVElementBudget: how many default entries the readers of one file may
/// still append to the document's lists (graphs, labels, diagrams and the
/// rest together). Reset before each read.
class KVElementBudget {
public:
    static constexpr long kPerRead = 20000;

    void Reset(long entries = kPerRead) { m_Left = entries; }
    /// False (and nothing taken) when fewer than n are left.
    bool Take(long n)
    {
        if (n > m_Left)
            return false;
        m_Left -= n;
        return true;
    }
    long Left() const { return m_Left; }

private:
    long m_Left = kPerRead;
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
