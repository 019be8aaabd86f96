// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"

#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace {

struct FormatCase {
    double value;
    int mode;
    unsigned digits;
    const char* expected;
};

// The formatter's mode table with the stored decimal point.
const FormatCase kModeTable[] = {
    {0, 0, 0, " 0.00000 "},
    {0, 2, 0, " 0.00 "},
    {0, 1, 0, " 0.0"},
    {0, 5, 0, " 0.0"},
    {0, 6, 0, " 0.0"},
    {0, 3, 0, "0"},
    {0, 4, 0, "0.00"},
    {0, 7, 4, " 0.000 "},
    {0, 7, 1, " 0 "},
    {-0.0, 3, 0, "0"},
    {1234.5678, 0, 0, " 1.23456K"}, // cut, not rounded to 1.23457
    {1234.5678, 1, 0, "1.235E3"},
    {1234.5678, 2, 0, " 1.23K"},
    {1234.5678, 3, 0, "1.23457K"},
    {1234.5678, 4, 0, "1.23457K"},
    {1234.5678, 5, 0, " 1.2345678K"},
    {1234.5678, 6, 0, "1.2345678E3"},
    {1234.5678, 7, 4, " 1.234K"},
    {0.5, 0, 0, " 500.000m"},
    {0.5, 1, 0, "500E-3"},
    {0.5, 6, 0, "500E-3"},
    {0.5, 2, 0, " 500m"},
    {0.5, 3, 0, "500m"},
    {0.5, 4, 0, "500m"},
    {-0.0025, 0, 0, "-2.50000m"},
    {-0.0025, 3, 0, "-2.5m"},
    {1, 0, 0, " 1.00000 "},
    {1, 3, 0, "1"},
    {1, 4, 0, "1.00"},
    {1.5, 4, 0, "1.50"},
    {12, 4, 0, "12.0"},
    {12.5, 4, 0, "12.5"},
    {123, 4, 0, "123"},
    {999999, 2, 0, " 999K"}, // the integer part is never cut
    {0.995, 2, 0, " 0.99 "}, // 0.99 up to below 1 keeps exponent 0
    {123456789, 0, 0, " 123.456M"},
    {-123456789, 2, 0, "-123M"},
    // Every prefix letter.
    {2e-12, 3, 0, "2p"},
    {2e-9, 3, 0, "2n"},
    {2e-6, 3, 0, "2\u00B5"},
    {2e-3, 3, 0, "2m"},
    {2e3, 3, 0, "2K"},
    {2e6, 3, 0, "2M"},
    {2e9, 3, 0, "2G"},
    {2e12, 3, 0, "2T"},
    {5e-6, 0, 0, " 5.00000\u00B5"},
    // Whole mantissas, as a helper value's caption writes them.
    {-7, 2, 0, "-7.00 "},
    {2000, 0, 0, " 2.00000K"},
    {-999, 7, 5, "-999.00 "},
    {-3e-3, 2, 0, "-3.00m"},
    // Extreme magnitudes: "%5.3E" except in modes 5 and 6 ("%.15G").
    {1e15, 0, 0, "1.000E+15"},
    {-2.5e20, 3, 0, "-2.500E+20"},
    {1e-13, 4, 0, "1.000E-13"},
    {1e15, 5, 0, "1E+15"},
    {1.25e-13, 6, 0, "1.25E-13"},
    {1e300, 2, 0, "1.000E+300"},
    {std::numeric_limits<double>::infinity(), 0, 0, "INF"},
    // Mode 7 takes its digit count; a mode outside 0-7 is mode 0.
    {3.14159265, 7, 2, " 3.1 "},
    {3.14159265, 7, 0, " 3 "},
    {3.14159265, 9, 2, " 3.14159 "},
};

class FormatModes : public ::testing::TestWithParam<FormatCase> { };

TEST_P(FormatModes, WritesTheModeTable)
{
    const FormatCase& c = GetParam();
    ZahlFormatObj format;
    RVPStr out(u"old text");
    format.FormatNumber(out, c.value, c.mode, c.digits);
    EXPECT_EQ(U8(out), c.expected) << c.value << " mode " << c.mode;
}

