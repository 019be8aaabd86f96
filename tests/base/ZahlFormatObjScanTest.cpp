// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* text;
    double value;
    int error;
    unsigned position; // where the scan stops
};

const ScanCase kScanTable[] = {
    {"12.5", 12.5, 0, 4},
    {"1e3", 1000, 0, 3},
    {"1E-3", 0.001, 0, 4},
    {"1e 3", 1000, 0, 4},
    {"1e+3", 1000, 0, 4},
    {"12.5e-1", 1.25, 0, 7},
    {"  +7", 7, 0, 4},
    {"+-5", -5, 0, 3},
    {".", 0, 0, 1}, // a decimal separator alone is 0
    {".25", 0.25, 0, 3},
    {"123456789", 123456789, 0, 9},
    {"0.123456789", 0.123456789, 0, 11},
    {"1e298", 1e298, 0, 5},
    {"0.001e299", 1e296, 0, 9}, // the leading fraction zeros count for the bound
    // Unit suffixes and unit words.
    {"1.5k", 1500, 0, 4},
    {"1.5K", 1500, 0, 4},
    {"10%", 0.1, 0, 3},
    {"45\u00B0", 0.7853981633974483, 0, 3},
    {"3c", 0.03, 0, 2},
    {"3d", 0.3, 0, 2},
    {"3m", 0.003, 0, 2},
    {"3u", 3e-6, 0, 2},
    {"3\u00B5", 3e-6, 0, 2},
    {"3n", 3e-9, 0, 2},
    {"3p", 3e-12, 0, 2},
    {"3M", 3e6, 0, 2},
    {"3G", 3e9, 0, 2},
    {"3T", 3e12, 0, 2},
    {"5 V", 5, 0, 3},
    {"5V", 5, 0, 2},
    {"5mA", 0.005, 0, 3},
    {"5 mV", 5, 0, 4}, // the blank ends the number before the suffix
    {"2kA/m+1", 2000, 0, 5},
    {"2 a/M*3", 2, 0, 5},
    {"7x+1", 7, 0, 2},
    {"7*x", 7, 0, 1},
    {"7)", 7, 0, 1},
    // Fractions: "3/4" leaves the division to the caller.
    {"3 1/2", 3.5, 0, 5},
    {"-1 1/2", -1.5, 0, 6},
    {"0 1/4", 0.25, 0, 5},
    {"2 3\\4", 2.75, 0, 5},
    {"3/4", 3, 0, 1},
    {"3 4", 3, 0, 2},
    {"3 1/ 2", 3.5, 0, 6},
    // Errors.
    {"1234567890", 0, 102, 9},
    {"0.1234567891", 0, 102, 11},
    {"1e300", 0, 101, 5},
    {"1e299", 0, 101, 5},
    {"1e-310", 0, 101, 6},
    {"-", 0, 102, 1},
    {"E3", 0, 102, 0},
    {"-+5", 0, 102, 1},
    {"1e", 0, 102, 2},
    {"1e-x", 0, 102, 3},
    {"", 0, 102, 0},
    {"1 1/0", 0, 102, 2}, // position behind the first number and its blank
    {"1 1/x", 0, 102, 2},
    // A failed second number keeps its code; the first number stands.
    {"3 1234567890", 3, 102, 2},
};

class ScanNumberTable : public ::testing::TestWithParam<ScanCase> { };

TEST_P(ScanNumberTable, ReadsValueErrorAndPosition)
{
    const ScanCase& c = GetParam();
    const std::u16string text = U16(c.text);
    ZahlFormatObj format;
    unsigned position = 0;
    // No row expects -1, so a scan that forgets to write the error fails even where the value is
    // right.
    int error = -1;
    const double value = format.ScanNumber(text.c_str(), position, error);
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
    // Compares within four units in the last place, since scaling by a suffix such as 3 * 1e-6 may
    // round differently from the literal.
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
}

// Turns each row into a test of its own, numbered by its index, so inserting a row renumbers those
// behind it.
INSTANTIATE_TEST_SUITE_P(Table, ScanNumberTable, ::testing::ValuesIn(kScanTable));

TEST(ScanNumber, UsesTheFormatsDecimalSeparator)
{
    // With a comma as separator the dot is an ordinary character: "2.5" reads 2 and stops at 1.
    // The separator also works inside a mixed number, where "1 1,5/3" is 1 + 1.5 / 3 = 1.5.
    const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    const struct {
        const char16_t* text;
        double value;
        int error;
        unsigned position;
    } cases[] = {
        {u"2,5", 2.5, 0, 3}, {u",5", 0.5, 0, 2}, {u"1 1,5/3", 1.5, 0, 7}, {u"2.5", 2, 0, 1}, {u",", 0, 0, 1},
    };
    for (const auto& c : cases) {
        unsigned position = 0;
        int error = -1;
        EXPECT_DOUBLE_EQ(german.ScanNumber(c.text, position, error), c.value) << U8(c.text);
        EXPECT_EQ(error, c.error) << U8(c.text);
        EXPECT_EQ(position, c.position) << U8(c.text);
    }
    // A separator may be longer than one character. All of it must be skipped: one digit, two
    // separator characters and two digits end at 5.
    const ZahlFormatObj wide(NumListFormat(u";", u"<>", 2));
    unsigned position = 0;
    int error = -1;
    EXPECT_DOUBLE_EQ(wide.ScanNumber(u"1<>25", position, error), 1.25);
    EXPECT_EQ(position, 5u);
}

