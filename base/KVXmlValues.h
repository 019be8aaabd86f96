// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FontRec.h"
#include "base/KVXmlFlatTree.h"
#include "base/KVXmlNode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Small functions with which writers put values into the tree and readers
// take them out.

/// Largest element number that ElementNameIndex accepts. The number names a
/// record that the reader appends when missing, so a hostile file must not
/// name record four billion.
constexpr int kMaxElementNameIndex = 9999;

/// The decimal number formed by the digits at the end of name: 12 for
/// "Diagram12", 3 for "Picture3". 0 when the name ends in no digit and when
/// the number exceeds kMaxElementNameIndex (no usable record).
int ElementNameIndex(const char16_t* name);

/// Decodes pairs of hexadecimal digits (the older "Data", "XValues" and
/// "YValues" elements) from at most length characters of text, stopping at
/// its terminator: length / 2 bytes at most. A character that is no hex
/// digit counts as 0.
std::string DecodeHexBytes(const char16_t* text, std::size_t length);

/// Three quarters of the characters of all chunks: the most bytes their
/// base64 decoding can give.
std::size_t CDataSize(const KVXmlChunkList& chunks);

/// Decodes the base64 text of the chunks as if they were one text, appending
/// the bytes to out; the list is empty afterwards.
void DecodeCDataBase64(KVXmlChunkList& chunks, std::string& out);

/// Appends all chunks in order to out; the list is not changed.
void JoinCData(const KVXmlChunkList& chunks, std::string& out);

/// Adds under parent an element named name whose single child, of the given
/// type (KVXML_TEXT_NODE for text), holds value as mode 0 of the default
/// number format writes it: six significant places, a prefix letter, "."
/// as decimal point. That is the stored precision of document values.
void AddDoubleElement(const char16_t* name, double value, KVXmlNode* parent, int childType);

/// As AddDoubleElement, with value in decimal.
void AddByteElement(const char16_t* name, unsigned char value, KVXmlNode* parent, int childType);

/// The value of a value element: the content of its first child, or its own
/// content when it has none.
const RVPStr& XmlValueText(const KVXmlNode& element);
inline KVXmlFlatText XmlValueText(const KVXmlFlatNode& element)
{
    return element.GetChildren() ? element.GetChildren()->GetContent() : element.GetContent();
}
/// Whether name (a node's or a flat node's) is exactly the text literal: the
/// lengths first (the names a reader tells apart mostly differ in length),
/// then the units as one block.
template <typename Name, std::size_t N>
bool IsXmlName(const Name& name, const char16_t (&literal)[N])
{
    static_assert(N > 1, "a name has units");
    return name.Length() == N - 1 && std::memcmp(name.Buffer(), literal, (N - 1) * sizeof(char16_t)) == 0;
}

/// Whether name begins with prefix, its units compared as one block (unit
/// by unit, each comparison is a traced call in a fuzzing build).
inline bool HasXmlNamePrefix(const RVPStr& name, std::u16string_view prefix)
{
    const std::u16string_view units = name.View();
    return units.size() >= prefix.size() &&
        std::memcmp(units.data(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0;
}
inline bool HasXmlNamePrefix(const KVXmlFlatText& name, std::u16string_view prefix)
{
    return name.Length() >= prefix.size() &&
        std::memcmp(name.Buffer(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0;
}
/// The same for a text literal, whose length is known without counting it.
template <typename Name, std::size_t N>
bool HasXmlNamePrefix(const Name& name, const char16_t (&prefix)[N])
{
    return HasXmlNamePrefix(name, std::u16string_view(prefix, N - 1));
}

/// Sets target to the value text of element in a buffer of exactly its
/// room: texts read from a document are kept far more often than edited.
void ReadXmlText(const KVXmlNode& element, RVPStr& target);

/// Reads a decimal as the C library does: leading blanks and tabs, an
/// optional sign, digits up to the first other character; 0 without digits.
/// Saturates at 2^40 in either direction instead of overflowing.
long long ParseXmlDecimal(std::u16string_view text);

/// Fills a font record from the children of element: "Font" sets the face
/// name (at most 99 characters), "Size", "Style" and "Color" set size, style
/// and colour from their decimal text; other children are ignored. A child's
/// value text is the content of its first child, or its own content when it
/// has none. Text that is no number reads as 0; numbers out of range are
/// clamped to the field.
void ReadFontRecordXml(FontRec& font, const KVXmlNode* element);
void ReadFontRecordXml(FontRec& font, const KVXmlFlatNode* element);
