// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ZahlFormatObj;

/// The few scanner services the typesetter's tokenizer uses, in one place:
/// the shared text scanners and the number format's separators and token and
/// number readers.
namespace BruchCalcScanning {

/// Steps over blanks and closed comments; returns the index of the quote of
/// an unterminated comment (pos then on the NUL), else 0.
int SkipBlanksAndComments(const char16_t* text, int& pos);
/// Reads one name token (table name, "[label]" or 'quoted name').
bool SkipToken(const ZahlFormatObj* format, const char16_t* text, int& pos);
/// Reads a number, as a mixed fraction "a b/c" when it is one, else as a
/// decimal; false when it does not scan (pos then undefined).
bool ReadNumber(const ZahlFormatObj* format, const char16_t* text, int& pos);
const char16_t* ListSeparator(const ZahlFormatObj* format);
const char16_t* DecimalSeparator(const ZahlFormatObj* format);
/// Whether text begins with prefix (an empty prefix never matches).
bool StartsWith(const char16_t* text, const char16_t* prefix);

} // namespace BruchCalcScanning
