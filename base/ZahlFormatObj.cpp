// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/ZahlFormatObj.h"

#include "base/CharClass.h"
#include "base/StoredFormScan.h"
#include "base/UnitBlocks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

// Every number is formatted with std::to_chars, which writes as printf does
// in the "C" locale, so the text never depends on LC_NUMERIC.

namespace {

constexpr char16_t kPlaceholder = 1;

// Engineering exponents -12 to 12 in steps of 3, then 1e15 as the bound.
constexpr double kPow10[] = {1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15};
constexpr int kUnitIndex = 4;
constexpr char16_t kPrefixLetters[] = {u'p', u'n', u'\u00B5', u'm', u' ', u'K', u'M', u'G', u'T'};

// The zero forms repeat digits - 1 zeros; no sane caller asks for more.
constexpr unsigned kMaxZeroDigits = 64;

std::u16string Widen(std::string_view text)
{
    // Room for the sign, prefix or unit letter the callers add.
    std::u16string wide;
    wide.reserve(text.size() + 2);
    for (const char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

// printf("%.<precision><f|E|G>") in the "C" locale.
std::u16string Print(double value, std::chars_format form, int precision, bool upper)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, form, precision);
    if (upper) {
        for (char* c = buffer; c != result.ptr; ++c) {
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
        }
    }
    return Widen(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::u16string PrintInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

bool EndsWith(const std::u16string& text, std::u16string_view tail)
{
    return !tail.empty() && text.size() >= tail.size() &&
        std::u16string_view(text).substr(text.size() - tail.size()) == tail;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    if (from.empty() || from == to)
        return;
    size_t at = text.find(from);
    if (at == std::u16string::npos)
        return;
    // One pass into a new text: replacing in place would move the tail once
    // per occurrence.
    std::u16string result;
    result.reserve(text.size());
    size_t done = 0;
    for (; at != std::u16string::npos; at = text.find(from, done)) {
        result.append(text, done, at - done);
        result += to;
        done = at + from.size();
    }
    result.append(text, done, std::u16string::npos);
    text = std::move(result);
}

// Modes 0, 2, 5 and 7: the length of text cut behind the first position at
// which `digits` digits have been read and the decimal point has been
// passed, so the integer part is never cut; a point left at the end goes.
size_t CutLength(std::u16string_view text, unsigned digits, std::u16string_view point)
{
    unsigned count = 0;
    bool passed = false;
    size_t i = 0;
    size_t length = text.size();
    while (i < text.size()) {
        if (!point.empty() && text.substr(i, point.size()) == point) {
            passed = true;
            i += point.size();
        } else {
            if (IsAsciiDigit(text[i]))
                ++count;
            ++i;
        }
        if (passed && count >= digits) {
            length = i;
            break;
        }
    }
    if (!point.empty() && length >= point.size() && text.substr(length - point.size(), point.size()) == point)
        length -= point.size();
    return length;
}

// The number's text into out: in place of its text, or after it. Both stop
// at a zero unit (a separator may hold one) as Assign does.
void PutNumber(RVPStr& out, bool append, const char16_t* text, size_t count)
{
    if (append)
        out.Append(text, static_cast<uint32_t>(count));
    else
        out.Assign(text, static_cast<uint32_t>(count));
}

// Modes 0, 2 and 7 of a whole mantissa, as the fixed form with six zeros
// cut by CutLength under the point "." and with separator for it: a blank
// or the sign, the digits and, when they are fewer than `digits`, the
// separator (the point when empty) and zeros up to `digits`, at most six;
// then the prefix. Into built (kWholeMantissaUnits), their count; 0 for a
// separator of more than 16 units. (Inline: a caption's number is mostly
// these few units.)
constexpr size_t kWholeMantissaUnits = 1 + 20 + 16 + 6 + 1;
static_assert(kWholeMantissaUnits <= ZahlFormatObj::kSmallWholeUnits);
// Behind the digits (n units with the sign, count of them digits): the
// separator and zeros up to `digits`, at most kFixedZeros, where the digits
// are fewer, then the prefix; the count of all units.
constexpr size_t kFixedZeros = 6;
[[gnu::always_inline]] inline size_t AppendMantissaEnd(char16_t* built, size_t n, size_t count, unsigned digits,
                                                       char16_t prefix, std::u16string_view separator)
{
    if (digits > count) {
        // Unit by unit: a block copy of a bounded size becomes a string
        // instruction, slow to start for the one unit a separator mostly is.
        for (const char16_t unit : separator)
            built[n++] = unit;
        const size_t zeros = std::min<size_t>(digits - count, kFixedZeros);
        std::fill_n(built + n, zeros, u'0');
        n += zeros;
    }
    built[n++] = prefix;
    return n;
}

[[gnu::always_inline]] inline size_t WholeMantissaUnits(char16_t* built, int64_t whole, unsigned digits,
                                                        char16_t prefix, std::u16string_view separator)
{
    if (separator.empty())
        separator = u".";
    if (separator.size() > 16)
        return 0;
    // The digits from the last, then in their order behind the sign.
    char16_t reversed[20];
    size_t count = 0;
    uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
    do {
        reversed[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t n = 0;
    built[n++] = whole < 0 ? u'-' : u' ';
    while (count > 0)
        built[n++] = reversed[--count];
    return AppendMantissaEnd(built, n, n - 1, digits, prefix, separator);
}

// WholeMantissaUnits of a whole of one to three digits (1 to 999 and their
// negatives) with the blank prefix: the digits written in their places,
// without the loops (a caption's helper value is mostly such a number).
[[gnu::always_inline]] inline size_t SmallMantissaUnits(char16_t* built, int whole, unsigned digits,
                                                        std::u16string_view separator)
{
    if (separator.empty())
        separator = u".";
    if (separator.size() > 16)
        return 0;
    const size_t count = ZahlFormatObj::SmallWholeDigits(built, whole);
    return AppendMantissaEnd(built, count + 1, count, digits, u' ', separator);
}

// Modes 3 and 4: "%5.5f" trimmed from the end to at most seven digit and
// point characters, then trailing zeros and a trailing point; mode 4 keeps
// at least four such characters (three significant places).
void TrimShortForm(std::u16string& text, bool keepThreePlaces, std::u16string_view point)
{
    size_t integerEnd = 0;
    unsigned count = 0;
    while (integerEnd < text.size() &&
           (IsAsciiDigit(text[integerEnd]) || text[integerEnd] == u'-' || text[integerEnd] == u'+' ||
            text[integerEnd] == u' ')) {
        if (IsAsciiDigit(text[integerEnd]))
            ++count;
        ++integerEnd;
    }
    count += static_cast<unsigned>(text.size() - integerEnd);
    while (text.size() > integerEnd) {
        const bool pointAtEnd = EndsWith(text, point);
        if (keepThreePlaces && count <= 4 && !pointAtEnd)
            break;
        if (count > 7 || text.back() == u'0') {
            text.pop_back();
            --count;
        } else if (pointAtEnd) {
            text.resize(text.size() - point.size());
            count -= static_cast<unsigned>(point.size());
        } else {
            break;
        }
    }
}

bool StartsWithAt(const char16_t* text, unsigned position, std::u16string_view what)
{
    if (what.empty())
        return false;
    for (size_t i = 0; i < what.size(); ++i) {
        if (text[position + i] != what[i])
            return false; // also stops at the terminator, which no separator holds
    }
    return true;
}

void SkipBlanks(const char16_t* text, unsigned& position)
{
    while (text[position] == u' ')
        ++position;
}

double PowerOfTen(unsigned exponent)
{
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent < sizeof kExact / sizeof kExact[0])
        return kExact[exponent];
    return std::pow(10.0, static_cast<double>(exponent));
}

// A unit suffix letter and its factor; 0 when the character is none.
double SuffixFactor(char16_t c)
{
    switch (c) {
    case u'%':
    case u'c':
        return 0.01;
    case u'd':
        return 0.1;
    case u'm':
        return 0.001;
    case u'u':
    case u'\u00B5':
        return 1e-6;
    case u'n':
        return 1e-9;
    case u'p':
        return 1e-12;
    case u'K':
    case u'k':
        return 1000.0;
    case u'M':
        return 1e6;
    case u'G':
        return 1e9;
    case u'T':
        return 1e12;
    case u'\u00B0':
        return 0.017453292519943295; // degrees to radians
    default:
        return 0.0;
    }
}

// Free pieces of a formula text run up to the next "[" or double quote; the
// protected part that this character opens ends at its own closer ("]" for
// "[", the next double quote for a quote), or at the end of the text.
// convert(text, from, to, result) appends what a free piece becomes; the
// protected parts are appended as they are.
template <typename ConvertPiece>
void ConvertFreePieces(std::u16string_view text, std::u16string& result, ConvertPiece convert)
{
    result.clear();
    result.reserve(text.size() + 16);
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find_first_of(u"[\"", at);
        if (open == std::u16string_view::npos)
            open = text.size();
        convert(text, at, open, result);
        if (open == text.size())
            break;
        const char16_t closer = text[open] == u'[' ? u']' : u'"';
        size_t close = text.find(closer, open + 1);
        close = close == std::u16string_view::npos ? text.size() : close + 1;
        result.append(text.substr(open, close - open));
        at = close;
    }
}

// Where a conversion writes its result before it goes back into the text:
// the room is kept from one text to the next, so converting the lines of a
// whole document does not allocate once per line.
std::u16string& ConversionBuffer()
{
    thread_local std::u16string buffer;
    return buffer;
}

std::u16string& PieceBuffer()
{
    thread_local std::u16string buffer;
    return buffer;
}

// The converted text is in place: the buffer gives back the room of a text
// far longer than a formula line.
void KeepOnlyLineRoom(std::u16string& buffer)
{
    constexpr size_t kLineRoom = 1 << 14;
    if (buffer.capacity() > kLineRoom)
        std::u16string().swap(buffer);
}

bool HoldsAny(std::u16string_view text, std::u16string_view characters)
{
    return text.find_first_of(characters) != std::u16string_view::npos;
}

// A separator that holds the placeholder or a NUL takes part in the
// replacements in ways a look at single characters cannot foresee.
bool PlainSeparator(std::u16string_view separator)
{
    return !HoldsAny(separator, std::u16string_view(u"\0\1", 2));
}

bool DigitBefore(std::u16string_view text, size_t index)
{
    return index > 0 && IsAsciiDigit(text[index - 1]);
}

bool DigitAt(std::u16string_view text, size_t index)
{
    return index < text.size() && IsAsciiDigit(text[index]);
}

// The few characters that could make a conversion change a text, looked up
// by a table for ASCII: the look runs over every line of a document.
class ChangingCharacters {
public:
    ChangingCharacters() { Add(u'\0'); }
    void Add(char16_t c)
    {
        if (c < 128)
            m_ascii[c / 64] |= uint64_t(1) << (c % 64);
        else if (m_otherCount < std::size(m_other))
            m_other[m_otherCount++] = c;
        else
            m_all = true;
    }
    void AddAll() { m_all = true; }
    /// Adds every character of other.
    void AddFrom(const ChangingCharacters& other)
    {
        m_ascii[0] |= other.m_ascii[0];
        m_ascii[1] |= other.m_ascii[1];
        for (size_t i = 0; i < other.m_otherCount; ++i)
            Add(other.m_other[i]);
        m_all = m_all || other.m_all;
    }
    bool AnyIn(std::u16string_view text) const
    {
        if (m_all)
            return true;
        for (const char16_t c : text) {
            if (c < 128) {
                if (m_ascii[c / 64] & (uint64_t(1) << (c % 64)))
                    return true;
            } else if (std::find(m_other, m_other + m_otherCount, c) != m_other + m_otherCount) {
                return true;
            }
        }
        return false;
    }

private:
    uint64_t m_ascii[2] = {0, 0};
    char16_t m_other[4] = {};
    size_t m_otherCount = 0;
    bool m_all = false;
};

// What could make InternalToDisplay change a text.
ChangingCharacters DisplayChanging(const NumListFormat& format)
{
    const std::u16string_view list = format.m_ListSeparator.View();
    const std::u16string_view decimal = format.m_DecimalSeparator.View();
    ChangingCharacters changing;
    if (list != decimal && !list.empty() && !decimal.empty()) {
        changing.Add(kPlaceholder);
        if (list != u",")
            changing.Add(u',');
        if (decimal != u".")
            changing.Add(u'.');
    }
    if (format.m_LeadingZeroMode == 0)
        changing.Add(u'.');
    return changing;
}

// What could make DisplayToInternal change a text.
ChangingCharacters StoredChanging(const NumListFormat& format)
{
    const std::u16string_view list = format.m_ListSeparator.View();
    const std::u16string_view decimal = format.m_DecimalSeparator.View();
    const bool swap = list != decimal && !list.empty() && !decimal.empty();
    ChangingCharacters changing;
    if (!PlainSeparator(list) || !PlainSeparator(decimal)) {
        changing.AddAll(); // converted in any case
        return changing;
    }
    if (swap) {
        changing.Add(kPlaceholder);
        if (list != u",")
            changing.Add(list[0]);
        if (decimal != u".")
            changing.Add(decimal[0]);
    }
    if (format.m_LeadingZeroMode == 1) {
        changing.Add(u'.');
        if (swap)
            changing.Add(decimal[0]);
    }
    return changing;
}

} // namespace

void SetInternalDecimalPoint(const char16_t* text)
{
    InternalDecimalPoint.Assign(text);
}

ZahlFormatObj::ZahlFormatObj()
    : m_Format(DefaultNumListFormat)
{
}

ZahlFormatObj::ZahlFormatObj(const NumListFormat& format)
    : m_Format(format)
{
}

ZahlFormatObj::ZahlFormatObj(NumListFormat&& format)
    : m_Format(std::move(format))
{
}

// ---------------------------------------------------------------------------
// Formatting

void ZahlFormatObj::FormatNumber(RVPStr& out, double value, int mode, unsigned digits) const
{
    WriteNumber(out, false, value, mode, digits);
}

void ZahlFormatObj::AppendFormattedNumber(RVPStr& out, double value, int mode, unsigned digits) const
{
    WriteNumber(out, true, value, mode, digits);
}

uint32_t ZahlFormatObj::SmallWholeUnits(double value, int mode, unsigned digits, char16_t* units) const
{
    if (mode < kNumSix || mode > kNumDigits || mode == kNumSix)
        digits = 6;
    else if (mode == kNumThree)
        digits = 3;
    else if (mode != kNumDigits)
        return 0;
    // Below 1000 the mantissa is the value itself, with the blank prefix.
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1.0 && magnitude < 1000.0))
        return 0;
    const int whole = static_cast<int>(value);
    if (whole != value)
        return 0;
    // A separator with a zero unit cuts the number where it is put into a
    // string: FormatNumber's way.
    const std::u16string_view separator = m_Format.m_DecimalSeparator.View();
    if (InternalDecimalPoint.Length() != 1 || InternalDecimalPoint.Buffer()[0] != u'.' ||
        separator.find(u'\0') != std::u16string_view::npos)
        return 0;
    return static_cast<uint32_t>(SmallMantissaUnits(units, whole, digits, separator));
}

