// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <thread>

using solvertest::Narrow;
using solvertest::Read;
using solvertest::Readable;

namespace {

// Checks the solver's token layer, from reading formula text to walking, rewriting and writing
// back tokens, along with the symbol table, number formatting and error codes. The fixture gives
// each test its own SolverObj without trace or protocol text. Most cases turn text into tokens
// with Read, run one operation and compare the result through Readable, which looks operands up in
// that solver's symbol table. Tokens therefore mean something only together with the table they
// were read into, and a second Read in a test passes false where earlier entries are to stay.
class SolverToolsTest : public ::testing::Test {
protected:
    SolverObj solver{DefaultNumListFormat, nullptr, nullptr};
    std::u16string R(std::u16string_view tokens) const { return Readable(solver, tokens); }
};

} // namespace

TEST_F(SolverToolsTest, SummandsAndFactors)
{
    // A signed factor's sign stays inside the summand; the next summand
    // starts at the "+" that follows an operand.
    const std::u16string tokens = Read(solver, u"-[a]*-[b]+[c]/([d]+[e])*2");
    // The scan position is carried from call to call, so it starts at 0 and is left alone in
    // between. The end shows as an empty summand, not in the return value: the first call returns
    // false although it delivers a summand.
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    EXPECT_FALSE(solver.NextSummand(tokens, summand, pos, sign));
    EXPECT_EQ(R(summand), u"%[a]*-%[b]");
    EXPECT_EQ(sign, u'-');
    EXPECT_TRUE(solver.NextSummand(tokens, summand, pos, sign));
    EXPECT_EQ(R(summand), u"%[c]/(%[d]+%[e])*#2");
    EXPECT_EQ(sign, u'+');
    EXPECT_FALSE(solver.NextSummand(tokens, summand, pos, sign));
    EXPECT_TRUE(summand.empty());

    std::u16string factor;
    size_t at = 0;
    const std::u16string first = Read(solver, u"[a]*-[b]/([d]+[e])", false);
    std::u16string seen;
    // Each factor comes with its operator in front, and the first one gets an implied "*". The
    // loop ends only because every call moves the position on.
    while (at < first.size()) {
        solver.NextFactor(first, factor, at);
        seen += R(factor) + u" ";
    }
    EXPECT_EQ(seen, u"*%[a] *-%[b] /(%[d]+%[e]) ");
    EXPECT_FALSE(solver.Failed());
}

// Index units that equal operator characters are never taken for them.
TEST_F(SolverToolsTest, IndexUnitsAreNotOperators)
{
    std::u16string tokens;
    for (int i = 2; i < 60; ++i) {
        // Each i gives another letter pair, for example i = 28 gives [vCB], so no label shares an
        // entry with an earlier one. With 58 entries the indices pass 47, the code of "/", and so
        // meet the codes of the brackets and operators from 40 on.
        std::u16string label = u"[v" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
            static_cast<char16_t>(u'A' + i / 26) + u"]";
        tokens += (i > 2 ? u"*" : u"") + label;
    }
    tokens = Read(solver, tokens + u"+[z]");
    size_t pos = 0;
    std::u16string summand;
    char16_t sign = 0;
    solver.NextSummand(tokens, summand, pos, sign);
    // 58 operands of two units each, kind and index, plus the 57 "*" between them make 173 units.
    // A scan that took an index for an operator would stop short of that.
    EXPECT_EQ(summand.size(), 58u * 2 + 57);
    solver.NextSummand(tokens, summand, pos, sign);
    EXPECT_EQ(R(summand), u"%[z]");
    EXPECT_EQ(pos, tokens.size());
}

TEST_F(SolverToolsTest, NormaliseSummand)
{
    struct Case {
        const char16_t* text;
        const char16_t* normal;
    };
    const Case cases[] = {
        {u"-1/[a]*[b]", u"-%[b]/%[a]"}, // written as -/a*b: the multiplier moves first
        {u"+1/[b]", u"+#1/%[b]"},        {u"[a]*[b]", u"%[a]*%[b]"}, {u"-1/[a]/[b]*[c]/[d]", u"-%[c]/%[d]/%[a]/%[b]"},
        {u"-1/[a]*-[b]", u"+%[b]/%[a]"}, // the moved factor's sign joins the summand's
    };
    for (const Case& c : cases) {
        std::u16string tokens = Read(solver, c.text);
        // Drop the number one in front to get the leading division.
        if (tokens.size() > 3 && tokens[1] == u'#' && tokens[2] == kIndexOne)
            tokens.erase(1, 2);
        // The part from the first multiplier on moves in front of the leading divisions: -/a/b*c/d
        // becomes -c/d/a/b. Without a multiplier the number one is put back, so +/b becomes +1/b.
        solver.NormaliseSummand(tokens);
        EXPECT_EQ(R(tokens), c.normal) << Narrow(c.text);
    }
}

