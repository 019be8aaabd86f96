// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/StyleCodes.h"

#include "base/RVPStr.h"
#include "typeset/FormatStrObj.h"

namespace StyleCodes {

namespace {

int Len(const RVPStr& text)
{
    // A null buffer counts as empty, so the loops below never index it.
    return text.Buffer() ? static_cast<int>(text.Length()) : 0;
}

/// Walks the raw text, starting at index from, over style codes and visible
/// characters until limit visible characters are passed, the text ends or a
/// code is cut short. Returns the raw index reached; visible counts the
/// characters passed.
int PassVisible(const RVPStr& text, int from, int limit, int& visible)
{
    const int length = Len(text);
    visible = 0;
    int i = from;
    // Stops right after the last counted character, so codes that follow it are not passed. The
    // start index must not lie inside a code.
    while (i < length && visible < limit) {
        if (text.Buffer()[i] == kCodeUnit) {
            // A cut-short code leaves visible below limit, which is how callers tell that the text
            // ran out.
            const int units = CodeLength(text, i);
            if (units == 0)
                break;
            i += units;
        } else {
            ++visible;
            ++i;
        }
    }
    return i;
}

} // namespace

int CodeLength(const RVPStr& text, int pos)
{
    const int length = Len(text);
    if (pos + 1 >= length)
        return 0;
    const char16_t c = text.Buffer()[pos + 1];
    // The page break is tested apart because it takes no size unit, whatever bits its value has.
    const int units = ((c & kSizeBit) && c != kPageBreak) ? 3 : 2;
    return pos + units <= length ? units : 0;
}

int VisibleLength(const RVPStr& text)
{
    int visible = 0;
    // There are never more visible characters than raw units, so this limit cannot end the walk
    // early.
    PassVisible(text, 0, Len(text), visible);
    return visible;
}

int RawIndex(const RVPStr& text, int n)
{
    if (n <= 0)
        return 0;
    int visible = 0;
    // For a two-unit code followed by "ab", n = 1 gives raw index 3. A text with fewer than n
    // characters gives its length.
    const int i = PassVisible(text, 0, n, visible);
    return visible == n ? i : Len(text);
}

int RawIndexPastCodes(const RVPStr& text, int n)
{
    const int length = Len(text);
    int i = RawIndex(text, n);
    // For "a", a three-unit code and "b", n = 1 starts at 1 and ends at 4, on the "b".
    while (i < length && text.Buffer()[i] == kCodeUnit) {
        const int units = CodeLength(text, i);
        if (units == 0)
            return length;
        i += units;
    }
    return i;
}

int RawSpan(const RVPStr& text, int rawStart, int n)
{
    const int length = Len(text);
    if (n <= 0 || rawStart < 0 || rawStart >= length)
        return 0;
    int visible = 0;
    const int i = PassVisible(text, rawStart, n, visible);
    // The span includes codes before and between the counted characters, but not those after the
    // last one.
    return (visible == n ? i : length) - rawStart;
}

uint16_t StripStyleCodes(const RVPStr& text, RVPStr& out)
{
    out.Clear();
    const int length = Len(text);
    uint16_t last = 0;
    for (int i = 0; i < length;) {
        const char16_t u = text.Buffer()[i];
        if (u == kCodeUnit) {
            const int units = CodeLength(text, i);
            if (units == 0)
                break;
            const char16_t styleChar = text.Buffer()[i + 1];
            // Each code replaces the whole value, so a two-unit code also clears the size left by
            // an earlier one.
            last = static_cast<uint16_t>(styleChar & 0xFF);
            if (units == 3)
                last = static_cast<uint16_t>(last | ((text.Buffer()[i + 2] & 0xFF) << 8));
            i += units;
        } else {
            out.AppendChar(u);
            ++i;
        }
    }
    return last;
}

int RemoveStyleCodes(FormatStrObj& text, int visiblePos)
{
    // Deleting a code brings the next one to the same raw index, so the loop clears the whole run
    // and returns where a visible character or the end stands.
    for (;;) {
        const int raw = RawIndex(text, visiblePos);
        if (raw >= Len(text) || text.Buffer()[raw] != kCodeUnit)
            return raw;
        const int units = CodeLength(text, raw);
        // A cut-short code is the end of the text: drop what is left of it.
        text.Delete(static_cast<uint32_t>(raw), units ? static_cast<uint32_t>(units) : text.Length() - raw);
    }
}

void SetStyleCode(FormatStrObj& text, int visiblePos, char16_t styleChar, int size)
{
    // Old codes go first, so the new one is the only code at this position; the returned index is
    // never past the end, as InsertUnits requires.
    const int raw = RemoveStyleCodes(text, visiblePos);
    char16_t code[3] = {kCodeUnit, styleChar, static_cast<char16_t>(size & 0xFF)};
    const bool hasSize = (styleChar & kSizeBit) && styleChar != kPageBreak;
    // Inserting by count keeps a size unit of 0.
    text.InsertUnits(static_cast<uint32_t>(raw), code, hasSize ? 3 : 2);
}

} // namespace StyleCodes
