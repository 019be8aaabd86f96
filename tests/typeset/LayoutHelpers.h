// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeMeasurer.h"
#include "base/ZahlFormatObj.h"
#include "typeset/BruchCalcObj.h"
#include "typeset/BruchType.h"
#include "typeset/PositionMarker.h"

#include <string>
#include <vector>

/// A formula typeset as the editor does for a line without a label prefix.
struct Layout {
    BruchType line;
    int width = 0;
    int markers = 0;
};

/// labelStyle is the fake's label style char (italic by default).
inline Layout TypesetFormula(const std::u16string& formula, bool showAllBrackets = false, bool markLabels = false,
                             const ZahlFormatObj& format = ZahlFormatObj(), char16_t labelStyle = u'2')
{
    Layout result;
    result.line.SourceText.Assign(formula.c_str());
    result.line.HasError = false;
    result.line.ErrorPos = 0;
    FakeMeasurer measurer;
    measurer.m_labelStyle = labelStyle;
    BruchCalcObj calc(&result.line, &format, &measurer, showAllBrackets, markLabels);
    bool termFlag = false;
    bool fractionFlag = false;
    result.width = calc.TypesetExpression(result.line.SourceText.Buffer(), 0, termFlag, fractionFlag,
                                          calc.GetMarkerCounter() + 1, true);
    result.markers = calc.GetMarkerCounter();
    return result;
}

/// A visible character of the display text where the painter puts it.
struct Glyph {
    char16_t ch;
    int row;
    long x;
    int bracketGroup;
};

/// Walks the display text as the painter does: each character on the row of
/// the marker before it, advancing by the fake's main-font width.
inline std::vector<Glyph> Glyphs(const BruchType& line, std::vector<std::pair<long, long>>* bars = nullptr,
                                 std::vector<int>* barRows = nullptr)
{
    std::vector<Glyph> glyphs;
    const char16_t* text = line.DisplayText.Buffer();
    const int length = static_cast<int>(line.DisplayText.Length());
    int row = 0;
    long x = 0;
    int group = -1;
    for (int pos = 0; pos < length;) {
        const PositionMarker::Item item = PositionMarker::ReadItem(text, length, pos);
        pos = item.next;
        switch (item.kind) {
        case PositionMarker::Item::Kind::Marker:
            row = line.RowLevel.GetAt(item.marker);
            x = line.MarkerX.GetAt(item.marker);
            group = line.BracketGroup.GetAt(item.marker);
            break;
        case PositionMarker::Item::Kind::Bar:
            if (bars)
                bars->push_back({line.MarkerX.GetAt(item.marker), line.MarkerX.GetAt(item.barEnd)});
            if (barRows) {
                barRows->push_back(line.RowLevel.GetAt(item.marker));
                barRows->push_back(line.RowLevel.GetAt(item.barEnd));
            }
            row = line.RowLevel.GetAt(item.barEnd);
            x = line.MarkerX.GetAt(item.barEnd);
            break;
        case PositionMarker::Item::Kind::Char:
            glyphs.push_back({item.ch, row, x, group});
            x += FakeMeasurer::kMain;
            break;
        }
    }
    return glyphs;
}

/// The display text without markers; a fraction bar reads as "|".
inline std::u16string Plain(const BruchType& line)
{
    std::u16string out;
    const char16_t* text = line.DisplayText.Buffer();
    const int length = static_cast<int>(line.DisplayText.Length());
    for (int pos = 0; pos < length;) {
        const PositionMarker::Item item = PositionMarker::ReadItem(text, length, pos);
        pos = item.next;
        if (item.kind == PositionMarker::Item::Kind::Char)
            out += item.ch;
        else if (item.kind == PositionMarker::Item::Kind::Bar)
            out += u'|';
    }
    return out;
}

/// The first glyph ch (after skip earlier ones).
inline Glyph Find(const BruchType& line, char16_t ch, int skip = 0)
{
    for (const Glyph& g : Glyphs(line)) {
        if (g.ch == ch && skip-- == 0)
            return g;
    }
    return {0, -99, -99, -99};
}

inline std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}
