// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/CpxObj.h"
#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <cstdint>

// Token and operand readers over formula text, read with a number format's
// separators. The symbolic solver reads and normalises the operands of its
// terms with them; the evaluator reads its number literals with
// ScanFormulaNumber. They live here rather than on ZahlFormatObj because they
// need the function table.

/// Token kinds returned by ReadToken and ReadOperand.
enum TokenKind : int {
    kTokenNone = 0,
    kTokenNumber = '#',
    kTokenLabel = '%',
    kTokenGroup = 'K',
    kTokenName = '=',
    kTokenParallel = 'L', // a chain beginning with '|', rewritten by RewriteParallel
    kTokenPowerList = 'P', // a power chain distributed over a bracketed product
    kTokenPower = '^', // any other power chain
};

/// Reads one number inside a formula: ZahlFormatObj::ScanNumber, except that a
/// unit word after the number is not read (in a formula "2X" is 2 followed by
/// the name X, not 2 volts). error: kEvalNone, kEvalOverflow or kEvalValueInvalid.
double ScanFormulaNumber(const ZahlFormatObj& format, const char16_t* text, int& pos, int& error);

/// Steps over one leading '+' or '-', then reads one token: a number ('#', or 0
/// when the scanner fails), a label from '[' to ']' or between single quotes
/// ('%', or 0 when unclosed), a bracket group to its matching ')' ('K', or 0
/// when the text ends first), or a function name ('=' with its row in index,
/// or 0). index is 255 unless a name was read.
TokenKind ReadToken(const ZahlFormatObj& format, const char16_t* text, int& pos, uint8_t& index);
/// ReadToken; true when it read a token.
bool SkipToken(const ZahlFormatObj& format, const char16_t* text, int& pos);

/// Reads one operand with its function arguments (and, with rewrite, its chain
/// of '^' and '|' operators, rewriting it). With removeBlanks, blanks and
/// comments after each token are deleted from the text. Returns the kind of
/// the first token, 'L', 'P' or '^' for a rewritten chain, 0 when nothing can
/// be read.
TokenKind ReadOperand(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks, bool rewrite);
/// At a '^' or '|' ("||" counts as one): steps over the operator and reads the
/// next operand (rewrite set, so the operand takes the rest of the chain:
/// chains are right-associative as in the evaluator, x^a^b is x^(a^b)).
/// An operator without a readable operand is left in front of pos. True when
/// at least one operator was read.
bool SkipOperatorChain(const ZahlFormatObj& format, RVPStr& text, int& pos, bool removeBlanks);
/// Rewrites A|B (extra bars removed) into ((A*B)\(A+B)), a quotient in
/// brackets of its own. endPos is set to the end of the rewritten part. False,
/// with the text unchanged, when the rewritten text would pass 65536 units.
bool RewriteParallel(RVPStr& text, int operandStart, int operatorPos, int& endPos);
/// Moves the exponent of a power onto a bracketed product or power: (a*b)^2
/// becomes (a^2*b^2), (a^2*b)^3 becomes (a^(2*3)*b^3), (x^a)^b becomes
/// x^(a*b). A base with a signed factor, a single bracketed operand without
/// an exponent ((x)^2) and any other base stay as written, and so do texts
/// that would pass 65536 units. endPos is the end of the chain and is set to
/// the end of the rewritten part. True when the text was rewritten.
bool RewritePowerList(const ZahlFormatObj& format, RVPStr& text, int operandStart, int operatorPos, int& endPos,
                      bool removeBlanks);

/// True when, in the entry's expression and outside comments, round brackets
/// balance without ever closing more than they opened, and square brackets
/// balance without nesting.
bool CheckBrackets(const CpxObj& entry);
/// CheckBrackets of the list's current entry.
bool CheckBrackets(const FunctionArrObj& list);
