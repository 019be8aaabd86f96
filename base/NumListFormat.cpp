// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/NumListFormat.h"

namespace {

// to takes the units of from in their room; a string without a buffer gives
// none (a copy made of it stays without one, one assigned is emptied).
void CopyInRoom(RVPStr& to, const RVPStr& from)
{
    if (from.Buffer())
        to.AssignExact(from);
    else if (to.Buffer())
        to.Clear();
}

} // namespace

NumListFormat::NumListFormat(const char16_t* listSeparator, const char16_t* decimalSeparator, int16_t leadingZeroMode)
    : m_LeadingZeroMode(leadingZeroMode)
{
    if (listSeparator)
        m_ListSeparator.AssignExact(listSeparator, RVPStr::StrLen(listSeparator));
    if (decimalSeparator)
        m_DecimalSeparator.AssignExact(decimalSeparator, RVPStr::StrLen(decimalSeparator));
}

NumListFormat::NumListFormat(const NumListFormat& other)
    : m_LeadingZeroMode(other.m_LeadingZeroMode)
{
    CopyInRoom(m_ListSeparator, other.m_ListSeparator);
    CopyInRoom(m_DecimalSeparator, other.m_DecimalSeparator);
}

NumListFormat& NumListFormat::operator=(const NumListFormat& other)
{
    if (this != &other) {
        CopyInRoom(m_ListSeparator, other.m_ListSeparator);
        CopyInRoom(m_DecimalSeparator, other.m_DecimalSeparator);
        m_LeadingZeroMode = other.m_LeadingZeroMode;
    }
    return *this;
}
