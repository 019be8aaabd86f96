// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlValues.h"

#include "base/Base64Decoder.h"
#include "base/ZahlFormatObj.h"

#include <string>

int ElementNameIndex(const char16_t* name)
{
    if (!name)
        return 0;
    size_t end = 0;
    while (name[end])
        ++end;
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
    for (size_t i = 0; i + 1 < length && text[i] && text[i + 1]; i += 2)
        out += static_cast<char>((digit(text[i]) << 4) | digit(text[i + 1]));
    return out;
}

std::size_t CDataSize(const KVXmlChunkList& chunks)
{
    std::size_t total = 0;
    for (const std::string& chunk : chunks)
        total += chunk.size();
    return total / 4 * 3 + (total % 4) * 3 / 4;
}

void DecodeCDataBase64(KVXmlChunkList& chunks, std::string& out)
{
    out.reserve(out.size() + CDataSize(chunks));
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
    static const ZahlFormatObj defaultFormat(DefaultNumListFormat);
    RVPStr text;
    defaultFormat.FormatNumber(text, value, 0, 6);
    auto* element = new KVXmlNode(parent, KVXML_ELEMENT_NODE, name);
    new KVXmlNode(element, childType, u"text", text.Buffer());
}
