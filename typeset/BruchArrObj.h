// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "typeset/BruchType.h"

#include <vector>

/// BruchArrObj: the editor's line list. Element 0 is a sentinel that is never
/// shown or edited; editor line n (0-based) is element n + 1.
class BruchArrObj : public ListObj<BruchType> {
public:
    /// Moves the cursor to line index (0: the sentinel) and returns its
    /// changed flag. index must name an existing element.
    bool IsChanged(int index);
    /// Sets the changed flag to value on every line 1..count-1 whose index
    /// is a set bit of bits; indexes past the vector are left alone.
    void SetChangedFlags(bool value, const std::vector<bool>& bits);
};
