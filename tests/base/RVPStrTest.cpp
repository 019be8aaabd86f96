// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RVPStr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::u16string Str(const RVPStr& s)
{
    return std::u16string(s.View());
}

std::u16string Repeat(char16_t c, size_t n)
{
    return std::u16string(n, c);
}

TEST(RVPStrGrowth, NewStringAndFirstAppends)
{
    RVPStr s;
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Capacity(), 0u);
    ASSERT_NE(s.Buffer(), nullptr);
    EXPECT_EQ(s.Buffer()[0], 0);

    EXPECT_TRUE(s.Append(u""));
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_TRUE(s.Append(u"abc"));
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_EQ(s.Capacity(), 103u);
    EXPECT_EQ(Str(s), u"abc");
    EXPECT_FALSE(s.Append(nullptr, 3));
    EXPECT_EQ(Str(s), u"abc");
}

TEST(RVPStrGrowth, ShrinksOnlyWhenMoreThan200Spare)
{
    struct Case {
        size_t newLength;
        uint32_t expectedCapacity;
    };
    const Case cases[] = {{2, 102}, {103, 303}, {102, 202}, {304, 404}};
    for (const Case& c : cases) {
        RVPStr s;
        s.Append(Repeat(u'x', 203).c_str());
        ASSERT_EQ(s.Capacity(), 303u);
        s.Clear();
        EXPECT_EQ(s.Capacity(), 303u);
        s.Append(Repeat(u'y', c.newLength).c_str());
        EXPECT_EQ(s.Capacity(), c.expectedCapacity) << c.newLength;
        EXPECT_EQ(Str(s), Repeat(u'y', c.newLength));
    }
}

TEST(RVPStrGrowth, CountBeyondTextSizesFromCountButCopiesToTerminator)
{
    RVPStr s(u"ab");
    EXPECT_TRUE(s.Append(u"cd", 500));
    EXPECT_EQ(Str(s), u"abcd");
    EXPECT_EQ(s.Length(), 4u);
    EXPECT_EQ(s.Capacity(), 602u);
}

TEST(RVPStrGrowth, DirectlyWrittenBufferIsRecounted)
{
    RVPStr s(u"hello");
    s.Clear();
    char16_t* d = s.Data();
    d[0] = u'x';
    d[1] = u'y';
    d[2] = 0;
    s.Append(u"z");
    EXPECT_EQ(Str(s), u"xyz");
}

TEST(RVPStrGrowth, AppendOfOwnTextSurvivesReallocation)
{
    RVPStr s(u"abc");
    s.Append(s.Buffer() + 1);
    EXPECT_EQ(Str(s), u"abcbc");
    RVPStr big(Repeat(u'q', 103).c_str());
    big.Append(big.Buffer());
    EXPECT_EQ(Str(big), Repeat(u'q', 206));
    big.Assign(big.Buffer() + 200);
    EXPECT_EQ(Str(big), Repeat(u'q', 6));
}

TEST(RVPStrGrowth, ExactAssignHoldsNoSlackUntilTheNextAppend)
{
    RVPStr s(u"some text with slack");
    EXPECT_EQ(s.Capacity(), s.Length() + 100);
    const char16_t units[] = {u'a', 0, u'b'};
    ASSERT_TRUE(s.AssignExact(units, 3));
    EXPECT_EQ(s.View(), std::u16string_view(units, 3)); // a zero unit inside is kept
    EXPECT_EQ(s.Capacity(), 3u);
    EXPECT_EQ(s.Buffer()[3], 0);
    // A text of its own, shorter and of the same room.
    ASSERT_TRUE(s.AssignExact(s.Buffer() + 2, 1));
    EXPECT_EQ(Str(s), u"b");
    EXPECT_EQ(s.Capacity(), 1u);
    ASSERT_TRUE(s.AssignExact(s));
    EXPECT_EQ(Str(s), u"b");
    // Editing afterwards follows the usual rule.
    s.Append(u"cd");
    EXPECT_EQ(Str(s), u"bcd");
    EXPECT_EQ(s.Capacity(), 103u);
    RVPStr empty;
    ASSERT_TRUE(empty.AssignExact(u"", 0));
    EXPECT_EQ(empty.Capacity(), 0u);
    ASSERT_NE(empty.Buffer(), nullptr);
    EXPECT_FALSE(s.AssignExact(nullptr, 4));
    EXPECT_EQ(Str(s), u"");
}

