// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RVPStr.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

RVPStr::RVPStr(const char16_t* text)
{
    Append(text);
}

RVPStr::RVPStr(const RVPStr& other)
    : FastString<char16_t>()
{
    if (other.Buffer())
        AppendUnits(other.Buffer(), other.Length());
}

RVPStr& RVPStr::operator=(const RVPStr& other)
{
    if (this != &other) {
        Clear();
        if (other.Buffer())
            AppendUnits(other.Buffer(), other.Length());
    }
    return *this;
}

RVPStr& RVPStr::operator=(const char16_t* text)
{
    Assign(text);
    return *this;
}

bool RVPStr::Assign(const char16_t* text, uint32_t count)
{
    // The text may be a part of this string: take a copy before clearing.
    if (text && Buffer() && std::less_equal<const char16_t*>()(Buffer(), text) &&
        std::less_equal<const char16_t*>()(text, Buffer() + Capacity())) {
        RVPStr copy;
        copy.Append(text, count);
        Clear();
        return Append(copy.Buffer(), copy.Length());
    }
    Clear();
    return Append(text, count);
}

bool RVPStr::AssignExact(const char16_t* text, uint32_t count)
{
    if (!text) {
        Clear();
        return false;
    }
    if (count >= UINT32_MAX)
        return false;
    if (count == 0) {
        // Exactly the room of no text: the shared terminator.
        Init();
        return true;
    }
    MarkChanged();
    if (m_buffer && !HasSharedEmpty() && m_capacity == count) {
        // memmove: the text may be this string's own.
        std::memmove(m_buffer, text, count * sizeof(char16_t));
    } else {
        // The new buffer is filled before the old one goes, so a text inside
        // this string is read whole.
        auto* fitted = static_cast<char16_t*>(std::malloc((static_cast<size_t>(count) + 1) * sizeof(char16_t)));
        if (!fitted)
            return false;
        std::memcpy(fitted, text, count * sizeof(char16_t));
        Release();
        m_buffer = fitted;
        m_capacity = count;
    }
    m_buffer[count] = 0;
    m_length = count;
    return true;
}

bool RVPStr::AppendChar(char16_t c)
{
    const char16_t one[2] = {c, 0};
    return Append(one, 1);
}

namespace {
template <typename N>
bool AppendNumber(RVPStr& s, N n)
{
    char digits[32];
    const auto res = std::to_chars(digits, digits + sizeof digits, n);
    char16_t wide[32];
    uint32_t len = 0;
    for (const char* p = digits; p != res.ptr; ++p)
        wide[len++] = static_cast<char16_t>(*p);
    wide[len] = 0;
    return s.Append(wide, len);
}
} // namespace

bool RVPStr::AppendUnsigned(unsigned long n)
{
    return AppendNumber(*this, n);
}

bool RVPStr::AppendInt(int n)
{
    return AppendNumber(*this, n);
}

bool RVPStr::Truncate(uint32_t index)
{
    MarkChanged();
    if (index <= m_length && m_buffer && !HasSharedEmpty()) {
        m_buffer[index] = 0;
        m_length = index;
    }
    return m_buffer != nullptr;
}

bool RVPStr::Insert(uint32_t index, const char16_t* text)
{
    if (index > Length())
        return false;
    // Built in a temporary so that the capacity rule of Append applies to
    // the whole result.
    RVPStr result(*this);
    result.Truncate(index);
    if (text)
        result.Append(text);
    result.Append(Buffer() + index, Length() - index);
    Clear();
    return Append(result.Buffer(), result.Length());
}

bool RVPStr::InsertChar(uint32_t index, char16_t c)
{
    const char16_t one[2] = {c, 0};
    return Insert(index, one);
}

bool RVPStr::Delete(uint32_t index, uint32_t count)
{
    MarkChanged();
    if (m_buffer && index < m_length) {
        if (static_cast<uint64_t>(index) + count < m_length) {
            // Moves the tail including its terminator.
            std::memmove(m_buffer + index, m_buffer + index + count,
                         (static_cast<size_t>(m_length - index - count) + 1) * sizeof(char16_t));
            m_length -= count;
        } else {
            Truncate(index);
        }
    }
    return m_buffer != nullptr;
}

bool RVPStr::SetChar(uint32_t index, char16_t c)
{
    if (c == 0)
        return false;
    MarkChanged();
    if (m_buffer && index < m_length)
        m_buffer[index] = c;
    return m_buffer != nullptr;
}

bool RVPStr::ReplaceChar(char16_t from, char16_t to)
{
    for (uint32_t i = 0; i < Length(); ++i) {
        if (m_buffer[i] == from)
            SetChar(i, to);
    }
    return m_buffer != nullptr;
}

bool RVPStr::ReplaceCharByText(char16_t c, const char16_t* text)
{
    if (c == 0 || !m_buffer)
        return m_buffer != nullptr;
    // One pass into a new text, so the cost stays linear in the length
    // however many characters are replaced. The replacement may point into
    // this string: it is read before the string changes.
    const std::u16string_view replacement(text ? text : u"", StrLen(text));
    std::u16string result;
    result.reserve(Length());
    for (const char16_t unit : View()) {
        if (unit == c)
            result += replacement;
        else
            result += unit;
    }
    return ReplaceUnits(result);
}

bool RVPStr::ReplaceTextByChar(const char16_t* text, char16_t c)
{
    const std::u16string_view pattern(text ? text : u"", StrLen(text));
    if (pattern.empty() || !m_buffer)
        return m_buffer != nullptr;
    // The scan goes on behind each replaced occurrence; a zero character
    // removes the occurrences.
    const std::u16string_view source = View();
    std::u16string result;
    result.reserve(source.size());
    size_t i = 0;
    while (i < source.size()) {
        if (source.compare(i, pattern.size(), pattern) == 0) {
            if (c != 0)
                result += c;
            i += pattern.size();
        } else {
            result += source[i++];
        }
    }
    return ReplaceUnits(result);
}

bool RVPStr::ReplaceUnits(const std::u16string& units)
{
    Clear();
    return AppendUnits(units.data(), static_cast<uint32_t>(units.size()));
}
