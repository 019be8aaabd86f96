// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/OperandReader.h"

#include "eval/FunctionTable.h"
#include "eval/TextScanners.h"
#include "tests/support/TextSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::u16string Str(const RVPStr& s)
{
    return std::u16string(s.View());
}

} // namespace

TEST(OperandReader, ReadToken)
{
    const ZahlFormatObj format;
    struct Case {
        const char16_t* text;
        int kind;
        int end;
        int index;
    };
    const Case cases[] = {
        {u"-12.5", kTokenNumber, 5, kNoFunction},  {u"[a]*2", kTokenLabel, 3, kNoFunction},
        {u"'b c'", kTokenLabel, 5, kNoFunction},   {u"(1+(2))*3", kTokenGroup, 7, kNoFunction},
        {u"(\")\")", kTokenGroup, 5, kNoFunction}, // a bracket in a comment does not count
        {u"ln(2)", kTokenName, 2, kRowLN},         {u"[open", kTokenNone, 0, kNoFunction},
        {u"(1+2", kTokenNone, 0, kNoFunction},     {u"qq", kTokenNone, 0, kNoFunction},
        {u"2X", kTokenNumber, 1, kNoFunction}, // a unit word is no part of a formula number
    };
    for (const Case& c : cases) {
        int pos = 0;
        uint8_t index = 0;
        EXPECT_EQ(ReadToken(format, c.text, pos, index), c.kind) << c.end;
        if (c.kind != kTokenNone) {
            EXPECT_EQ(pos, c.end);
        }
        EXPECT_EQ(index, c.index);
    }
}

// A number of plain digits followed by an operator or a bracket is read
// without the scanner's grammar, and so is one with a decimal separator and
// digits after it; behind a leading '+' (which the scanner steps over) the
// same text takes the scanner's way. Both must give the same value (to the
// bit), code and end, whatever follows the digits and under each separator
// and suffix-blank setting.
TEST(OperandReader, ScanFormulaNumberReadsPlainNumbersAsTheScannerDoes)
{
    const std::u16string digitRuns[] = {u"0", u"7", u"007", u"42", u"123456789", u"1234567890", u"98765432101"};
    const std::u16string fractions[] = {u"",          u"5",         u"25",        u"1",         u"000001",
                                        u"333333333", u"999999999", u"123456789", u"1234567890"};
    const std::u16string followers[] = {u"",   u")", u"(", u",", u";",      u"*",      u"/", u"\\", u"+", u"-",
                                        u"^",  u"|", u"=", u"<", u">",      u"[",      u"]", u" ",  u".", u"e",
                                        u"E3", u"k", u"X", u"%", u"\u00B5", u"\u00B0", u"#", u"'",  u"!"};
    const std::u16string tails[] = {u"", u"5", u"1/2", u" 1/2", u"X", u"2)"};
    for (const NumListFormat& numbers :
         {NumListFormat(u",", u".", 2), NumListFormat(u";", u",", 2), NumListFormat(u",", u"/", 2)}) {
        for (int suffixBlank : {0, 1}) {
            ZahlFormatObj format(numbers);
            format.m_SuffixBlank = suffixBlank;
            std::vector<std::u16string> numberRuns(std::begin(digitRuns), std::end(digitRuns));
            for (const std::u16string& digits : digitRuns)
                for (const std::u16string& fraction : fractions)
                    numberRuns.push_back(digits + std::u16string(numbers.m_DecimalSeparator.View()) + fraction);
            for (const std::u16string& digits : numberRuns) {
                for (const std::u16string& follower : followers) {
                    for (const std::u16string& tail : tails) {
                        const std::u16string text = digits + follower + tail;
                        const std::u16string signed_ = u"+" + text;
                        SCOPED_TRACE(U8(text));
                        int pos = 0;
                        int error = -1;
                        const double value = ScanFormulaNumber(format, text.c_str(), pos, error);
                        int signedPos = 0;
                        int signedError = -1;
                        const double signedValue = ScanFormulaNumber(format, signed_.c_str(), signedPos, signedError);
                        EXPECT_EQ(error, signedError);
                        EXPECT_EQ(pos + 1, signedPos);
                        if (error == 0) {
                            EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(signedValue));
                        }
                    }
                }
            }
        }
    }
}

TEST(OperandReader, ReadOperandRewrites)
{
    const ZahlFormatObj format;
    struct Case {
        const char16_t* text;
        bool removeBlanks;
        int kind;
        const char16_t* result;
    };
    const Case cases[] = {
        {u"[R1]||[R2]", false, kTokenParallel, u"(([R1]*[R2])\\([R1]+[R2]))"},
        {u"([a]*[b])^2", false, kTokenPowerList, u"([a]^2*[b]^2)"},
        {u"([a]/[b])^[n]", false, kTokenPowerList, u"([a]^[n]/[b]^[n])"},
        {u"([a]^2*[b])^3", false, kTokenPowerList, u"([a]^(2*3)*[b]^3)"},
        // Chains are right-associative, as the evaluator reads them: only a
        // bracketed power has its exponents joined.
        {u"X^[a]^[b]", false, kTokenPower, u"X^[a]^[b]"},
        {u"(X^[a])^[b]", false, kTokenPowerList, u"X^([a]*[b])"},
        {u"(X^[a]^[c])^[b]", false, kTokenPowerList, u"X^([a]^[c]*[b])"},
        {u"([a]*[b])^[c]^2", false, kTokenPowerList, u"([a]^[c]^2*[b]^[c]^2)"},
        {u"(X)^2", false, kTokenPower, u"(X)^2"},
        {u"(2*-X)^2", false, kTokenPower, u"(2*-X)^2"}, // -X^2 would be -(X^2)
        {u"X^[a]|[b]", false, kTokenPower, u"X^(([a]*[b])\\([a]+[b]))"},
        {u"(X+1)^2", false, kTokenPower, u"(X+1)^2"},
        {u"SIN(X)^2*3", false, kTokenPower, u"SIN(X)^2*3"},
        {u"SIN X", false, kTokenName, u"SIN X"},
        {u"SIN  \"c\" X+1", true, kTokenName, u"SINX+1"},
    };
    for (const Case& c : cases) {
        RVPStr text(c.text);
        int pos = 0;
        EXPECT_EQ(ReadOperand(format, text, pos, c.removeBlanks, true), c.kind) << Str(RVPStr(c.result)).size();
        EXPECT_EQ(Str(text), c.result);
    }
}

// Every operator of a chain nests the reader once: a huge chain is still read
// to its end (the exponents beyond the nesting limit are joined flat) instead
// of exhausting the stack.
TEST(OperandReader, LongPowerChain)
{
    const ZahlFormatObj format;
    for (int n : {300, 100000}) {
        std::u16string chain;
        for (int i = 0; i < n; ++i)
            chain += u"X^";
        chain += u"X";
        RVPStr text(chain.c_str());
        int pos = 0;
        EXPECT_EQ(ReadOperand(format, text, pos, false, true), kTokenPower);
        EXPECT_EQ(pos, static_cast<int>(text.Length()));
    }
}

TEST(OperandReader, CheckBrackets)
{
    struct Case {
        const char16_t* text;
        bool balanced;
    };
    const Case cases[] = {
        {u"[a[b]]", false},     {u")(", false},   {u"(1+\")\")", true},
        {u"[a]*([b]+1)", true}, {u"((1)", false}, {u"[a", false},
    };
    for (const Case& c : cases) {
        FunctionArrObj list;
        list.Current().m_expression.Assign(c.text);
        EXPECT_EQ(CheckBrackets(list), c.balanced) << Str(RVPStr(c.text)).size();
    }
}
