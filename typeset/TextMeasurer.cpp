// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/TextMeasurer.h"

#include <string>

// Splits the text into plain, label and comment pieces and adds up their widths, each measured by
// MeasureRun in its own font. With marking on, "a[b]c" is measured as "a", " b " in the label font
// and "c".
TextExtent TextMeasurer::MeasureMarkedRun(const char16_t* text, int end, bool marking)
{
    TextExtent total;
    if (!text || end <= 0)
        return total;
    int pos = 0;
    while (pos < end) {
        int stop = end;
        if (marking) {
            stop = pos;
            while (stop < end && text[stop] != u'[' && text[stop] != u'"')
                ++stop;
        }
        if (stop > pos) {
            const TextExtent plain = MeasureRun(text + pos, stop - pos);
            total.width += plain.width;
            total.height = plain.height;
            pos = stop;
        }
        if (pos >= end)
            break;

        const char16_t open = text[pos];
        const char16_t close = open == u'[' ? u']' : u'"';
        int closeAt = pos + 1;
        while (closeAt < end && text[closeAt] != close)
            ++closeAt;
        const bool closed = closeAt < end;
        // An unclosed piece runs to the end, and only its opening mark becomes a blank.
        const int pieceEnd = closed ? closeAt + 1 : end;
        std::u16string piece(text + pos, text + pieceEnd);
        piece.front() = u' ';
        if (closed)
            piece.back() = u' ';

        SelectFont(open == u'[' ? Font::Label : Font::Comment);
        const TextExtent marked = MeasureRun(piece.data(), static_cast<int>(piece.size()));
        // Plain pieces are measured without selecting a font, so the main one must be back before
        // the next round and on return.
        SelectFont(Font::Main);
        total.width += marked.width;
        total.height = marked.height;
        pos = pieceEnd;
    }
    return total;
}