TEST(RVPStrGrowth, AssignInRoomKeepsTheRoomAndGrowsOnlyForMore)
{
    RVPStr s;
    const char16_t units[] = {u'a', 0, u'b'};
    ASSERT_TRUE(s.AssignInRoom(units, 3));
    EXPECT_EQ(s.View(), std::u16string_view(units, 3)); // a zero unit inside is kept
    EXPECT_EQ(s.Capacity(), 103u); // a first buffer by the usual rule
    const std::u16string longText = Repeat(u'x', 400);
    ASSERT_TRUE(s.AssignInRoom(longText.data(), 400));
    EXPECT_EQ(Str(s), longText);
    EXPECT_EQ(s.Capacity(), 500u);
    // Shorter texts stay in that room, also far below it, and also one of
    // its own units.
    const char16_t* const room = s.Buffer();
    ASSERT_TRUE(s.AssignInRoom(u"short", 5));
    EXPECT_EQ(Str(s), u"short");
    EXPECT_EQ(s.Buffer()[5], 0);
    ASSERT_TRUE(s.AssignInRoom(s.Buffer() + 1, 3));
    EXPECT_EQ(Str(s), u"hor");
    ASSERT_TRUE(s.AssignInRoom(u"", 0));
    EXPECT_EQ(Str(s), u"");
    EXPECT_EQ(s.Buffer(), room);
    EXPECT_EQ(s.Capacity(), 500u);
    // More than the room: a larger buffer by the usual rule.
    const std::u16string twice = longText + longText;
    ASSERT_TRUE(s.AssignInRoom(twice.data(), 800));
    EXPECT_EQ(Str(s), twice);
    EXPECT_EQ(s.Capacity(), 900u);
    EXPECT_FALSE(s.AssignInRoom(nullptr, 4));
    EXPECT_EQ(Str(s), u"");
}

// AssignUnits is Clear and AppendUnits: the same units, length and room,
// whether the text fits the room, needs more, leaves much of it spare, holds
// zero units or lies in the string itself.
TEST(RVPStrGrowth, AssignUnitsIsClearAndAppendUnits)
{
    const std::u16string zeros(u"a\0b\0", 4);
    const struct {
        const char* what;
        std::u16string start;
        std::u16string text;
    } cases[] = {
        {"fits", u"head", u"caption 1"},
        {"grows", u"", Repeat(u'g', 150)},
        {"far below the room", Repeat(u's', 350), u"x"},
        {"zero units", u"head", zeros},
        {"nothing", u"head", u""},
    };
    for (const auto& c : cases) {
        RVPStr assigned(c.start.c_str());
        RVPStr appended(c.start.c_str());
        ASSERT_TRUE(assigned.AssignUnits(c.text.data(), static_cast<uint32_t>(c.text.size()))) << c.what;
        appended.Clear();
        ASSERT_TRUE(appended.AppendUnits(c.text.data(), static_cast<uint32_t>(c.text.size()))) << c.what;
        EXPECT_EQ(Str(assigned), c.text) << c.what;
        EXPECT_EQ(assigned.Length(), appended.Length()) << c.what;
        EXPECT_EQ(assigned.Capacity(), appended.Capacity()) << c.what;
        EXPECT_EQ(assigned.Buffer()[assigned.Length()], 0) << c.what;
    }
    // Its own text, from a position inside it.
    RVPStr own(u"prefix and text");
    ASSERT_TRUE(own.AssignUnits(own.Buffer() + 7, 8));
    EXPECT_EQ(Str(own), u"and text");
}

