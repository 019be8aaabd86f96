// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlText.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

void AppendReference(std::u16string& out, unsigned code)
{
    out += u"&#";
    for (char c : std::to_string(code))
        out += static_cast<char16_t>(c);
    out += u';';
}

} // namespace

void EscapeXmlText(RVPStr& text)
{
    std::u16string out;
    out.reserve(text.Length());
    for (char16_t c : text.View()) {
        // A code below 32 is shifted by 127: a tab (9) is written as reference 136, which
        // UnescapeControlChars turns back into 9.
        if (c == u'&')
            out += u"&amp;";
        else if (c < 32)
            AppendReference(out, c + 127u);
        else if (c >= 128 && c <= 159) {
            // The mark tells a real 128 to 159 from a shifted control character: 133 alone would
            // come back as 6.
            AppendReference(out, kXmlLiteralMark);
            AppendReference(out, c);
        } else
            out += c;
    }
    text.Assign(out.c_str(), static_cast<uint32_t>(out.size()));
}

void UnescapeControlChars(RVPStr& text)
{
    const std::u16string_view in = text.View();
    if (std::none_of(in.begin(), in.end(), [](char16_t c) { return c >= 128 && c <= 159; }))
        return; // nothing to undo: the text stays as it is
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        // The marked pair is tested before the shift: the mark is dropped and the character behind
        // it kept, so mark and 133 give 133.
        if (c == kXmlLiteralMark && i + 1 < in.size() && in[i + 1] >= 128 && in[i + 1] <= 159)
            out += in[++i];
        else if (c >= 128 && c <= 159)
            out += static_cast<char16_t>(c - 127);
        else
            out += c;
    }
    text.Assign(out.c_str(), static_cast<uint32_t>(out.size()));
}

RVPStr XmlUtf8ToRVPStr(const char* bytes, std::size_t length)
{
    std::u16string out;
    AppendXmlUtf8(out, bytes, length);
    // The parser never delivers NUL (XML forbids it), so nothing is cut here.
    RVPStr result;
    result.Assign(out.c_str(), static_cast<uint32_t>(out.size()));
    return result;
}

void AppendXmlUtf8(std::u16string& out, const char* bytes, std::size_t length)
{
    // Enough room for any input: a sequence gives at most as many units as it has bytes, four
    // bytes giving two.
    out.reserve(out.size() + length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < length) {
        const unsigned b = p[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        unsigned extra = 0;
        char32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the input: a three-byte lead at 5 fails with
        // length 7.
        bool ok = i + extra < length;
        for (unsigned k = 1; ok && k <= extra; ++k) {
            const unsigned cont = p[i + k];
            if ((cont & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cont & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\uFFFD';
            // Only the lead is skipped, so decoding resumes at the next byte and a valid character
            // behind a broken sequence survives.
            ++i;
            continue;
        }
        i += extra + 1;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
}

bool ParseXmlInt(std::u16string_view text, int& value)
{
    std::string ascii;
    for (char16_t c : text) {
        // Checked before narrowing, which could otherwise turn U+0131 into the digit 1 (0x31).
        if (c > 127)
            return false;
        ascii += static_cast<char>(c);
    }
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    // from_chars takes a minus but no plus, so the plus is skipped here; +-5 is refused, or it
    // would read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return false;
    }
    int parsed = 0;
    auto [end, ec] = std::from_chars(first, last, parsed);
    // Empty text, trailing characters as in 12a and numbers beyond int all fail, and value keeps
    // what it held.
    if (ec != std::errc() || end != last || first == last)
        return false;
    value = parsed;
    return true;
}
