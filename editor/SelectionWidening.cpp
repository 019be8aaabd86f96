// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/SelectionWidening.h"

#include "editor/KVEditModel.h"
#include "typeset/StyleCodes.h"

#include <algorithm>

namespace {

// The unit at i; the terminator 0 at and past the end.
char16_t At(std::u16string_view text, int i)
{
    return i >= 0 && i < static_cast<int>(text.size()) ? text[static_cast<size_t>(i)] : u'\0';
}

bool Opens(char16_t c)
{
    return c == u'(' || c == u'[';
}

bool Closes(char16_t c)
{
    return c == u')' || c == u']';
}

// A line the typesetter leaves as text: empty, beginning with a blank, or
// carrying style codes.
bool IsTextLine(const RVPStr& source)
{
    const int visible = StyleCodes::VisibleLength(source);
    return visible == 0 || source.Buffer()[0] == u' ' || static_cast<int>(source.Length()) != visible;
}

} // namespace

void SelectionWidening::ExpandToTerm(std::u16string_view text, int& start, int& end)
{
    const int length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    // Right: up to the bracket or "=" that closes the level of the range.
    int depth = 0;
    while (end < length) {
        const char16_t c = At(text, end);
        if (depth == 0 && (Closes(c) || c == u'='))
            break;
        if (Opens(c))
            ++depth;
        else if (Closes(c))
            --depth;
        ++end;
    }
    if (start > 0)
        --start;
    // Left: back to the bracket that matches the one found on the right, or
    // to the "=" of the equation.
    depth = 0;
    while (start > 0) {
        const char16_t c = At(text, start);
        const char16_t e = At(text, end);
        if (depth == 0 && ((c == u'[' && e == u']') || (c == u'(' && e == u')') || c == u'='))
            break;
        if (Opens(c))
            --depth;
        else if (Closes(c))
            ++depth;
        --start;
    }
    if (end > 0 && At(text, end) == u'=') {
        --end;
        while (end > 0 && At(text, end) == u' ')
            --end;
    }
    if (Closes(At(text, end)))
        ++end;
    if (start > 0 && At(text, start) == u'=') {
        ++start;
        while (At(text, start) == u' ')
            ++start;
    }
    end = std::min(end, length);
    start = std::min(start, end);
}

void SelectionWidening::Step(KVEditModel& model, bool fromDoubleClick)
{
    SelectionRecord& sel = model.Selection();
    const TextPos caret = model.ClampPosition(sel.Caret());
    const RVPStr& source = model.ReadLine(caret.Line).SourceText;
    int start = 0;
    int end = 0;
    if (IsTextLine(source)) {
        end = model.VisibleLength(caret.Line);
    } else {
        const std::u16string_view text = source.View();
        const int length = static_cast<int>(text.size());
        start = m_start;
        end = m_end;
        if ((fromDoubleClick && sel.ExtendCounter == 0) || m_line != caret.Line || caret.Column < start ||
            caret.Column > end || start == 0 || end > length) {
            start = caret.Column;
            end = caret.Column;
        }
        ExpandToTerm(text, start, end);
    }
    sel.Assign(TextPos{start, caret.Line}, TextPos{end, caret.Line}, false);
    sel.ExtendCounter = 2;
    m_start = start;
    m_end = end;
    m_line = caret.Line;
}
