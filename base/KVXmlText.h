// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers of the XML tree. Values that may hold any character go into
// text nodes through EscapeXmlText and come back through
// UnescapeControlChars; the pair is a bijection on texts without NUL:
//   control character c (1-31)   <->  "&#" c+127 ";"  (the reader sees c+127)
//   character c of 128-159        <->  "&#159;&#" c ";" (159 marks it literal)
// Files written before the marker existed hold 128-158 only as shifted
// control characters and still read as before.

/// The mark before a character of 128-159 that stands for itself.
inline constexpr char16_t kXmlLiteralMark = 159;

/// Prepares a text for a text node: "&" becomes "&amp;", control characters
/// and the characters 128-159 become references as above. "<" and ">" are
/// left to the writer, which keeps the references made here.
void EscapeXmlText(RVPStr& text);

/// Undoes EscapeXmlText on a text as read: 159 followed by a character of
/// 128-159 gives that character; any other character of 128-159 gives that
/// code minus 127 (136 is a tab). The non-characters FFFE and FFFF and
/// unpaired surrogates exist in no XML file; the writer makes them U+FFFD.
void UnescapeControlChars(RVPStr& text);

/// Converts the UTF-8 that the parser delivers into UTF-16. A malformed
/// sequence (never delivered by the parser) becomes U+FFFD.
RVPStr XmlUtf8ToRVPStr(const char* bytes, std::size_t length);
/// The same conversion, appending to out.
void AppendXmlUtf8(std::u16string& out, const char* bytes, std::size_t length);

/// Reads a decimal integer with an optional sign, as the program writes
/// numbers into attributes. Anything else (blanks, other characters, a value
/// outside int) is no number: false, value untouched.
bool ParseXmlInt(std::u16string_view text, int& value);
