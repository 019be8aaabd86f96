// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/CharClass.h"

#include <cstdint>

// Small forward scanners over NUL-terminated formula text (UTF-16 code units).
// Shared conventions: a comment is text between double quotes, a label is text
// between '[' and ']', and brackets inside either do not count. Positions are
// indexes into the text, counted from 0, advanced in place. None of them ever
// steps past the terminating NUL, and none throws.

/// Steps over blanks (the space character only), then over any number of
/// comments, each followed by blanks. Returns 0, or the index of the opening
/// quote of a comment without its closing quote (pos then stands on the NUL).
/// Inline where nothing is to be skipped, as at most places the grammar
/// asks.
int StepOverBlanksAndComments(const char16_t* text, int& pos);
inline int SkipBlanksAndComments(const char16_t* text, int& pos)
{
    const char16_t c = text[pos];
    if (c != u' ' && c != u'"')
        return 0;
    return StepOverBlanksAndComments(text, pos);
}

/// Steps over one element: a whole comment (to its closing quote or the end),
/// a whole label (to its ']' or the end) or one character.
void SkipElement(const char16_t* text, int& pos);

/// Advances element by element until the end of the text or `delimiter` at
/// bracket depth 0 (tested before the bracket counting, and not stepped over).
/// A ')' that brings the depth below 0 is stepped over and ends the scan.
/// Returns true when such a surplus ')' ended the scan or brackets remain open
/// at the end of the text; false when brackets balanced.
bool SkipToDelimiter(const char16_t* text, int& pos, char16_t delimiter);

/// Index of the last '=' at bracket depth 0 outside comments and labels, or -1.
/// Stops early at unbalanced round brackets and reports that through
/// `bracketError` (when not null).
int FindTermSeparator(const char16_t* text, bool* bracketError = nullptr);

/// Index of the first '(' not inside square brackets, or 0 when there is none.
int FindArgumentListStart(const char16_t* text);

/// Finds the longest name of the function table at `pos`, ignoring case. A
/// longer length is tried only while the next character is a letter, so SINX
/// gives SIN. On a match `pos` moves past the name and the row index (1..64)
/// is returned; otherwise `pos` is unchanged and 255 is returned.
uint8_t LookupFunctionName(int& pos, const char16_t* text);

/// Value returned by LookupFunctionName when no name matches.
inline constexpr uint8_t kNoFunction = 255;
