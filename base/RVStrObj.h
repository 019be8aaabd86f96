// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KettObj.h"
#include "base/RVPStr.h"

/// RVStrObj: chain of strings that starts with one empty placeholder string
/// at index 0 (the solver's symbol table and similar string chains).
class RVStrObj : public KettObj<RVPStr> {
public:
    RVStrObj()
        : KettObj<RVPStr>(true)
    {
    }
};
