// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CollectLabels.h"

#include <utility>

// Walks the text once, switching a comment state at each double quote, and puts the names
// bracketed outside comments into the set.
void CollectLabels(std::u16string_view text, RVPStrSet& labels, bool withBrackets)
{
    bool inComment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inComment = !inComment;
            continue;
        }
        if (inComment || c != u'[')
            continue;
        const size_t close = text.find(u']', i + 1);
        if (close == std::u16string_view::npos || close == i + 1)
            continue; // the walk goes on after the '['
        // For "x[ab]", i is 1 and close 4: substr(1, 4) is "[ab]", substr(2, 2) is "ab".
        const std::u16string_view label =
            withBrackets ? text.substr(i, close - i + 1) : text.substr(i + 1, close - i - 1);
        RVPStr name;
        name.Assign(label.data(), static_cast<uint32_t>(label.size()));
        labels.insert(std::move(name));
        // Going on behind the ']' keeps a quote inside a label from switching inComment.
        i = close;
    }
}
