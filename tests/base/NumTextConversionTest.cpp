// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"

#include "base/StoredFormScan.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

struct ConversionCase {
    const char* stored;
    const char* display;
};

// List separator ";", decimal separator ",", mode 2: each pair converts both
// ways.
const ConversionCase kSemicolonComma[] = {
    {"f(1.5,2)", "f(1,5;2)"},
    {"[a.b]=1.5", "[a.b]=1,5"},
    {"x+\"1.5,2\"+2.5", "x+\"1.5,2\"+2,5"},
    // A "]" inside a comment does not end its protection ...
    {"\"a]b 1.5\" 2.5", "\"a]b 1.5\" 2,5"},
    // ... and a quote inside a label does not end the label.
    {"[a\"1.5]+2.5", "[a\"1.5]+2,5"},
    {"[x]+\"c [1.5] d\"+g(1,2.5)", "[x]+\"c [1.5] d\"+g(1;2,5)"},
    // An unclosed protected part runs to the end.
    {"1.5+[a.b", "1,5+[a.b"},
    {"1.5+\"a.b", "1,5+\"a.b"},
    {"\"note 1.5\"", "\"note 1.5\""},
};

TEST(NumberTextConversion, ConvertsOutsideLabelsAndComments)
{
    const ZahlFormatObj format(NumListFormat(u";", u",", 2));
    for (const auto& c : kSemicolonComma) {
        RVPStr text(U16(c.stored).c_str());
        const int length = format.InternalToDisplay(text);
        EXPECT_EQ(U8(text), c.display) << c.stored;
        EXPECT_EQ(length, static_cast<int>(text.Length()));
        RVPStr back(U16(c.display).c_str());
        format.DisplayToInternal(back);
        EXPECT_EQ(U8(back), c.stored) << c.display;
    }
}

TEST(NumberTextConversion, LeadingZeroModes)
{
    const struct {
        const char16_t* list;
        const char16_t* decimal;
        int16_t mode;
        const char* stored;
        const char* display;
        bool toDisplay; // else DisplayToInternal
    } cases[] = {
        {u",", u".", 0, "0.5+10.5", ".5+10.5", true},
        {u",", u".", 0, "f(0.25,0.)+x0.5", "f(.25,0.)+x.5", true},
        {u",", u".", 0, "[0.5]+0.5", "[0.5]+.5", true},
        {u";", u",", 0, "0.5,2", ",5;2", true},
        {u",", u".", 1, "0.5+10.5", "0.5+10.5", true}, // mode 1 changes only input
        {u";", u",", 1, "0.5", ",5", false},
        {u";", u",", 1, "f(0.5,2)+1.5", "f(,5;2)+1,5", false},
        {u",", u".", 1, "0.5+1.5+[.5]+x0.5", ".5+1.5+[.5]+x.5", false},
        {u",", u".", 0, ".5", ".5", false}, // mode 0 adds nothing on input
    };
    for (const auto& c : cases) {
        const ZahlFormatObj format(NumListFormat(c.list, c.decimal, c.mode));
        if (c.toDisplay) {
            RVPStr text(U16(c.stored).c_str());
            format.InternalToDisplay(text);
            EXPECT_EQ(U8(text), c.display) << c.stored;
        } else {
            RVPStr text(U16(c.display).c_str());
            format.DisplayToInternal(text);
            EXPECT_EQ(U8(text), c.stored) << c.display;
        }
    }
}

TEST(NumberTextConversion, TextLinesAndUnusableSeparatorsStayUnchanged)
{
    const ZahlFormatObj german(NumListFormat(u";", u",", 0));
    for (const char16_t* line : {u" f(1.5,2)", u"\tf(0.5)", u""}) {
        RVPStr text(line);
        EXPECT_EQ(german.InternalToDisplay(text), 0);
        EXPECT_TRUE(text == line);
        german.DisplayToInternal(text);
        EXPECT_TRUE(text == line);
    }
    // Equal or empty separators cannot be told apart: nothing is swapped.
    for (const NumListFormat& f : {NumListFormat(u",", u",", 2), NumListFormat(u"", u",", 2), NumListFormat()}) {
        const ZahlFormatObj format(f);
        RVPStr text(u"f(1.5,2)");
        format.InternalToDisplay(text);
        EXPECT_TRUE(text == u"f(1.5,2)");
        format.DisplayToInternal(text);
        EXPECT_TRUE(text == u"f(1.5,2)");
    }
}