TEST_F(SolverToolsTest, SymbolTable)
{
    solver.ResetSymbols();
    int a = 0;
    int b = 0;
    EXPECT_TRUE(solver.FindOrAddSymbol(u"[a]", a));
    EXPECT_TRUE(solver.FindOrAddSymbol(u"[a]", b));
    EXPECT_EQ(a, b);
    // Adding [a] twice made one entry, and two others stand beside it. The lookups below find the
    // empty text at 0 and the number 1 at kIndexOne.
    EXPECT_EQ(solver.SymbolCount(), 3);
    EXPECT_TRUE(solver.FindOrAddSymbol(u"", b));
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(solver.FindOrAddSymbol(u"1", b));
    EXPECT_EQ(b, kIndexOne);

    // The last entry a token can name: one more fails instead of aliasing
    // another entry.
    int index = 0;
    // Starts at the current count, so the last pass fills exactly kMaxSymbolIndex. The character
    // taken from i keeps the labels distinct; a repeated one would return its old entry and leave
    // the table short.
    for (int i = solver.SymbolCount(); i <= SolverTools::kMaxSymbolIndex; ++i)
        ASSERT_TRUE(solver.FindOrAddSymbol(u"[s" + std::u16string(1, static_cast<char16_t>(0x100 + i)) + u"]", index));
    EXPECT_EQ(index, SolverTools::kMaxSymbolIndex);
    EXPECT_FALSE(solver.FindOrAddSymbol(u"[one more]", index));
    EXPECT_EQ(solver.ErrorCode(), kSolverMemory);
}

TEST_F(SolverToolsTest, TokensToText)
{
    // Both division signs come back as "\", and the mixed number 3 1/2 becomes one bracketed
    // fraction: 3 * 2 + 1 = 7 over 2.
    EXPECT_EQ(solver.TokensToText(Read(solver, u"[a]\\[b]/SIN([x])+3 1/2*-2")), u"[a]\\[b]\\SIN([x])+(7\\2)*-2");
    EXPECT_EQ(solver.TokensToText(u""), u"");
}

TEST_F(SolverToolsTest, TextHelpers)
{
    // Sorting also drops the repeated line, and every line that stays keeps its line end.
    RVPStr lines(u"B\r\nA\r\nB\r\n");
    SolverTools::SortLines(lines);
    EXPECT_EQ(lines, u"A\r\nB\r\n");

    struct Case {
        char16_t sign;
        const char16_t* text;
        const char16_t* out;
    };
    // A minus flips a sign the text already has and is written before a text without one. A plus
    // leaves "-x" alone, and sign 0 appends the text unchanged.
    const Case cases[] = {
        {u'-', u"-x", u"+x"}, {u'+', u"-x", u"-x"}, {u'-', u"x", u"-x"}, {0, u"x", u"x"}, {0, u"-x", u"-x"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        SolverTools::AppendWithSign(out, c.sign, c.text);
        EXPECT_EQ(out, c.out) << Narrow(c.text);
    }

    // A plain product only trades its leading "+" for "*". A negative term or a sum is bracketed,
    // since otherwise the multiplication would reach only the first summand.
    std::u16string single = Read(solver, u"+[a]*[b]");
    solver.AsFactor(single);
    EXPECT_EQ(R(single), u"*%[a]*%[b]");
    std::u16string negative = Read(solver, u"-[a]", false);
    solver.AsFactor(negative);
    EXPECT_EQ(R(negative), u"*(-%[a])");
    std::u16string sum = Read(solver, u"[a]+[b]", false);
    solver.AsFactor(sum);
    EXPECT_EQ(R(sum), u"*(%[a]+%[b])");
}

// Computed numbers keep nine significant digits and are read back whole.
TEST_F(SolverToolsTest, FormatConstant)
{
    struct Case {
        double value;
        const char16_t* text;
    };
    const Case cases[] = {
        {617283.5, u"617283.5"},
        {1.0 / 3.0, u"0.333333333"},
        {-2.0, u"-2"},
        {1234567891.0, u"1.23456789E9"},
        {0.000123456789, u"1.23456789E-4"},
        {1e16, u"1E16"},
        {0.0, u"0"},
        {2.5e-7, u"2.5E-7"},
    };
    for (const Case& c : cases) {
        const std::u16string text = solver.FormatConstant(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        int pos = 0;
        int error = 0;
        // The scanner moves pos past what it has read. Comparing pos with the text length shows
        // that nothing, such as an exponent, was left over.
        const double back = solver.NumberFormat().ScanNumber(text.c_str(), pos, error);
        EXPECT_EQ(error, 0) << c.value;
        EXPECT_EQ(pos, static_cast<int>(text.size())) << c.value;
        // The tolerance is relative because digits after the ninth are lost: 1234567891 comes back
        // as 1234567890. For 0 it is zero, so that value must return exactly.
        EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-8) << c.value;
    }
    SolverObj german(NumListFormat(u";", u",", 2), nullptr, nullptr);
    EXPECT_EQ(german.FormatConstant(2.25), u"2,25");
    // A value that is not finite has no text: no constant "0" is written.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        // A new solver for each value, because an error code stays once set: the code left by the
        // first value would satisfy the check for the next ones.
        SolverObj failing(DefaultNumListFormat, nullptr, nullptr);
        EXPECT_EQ(failing.FormatConstant(bad), u"") << bad;
        EXPECT_EQ(failing.ErrorCode(), kSolverConstantOverflow) << bad;
    }
}

