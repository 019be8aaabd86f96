// SPDX-License-Identifier: GPL-3.0-or-later
// Typesets a random formula line over the fixed-metric measurer, twice, and
// checks what the painter and the editor rely on: the same layout both times,
// a failed line with no width and an error inside the source, and for a
// typeset line a display text that walks as whole items, names every marker
// once, shows no character that the source does not hold (a part typeset
// twice would) and places its markers within the line's width. An operand
// ends after one primary, so text juxtaposed after it in a line that is no
// formula may be left out; it is never shown twice.
//
// The first byte chooses the options (bit 0 keeps all brackets, bit 1 marks
// labels, bit 2 uses ";" and "," as separators, bit 3 an upright label
// font); the rest is the line, one unit per byte, with the bytes outside
// printable ASCII standing for a few non-ASCII characters.
#include "LayoutHelpers.h"

#include "base/NumListFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr char16_t kMiddleDot = 0x00B7;

// Names the broken invariant on standard error before aborting, so a crash
// file reproduces with its reason.
void Require(bool ok, const char* what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "FuzzTypeset.cpp:%d: %s\n", line, what);
        std::abort();
    }
}
#define Check(condition) Require((condition), #condition, __LINE__)

std::u16string Formula(const uint8_t* data, size_t size)
{
    static const char16_t kOthers[] = {kMiddleDot, u'\u00E4', u'\u00B5', u'\u03C0', u'\t', u'\u2212'};
    std::u16string text;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        text += b >= 0x20 && b < 0x7F ? static_cast<char16_t>(b) : kOthers[b % std::size(kOthers)];
    }
    return text;
}

// Characters that typesetting may drop or move out of the text: the stroke
// and the caret become layout, brackets may be blanked, a label's underscore
// becomes its subscript's row.
bool Kept(char16_t c)
{
    return c != u' ' && c != u'\\' && c != u'^' && c != u'(' && c != u')' && c != u'_';
}

std::u16string VisibleSorted(const std::u16string& text)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c == kMiddleDot)
            c = u'*'; // "*" is shown as a middle dot outside labels
        if (Kept(c))
            out += c;
    }
    std::sort(out.begin(), out.end());
    return out;
}

Layout Typeset(const std::u16string& formula, uint8_t options)
{
    static const ZahlFormatObj german(NumListFormat(u";", u",", 1));
    static const ZahlFormatObj builtIn;
    return TypesetFormula(formula, options & 1, options & 2, options & 4 ? german : builtIn, options & 8 ? u'0' : u'2');
}

void CheckSameLayout(const Layout& a, const Layout& b)
{
    Check(a.width == b.width && a.markers == b.markers);
    Check(a.line.HasError == b.line.HasError && a.line.ErrorPos == b.line.ErrorPos);
    Check(a.line.DisplayText.View() == b.line.DisplayText.View());
    Check(a.line.RowLevel == b.line.RowLevel && a.line.MarkerX == b.line.MarkerX);
    Check(a.line.LevelsAbove == b.line.LevelsAbove && a.line.LevelsBelow == b.line.LevelsBelow);
    Check(a.line.BracketGroup == b.line.BracketGroup);
}

void CheckTypesetLine(const Layout& l, const std::u16string& formula)
{
    Check(l.width >= 0);
    Check(l.line.LevelsAbove.GetAt(1) >= 0 && l.line.LevelsBelow.GetAt(1) >= 0);
    const char16_t* text = l.line.DisplayText.Buffer();
    const int length = static_cast<int>(l.line.DisplayText.Length());
    std::vector<int> seen(static_cast<size_t>(l.markers) + 1, 0);
    auto mark = [&](int m) {
        Check(m >= 1 && m <= l.markers);
        ++seen[static_cast<size_t>(m)];
        Check(l.line.MarkerX.GetAt(m) >= 0 && l.line.MarkerX.GetAt(m) <= l.width);
    };
    std::u16string shown;
    for (int pos = 0; pos < length;) {
        const PositionMarker::Item item = PositionMarker::ReadItem(text, length, pos);
        Check(item.next > pos && item.next <= length);
        pos = item.next;
        switch (item.kind) {
        case PositionMarker::Item::Kind::Marker:
            mark(item.marker);
            break;
        case PositionMarker::Item::Kind::Bar:
            mark(item.marker);
            mark(item.barEnd);
            Check(l.line.MarkerX.GetAt(item.marker) <= l.line.MarkerX.GetAt(item.barEnd));
            break;
        case PositionMarker::Item::Kind::Char:
            Check(item.ch != PositionMarker::kMarkerUnit && item.ch != PositionMarker::kBarUnit);
            shown += item.ch;
            break;
        }
    }
    for (int m = 1; m <= l.markers; ++m)
        Check(seen[static_cast<size_t>(m)] == 1);
    const std::u16string shownSorted = VisibleSorted(shown);
    const std::u16string sourceSorted = VisibleSorted(formula);
    Check(std::includes(sourceSorted.begin(), sourceSorted.end(), shownSorted.begin(), shownSorted.end()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1025)
        return 0;
    const uint8_t options = data[0];
    const std::u16string formula = Formula(data + 1, size - 1);
    const Layout first = Typeset(formula, options);
    CheckSameLayout(first, Typeset(formula, options));
    if (first.line.HasError) {
        Check(first.width == 0);
        Check(first.line.ErrorPos >= 0 && first.line.ErrorPos <= static_cast<int>(formula.size()));
    } else {
        CheckTypesetLine(first, formula);
    }
    return 0;
}
