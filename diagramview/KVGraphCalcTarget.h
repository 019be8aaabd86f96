// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

class DiagDataObj;
class wxWindow;

/// What a value-table calculation needs of the diagram window it calculates
/// for: the window's own diagram record (settings read, graphs written) and
/// its check of a new graph name. The diagram window implements it; tests
/// put a fake in its place.
class KVGraphCalcTarget {
public:
    virtual ~KVGraphCalcTarget() = default;
    virtual DiagDataObj& CalcData() = 0;
    /// Asks "Function name already used !" while name is empty or taken and
    /// lets the user type another (name is changed in place). Returns 5100
    /// when a name was accepted, 5101 when the user gave up.
    virtual int CheckFunctionName(RVPStr& name, wxWindow* parent, bool noQuestion) = 0;
};
