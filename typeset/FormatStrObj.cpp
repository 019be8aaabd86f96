// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/FormatStrObj.h"

#include <cstring>
#include <string>

FormatStrObj::FormatStrObj(const RVPStr& other)
{
    AssignUnits(other.Buffer(), other.Length());
}

FormatStrObj::FormatStrObj(const FormatStrObj& other)
    : RVPStr()
{
    AssignUnits(other.Buffer(), other.Length());
}

FormatStrObj::FormatStrObj(const char16_t* text)
{
    RVPStr::Assign(text);
}

FormatStrObj& FormatStrObj::operator=(const RVPStr& other)
{
    if (this != &other)
        AssignUnits(other.Buffer(), other.Length());
    return *this;
}

FormatStrObj& FormatStrObj::operator=(const FormatStrObj& other)
{
    return operator=(static_cast<const RVPStr&>(other));
}

bool FormatStrObj::AssignUnits(const char16_t* units, uint32_t count)
{
    if (!units)
        count = 0;
    // A private copy, since units may point into this string's own buffer.
    const std::u16string copy(units ? units : u"", count);
    Clear();
    // Appending placeholders lets the string's own growth rule size the
    // buffer; then the real units, zeros included, are copied over them.
    const std::u16string filler(count, u'x');
    if (!Append(filler.c_str(), count) || m_length != count)
        return false;
    if (count)
        std::memcpy(m_buffer, copy.data(), count * sizeof(char16_t));
    m_buffer[count] = 0;
    return true;
}

bool FormatStrObj::InsertUnits(uint32_t index, const char16_t* units, uint32_t count)
{
    if (index > Length())
        return false;
    std::u16string result(Buffer(), Length());
    if (units && count)
        result.insert(index, units, count);
    return AssignUnits(result.data(), static_cast<uint32_t>(result.size()));
}

bool FormatStrObj::Insert(uint32_t index, const char16_t* text)
{
    return InsertUnits(index, text, StrLen(text));
}

bool FormatStrObj::InsertChar(uint32_t index, char16_t c)
{
    // As for the plain string, the character 0 inserts nothing.
    if (c == 0)
        return index <= Length() && Buffer() != nullptr;
    return InsertUnits(index, &c, 1);
}
