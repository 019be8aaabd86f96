// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVEditModelText.h"

#include "typeset/StyleCodes.h"

namespace EditModelText {

void StripStyleCodes(const RVPStr& text, std::u16string& out)
{
    const std::u16string_view units = text.View();
    for (size_t i = 0; i < units.size();) {
        if (units[i] == StyleCodes::kCodeUnit) {
            const int length = StyleCodes::CodeLength(text, static_cast<int>(i));
            // A length of 0 gives no distance to skip, and going on would loop here forever, so
            // the rest of the text is left out and out keeps what it has.
            if (length == 0)
                break;
            i += static_cast<size_t>(length);
        } else {
            out += units[i++];
        }
    }
}

} // namespace EditModelText
