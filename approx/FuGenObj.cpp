// SPDX-License-Identifier: GPL-3.0-or-later
#include "approx/FuGenObj.h"

#include "eval/FpuGuard.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

/// A pivot or determinant this small against the magnitude of the values
/// it came from is rounding noise: the system is singular.
constexpr double kSingular = 64 * DBL_EPSILON;

bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

/// The coefficient's sign ("+" or "-") for a term after the first.
void AppendSign(RVPStr& text, double value)
{
    text.AppendChar(value > 0 ? u'+' : u'-');
}

} // namespace

ApproximationType ApproximationTypeOf(int stored)
{
    return stored >= kApproxPolynomial && stored <= kApproxQuadratic ? static_cast<ApproximationType>(stored)
                                                                     : kApproxPolynomial;
}

FuGenObj::FuGenObj(const NumListFormat& format)
    : ZahlFormatObj(format)
{
}

RVPStr FuGenObj::Format(double value, int mode, unsigned digits) const
{
    RVPStr text;
    FormatNumber(text, value, mode, digits);
    return text;
}

void FuGenObj::SetPoints(std::vector<double> x, std::vector<double> y)
{
    const size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    m_Points.m_X = std::move(x);
    m_Points.m_Y = std::move(y);
}

bool FuGenObj::ReadPoints(const char16_t* text)
{
    m_Points.m_X.clear();
    m_Points.m_Y.clear();
    if (!text)
        return false;
    const unsigned length = RVPStr::StrLen(text);
    const std::u16string_view separator = m_Format.m_ListSeparator.View();
    unsigned position = 0;
    auto skipBlanks = [&] {
        while (position < length && text[position] == u' ')
            ++position;
    };
    while (position < length) {
        skipBlanks();
        if (position >= length)
            break;
        int error = kEvalNone;
        const unsigned start = position;
        const double x = ScanNumber(text, position, error);
        if (error != kEvalNone || position == start)
            break;
        // Blanks and list separators, in any number, stand between X and Y.
        for (;;) {
            if (position < length && text[position] == u' ') {
                ++position;
            } else if (!separator.empty() &&
                       std::u16string_view(text + position, length - position).starts_with(separator)) {
                position += static_cast<unsigned>(separator.size());
            } else {
                break;
            }
        }
        if (position >= length)
            break;
        const unsigned yStart = position;
        const double y = ScanNumber(text, position, error);
        if (error != kEvalNone || position == yStart)
            break;
        m_Points.m_X.push_back(x);
        m_Points.m_Y.push_back(y);
    }
    return m_Points.Count() > 1;
}

bool FuGenObj::GaussElimination(std::vector<std::vector<double>>& matrix, int n)
{
    if (n < 1 || static_cast<int>(matrix.size()) < n + 1)
        return false;
    for (int j = 0; j <= n; ++j)
        if (static_cast<int>(matrix[j].size()) < n + 1)
            return false;
    const FpuGuard guard;
    BeginMathCall();
    // The magnitude of each coefficient column as given, against which a
    // pivot counts as vanished.
    std::vector<double> columnScale(n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            columnScale[j] = std::max(columnScale[j], std::fabs(matrix[j][i]));
    // Forward elimination; the row with the largest value in the pivot
    // column is swapped up first, so that symmetric or badly ordered data
    // never divides by a zero or tiny pivot.
    for (int k = 0; k < n; ++k) {
        int best = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(matrix[k][i]) > std::fabs(matrix[k][best]))
                best = i;
        const double pivot = matrix[k][best];
        if (pivot == 0 || !std::isfinite(pivot) || std::fabs(pivot) <= kSingular * columnScale[k])
            return false;
        if (best != k)
            for (int j = k; j <= n; ++j)
                std::swap(matrix[j][k], matrix[j][best]);
        for (int i = k + 1; i < n; ++i) {
            const double factor = -matrix[k][i] / pivot;
            if (factor == 0)
                continue;
            for (int j = k; j <= n; ++j)
                matrix[j][i] += factor * matrix[j][k];
        }
    }
    // Back substitution; variable i goes to row n of column i.
    for (int i = n - 1; i >= 0; --i) {
        if (i < n - 1) {
            const double next = matrix[i + 1][n];
            for (int row = 0; row <= i; ++row)
                matrix[n][row] -= next * matrix[i + 1][row];
        }
        matrix[i][n] = matrix[n][i] / matrix[i][i];
    }
    if (MathFlagsRaised())
        return false;
    for (int j = 0; j < n; ++j)
        if (!std::isfinite(matrix[j][n]))
            return false;
    return true;
}

RVPStr FuGenObj::InterpolationPolynomial() const
{
    const int n = m_Points.Count();
    if (n < 1)
        return RVPStr();
    std::vector<std::vector<double>> matrix(n + 1, std::vector<double>(n + 1, 0.0));
    {
        const FpuGuard guard;
        BeginMathCall();
        for (int i = 0; i < n; ++i) {
            double power = 1;
            for (int j = 0; j < n; ++j) {
                matrix[j][i] = power;
                power *= m_Points.m_X[i];
            }
            matrix[n][i] = m_Points.m_Y[i];
        }
        if (MathFlagsRaised())
            return RVPStr();
    }
    if (!GaussElimination(matrix, n))
        return RVPStr();
    RVPStr text;
    const double a0 = matrix[0][n];
    if (a0 != 0)
        text.Append(Format(a0, kNumShort).Buffer());
    for (int j = 1; j < n; ++j) {
        const double a = matrix[j][n];
        if (a == 0)
            continue;
        AppendSign(text, a);
        if (std::fabs(a) != 1) {
            text.Append((j == 1 ? Format(std::fabs(a), kNumShort) : Format(std::fabs(a), kNumDigits, 9)).Buffer());
            text.AppendChar(u'*');
        }
        text.AppendChar(u'x');
        if (j >= 2) {
            text.AppendChar(u'^');
            text.AppendInt(j);
        }
    }
    // Every coefficient 0 (all Y values 0): the zero function.
    if (text.IsEmpty())
        text = u"0";
    return text;
}