namespace {

// What follows the digits depends on their count only: written behind 1, 10
// and 100 as SmallWholeUnits writes them, in blocks of kEndBlock units.
constexpr uint32_t kEndBlock = ZahlFormatObj::kSmallWholeEndBlock;
// The sign, three digits and the blocks of the longest end (a separator of
// 16 units, the zeros and the prefix) fit the units.
constexpr uint32_t kLongestEnd = 16 + kFixedZeros + 1;
static_assert(1 + 3 + (kLongestEnd + kEndBlock - 1) / kEndBlock * kEndBlock <= ZahlFormatObj::kSmallWholeUnits);

} // namespace

void ZahlFormatObj::MakeSmallWholeEnds(int mode, unsigned digits, SmallWholeEnds& ends) const
{
    ends.mode = mode;
    ends.digits = digits;
    ends.separatorVersion = m_Format.m_DecimalSeparator.Version();
    ends.pointVersion = InternalDecimalPoint.Version();
    ends.usable = true;
    for (uint32_t count = 1; count <= 3 && ends.usable; ++count) {
        char16_t built[ZahlFormatObj::kSmallWholeUnits];
        const uint32_t n = SmallWholeUnits(count == 1 ? 1.0 : count == 2 ? 10.0 : 100.0, mode, digits, built);
        ends.usable = n != 0;
        ends.lengths[count - 1] = n != 0 ? n - count - 1 : 0;
        std::copy_n(built + count + 1, ends.lengths[count - 1], ends.units[count - 1]);
    }
}

