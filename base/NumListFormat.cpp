// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/NumListFormat.h"

NumListFormat::NumListFormat(const char16_t* listSeparator, const char16_t* decimalSeparator, int16_t leadingZeroMode)
    : m_ListSeparator(listSeparator)
    , m_DecimalSeparator(decimalSeparator)
    , m_LeadingZeroMode(leadingZeroMode)
{
}
