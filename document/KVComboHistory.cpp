// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVComboHistory.h"

#include "base/ZahlFormatObj.h"
#include "document/KVComboData.h"

#include <algorithm>

namespace KVComboHistory {

// Keeps a combo box's texts in a document history, converting them between the display separators
// and the stored number form. Store lays the box's entries over the history and then adds the
// current text, unless it is empty or equals an entry in stored form; Load converts the items back
// and drops one that differs from an earlier one only in case.
void Store(const std::vector<RVPStr>& entries, const RVPStr& text, KVComboData& history, const ZahlFormatObj& format)
{
    constexpr uint32_t kMax = KVComboData::kMaxItems;
    RVPStr stored = text;
    format.DisplayToInternal(stored);
    bool found = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        RVPStr entry = entries[i];
        format.DisplayToInternal(entry);
        found |= entry == stored;
        if (i < kMax) {
            history.m_Items[i] = std::move(entry);
            // The count only grows, so a longer history keeps its tail: three entries over a count
            // of 5 leave item 4 alone, while a new text takes item 3.
            if (i >= history.m_Count)
                history.m_Count = static_cast<uint32_t>(i + 1);
        }
    }
    if (found || stored.IsEmpty())
        return;
    const size_t n = entries.size();
    if (n >= kMax) {
        for (uint32_t i = 1; i < kMax; ++i)
            history.m_Items[i - 1] = i < history.m_Count ? history.m_Items[i] : RVPStr();
        history.m_Items[kMax - 1] = std::move(stored);
        history.m_Count = std::max(history.m_Count, kMax);
    } else {
        history.m_Items[n] = std::move(stored);
        if (n >= history.m_Count)
            history.m_Count = static_cast<uint32_t>(n + 1);
    }
}

std::vector<RVPStr> Load(const KVComboData& history, const ZahlFormatObj& format)
{
    std::vector<RVPStr> shown;
    // A count above nine must not index past m_Items.
    const uint32_t count = std::min<uint32_t>(history.m_Count, KVComboData::kMaxItems);
    for (uint32_t i = 0; i < count; ++i) {
        RVPStr text = history.m_Items[i];
        format.InternalToDisplay(text);
        const bool listed = std::any_of(shown.begin(), shown.end(), [&text](const RVPStr& other) {
            return CompareNoCase(other.Buffer(), text.Buffer()) == 0;
        });
        if (!listed)
            shown.push_back(std::move(text));
    }
    return shown;
}

} // namespace KVComboHistory
