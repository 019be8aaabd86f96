// SPDX-License-Identifier: GPL-3.0-or-later
#include "approx/ThreePointExponential.h"

#include "base/ZahlFormatObj.h"
#include "eval/FpuGuard.h"

#include <cmath>

// Solves for A, B and the step ratio q in closed form, then writes the formula as text. Every
// refusal comes before the formatting, so the result is a whole formula or empty.
RVPStr ThreePointExponential(double x1, double x2, double y1, double y2, double y3, const ZahlFormatObj& format,
                             int mode)
{
    const double rise = std::fabs(y3 - y1), twoSteps = std::fabs(y2 - y1) * 2;
    // On a straight line the divisor of b would be 0; three equal Y values end here too.
    if ((rise <= twoSteps * 1.001 && rise >= twoSteps * 0.999) || std::fabs(x2 - x1) < 1e-30)
        return RVPStr();
    const FpuGuard guard;
    BeginMathCall();
    // With q the ratio of the steps: y1 = A+B, y2 = A+B*q, y3 = A+B*q^2.
    const double d = y2 - y1;
    // Here d is B*(q-1) and the divisor B*(q-1)^2, which leaves B. Y values 3, 5, 9 give d = 2, b
    // = 4/2 = 2, q = 2 and a = 1.
    const double b = d * d / ((y3 - y1) - 2 * d);
    double q = 0;
    if (std::fabs(b) > 1e-30)
        q = (d + b) / b;
    // The negated test also refuses NaN, and log needs a positive q.
    if (!(std::fabs(b) > 1e-30 && q > 1e-30))
        return RVPStr();
    const double a = y1 - b;
    const double c = std::log(q) / (x2 - x1);
    // Without the sign of a negated 0, "x+0" rather than "x+-0".
    const double offset = x1 == 0 ? 0.0 : -x1;
    if (MathFlagsRaised() || !std::isfinite(a) || !std::isfinite(c))
        return RVPStr();

    RVPStr text, number;
    format.FormatNumber(number, a, mode, 0);
    text.Append(number.Buffer());
    if (b >= 0)
        text.AppendChar(u'+');
    format.FormatNumber(number, b, mode, 0);
    text.Append(number.Buffer());
    text.Append(u"*exp(");
    format.FormatNumber(number, c, mode, 0);
    text.Append(number.Buffer());
    text.Append(u"*(x");
    if (offset >= 0)
        text.AppendChar(u'+');
    format.FormatNumber(number, offset, mode, 0);
    text.Append(number.Buffer());
    text.Append(u"))");
    return text;
}
