// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/NumListFormat.h"

#include <string>
#include <vector>

/// HelpExample: an example of the help pages, evaluated as the program
/// evaluates a document: its lines are the lines of a document (in the
/// number format of the page they stand on), and the value is that of the
/// last line, computed by the default (complex) evaluator, at x, or at the
/// end of a run of x values from x to runTo in steps of runStep (as a
/// value table runs it, for the integral and the derivative).
struct HelpExample {
    std::vector<std::u16string> m_Lines;
    double m_X = 0.0;
    double m_RunTo = 0.0;
    double m_RunStep = 0.0;
    double m_Helper = 0.0;

    /// The outcome: the value, or the evaluation code of a failure.
    struct Outcome {
        Cpx m_Value;
        int m_Code = 0;
    };
    Outcome Evaluate(const NumListFormat& format) const;

    /// The value as the value window shows it (short form with prefix
    /// letters; a complex value as "re + j im"), or the failure's message.
    std::u16string ValueText(const NumListFormat& format) const;
};

/// Number text of value in the value window's short form, with format's
/// decimal separator.
std::u16string HelpNumberText(double value, const NumListFormat& format);
