// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVValueElements.h"

#include "document/KVBase64Section.h"

#include "base/Base64.h"
#include "base/CharClass.h"
#include "base/EvalCode.h"
#include "base/KVXmlValues.h"
#include "base/ZahlFormatObj.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Turns single values into XML value elements and reads them back. Integer writers meet in
// AddDecimal, where the number -1 goes with a plain, unnumbered name; doubles go through a small
// cache of texts kept per thread. The IfChanged writers compare with an optional reference first
// and, when it is absent, write unconditionally. Readers for KVXmlNode and KVXmlFlatNode share
// their parsing, and integers are parsed as long long before being narrowed. TakeBase64Value and
// TakeHexValue consume the section they decode, so the bytes have to be kept from the first call.
void AddDecimal(const char16_t* name, int number, long long value, KVXmlOut parent)
{
    parent.AddDecimalValue(XmlNameUnits(name), number, value);
}

// The texts of the numbers written last, by the bits of their value: a
// document's diagrams write a few values (axis ranges 1 and 10, helper
// values 0) thousands of times. Each is kept with the version of the
// internal decimal point it was made under; the default format's own
// separators never change.
struct KeptNumberText {
    // The same capacity as KeptSmallWholeUnits works with, so that it can write straight into
    // units.
    static constexpr size_t kUnits = ZahlFormatObj::kSmallWholeUnits;
    // Compared as a bit pattern, so 0.0 and -0.0 are different keys and a NaN can match itself.
    uint64_t bits = 0;
    uint64_t pointVersion = 0;
    // Needed because a fresh slot has bits 0, which is also the pattern of 0.0; without the flag
    // it could pass for a kept, empty text.
    bool used = false;
    uint32_t length = 0;
    char16_t units[kUnits] = {};
};

// The text of value as the default format writes it (FormatNumber, mode 0,
// six digits), valid until the next call.
std::u16string_view StoredNumberText(double value)
{
    static const ZahlFormatObj defaultFormat(DefaultNumListFormat);
    // One set of slots per thread, so no lock is needed, and a returned view is disturbed only by
    // later calls on the same thread.
    thread_local KeptNumberText kept[4];
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    // The multiplication mixes the upper bits into the top two, which the shift leaves as an index
    // from 0 to 3. The low bits could not choose a slot, being zero in most small whole numbers.
    // Here 0.0, 1.0 and 10.0 fall into slots 0, 1 and 2. The shift of 62 belongs to four slots:
    // changing one means changing the other.
    KeptNumberText& slot = kept[(bits * 0x9E3779B97F4A7C15u) >> 62];
    const uint64_t pointVersion = InternalDecimalPoint.Version();
    if (slot.used && slot.bits == bits && slot.pointVersion == pointVersion)
        return std::u16string_view(slot.units, slot.length);
    // Most of them are small whole numbers: their text as the format makes
    // it, the units behind the digits kept from number to number.
    thread_local ZahlFormatObj::SmallWholeEnds ends;
    uint32_t length = defaultFormat.KeptSmallWholeUnits(value, 0, 6, slot.units, ends);
    // A length of 0 means the short way does not apply, and the full formatter makes the text.
    if (length == 0) {
        thread_local RVPStr text;
        defaultFormat.FormatNumber(text, value, 0, 6);
        if (text.Length() > KeptNumberText::kUnits) {
            // The text does not fit the slot, whose units may have been touched above, so the slot
            // is given up. The view returned points into the thread's own text, which outlives
            // this call.
            slot.used = false;
            return text.View();
        }
        std::copy_n(text.Buffer(), text.Length(), slot.units);
        length = text.Length();
    }
    // The key is set only now that units holds the matching text.
    slot.bits = bits;
    slot.pointVersion = pointVersion;
    slot.used = true;
    slot.length = length;
    return std::u16string_view(slot.units, length);
}

bool SameFont(const FontRec& a, const FontRec& b)
{
    return std::u16string_view(a.m_face.Text()) == std::u16string_view(b.m_face.Text()) && a.m_size == b.m_size &&
        a.m_style == b.m_style && a.m_colour == b.m_colour;
}

template <typename Node>
long long ReadDecimal(const Node& element)
{
    return ParseXmlDecimal(XmlValueText(element).View());
}

template <typename Node>
int32_t IntValue(const Node& element)
{
    const long long value = ReadDecimal(element);
    // Limited before the cast, which would otherwise keep just the low 32 bits: 3000000000 becomes
    // 2147483647.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int32_t>(value);
}

template <typename Node>
uint32_t UnsignedValue(const Node& element)
{
    const long long value = ReadDecimal(element);
    // Only the upper end is limited: 5000000000 becomes 4294967295.
    if (value > static_cast<long long>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<uint32_t>(value); // a negative value wraps, as in C
}

} // namespace

RVPStr NumberedName(const char16_t* prefix, int number)
{
    RVPStr name(prefix);
    name.AppendInt(number);
    return name;
}