TEST(ScanNumber, StartsAtThePositionGiven)
{
    ZahlFormatObj format;
    // Positions are absolute indexes into the text, not lengths. Scanning from 2 takes "2.5k" at
    // indexes 2 to 5 and stops at 6, on the plus sign; the later scan from 7 reads the final "1".
    const char16_t* text = u"x=2.5k+1";
    unsigned position = 2;
    int error = -1;
    EXPECT_DOUBLE_EQ(format.ScanNumber(text, position, error), 2500);
    EXPECT_EQ(position, 6u);
    // The int-position overload agrees and refuses a negative position.
    int at = 7;
    EXPECT_DOUBLE_EQ(format.ScanNumber(text, at, error), 1);
    EXPECT_EQ(at, 8);
    at = -1;
    EXPECT_DOUBLE_EQ(format.ScanNumber(text, at, error), 0);
    EXPECT_EQ(error, 102);
    EXPECT_EQ(at, -1);
}

TEST(ScanNumber, SuffixBlankFlagTakesOneBlankBeforeTheSuffix)
{
    ZahlFormatObj format;
    // Without the flag "5 mV" reads as 5, as in the table above. With it a single blank may stand
    // before a suffix or an exponent, but two blanks still end the number, so "5  k" stays 5.
    format.m_SuffixBlank = 1;
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {{u"5 mV", 0.005}, {u"5 k", 5000}, {u"1 e3", 1000}, {u"5  k", 5}};
    for (const auto& c : cases) {
        unsigned position = 0;
        int error = -1;
        EXPECT_DOUBLE_EQ(format.ScanNumber(c.text, position, error), c.value) << U8(c.text);
        EXPECT_EQ(error, 0);
    }
}

// A mixed number comes back as one improper fraction with the sign on the numerator: "-1 1/2"
// gives -(1 * 2 + 1) = -3 over 2. A plain "3/4" is not mixed, so only the 3 is read and the
// denominator is 1.
TEST(ScanFraction, KeepsNumeratorAndDenominator)
{
    ZahlFormatObj format;
    const struct {
        const char16_t* text;
        bool ok;
        double value;
        double denominator;
        bool mixed;
    } cases[] = {
        {u"1 1/2", true, 3, 2, true},  {u"-1 1/2", true, -3, 2, true}, {u"0 3/4", true, 3, 4, true},
        {u"2.5", true, 2.5, 1, false}, {u"3/4", true, 3, 1, false},    {u"1 1/0", false, 1, 1, false},
    };
    for (const auto& c : cases) {
        BruchRec out;
        // Stale contents on purpose: rows without a mixed number must clear the fraction flag, and
        // the record must not depend on what it held before.
        out.m_Value = 99;
        out.m_IsFraction = true;
        unsigned position = 0;
        int error = 0;
        EXPECT_EQ(format.ScanFraction(c.text, position, error, out), c.ok) << U8(c.text);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out.m_Value, c.value) << U8(c.text);
        }
        // Checked on failure too: "1 1/0" has to leave the denominator at 1, not 0, so that
        // dividing by it stays possible.
        EXPECT_DOUBLE_EQ(out.m_Denominator, c.denominator) << U8(c.text);
        EXPECT_EQ(out.m_IsFraction, c.mixed) << U8(c.text);
    }
}

// Nine digits always fit in 32 bits, while ten may not: 9876543210 is above 4294967295. The error
// is written only when a tenth digit follows, so a caller has to set it before the call.
TEST(ScanDigits, ReadsAtMostNineDigits)
{
    ZahlFormatObj format;
    unsigned position = 0;
    int error = 0;
    EXPECT_EQ(format.ScanDigits(u"987654321x", position, error), 987654321u);
    EXPECT_EQ(position, 9u);
    EXPECT_EQ(error, 0);
    position = 0;
    EXPECT_EQ(format.ScanDigits(u"9876543210", position, error), 987654321u);
    EXPECT_EQ(position, 9u); // the tenth digit is left
    EXPECT_EQ(error, 102);
    position = 0;
    error = 7;
    EXPECT_EQ(format.ScanDigits(u"x", position, error), 0u);
    EXPECT_EQ(error, 7); // untouched without a tenth digit
}

// There is no error output here, so a result of 0 may mean a real zero, an overflow, text without
// a number or a null pointer.
TEST(ToDouble, GivesZeroOnOverflowAndForNoNumber)
{
    ZahlFormatObj format;
    EXPECT_DOUBLE_EQ(format.ToDouble(u"2.5k"), 2500);
    EXPECT_DOUBLE_EQ(format.ToDouble(u"1e300"), 0);
    EXPECT_DOUBLE_EQ(format.ToDouble(u"abc"), 0);
    EXPECT_DOUBLE_EQ(format.ToDouble(u"1 1/4"), 1.25);
    EXPECT_DOUBLE_EQ(format.ToDouble(nullptr), 0);
}

} // namespace
