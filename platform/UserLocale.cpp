// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

// Finds out the number separators and the language the user's environment asks for, without
// changing the process locale. Separators come from a temporary locale object that is freed again,
// with the defaults of UserSeparators as the fallback; the language comes straight from the
// environment variables.
UserSeparators UserLocale::ReadSeparators()
{
    return SeparatorsOf("");
}

UserSeparators UserLocale::SeparatorsOf(const char* localeName)
{
    UserSeparators result;
    locale_t loc = newlocale(LC_NUMERIC_MASK, localeName ? localeName : "", locale_t(0));
    if (loc == locale_t(0))
        return result;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    // The radix text belongs to loc, so it is copied before freelocale. Invalid UTF-8 converts to
    // an empty string.
    const wxString decimal = radix ? wxString::FromUTF8(radix) : wxString();
    freelocale(loc);
    // An empty or unreadable radix leaves the fallback in place.
    if (decimal.empty())
        return result;
    result.m_Decimal = decimal;
    result.m_List = ListSeparatorFor(decimal);
    result.m_LeadingZero = 1;
    return result;
}

wxString UserLocale::ListSeparatorFor(const wxString& decimal)
{
    return decimal == "," ? wxString(";") : wxString(",");
}

wxString UserLocale::LanguageTag()
{
    const char* value = nullptr;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset, and the search goes on.
        if (v && *v) {
            value = v;
            break;
        }
    }
    if (!value)
        return wxString();
    wxString tag = wxString::FromUTF8(value);
    // "de_DE.UTF-8@euro" -> "de_DE"
    tag = tag.BeforeFirst('.').BeforeFirst('@');
    // Tested after the cut, so "C.UTF-8" gives no language either.
    if (tag == "C" || tag == "POSIX")
        return wxString();
    return tag;
}
