// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KettObj.h"

/// ListObj: the chain list of KettObj with its own class identity; it always
/// starts empty.
template <typename T>
class ListObj : public KettObj<T> {
public:
    ListObj()
        : KettObj<T>(false)
    {
    }
    ListObj(const ListObj& other) = default;
    ListObj& operator=(const ListObj& other) = default;
    ~ListObj() override = default;
};
