// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The solver's error codes: the only way its operations report failure. The
/// numbers are shown to the user through the solver's error texts and never
/// change. "Input" codes come from the equations the user wrote.
enum SolverError : int {
    kSolverOk = 0,
    /// Input: more symbols (distinct operands) than a token string can refer
    /// to (SolverTools::kMaxSymbolIndex), or a list that cannot grow.
    kSolverMemory = 200,
    /// Input: a character that is no operand or operator, two operators of
    /// one group in a row, a trailing operator, an empty bracket, a nested
    /// power in an exponent.
    kSolverSyntax = 201,
    /// Input: unbalanced brackets.
    kSolverParenthesis = 202,
    /// Input: a term that grows beyond what the solver works on (multiplying
    /// out many bracket products, deeply nested powers).
    kSolverTooLong = 203,
    /// Input: a number that cannot be read back, or a constant that leaves
    /// the range of numbers, while constants are combined.
    kSolverConstantOverflow = 204,
    /// Internal: the label to isolate is a multiplier in one place and a
    /// divisor in another; the caller retries after multiplying by it.
    kSolverNoSquareResult = 205,
    /// Input: no equation could be solved for the searched label.
    kSolverNotSolved = 206,
    /// Input: a division by the number 0 while constants are combined.
    kSolverDivisionByZero = 207,
    /// Caller: a stop was requested (SolverTools::RequestStop); the result is
    /// to be discarded.
    kSolverStopped = 208,
    /// Caller: equations are solved in an equations window only.
    kSolverNotInEquations = 209,
};
