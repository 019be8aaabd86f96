// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BruchRec.h"
#include "base/EvalCode.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"

#include <cmath>
#include <cstring>

/// The decimal point that the number formatting below produces. The text
/// written by FormatNumber is searched for it and it is replaced by the
/// format's decimal separator. Formatting here never depends on the process
/// locale, so it stays "."; the application confirms it once at start.
inline RVPStr InternalDecimalPoint{u"."};

/// Replaces the text of InternalDecimalPoint.
void SetInternalDecimalPoint(const char16_t* text);

/// ZahlFormatObj ("Zahl": number). Writes and reads numbers with one number
/// format, and converts whole formula texts between the stored separators
/// ("," list, "." decimal) and the format's. The evaluator, the diagram
/// drawing objects, the graph lists and the spreadsheet export derive from it.
///
/// Scanning never throws: it reports through an evaluation code (EvalCode.h):
/// kEvalNone on success, kEvalOverflow when an exponent is too large,
/// kEvalValueInvalid when the text is no valid number (or a fraction has the
/// denominator 0). Positions count UTF-16 units from 0
/// and must lie inside the NUL-terminated text.
/// The modes of ZahlFormatObj::FormatNumber, stored as their numbers.
enum NumberFormatMode : int {
    kNumSix = 0, // six significant digits, cut, sign column, prefix letter
    kNumEngineering = 1, // "%.4G" of the mantissa, "E" and the engineering exponent
    kNumThree = 2, // as kNumSix with three digits
    kNumShort = 3, // at most seven digit and point characters, trimmed
    kNumShortThree = 4, // as kNumShort, keeping at least three significant places
    kNumFifteen = 5, // as kNumSix with fifteen digits
    kNumEngineering15 = 6, // as kNumEngineering with "%.15G"
    kNumDigits = 7, // as kNumSix with the given digit count
};

class ZahlFormatObj {
public:
    /// Copies DefaultNumListFormat.
    ZahlFormatObj();
    explicit ZahlFormatObj(const NumListFormat& format);
    /// Takes the separators of a format made for it, without copying them.
    explicit ZahlFormatObj(NumListFormat&& format);
    virtual ~ZahlFormatObj() = default;

    /// Replaces out with the text of value in one of eight modes:
    ///   0  six significant digits, cut (not rounded), sign column, prefix letter
    ///   1  "%.4G" of the mantissa, then "E" and the engineering exponent
    ///   2  as 0 with three digits
    ///   3  at most seven digit and point characters, trailing zeros trimmed,
    ///      prefix letter unless blank
    ///   4  as 3, keeping at least three significant places
    ///   5  as 0 with fifteen digits ("%.15G")
    ///   6  as 1 with "%.15G"
    ///   7  as 0 with the given digit count
    /// The prefix letters are "p n µ m (blank) K M G T" for 1e-12 to 1e12;
    /// magnitudes from 1e15 up and below 1e-12 are written in exponent form.
    /// digits is used by mode 7 only. A mode outside 0-7 is taken as mode 0.
    /// Never fails.
    void FormatNumber(RVPStr& out, double value, int mode, unsigned digits) const;
    /// Appends to out what FormatNumber would replace it with (a caption's
    /// number written straight behind the caption's head).
    void AppendFormattedNumber(RVPStr& out, double value, int mode, unsigned digits) const;
    /// The most units SmallWholeUnits writes.
    static constexpr size_t kSmallWholeUnits = 48;
    /// What FormatNumber writes for a whole value of magnitude 1 to 999 in
    /// modes 0, 2 and 7 (helper values, a caption's number), into units,
    /// and their count; 0, for FormatNumber to find the form, for any other
    /// value or mode.
    uint32_t SmallWholeUnits(double value, int mode, unsigned digits, char16_t* units) const;
    /// What SmallWholeUnits writes behind the digits of a whole value of one,
    /// two and three digits in one mode, and the versions of the separators
    /// it was written under (made by KeptSmallWholeUnits).
    struct SmallWholeEnds {
        int mode = -1;
        unsigned digits = 0;
        uint64_t separatorVersion = 0;
        uint64_t pointVersion = 0;
        bool usable = false; // else SmallWholeUnits writes no value in the mode
        uint32_t lengths[3] = {};
        char16_t units[3][kSmallWholeUnits] = {}; // read in blocks past the lengths
    };
    /// SmallWholeUnits, the units behind the digits taken from ends, which
    /// are made anew where the mode, the digits or a separator (the format's
    /// decimal separator, InternalDecimalPoint) changed since: a value table
    /// names every pass with such a number. units (kSmallWholeUnits of them)
    /// may be written beyond the count. (Inline: a value table names every
    /// pass so.)
    uint32_t KeptSmallWholeUnits(double value, int mode, unsigned digits, char16_t* units, SmallWholeEnds& ends) const
    {
        if (ends.mode != mode || ends.digits != digits ||
            ends.separatorVersion != m_Format.m_DecimalSeparator.Version() ||
            ends.pointVersion != InternalDecimalPoint.Version()) [[unlikely]]
            MakeSmallWholeEnds(mode, digits, ends);
        // The value's checks of SmallWholeUnits.
        const double magnitude = std::fabs(value);
        if (!ends.usable || !(magnitude >= 1.0 && magnitude < 1000.0))
            return 0;
        const int whole = static_cast<int>(value);
        if (whole != value)
            return 0;
        const size_t count = SmallWholeDigits(units, whole);
        const uint32_t length = ends.lengths[count - 1];
        const char16_t* end = ends.units[count - 1];
        // In blocks (mostly one) a move each, the last one past the end: units
        // beyond those written are not part of the number.
        for (uint32_t i = 0; i < length; i += kSmallWholeEndBlock)
            std::memcpy(units + count + 1 + i, end + i, kSmallWholeEndBlock * sizeof(char16_t));
        return static_cast<uint32_t>(count + 1 + length);
    }
    /// The sign (a blank or "-") and the one to three digits of whole (1 to
    /// 999 or their negatives) into units; the count of the digits.
    static size_t SmallWholeDigits(char16_t* units, int whole)
    {
        const unsigned magnitude = static_cast<unsigned>(whole < 0 ? -whole : whole);
        const size_t count = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
        units[0] = whole < 0 ? u'-' : u' ';
        units[count] = static_cast<char16_t>(u'0' + magnitude % 10);
        if (count >= 2)
            units[count - 1] = static_cast<char16_t>(u'0' + magnitude / 10 % 10);
        if (count == 3)
            units[1] = static_cast<char16_t>(u'0' + magnitude / 100);
        return count;
    }
    /// The units of an end that KeptSmallWholeUnits moves at a time.
    static constexpr uint32_t kSmallWholeEndBlock = 8;

