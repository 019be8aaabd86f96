// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UserLocale.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// Checks how number separators and the language tag are derived from locale names and environment
// variables. Separators come from a named locale through SeparatorsOf or from the environment
// through ReadSeparators, and the list separator follows from the decimal one. The language test
// overwrites process-wide variables and restores them at its end, so nothing else may depend on
// them while it runs.
TEST(UserLocaleTest, SeparatorsOfNamedLocales)
{
    struct Case {
        const char* locale;
        const char* decimal;
        const char* list;
    };
    const Case cases[] = {
        {"C", ".", ","}, {"no_such_locale.UTF-8", ".", ","}, // fallback
    };
    for (const Case& c : cases) {
        const UserSeparators s = UserLocale::SeparatorsOf(c.locale);
        EXPECT_EQ(s.m_Decimal, c.decimal) << c.locale;
        EXPECT_EQ(s.m_List, c.list) << c.locale;
        EXPECT_EQ(s.m_LeadingZero, 1) << c.locale;
    }
}

TEST(UserLocaleTest, GermanLocaleGivesDecimalCommaAndSemicolon)
{
    // Probes for the locale first: an unknown name falls back to "." and ",", so without the skip
    // a machine lacking it would fail here.
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    if (german == locale_t(0))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine (scripts/deps makes it)";
    freelocale(german);
    const UserSeparators s = UserLocale::SeparatorsOf("de_DE.UTF-8");
    EXPECT_EQ(s.m_Decimal, ",");
    EXPECT_EQ(s.m_List, ";");
}

TEST(UserLocaleTest, LookupLeavesTheProcessLocaleAlone)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = before ? before : "";
    const UserSeparators s = UserLocale::ReadSeparators();
    EXPECT_FALSE(s.m_List.empty());
    EXPECT_EQ(s.m_List, UserLocale::ListSeparatorFor(s.m_Decimal));
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), saved);
    // The environment's locale is the one read (the test also runs under de_DE).
    const char* all = std::getenv("LC_ALL");
    if (all && std::strncmp(all, "de_DE", 5) == 0) {
        EXPECT_EQ(s.m_Decimal, UserLocale::SeparatorsOf(all).m_Decimal);
    }
}

TEST(UserLocaleTest, ListSeparatorIsNeverEmpty)
{
    EXPECT_EQ(UserLocale::ListSeparatorFor(","), ";");
    EXPECT_EQ(UserLocale::ListSeparatorFor("."), ",");
    EXPECT_EQ(UserLocale::ListSeparatorFor(""), ",");
    EXPECT_EQ(UserLocale::ListSeparatorFor("\u066B"), ","); // Arabic decimal separator
}

TEST(UserLocaleTest, LanguageTagFromTheEnvironment)
{
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* tag;
    };
    // The first non-empty variable decides, in the order LC_ALL, LC_MESSAGES, LANG. Encoding and
    // modifier are cut off, so "de_DE.UTF-8@euro" gives "de_DE". "C.UTF-8" gives an empty tag and
    // does not fall through to LANG.
    const Case cases[] = {
        {"de_DE.UTF-8", "en_US.UTF-8", "fr_FR", "de_DE"},
        {"", "de_AT.UTF-8", "de_DE", "de_AT"},
        {"", "", "de_DE.UTF-8@euro", "de_DE"},
        {"C.UTF-8", "", "de_DE", ""},
        {"", "", "", ""},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        // Remembers unset apart from empty, so that the restore can unset a variable instead of
        // leaving it empty.
        had[i] = v != nullptr;
        saved[i] = v ? v : "";
    }
    for (const Case& c : cases) {
        setenv("LC_ALL", c.all, 1);
        setenv("LC_MESSAGES", c.messages, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(UserLocale::LanguageTag(), c.tag) << c.all << "|" << c.messages << "|" << c.lang;
    }
    // Empty values for the two stronger variables let LANG decide. The country counts too: de_CH
    // shares the language but is refused.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_TRUE(UserLocale::IsGermanGermany());
    setenv("LANG", "de_CH.UTF-8", 1);
    EXPECT_FALSE(UserLocale::IsGermanGermany());
    for (int i = 0; i < 3; ++i) {
        if (had[i])
            setenv(names[i], saved[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

} // namespace