void ZahlFormatObj::WriteNumber(RVPStr& out, bool append, double value, int mode, unsigned digits) const
{
    if (mode < kNumSix || mode > kNumDigits)
        mode = kNumSix;
    // The most common numbers (helper values, steps, captions) at once.
    char16_t small[kSmallWholeUnits];
    if (const uint32_t n = SmallWholeUnits(value, mode, digits, small)) {
        PutNumber(out, append, small, n);
        return;
    }
    if (mode == kNumSix)
        digits = 6;
    else if (mode == kNumThree)
        digits = 3;
    else if (mode == kNumFifteen)
        digits = 15;

    // Read only before out is written.
    const std::u16string_view point = InternalDecimalPoint.View();
    const double magnitude = std::fabs(value);
    std::u16string text;

    if (value == 0.0) {
        switch (mode) {
        case kNumSix:
        case kNumThree:
        case kNumDigits:
            text = u" 0";
            if (digits > 1) {
                text += point;
                text.append(std::min(digits, kMaxZeroDigits) - 1, u'0');
            }
            text += u' ';
            break;
        case kNumShort:
            text = u"0";
            break;
        case kNumShortThree:
            text.assign(u"0").append(point).append(u"00");
            break;
        default:
            text.assign(u" 0").append(point).append(u"0");
            break;
        }
    } else if (magnitude >= 1e15 || magnitude < 1e-12) {
        // Infinity lands here too; NaN falls through to the mantissa forms.
        if (mode == kNumFifteen || mode == kNumEngineering15)
            text = Print(value, std::chars_format::general, 15, true);
        else
            text = Print(value, std::chars_format::scientific, 3, true);
    } else {
        int index = kUnitIndex;
        if (magnitude >= 1.0) {
            while (index < 8 && magnitude >= kPow10[index + 1])
                ++index;
        } else {
            while (index > 0 && magnitude < 0.99 * kPow10[index])
                --index;
        }
        const int exponent = (index - kUnitIndex) * 3;
        const double mantissa = value / kPow10[index];
        const char16_t prefix = kPrefixLetters[index];

        switch (mode) {
        case kNumEngineering:
        case kNumEngineering15:
            text = Print(mantissa, std::chars_format::general, mode == kNumEngineering ? 4 : 15, true);
            if (exponent != 0)
                text += u"E" + PrintInt(exponent);
            break;
        case kNumShort:
        case kNumShortThree:
            text = Print(mantissa, std::chars_format::fixed, 5, false);
            TrimShortForm(text, mode == kNumShortThree, point);
            if (prefix != u' ')
                text += prefix;
            break;
        default: // kNumSix, kNumThree, kNumFifteen, kNumDigits
            if (mode != kNumFifteen) {
                // The short mantissa forms (captions, readouts, tables) are
                // put together in place, without a string on the heap.
                const bool whole = mantissa == std::trunc(mantissa) && std::fabs(mantissa) < 1e9;
                // A whole mantissa (helper values, axis steps) needs no cut.
                if (whole && point == u".") {
                    char16_t built[kWholeMantissaUnits];
                    const size_t n = WholeMantissaUnits(built, static_cast<int64_t>(mantissa), digits, prefix,
                                                        m_Format.m_DecimalSeparator.View());
                    if (n != 0) {
                        PutNumber(out, append, built, n);
                        return;
                    }
                }
                char chars[64];
                std::to_chars_result printed;
                if (whole) {
                    // Its digits and six zeros, as the fixed form writes them.
                    printed = std::to_chars(chars, chars + sizeof chars - 7, static_cast<int64_t>(mantissa));
                    if (printed.ec == std::errc()) {
                        std::memcpy(printed.ptr, ".000000", 7);
                        printed.ptr += 7;
                    }
                } else {
                    printed = std::to_chars(chars, chars + sizeof chars, mantissa, std::chars_format::fixed, 6);
                }
                if (printed.ec == std::errc()) {
                    char16_t built[sizeof chars + 2];
                    size_t n = 0;
                    if (printed.ptr == chars || chars[0] != '-')
                        built[n++] = u' ';
                    for (const char* c = chars; c != printed.ptr; ++c)
                        built[n++] = static_cast<char16_t>(static_cast<unsigned char>(*c));
                    n = CutLength(std::u16string_view(built, n), digits, point);
                    built[n++] = prefix;
                    const std::u16string_view number(built, n);
                    const std::u16string_view separator = m_Format.m_DecimalSeparator.View();
                    if (separator.empty() || separator == point || number.find(point) == std::u16string_view::npos) {
                        PutNumber(out, append, built, n);
                        return;
                    }
                    text.assign(number);
                    break;
                }
            }
            text = mode == kNumFifteen ? Print(mantissa, std::chars_format::general, 15, true)
                                       : Print(mantissa, std::chars_format::fixed, 6, false);
            if (text.empty() || text[0] != u'-')
                text.insert(text.begin(), u' ');
            text.resize(CutLength(text, digits, point));
            text += prefix;
            break;
        }
    }

    // An empty separator would glue integer and fraction digits together.
    if (!m_Format.m_DecimalSeparator.IsEmpty())
        ReplaceAll(text, point, m_Format.m_DecimalSeparator.View());
    PutNumber(out, append, text.data(), text.size());
}

