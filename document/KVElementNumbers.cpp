// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVElementNumbers.h"

int ElementNumber(const RVPStr& name, uint32_t prefixLength)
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
    return value <= kMaxElementNumber ? value : -1;
}
