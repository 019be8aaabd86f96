// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorMacroStep.h"

#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"
#include "base/KVXmlText.h"
#include "editor/KVEditModel.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// Turns the attributes of a macro step into checked values for playback. Each public reader looks
// its attributes up by name, parses them as integers and then either limits them to the text or
// refuses the step. The four position attributes share one helper, although their meaning differs:
// text positions for a selection or an insert, edges for a window. Output values are meant for use
// only when the result is Apply.
const KVXmlProperty* Find(const KVXmlNode* step, std::u16string_view name)
{
    for (const KVXmlProperty* p = step->GetProperties(); p; p = p->GetNext())
        if (p->GetName().View() == name)
            return p;
    return nullptr;
}

// A missing attribute is 0; false when it is there but no number.
bool ReadInt(const KVXmlNode* step, std::u16string_view name, int& value)
{
    value = 0;
    const KVXmlProperty* p = Find(step, name);
    return !p || ParseXmlInt(p->GetValue().View(), value);
}

bool ReadPositions(const KVXmlNode* step, int& startX, int& startY, int& endX, int& endY)
{
    // Reading stops at the first bad attribute and leaves the later outputs as they were; the
    // callers start them at 0 and return Invalid.
    return ReadInt(step, u"startx", startX) && ReadInt(step, u"starty", startY) && ReadInt(step, u"endx", endX) &&
        ReadInt(step, u"endy", endY);
}

} // namespace

EditorMacroStep::Result EditorMacroStep::ReadSelection(const KVXmlNode* step, KVEditModel& model, TextPos& anchor,
                                                       TextPos& caret)
{
    if (!step || !step->GetProperties())
        return Result::Ignore;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    if (!ReadPositions(step, startX, startY, endX, endY))
        return Result::Invalid;
    anchor = model.ClampPosition(TextPos{std::max(0, startX), std::max(1, startY)});
    caret = model.ClampPosition(TextPos{std::max(0, endX), std::max(1, endY)});
    return Result::Apply;
}

EditorMacroStep::Result EditorMacroStep::ReadInsert(const KVXmlNode* step, bool hasText, KVEditModel& model,
                                                    Insert& insert)
{
    insert = Insert{};
    if (!step || !step->GetProperties())
        return Result::Ignore;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    if (!ReadPositions(step, startX, startY, endX, endY))
        return Result::Invalid;
    insert.Positioned = startX != 0 || startY != 0 || endX != 0 || endY != 0;
    if (insert.Positioned) {
        const int count = model.LineCount();
        const int line = std::max(1, startY);
        // With 10 lines, starty = 1010 asks for 1000 new lines and passes; 1011 makes the step
        // invalid.
        if (line - count > kMaxAddedLines)
            return Result::Invalid;
        insert.AddLines = std::max(0, line - count);
        // A line still to be added is empty: its only column is 0.
        insert.At = insert.AddLines > 0 ? TextPos{0, line} : model.ClampPosition(TextPos{std::max(0, startX), line});
    }
    if (!hasText) {
        // The direction does not matter: startx 7 and endx 3 give 4 blanks, just as 3 and 7 do.
        const long blanks = std::labs(static_cast<long>(endX) - static_cast<long>(startX));
        if (blanks > kMaxBlanks)
            return Result::Invalid;
        insert.Blanks = static_cast<int>(blanks);
    }
    return Result::Apply;
}

EditorMacroStep::Result EditorMacroStep::ReadFontHeight(const KVXmlNode* step, int& points)
{
    const KVXmlProperty* p = step ? Find(step, u"points") : nullptr;
    if (!p)
        return Result::Ignore;
    int value = 0;
    if (!ParseXmlInt(p->GetValue().View(), value) || value < 1 || value > 255)
        return Result::Invalid;
    points = value;
    return Result::Apply;
}

EditorMacroStep::Result EditorMacroStep::ReadWindowRect(const KVXmlNode* step, int& x, int& y, int& width, int& height)
{
    if (!step || !step->GetProperties())
        return Result::Ignore;
    int startX = 0, startY = 0, endX = 0, endY = 0;
    if (!ReadPositions(step, startX, startY, endX, endY))
        return Result::Invalid;
    const long w = static_cast<long>(endX) - startX;
    const long h = static_cast<long>(endY) - startY;
    // Coordinates may be negative, so a window can begin left of or above the origin, but its size
    // may not.
    const auto inRange = [](long v) { return v >= -kMaxWindowExtent && v <= kMaxWindowExtent; };
    if (w < 0 || h < 0 || w > kMaxWindowExtent || h > kMaxWindowExtent || !inRange(startX) || !inRange(startY))
        return Result::Invalid;
    // Written only after the checks, so a refused step leaves the caller's rectangle as it was.
    x = startX;
    y = startY;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return Result::Apply;
}