// ---------------------------------------------------------------------------
// Scanning

unsigned ZahlFormatObj::ScanDigits(const char16_t* text, unsigned& position, int& error) const
{
    unsigned value = 0;
    unsigned count = 0;
    if (!text)
        return 0;
    while (IsAsciiDigit(text[position])) {
        if (count == 9) {
            error = kEvalValueInvalid;
            break;
        }
        value = value * 10 + static_cast<unsigned>(text[position] - u'0');
        ++count;
        ++position;
    }
    return value;
}

double ZahlFormatObj::ScanDecimal(const char16_t* text, unsigned& position, int& error) const
{
    error = 0;
    if (!text) {
        error = kEvalValueInvalid;
        return 0.0;
    }
    while (text[position] == u' ' || (text[position] == u'+' && text[position + 1] != 0))
        ++position;
    bool negative = false;
    if (text[position] == u'-') {
        negative = true;
        ++position;
    }

    const std::u16string_view separator = m_Format.m_DecimalSeparator.View();
    const unsigned integerStart = position;
    double value = ScanDigits(text, position, error);
    if (error)
        return 0.0;
    const unsigned integerEnd = position;
    if (integerEnd == integerStart && !StartsWithAt(text, position, separator)) {
        error = kEvalValueInvalid;
        return 0.0;
    }

    // Significant digits before the point, for the exponent bound.
    unsigned leadingZeros = 0;
    while (integerStart + leadingZeros < integerEnd && text[integerStart + leadingZeros] == u'0')
        ++leadingZeros;
    int significant = static_cast<int>(integerEnd - integerStart - leadingZeros);

    if (StartsWithAt(text, position, separator)) {
        position += static_cast<unsigned>(separator.size());
        const unsigned fractionStart = position;
        const unsigned fraction = ScanDigits(text, position, error);
        if (error)
            return 0.0;
        const unsigned fractionDigits = position - fractionStart;
        value += static_cast<double>(fraction) / PowerOfTen(fractionDigits);
        if (significant == 0) {
            unsigned zeros = 0;
            while (zeros < fractionDigits && text[fractionStart + zeros] == u'0')
                ++zeros;
            significant -= static_cast<int>(zeros);
        }
    }

    if (negative)
        value = -value;
    if (m_SuffixBlank && text[position] == u' ')
        ++position;

    const char16_t c = text[position];
    if (c == u'e' || c == u'E') {
        ++position;
        if (text[position] == u' ' || (text[position] == u'+' && text[position + 1] != 0))
            ++position;
        bool negativeExponent = false;
        if (text[position] == u'-') {
            negativeExponent = true;
            ++position;
        }
        const unsigned exponentStart = position;
        const unsigned exponent = ScanDigits(text, position, error);
        if (error)
            return 0.0;
        if (position == exponentStart) {
            error = kEvalValueInvalid;
            return 0.0;
        }
        const long long signedExponent = negativeExponent ? -static_cast<long long>(exponent) : exponent;
        if (std::llabs(significant + signedExponent) >= 300) {
            error = kEvalOverflow;
            return value;
        }
        // Dividing by an exact power of ten rounds once, where multiplying
        // by an inexact 10^-k would round twice.
        if (negativeExponent)
            value /= PowerOfTen(exponent);
        else
            value *= PowerOfTen(exponent);
    } else if (c == u' ') {
        ++position; // a blank ends the number
    } else if (const double factor = SuffixFactor(c); factor != 0.0) {
        ++position;
        value *= factor;
    }

    // The unit word: "A/m", or letters and blanks ("5 V", "5mA").
    if (text[position]) {
        const char16_t* at = text + position;
        if ((at[0] == u'A' || at[0] == u'a') && at[1] == u'/' && (at[2] == u'm' || at[2] == u'M')) {
            position += 3;
        } else {
            while (IsAsciiLetter(text[position]) || text[position] == u' ')
                ++position;
        }
    }
    return value;
}