    /// Reads one number (plain or mixed fraction "a b/c") at position and
    /// moves position behind it. On an error the result is 0 except where a
    /// second number after a complete first one failed: the first number is
    /// then returned with that number's error code.
    double ScanNumber(const char16_t* text, unsigned& position, int& error) const;
    /// ScanNumber from position 0; 0 on kEvalOverflow and when nothing was read.
    double ToDouble(const char16_t* text) const;
    /// The first step of ScanNumber, keeping numerator and denominator apart.
    /// "3/4" reads as 3 (the division is left to the caller); "1 1/2" as 3
    /// over 2 with the mixed flag. False when the first number fails or the
    /// denominator is 0 or fails (kEvalValueInvalid, position behind the first
    /// number).
    bool ScanFraction(const char16_t* text, unsigned& position, int& error, BruchRec& out) const;
    /// One signed decimal number with its exponent or unit suffix and its
    /// unit word ("5mA" reads 0.005; "5 mV" reads 5, the blank ends it).
    double ScanDecimal(const char16_t* text, unsigned& position, int& error) const;
    /// Up to nine decimal digits; a tenth digit sets kEvalValueInvalid and is left.
    /// error is not touched otherwise.
    unsigned ScanDigits(const char16_t* text, unsigned& position, int& error) const;

    /// The same scanners for callers that count positions in int. A negative
    /// position is no number (kEvalValueInvalid, position unchanged).
    double ScanNumber(const char16_t* text, int& position, int& error) const;
    bool ScanFraction(const char16_t* text, int& position, int& error, BruchRec& out) const;
    double ScanDecimal(const char16_t* text, int& position, int& error) const;
    unsigned ScanDigits(const char16_t* text, int& position, int& error) const;

    /// The format's separators as NUL-terminated texts.
    const char16_t* ListSeparator() const { return m_Format.m_ListSeparator.Buffer(); }
    const char16_t* DecimalSeparator() const { return m_Format.m_DecimalSeparator.Buffer(); }

    /// operation "*" multiplies, any other divides; the result is reduced.
    /// The divisor's sign does not reach the result (its absolute value goes
    /// into the denominator). out may be a or b. Returns true.
    bool CombineFractions(const BruchRec& a, const BruchRec& b, BruchRec& out, char16_t operation) const;

    /// Converts one formula text from the stored separators to this format's,
    /// outside labels in square brackets and comments in double quotes. A
    /// text whose first character is below code 33 (a text line) is left
    /// alone and 0 is returned; otherwise the new length.
    int InternalToDisplay(RVPStr& text) const;
    /// The reverse of InternalToDisplay.
    void DisplayToInternal(RVPStr& text) const;
    /// False when InternalToDisplay surely leaves text as it is (a text
    /// line, or no character in it that the conversion touches); true when
    /// it may change it.
    bool DisplayCouldChange(const RVPStr& text) const;
    /// False when neither DisplayToInternal nor InternalToDisplay can change
    /// text: one look for a save, which puts every line into the stored
    /// form and turns back only those it may change.
    bool EitherCouldChange(const RVPStr& text) const;

    NumListFormat m_Format;
    /// While non-zero the scanner also takes one blank between a number and
    /// its unit suffix.
    int m_SuffixBlank = 0;

private:
    /// FormatNumber into out, or appended to it.
    void WriteNumber(RVPStr& out, bool append, double value, int mode, unsigned digits) const;
    /// The ends of KeptSmallWholeUnits made anew for the mode and digits.
    [[gnu::noinline]] void MakeSmallWholeEnds(int mode, unsigned digits, SmallWholeEnds& ends) const;
};
