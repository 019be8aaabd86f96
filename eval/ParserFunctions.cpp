// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the function table as the real and the complex evaluator compute
// them, and the functions that keep state over a run (S, DIFF, AVG, D).
#include "eval/ComplexSquareRoot.h"
#include "eval/ParserBaseObj.h"

#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/GrammarSkipper.h"
#include "eval/LibraryFunctions.h"
#include "eval/TextScanners.h"

#include <climits>
#include <cmath>
#include <complex>
#include <numbers>
#include <type_traits>

namespace {

constexpr double kPi = std::numbers::pi;

// A library call whose domain, pole and overflow errors are recorded; the
// factor level turns the record into an evaluation code.
double Checked(double (*f)(double), double a)
{
    return GuardedMathCall([f, a] { return f(a); });
}

using namespace libraryfunctions;

using evaldetail::IsZeroValue;

bool IsInteger(double a)
{
    return std::isfinite(a) && a == std::floor(a);
}

double Magnitude(double v)
{
    return std::fabs(v);
}
double Magnitude(const std::complex<double>& v)
{
    return std::abs(v);
}

} // namespace

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ReadNextArgument(bool required, bool soft)
{
    if (AtListSeparator(Text(), m_pos)) {
        m_pos += ListSeparatorLength();
    } else if (required) {
        FailSoftly(kEvalValueInvalid, soft);
        return Value{};
    }
    return ParseExpression(soft);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Compute(int row, Value a, int bracketInside, bool soft)
{
    double re;
    double im;
    SplitParts(a, re, im);
    switch (row) {
    case kRowX:
    case kRowF:
    case kRowT:
    case kRowW:
    case kRowJ:
    case kRowY:
    case kRowE:
    case kRowPI:
    case kRowHI:
        return ComputeVariable(row, soft);
    case kRowD:
        return Differentiate(a);
    case kRowIM:
        return Value(im);
    case kRowRE:
        return Value(re);
    case kRowDB: {
        const double m = Magnitude(a);
        return Value(m <= 1e-30 ? -600.0 : 20.0 * Checked(Log10, m));
    }
    case kRowXC:
    case kRowCXC:
    case kRowXL:
    case kRowCXL:
        return ComputeReactance(row, a);
    case kRowIF:
        if (im != 0.0) {
            FailSoftly(kEvalValueInvalid, soft);
            return Value{};
        }
        return ComputeIf(Value(re), soft);
    case kRowCPX:
    case kRowCDV:
    case kRowCPA:
    case kRowMAX:
    case kRowMIN:
        return ComputeMultiArgument(row, a, bracketInside, soft);
    default:
        return ComputeMore(row, a, bracketInside, soft);
    }
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeVariable(int row, bool soft)
{
    const double twoPiX = 2.0 * kPi * m_x;
    switch (row) {
    case kRowX:
    case kRowF:
    case kRowT:
        MarkCurrentDependsOnVariables();
        return Value(m_x);
    case kRowW:
        MarkCurrentDependsOnVariables();
        return Value(twoPiX);
    case kRowJ:
        if constexpr (kComplex)
            return Value(0.0, 1.0);
        FailSoftly(kEvalOverflow, soft);
        return Value{};
    case kRowY:
        MarkCurrentDependsOnVariables();
        return m_y;
    case kRowE:
        return Value(2.718281828459045);
    case kRowPI:
        return Value(3.141592653589793);
    case kRowHI:
        MarkCurrentDependsOnVariables();
        return Value(m_helper);
    default:
        FailSoftly(kEvalUnknownFunction, soft);
        return Value{};
    }
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeReactance(int row, Value a)
{
    const double twoPiX = 2.0 * kPi * m_x;
    double re;
    double im;
    SplitParts(a, re, im);
    switch (row) {
    case kRowXC:
    case kRowCXC:
        MarkCurrentDependsOnVariables();
        if (im != 0.0)
            Fail(kEvalValueInvalid);
        if (re == 0.0 || m_x == 0.0)
            Fail(kEvalDivisionByZero);
        if constexpr (kComplex)
            return Value(0.0, -1.0 / (twoPiX * re));
        else
            Fail(kEvalOverflow); // the value is imaginary
    case kRowXL:
    case kRowCXL: {
        MarkCurrentDependsOnVariables();
        if (im != 0.0)
            Fail(kEvalValueInvalid);
        const double v = twoPiX * re;
        if constexpr (kComplex) {
            return Value(0.0, v);
        } else {
            if (v != 0.0)
                Fail(kEvalOverflow);
            return 0.0;
        }
    }
    default:
        Fail(kEvalUnknownFunction);
    }
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeMultiArgument(int row, Value a, int bracketInside, bool soft)
{
    if (row != kRowCPA) {
        const Value b = ReadNextArgument(false, soft);
        if (m_softFailed)
            return Value{};
        return CombineTwo(row, a, b);
    }
    Value value = a;
    do {
        const Value b = ReadNextArgument(false, soft);
        if (m_softFailed)
            return Value{};
        const Value sum = value + b;
        if (IsZeroValue(sum)) {
            FailSoftly(kEvalOverflow, soft);
            return Value{};
        }
        value = value * b / sum;
        SkipBlanks();
    } while (m_bracket >= bracketInside && AtListSeparator(Text(), m_pos));
    return value;
}

namespace {

// What one family of rows gives for a row: its value, the evaluation code
// the evaluator fails with, or nothing when the row is another family's.
template <typename V>
struct RowOutcome {
    enum class Kind { Other, Value, Failure };
    Kind kind = Kind::Other;
    V value{};
    int code = 0;

    static RowOutcome Of(V v) { return {Kind::Value, v, 0}; }
    static RowOutcome Fails(int code) { return {Kind::Failure, V{}, code}; }
};

using CpxValue = std::complex<double>;
using CpxOutcome = RowOutcome<CpxValue>;

// ---- Complex rows whose value differs in kind from the real one ----

// LN, LOG, SIN, COS, TAN, EXP, CEX, SQT, SQRT, SQR, SINH, COSH, TANH: a real
// argument goes through the checked library call, as over the reals.
CpxOutcome ComplexElementary(int row, CpxValue a)
{
    const double re = a.real();
    const double im = a.imag();
    const bool real = im == 0.0;
    switch (row) {
    case kRowLN:
        return CpxOutcome::Of(IsZeroValue(a) ? CpxValue(-HUGE_VAL, 0.0) : std::log(a));
    case kRowLOG:
        return CpxOutcome::Of(IsZeroValue(a) ? CpxValue(-HUGE_VAL, 0.0) : std::log(a) * 0.4342944819032518);
    case kRowSIN:
        return CpxOutcome::Of(real ? CpxValue(Checked(Sin, re)) : std::sin(a));
    case kRowCOS:
        return CpxOutcome::Of(real ? CpxValue(Checked(Cos, re)) : std::cos(a));
    case kRowTAN:
        return CpxOutcome::Of(real ? CpxValue(Checked(Tan, re)) : std::tan(a));
    case kRowEXP:
    case kRowCEX:
        return CpxOutcome::Of(real ? CpxValue(Checked(Exp, re)) : std::exp(a));
    case kRowSQT:
    case kRowSQRT:
        return CpxOutcome::Of(ComplexSquareRoot(a));
    case kRowSQR:
        return CpxOutcome::Of(CpxValue(re * re - im * im, 2.0 * re * im));
    case kRowSINH:
        return CpxOutcome::Of(real ? CpxValue(Checked(Sinh, re)) : std::sinh(a));
    case kRowCOSH:
        return CpxOutcome::Of(real ? CpxValue(Checked(Cosh, re)) : std::cosh(a));
    case kRowTANH:
        return CpxOutcome::Of(real ? CpxValue(Checked(Tanh, re)) : std::tanh(a));
    default:
        return {};
    }
}

// Angles, parts and polar forms: CTI (at the frequency x), CAN, ANG, ARG,
// INT, RAD, DEG, POLDEG, POLRAD, KRTDEG, KRTRAD.
CpxOutcome ComplexAngle(int row, CpxValue a, double x)
{
    const double re = a.real();
    const double im = a.imag();
    switch (row) {
    case kRowCTI:
        if (x == 0.0)
            return CpxOutcome::Fails(kEvalOverflow);
        return CpxOutcome::Of(CpxValue(-std::atan2(im, re) / (2.0 * kPi * x)));
    case kRowCAN:
    case kRowANG:
        return CpxOutcome::Of(CpxValue(std::atan2(im, re) * 180.0 / kPi));
    case kRowARG:
        return CpxOutcome::Of(CpxValue(std::atan2(im, re)));
    case kRowINT:
        return CpxOutcome::Of(CpxValue(std::trunc(re), std::trunc(im)));
    case kRowRAD:
        return CpxOutcome::Of(a * (kPi / 180.0));
    case kRowDEG:
        return CpxOutcome::Of(a * (180.0 / kPi));
    case kRowPOLDEG:
    case kRowPOLRAD: {
        // atan2 puts the angle in a's quadrant: -J gives -90 degrees; zero
        // lies on the imaginary axis and keeps the 90 degrees of that axis.
        const double angle = (re == 0.0 && im == 0.0) ? kPi / 2.0 : std::atan2(im, re);
        return CpxOutcome::Of(CpxValue(std::hypot(re, im), row == kRowPOLDEG ? angle * 180.0 / kPi : angle));
    }
    case kRowKRTDEG:
        return CpxOutcome::Of(CpxValue(re * std::cos(im * kPi / 180.0), re * std::sin(im * kPi / 180.0)));
    case kRowKRTRAD:
        return CpxOutcome::Of(CpxValue(re * std::cos(im), re * std::sin(im)));
    default:
        return {};
    }
}

// ASIN, ACOS, ATAN, ARSINH, ARCOSH, ARTANH: a real argument of the area
// functions is left to the real rows; of the rest only purely imaginary
// arguments have a value.
CpxOutcome ComplexInverse(int row, CpxValue a)
{
    const double re = a.real();
    const double im = a.imag();
    const bool real = im == 0.0;
    switch (row) {
    case kRowASIN:
        if (real)
            return CpxOutcome::Of(CpxValue(Checked(Asin, re)));
        if (re == 0.0)
            return CpxOutcome::Of(CpxValue(0.0, std::log(im + std::sqrt(im * im + 1.0))));
        return CpxOutcome::Fails(kEvalValueInvalid);
    case kRowACOS:
        if (real)
            return CpxOutcome::Of(CpxValue(Checked(Acos, re)));
        if (re == 0.0)
            return CpxOutcome::Of(CpxValue(kPi / 2.0, -std::log(im + std::sqrt(im * im + 1.0))));
        return CpxOutcome::Fails(kEvalValueInvalid);
    case kRowATAN:
        if (real)
            return CpxOutcome::Of(CpxValue(Checked(Atan, re)));
        if (re == 0.0 && im > -1.0 && im < 1.0)
            return CpxOutcome::Of(CpxValue(0.0, 0.5 * std::log((1.0 + im) / (1.0 - im))));
        return CpxOutcome::Fails(kEvalValueInvalid);
    case kRowARSINH:
        if (real)
            return {};
        if (re == 0.0 && im > -1.0 && im < 1.0)
            return CpxOutcome::Of(CpxValue(0.0, std::atan(im / std::sqrt(1.0 - im * im))));
        if (re == 0.0 && (im == 1.0 || im == -1.0))
            return CpxOutcome::Of(CpxValue(0.0, im * kPi / 2.0));
        return CpxOutcome::Fails(kEvalValueInvalid);
    case kRowARCOSH:
        if (real)
            return {};
        return CpxOutcome::Fails(kEvalValueInvalid);
    case kRowARTANH:
        if (real)
            return {};
        if (re == 0.0)
            return CpxOutcome::Of(CpxValue(0.0, std::atan(im)));
        return CpxOutcome::Fails(kEvalValueInvalid);
    default:
        return {};
    }
}

// ---- Rows over the reals (the complex evaluator's real arguments too) ----

// LN, LOG, SIN, COS, TAN, EXP, CEX, SQT, SQRT, SQR, ABS, CAB, SINH, COSH, TANH.
template <typename V>
RowOutcome<V> RealElementary(int row, V a, double re)
{
    using Out = RowOutcome<V>;
    switch (row) {
    case kRowLN:
        return Out::Of(V(Checked(Log, re)));
    case kRowLOG:
        return Out::Of(V(Checked(Log10, re)));
    case kRowSIN:
        return Out::Of(V(Checked(Sin, re)));
    case kRowCOS:
        return Out::Of(V(Checked(Cos, re)));
    case kRowTAN:
        return Out::Of(V(Checked(Tan, re)));
    case kRowEXP:
    case kRowCEX:
        return Out::Of(V(Checked(Exp, re)));
    case kRowSQT:
    case kRowSQRT:
        return Out::Of(V(Checked(Sqrt, re)));
    case kRowSQR:
        return Out::Of(a * a);
    case kRowABS:
    case kRowCAB:
        return Out::Of(V(Magnitude(a)));
    case kRowSINH:
        return Out::Of(V(Checked(Sinh, re)));
    case kRowCOSH:
        return Out::Of(V(Checked(Cosh, re)));
    case kRowTANH:
        return Out::Of(V(Checked(Tanh, re)));
    default:
        return {};
    }
}

// FAC, SGN, ODD, INT.
template <typename V>
RowOutcome<V> RealInteger(int row, double re)
{
    using Out = RowOutcome<V>;
    switch (row) {
    case kRowFAC: {
        if (!IsInteger(re) || re < 0.0)
            return Out::Fails(kEvalValueInvalid);
        // Stops as soon as the product leaves the double range (170! is the
        // last finite one), so a huge argument cannot loop for ages.
        double product = 1.0;
        for (double i = 2.0; i <= re; i += 1.0) {
            product *= i;
            if (std::isinf(product))
                return Out::Fails(kEvalOverflow);
        }
        return Out::Of(V(product));
    }
    case kRowSGN:
        return Out::Of(V(re == 0.0 ? 0.0 : (re > 0.0 ? 1.0 : (re < 0.0 ? -1.0 : re))));
    case kRowODD:
        if (!IsInteger(re))
            return Out::Fails(kEvalValueInvalid);
        return Out::Of(V(std::fmod(re, 2.0) == 0.0 ? 1.0 : -1.0));
    case kRowINT:
        return Out::Of(V(std::trunc(re)));
    default:
        return {};
    }
}

// CTI (at the frequency x), CAN, ANG, ARG, RAD, DEG, POLDEG, POLRAD,
// KRTDEG, KRTRAD: a real value has angle 0 and is its own polar form.
template <typename V>
RowOutcome<V> RealAngle(int row, V a, double re, double x)
{
    using Out = RowOutcome<V>;
    switch (row) {
    case kRowCTI:
        if (x == 0.0)
            return Out::Fails(kEvalOverflow);
        return Out::Of(V(0.0));
    case kRowCAN:
    case kRowANG:
    case kRowARG:
        return Out::Of(V(0.0));
    case kRowRAD:
        return Out::Of(a * (kPi / 180.0));
    case kRowDEG:
        return Out::Of(a * (180.0 / kPi));
    case kRowPOLDEG:
    case kRowPOLRAD:
        if (!(re > 0.0))
            return Out::Fails(kEvalOverflow);
        return Out::Of(a);
    case kRowKRTDEG:
    case kRowKRTRAD:
        return Out::Of(a);
    default:
        return {};
    }
}

// ASIN, ACOS, ATAN, ARSINH, ARCOSH, ARTANH.
template <typename V>
RowOutcome<V> RealInverse(int row, double re)
{
    using Out = RowOutcome<V>;
    switch (row) {
    case kRowASIN:
        return Out::Of(V(Checked(Asin, re)));
    case kRowACOS:
        return Out::Of(V(Checked(Acos, re)));
    case kRowATAN:
        return Out::Of(V(Checked(Atan, re)));
    case kRowARSINH:
        return Out::Of(V(Checked(Log, re + Checked(Sqrt, re * re + 1.0))));
    case kRowARCOSH:
        if (!(re >= 1.0))
            return Out::Fails(kEvalValueInvalid);
        return Out::Of(V(Checked(Log, re + Checked(Sqrt, re * re - 1.0))));
    case kRowARTANH:
        if (!(re > -1.0 && re < 1.0))
            return Out::Fails(kEvalValueInvalid);
        return Out::Of(V(0.5 * Checked(Log, (1.0 + re) / (1.0 - re))));
    default:
        return {};
    }
}

// XCF and XLF of a capacity or inductance a at the frequency b. Only the
// complex evaluator has their imaginary values; over the reals an inductance
// of value 0 is all there is.
template <typename V>
RowOutcome<V> FrequencyReactance(int row, V a, V b)
{
    using Out = RowOutcome<V>;
    if constexpr (std::is_same_v<V, CpxValue>) {
        const double re = a.real();
        if (a.imag() != 0.0)
            return Out::Fails(kEvalValueInvalid);
        if (row == kRowXLF)
            return Out::Of(V(0.0, 2.0 * kPi * re * b.real()));
        if (re == 0.0 || b.real() == 0.0)
            return Out::Fails(kEvalDivisionByZero);
        return Out::Of(V(0.0, -1.0 / (2.0 * kPi * b.real() * re)));
    } else {
        if (row == kRowXCF) {
            if (a == 0.0 || b == 0.0)
                return Out::Fails(kEvalDivisionByZero);
            return Out::Fails(kEvalOverflow); // the value is imaginary
        }
        if (2.0 * kPi * a * b != 0.0)
            return Out::Fails(kEvalOverflow);
        return Out::Of(V(0.0));
    }
}

} // namespace

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::CombineTwo(int row, Value a, Value b)
{
    double re;
    double im;
    SplitParts(a, re, im);
    switch (row) {
    case kRowCPX:
        if constexpr (kComplex) {
            return Value(re, b.real());
        } else {
            if (b != 0.0)
                Fail(kEvalOverflow);
            return a;
        }
    case kRowCDV:
        if (IsZeroValue(a + b))
            Fail(kEvalDivisionByZero);
        if (IsZeroValue(a))
            return Value{};
        return a / (a + b);
    case kRowXCF:
    case kRowXLF: {
        const RowOutcome<Value> outcome = FrequencyReactance(row, a, b);
        if (outcome.kind == RowOutcome<Value>::Kind::Failure)
            Fail(outcome.code);
        return outcome.value;
    }
    case kRowMAX:
    case kRowMIN:
        if constexpr (kComplex) {
            const bool max = row == kRowMAX;
            const double r = max ? (b.real() >= re ? b.real() : re) : (re >= b.real() ? b.real() : re);
            const double i = max ? (b.imag() >= im ? b.imag() : im) : (im >= b.imag() ? b.imag() : im);
            return Value(r, i);
        } else {
            if (row == kRowMAX)
                return b >= a ? b : a;
            return a >= b ? b : a;
        }
    default:
        Fail(kEvalUnknownFunction);
    }
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeMore(int row, Value a, int, bool soft)
{
    double re;
    double im;
    SplitParts(a, re, im);
    // The first family that knows the row gives its value or its failure
    // (a failure returned where soft: the caller returns its value at once).
    auto settle = [this, soft](const RowOutcome<Value>& outcome) {
        if (outcome.kind == RowOutcome<Value>::Kind::Failure)
            FailSoftly(outcome.code, soft);
        return outcome.kind != RowOutcome<Value>::Kind::Other;
    };
    if (row == kRowXCF || row == kRowXLF) {
        if (!AtListSeparator(Text(), m_pos)) {
            FailSoftly(kEvalValueInvalid, soft);
            return Value{};
        }
        const Value b = ReadNextArgument(true, soft);
        if (m_softFailed)
            return Value{};
        const RowOutcome<Value> outcome = FrequencyReactance(row, a, b);
        settle(outcome);
        return outcome.value;
    }
    if (row == kRowVAL)
        return ComputeVal(a);
    if constexpr (kComplex) {
        if (const RowOutcome<Value> outcome = ComplexElementary(row, a); settle(outcome))
            return outcome.value;
        if (const RowOutcome<Value> outcome = ComplexAngle(row, a, m_x); settle(outcome))
            return outcome.value;
        if (const RowOutcome<Value> outcome = ComplexInverse(row, a); settle(outcome))
            return outcome.value;
        if (im != 0.0 && (row == kRowFAC || row == kRowSGN || row == kRowODD)) {
            FailSoftly(kEvalValueInvalid, soft);
            return Value{};
        }
    }
    if (const RowOutcome<Value> outcome = RealElementary(row, a, re); settle(outcome))
        return outcome.value;
    if (const RowOutcome<Value> outcome = RealInteger<Value>(row, re); settle(outcome))
        return outcome.value;
    if (const RowOutcome<Value> outcome = RealAngle(row, a, re, m_x); settle(outcome))
        return outcome.value;
    if (const RowOutcome<Value> outcome = RealInverse<Value>(row, re); settle(outcome))
        return outcome.value;
    FailSoftly(kEvalUnknownFunction, soft);
    return Value{};
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeIf(Value a, bool soft)
{
    const double condition = RealPart(a);
    if (AtListSeparator(Text(), m_pos))
        m_pos += ListSeparatorLength();
    if (!(condition > 0.0)) {
        const GrammarSkipper::End end = SkipInText(false);
        if (end == GrammarSkipper::End::TooDeep) {
            FailSoftly(kEvalRecursion, soft);
            return Value{};
        }
        // Without a third argument the skip ends behind the call's ')': what
        // follows there is no branch of this IF.
        if (end != GrammarSkipper::End::Separator) {
            FailSoftly(kEvalValueInvalid, soft);
            return Value{};
        }
        m_pos += ListSeparatorLength();
        return ParseExpression(soft);
    }
    const int inside = m_bracket;
    const Value v = ParseExpression(soft);
    if (m_softFailed || m_bracket < inside)
        return v; // failed, or no third argument: the branch closed the call
    if (AtListSeparator(Text(), m_pos))
        m_pos += ListSeparatorLength();
    const GrammarSkipper::End end = SkipInText(true);
    if (end == GrammarSkipper::End::TooDeep) {
        FailSoftly(kEvalRecursion, soft);
        return Value{};
    }
    if (end == GrammarSkipper::End::Closed)
        --m_bracket;
    return v;
}

template <typename T>
int ParserBaseObj<T>::ValTarget(Value a) const
{
    const double re = RealPart(a);
    // An argument that is NaN, infinite or beyond int range names no entry.
    if (!FitsInt(re + 1.0, INT_MIN, INT_MAX))
        return -1;
    const int referred = static_cast<int>(std::trunc(re + 1.0)) & 0xFF;
    if (referred == CursorIndex() || referred >= m_functions->Count())
        return -1;
    return referred;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeVal(Value a)
{
    const int referred = ValTarget(a);
    if (referred < 0)
        return a;
    return ValOfEntry(referred, [&](CpxObj& target, int calling) {
        CountStep(calling);
        const int savedPos = m_pos;
        m_pos = 0;
        m_entry = &target;
        const Value read = ParseExpression();
        m_pos = savedPos;
        return read;
    });
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Differentiate(Value a)
{
    if (m_inIntegration)
        Fail(kEvalNotAllowedHere);
    m_inIntegration = true;
    CpxObj& entry = m_functions->Current();
    if (!(entry.m_flags & CpxObj::FlagIntegrationStart)) {
        m_previous = a;
        m_previousX = m_x;
        entry.m_flags |= CpxObj::FlagIntegrationStart;
        return Value{};
    }
    const double dx = m_x - m_previousX;
    if (dx == 0.0)
        Fail(kEvalOverflow); // the same x twice: a division by zero
    const Value v = (a - m_previous) / dx;
    m_previous = a;
    m_previousX = m_x;
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::ReadIntegrand(const IntegrandSource& source, int& endPos,
                                                                 int& endBracket, bool soft)
{
    CountStep(CursorIndex(), soft);
    if (m_softFailed)
        return Value{};
    if (source.compiled) {
        const Value f = Run(*source.compiled, source.start);
        m_pos = source.endPos;
        endPos = m_pos;
        endBracket = m_bracket;
        return f;
    }
    m_pos = source.readPos;
    m_bracket = source.bracketBefore;
    Value f;
    if (source.singleFactor) {
        f = ParseFactor(true, soft);
    } else {
        if (source.fromParen) {
            ++m_pos;
        }
        ++m_bracket; // inside the call's brackets
        f = ParseExpression(soft);
    }
    endPos = m_pos;
    endBracket = m_bracket;
    return f;
}

template <typename T>
bool ParserBaseObj<T>::BeginIntegration(Value a, bool hasStart)
{
    CpxObj& entry = m_functions->Current();
    if (entry.m_flags & CpxObj::FlagIntegrationStart)
        return false;
    m_previous = hasStart ? a : Value{};
    m_y = m_previous;
    m_previousX = m_x;
    m_startX = m_x;
    entry.m_flags |= CpxObj::FlagIntegrationStart;
    return true;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Integrate(int row, Value a, int argStart, bool hadParen,
                                                             int bracketBefore, bool soft)
{
    MarkCurrentDependsOnVariables();
    if (m_inIntegration) {
        FailSoftly(kEvalNotAllowedHere, soft);
        return Value{};
    }
    SkipBlanks();
    bool hasStart = false;
    if (AtListSeparator(Text(), m_pos)) {
        m_pos += ListSeparatorLength();
        hasStart = true;
    }
    SkipBlanks();
    m_inIntegration = true;
    if (BeginIntegration(a, hasStart)) {
        if (hasStart) {
            const GrammarSkipper::End end = SkipInText(true);
            if (end == GrammarSkipper::End::TooDeep) {
                FailSoftly(kEvalRecursion, soft);
                return Value{};
            }
            if (end == GrammarSkipper::End::Closed)
                m_bracket = bracketBefore;
            return a;
        }
        // Without a start value the argument was the integrand, already read
        // up to and over its ')': the run starts from 0 here.
        return Value{};
    }
    // Every reading starts from the same place with the same bracket count;
    // after the call the count is what it was before the call's '('.
    IntegrandSource source;
    source.readPos = hasStart ? m_pos : argStart;
    source.fromParen = !hasStart && hadParen;
    source.singleFactor = !hasStart && !hadParen;
    source.bracketBefore = bracketBefore;
    return IntegratePasses(row, source, soft);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::IntegratePasses(int row, const IntegrandSource& source, bool soft)
{
    int endPos = m_pos;
    int endBracket = m_bracket;
    const double currentX = m_x;
    for (int steps = 2;; steps *= 2) {
        const double h = (currentX - m_previousX) / steps;
        m_x = m_previousX;
        Value y = m_previous;
        m_y = y;
        Value f{};
        Value fBefore{};
        for (int i = 1; i <= steps; ++i) {
            m_x += h;
            fBefore = f;
            f = ReadIntegrand(source, endPos, endBracket, soft);
            if (m_softFailed)
                return Value{};
            y += f * h;
            m_y = y;
        }
        m_x = currentX;
        if (steps * 2 >= 65536) {
            throw FehlerRec(kEvalNoConvergence, m_pos, CursorIndex(), true, m_x);
        }
        const double previousMagnitude = Magnitude(m_previous);
        const double tolerance = previousMagnitude > 1e-9 ? 0.001 * previousMagnitude : 1e-12;
        bool accepted = tolerance >= Magnitude(f) * h;
        if (!accepted) {
            const double mf = Magnitude(f);
            const double mb = Magnitude(fBefore);
            accepted = !(mb > 1.001 * mf || mf > 1.001 * mb);
        }
        if (accepted) {
            m_previous = y;
            m_previousX = m_x;
            m_pos = endPos;
            m_bracket = endBracket;
            Value v = y;
            if (row == kRowAVG && m_x != m_startX)
                v = v / (m_x - m_startX);
            return v;
        }
    }
}

#define KV_INSTANTIATE(T)                                                                                              \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ReadNextArgument(bool, bool);                                   \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::Compute(int, Value, int, bool);                                 \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeVariable(int, bool);                                     \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeReactance(int, Value);                                   \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeMultiArgument(int, Value, int, bool);                    \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::CombineTwo(int, Value, Value);                                  \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeMore(int, Value, int, bool);                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeIf(Value, bool);                                         \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ComputeVal(Value);                                              \
    template int ParserBaseObj<T>::ValTarget(Value) const;                                                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::Differentiate(Value);                                           \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::ReadIntegrand(const IntegrandSource&, int&, int&, bool);        \
    template bool ParserBaseObj<T>::BeginIntegration(Value, bool);                                                     \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::Integrate(int, Value, int, bool, int, bool);                    \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::IntegratePasses(int, const IntegrandSource&, bool);

KV_INSTANTIATE(double)
KV_INSTANTIATE(Cpx)