bool ZahlFormatObj::ScanFraction(const char16_t* text, unsigned& position, int& error, BruchRec& out) const
{
    out = BruchRec();
    const double first = ScanDecimal(text, position, error);
    if (error)
        return false;
    out.m_Value = first;

    const unsigned afterFirst = position;
    const std::u16string_view separator = m_Format.m_DecimalSeparator.View();
    SkipBlanks(text, position);
    if (!IsAsciiDigit(text[position]) && !StartsWithAt(text, position, separator)) {
        position = afterFirst;
        return true;
    }

    const double second = ScanDecimal(text, position, error);
    SkipBlanks(text, position);
    if (error || (text[position] != u'/' && text[position] != u'\\')) {
        position = afterFirst; // a failed second number keeps its error code
        return true;
    }
    ++position;
    SkipBlanks(text, position);

    const double denominator = ScanDecimal(text, position, error);
    if (error || denominator == 0.0) {
        error = kEvalValueInvalid;
        position = afterFirst;
        return false;
    }
    if (first > 0.0)
        out.m_Value = first * denominator + second;
    else if (first < 0.0)
        out.m_Value = first * denominator - second;
    else
        out.m_Value = second;
    out.m_Denominator = denominator;
    out.m_IsFraction = true;
    return true;
}

double ZahlFormatObj::ScanNumber(const char16_t* text, unsigned& position, int& error) const
{
    BruchRec fraction;
    if (!ScanFraction(text, position, error, fraction))
        return 0.0;
    if (fraction.m_Denominator != 1.0)
        return fraction.m_Value / fraction.m_Denominator;
    return fraction.m_Value;
}

