// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "base/RVPStr.h"

/// RVStrListObj: list of strings without a placeholder (dialog lists, a
/// solve template's parameters, submodule paths, export lines).
class RVStrListObj : public ListObj<RVPStr> { };
