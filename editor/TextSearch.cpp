// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/TextSearch.h"

#include "base/RVPStr.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <string>

namespace TextSearch {

namespace {

// Finds a pattern in UTF-16 text by trying one offset after another, forwards or backwards, and
// tells whether a stretch of text stands alone as a word. When case is ignored, both strings are
// copied in upper case first and the copies are compared. The word test is a separate step: a
// caller passes IsWholeWord an offset and length it already has.
std::u16string Upper(std::u16string_view text)
{
    std::u16string copy(text);
    MakeUpper(copy.data());
    return copy;
}

// The letter test must not depend on the process locale: a fixed UTF-8
// locale, like the case mapping of the string helpers.
locale_t WordLocale()
{
    // Built once, on the first call, and kept for the life of the process. If "C.UTF-8" is not
    // installed, the "C" locale takes its place.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    }();
    return locale;
}

bool MatchesAt(std::u16string_view text, size_t pos, std::u16string_view pattern)
{
    return text.compare(pos, pattern.size(), pattern) == 0;
}

} // namespace

int FindForward(std::u16string_view text, int start, std::u16string_view pattern, bool matchCase)
{
    if (pattern.empty() || start < 0 || pattern.size() > text.size())
        return -1;
    const std::u16string upperText = matchCase ? std::u16string() : Upper(text);
    const std::u16string upperPattern = matchCase ? std::u16string() : Upper(pattern);
    // The views point into the upper-case copies, so those have to be named locals that outlive
    // the loop.
    const std::u16string_view t = matchCase ? text : std::u16string_view(upperText);
    const std::u16string_view p = matchCase ? pattern : std::u16string_view(upperPattern);
    // Adding instead of subtracting keeps the unsigned sizes from wrapping: a start past the end
    // just skips the loop. With 5 units of text and a pattern of 2, the last offset tried is 3.
    for (size_t pos = static_cast<size_t>(start); pos + p.size() <= t.size(); ++pos)
        if (MatchesAt(t, pos, p))
            return static_cast<int>(pos);
    return -1;
}

int FindBackward(std::u16string_view text, int end, std::u16string_view pattern, bool matchCase)
{
    if (pattern.empty())
        return -1;
    if (end > static_cast<int>(text.size()))
        end = static_cast<int>(text.size());
    const std::u16string upperText = matchCase ? std::u16string() : Upper(text);
    const std::u16string upperPattern = matchCase ? std::u16string() : Upper(pattern);
    const std::u16string_view t = matchCase ? text : std::u16string_view(upperText);
    const std::u16string_view p = matchCase ? pattern : std::u16string_view(upperPattern);
    // The offset is signed so that it can fall below 0. An end of 5 and a pattern of 2 start at 3;
    // a pattern longer than end starts negative and gives -1.
    for (int pos = end - static_cast<int>(p.size()); pos >= 0; --pos)
        if (MatchesAt(t, static_cast<size_t>(pos), p))
            return pos;
    return -1;
}

bool IsWordUnit(char16_t c)
{
    // Half of a surrogate pair is no character by itself, so letters outside the basic plane count
    // as word borders.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return iswalnum_l(static_cast<wint_t>(c), WordLocale()) != 0;
}

bool IsWholeWord(std::u16string_view text, int pos, int length)
{
    if (pos > 0 && IsWordUnit(text[static_cast<size_t>(pos - 1)]))
        return false;
    // The start and the end of the text count as borders too.
    const size_t after = static_cast<size_t>(pos + length);
    return after >= text.size() || !IsWordUnit(text[after]);
}

} // namespace TextSearch
