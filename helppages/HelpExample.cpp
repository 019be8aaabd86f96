// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages/HelpExample.h"

#include "base/EvalCode.h"
#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"
#include "eval/FpuGuard.h"
#include "eval/ParserBaseObj.h"
#include "helppages/ExampleDocuments.h"

#include <cmath>

// Evaluates a help example as a small document and turns the result into text. Evaluate parses the
// lines, then runs the last one over its x values with one evaluator, since functions such as DIFF
// build on the points before; the first failure ends the run. ValueText calls it and writes the
// value, or the failure's message, in the given number format.
HelpExample::Outcome HelpExample::Evaluate(const NumListFormat& format) const
{
    FunctionArrObj list;
    ExampleDocuments::CollectLines(m_Lines, list);
    ParserBaseObj<Cpx> evaluator(format);
    evaluator.SetFunctionList(&list);
    Outcome out;
    double x = m_X;
    // From 0 to 1 in steps of 0.1 this gives 10 steps, so 11 points with both ends; rounding keeps
    // a quotient just under 10 from losing the last one.
    const int steps = m_RunStep > 0.0 ? static_cast<int>(std::lround((m_RunTo - m_X) / m_RunStep)) : 0;
    // The points of one line, one after the other: nothing but the
    // evaluations runs between them.
    const HeldFpuGuard held;
    for (int i = 0; i <= steps; ++i) {
        list.Goto(list.Count() - 1);
        ParserObj::FehlerRec error;
        evaluator.Evaluate(&out.m_Value, x, Cpx(), &error, m_Helper, true, nullptr);
        if (error.m_code != 0) {
            out.m_Code = error.m_code;
            return out;
        }
        // Computed from the index, so rounding errors of the step do not add up.
        x = m_X + (i + 1) * m_RunStep;
    }
    return out;
}

std::u16string HelpNumberText(double value, const NumListFormat& format)
{
    ZahlFormatObj numbers(format);
    RVPStr text;
    numbers.FormatNumber(text, value, kNumShort, 6);
    return std::u16string(text.View());
}

std::u16string HelpExample::ValueText(const NumListFormat& format) const
{
    const Outcome out = Evaluate(format);
    if (out.m_Code != 0)
        return EvalCodeText(out.m_Code);
    if (out.m_Value.m_im == 0.0)
        return HelpNumberText(out.m_Value.m_re, format);
    const double im = out.m_Value.m_im;
    // The magnitude is formatted alone and the sign placed by the joining text, so 2 and -3 give
    // "2 - 3*J".
    const std::u16string imag = HelpNumberText(std::fabs(im), format) + u"*J";
    if (out.m_Value.m_re == 0.0)
        return im < 0 ? u"-" + imag : imag;
    return HelpNumberText(out.m_Value.m_re, format) + (im < 0 ? u" - " : u" + ") + imag;
}
