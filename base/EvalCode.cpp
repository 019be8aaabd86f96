// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EvalCode.h"

#include <wx/translation.h>

// Maps an evaluation code to its English message through one switch, with no state. wxTRANSLATE
// only marks each literal for the message catalogs and returns it unchanged, so the caller does
// the translating. The literals are also the catalog keys: rewording one loses its translation
// until the catalogs follow. The result points to static text and must not be freed.
const char16_t* EvalCodeText(int code)
{
    switch (code) {
    case kEvalOverflow:
        return wxTRANSLATE(u"Overflow !");
    case kEvalValueInvalid:
        return wxTRANSLATE(u"Value invalid !");
    case kEvalDivisionByZero:
        return wxTRANSLATE(u"Division by zero !");
    case kEvalUnknownFunction:
        return wxTRANSLATE(u"Unknown function !");
    case kEvalInvalidCharacter:
        return wxTRANSLATE(u"Invalid character !");
    case kEvalUnknownLabel:
        return wxTRANSLATE(u"Unknown label !");
    case kEvalParenthesis:
        return wxTRANSLATE(u"Parenthesis error !");
    case kEvalOutOfRange:
        return wxTRANSLATE(u"Parameter out of valid range !");
    case kEvalSingularity:
        return wxTRANSLATE(u"Singularity error !");
    case kEvalRecursion:
        return wxTRANSLATE(u"Too many recursions !");
    case kEvalNotAllowedHere:
        return wxTRANSLATE(u"Function not allowed here !");
    case kEvalArgumentCount:
        return wxTRANSLATE(u"Invalid number of arguments !");
    case kEvalSyntax:
        return wxTRANSLATE(u"Syntax error occured !");
    case kEvalGraphNotFound:
        return wxTRANSLATE(u"Graph specified as function parameter not found in current diagram !");
    case kEvalNoConvergence:
        return wxTRANSLATE(u"No convergence for integration !");
    case kEvalNotReal:
        return wxTRANSLATE(u"Result is not defined for real numbers !");
    // kEvalUnknownMathError (110) lands here, and so does kEvalNone (0): test for success before
    // asking for a text.
    default:
        return wxTRANSLATE(u"Unknown error !");
    }
}