void AddTextElement(const char16_t* name, const RVPStr& text, KVXmlOut parent)
{
    parent.AddValue(XmlNameUnits(name), -1, text.View());
}

void AddNumberedTextElement(const char16_t* prefix, int number, const RVPStr& text, KVXmlOut parent)
{
    parent.AddValue(XmlNameUnits(prefix), number, text.View());
}

void AddIntElement(const char16_t* name, int32_t value, KVXmlOut parent)
{
    AddDecimal(name, -1, value, parent);
}

void AddNumberedIntElement(const char16_t* prefix, int number, int32_t value, KVXmlOut parent)
{
    AddDecimal(prefix, number, value, parent);
}

void AddUnsignedElement(const char16_t* name, uint32_t value, KVXmlOut parent)
{
    AddDecimal(name, -1, value, parent);
}

// The value is widened without a sign, so a short of -1 passed as uint16_t is written as 65535;
// ReadShortValue turns that back into -1.
void AddUShortElement(const char16_t* name, uint16_t value, KVXmlOut parent)
{
    AddDecimal(name, -1, value, parent);
}

void WriteFontRecordElement(const char16_t* name, const FontRec& font, KVXmlOut parent)
{
    // The four values below go to element.Out(), not to parent, so that they nest inside the font
    // element.
    KVXmlElement element(parent, name);
    element.Out().AddValue(u"Font", -1, font.m_face.Text());
    AddIntElement(u"Size", font.m_size, element.Out());
    AddIntElement(u"Style", font.m_style, element.Out());
    AddUnsignedElement(u"Color", font.m_colour, element.Out());
}

void WriteTextIfChanged(const char16_t* name, const char16_t* value, KVXmlOut parent, const char16_t* reference)
{
    // A null value counts as an empty text, so with an empty reference nothing is written.
    const std::u16string_view text(value ? value : u"");
    if (reference && text == std::u16string_view(reference))
        return;
    parent.AddValue(XmlNameUnits(name), -1, text);
}

void WriteFontIfChanged(const char16_t* name, const FontRec& value, KVXmlOut parent, const FontRec* reference)
{
    // A difference in face, size, style or colour writes the whole font, not just the part that
    // changed.
    if (reference && SameFont(value, *reference))
        return;
    WriteFontRecordElement(name, value, parent);
}

void WriteIntIfChanged(const char16_t* name, int32_t value, KVXmlOut parent, const int32_t* reference)
{
    if (!reference || *reference != value)
        AddIntElement(name, value, parent);
}

void WriteUnsignedIfChanged(const char16_t* name, uint32_t value, KVXmlOut parent, const uint32_t* reference)
{
    if (!reference || *reference != value)
        AddUnsignedElement(name, value, parent);
}

void WriteUShortIfChanged(const char16_t* name, uint16_t value, KVXmlOut parent, const uint16_t* reference)
{
    if (!reference || *reference != value)
        AddUShortElement(name, value, parent);
}

void WriteByteIfChanged(const char16_t* name, uint8_t value, KVXmlOut parent, const uint8_t* reference)
{
    if (!reference || *reference != value)
        AddDecimal(name, -1, value, parent);
}

void WriteNumberIfChanged(const char16_t* name, double value, KVXmlOut parent, const double* reference)
{
    // Written with two negated comparisons because both are false for a NaN, which "!=" would
    // report as a change. 0.0 and -0.0 count as equal as well.
    if (reference && !(value < *reference) && !(value > *reference))
        return;
    parent.AddValue(XmlNameUnits(name), -1, StoredNumberText(value));
}

int32_t ReadIntValue(const KVXmlNode& element)
{
    return IntValue(element);
}

int32_t ReadIntValue(const KVXmlFlatNode& element)
{
    return IntValue(element);
}

uint32_t ReadUnsignedValue(const KVXmlNode& element)
{
    return UnsignedValue(element);
}

uint32_t ReadUnsignedValue(const KVXmlFlatNode& element)
{
    return UnsignedValue(element);
}

int16_t ReadShortValue(const KVXmlNode& element)
{
    // Keeps the low 16 bits of the clamped integer and reads them as signed: "40000" gives -25536
    // and "65536" gives 0.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(ReadIntValue(element)) & 0xFFFF));
}

uint8_t ReadByteValue(const KVXmlNode& element)
{
    // The clamp to 32 bits comes before the mask: "256" gives 0 and "-1" gives 255, but
    // "3000000000" is first limited to 0x7FFFFFFF and so gives 255.
    return static_cast<uint8_t>(static_cast<uint32_t>(ReadIntValue(element)) & 0xFF);
}

uint8_t ReadByteValue(const KVXmlFlatNode& element)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(ReadIntValue(element)) & 0xFF);
}

bool ReadFlagValue(const KVXmlNode& element)
{
    // Tested before any narrowing, so that a value such as 256, whose low byte is 0, still counts
    // as set.
    return ReadDecimal(element) != 0;
}

