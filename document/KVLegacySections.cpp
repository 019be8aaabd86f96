// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVLegacySections.h"

#include "base/KVXmlValues.h"
#include "base/UnitBlocks.h"
#include "document/KVDaten.h"
#include "document/KVLegacyDocument.h"

#include <algorithm>
#include <climits>
#include <istream>

// Splits a settings line into key, number and value, and stores those that belong to pictures and
// equations. "Funktion_3:x^2" gives the key "Funktion_", the number 3 and the value "x^2". The two
// section readers compare the key with their own names and return false for a foreign one, so that
// the caller can try the next section. Picture data and equation lines follow their key line and
// are read from the shared stream, which is left behind the block for the caller's next line.
void LegacyKeyLine::Split(const RVPStr& line)
{
    using unitblocks::Lanes;
    const std::u16string_view text = line.View();
    // The line is looked at 16 units at a time: a key and its value are a
    // few dozen units, each a traced test or more in a fuzzing build.
    const auto digit = [](Lanes v) { return v - uint16_t{u'0'} < uint16_t{10}; };
    const auto colonIn = [](Lanes v) { return v == uint16_t{u':'}; };
    const auto find = [&](size_t from, auto test) {
        return unitblocks::FindFirstInBlocks(
            text, from, [&](const char16_t* units) { return unitblocks::LanesWhere(units, test); });
    };
    // Nothing before the key's end is a digit or ":", so the number (and
    // the first ":") are looked for from there on.
    const size_t keyEnd = find(0, [&](Lanes v) { return (v == uint16_t{u' '}) | colonIn(v) | digit(v); });
    m_Key.AssignInRoom(line.Buffer(), static_cast<uint32_t>(keyEnd));
    // Blanks between key and number are passed over, as neither a digit nor a colon is among them.
    const size_t numberAt = find(keyEnd, [&](Lanes v) { return colonIn(v) | digit(v); });
    m_Number = 0;
    size_t colon = numberAt;
    if (numberAt < text.size() && text[numberAt] != u':') {
        const size_t digitsEnd = find(numberAt, [&](Lanes v) { return ~digit(v); });
        for (const char16_t c : text.substr(numberAt, digitsEnd - numberAt))
            m_Number = std::min(1000000000L, m_Number * 10 + (c - u'0'));
        // Whatever stands between the number and the colon is ignored.
        colon = find(digitsEnd, colonIn);
    } else if (numberAt < text.size()) {
        // A colon with no digit before it gives 255, so "Zoom:150" has the number 255 and the
        // value "150". A line with neither keeps the 0 set above.
        m_Number = 255;
    }
    // Without a colon the whole line, key included, serves as the value.
    if (colon >= text.size())
        m_Value.AssignInRoom(line.Buffer(), static_cast<uint32_t>(text.size()));
    else
        m_Value.AssignInRoom(line.Buffer() + colon + 1, static_cast<uint32_t>(text.size() - colon - 1));
}

int LegacyKeyLine::IntValue() const
{
    // Numbers beyond the range of int stop at its limits instead of being cut to their low bits.
    return static_cast<int>(std::clamp<long long>(ParseXmlDecimal(m_Value.View()), INT_MIN, INT_MAX));
}

