// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/FixedText100.h"

#include "base/UntracedLoop.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// The units of text up to its terminator, never more than 99: the source
// may be a field without a terminator, so nothing past them is read. Its
// tests are the bound and the terminator, left out of coverage tracing (a
// traced call a unit: a diagram record sets dozens of texts).
KV_UNTRACED_LOOP size_t BoundedLength(const char16_t* text)
{
    size_t n = 0;
    if (text) {
        while (n < FixedText100::kMaxLength && text[n])
            ++n;
    }
    return n;
}

} // namespace

FixedText100::FixedText100(const char16_t* text)
{
    Assign(text);
}

FixedText100& FixedText100::operator=(const char16_t* text)
{
    Assign(text);
    return *this;
}

void FixedText100::Assign(const char16_t* text)
{
    // Most texts set are empty (the defaults of a record made anew, about
    // fifty of them in a diagram's): nothing to measure or copy.
    if (!text || text[0] == 0) {
        // Most of them are empty already: the string's own clear is a call.
        if (!m_text.empty())
            m_text.clear();
        return;
    }
    // A record's defaults set again, or a text read that the field holds
    // already ("Arial"), leaves the string as it is; assign copies from the
    // string's own units correctly as well.
    const size_t length = BoundedLength(text);
    if (length == m_text.size() && std::memcmp(text, m_text.data(), length * sizeof(char16_t)) == 0)
        return;
    m_text.assign(text, length);
}

void FixedText100::StoreField(char16_t (&field)[kSize]) const
{
    const auto end = std::copy(m_text.begin(), m_text.end(), field);
    std::fill(end, field + kSize, u'\0');
}

void FixedText100::LoadField(const char16_t (&field)[kSize])
{
    m_text.assign(field, BoundedLength(field));
}

void CopyFixedText(FixedText100& field, const char16_t* text)
{
    field.Assign(text);
}
