// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SelectionRecord.h"

#include "editor/KVEditObserver.h"

#include <utility>

// Holds the two ends of a selection and tells the owner of a change before storing it, so during
// RecordSelection the record still returns the old ends. A copy takes the null owner from the
// member's default initialiser.
SelectionRecord::SelectionRecord(KVEditObserver* owner)
    : m_owner(owner)
{
}

SelectionRecord::SelectionRecord(const SelectionRecord& other)
    : PreviousCaret(other.PreviousCaret)
    , m_anchor(other.m_anchor)
    , m_caret(other.m_caret)
{
}

void SelectionRecord::Assign(TextPos anchor, TextPos caret, bool record)
{
    if (record && m_owner && m_macroSwitch && (anchor != m_anchor || caret != m_caret) && m_owner->IsRecording())
        m_owner->RecordSelection(anchor, caret);
    m_anchor = anchor;
    m_caret = caret;
}

void SelectionRecord::Normalise()
{
    From = m_anchor;
    To = m_caret;
    if (To < From)
        std::swap(From, To);
}