double ZahlFormatObj::ToDouble(const char16_t* text) const
{
    unsigned position = 0;
    int error = 0;
    const double value = ScanNumber(text, position, error);
    return error == kEvalOverflow ? 0.0 : value;
}

namespace {

// Runs one of the unsigned-position scanners for an int position.
template <typename Scan>
auto WithUnsignedPosition(int& position, int& error, Scan scan) -> decltype(scan(std::declval<unsigned&>()))
{
    using Result = decltype(scan(std::declval<unsigned&>()));
    if (position < 0) {
        error = kEvalValueInvalid;
        return Result();
    }
    unsigned at = static_cast<unsigned>(position);
    const Result result = scan(at);
    position = static_cast<int>(at);
    return result;
}

} // namespace

double ZahlFormatObj::ScanNumber(const char16_t* text, int& position, int& error) const
{
    return WithUnsignedPosition(position, error, [&](unsigned& at) { return ScanNumber(text, at, error); });
}

bool ZahlFormatObj::ScanFraction(const char16_t* text, int& position, int& error, BruchRec& out) const
{
    return WithUnsignedPosition(position, error, [&](unsigned& at) { return ScanFraction(text, at, error, out); });
}

double ZahlFormatObj::ScanDecimal(const char16_t* text, int& position, int& error) const
{
    return WithUnsignedPosition(position, error, [&](unsigned& at) { return ScanDecimal(text, at, error); });
}

unsigned ZahlFormatObj::ScanDigits(const char16_t* text, int& position, int& error) const
{
    return WithUnsignedPosition(position, error, [&](unsigned& at) { return ScanDigits(text, at, error); });
}

bool ZahlFormatObj::CombineFractions(const BruchRec& a, const BruchRec& b, BruchRec& out, char16_t operation) const
{
    BruchRec result;
    if (operation == u'*') {
        result.m_Value = a.m_Value * b.m_Value;
        result.m_Denominator = a.m_Denominator * std::fabs(b.m_Denominator);
    } else {
        result.m_Value = a.m_Value * b.m_Denominator;
        result.m_Denominator = a.m_Denominator * std::fabs(b.m_Value);
    }
    ReduceFraction(result);
    out = result;
    return true;
}

