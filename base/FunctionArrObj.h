// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/CpxObj.h"
#include "base/KettObj.h"

/// FunctionArrObj: the function list handed to the evaluator. Entry 0 is an
/// empty placeholder that exists from construction; entry n holds line n - 1
/// of the editor. Walks that call First() once and then Next() before each
/// entry visit entries 1 to n.
class FunctionArrObj : public KettObj<CpxObj> {
public:
    FunctionArrObj()
        : KettObj<CpxObj>(true)
    {
    }

protected:
    /// A new entry is made where it stays (a document adds one per line).
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position); }
};
