// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FastString.h"
#include "base/FixedText100.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

class wxString;

/// RVPStr: the program's string of UTF-16 code units (char16_t), held by
/// value in every record, list and window. Indices and counts are in code
/// units, counted from 0. Every operation accepts indices at or beyond the
/// end without failing: such calls change nothing.
class RVPStr : public FastString<char16_t> {
public:
    RVPStr() = default;
    /// Copies a NUL-terminated text (null gives the empty string).
    RVPStr(const char16_t* text);
    /// Copies go by length, so a styled text's zero size unit survives.
    RVPStr(const RVPStr& other);
    RVPStr& operator=(const RVPStr& other);
    /// Moving takes the buffer; the source is left empty.
    RVPStr(RVPStr&& other) noexcept = default;
    RVPStr& operator=(RVPStr&& other) noexcept = default;
    /// Empties, then appends the whole text.
    RVPStr& operator=(const char16_t* text);
    ~RVPStr() = default;

    /// Appends one character; the character 0 appends nothing.
    bool AppendChar(char16_t c);
    /// Appends n in decimal ("%lu").
    bool AppendUnsigned(unsigned long n);
    /// Appends n in decimal ("%i").
    bool AppendInt(int n);

    /// Cuts the text at index when index is not beyond the length.
    /// Returns whether a buffer exists.
    bool Truncate(uint32_t index);
    /// Inserts text at index (index equal to the length appends); an index
    /// beyond the length changes nothing and returns false.
    bool Insert(uint32_t index, const char16_t* text);
    bool InsertChar(uint32_t index, char16_t c);
    /// Deletes count characters from index; a range reaching the end
    /// truncates at index; an index at or beyond the end changes nothing.
    /// Returns whether a buffer exists.
    bool Delete(uint32_t index, uint32_t count);
    /// Replaces the character at index (below the length). The character 0
    /// is refused (false, nothing changes). Returns whether a buffer exists.
    bool SetChar(uint32_t index, char16_t c);
    /// SetChar at every index holding from.
    bool ReplaceChar(char16_t from, char16_t to);
    /// Replaces every c by text; inserted text is not scanned again.
    bool ReplaceCharByText(char16_t c, const char16_t* text);
    /// Replaces every occurrence of text by c, scanning from the start and
    /// going on behind each occurrence; the character 0 removes them. An
    /// empty text changes nothing.
    bool ReplaceTextByChar(const char16_t* text, char16_t c);

    /// Empties, then appends count characters of text.
    bool Assign(const char16_t* text, uint32_t count);
    bool Assign(const char16_t* text) { return Assign(text, StrLen(text)); }
    /// Replaces the text by count units of text (zero units included) in a
    /// buffer of exactly their room, for texts that are kept rather than
    /// edited (those read from a document). A later append grows the buffer
    /// by the usual rule again. False for a null text (the string is then
    /// empty) and when no buffer can be had (the string is unchanged).
    bool AssignExact(const char16_t* text, uint32_t count);
    bool AssignExact(const RVPStr& text) { return AssignExact(text.Buffer(), text.Length()); }
    /// Replaces the text by count units of text (zero units included) in
    /// the room the string has when they fit, however much room is left
    /// over; only units beyond it take a larger buffer, by the usual rule.
    /// For texts that serve one read after the other (a reader's line, a
    /// tree node used again): a short text after a long one takes no new
    /// buffer. False for a null text and when no buffer can be had (the
    /// string is then empty).
    bool AssignInRoom(const char16_t* text, uint32_t count) { return AssignUnits(text, count, UINT32_MAX); }

    /// The text as a view of its length (zero units included).
    std::u16string_view View() const { return std::u16string_view(Buffer() ? Buffer() : u"", Length()); }

private:
    /// Replaces the whole text by units, zero units included.
    bool ReplaceUnits(const std::u16string& units);

public:
    friend bool operator==(const RVPStr& a, const RVPStr& b) { return a.View() == b.View(); }
    /// Equal when b holds exactly a's units and ends there. b is read only
    /// as far as it agrees with a: most comparisons with a name differ in
    /// the first unit, and b's length is never counted.
    friend bool operator==(const RVPStr& a, const char16_t* b)
    {
        if (!b)
            return a.IsEmpty();
        const char16_t* units = a.Buffer();
        const uint32_t length = a.Length();
        for (uint32_t i = 0; i < length; ++i)
            if (units[i] != b[i] || b[i] == 0)
                return false;
        return b[length] == 0;
    }
};

/// Ordering of RVPStrSet: ordinal comparison by 16-bit code, case-sensitive;
/// on a common prefix the shorter text comes first.
struct lessRVPStr {
    bool operator()(const RVPStr& a, const RVPStr& b) const { return a.View() < b.View(); }
};

/// Ordered set of distinct strings (submodule names, symbol sets, labels).
using RVPStrSet = std::set<RVPStr, lessRVPStr>;

// ---- Helpers on raw NUL-terminated texts (a null text counts as empty) ----

/// 1 plus the number of line breaks (CR, LF, or the pair CR LF once).
int CountLines(const char16_t* text);
/// Clears out and appends line n (from 0) without its line break; false
/// (out empty) when the text has no line n. The empty remainder after a
/// final line break is not a line here.
bool GetTextLine(const char16_t* text, RVPStr& out, int n);
/// 0 when both texts have the same length and agree ignoring case, else 1.
int CompareNoCase(const char16_t* a, const char16_t* b);
/// As CompareNoCase over at most n characters.
int CompareNoCaseN(const char16_t* a, const char16_t* b, uint32_t n);
/// Case conversion in place. The mappings are the C library's wide ones,
/// taken from a fixed UTF-8 locale so the result never depends on the
/// process locale; surrogate code units are left alone.
void MakeLower(char16_t* text);
void MakeUpper(char16_t* text);
/// First occurrence of c among the first count characters, stopping at the
/// terminator; null when absent.
const char16_t* FindChar(const char16_t* text, uint32_t count, char16_t c);
char16_t* FindChar(char16_t* text, uint32_t count, char16_t c);

// ---- 8-bit text: always Windows-1252, whatever the user's locale ----

/// Converts an 8-bit text after changing its first micro sign (byte 181)
/// into "u". The five bytes that Windows-1252 leaves undefined become the C1
/// control characters of the same code, so no byte is lost.
RVPStr MultiByteToRVPStr(const char* text);
/// The same into into, whose room is kept: a reader that converts line
/// after line into one string allocates only for a longer line.
void MultiByteToRVPStr(const char* text, RVPStr& into);
/// Converts a wide text to Windows-1252 after changing its first micro sign
/// (character 181) into "u". Characters without a Windows-1252 byte (and
/// surrogate pairs) become "?".
std::string WideToMultiByte(const char16_t* text);

// ---- The one bridge to the toolkit's string (include <wx/string.h>) ----

/// Surrogate pairs become one character; an unpaired surrogate becomes
/// U+FFFD.
wxString ToWxString(const char16_t* text);
wxString ToWxString(const RVPStr& text);
/// Characters beyond U+FFFF become surrogate pairs. A NUL inside the
/// toolkit string ends the text.
RVPStr FromWxString(const wxString& text);