// A log appended to piece by piece: the text Append gives, with a room that
// grows by doubling (a few reallocations for any length, where the usual rule
// takes one every hundred units), also for pieces of its own text, pieces
// with a zero unit inside and a first piece into an empty string.
TEST(RVPStrGrowth, AppendGrowingGivesAppendsTextInFewRooms)
{
    RVPStr grown;
    RVPStr appended;
    std::set<uint32_t> rooms;
    const std::u16string zero(u"ab\0cd", 5);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string piece = i % 1000 == 7 ? zero : u" TAG " + std::u16string(1, char16_t(u'0' + i % 10));
        ASSERT_TRUE(grown.AppendGrowing(piece.data(), static_cast<uint32_t>(piece.size())));
        appended.Append(piece.data(), static_cast<uint32_t>(piece.size()));
        rooms.insert(grown.Capacity());
    }
    EXPECT_EQ(Str(grown), Str(appended));
    EXPECT_EQ(grown.Length(), appended.Length());
    EXPECT_LE(rooms.size(), 20u);
    ASSERT_TRUE(grown.AppendGrowing(grown.Buffer() + 1, 4)); // its own text
    ASSERT_TRUE(appended.Append(appended.Buffer() + 1, 4));
    EXPECT_EQ(Str(grown), Str(appended));
    EXPECT_FALSE(grown.AppendGrowing(nullptr, 3));
    EXPECT_EQ(Str(grown), Str(appended));
    // A short Append afterwards goes by the usual rule again.
    RVPStr log;
    ASSERT_TRUE(log.AppendGrowing(u"first", 5));
    EXPECT_EQ(Str(log), u"first");
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(log.AppendGrowing(u"0123456789", 10));
    ASSERT_GT(log.Capacity(), log.Length() + 200);
    log.Append(u"!");
    EXPECT_EQ(log.Capacity(), log.Length() + 100);
}

TEST(RVPStrCopy, CopiesAreIndependent)
{
    RVPStr a(u"one");
    RVPStr b(a);
    RVPStr c;
    c = a;
    a.SetChar(0, u'X');
    EXPECT_EQ(Str(b), u"one");
    EXPECT_EQ(Str(c), u"one");
    const RVPStr& self = c; // assigned to itself through a reference, as a caller would
    c = self;
    EXPECT_EQ(Str(c), u"one");
    RVPStr n(nullptr);
    EXPECT_EQ(n.Length(), 0u);
}

// A styled text may hold a zero unit (a style code's size unit): copies and
// the replace helpers go by length and keep everything behind it.
TEST(RVPStrCopy, ZeroUnitsSurviveCopies)
{
    const char16_t units[] = {u'a', 0x0C, u'p', 0, u'b'};
    const std::u16string_view expected(units, 5);
    RVPStr styled;
    ASSERT_TRUE(styled.AppendUnits(units, 5));
    RVPStr copied(styled);
    EXPECT_EQ(copied.View(), expected);
    RVPStr assigned(u"old");
    assigned = styled;
    EXPECT_EQ(assigned.View(), expected);
    EXPECT_EQ(assigned.Buffer()[5], 0);

    RVPStr replaced(styled);
    replaced.ReplaceCharByText(u'b', u"cd");
    EXPECT_EQ(replaced.View(), std::u16string(units, 4) + u"cd");
    replaced.ReplaceTextByChar(u"cd", u'e');
    EXPECT_EQ(replaced.View(), std::u16string(units, 4) + u"e");
}

TEST(RVPStrCopy, MoveLeavesSourceEmptyAndUsable)
{
    RVPStr a(u"moved");
    RVPStr b(std::move(a));
    EXPECT_EQ(Str(b), u"moved");
    EXPECT_EQ(a.Length(), 0u); // a moved-from string is empty, not invalid
    ASSERT_NE(a.Buffer(), nullptr);
    a.Append(u"again");
    b = std::move(a);
    EXPECT_EQ(Str(b), u"again");
    EXPECT_EQ(a.Capacity(), 0u);
}

