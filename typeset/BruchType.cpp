// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/BruchType.h"

BruchType::BruchType()
{
    // A line not yet laid out is thus 0 + 0 + 2 units high.
    LevelsAbove.SetAt(1, 0);
    LevelsBelow.SetAt(1, 0);
}