// The same text behind what the string held (a caption's head), which
// stays as it was.
TEST_P(FormatModes, AppendsTheModeTableBehindTheText)
{
    const FormatCase& c = GetParam();
    ZahlFormatObj format;
    RVPStr out(u"f Hi=");
    format.AppendFormattedNumber(out, c.value, c.mode, c.digits);
    EXPECT_EQ(U8(out), std::string("f Hi=") + c.expected) << c.value << " mode " << c.mode;
}

INSTANTIATE_TEST_SUITE_P(Table, FormatModes, ::testing::ValuesIn(kModeTable));

// Every way a number's text is made (whole mantissa, the cut fixed form,
// the separator put in afterwards) appends under another separator as well.
TEST(FormatNumber, AppendsWithTheFormatsDecimalSeparator)
{
    const struct {
        double value;
        int mode;
        const char* expected;
    } cases[] = {
        {2, 2, "h= 2,00 "},
        {-7.25, 2, "h=-7,25 "},
        {1234.5678, 6, "h=1,2345678E3"},
        {0, 4, "h=0,00"},
    };
    const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    for (const auto& c : cases) {
        RVPStr out(u"h=");
        german.AppendFormattedNumber(out, c.value, c.mode, 0);
        EXPECT_EQ(U8(out), c.expected) << c.value << " mode " << c.mode;
    }
}

TEST(FormatNumber, UsesTheFormatsDecimalSeparatorInEveryMode)
{
    const struct {
        double value;
        int mode;
        const char* expected;
    } cases[] = {
        {1234.5678, 0, " 1,23456K"},
        {0, 0, " 0,00000 "},
        {0, 4, "0,00"},
        {1234.5678, 6, "1,2345678E3"},
        {1.5, 4, "1,50"},
        {1e20, 0, "1,000E+20"},
        {0, 1, " 0,0"},
        {2, 2, " 2,00 "},
        {-7.25, 2, "-7,25 "},
    };
    const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    for (const auto& c : cases) {
        RVPStr out;
        german.FormatNumber(out, c.value, c.mode, 0);
        EXPECT_EQ(U8(out), c.expected) << c.value << " mode " << c.mode;
    }
    // A two-character separator replaces the single point.
    const ZahlFormatObj wide(NumListFormat(u";", u"<>", 2));
    RVPStr out;
    wide.FormatNumber(out, 1.5, 3, 0);
    EXPECT_EQ(U8(out), "1<>5");
}

TEST(FormatNumber, EmptyDecimalSeparatorKeepsThePoint)
{
    const ZahlFormatObj format{NumListFormat()};
    RVPStr out;
    format.FormatNumber(out, 1.5, 4, 0);
    EXPECT_EQ(U8(out), "1.50");
}

TEST(FormatNumber, NotANumberDoesNotHang)
{
    ZahlFormatObj format;
    for (int mode = 0; mode <= 7; ++mode) {
        RVPStr out;
        format.FormatNumber(out, std::numeric_limits<double>::quiet_NaN(), mode, 4);
        EXPECT_NE(U8(out).find_first_of("nN"), std::string::npos) << "mode " << mode;
    }
}