// Empty strings share one terminator until something is written: every way
// of writing into one leaves the others empty, and each keeps working.
TEST(RVPStrGrowth, EmptyStringsStayApartWhateverIsWrittenIntoOne)
{
    using Write = void (*)(RVPStr&);
    const std::pair<const char*, Write> writes[] = {
        {"Data",
         [](RVPStr& s) {
             char16_t* d = s.Data();
             ASSERT_NE(d, nullptr);
             d[0] = u'w';
         }},
        {"Append", [](RVPStr& s) { s.Append(u"w"); }},
        {"AppendUnits of nothing, then Append",
         [](RVPStr& s) {
             s.AppendUnits(u"", 0);
             s.Append(u"w");
         }},
        {"AssignExact", [](RVPStr& s) { s.AssignExact(u"w", 1); }},
        {"Insert", [](RVPStr& s) { s.Insert(0, u"w"); }},
        {"Clear, Truncate, SetChar, then Append",
         [](RVPStr& s) {
             s.Clear();
             s.Truncate(0);
             s.SetChar(0, u'x');
             s.Append(u"w");
         }},
    };
    for (const auto& [name, write] : writes) {
        RVPStr a;
        RVPStr b(a);
        RVPStr c;
        c = b;
        RVPStr moved(std::move(c));
        write(a);
        EXPECT_EQ(a.Buffer()[0], u'w') << name;
        for (const RVPStr* other : {&b, &c, &moved}) {
            EXPECT_EQ(other->Length(), 0u) << name;
            EXPECT_EQ(other->Buffer()[0], 0) << name;
        }
        EXPECT_EQ(RVPStr().Buffer()[0], 0) << name;
        b.Append(u"b");
        EXPECT_EQ(Str(b), u"b") << name;
    }
    // A text given back to no units holds no buffer and takes a new one.
    RVPStr s(u"text");
    ASSERT_TRUE(s.AssignExact(u"", 0));
    EXPECT_EQ(s.Capacity(), 0u);
    EXPECT_EQ(s.Buffer()[0], 0);
    s.Append(u"again");
    EXPECT_EQ(Str(s), u"again");
}

TEST(RVPStrGrowth, FreeThenAppendStartsAgain)
{
    RVPStr s(u"abc");
    EXPECT_TRUE(s.Free());
    EXPECT_FALSE(s.Free());
    EXPECT_EQ(s.Buffer(), nullptr);
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_FALSE(s.Truncate(0)); // no buffer
    EXPECT_EQ(s.At(0), 0);
    EXPECT_TRUE(s.Append(u"xy"));
    EXPECT_EQ(Str(s), u"xy");
    EXPECT_EQ(s.Capacity(), 102u);
    s.Init();
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Capacity(), 0u);
}

TEST(RVPStrEdit, AppendNumbers)
{
    RVPStr s;
    s.AppendInt(-42);
    s.AppendChar(u',');
    s.AppendUnsigned(4294967295ul);
    s.AppendChar(0);
    s.AppendInt(0);
    EXPECT_EQ(Str(s), u"-42,42949672950");
}

