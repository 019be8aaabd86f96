// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// TextPos: a position in an editor's text. Column counts the visible units of
/// the line's SourceText (style codes do not count; column n stands before the
/// n-th visible unit, the visible length is the line end). Line is the index in
/// the line list: 1 is the first line, 0 means "no line".
/// Positions order line first, then column.
struct TextPos {
    int Column = 0;
    int Line = 0;

    friend bool operator==(const TextPos& a, const TextPos& b) = default;
    friend bool operator<(const TextPos& a, const TextPos& b)
    {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    }
    friend bool operator<=(const TextPos& a, const TextPos& b) { return !(b < a); }
};
