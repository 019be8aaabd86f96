// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/SolverErrorText.h"

#include "solver/SolverError.h"

#include <wx/intl.h>

// Maps a solver error code to its message, translated at each call, so the language in effect then
// counts. The line break in the function editor message is part of the text looked up for
// translation.
wxString SolverErrorText(int code)
{
    switch (code) {
    case kSolverOk:
        return wxString();
    case kSolverMemory:
        return _("Memory overflow !");
    case kSolverSyntax:
        return _("Syntax error !");
    case kSolverParenthesis:
        return _("Parenthesis error !");
    case kSolverTooLong:
        return _("Line too long !");
    case kSolverConstantOverflow:
        return _("Overflow during elimination of constants !");
    case kSolverNoSquareResult:
        return _("No square intermediate result !");
    case kSolverNotSolved:
        return _("Couldn't solve for searched label !");
    case kSolverDivisionByZero:
        return _("Division by zero during elimination of constants !");
    case kSolverNotInEquations:
        return _("Cannot solve equations in function editor!\nSolve equations in equations window!");
    default:
        // The number is appended after the lookup, so both fixed parts can be translated without
        // it.
        return _("Unknown error !") + _(" Index:") + wxString::Format("%d", code);
    }
}