TEST(RVPStrEdit, InsertDeleteTruncate)
{
    struct Case {
        const char16_t* start;
        char op;
        uint32_t index;
        uint32_t count;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"abcdxy", 'D', 2, 10, nullptr, u"ab"},
        {u"abcdxy", 'D', 1, 2, nullptr, u"adxy"},
        {u"abcdxy", 'D', 6, 1, nullptr, u"abcdxy"},
        {u"abcdxy", 'D', 5, 1, nullptr, u"abcdx"},
        {u"abcdxy", 'D', 0, 0xFFFFFFFFu, nullptr, u""},
        {u"abc", 'I', 3, 0, u"de", u"abcde"},
        {u"abc", 'I', 4, 0, u"de", u"abc"},
        {u"abc", 'I', 0, 0, u"de", u"deabc"},
        {u"abc", 'I', 1, 0, u"", u"abc"},
        {u"abc", 'T', 1, 0, nullptr, u"a"},
        {u"abc", 'T', 3, 0, nullptr, u"abc"},
        {u"abc", 'T', 9, 0, nullptr, u"abc"},
        {u"abc", 'T', 0, 0, nullptr, u""},
    };
    for (const Case& c : cases) {
        RVPStr s(c.start);
        switch (c.op) {
        case 'D':
            EXPECT_TRUE(s.Delete(c.index, c.count));
            break;
        case 'I':
            s.Insert(c.index, c.text);
            break;
        case 'T':
            EXPECT_TRUE(s.Truncate(c.index));
            break;
        }
        EXPECT_EQ(Str(s), c.expected) << c.op << c.index;
        EXPECT_EQ(s.Length(), std::u16string(c.expected).size());
        EXPECT_EQ(s.Buffer()[s.Length()], 0);
    }
}

TEST(RVPStrEdit, InsertKeepsCapacityRuleOfWholeResult)
{
    RVPStr s(Repeat(u'a', 203).c_str()); // capacity 303
    s.Truncate(1);
    s.InsertChar(1, u'b');
    EXPECT_EQ(Str(s), u"ab");
    EXPECT_EQ(s.Capacity(), 102u);
}

TEST(RVPStrEdit, SetAndReplaceChars)
{
    RVPStr s(u"a.b.c");
    EXPECT_FALSE(s.SetChar(0, 0));
    EXPECT_TRUE(s.SetChar(9, u'x'));
    EXPECT_EQ(Str(s), u"a.b.c");
    s.ReplaceChar(u'.', 0);
    EXPECT_EQ(Str(s), u"a.b.c");
    s.ReplaceChar(u'.', u',');
    EXPECT_EQ(Str(s), u"a,b,c");

    struct Case {
        const char16_t* start;
        char16_t c;
        const char16_t* text;
        const char16_t* expected;
    };
    const Case byText[] = {
        {u"a*b*", u'*', u"**", u"a**b**"}, // inserted text is not scanned again
        {u"xax", u'x', u"", u"a"},
        {u"abc", u'z', u"zz", u"abc"},
    };
    for (const Case& c : byText) {
        RVPStr t(c.start);
        t.ReplaceCharByText(c.c, c.text);
        EXPECT_EQ(Str(t), c.expected);
    }
    const Case byChar[] = {
        {u"a&lt;b&lt;", u'<', u"&lt;", u"a<b<"},
        {u"aaaa", u'a', u"aa", u"aa"},
        {u"abc", u'x', u"", u"abc"},
        {u"ab", u'x', u"abc", u"ab"},
        {u"abab", 0, u"ab", u""}, // the character 0 removes every occurrence
        {u"xabx", 0, u"ab", u"xx"},
    };
    for (const Case& c : byChar) {
        RVPStr t(c.start);
        t.ReplaceTextByChar(c.text, c.c);
        EXPECT_EQ(Str(t), c.expected);
    }
}

TEST(RVPStrEdit, AtReadsZeroBeyondEnd)
{
    RVPStr s(u"ab");
    EXPECT_EQ(s.At(1), u'b');
    EXPECT_EQ(s.At(2), 0);
    EXPECT_EQ(s.At(1000), 0);
}

