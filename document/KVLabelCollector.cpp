// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVLabelCollector.h"

#include <string_view>

// Walks the text once from left to right, flipping the comment state at each double quote and
// copying every bracketed name found outside a comment into the set.
void CollectLabels(const RVPStr& text, RVPStrSet& labels, bool withBrackets)
{
    const std::u16string_view units = text.View();
    bool inComment = false;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        if (c == u'"') {
            inComment = !inComment;
            continue;
        }
        if (c != u'[' || inComment)
            continue;
        // Everything up to the first ']' belongs to the label, quotes and
        // further '[' included.
        const size_t close = units.find(u']', i + 1);
        if (close == std::u16string_view::npos || close == i + 1)
            continue;
        const std::u16string_view label =
            withBrackets ? units.substr(i, close - i + 1) : units.substr(i + 1, close - i - 1);
        RVPStr entry;
        entry.AppendUnits(label.data(), static_cast<uint32_t>(label.size()));
        labels.insert(std::move(entry));
        // Scanning goes on behind the "]", so a quote inside a label, as in [a"b], does not flip
        // the comment state.
        i = close;
    }
}
