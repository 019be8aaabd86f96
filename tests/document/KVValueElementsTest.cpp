// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVValueElements.h"

#include "base/EvalCode.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlValues.h"
#include "base/NumListFormat.h"
#include "base/ZahlFormatObj.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// What the stored form's scanner makes of text, as ScanStoredNumber promises.
double ScannedByTheFormat(const char16_t* text, bool blankBeforeSuffix)
{
    // A new format for each call keeps the blank setting of one text from reaching the next.
    ZahlFormatObj format(DefaultNumListFormat);
    format.m_SuffixBlank = blankBeforeSuffix ? 1 : 0;
    // Where the scan stops is not looked at: a text such as "12a" counts as whatever value the
    // scan returns, even with characters left over.
    unsigned position = 0;
    // Set before the call, so that the comparison below never reads an undefined code.
    int error = kEvalNone;
    const double value = format.ScanNumber(text, position, error);
    // Overflow and results that are not finite become a positive zero. "-1e999" lies beyond the
    // range of a double, so if the scan reports overflow or gives an infinity, the expected value
    // is 0.0 and not -0.0, which matters because the test compares bits. Any other error code
    // leaves the scanned value as it is.
    return error == kEvalOverflow || !std::isfinite(value) ? 0.0 : value;
}

} // namespace

// Whole numbers (with a point and zeros, blanks around) take a shorter way
// than other texts: every text near that form reads as the scanner reads
// it, to the bit (the sign of a zero too).
TEST(KVValueElementsTest, StoredNumbersReadAsTheScannerReadsThem)
{
    // The texts crowd around the places where a short way for whole numbers could go astray: nine
    // digits against ten, nine zeros after the point against ten, and 4294967296, which is 2 to
    // the 32nd and would read as 0 if cut to 32 bits. "12345678901234567890" is too large for a
    // signed 64-bit integer, and a double can only hold it rounded. A new special case in
    // ScanStoredNumber needs its neighbours added here.
    const char16_t* const texts[] = {u"0",
                                     u"-0",
                                     u"7",
                                     u"-10",
                                     u"25",
                                     u"120",
                                     u"000",
                                     u"-007",
                                     u"999999999",
                                     u"-999999999",
                                     u"1000000000",
                                     u"-1000000000",
                                     u"4294967296",
                                     u"12345678901234567890",
                                     u"",
                                     u"-",
                                     u"--5",
                                     u"+5",
                                     u" 5",
                                     u"5 ",
                                     u"- 5",
                                     u"5-",
                                     u"1.5",
                                     u"-0.0",
                                     u"1e3",
                                     u"-2E-2",
                                     u"5k",
                                     u"5 k",
                                     u"3/4",
                                     u"1 1/2",
                                     u"-1 1/2",
                                     u"1/0",
                                     u"12a",
                                     u"12 V",
                                     u"1e999",
                                     u"-1e999",
                                     u"0x10",
                                     u" 1.00000 ",
                                     u" 10.0000 ",
                                     u"-10.0000 ",
                                     u"  0.00000  ",
                                     u" -0.000",
                                     u"1.",
                                     u"1.000000000",
                                     u"1.0000000000",
                                     u"1.05",
                                     u" 1.50000 ",
                                     u"\t1",
                                     u"1.0\t",
                                     u" 1.0 k",
                                     u" 1.0 V",
                                     u"1.0.0",
                                     u". 5",
                                     u" .0",
                                     u"\u0665",
                                     u"1\u00B5"};
    // Both settings run over every text, since pairs such as "5k" and "5 k" differ only in the
    // blank before the suffix.
    for (const char16_t* text : texts)
        for (const bool blank : {false, true}) {
            // The expected value comes from the scanner and is not written out, so the test pins
            // agreement between the two ways, and a new text needs no number beside it.
            const double expected = ScannedByTheFormat(text, blank);
            const double got = ScanStoredNumber(text, blank);
            // Comparing with == would take 0.0 and -0.0 as equal; their bits differ in the sign,
            // so a lost minus in "-0" or "-0.0" shows up here.
            EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected))
                << std::string(text, text + std::char_traits<char16_t>::length(text)) << " blank " << blank << ": "
                << got << " where the scanner reads " << expected;
        }
    // Null stands outside the list because the list's failure message measures the length of its
    // text. This comparison is by value, so it would accept a zero of either sign.
    EXPECT_EQ(ScanStoredNumber(nullptr, false), 0.0);
}

// The writer keeps the texts of the numbers it wrote last: every number is
// still written as the default format writes it, whichever numbers came
// before (the same ones again, others in between), and as the internal
// decimal point stands when it is written.
TEST(KVValueElementsTest, WrittenNumbersAreTheFormatsTexts)
{
    // The order matters. 1.0, 10.0 and 0.0 come back after other numbers, and -0.0 follows 0.0
    // directly: the two compare equal, so texts kept under the value alone could be mixed up. NaN
    // is not even equal to itself, so a search by value never finds it again.
    const double values[] = {1.0,
                             10.0,
                             0.0,
                             -0.0,
                             1.0,
                             999.0,
                             1000.0,
                             -5.0,
                             0.5,
                             10.0,
                             123456789.0,
                             1e20,
                             -1e-20,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             2.5e-7,
                             0.0,
                             1.0,
                             -999.0,
                             42.0};
    const ZahlFormatObj format(DefaultNumListFormat);
    // The decimal point is shared state that outlives the test, so it is kept here and put back at
    // the end.
    const RVPStr point = InternalDecimalPoint;
    // "." comes first and last, so the final pass would expose texts kept from the "," or the
    // empty point. The failure message shows only the length of the point, which is 1 for both "."
    // and ",".
    for (const char16_t* pointText : {u".", u",", u"", u"."}) {
        SetInternalDecimalPoint(pointText);
        // Twice over, each number next to different ones: a number kept
        // from the round before, or from the point before, is checked too.
        for (int round = 0; round < 2; ++round) {
            // A new parent for each round means its children are exactly the numbers written in
            // that round, in writing order.
            KVXmlNode parent(KVXML_ELEMENT_NODE, u"P");
            std::vector<RVPStr> expected;
            for (const double value : values) {
                // Each call has to add a child, for repeated values too: 20 values must give 20
                // children.
                WriteNumberIfChanged(u"N", value, &parent, nullptr);
                RVPStr text;
                // Formatted right after the write, under the same decimal point, so the two texts
                // can be compared directly.
                format.FormatNumber(text, value, 0, 6);
                expected.push_back(text);
            }
            // Declared outside the loop because the count is checked once more after it.
            size_t i = 0;
            for (const KVXmlNode* child = parent.GetChildren(); child; child = child->GetNext(), ++i) {
                // Stops before a surplus child would index past the end of both expected and
                // values.
                ASSERT_LT(i, expected.size());
                EXPECT_EQ(XmlValueText(*child).View(), expected[i].View())
                    << "value " << values[i] << ", point of " << std::char_traits<char16_t>::length(pointText)
                    << " units";
            }
            // Catches missing children; with none at all the loop above would not run and would
            // report nothing.
            EXPECT_EQ(i, expected.size());
        }
    }
    SetInternalDecimalPoint(point.Buffer());
}