// Caches of a text (the evaluator's compiled entries) trust the version:
// every way of changing a string must give it one no string had before.
TEST(RVPStrVersion, EveryChangeGivesANewVersion)
{
    struct Change {
        const char* name;
        void (*apply)(RVPStr&);
        bool makes = false;
    };
    // makes: the change makes and lets go a string of its own besides.
    const Change changes[] = {
        {"Append", [](RVPStr& s) { s.Append(u"x"); }},
        {"AppendChar", [](RVPStr& s) { s.AppendChar(u'x'); }},
        {"AppendInt", [](RVPStr& s) { s.AppendInt(7); }},
        {"Assign", [](RVPStr& s) { s.Assign(u"abc"); }},
        {"assign same text", [](RVPStr& s) { s = u"a+b"; }},
        {"AssignExact same text", [](RVPStr& s) { s.AssignExact(u"a+b", 3); }},
        {"AssignUnits same text", [](RVPStr& s) { s.AssignUnits(u"a+b", 3); }},
        {"Clear", [](RVPStr& s) { s.Clear(); }},
        {"Truncate", [](RVPStr& s) { s.Truncate(1); }},
        {"Insert", [](RVPStr& s) { s.Insert(1, u"y"); }, true},
        {"Delete", [](RVPStr& s) { s.Delete(0, 1); }},
        {"SetChar", [](RVPStr& s) { s.SetChar(0, u'z'); }},
        {"ReplaceChar", [](RVPStr& s) { s.ReplaceChar(u'+', u'-'); }},
        {"ReplaceCharByText", [](RVPStr& s) { s.ReplaceCharByText(u'+', u"--"); }},
        {"ReplaceTextByChar", [](RVPStr& s) { s.ReplaceTextByChar(u"a+", u'q'); }},
        {"Data", [](RVPStr& s) { s.Data()[0] = u'w'; }},
        {"copy assignment", [](RVPStr& s) { s = RVPStr(u"a+b"); }, true},
        {"move assignment",
         [](RVPStr& s) {
             RVPStr other(u"a+b");
             s = std::move(other);
         },
         true},
        {"Free", [](RVPStr& s) { s.Free(); }},
    };
    // An unwatched string's versions are as new, and stay its own: the last
    // version (what the evaluator's quick checks read) moves with every
    // other string's change only.
    std::set<uint64_t> seen;
    for (const bool unwatched : {false, true}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (unwatched ? " unwatched" : ""));
            RVPStr s(u"a+b");
            if (unwatched)
                s.Unwatch();
            const uint64_t before = s.Version();
            EXPECT_TRUE(seen.insert(before).second);
            const uint64_t last = LastStringVersion();
            c.apply(s);
            EXPECT_NE(s.Version(), before);
            EXPECT_TRUE(seen.insert(s.Version()).second);
            EXPECT_EQ(s.IsWatched(), !unwatched);
            if (!unwatched) {
                EXPECT_NE(LastStringVersion(), last);
            } else if (!c.makes) {
                EXPECT_EQ(LastStringVersion(), last);
            }
            EXPECT_EQ(LastStringVersion() == s.Version(), !unwatched && !c.makes);
        }
    }
    // Reading changes nothing; copies and moves are new strings.
    RVPStr s(u"a+b");
    const uint64_t version = s.Version();
    (void)s.View();
    (void)s.At(1);
    (void)s.Length();
    EXPECT_EQ(s.Version(), version);
    const RVPStr copy(s);
    EXPECT_NE(copy.Version(), version);
    RVPStr moved(std::move(s));
    EXPECT_NE(moved.Version(), version);
    EXPECT_NE(s.Version(), version);
    // Copies of an unwatched string and strings moved from it are watched;
    // it stays unwatched, also when emptied by the move.
    RVPStr name(u"f Hi= 1");
    name.Unwatch();
    const RVPStr copied(name);
    EXPECT_TRUE(copied.IsWatched());
    const RVPStr taken(std::move(name));
    EXPECT_TRUE(taken.IsWatched());
    EXPECT_FALSE(name.IsWatched());
    const uint64_t last = LastStringVersion();
    name.Assign(u"f Hi= 2");
    EXPECT_EQ(LastStringVersion(), last);
}

