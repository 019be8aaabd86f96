// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UnitBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool PlainUnit(char16_t c)
{
    return c >= 0x20 && c < 0x7F && c != u'<' && c != u'>' && c != u'&';
}

// Units at the edges of what is plain, and the neighbours of "<", ">" and
// "&", which must stay plain.
const char16_t kProbes[] = {0x00, 0x1F, 0x20, u'%', u'&', u'\'', u';',   u'<',   u'=',
                            u'>', u'?', 0x7E, 0x7F, 0x80, 0xFF,  0x3C3C, 0x3E3E, 0xFFFF};

} // namespace

// Every length from an empty text to three blocks, a probe unit at every
// place of a plain text: the blocks answer as a unit-by-unit look does.
TEST(UnitBlocksTest, BlocksAnswerAsTheUnitsOneByOne)
{
    for (size_t length = 0; length <= 48; ++length) {
        std::u16string text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char16_t>(u'a' + i % 26);
        for (size_t at = 0; at <= length; ++at) {
            for (char16_t probe : kProbes) {
                std::u16string probed = text;
                if (at < length)
                    probed[at] = probe;
                const bool plain = at == length || PlainUnit(probe);
                SCOPED_TRACE(testing::Message() << "length " << length << " at " << at << " probe " << int(probe));

                std::string bytes(length + 1, '#');
                EXPECT_EQ(unitblocks::NarrowIfPlain(probed, bytes.data()), plain);
                if (plain) {
                    EXPECT_EQ(bytes, std::string(probed.begin(), probed.end()) + "#");
                }

                const auto notPlain = [](char16_t c) { return !PlainUnit(c); };
                for (size_t from = 0; from <= length; ++from) {
                    const size_t expected = plain || at < from ? length : at;
                    EXPECT_EQ(unitblocks::FindFirst(probed, from, unitblocks::NotPlainAsciiIn, notPlain), expected);
                }
            }
        }
    }
}

// Every length to three blocks, a byte at the edge of ASCII (or a lead or
// continuation byte) at every place: widened exactly when all are ASCII,
// each byte its own unit, nothing written beyond the text.
TEST(UnitBlocksTest, BytesWidenedOnlyWhenAllAreAscii)
{
    const unsigned char probes[] = {0x00, 0x01, 0x3C, 0x7F, 0x80, 0xBF, 0xC3, 0xFF};
    for (size_t length = 0; length <= 48; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char>('A' + i % 26);
        for (size_t at = 0; at <= length; ++at) {
            for (unsigned char probe : probes) {
                std::string probed = text;
                if (at < length)
                    probed[at] = static_cast<char>(probe);
                const bool ascii = at == length || probe < 0x80;
                SCOPED_TRACE(testing::Message() << "length " << length << " at " << at << " probe " << int(probe));
                std::u16string units(length + 1, u'#');
                EXPECT_EQ(unitblocks::WidenIfAscii(probed.data(), length, units.data()), ascii);
                if (ascii) {
                    std::u16string expected;
                    for (char c : probed)
                        expected += static_cast<char16_t>(static_cast<unsigned char>(c));
                    EXPECT_EQ(units, expected + u"#");
                }
            }
        }
    }
}

// The search over marked units gives every hit in turn, from the same
// blocks as the first.
TEST(UnitBlocksTest, BlockSearchFindsEveryMarkedUnitInTurn)
{
    const auto marked = unitblocks::MarkUnits<2>({u'[', u']'});
    const auto blockHits = [&](const char16_t* units) { return unitblocks::MarkedIn(units, marked); };
    const auto unitHit = [](char16_t c) { return c == u'[' || c == u']'; };
    for (const std::u16string text :
         {u"", u"[", u"ab]", u"[0123456789abcd]", u"0123456789abcdef[", u"[a]b[c]d0123456789abcdefghij[k]lmnopq]",
          u"0123456789abcdefghijklmnopqrstuvwxyz[]"}) {
        std::vector<size_t> expected;
        for (size_t i = 0; i < text.size(); ++i)
            if (unitHit(text[i]))
                expected.push_back(i);
        std::vector<size_t> found;
        unitblocks::BlockSearch search(text, blockHits, unitHit);
        for (size_t i = search.Next(0); i < text.size(); i = search.Next(i + 1))
            found.push_back(i);
        EXPECT_EQ(found, expected) << std::string(text.begin(), text.end());
    }
}
