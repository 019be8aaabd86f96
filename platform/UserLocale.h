// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

/// The number separators the user's locale asks for. The process numeric
/// locale stays "C"; these are only looked up, never installed.
struct UserSeparators {
    wxString m_Decimal = ".";
    wxString m_List = ",";
    int m_LeadingZero = 1; // 1: "0.5", 0: ".5"
};

/// Reads the user's separators and language from the environment's locale
/// (LC_ALL, LC_NUMERIC, LANG) without touching the process locale.
class UserLocale {
public:
    /// Separators of the locale the environment names.
    static UserSeparators ReadSeparators();

    /// Separators of a named locale ("de_DE.UTF-8"); "" means the environment's.
    /// A locale that does not exist gives the fallback "." "," 1.
    static UserSeparators SeparatorsOf(const char* localeName);

    /// The list separator that goes with a decimal separator: ";" beside a
    /// decimal comma, else ",". Never empty.
    static wxString ListSeparatorFor(const wxString& decimal);

    /// The user-interface language as "ll_CC" ("de_DE", "de_AT", "en_US"),
    /// from LC_ALL, LC_MESSAGES or LANG, in this order; "" when none is set or
    /// the value is "C"/"POSIX".
    static wxString LanguageTag();

    /// True only for German as spoken in Germany, the one translation offered.
    static bool IsGermanGermany() { return LanguageTag() == "de_DE"; }
};