// Versions stay unique when strings are changed on several threads at once.
TEST(RVPStrVersion, UniqueAcrossThreads)
{
    constexpr int kPerThread = 2000;
    std::vector<uint64_t> versions[4];
    std::vector<std::thread> threads;
    for (auto& out : versions)
        threads.emplace_back([&out] {
            RVPStr s;
            for (int i = 0; i < kPerThread; ++i) {
                s.AppendChar(u'a');
                out.push_back(s.Version());
            }
        });
    for (std::thread& t : threads)
        t.join();
    std::set<uint64_t> all;
    for (const auto& out : versions)
        all.insert(out.begin(), out.end());
    EXPECT_EQ(all.size(), 4u * kPerThread);
}

TEST(RVPStrSetTest, OrdinalCaseSensitiveDistinct)
{
    RVPStrSet set;
    for (const char16_t* t : {u"b", u"a", u"B", u"ab", u"a", u"\u00e4"})
        set.insert(RVPStr(t));
    std::u16string joined;
    for (const RVPStr& s : set) {
        joined += Str(s);
        joined += u'|';
    }
    EXPECT_EQ(joined, u"B|a|ab|b|\u00e4|");
    EXPECT_NE(set.find(RVPStr(u"ab")), set.end());
    EXPECT_EQ(set.find(RVPStr(u"AB")), set.end());
}

TEST(FixedText100Test, KeepsAtMost99Characters)
{
    const std::u16string longText = Repeat(u'k', 150);
    FixedText100 f(longText.c_str());
    EXPECT_EQ(std::u16string(f.Text()), Repeat(u'k', 99));
    FixedText100 g(f);
    EXPECT_EQ(std::u16string(g.Text()), Repeat(u'k', 99));
    CopyFixedText(g, u"short");
    EXPECT_EQ(std::u16string(g.Text()), u"short");
    EXPECT_EQ(g.Length(), 5u);
    FixedText100 empty(nullptr);
    EXPECT_EQ(empty.Text()[0], 0);
    // Its own text, or a later part of it, may be copied into a field.
    f = f.Text() + 90;
    EXPECT_EQ(std::u16string(f.Text()), Repeat(u'k', 9));
    CopyFixedText(g, g.Text());
    EXPECT_EQ(std::u16string(g.Text()), u"short");
    // An empty text, or none, after a text empties the field.
    for (const char16_t* none : {u"", static_cast<const char16_t*>(nullptr)}) {
        FixedText100 field(u"before");
        field = none;
        EXPECT_EQ(field.Length(), 0u);
        EXPECT_EQ(field.Text()[0], 0);
        EXPECT_TRUE(field.View().empty());
    }
}

TEST(FixedText100Test, StoredFieldIsTheTextAndZeros)
{
    // A short text after a long one: the stored field holds no stale units.
    FixedText100 text(Repeat(u'x', 120).c_str());
    text = u"ab";
    char16_t field[FixedText100::kSize];
    std::fill(std::begin(field), std::end(field), u'?');
    text.StoreField(field);
    EXPECT_EQ(std::u16string(field, 2), u"ab");
    EXPECT_TRUE(std::all_of(field + 2, std::end(field), [](char16_t c) { return c == 0; }));

    // A field read back ends at its first 0, and at 99 units without one.
    struct Case {
        std::u16string units;
        std::u16string text;
    };
    const Case cases[] = {
        {std::u16string(u"ab\0cd", 5), u"ab"},
        {Repeat(u'z', FixedText100::kSize), Repeat(u'z', 99)},
        {std::u16string(1, u'\0') + u"late", u""},
    };
    for (const Case& c : cases) {
        std::fill(std::begin(field), std::end(field), u'\0');
        std::copy(c.units.begin(), c.units.end(), field);
        FixedText100 read(u"before");
        read.LoadField(field);
        EXPECT_EQ(std::u16string(read.View()), c.text);
        EXPECT_EQ(read.Text()[read.Length()], 0);
    }
}

} // namespace