TEST(NumberTextConversion, SwapsMultiCharacterSeparators)
{
    const ZahlFormatObj format(NumListFormat(u" ; ", u"<>", 2));
    RVPStr text(u"g(1.5,2.25)");
    EXPECT_EQ(format.InternalToDisplay(text), 15);
    EXPECT_TRUE(text == u"g(1<>5 ; 2<>25)");
    format.DisplayToInternal(text);
    EXPECT_TRUE(text == u"g(1.5,2.25)");
}

} // namespace

namespace {

// The conversions step by step as the rule describes them: each free piece
// copied, the leading-zero rule and the three replacements run one after
// the other, the result written back through Assign (which ends the text
// at a NUL unit).
std::u16string ReplacedAll(std::u16string text, std::u16string_view from, std::u16string_view to)
{
    if (from.empty())
        return text;
    std::u16string result;
    size_t done = 0;
    for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done);
        result += to;
        done = at + from.size();
    }
    return result.append(text, done, std::u16string::npos);
}

template <typename Piece>
std::u16string ByPieces(std::u16string_view text, Piece piece)
{
    std::u16string result;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find_first_of(u"[\"", at);
        if (open == std::u16string_view::npos)
            open = text.size();
        result += piece(text, at, open);
        if (open == text.size())
            break;
        size_t close = text.find(text[open] == u'[' ? u']' : u'"', open + 1);
        close = close == std::u16string_view::npos ? text.size() : close + 1;
        result.append(text.substr(open, close - open));
        at = close;
    }
    return result;
}

bool Digit(std::u16string_view text, size_t i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

std::u16string StepByStep(const NumListFormat& format, std::u16string_view text, bool toDisplay)
{
    if (text.empty() || text[0] < 33)
        return std::u16string(text);
    const std::u16string_view list = format.m_ListSeparator.View();
    const std::u16string_view decimal = format.m_DecimalSeparator.View();
    const bool swap = list != decimal && !list.empty() && !decimal.empty();
    const std::u16string_view placeholder(u"\1", 1);
    std::u16string result = ByPieces(text, [&](std::u16string_view whole, size_t from, size_t to) {
        std::u16string piece;
        if (toDisplay) {
            for (size_t i = from; i < to; ++i) {
                if (format.m_LeadingZeroMode == 0 && whole[i] == u'0' && i + 1 < to && whole[i + 1] == u'.' &&
                    !(i > 0 && Digit(whole, i - 1)) && Digit(whole, i + 2))
                    continue;
                piece += whole[i];
            }
            if (swap)
                piece =
                    ReplacedAll(ReplacedAll(ReplacedAll(piece, u",", placeholder), u".", decimal), placeholder, list);
            return piece;
        }
        piece = whole.substr(from, to - from);
        if (swap)
            piece = ReplacedAll(ReplacedAll(ReplacedAll(piece, list, placeholder), decimal, u"."), placeholder, u",");
        if (format.m_LeadingZeroMode != 1)
            return piece;
        std::u16string withZeros;
        for (size_t i = 0; i < piece.size(); ++i) {
            if (piece[i] == u'.' && !(i > 0 && Digit(piece, i - 1)) && Digit(piece, i + 1))
                withZeros += u'0';
            withZeros += piece[i];
        }
        return withZeros;
    });
    return result.substr(0, result.find(u'\0'));
}

} // namespace