bool ReadFlagValue(const KVXmlFlatNode& element)
{
    return ReadDecimal(element) != 0;
}

double ReadNumberValue(const KVXmlNode& element)
{
    return ScanStoredNumber(XmlValueText(element).Buffer(), false);
}

double ReadNumberValue(const KVXmlFlatNode& element)
{
    return ScanStoredNumber(XmlValueText(element).Buffer(), false);
}

void ReadFixedTextValue(const KVXmlNode& element, FixedText100& field)
{
    CopyFixedText(field, XmlValueText(element).Buffer());
}

void ReadFixedTextValue(const KVXmlFlatNode& element, FixedText100& field)
{
    CopyFixedText(field, XmlValueText(element).Buffer());
}

RVPStr ReadTextValue(const KVXmlNode& element, uint32_t maxLength)
{
    const RVPStr& value = XmlValueText(element);
    if (value.Length() <= maxLength)
        return value;
    RVPStr cut;
    cut.Assign(value.Buffer(), maxLength);
    return cut;
}

double ScanStoredNumber(const char16_t* text, bool blankBeforeSuffix)
{
    // A whole number of up to nine digits, with or without a minus sign, a
    // point followed by zeros, and blanks before and after (" 10.0000 ", as
    // the writer gives axis ranges, steps and most other numbers) is what
    // the scanner makes of it, without its steps; "-0" is -0.0 there too.
    if (text) {
        const char16_t* p = text;
        while (*p == u' ')
            ++p;
        const bool negative = *p == u'-';
        if (negative)
            ++p;
        uint32_t whole = 0;
        int digits = 0;
        // Nine digits at most, since 999999999 fits 32 bits while ten digits may not. A tenth
        // digit stays unread, fails the end test below and sends the text to the scanner.
        for (; digits < 9 && IsAsciiDigit(p[digits]); ++digits)
            whole = whole * 10 + static_cast<uint32_t>(p[digits] - u'0');
        p += digits;
        if (digits > 0 && *p == u'.') {
            ++p;
            // Only zeros are passed over: "10.5" stops at the 5 and goes to the scanner, which
            // reads the fraction.
            for (int zeros = 0; zeros < 9 && *p == u'0'; ++zeros)
                ++p;
        }
        while (*p == u' ')
            ++p;
        // The short way counts only if it used up the whole text and saw a digit; an empty text, a
        // lone "-" or a number with a suffix goes on to the scanner.
        if (digits > 0 && *p == 0)
            return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
    // The stored form's two scanners, made once: a document has thousands
    // of numbers, and scanning changes neither.
    const auto make = [](int suffixBlank) {
        // The two scanners differ in this one setting, so blankBeforeSuffix merely picks between
        // them.
        ZahlFormatObj format(DefaultNumListFormat);
        format.m_SuffixBlank = suffixBlank;
        return format;
    };
    static const ZahlFormatObj withBlank = make(1);
    static const ZahlFormatObj withoutBlank = make(0);
    const ZahlFormatObj& format = blankBeforeSuffix ? withBlank : withoutBlank;
    unsigned position = 0;
    int error = kEvalNone;
    const double value = format.ScanNumber(text ? text : u"", position, error);
    // Overflow is the one error looked at; otherwise the scanner's value stands if it is finite.
    // The position is not checked, so text behind the number does not matter.
    if (error == kEvalOverflow || !std::isfinite(value))
        return 0.0;
    return value;
}

void AddBase64Element(const char16_t* name, const void* bytes, std::size_t length, KVXmlOut parent)
{
    parent.AddBase64Value(name, bytes, length);
}

namespace {

// Hands the chunks of a CDATA first child over to the caller, who then owns them. Null when there
// is no child or the first one is of another kind; later children are not looked at.
std::unique_ptr<KVXmlChunkList> TakeChunks(const KVXmlNode& element)
{
    KVXmlNode* child = element.GetChildren();
    if (!child || child->GetType() != KVXML_CDATA_SECTION_NODE)
        return nullptr;
    return child->TakeCDataChunks();
}

} // namespace

bool TakeBase64Value(const KVXmlNode& element, std::string& out)
{
    KVBase64Section section(element);
    // Tested before out is assigned, which is what leaves out untouched on false.
    if (!section.Present())
        return false;
    out = section.Decode();
    return true;
}

bool TakeHexValue(const KVXmlNode& element, std::string& out)
{
    std::unique_ptr<KVXmlChunkList> chunks = TakeChunks(element);
    if (!chunks)
        return false;
    std::string digits;
    JoinCData(*chunks, digits);
    // Freed before the widened copy is made, which takes two bytes per digit, so that a large
    // section is not held in three forms at once.
    chunks.reset();
    // The digits are ASCII: widen them for the decoder without a conversion.
    std::u16string wide(digits.begin(), digits.end());
    out = DecodeHexBytes(wide.c_str(), wide.size());
    return true;
}
