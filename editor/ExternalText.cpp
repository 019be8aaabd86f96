// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ExternalText.h"

// Rewrites outside text unit by unit into the form the line model holds, in a single pass.
RVPStr NormaliseExternalText(std::u16string_view text)
{
    std::u16string out;
    // Room for growth: a lone CR or LF becomes two units.
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            out += u"\r\n";
            // Skips the LF of a CR LF pair, which would otherwise give a second line end.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else if (c == u'\t') {
            out += u' ';
        } else if (c >= 32) {
            out += c;
        }
    }
    RVPStr result;
    result.Assign(out.c_str(), static_cast<uint32_t>(out.size()));
    return result;
}
