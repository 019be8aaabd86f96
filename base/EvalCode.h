// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Evaluation codes: the one vocabulary of failures of the number scanner,
/// the operand readers and the evaluator. The numbers are stored in error
/// records and shown to the user as texts (EvalCodeText); they never change.
/// "Input" codes come from what the user typed; "caller" codes from a caller
/// that broke a contract (nothing bound, a complex y for the real evaluator).
enum EvalCode : int {
    kEvalNone = 0,
    /// Input: a number too large for the scanner, an overflowing power or
    /// math call, a final value that is not finite, a division by zero no
    /// test catches (a parallel sum of 0), a complex value met by the real
    /// evaluator. Caller: evaluating with no list bound or a complex y.
    kEvalOverflow = 101,
    /// Input: a character that cannot begin a factor, number text the
    /// scanner rejects, an argument outside a function's tested domain, a
    /// missing second argument, a total loss of precision.
    kEvalValueInvalid = 102,
    /// Input: '/' or '\' by 0; XC, CXC, XCF with a zero value or frequency;
    /// CDV with a zero sum.
    kEvalDivisionByZero = 103,
    /// Input: a name no row of the function table has; text after a
    /// complete term that is no operator (there is no implicit product).
    kEvalUnknownFunction = 104,
    /// Not raised by the evaluator; kept for its text.
    kEvalInvalidCharacter = 105,
    /// Input: a label no entry has, or a reference naming no entry.
    kEvalUnknownLabel = 106,
    /// Input: unbalanced brackets or text left over, here or in a called
    /// entry.
    kEvalParenthesis = 107,
    /// Input: a math-library domain error.
    kEvalOutOfRange = 108,
    /// Input: a math-library singularity (a pole).
    kEvalSingularity = 109,
    /// Input: any other math-library error; it has no text of its own.
    kEvalUnknownMathError = 110,
    /// Input: the 22nd nested expression level, an entry referring to
    /// itself, chains too long to read.
    kEvalRecursion = 111,
    /// Input: S, DIFF, AVG or D when one of them already ran in the same
    /// evaluation.
    kEvalNotAllowedHere = 112,
    /// Input: a call whose argument count differs from the parameter count.
    kEvalArgumentCount = 113,
    /// Raised by the view's graph calculation: a parameter that is no quoted
    /// graph name.
    kEvalSyntax = 114,
    /// Raised by the view's graph calculation: a quoted graph name the
    /// active diagram lacks.
    kEvalGraphNotFound = 115,
    /// Input: S, DIFF or AVG without convergence (the record carries the x).
    kEvalNoConvergence = 116,
    /// Not raised by the evaluator; kept for its text.
    kEvalNotReal = 117,
};

/// The message of an evaluation code (untranslated); "Unknown error !" for
/// 110 and for any code without a text of its own.
const char16_t* EvalCodeText(int code);
