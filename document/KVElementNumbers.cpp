// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVElementNumbers.h"

#include <cstring>
#include <istream>

namespace {

template <typename Name>
int NumberAfter(const Name& name, uint32_t prefixLength)
{
    const uint32_t length = name.Length();
    if (length <= prefixLength || length - prefixLength > 9)
        return -1;
    int value = 0;
    for (uint32_t i = prefixLength; i < length; ++i) {
        const char16_t c = name.At(i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

int ElementNumber(const RVPStr& name, uint32_t prefixLength)
{
    return NumberAfter(name, prefixLength);
}

int ElementNumber(const KVXmlFlatText& name, uint32_t prefixLength)
{
    return NumberAfter(name, prefixLength);
}

namespace {

// From mark to mark: the bytes between them are not looked at one by one.
long CountMark(const char* begin, const char* end, char mark)
{
    long marks = 0;
    if (begin == end)
        return marks; // an empty view may have no address, which memchr must not get
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, mark, end - p))) != nullptr; ++p)
        ++marks;
    return marks;
}

// The marks from the stream's position to its end; the stream is put back.
long CountMarks(std::istream& in, char mark)
{
    const std::streampos start = in.tellg();
    long marks = 0;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        marks += CountMark(block, block + in.gcount(), mark);
    in.clear();
    in.seekg(start);
    return marks;
}

} // namespace

void KVElementBudget::ResetFor(std::istream& in, char mark)
{
    Reset(CountMarks(in, mark) + kMargin);
}

void KVElementBudget::ResetCountingAsRead(std::istream& in, char mark)
{
    Reset(kMargin);
    m_CountingIn = &in;
    m_Mark = mark;
}

void KVElementBudget::CountRead(std::string_view bytes, bool last)
{
    if (!m_CountingIn)
        return;
    m_Left += CountMark(bytes.data(), bytes.data() + bytes.size(), m_Mark);
    if (last)
        m_CountingIn = nullptr;
}

void KVElementBudget::CountTheRest()
{
    std::istream& in = *m_CountingIn;
    m_CountingIn = nullptr;
    if (in.tellg() != std::streampos(-1))
        m_Left += CountMarks(in, m_Mark);
}
