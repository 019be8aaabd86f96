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
    // A private copy, since units may point into this string's own buffer,
    // which Clear() leaves in place for the append to reuse.
    const std::u16string copy(units ? units : u"", count);
    Clear();
    return AppendUnits(copy.data(), count);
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
