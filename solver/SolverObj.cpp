// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/SolverObj.h"

// Prepares a solver by copying the label texts and splitting flags into separate switches, and
// passes the protocol on only when kShowRules is set.
SolverObj::SolverObj(FunctionArrObj* equations, const RVPStr& searchedLabel, const RVPStr& keepList,
                     const RVPStr& keepTogetherList, int flags, const NumListFormat& format, RVPStr* trace,
                     RVPStr* protocol)
    : SolverTools(format, trace, (flags & kShowRules) ? protocol : nullptr)
    , m_searchedLabel(searchedLabel)
    , m_keepList(keepList)
    , m_keepTogetherList(keepTogetherList)
    , m_equations(equations)
    , m_extractConstants((flags & kExtractConstants) != 0)
    , m_singleStep((flags & kSingleStep) != 0)
    , m_shorting((flags & kShorting) != 0)
{
}

// m_equations stays null here, so operations that walk the equation list need the other
// constructor.
SolverObj::SolverObj(const NumListFormat& format, RVPStr* trace, RVPStr* protocol)
    : SolverTools(format, trace, protocol)
{
}
