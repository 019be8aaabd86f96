// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BruchRec.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "eval/MarkerObj.h"
#include "solver/SolverError.h"

#include <gmpxx.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Token strings: the solver's working form of a term. Every operand is two
// code units, its kind ('#' number, '%' label, '=' opaque operand such as a
// function call, '^' power) and a unit whose value indexes the symbol
// table; between them stand the operators "+ - * /" and round brackets. A
// summand is an optional sign and factors; every factor but the first begins
// with '*' or '/', and a sign may follow that operator directly.
//
// Index units can have any value from 1 to kMaxSymbolIndex, '+' or ')' included, so every
// scan steps over an operand as a whole and never looks at its index unit as
// an operator.

/// Symbol index of the number one (a fresh table enters "1" first).
inline constexpr char16_t kIndexOne = 1;
/// The token of the number one.
inline const std::u16string kNumberOne{u'#', kIndexOne};

/// True for the four operand kinds.
inline bool IsOperandKind(char16_t c)
{
    return c == u'#' || c == u'%' || c == u'=' || c == u'^';
}

/// True for '+' and '-'.
inline bool IsSign(char16_t c)
{
    return c == u'+' || c == u'-';
}

/// "-" when exactly one of the two signs is '-', else "+" (0 counts as '+').
inline char16_t CombineSigns(char16_t a, char16_t b)
{
    return (a == u'-') != (b == u'-') ? u'-' : u'+';
}

/// Constants are exact fractions of unbounded size, up to this many bits in
/// numerator or denominator (about 30,000 decimal digits). A constant beyond
/// it, such as 2^(10^9), cannot be written as a text anyone could use:
/// folding it sets kSolverConstantOverflow.
inline constexpr size_t kMaxConstantBits = 100000;

/// True when numerator and denominator stay within kMaxConstantBits.
bool FitsConstant(const mpq_class& value);
/// True when the integer stays within kMaxConstantBits.
bool FitsConstant(const mpz_class& value);
/// The decimal digits of an integer, "-" in front of a negative one.
std::u16string IntegerText(const mpz_class& value);
/// The digits one number of formula text may hold before (and after) its
/// decimal separator: the evaluator's scanner reads no more.
inline constexpr size_t kReadableDigits = 9;
/// An integer as formula text that the evaluator reads as the same number:
/// its digits when they are at most kReadableDigits, else its digits without
/// trailing zeros cut into runs of at most that many, each scaled by its
/// power of ten and summed in brackets (1234567891 as "(1E9+234567891)",
/// 10^400 as "1E290*1E110": no number past what a double holds); "-" in
/// front of a negative one.
std::u16string ReadableIntegerText(const mpz_class& value);
/// Formula text with every whole number of more than kReadableDigits
/// digits written as ReadableIntegerText does; labels, names, exponents and
/// decimals stay as they are. The solver's own texts keep their long digit
/// runs while it works (it reads them fastest); what it hands back to the
/// document passes through here.
std::u16string ReadableText(std::u16string_view text, std::u16string_view separator);

/// SolverTools: the symbol table, the error code, the protocol and trace
/// texts, and the readers and writers of token strings that every rewriting
/// step shares. Base of the solver object.
///
/// One object is used by one thread at a time, except for the error code:
/// RequestStop may be called from any thread, and every loop of the solver
/// ends once the code is set, so a stop request ends the work promptly.
class SolverTools : public MarkerObj {
public:
    /// Token strings and texts the solver builds are refused beyond this many
    /// code units (kSolverTooLong): multiplying out bracket products can
    /// double a term at every step.
    static constexpr size_t kMaxTokenLength = 20000;
    /// The longest text a rewrite while reading may leave (a parallel
    /// rewrite doubles its operands). Reading costs quadratic time in the
    /// length, nested powers read their parts again, and a chain of
    /// parallels reaches any bound: at a quarter of what tokens may take a
    /// read stays far below a second, where twice that took many seconds,
    /// for an equation no one could work with.
    static constexpr size_t kMaxRewrittenLength = kMaxTokenLength / 4;
    /// Highest symbol index a token can carry.
    /// Exact constants of long eliminations fill far more than the 255
    /// entries of one byte: an index unit uses twelve bits (surrogate
    /// values never occur), and the table's linear search stays cheap.
    static constexpr int kMaxSymbolIndex = 4095;

    /// format: the document's number format, copied, so that a worker thread
    /// never reads the document's. trace and protocol stay with the caller;
    /// null means that text is not written.
    SolverTools(const NumListFormat& format, RVPStr* trace, RVPStr* protocol);
    virtual ~SolverTools() = default;
    SolverTools(const SolverTools&) = delete;
    SolverTools& operator=(const SolverTools&) = delete;

    /// Appends text and "\r\n" to the protocol, when there is one.
    virtual void AddProtocolLine(std::u16string_view text);
    /// Appends the tag, a blank and the whole seconds since the previous tag
    /// (0 for the first) to the trace, when there is one.
    virtual void AddTraceTag(std::u16string_view tag);

    int ErrorCode() const { return m_errorCode.load(std::memory_order_relaxed); }
    bool Failed() const { return ErrorCode() != kSolverOk; }
    /// Sets the code unless one is set already (the first failure is kept).
    void SetError(int code);
    /// Clears the code; only the start of a new solve and the retry after
    /// kSolverNoSquareResult do this.
    void ClearError() { m_errorCode.store(kSolverOk, std::memory_order_relaxed); }
    /// Thread-safe: sets kSolverStopped unless another code is set.
    void RequestStop() { SetError(kSolverStopped); }
    /// The next trace tag counts its seconds from 0 again.
    void ResetTraceClock() { m_previousTagTime = 0; }