namespace {

/// The least-squares coefficients over x and y (see FuGenObj::LeastSquares).
bool FitLeastSquares(const std::vector<double>& x, const std::vector<double>& y, double& a, double& b, double& c,
                     bool quadratic)
{
    const size_t count = std::min(x.size(), y.size());
    if (count < (quadratic ? 3u : 2u))
        return false;
    const FpuGuard guard;
    BeginMathCall();
    const double n = static_cast<double>(count);
    // The parabola is fitted over x - mean: the sums of powers of X values
    // far from 0 (around 1000, say) differ by many orders of magnitude and
    // leave too little of the normal equations after rounding.
    double mean = 0;
    if (quadratic) {
        for (size_t i = 0; i < count; ++i)
            mean += x[i];
        mean /= n;
    }
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, sy = 0, sxy = 0, sx2y = 0;
    for (size_t i = 0; i < count; ++i) {
        const double xi = x[i] - mean, yi = y[i], x2 = xi * xi;
        s1 += xi;
        s2 += x2;
        sy += yi;
        sxy += xi * yi;
        if (quadratic) {
            s3 += x2 * xi;
            s4 += x2 * x2;
            sx2y += x2 * yi;
        }
    }
    if (MathFlagsRaised())
        return false;
    if (!quadratic) {
        const double t = n * s2 - s1 * s1;
        if (!(std::fabs(t) > kSingular * n * s2))
            return false; // every X the same
        a = 0;
        b = (n * sxy - s1 * sy) / t;
        c = (s2 * sy - s1 * sxy) / t;
    } else {
        // The normal equations for c, b and a (variables 0, 1, 2): row i
        // holds the sums of x^(i+j) and, on the right, of x^i * y.
        std::vector<std::vector<double>> m = {{n, s1, s2, 0}, {s1, s2, s3, 0}, {s2, s3, s4, 0}, {sy, sxy, sx2y, 0}};
        if (!FuGenObj::GaussElimination(m, 3))
            return false;
        // a*(x-mean)^2 + b*(x-mean) + c, multiplied out.
        a = m[2][3];
        b = m[1][3] - 2 * a * mean;
        c = m[0][3] - m[1][3] * mean + a * mean * mean;
    }
    return !MathFlagsRaised() && std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

} // namespace

bool FuGenObj::LeastSquares(double& a, double& b, double& c, bool quadratic) const
{
    return FitLeastSquares(m_Points.m_X, m_Points.m_Y, a, b, c, quadratic);
}

double FuGenObj::LogShift(std::vector<double>& values)
{
    if (values.empty())
        return 0;
    const double m = *std::min_element(values.begin(), values.end());
    double shift = 1e-12;
    if (m > 1e-12)
        shift = 0;
    else if (m <= -1e-12)
        shift = 1.01 * -m;
    for (double& v : values)
        v = std::log(shift + v);
    return shift;
}

RVPStr FuGenObj::RegressionFormula(int type) const
{
    if (type < kApproxLinear || type > kApproxQuadratic)
        return RVPStr();
    std::vector<double> x = m_Points.m_X, y = m_Points.m_Y;
    double shiftX = 0, shiftY = 0;
    if (type == kApproxExponential || type == kApproxPower) {
        const FpuGuard guard;
        BeginMathCall();
        ClearMathError();
        shiftY = LogShift(y);
        if (type == kApproxPower)
            shiftX = LogShift(x);
        if (MathFlagsRaised() || RecordedMathError() != MathError::None || !AllFinite(x) || !AllFinite(y))
            return RVPStr();
    }
    double a = 0, b = 0, c = 0;
    if (!FitLeastSquares(x, y, a, b, c, type == kApproxQuadratic))
        return RVPStr();

    RVPStr text;
    if (a != 0) {
        text.Append(Format(a, kNumShort).Buffer());
        text.Append(u"*x^2");
    }
    if (b != 0) {
        if (b > 0)
            text.AppendChar(u'+');
        text.Append(Format(b, kNumShort).Buffer());
        text.AppendChar(u'*');
        if (type == kApproxPower)
            text.Append(u"ln");
        if (shiftX != 0)
            text.AppendChar(u'(');
        text.AppendChar(u'x');
        if (shiftX != 0) {
            text.AppendChar(u'+');
            text.Append(Format(shiftX, kNumShort).Buffer());
            text.AppendChar(u')');
        }
    }
    if (c != 0) {
        if (c > 0)
            text.AppendChar(u'+');
        text.Append(Format(c, kNumShort).Buffer());
    }
    // Every coefficient 0: the zero function (of the logarithm for the
    // exponential and power fits), never an empty "e^()".
    if (text.IsEmpty())
        text = u"0";
    if (type == kApproxExponential || type == kApproxPower) {
        text.Insert(0, u"e^(");
        text.AppendChar(u')');
    }
    if (shiftY != 0) {
        text.AppendChar(u'-');
        text.Append(Format(shiftY, kNumShort).Buffer());
    }
    return text;
}
