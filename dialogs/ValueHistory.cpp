// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ValueHistory.h"

#include "document/KVComboData.h"
#include "document/KVComboHistory.h"

#include <algorithm>

namespace ValueHistory {

namespace {

// The rules live in KVComboHistory, on the document's own form of a history;
// this side only carries the texts across.
KVComboData ToComboData(const std::vector<RVPStr>& history)
{
    KVComboData data;
    data.m_Count = static_cast<uint32_t>(std::min<size_t>(history.size(), kMaxTexts));
    std::copy_n(history.begin(), data.m_Count, data.m_Items);
    return data;
}

} // namespace

static_assert(kMaxTexts == static_cast<size_t>(KVComboData::kMaxItems));

std::vector<RVPStr> Store(std::vector<RVPStr> history, const std::vector<RVPStr>& list, const RVPStr& text,
                          const ZahlFormatObj& format)
{
    KVComboData data = ToComboData(history);
    KVComboHistory::Store(list, text, data, format);
    return std::vector<RVPStr>(data.m_Items, data.m_Items + data.m_Count);
}

std::vector<RVPStr> Load(const std::vector<RVPStr>& history, const ZahlFormatObj& format)
{
    return KVComboHistory::Load(ToComboData(history), format);
}

} // namespace ValueHistory
