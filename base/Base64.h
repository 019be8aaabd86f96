// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// Base64 text as documents store graph values and picture bytes: the standard
// alphabet (A-Z, a-z, 0-9, "+", "/"), "=" as fill, no line breaks.

/// Appends the base64 text of length bytes to out.
void EncodeBase64(const unsigned char* bytes, std::size_t length, std::string& out);
/// The base64 text of length bytes written at out, which has room for
/// (length + 2) / 3 * 4 characters; returns its end.
char* EncodeBase64At(const unsigned char* bytes, std::size_t length, char* out);

/// Appends the bytes decoded from length characters of text to out.
/// Nothing is reported: a character outside the alphabet (a blank, a line
/// break, an "=" in the first or second place of a quartet) counts as a value
/// with all bits set; an "=" in the third or fourth place ends the decoding;
/// a single character left at the end gives no byte. Decoding a text in
/// pieces with Base64Decoder gives the same bytes.
void DecodeBase64(const char* text, std::size_t length, std::string& out);

/// Colour-table entries of a device-independent bitmap with that pixel depth:
/// 2 for 1, 16 for 4, 256 for 8, 0 for any other depth.
int PaletteSize(int bitsPerPixel);
