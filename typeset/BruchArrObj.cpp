// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchArrObj.h"

// Reads and sets changed flags through the list's own cursor, so either call moves the current
// line.
bool BruchArrObj::IsChanged(int index)
{
    Goto(index);
    return HasCurrent() && Current().Changed;
}

void BruchArrObj::SetChangedFlags(bool value, const std::vector<bool>& bits)
{
    First();
    // Next runs before the body, so sentinel 0 is skipped and bits[0] has no effect.
    while (Next()) {
        const size_t index = static_cast<size_t>(Index());
        if (index < bits.size() && bits[index])
            Current().Changed = value;
    }
}