// ---------------------------------------------------------------------------
// Stored and display form of formula texts

// Both conversions first look for the characters that could change the
// text: a text without any (a line without numbers, or every line when the
// format is the stored one) is left as it is, with no copy made. A NUL unit
// inside the text counts as such a character: writing a converted text back
// ends it there.

bool ZahlFormatObj::DisplayCouldChange(const RVPStr& text) const
{
    if (text.At(0) < 33)
        return false;
    return DisplayChanging(m_Format).AnyIn(text.View());
}

bool ZahlFormatObj::EitherCouldChange(const RVPStr& text) const
{
    if (text.At(0) < 33)
        return false;
    ChangingCharacters changing = StoredChanging(m_Format);
    changing.AddFrom(DisplayChanging(m_Format));
    return changing.AnyIn(text.View());
}

int ZahlFormatObj::InternalToDisplay(RVPStr& text) const
{
    if (text.At(0) < 33)
        return 0;
    const std::u16string_view list = m_Format.m_ListSeparator.View();
    const std::u16string_view decimal = m_Format.m_DecimalSeparator.View();
    // Empty separators would delete every point and comma.
    const bool swap = list != decimal && !list.empty() && !decimal.empty();
    const bool dropZero = m_Format.m_LeadingZeroMode == 0;

    if (!DisplayCouldChange(text))
        return static_cast<int>(text.Length());
    const std::u16string_view whole = text.View();

    // The three replacements of the swap ("," to the placeholder, "." to the
    // decimal separator, the placeholder to the list separator) in one pass:
    // a placeholder inside the inserted decimal separator becomes the list
    // separator as well.
    std::u16string shownDecimal(decimal);
    if (swap)
        ReplaceAll(shownDecimal, std::u16string_view(&kPlaceholder, 1), list);
    std::u16string& converted = ConversionBuffer();
    ConvertFreePieces(whole, converted, [&](std::u16string_view all, size_t from, size_t to, std::u16string& out) {
        for (size_t i = from; i < to; ++i) {
            const char16_t c = all[i];
            if (dropZero && c == u'0' && i + 1 < to && all[i + 1] == u'.' && !DigitBefore(all, i) &&
                DigitAt(all, i + 2))
                continue;
            if (swap && (c == u',' || c == kPlaceholder))
                out += list;
            else if (swap && c == u'.')
                out += shownDecimal;
            else
                out += c;
        }
    });
    text.Assign(converted.data(), static_cast<uint32_t>(converted.size()));
    KeepOnlyLineRoom(converted);
    return static_cast<int>(text.Length());
}

void ZahlFormatObj::DisplayToInternal(RVPStr& text) const
{
    if (text.At(0) < 33)
        return;
    const std::u16string_view list = m_Format.m_ListSeparator.View();
    const std::u16string_view decimal = m_Format.m_DecimalSeparator.View();
    const bool swap = list != decimal && !list.empty() && !decimal.empty();
    const bool addZero = m_Format.m_LeadingZeroMode == 1;
    const bool plain = PlainSeparator(list) && PlainSeparator(decimal);

    const std::u16string_view whole = text.View();
    if (plain && !StoredChanging(m_Format).AnyIn(whole))
        return;
    // With separators of one character each the swap is one pass.
    const bool single = plain && list.size() == 1 && decimal.size() == 1;

    std::u16string& converted = ConversionBuffer();
    ConvertFreePieces(whole, converted, [&](std::u16string_view all, size_t from, size_t to, std::u16string& out) {
        std::u16string& piece = PieceBuffer();
        piece.assign(all.substr(from, to - from));
        if (swap && single) {
            for (char16_t& c : piece) {
                if (c == list[0] || c == kPlaceholder)
                    c = u',';
                else if (c == decimal[0])
                    c = u'.';
            }
        } else if (swap) {
            ReplaceAll(piece, list, std::u16string_view(&kPlaceholder, 1));
            ReplaceAll(piece, decimal, u".");
            ReplaceAll(piece, std::u16string_view(&kPlaceholder, 1), u",");
        }
        if (!addZero) {
            out += piece;
            return;
        }
        // The character before the piece (a closing "]" or quote) is no
        // digit, so looking only inside the piece is enough.
        for (size_t i = 0; i < piece.size(); ++i) {
            if (piece[i] == u'.' && !DigitBefore(piece, i) && DigitAt(piece, i + 1))
                out += u'0';
            out += piece[i];
        }
    });
    text.Assign(converted.data(), static_cast<uint32_t>(converted.size()));
    KeepOnlyLineRoom(converted);
    KeepOnlyLineRoom(PieceBuffer());
}

