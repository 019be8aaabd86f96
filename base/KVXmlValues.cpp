// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlValues.h"

#include "base/Base64Decoder.h"
#include "base/ZahlFormatObj.h"

#include <climits>
#include <cstdint>
#include <string>

int ElementNameIndex(const char16_t* name)
{
    if (!name)
        return 0;
    size_t end = 0;
    while (name[end])
        ++end;
    // Walks back from the terminator, so digits inside the name don't count: "Axis2Title13" gives
    // 13, "Axis2Title" gives 0.
    size_t start = end;
    while (start > 0 && name[start - 1] >= u'0' && name[start - 1] <= u'9')
        --start;
    int value = 0;
    for (size_t i = start; i < end; ++i) {
        value = value * 10 + (name[i] - u'0');
        // Checked at every digit, so the sum never overflows.
        if (value > kMaxElementNameIndex)
            return 0;
    }
    return value;
}

std::string DecodeHexBytes(const char16_t* text, std::size_t length)
{
    auto digit = [](char16_t c) -> unsigned {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        return 0;
    };
    std::string out;
    if (!text)
        return out;
    // An unpaired last digit is dropped: "4A6" yields the one byte 0x4A. Testing both units for
    // zero ends the loop at a terminator that comes before length.
    for (size_t i = 0; i + 1 < length && text[i] && text[i + 1]; i += 2)
        out += static_cast<char>((digit(text[i]) << 4) | digit(text[i + 1]));
    return out;
}

std::size_t CDataSize(const KVXmlChunkList& chunks)
{
    std::size_t total = 0;
    for (const std::string& chunk : chunks)
        total += chunk.size();
    // Divides before multiplying so that a large total cannot overflow; the second term covers an
    // incomplete group. For 10 characters: 2 * 3 + 2 * 3 / 4 = 7.
    return total / 4 * 3 + (total % 4) * 3 / 4;
}

void DecodeCDataBase64(KVXmlChunkList& chunks, std::string& out)
{
    out.reserve(out.size() + CDataSize(chunks));
    // One decoder serves all chunks, since a group of four characters may be split between two of
    // them.
    Base64Decoder decoder;
    for (const std::string& chunk : chunks)
        decoder.Feed(chunk.data(), chunk.size(), out);
    chunks.Clear();
}

void JoinCData(const KVXmlChunkList& chunks, std::string& out)
{
    for (const std::string& chunk : chunks)
        out += chunk;
}

void AddByteElement(const char16_t* name, unsigned char value, KVXmlNode* parent, int childType)
{
    RVPStr text;
    text.AppendInt(value);
    auto* element = new KVXmlNode(parent, KVXML_ELEMENT_NODE, name);
    new KVXmlNode(element, childType, u"text", text.Buffer());
}

void AddDoubleElement(const char16_t* name, double value, KVXmlNode* parent, int childType)
{
    // Built on the first call and shared by all later ones.
    static const ZahlFormatObj defaultFormat(DefaultNumListFormat);
    RVPStr text;
    defaultFormat.FormatNumber(text, value, 0, 6);
    auto* element = new KVXmlNode(parent, KVXML_ELEMENT_NODE, name);
    new KVXmlNode(element, childType, u"text", text.Buffer());
}

const RVPStr& XmlValueText(const KVXmlNode& element)
{
    return element.GetChildren() ? element.GetChildren()->GetContent() : element.GetContent();
}

void ReadXmlText(const KVXmlNode& element, RVPStr& target)
{
    target.AssignExact(XmlValueText(element));
}

long long ParseXmlDecimal(std::u16string_view text)
{
    // Through a pointer: a view's indexing is a call with tests of its own
    // in a fuzzing build, and most values are read here.
    constexpr long long limit = 1LL << 40;
    if (text.empty())
        return 0; // its data may be null
    const char16_t* p = text.data();
    const char16_t* const end = p + text.size();
    while (p != end && (*p == u' ' || *p == u'\t'))
        ++p;
    // One sign at most is consumed, "+" included; after a second one no digit follows, so "+-5"
    // gives 0.
    bool negative = false;
    if (p != end && (*p == u'-' || *p == u'+'))
        negative = *p++ == u'-';
    long long value = 0;
    // The test comes before the step, so value stays below 10 * 2^40, which long long holds and
    // can negate. Further digits are passed over, and the result is still beyond int and 32 bits
    // for the callers' clamps to catch.
    for (; p != end && *p >= u'0' && *p <= u'9'; ++p)
        if (value < limit)
            value = value * 10 + (*p - u'0');
    return negative ? -value : value;
}

namespace {

int ClampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// One body for both kinds of tree; the overloads of XmlValueText pick the matching access. Fields
// without a matching child keep their value, as does the whole record when element is null; of
// repeated children the last one counts.
template <typename Node>
void ReadFontRecord(FontRec& font, const Node* element)
{
    if (!element)
        return;
    for (const Node* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != KVXML_ELEMENT_NODE)
            continue;
        const auto& name = child->GetName();
        // The flat overload returns its text by value; binding it to a const reference keeps it
        // alive for this pass of the loop.
        const auto& value = XmlValueText(*child);
        if (IsXmlName(name, u"Font")) {
            CopyFixedText(font.m_face, value.Buffer());
        } else if (IsXmlName(name, u"Size")) {
            font.m_size = ClampToInt(ParseXmlDecimal(value.View()));
        } else if (IsXmlName(name, u"Style")) {
            font.m_style = ClampToInt(ParseXmlDecimal(value.View()));
        } else if (IsXmlName(name, u"Color")) {
            const long long colour = ParseXmlDecimal(value.View());
            // Clamped while still signed and 64 bits wide: a direct cast would turn -1 into
            // 4294967295 instead of 0.
            font.m_colour = colour < 0 ? 0 : colour > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(colour);
        }
    }
}

} // namespace

void ReadFontRecordXml(FontRec& font, const KVXmlNode* element)
{
    ReadFontRecord(font, element);
}

void ReadFontRecordXml(FontRec& font, const KVXmlFlatNode* element)
{
    ReadFontRecord(font, element);
}
