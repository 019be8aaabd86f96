// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <cstdint>
#include <vector>

/// The fit types of the approximation command, as stored in a document.
enum ApproximationType : int {
    kApproxPolynomial = 0, // polynomial of degree n-1 through all n points
    kApproxThreePointExponential = 1, // A+B*exp(c*(x-x1)) through three points
    kApproxLinear = 2, // b*x + c, least squares
    kApproxExponential = 3, // e^(b*x + c) - shift, least squares on ln y
    kApproxPower = 4, // e^(b*ln(x + shift) + c) - shift, on ln y and ln x
    kApproxQuadratic = 5, // a*x^2 + b*x + c, least squares
};

/// The fit type a stored number names; a number outside 0-5 (an older or
/// damaged document) counts as the polynomial.
ApproximationType ApproximationTypeOf(int stored);

/// PktRec ("Punkte": points): the points an approximation runs on, X and Y
/// in two arrays of equal length.
struct PktRec {
    std::vector<double> m_X;
    std::vector<double> m_Y;
    int32_t Count() const { return static_cast<int32_t>(m_X.size()); }
};

/// FuGenObj ("Funktionsgenerator": function generator). Turns a list of
/// points into the formula text of an approximation function: the
/// polynomial through all points, or a least-squares line or curve. Numbers
/// are read and written with the format given at construction (the
/// document's). Lives for one command; never shows a message: an empty
/// result text means the function could not be generated.
class FuGenObj : public ZahlFormatObj {
public:
    explicit FuGenObj(const NumListFormat& format);

    /// Reads point pairs "x<list separator or blanks>y" separated by blanks
    /// into the point record (emptied first). Stops at the first pair that
    /// does not read completely, without counting it. True when more than
    /// one point was read.
    bool ReadPoints(const char16_t* text);
    const PktRec& Points() const { return m_Points; }
    void SetPoints(std::vector<double> x, std::vector<double> y);

    /// Solves n linear equations in place. matrix holds n + 1 columns of
    /// n + 1 values: column j the coefficients of variable j in rows 0 to
    /// n - 1, column n the right-hand side. Gaussian elimination with
    /// partial pivoting; on success variable j stands in row n of column j.
    /// False for a singular system (a pivot that is 0 or vanishes against
    /// its column's magnitude) and on a floating-point fault.
    static bool GaussElimination(std::vector<std::vector<double>>& matrix, int n);

    /// The polynomial of degree n - 1 through the n points ("1+x+x^2");
    /// empty when the points give no solvable system (two equal X values).
    RVPStr InterpolationPolynomial() const;

    /// Least-squares coefficients over the points: linear b*x + c (a = 0),
    /// or quadratic a*x^2 + b*x + c from the normal equations. False when
    /// the sums give no solution (all X equal, too few distinct X values
    /// for a parabola) or on a floating-point fault.
    bool LeastSquares(double& a, double& b, double& c, bool quadratic) const;

    /// Replaces every value by ln(shift + value) and returns the shift: 0
    /// when every value exceeds 1e-12, 1.01 times the negated smallest value
    /// when that is at most -1e-12, else 1e-12.
    static double LogShift(std::vector<double>& values);

    /// The regression formula of type 2 to 5 (ApproximationType); empty on
    /// failure (a logarithm that cannot be taken, an unsolvable system) and
    /// for any other type.
    RVPStr RegressionFormula(int type) const;

private:
    RVPStr Format(double value, int mode, unsigned digits = 0) const;

    PktRec m_Points;
};