// Whole mantissas (helper values, axis steps) are put together without the
// cut: each must read as the fixed form cut gives it, which a mantissa a
// hair further from zero (the same six decimals, but not whole) shows.
TEST(FormatNumber, WholeMantissaAsItsFixedFormCut)
{
    const struct {
        double value;
        int mode;
        unsigned digits;
        const char16_t* separator;
        const char* expected;
    } cases[] = {
        {1, 0, 0, u".", " 1.00000 "},   {1, 7, 0, u"", " 1 "},
        {1, 7, 9, u"", " 1.000000 "},   {-5, 0, 0, u"<>", "-5<>00000 "},
        {-5, 7, 1, u"", "-5 "},         {-5, 7, 9, u",", "-5,000000 "},
        {12, 2, 0, u"<>", " 12<>0 "},   {12, 7, 2, u"", " 12 "},
        {123, 0, 0, u",", " 123,000 "}, {123, 2, 0, u"", " 123 "},
        {123, 7, 4, u"", " 123.0 "},    {0.5, 7, 4, u",", " 500,0m"},
        {2000, 2, 0, u".", " 2.00K"},   {-4.5e+07, 7, 4, u"<>", "-45<>00M"},
        {7e-09, 7, 2, u",", " 7,0n"},
    };
    for (const auto& c : cases) {
        const ZahlFormatObj format(NumListFormat(u";", c.separator, 2));
        RVPStr out;
        format.FormatNumber(out, c.value, c.mode, c.digits);
        EXPECT_EQ(U8(out), c.expected) << c.value << " mode " << c.mode << " digits " << c.digits;
    }

    for (const char16_t* separator : {u".", u",", u"", u"<>"}) {
        const ZahlFormatObj format(NumListFormat(u";", separator, 2));
        // (From 990 up a number below 1 may round to the next prefix.)
        for (int whole = -989; whole <= 989; ++whole) {
            if (whole == 0)
                continue;
            for (const double unit : {1e-12, 1e-9, 1e-3, 1.0, 1e3, 1e6, 1e12}) {
                for (const auto& [mode, digits] :
                     {std::pair{0, 0u}, {2, 0u}, {7, 0u}, {7, 1u}, {7, 2u}, {7, 3u}, {7, 4u}, {7, 7u}, {7, 9u}}) {
                    RVPStr exact;
                    RVPStr near;
                    format.FormatNumber(exact, whole * unit, mode, digits);
                    format.FormatNumber(near, (whole + std::copysign(1e-8, whole)) * unit, mode, digits);
                    ASSERT_EQ(U8(exact), U8(near)) << whole << " x " << unit << " mode " << mode << " digits " << digits
                                                   << " separator " << U8(RVPStr(separator));
                }
            }
        }
    }
}

// The small whole numbers' units are FormatNumber's text, and there are
// none for the numbers and modes FormatNumber writes otherwise.
// The short way's text itself, not only that it agrees with the long one
// (which takes the short way first).
TEST(FormatNumber, SmallWholeUnitsText)
{
    const ZahlFormatObj format(NumListFormat(u";", u".", 2));
    const struct {
        double value;
        int mode;
        unsigned digits;
        const char* text;
    } cases[] = {
        {42.0, 0, 0, " 42.0000 "},     {42.0, 2, 0, " 42.0 "},      {42.0, 7, 0, " 42 "},
        {42.0, 7, 3, " 42.0 "},        {-7.0, 7, 1, "-7 "},         {505.0, -1, 0, " 505.000 "},
        {999.0, 7, 9, " 999.000000 "}, {-100.0, 0, 0, "-100.000 "},
    };
    for (const auto& c : cases) {
        char16_t units[ZahlFormatObj::kSmallWholeUnits];
        const uint32_t n = format.SmallWholeUnits(c.value, c.mode, c.digits, units);
        RVPStr written;
        written.AppendUnits(units, n);
        EXPECT_EQ(U8(written), c.text) << c.value << " mode " << c.mode << " digits " << c.digits;
    }
}

TEST(FormatNumber, SmallWholeUnitsAreTheFormattedText)
{
    for (const char16_t* separator : {u".", u",", u"", u"<>"}) {
        const ZahlFormatObj format(NumListFormat(u";", separator, 2));
        for (const double value :
             {-999.0, -100.0, -42.0, -10.0, -1.0, 1.0, 7.0, 9.0, 10.0, 42.0, 99.0, 100.0, 505.0, 999.0}) {
            for (const auto& [mode, digits] :
                 {std::pair{0, 0u}, {2, 0u}, {7, 0u}, {7, 1u}, {7, 3u}, {7, 9u}, {-1, 0u}}) {
                char16_t units[ZahlFormatObj::kSmallWholeUnits];
                const uint32_t n = format.SmallWholeUnits(value, mode, digits, units);
                RVPStr formatted;
                format.FormatNumber(formatted, value, mode, digits);
                ASSERT_GT(n, 0u) << value << " mode " << mode;
                RVPStr written;
                written.AppendUnits(units, n);
                EXPECT_EQ(U8(written), U8(formatted)) << value << " mode " << mode << " digits " << digits;
            }
        }
        for (const double value : {0.0, 0.5, 1.5, 1000.0, -1000.0, 1e-9, std::nan("")})
            for (const int mode : {0, 2, 7})
                EXPECT_EQ(format.SmallWholeUnits(value, mode, 3, nullptr), 0u) << value << " mode " << mode;
        for (const int mode : {1, 3, 4, 5, 6})
            EXPECT_EQ(format.SmallWholeUnits(5.0, mode, 3, nullptr), 0u) << "mode " << mode;
    }
}

