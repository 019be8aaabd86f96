// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FixedText100.h"

#include <cstdint>

/// HiRec: the helper variable "Hi" of a diagram. Its current value is handed
/// to every evaluation of a calculation; by its mode it stays constant, runs
/// through a range or a value list (one graph per value), is summed over, or
/// supplies the arguments of Fourier coefficients.
struct HiRec {
    /// Values of m_Mode.
    enum Mode : int32_t {
        kSumCounter = 0,
        kParameter = 1,
        kVariable = 2,
        kFourierCounter = 3,
        kOff = 4,
        kParameterList = 5,
    };

    uint32_t m_ListPos = 0; ///< read position in m_ParList (mode 5)
    /// Mode 5: numbers in the stored form ("." decimal point), separated by
    /// runs of blanks and commas.
    FixedText100 m_ParList;
    double m_Start = 0.0;
    double m_End = 0.0;
    double m_Step = 0.0;
    int32_t m_Mode = kOff;
    FixedText100 m_Label; ///< the name in captions ("Hi" when empty)
    FixedText100 m_Unit;
};

/// Empty texts, Start, End and Step 0, ListPos 0, mode off.
void InitHiRec(HiRec& hi);
