// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "diagram/GraphDataObj.h"

/// DatFeldObj ("Datenfeld": data array): the graphs of one diagram, by value,
/// in display order, with a cursor. New elements are default graphs.
class DatFeldObj : public ListObj<GraphDataObj> {
public:
    DatFeldObj() = default;
    DatFeldObj(const DatFeldObj& other) = default;
    DatFeldObj& operator=(const DatFeldObj& other) = default;
    ~DatFeldObj() override = default;
};