// Texts of the characters that matter (digits, both kinds of separators,
// labels, comments, the placeholder, NUL units) in every format the settings
// can give and some they should not: the conversions give what the rule's
// steps give, including the texts they leave alone, and a text said to
// change neither way changes neither way.
TEST(NumberTextConversion, EveryTextConvertsAsTheStepsOfTheRuleSay)
{
    const NumListFormat formats[] = {
        DefaultNumListFormat,
        NumListFormat(u",", u".", 0),
        NumListFormat(u",", u".", 1),
        NumListFormat(u";", u",", 0),
        NumListFormat(u";", u",", 1),
        NumListFormat(u";", u",", 2),
        NumListFormat(u".", u",", 2),
        NumListFormat(u" ; ", u"<>", 0),
        NumListFormat(u",,", u".", 1),
        NumListFormat(u"\1", u",", 1),
        NumListFormat(u";", u"\1x", 0),
        NumListFormat(u",", u",", 1),
        NumListFormat(u"\u00B7", u"\u066B", 1),
        NumListFormat(u"\u00B7", u"\u066B", 2),
        NumListFormat(u",", u";", 2),
        NumListFormat(),
    };
    const std::u16string alphabet(u"0.5,;[]\"\1\0 <>x,.00\u00B7\u066B", 21);
    uint32_t seed = 12345;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int n = 0; n < 4000; ++n) {
        std::u16string text(1, u"f0 ."[n % 4]);
        // Every second text has runs of units no conversion touches, as
        // formula lines have, long enough for the save's look to pass over
        // them in blocks.
        const bool padded = n % 2 == 1;
        for (uint32_t length = next() % 14; length > 0; --length) {
            text += alphabet[next() % alphabet.size()];
            if (padded)
                text.append(next() % 24, u"x+(5)"[n % 5]);
        }
        for (const NumListFormat& format : formats) {
            const ZahlFormatObj numbers(format);
            // The save's stored form of a text it leaves as it is: the
            // stored form by the steps, which turns back into the text.
            std::u16string room;
            const std::optional<std::u16string_view> kept = StoredFormScan(numbers).KeptTextStoredForm(text, room);
            if (kept && (*kept != StepByStep(format, text, false) || StepByStep(format, *kept, true) != text)) {
                ADD_FAILURE() << U8(RVPStr(text.c_str())) << " kept as " << U8(RVPStr(std::u16string(*kept).c_str()));
                return;
            }
            RVPStr original;
            original.AppendUnits(text.data(), static_cast<uint32_t>(text.size()));
            // The save's one look: false only where neither way changes.
            const bool eitherCouldChange = numbers.EitherCouldChange(original);
            for (const bool toDisplay : {true, false}) {
                RVPStr converted;
                converted.AppendUnits(text.data(), static_cast<uint32_t>(text.size()));
                const std::u16string expected = StepByStep(format, text, toDisplay);
                if (toDisplay) {
                    const int length = numbers.InternalToDisplay(converted);
                    EXPECT_EQ(length, text[0] < 33 ? 0 : static_cast<int>(expected.size()));
                } else {
                    numbers.DisplayToInternal(converted);
                }
                if (converted.View() != expected || (!eitherCouldChange && expected != text)) {
                    ADD_FAILURE() << U8(RVPStr(text.c_str())) << (toDisplay ? " to display" : " to stored")
                                  << (eitherCouldChange ? "" : ", said to change neither way");
                    return;
                }
            }
        }
    }
}

// The save leaves a line alone where its stored form turns back into it:
// the formula lines of every number format that swaps single characters.
TEST(NumberTextConversion, SaveKeepsTheLinesThatTurnBackUnchanged)
{
    const struct {
        NumListFormat format;
        const char16_t* text;
        const char16_t* stored; // null: converted for real
    } cases[] = {
        {DefaultNumListFormat, u"[f12] = sin(x)*2.5+f(1,2)+[a.b]+x+x+x+x+x+x+x+x",
         u"[f12] = sin(x)*2.5+f(1,2)+[a.b]+x+x+x+x+x+x+x+x"},
        {NumListFormat(u";", u",", 2), u"[f12] = sin(x)*2,5+f(1;2)+[a,b;c]+x+x+x+x+x+x+x+x+0,5",
         u"[f12] = sin(x)*2.5+f(1,2)+[a,b;c]+x+x+x+x+x+x+x+x+0.5"},
        {NumListFormat(u";", u",", 2), u"\"1.5\"+2,5", u"\"1.5\"+2.5"},
        // In the stored format only the placeholder outside labels and
        // comments stops a line from being kept.
        {DefaultNumListFormat, u"[a\1b] = \"\1\"+x+x+x+x+x+x+x+x+2.5", u"[a\1b] = \"\1\"+x+x+x+x+x+x+x+x+2.5"},
        {DefaultNumListFormat, u"[a] = x+x+x+x+x+x+x+x+x+x+\1", nullptr},
        {NumListFormat(u";", u",", 2), u" 1.5 is a text line", u" 1.5 is a text line"},
        // A point would turn back into a comma, the placeholder into ";".
        {NumListFormat(u";", u",", 2), u"x+x+x+x+x+x+x+x+x+x+2.5", nullptr},
        {NumListFormat(u";", u",", 2), u"x+\1", nullptr},
        // A leading zero added or dropped, separators of two characters.
        {NumListFormat(u";", u",", 0), u"x", nullptr},
        {NumListFormat(u";", u",", 1), u"x", nullptr},
        {NumListFormat(u" ; ", u",", 2), u"x", nullptr},
    };
    for (const auto& c : cases) {
        const ZahlFormatObj numbers(c.format);
        std::u16string room;
        const std::u16string_view text(c.text);
        const std::optional<std::u16string_view> kept = StoredFormScan(numbers).KeptTextStoredForm(text, room);
        ASSERT_EQ(kept.has_value(), c.stored != nullptr) << U8(RVPStr(c.text));
        if (!kept)
            continue;
        EXPECT_EQ(*kept, std::u16string_view(c.stored)) << U8(RVPStr(c.text));
        // An unchanged text is given as itself, not copied.
        EXPECT_EQ(kept->data() == text.data(), text == *kept) << U8(RVPStr(c.text));
    }
}