StoredFormScan::StoredFormScan(const ZahlFormatObj& format)
{
    const std::u16string_view list = format.m_Format.m_ListSeparator.View();
    const std::u16string_view decimal = format.m_Format.m_DecimalSeparator.View();
    const int16_t zeroMode = format.m_Format.m_LeadingZeroMode;
    m_swap = list != decimal && !list.empty() && !decimal.empty();
    m_singleSwaps = PlainSeparator(list) && PlainSeparator(decimal) && zeroMode != 0 && zeroMode != 1 &&
        (!m_swap || (list.size() == 1 && decimal.size() == 1));
    if (m_swap) {
        m_list = list[0];
        m_decimal = decimal[0];
    }
    // At most eight units are marked: the NUL, the openers of labels and
    // comments, the placeholder, the two separators and the comma and point
    // they swap with; beyond ASCII only the separators themselves change.
    std::array<char16_t, 8> units{};
    size_t marked = 0;
    const auto mark = [&](char16_t c) {
        if (marked < units.size())
            units[marked] = c;
        ++marked;
    };
    for (char16_t c = 0; c < m_ascii.size(); ++c) {
        m_ascii[c] = c == u'[' || c == u'"' ? kOpens : SwapAction(c);
        if (m_ascii[c] != kKeep)
            mark(c);
    }
    if (m_list >= 128 && SwapAction(m_list) != kKeep)
        mark(m_list);
    if (m_decimal >= 128 && m_decimal != m_list && SwapAction(m_decimal) != kKeep)
        mark(m_decimal);
    if (marked > units.size())
        m_singleSwaps = false; // not to be: then every text is converted for real
    std::fill(units.begin() + static_cast<std::ptrdiff_t>(std::min(marked, units.size())), units.end(), units[0]);
    m_marked = unitblocks::MarkUnits(units);
    m_few = marked <= 4;
    m_onlyControls =
        std::all_of(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(std::min(marked, units.size())),
                    [&](char16_t c) { return c < 0x20 || (c < 128 && m_ascii[c] == kOpens); });
    m_fewMarked = unitblocks::MarkUnits<4>({units[0], units[1], units[2], units[3]});
    m_labelEnd = unitblocks::MarkUnits<2>({u']', 0});
    m_commentEnd = unitblocks::MarkUnits<2>({u'"', 0});
}

StoredFormScan::Action StoredFormScan::SwapAction(char16_t c) const
{
    if (c == 0)
        return kNotKept; // a converted text would end there
    if (!m_swap)
        return kKeep;
    // The single swaps of DisplayToInternal, then those of InternalToDisplay.
    const char16_t stored = c == m_list || c == kPlaceholder ? u',' : c == m_decimal ? u'.' : c;
    const char16_t back = stored == u',' || stored == kPlaceholder ? m_list : stored == u'.' ? m_decimal : stored;
    if (back != c)
        return kNotKept;
    return stored == c ? kKeep : stored == u',' ? kToComma : kToPoint;
}

std::optional<std::u16string_view> StoredFormScan::KeptTextStoredForm(std::u16string_view text,
                                                                      std::u16string& room) const
{
    if (!m_singleSwaps)
        return std::nullopt;
    constexpr auto npos = std::u16string_view::npos;
    if (text.empty() || text[0] < 33) { // a text line: neither way touches it
        if (text.find(u'\0') != npos)
            return std::nullopt;
        return text;
    }
    if (m_onlyControls &&
        unitblocks::FindFirst(text, 0, unitblocks::ControlIn, [](char16_t c) { return c < 0x20; }) == text.size())
        return text;
    return m_few ? Scan(text, room, m_fewMarked) : Scan(text, room, m_marked);
}

template <std::size_t N>
std::optional<std::u16string_view> StoredFormScan::Scan(std::u16string_view text, std::u16string& room,
                                                        const unitblocks::MarkedUnits<N>& markedUnits) const
{
    // From one marked unit to the next. The stored form has the text's
    // length: once a unit changes, the text is copied into room and changed
    // there unit by unit.
    bool copied = false;
    const auto marked = [&](const char16_t* units) { return unitblocks::MarkedIn(units, markedUnits); };
    const auto unitMarked = [this](char16_t c) { return ActionOf(c) != kKeep; };
    unitblocks::BlockSearch search(text, marked, unitMarked);
    for (size_t i = search.Next(0); i < text.size(); i = search.Next(i)) {
        const Action action = ActionOf(text[i]);
        switch (action) {
        case kKeep:
            ++i;
            break;
        case kOpens: {
            const char16_t closer = text[i] == u'[' ? u']' : u'"';
            const unitblocks::MarkedUnits<2>& ends = closer == u']' ? m_labelEnd : m_commentEnd;
            const size_t close = unitblocks::FindFirst(
                text, i + 1, [&](const char16_t* units) { return unitblocks::MarkedIn(units, ends); },
                [&](char16_t c) { return c == closer || c == 0; });
            if (close < text.size() && text[close] == 0)
                return std::nullopt;
            i = close < text.size() ? close + 1 : close;
            break;
        }
        case kNotKept:
            return std::nullopt;
        case kToComma:
        case kToPoint:
            if (!copied) {
                room.assign(text);
                copied = true;
            }
            room[i] = action == kToComma ? u',' : u'.';
            ++i;
            break;
        }
    }
    return copied ? std::u16string_view(room) : text;
}
