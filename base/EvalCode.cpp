// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/EvalCode.h"

const char16_t* EvalCodeText(int code)
{
    switch (code) {
    case kEvalOverflow:
        return u"Overflow !";
    case kEvalValueInvalid:
        return u"Value invalid !";
    case kEvalDivisionByZero:
        return u"Division by zero !";
    case kEvalUnknownFunction:
        return u"Unknown function !";
    case kEvalInvalidCharacter:
        return u"Invalid character !";
    case kEvalUnknownLabel:
        return u"Unknown label !";
    case kEvalParenthesis:
        return u"Parenthesis error !";
    case kEvalOutOfRange:
        return u"Parameter out of valid range !";
    case kEvalSingularity:
        return u"Singularity error !";
    case kEvalRecursion:
        return u"Too many recursions !";
    case kEvalNotAllowedHere:
        return u"Function not allowed here !";
    case kEvalArgumentCount:
        return u"Invalid number of arguments !";
    case kEvalSyntax:
        return u"Syntax error occured !";
    case kEvalGraphNotFound:
        return u"Graph specified as function parameter not found in current diagram !";
    case kEvalNoConvergence:
        return u"No convergence for integration !";
    case kEvalNotReal:
        return u"Result is not defined for real numbers !";
    default:
        return u"Unknown error !";
    }
}