uint32_t LegacyKeyLine::UnsignedValue() const
{
    const long long value = ParseXmlDecimal(m_Value.View());
    // Only the upper end is limited. A negative number wraps around, so -1 becomes 4294967295,
    // which keeps the bit pattern of values written as signed.
    return value > static_cast<long long>(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(value);
}

bool KVLegacySections::ReadPictureKey(PictureObj& picture, const LegacyKeyLine& line)
{
    const RVPStr& key = line.m_Key;
    if (IsXmlName(key, u"Picture_Type")) {
        picture.m_Type.AssignExact(line.m_Value);
    } else if (IsXmlName(key, u"Picture_Size")) {
        // Stored under the picture's index because the bytes come with a later key; the size line
        // therefore has to stand before the data line of the same picture.
        m_PictureSizes[m_Data.m_PictureList->Index()] = line.IntValue();
    } else if (IsXmlName(key, u"Picture_Data")) {
        // The bytes follow the line's LF. A negative size reads none; a size
        // beyond the file reads what is there, in pieces, so a size written
        // by a hostile file reserves no memory of its own.
        picture.m_Data.clear();
        char piece[65536];
        const int32_t size = m_PictureSizes[m_Data.m_PictureList->Index()];
        // A negative size must become 0 before the cast, which would otherwise turn it into an
        // enormous count.
        size_t left = size > 0 ? static_cast<size_t>(size) : 0;
        while (left > 0 && m_In.good()) {
            // A size of 70000 is read as 65536 and then 4464 bytes. When the file ends early, the
            // short read sets the stream's error bits, which stops this loop and later the reading
            // of lines.
            m_In.read(piece, static_cast<std::streamsize>(std::min(left, sizeof piece)));
            const size_t got = static_cast<size_t>(m_In.gcount());
            picture.m_Data.append(piece, got);
            left -= got;
            if (got == 0)
                break;
        }
    } else if (IsXmlName(key, u"Picture_XPos")) {
        picture.m_WinXPos = line.IntValue();
    } else if (IsXmlName(key, u"Picture_YPos")) {
        picture.m_WinYPos = line.IntValue();
    } else if (IsXmlName(key, u"Picture_Width")) {
        picture.m_WinWidth = std::max(0, line.IntValue());
    } else if (IsXmlName(key, u"Picture_Height")) {
        picture.m_WinHeight = std::max(0, line.IntValue());
    } else {
        return false;
    }
    return true;
}

bool KVLegacySections::ReadEquationsKey(EquationsObj& equations, const LegacyKeyLine& line)
{
    const RVPStr& key = line.m_Key;
    const int v = line.IntValue();
    if (IsXmlName(key, u"Equations_Lines")) {
        FunctionArrObj lines;
        // Equations mode keeps labels as written, without added brackets or split parameters, so
        // that the text can be put together again below.
        ReadFunctionBlock(lines, v, LegacyBlockMode::Equations, m_In);
        equations.m_Text.Clear();
        int n = 0;
        for (const CpxObj& entry : lines) {
            // The first entry is the placeholder and carries no line of the file.
            if (n++ == 0)
                continue;
            // The counter is already raised here: the first real line sees 2 and gets no break,
            // the second sees 3. The lines "a=1" and "b=2" become "a = 1", a CR LF and "b = 2".
            if (n > 2)
                equations.m_Text.Append(u"\r\n");
            equations.m_Text.Append(entry.Label().Buffer());
            // The sign is put back only between two non-empty parts, so a line that is only a
            // label or only an expression comes out without one.
            if (!entry.Label().IsEmpty() && !entry.m_expression.IsEmpty())
                equations.m_Text.Append(u" = ");
            equations.m_Text.Append(entry.m_expression.Buffer());
        }
    } else if (IsXmlName(key, u"Equations_XPos")) {
        equations.m_WinXPos = v;
    } else if (IsXmlName(key, u"Equations_YPos")) {
        equations.m_WinYPos = v;
    } else if (IsXmlName(key, u"Equations_Width")) {
        equations.m_WinWidth = std::max(0, v);
    } else if (IsXmlName(key, u"Equations_Height")) {
        equations.m_WinHeight = std::max(0, v);
    } else if (IsXmlName(key, u"Equations_Font")) {
        CopyFixedText(equations.m_Font.m_face, line.m_Value.Buffer());
    } else if (IsXmlName(key, u"Equations_Fontsize")) {
        equations.m_Font.m_size = std::max(1, v);
    } else if (IsXmlName(key, u"Equations_Fontstyle")) {
        equations.m_Font.m_style = v;
    } else if (IsXmlName(key, u"Equations_Fontcolor")) {
        // Read as unsigned, because a colour using the top bit would be limited to INT_MAX in v.
        equations.m_Font.m_colour = line.UnsignedValue();
    } else if (IsXmlName(key, u"Equations_Viewoptions")) {
        equations.m_Options = static_cast<uint32_t>(v);
    } else if (IsXmlName(key, u"Equations_ScrollPosX")) {
        // Negative positions become 0 here, whereas the view options above keep the bits of a
        // negative number.
        equations.m_ScrollPosX = static_cast<uint32_t>(std::max(0, v));
    } else if (IsXmlName(key, u"Equations_ScrollPosY")) {
        equations.m_ScrollPosY = static_cast<uint32_t>(std::max(0, v));
    } else if (IsXmlName(key, u"Equations_SelAnf")) {
        equations.m_SelStart = static_cast<uint32_t>(std::max(0, v));
    } else if (IsXmlName(key, u"Equations_SelEnd")) {
        equations.m_SelEnd = static_cast<uint32_t>(std::max(0, v));
    } else {
        // Tells the caller that the key is not an equations key, so the line moves on to the
        // diagram section.
        return false;
    }
    return true;
}