// The kept ends give SmallWholeUnits's units, one set of them kept through
// changes of the mode, the digits, the format (another one, or its
// separator changed in place: the same text again, a zero unit inside, more
// than 16 units) and the internal decimal point, each followed at once.
TEST(FormatNumber, KeptSmallWholeUnitsFollowEveryChange)
{
    ZahlFormatObj dot(NumListFormat(u";", u".", 2));
    ZahlFormatObj comma(NumListFormat(u";", u",", 2));
    const struct {
        ZahlFormatObj* format;
        void (*change)(ZahlFormatObj&);
        int mode;
        unsigned digits;
    } steps[] = {
        {&dot, nullptr, kNumThree, 0},
        {&dot, nullptr, kNumSix, 0},
        {&dot, nullptr, kNumDigits, 1},
        {&dot, nullptr, kNumDigits, 9},
        {&comma, nullptr, kNumDigits, 9},
        {&comma, nullptr, kNumThree, 0},
        {&dot, nullptr, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.Assign(u"<>"); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.Assign(u"<>"); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.Assign(u""); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.AppendUnits(u"a\0b", 3); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.Assign(u"12345678901234567"); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj& f) { f.m_Format.m_DecimalSeparator.Assign(u"."); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj&) { SetInternalDecimalPoint(u","); }, kNumThree, 0},
        {&dot, [](ZahlFormatObj&) { SetInternalDecimalPoint(u"."); }, kNumThree, 0},
        {&dot, nullptr, kNumEngineering, 0},
        {&dot, nullptr, kNumThree, 0},
    };
    ZahlFormatObj::SmallWholeEnds ends;
    int step = 0;
    for (const auto& s : steps) {
        if (s.change)
            s.change(*s.format);
        for (double value = -1000.5; value <= 1000.5; value += 0.5) {
            char16_t kept[ZahlFormatObj::kSmallWholeUnits];
            char16_t units[ZahlFormatObj::kSmallWholeUnits];
            const uint32_t n = s.format->KeptSmallWholeUnits(value, s.mode, s.digits, kept, ends);
            ASSERT_EQ(n, s.format->SmallWholeUnits(value, s.mode, s.digits, units)) << step << " " << value;
            ASSERT_EQ(std::u16string_view(kept, n), std::u16string_view(units, n)) << step << " " << value;
        }
        for (const double value : {std::nan(""), 1e-9, 999.9999, -0.0})
            EXPECT_EQ(s.format->KeptSmallWholeUnits(value, s.mode, s.digits, nullptr, ends), 0u) << step;
        ++step;
    }
}

// Mode 0 is the stored precision of documents: the scanner must read its
// text back to six significant places, whatever the process locale.
TEST(FormatNumber, ModeZeroAndThreeReadBack)
{
    ZahlFormatObj format;
    for (const double v : {1234.5678, -0.0025, 0.5, 123456789.0, 7e-11, 3.0, -42.125, 9.87654e11}) {
        for (const int mode : {0, 3}) {
            RVPStr out;
            format.FormatNumber(out, v, mode, 0);
            unsigned position = 0;
            int error = -1;
            const double back = format.ScanNumber(out.Buffer(), position, error);
            EXPECT_EQ(error, 0) << U8(out);
            EXPECT_EQ(position, out.Length()) << U8(out);
            EXPECT_NEAR(back, v, std::fabs(v) * 1e-5) << U8(out);
        }
    }
}

} // namespace
