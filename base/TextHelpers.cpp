// SPDX-License-Identifier: GPL-3.0-or-later
// Line, case and search helpers on raw NUL-terminated UTF-16 texts.
#include "base/RVPStr.h"

#include <clocale>
#include <locale.h>
#include <wctype.h>

namespace {

const char16_t* OrEmpty(const char16_t* text)
{
    return text ? text : u"";
}

// The case mappings come from a UTF-8 locale of our own, so they neither
// depend on nor change the process locale (which a GUI toolkit may set).
locale_t CaseLocale()
{
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(nullptr));
        return l;
    }();
    return loc;
}

bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

char16_t MapCase(char16_t c, bool upper)
{
    if (IsSurrogate(c))
        return c;
    const locale_t loc = CaseLocale();
    wint_t mapped;
    if (loc)
        mapped = upper ? towupper_l(c, loc) : towlower_l(c, loc);
    else if (c < 0x80)
        mapped = upper ? (c >= 'a' && c <= 'z' ? c - 32 : c) : (c >= 'A' && c <= 'Z' ? c + 32 : c);
    else
        mapped = c;
    // A mapping that leaves the 16-bit range or lands on a surrogate cannot
    // be written as one code unit: keep the character.
    if (mapped > 0xFFFF || IsSurrogate(static_cast<char16_t>(mapped)))
        return c;
    return static_cast<char16_t>(mapped);
}

// Length of the line break at text (0 when none).
int BreakLength(const char16_t* text)
{
    if (text[0] == u'\r')
        return text[1] == u'\n' ? 2 : 1;
    return text[0] == u'\n' ? 1 : 0;
}

} // namespace

int CountLines(const char16_t* text)
{
    text = OrEmpty(text);
    int lines = 1;
    while (*text) {
        const int br = BreakLength(text);
        if (br) {
            ++lines;
            text += br;
        } else {
            ++text;
        }
    }
    return lines;
}

bool GetTextLine(const char16_t* text, RVPStr& out, int n)
{
    out.Clear();
    if (n < 0)
        return false;
    text = OrEmpty(text);
    // Skip n line breaks.
    for (int line = 0; line < n; ++line) {
        while (*text && !BreakLength(text))
            ++text;
        if (!*text)
            return false;
        text += BreakLength(text);
    }
    // The empty remainder after a final break is no line (except line 0 of an
    // empty text).
    if (n > 0 && !*text)
        return false;
    uint32_t len = 0;
    while (text[len] && !BreakLength(text + len))
        ++len;
    out.Append(text, len);
    return true;
}

int CompareNoCase(const char16_t* a, const char16_t* b)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (; *a && *b; ++a, ++b) {
        if (MapCase(*a, true) != MapCase(*b, true))
            return 1;
    }
    return (*a || *b) ? 1 : 0;
}

int CompareNoCaseN(const char16_t* a, const char16_t* b, uint32_t n)
{
    a = OrEmpty(a);
    b = OrEmpty(b);
    for (uint32_t i = 0; i < n; ++i) {
        if (!a[i] || !b[i])
            return (a[i] || b[i]) ? 1 : 0;
        if (MapCase(a[i], true) != MapCase(b[i], true))
            return 1;
    }
    return 0;
}

void MakeLower(char16_t* text)
{
    for (; text && *text; ++text)
        *text = MapCase(*text, false);
}

void MakeUpper(char16_t* text)
{
    for (; text && *text; ++text)
        *text = MapCase(*text, true);
}

const char16_t* FindChar(const char16_t* text, uint32_t count, char16_t c)
{
    if (!text)
        return nullptr;
    for (uint32_t i = 0; i < count && text[i]; ++i) {
        if (text[i] == c)
            return text + i;
    }
    return nullptr;
}

char16_t* FindChar(char16_t* text, uint32_t count, char16_t c)
{
    return const_cast<char16_t*>(FindChar(static_cast<const char16_t*>(text), count, c));
}