    /// The index of the entry equal to text; a new entry when there is none.
    /// The empty text finds the placeholder 0. False with kSolverMemory when
    /// the table is full.
    bool FindOrAddSymbol(std::u16string_view text, int& index);
    /// The token (kind and index unit) of the symbol text, or empty on failure.
    std::u16string SymbolToken(char16_t kind, std::u16string_view text);
    /// The text of entry index; empty for 0 and for indices not in the table.
    const std::u16string& Symbol(int index) const;
    /// The text an operand token refers to (its second unit's low byte).
    const std::u16string& SymbolOf(std::u16string_view operand) const;
    int SymbolCount() const { return static_cast<int>(m_symbols.size()); }
    /// Empties the table, then enters the placeholder and "1".
    void ResetSymbols();

    /// Reads the summand at pos (sign apart: '+', '-' or 0) and moves pos
    /// behind it. Returns whether it holds brackets; false at the end.
    /// Unbalanced brackets set kSolverParenthesis.
    bool NextSummand(std::u16string_view tokens, std::u16string& summand, size_t& pos, char16_t& sign);
    /// Reads the factor at pos of a summand with its operator ('*' put in
    /// front of a first factor) and a sign after it, and moves pos behind it.
    /// Returns the summand's length.
    size_t NextFactor(std::u16string_view summand, std::u16string& factor, size_t& pos);
    /// Brings one (optionally signed) summand into the expected form: leading
    /// divisions move behind the first multiplied factor (or get the number
    /// one in front), no leading '*', a sign of a moved factor joins the
    /// summand's sign.
    void NormaliseSummand(std::u16string& summand);
    /// Appends summands of three-unit factors: each sign, then its factors,
    /// the first without '*' (the number one in front of a leading '/').
    static void JoinFactors(std::u16string& out, std::u16string_view factors);
    /// Writes the token string as formula text. The text lives in this
    /// object's output buffer until the next call.
    const std::u16string& TokensToText(std::u16string_view tokens);
    /// Sorts the lines of text (each ending after "\n", the last one may
    /// not), dropping duplicates.
    static void SortLines(RVPStr& text);
    /// Appends text after sign; a sign of text's own is combined with it.
    static void AppendWithSign(std::u16string& out, char16_t sign, std::u16string_view text);
    /// True when the tokens, less a leading sign, are one summand; sign gets
    /// the first summand's sign.
    bool IsSingleSummand(std::u16string_view tokens, char16_t& sign);
    /// Makes a factor of an expression: "*" in front of a single unsigned
    /// summand, otherwise "*(" ... ")".
    void AsFactor(std::u16string& tokens);

    /// A computed number as text the number scanner reads back completely:
    /// up to nine significant digits, the format's decimal separator, an
    /// exponent ("1.5E12") beyond nine integral or fractional digits. A value
    /// that is not finite has no text: kSolverConstantOverflow and empty.
    std::u16string FormatConstant(double value);
    /// Reads number entry index as a fraction. complete: the whole entry was
    /// read. False when the scanner fails.
    bool ReadNumberSymbol(int index, BruchRec& out, bool* complete = nullptr) const;
    /// Reads number entry index as the exact fraction it writes: "3.5" is
    /// 7/2, "1E-3" is 1/1000, "1 1/2" is 3/2; a number with a unit suffix
    /// reads as the decimal its value prints as. complete: the whole entry
    /// was read. False when the entry is no number or leaves kMaxConstantBits.
    bool ReadExactNumber(int index, mpq_class& out, bool* complete = nullptr) const;
    /// The same value without a copy: it stays valid while the entry does;
    /// null when the entry is no exact number.
    const mpq_class* ExactNumber(int index) const;
    /// The exact value of number entry index: ExactNumber's, or, for an
    /// entry read only in part (a unit suffix), ReadExactNumber's kept in
    /// scratch. Null when the entry has no value.
    const mpq_class* NumberValue(int index, std::optional<mpq_class>& scratch) const;
    /// Reads an exact number of the forms above from text at pos and moves
    /// pos behind it; without a unit suffix only. False when none stands there.
    bool ScanExactNumber(std::u16string_view text, size_t& pos, mpq_class& out) const;
    /// Sets kSolverTooLong and returns false when text is too long.
    bool CheckLength(std::u16string_view text);

    const ZahlFormatObj& NumberFormat() const { return m_format; }
    RVPStr* Trace() const { return m_trace; }
    RVPStr* Protocol() const { return m_protocol; }

protected:
    RVPStr* m_trace;
    RVPStr* m_protocol;
    /// Calendar seconds of the last trace tag; 0 before the first.
    int64_t m_previousTagTime = 0;
    std::atomic<int> m_errorCode{kSolverOk};
    /// Entry 0 is the placeholder; entry 1 is "1" after ResetSymbols.
    std::vector<std::u16string> m_symbols;
    ZahlFormatObj m_format;

private:
    /// One per object: two solvers on two threads never share it.
    std::u16string m_output;
    /// The exact values read so far, by symbol index, with the text each was
    /// read from (entries change when the table is reset or restored).
    /// A deque: growing it keeps the values handed out in place.
    mutable std::deque<std::pair<std::u16string, mpq_class>> m_exactValues;
    /// Every number text read so far with its value: a reset table enters
    /// the same numbers again, and they are not scanned twice.
    mutable std::unordered_map<std::u16string, mpq_class> m_exactByText;
};
