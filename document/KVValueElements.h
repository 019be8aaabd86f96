// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"
#include "base/FontRec.h"
#include "base/KVXmlFlatTree.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlOut.h"
#include "base/RVPStr.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Every datum of a document file and of a diagram's macro steps is a value
// element: an element whose single child holds the value (a text node for
// texts and numbers, a CDATA section for base64). The writers below add one
// such element under a parent; the readers take the value of one element,
// which is the content of its first child, or its own (empty) content when
// it has none.
//
// Encodings: integers "%i", unsigned "%lu", shorts as their unsigned 16-bit
// value (-1 is "65535"), bytes 0 to 255, flags "1"/"0", doubles as mode 0 of
// the built-in number format (six significant digits, a prefix letter).

void AddTextElement(const char16_t* name, const RVPStr& text, KVXmlOut parent);
/// Element name = prefix + number ("Function3").
void AddNumberedTextElement(const char16_t* prefix, int number, const RVPStr& text, KVXmlOut parent);
void AddIntElement(const char16_t* name, int32_t value, KVXmlOut parent);
void AddNumberedIntElement(const char16_t* prefix, int number, int32_t value, KVXmlOut parent);
void AddUnsignedElement(const char16_t* name, uint32_t value, KVXmlOut parent);
void AddUShortElement(const char16_t* name, uint16_t value, KVXmlOut parent);
/// A font element: "Font" (face), "Size", "Style", "Color" (0x00BBGGRR).
void WriteFontRecordElement(const char16_t* name, const FontRec& font, KVXmlOut parent);

/// The name prefix + number.
RVPStr NumberedName(const char16_t* prefix, int number);

// The writers with a reference write nothing when a reference is given and
// equal to the value. Doubles count as equal when neither is less nor
// greater than the other (a NaN on either side is equal).
void WriteTextIfChanged(const char16_t* name, const char16_t* value, KVXmlOut parent, const char16_t* reference);
void WriteFontIfChanged(const char16_t* name, const FontRec& value, KVXmlOut parent, const FontRec* reference);
void WriteIntIfChanged(const char16_t* name, int32_t value, KVXmlOut parent, const int32_t* reference);
void WriteUnsignedIfChanged(const char16_t* name, uint32_t value, KVXmlOut parent, const uint32_t* reference);
void WriteUShortIfChanged(const char16_t* name, uint16_t value, KVXmlOut parent, const uint16_t* reference);
void WriteByteIfChanged(const char16_t* name, uint8_t value, KVXmlOut parent, const uint8_t* reference);
void WriteNumberIfChanged(const char16_t* name, double value, KVXmlOut parent, const double* reference);

// Each reader that a flat child's reader needs reads a KVXmlFlatNode as it
// reads the same KVXmlNode.
/// Signed decimal as the C library reads it, clamped to 32 bits.
int32_t ReadIntValue(const KVXmlNode& element);
int32_t ReadIntValue(const KVXmlFlatNode& element);
/// As ReadIntValue; a negative text wraps as the C library's unsigned
/// conversion does ("-1" is 4294967295), a larger one is clamped.
uint32_t ReadUnsignedValue(const KVXmlNode& element);
uint32_t ReadUnsignedValue(const KVXmlFlatNode& element);
/// The integer stored into 16 bits ("65535" gives -1).
int16_t ReadShortValue(const KVXmlNode& element);
uint8_t ReadByteValue(const KVXmlNode& element);
uint8_t ReadByteValue(const KVXmlFlatNode& element);
/// Set when the integer read is not 0.
bool ReadFlagValue(const KVXmlNode& element);
bool ReadFlagValue(const KVXmlFlatNode& element);
/// ScanStoredNumber of the value, without a blank before a unit suffix.
double ReadNumberValue(const KVXmlNode& element);
double ReadNumberValue(const KVXmlFlatNode& element);
/// The value cut to the 99 characters of a fixed field.
void ReadFixedTextValue(const KVXmlNode& element, FixedText100& field);
void ReadFixedTextValue(const KVXmlFlatNode& element, FixedText100& field);
/// The value cut to at most maxLength characters.
RVPStr ReadTextValue(const KVXmlNode& element, uint32_t maxLength = UINT32_MAX);

/// One number in the stored form ("." decimal point) at the start of text,
/// read as the built-in number format reads it (decimal with exponent, unit
/// suffix or fraction); with blankBeforeSuffix one blank may stand between
/// the number and its suffix. Overflow, and anything that is no finite
/// number, gives 0.
double ScanStoredNumber(const char16_t* text, bool blankBeforeSuffix);

/// Adds an element whose CDATA child holds the base64 text of length bytes.
void AddBase64Element(const char16_t* name, const void* bytes, std::size_t length, KVXmlOut parent);
/// Decodes the base64 CDATA child of element into out (replacing it) and
/// frees the section. False, out unchanged, when the element has no CDATA
/// child (a value already taken by the streaming pass, or a text node).
bool TakeBase64Value(const KVXmlNode& element, std::string& out);
/// The same for the older hexadecimal form, two digits per byte.
bool TakeHexValue(const KVXmlNode& element, std::string& out);
