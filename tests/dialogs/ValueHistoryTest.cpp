// SPDX-License-Identifier: GPL-3.0-or-later
// The single-value panel's history as the document keeps it: nine texts at
// most, in the box's order with the newest last, with the stored separators.
#include "dialogs/ValueHistory.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>

namespace {

std::vector<RVPStr> Texts(std::initializer_list<const char16_t*> texts)
{
    std::vector<RVPStr> out;
    for (const char16_t* t : texts)
        out.emplace_back(t);
    return out;
}

std::u16string Joined(const std::vector<RVPStr>& texts)
{
    std::u16string joined;
    for (size_t i = 0; i < texts.size(); ++i)
        joined += (i ? u" " : u"") + std::u16string(texts[i].View());
    return joined;
}

TEST(ValueHistory, StoresTheBoxListAndTheNewTextLast)
{
    const ZahlFormatObj plain(DefaultNumListFormat);
    struct Case {
        std::vector<RVPStr> history;
        std::vector<RVPStr> list;
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {Texts({u"A", u"B", u"C"}), Texts({u"A", u"B", u"C"}), u"D", u"A B C D"},
        {Texts({u"A", u"B", u"C"}), Texts({u"A", u"B", u"C"}), u"B", u"A B C"}, // listed already
        {Texts({u"A"}), Texts({u"A"}), u"", u"A"}, // an empty text adds nothing
        {{}, {}, u"2*PI", u"2*PI"},
        // Full: the oldest goes.
        {Texts({u"L0", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"}),
         Texts({u"L0", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"}), u"T", u"L1 L2 L3 L4 L5 L6 L7 L8 T"},
        // The box's list grew past nine while the panel was open: its first
        // nine entries, shifted, and the new text.
        {Texts({u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8", u"T"}),
         Texts({u"L0", u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8", u"T"}), u"U",
         u"L1 L2 L3 L4 L5 L6 L7 L8 U"},
        // Entries beyond the list stay.
        {Texts({u"A", u"B", u"C"}), Texts({u"X"}), u"Y", u"X Y C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Joined(ValueHistory::Store(c.history, c.list, RVPStr(c.text), plain)), c.expected)
            << ToWxString(c.text).utf8_string();
}

TEST(ValueHistory, KeepsTheStoredSeparatorsAndShowsTheUsersOnes)
{
    const NumListFormat german{u";", u",", 2};
    const ZahlFormatObj user(german);
    const std::vector<RVPStr> stored = ValueHistory::Store({}, {}, RVPStr(u"MAX(1,5;2)"), user);
    EXPECT_EQ(Joined(stored), u"MAX(1.5,2)");
    EXPECT_EQ(Joined(ValueHistory::Load(stored, user)), u"MAX(1,5;2)");
}

TEST(ValueHistory, LoadsTextsThatDifferOnlyInCaseOnce)
{
    const ZahlFormatObj plain(DefaultNumListFormat);
    EXPECT_EQ(Joined(ValueHistory::Load(Texts({u"sin(x)", u"2", u"SIN(X)"}), plain)), u"sin(x) 2");
}

} // namespace
