// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"

SolverObj::SolverObj(const NumListFormat& format, RVPStr* trace, RVPStr* protocol)
    : SolverTools(format, trace, protocol)
{
}