TEST(SolverToolsTrace, TagsAndProtocol)
{
    RVPStr trace;
    RVPStr protocol;
    // The solver writes through these pointers, so both texts are declared before it and outlive
    // it.
    SolverObj solver(DefaultNumListFormat, &trace, &protocol);
    solver.AddTraceTag(u" ABC");
    EXPECT_EQ(trace, u" ABC 0"); // the first tag counts from nothing
    solver.AddProtocolLine(u"rule");
    EXPECT_EQ(protocol, u"rule\r\n");

    SolverObj quiet(DefaultNumListFormat, nullptr, nullptr);
    quiet.AddTraceTag(u" ABC"); // no texts: nothing to write, nothing fails
    quiet.AddProtocolLine(u"rule");
    EXPECT_FALSE(quiet.Failed());
}

TEST(SolverToolsStop, StopFromAnotherThreadKeepsFirstCode)
{
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    // Joining first makes sure the stop has been recorded before the code is read.
    std::thread([&] { solver.RequestStop(); }).join();
    EXPECT_EQ(solver.ErrorCode(), kSolverStopped);
    solver.SetError(kSolverSyntax);
    EXPECT_EQ(solver.ErrorCode(), kSolverStopped);
    // A stopped reader does nothing more.
    std::u16string text = u"[a]+[b]";
    // With an error already set the reader returns at once, so the text is still plain text and
    // not tokens.
    solver.TextToTokens(text, true);
    EXPECT_EQ(text, u"[a]+[b]");
}

TEST(SolverToolsReader, AChainOfParallelsIsRefusedAsTooLongInsteadOfGrowingWithoutEnd)
{
    // Every rewrite of A|B doubles its operands: this text would take
    // minutes to read out.
    SolverObj solver(DefaultNumListFormat, nullptr, nullptr);
    // Twelve bars in a row: doubling at each one means a factor of 2^12 = 4096.
    std::u16string text = u"0[R]0[R]|1|[R2]|1|1|[R2]|1|[R2]|1|1|[R2]|1|1";
    solver.TextToTokens(text, true);
    EXPECT_EQ(solver.ErrorCode(), kSolverTooLong);
}

TEST(SolverTools, ReadableTextCutsOnlyLongWholeNumbers)
{
    // Longer numbers are split into groups of nine digits from the right: 1234567891 becomes
    // 1E9+234567891. The sum is bracketed so that a division before it applies to the whole
    // number. Trailing zeros go into an exponent instead.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"123456789*[x]", u"123456789*[x]"}, // nine digits the evaluator reads
        {u"1234567890*[x]", u"123456789E1*[x]"},
        {u"[x]\\10000000000000000000001", u"[x]\\(1E22+1)"},
        {u"[a1234567890]+ATAN2(1234567891)", u"[a1234567890]+ATAN2((1E9+234567891))"},
        {u"1E1234567890", u"1E1234567890"}, // an exponent is left to the scanner
        {u"0.1234567891+1", u"0.1234567891+1"}, // so are the decimals of a number
        {u"[x]+0888888888888", u"[x]+(888E9+888888888)"}, // a leading zero is no octal number
    };
    // Keep these cases ASCII: Narrow turns every other character into "?", so two different texts
    // could compare equal.
    for (const auto& [text, readable] : cases)
        EXPECT_EQ(Narrow(ReadableText(text, u".")), Narrow(readable)) << Narrow(text);
}
