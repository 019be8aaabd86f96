// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/RVPStr.h"

#include <vector>

/// ParamsObj: the parsed arguments of one call, owned by the called
/// CpxObj: one text and one value per argument.
struct ParamsObj {
    std::vector<RVPStr> m_texts;
    std::vector<Cpx> m_values;
};
