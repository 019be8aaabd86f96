// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/FunctionTable.h"

#include <wx/translation.h>

// Rows 1-64 are sorted by name length; the evaluator and the saved (rewritten)
// texts refer to rows by index, so the order must never change.
const FunkTabRec FunctionTable[kFunctionTableRows] = {
    {u"", u"", u"", 0, u""},
    /*  1 */ {u"X", u"", u"$", 0x0500, wxTRANSLATE(u"Variable. Holds the x-values during calculation.")},
    /*  2 */ {u"F", u"", u"$", 0x0500, wxTRANSLATE(u"Variable. Holds the x-values during calculation.")},
    /*  3 */ {u"T", u"", u"$", 0x0500, wxTRANSLATE(u"Variable. Holds the x-values during calculation.")},
    /*  4 */ {u"W", u"", u"$", 0x0500, wxTRANSLATE(u"Variable. Holds 2*PI*X during calculation.")},
    /*  5 */ {u"J", u"", u"ERROR", 0x0400, wxTRANSLATE(u"Imaginary Number. (J*J = -1).")},
    /*  6 */
    {u"Y", u"", u"ERROR", 0x0500, wxTRANSLATE(u"Current result for the PostProc function or S (DIFF) function.")},
    /*  7 */ {u"E", u"", u"exp(1)", 0x0400, wxTRANSLATE(u"Constant. E = 2.718281828.")},
    /*  8 */ {u"S", u"", u"ERROR", 0x0102, wxTRANSLATE(u"Integrates function Arg2. Arg1 is the optional start value.")},
    /*  9 */
    {u"D", u"", u"ERROR", 0x0101,
     wxTRANSLATE(u"Differentiates function Arg1, using the values of Arg1 at the current and the previous x value.")},
    /* 10 */ {u"PI", u"", u"pi()", 0x0400, wxTRANSLATE(u"Constant. PI = 3.141592654.")},
    /* 11 */
    {u"HI", u"", u"$", 0x0500,
     wxTRANSLATE(u"Helper variable. Holds the values from the Calculation Options-Window during calculation.")},
    /* 12 */ {u"IM", u"", u"imaginary", 0x0301, wxTRANSLATE(u"Returns imaginary part of Arg1.")},
    /* 13 */ {u"RE", u"", u"imreal", 0x0301, wxTRANSLATE(u"Returns real part of Arg1.")},
    /* 14 */ {u"DB", u"", u"ERROR", 0x0801, wxTRANSLATE(u"Converts Arg1 to deziBel 20*LOG(ABS(Arg1)).")},
    /* 15 */ {u"LN", u"EXP", u"ln", 0x0101, wxTRANSLATE(u"Returns natural logarithm of Arg1.")},
    /* 16 */
    {u"XC", u"", u"ERROR", 0x0301,
     wxTRANSLATE(u"Returns the impedance of a capacitor of value Arg1 [Farad] at frequency F.")},
    /* 17 */
    {u"XL", u"", u"ERROR", 0x0301,
     wxTRANSLATE(u"Returns the impedance of a inductor of value Arg1 [Henry] at frequency F.")},
    /* 18 */ {u"IF", u"", u"if", 0x0103, wxTRANSLATE(u"Condition. Is Arg1 valid, returns Arg2, else Arg3.")},
    /* 19 */
    {u"CPX", u"", u"ERROR", 0x0602,
     wxTRANSLATE(u"Defines complex number with real part Arg1 and imaginary part Arg2.")},
    /* 20 */
    {u"CDV", u"", u"ERROR", 0x0302, wxTRANSLATE(u"Returns the value of the complex divider Arg1/(Arg1+Arg2).")},
    /* 21 */ {u"CPA", u"", u"ERROR", 0x0602, wxTRANSLATE(u"Returns the parallel value of  Arg1 and Arg2 Arg1|Arg2.")},
    /* 22 */ {u"MAX", u"", u"max", 0x0102, wxTRANSLATE(u"Returns the larger value out of Arg1 and Arg2.")},
    /* 23 */ {u"MIN", u"", u"min", 0x0102, wxTRANSLATE(u"Returns the smaller value out of Arg1 and Arg2.")},
    /* 24 */ {u"LOG", u"", u"log10", 0x0101, wxTRANSLATE(u"Returns the logarithm of base 10 of Arg1.")},
    /* 25 */ {u"SIN", u"ASIN", u"sin", 0x0901, wxTRANSLATE(u"Returns the sine of Arg1 (in radians).")},
    /* 26 */ {u"COS", u"ACOS", u"cos", 0x0901, wxTRANSLATE(u"Returns the cosine of Arg1 (in radians).")},
    /* 27 */ {u"TAN", u"ATAN", u"tan", 0x0901, wxTRANSLATE(u"Returns the tangens of Arg1 (in radians).")},
    /* 28 */ {u"EXP", u"LN", u"exp", 0x0101, wxTRANSLATE(u"Returns E^Arg1 (E = 2.718281828).")},
    /* 29 */ {u"SQT", u"SQR", u"sqrt", 0x0601, wxTRANSLATE(u"Returns the square root of Arg1.")},
    /* 30 */ {u"SQR", u"SQRT", u"ERROR", 0x0101, wxTRANSLATE(u"Returns the square of Arg1.")},
    /* 31 */ {u"ABS", u"", u"abs", 0x0101, wxTRANSLATE(u"Returns the absolute Arg1 (also for complex arguments).")},
    /* 32 */ {u"FAC", u"", u"fact", 0x0101, wxTRANSLATE(u"Returns the Fakultaet of Arg1.")},
    /* 33 */
    {u"SGN", u"", u"ERROR", 0x0101, wxTRANSLATE(u"Returns 1 if Arg1 positiv, -1 if Arg1 negativ or 0 if Arg1 = 0.")},
    /* 34 */ {u"ODD", u"", u"odd", 0x0101, wxTRANSLATE(u"Returns 1 if Arg1 odd of 0 if Arg1 even.")},
    /* 35 */ {u"INT", u"", u"trunc", 0x0101, wxTRANSLATE(u"Returns the  Arg1.")},
    /* 36 */ {u"CXC", u"", u"ERROR", 0x0601, wxTRANSLATE(u"Identical with XC.")},
    /* 37 */ {u"CXL", u"", u"ERROR", 0x0601, wxTRANSLATE(u"Identical with XL.")},
    /* 38 */ {u"VAL", u"", u"ERROR", 0x0601, wxTRANSLATE(u"Returns the value of the function with number Arg1.")},
    /* 39 */ {u"CEX", u"", u"imexp", 0x0601, wxTRANSLATE(u"Identical with EXP.")},
    /* 40 */ {u"CAB", u"", u"imabs", 0x0601, wxTRANSLATE(u"Identical with ABS.")},
    /* 41 */ {u"CTI", u"", u"ERROR", 0x0601, wxTRANSLATE(u"Returns the delay time of the complex argument Arg1.")},
    /* 42 */ {u"CAN", u"", u"ERROR", 0x0601, wxTRANSLATE(u"Identical ANG.")},
    /* 43 */
    {u"RAD", u"", u"radians", 0x0801, wxTRANSLATE(u"Converts the value of Arg1 in angles into radians Arg1*2*PI/360.")},
    /* 44 */
    {u"DEG", u"", u"degrees", 0x0801, wxTRANSLATE(u"Converts the value of Arg1 im radians into angles Arg1*360/2/PI.")},
    /* 45 */ {u"XCF", u"", u"ERROR", 0x0302, wxTRANSLATE(u"Like XC, Arg2 is frequency F.")},
    /* 46 */ {u"XLF", u"", u"ERROR", 0x0302, wxTRANSLATE(u"Like XL, Arg2 is frequency F.")},
    /* 47 */ {u"ANG", u"", u"ERROR", 0x0301, wxTRANSLATE(u"Returns the angle of complex argument Arg1.")},
    /* 48 */
    {u"AVG", u"", u"ERROR", 0x0102,
     wxTRANSLATE(u"Calculates the average for argument Arg2. Arg1 is the optional start value.")},
    /* 49 */ {u"ARG", u"", u"ERROR", 0x0301, wxTRANSLATE(u"Returns the angle (radians) of complex argument Arg1.")},
    /* 50 */ {u"ASIN", u"SIN", u"arcsin", 0x0901, wxTRANSLATE(u"Returns the Arcus sine of Arg1 (in radians).")},
    /* 51 */ {u"ACOS", u"COS", u"arccos", 0x0901, wxTRANSLATE(u"Returns the Arcus cosine of Arg1 (in radians).")},
    /* 52 */ {u"ATAN", u"TAN", u"arctan", 0x0901, wxTRANSLATE(u"Returns the Arcus Tangens of Arg1 (in radians).")},
    /* 53 */ {u"SINH", u"ARSINH", u"sinhyp", 0x0901, wxTRANSLATE(u"Returns the Sinus Hyperbolicus of Arg1.")},
    /* 54 */ {u"COSH", u"ARCOSH", u"coshyp", 0x0901, wxTRANSLATE(u"Returns the Cosinus Hyperbolicus of Arg1.")},
    /* 55 */ {u"TANH", u"ARTANH", u"tanhyp", 0x0901, wxTRANSLATE(u"Returns the Tangens Hyperbolicus of Arg1.")},
    /* 56 */ {u"SQRT", u"SQR", u"sqrt", 0x0101, wxTRANSLATE(u"Returns the square root of Arg1.")},
    // The message extractor joins the pieces of a text only when the ones
    // after the first have no prefix.
    // clang-format off
    /* 57 */
    {u"DIFF", u"", u"ERROR", 0x0602,
     wxTRANSLATE(u"Defines Arg1 as start value of the differential equation Arg2 in the form Arg2 = y' = f(y,x). "
                  "Identical with S.")},
    // clang-format on
    /* 58 */ {u"ARSINH", u"SINH", u"arcsinhyp", 0x0901, wxTRANSLATE(u"Returns the Area Sinus Hyperbolicus of Arg1.")},
    /* 59 */ {u"ARCOSH", u"COSH", u"arccoshyp", 0x0901, wxTRANSLATE(u"Returns the Area Cosinus Hyperbolicus of Arg1.")},
    /* 60 */ {u"ARTANH", u"TANH", u"arctanhyp", 0x0901, wxTRANSLATE(u"Returns the Area Tangens Hyperbolicus of Arg1.")},
    /* 61 */
    {u"POLDEG", u"", u"ERROR", 0x0801,
     wxTRANSLATE(
         u"Converts the value of Arg1 in polar coordinates. Real part:absolute, Imaginary part:angle in degrees.")},
    /* 62 */
    {u"POLRAD", u"", u"ERROR", 0x0801,
     wxTRANSLATE(
         u"Converts the value of Arg1 in polar coordinates. Real part:absolute, Imaginary part:angle in radians.")},
    /* 63 */
    {u"KRTDEG", u"", u"ERROR", 0x0801,
     wxTRANSLATE(u"Converts the value of Arg1 in the format of POLDEG back into karthesian coordinates.")},
    /* 64 */
    {u"KRTRAD", u"", u"ERROR", 0x0801,
     wxTRANSLATE(u"Converts the value of Arg1 in the format of POLRAD back into karthesian coordinates.")},
    /* 65 */ {u"+", u"", u"+", 0x0700, wxTRANSLATE(u"Addition.")},
    /* 66 */ {u"-", u"", u"-", 0x0700, wxTRANSLATE(u"Subtraction.")},
    /* 67 */ {u"*", u"", u"*", 0x0700, wxTRANSLATE(u"Multiplication.")},
    /* 68 */ {u"/", u"", u"/", 0x0700, wxTRANSLATE(u"Division.")},
    /* 69 */ {u"\\", u"", u"/", 0x0700, wxTRANSLATE(u"Division. Fraction stroke.")},
    /* 70 */ {u"|", u"", u"ERROR", 0x0700, wxTRANSLATE(u"Parallel operator. A|B = (A*B)/(A+B).")},
    /* 71 */ {u"^", u"", u"^", 0x0700, wxTRANSLATE(u"Exponential operator. A^B = EXP(B*LN(A)).")},
    /* 72 */ {u"(", u"", u"(", 0x0700, wxTRANSLATE(u"Bracket open.")},
    /* 73 */ {u")", u"", u")", 0x0700, wxTRANSLATE(u"Bracket closed.")},
    /* 74 */
    {u"=", u"", u"=", 0x0700,
     wxTRANSLATE(u"Separates function label from term. Or equal operator (Use only within brackets !).")},
    /* 75 */ {u"<>", u"", u"<>", 0x0700, wxTRANSLATE(u"Not equal operator. If Arg1 <> Arg2 returns 1, else 0.")},
    /* 76 */
    {u"<=", u"", u"<=", 0x0700,
     wxTRANSLATE(u"Smaller or equal operator. If Arg1 <= Arg2 returns 1, else 0 (Use only within brackets !).")},
    /* 77 */
    {u">=", u"", u">=", 0x0700,
     wxTRANSLATE(u"Larger or equal Operator. If Arg1 >= Arg2 returns 1, else 0 (Use only within brackets !).")},
    /* 78 */ {u"<", u"", u"<", 0x0700, wxTRANSLATE(u"Smaller operator. If Arg1 < Arg2 returns 1, else 0.")},
    /* 79 */ {u">", u"", u">", 0x0700, wxTRANSLATE(u"Larger operator. If Arg1 > Arg2 returns 1, else 0.")},
};
