// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ValueHistory.h"

#include <algorithm>

namespace ValueHistory {

namespace {

RVPStr Stored(const RVPStr& text, const ZahlFormatObj& format)
{
    RVPStr stored = text;
    format.DisplayToInternal(stored);
    return stored;
}

bool SameIgnoringCase(const RVPStr& a, const RVPStr& b)
{
    return CompareNoCase(a.Buffer() ? a.Buffer() : u"", b.Buffer() ? b.Buffer() : u"") == 0;
}

} // namespace

std::vector<RVPStr> Store(std::vector<RVPStr> history, const std::vector<RVPStr>& list, const RVPStr& text,
                          const ZahlFormatObj& format)
{
    const RVPStr stored = Stored(text, format);
    bool listed = false;
    for (size_t i = 0; i < list.size(); ++i) {
        const RVPStr entry = Stored(list[i], format);
        listed |= entry == stored;
        if (i >= kMaxTexts)
            continue;
        if (history.size() <= i)
            history.resize(i + 1);
        history[i] = entry;
    }
    if (listed || stored.Length() == 0)
        return history;
    if (list.size() >= kMaxTexts) {
        history.resize(kMaxTexts);
        history.erase(history.begin());
        history.push_back(stored);
    } else {
        if (history.size() <= list.size())
            history.resize(list.size() + 1);
        history[list.size()] = stored;
    }
    return history;
}

std::vector<RVPStr> Load(const std::vector<RVPStr>& history, const ZahlFormatObj& format)
{
    std::vector<RVPStr> texts;
    for (const RVPStr& entry : history) {
        RVPStr shown = entry;
        format.InternalToDisplay(shown);
        const bool known =
            std::any_of(texts.begin(), texts.end(), [&](const RVPStr& t) { return SameIgnoringCase(t, shown); });
        if (!known)
            texts.push_back(shown);
    }
    return texts;
}

} // namespace ValueHistory
