// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditClipText.h"

#include "editor/ExternalText.h"
#include "typeset/StyleCodes.h"

#include <string>

namespace EditClipText {

std::vector<uint8_t> EncodePrivate(const RVPStr& styled)
{
    std::vector<uint8_t> bytes;
    const std::u16string_view units = styled.View();
    bytes.reserve(units.size() * 2);
    for (char16_t u : units) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

namespace {

bool IsStyleChar(char16_t c)
{
    // "0".."7" and the same with an explicit size ("p".."w").
    return (c >= u'0' && c <= u'7') || (c >= u'p' && c <= u'w');
}

} // namespace

FormatStrObj DecodePrivate(const void* bytes, size_t count)
{
    std::u16string in;
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (b)
        for (size_t i = 0; i + 1 < count; i += 2)
            in.push_back(static_cast<char16_t>(b[i] | (b[i + 1] << 8)));
    std::u16string out;
    out.reserve(in.size());
    // Between the codes the text is treated as any text from outside.
    size_t run = 0;
    auto flush = [&](size_t end) {
        const RVPStr plain = NormaliseExternalText(std::u16string_view(in).substr(run, end - run));
        out += plain.View();
    };
    size_t i = 0;
    for (; i < in.size(); ++i) {
        if (in[i] != StyleCodes::kCodeUnit)
            continue;
        flush(i);
        if (i + 1 >= in.size())
            break;
        const char16_t style = in[i + 1];
        if (style == StyleCodes::kPageBreak) {
            // Page breaks come from their command only: pasted into the
            // middle of a line one would be no page break at all.
            ++i;
        } else if (IsStyleChar(style) && (style & StyleCodes::kSizeBit)) {
            if (i + 2 >= in.size())
                break;
            out.append({StyleCodes::kCodeUnit, style, static_cast<char16_t>(in[i + 2] & 0xFF)});
            i += 2;
        } else if (IsStyleChar(style)) {
            out.append({StyleCodes::kCodeUnit, style});
            ++i;
        }
        // Anything else after U+000C is not a code: the U+000C goes.
        run = i + 1;
    }
    if (i >= in.size() && run < in.size())
        flush(in.size());
    FormatStrObj text;
    text.AssignUnits(out.data(), static_cast<uint32_t>(out.size()));
    return text;
}

RVPStr PlainForOthers(const RVPStr& styled, bool brackets)
{
    RVPStr plain;
    StyleCodes::StripStyleCodes(styled, plain);
    std::u16string text;
    const std::u16string_view units = plain.View();
    text.reserve(units.size() + 2);
    if (brackets)
        text += u'(';
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n')
            continue;
        text += units[i];
    }
    if (brackets)
        text += u')';
    RVPStr out;
    out.Assign(text.data(), static_cast<uint32_t>(text.size()));
    return out;
}

} // namespace EditClipText
