// SPDX-License-Identifier: GPL-3.0-or-later
// The normal form of a term.
#include "solver/SolverObj.h"

namespace {

// Brings a token string to its normal form: fractions are moved into one separate denominator, the
// sum that is left is factored, and the result is divided by that denominator again.
void DropLeadingPlus(std::u16string& tokens)
{
    if (!tokens.empty() && tokens[0] == u'+')
        tokens.erase(0, 1);
}

} // namespace

void SolverObj::SimplifyExpression(std::u16string& tokens, bool bracket)
{
    std::u16string denominator = kNumberOne;
    ClearFractions(denominator, tokens);
    FactorOut(tokens);
    DropLeadingPlus(denominator);
    DropLeadingPlus(tokens);
    MultiplyBy(tokens, u'/', denominator);
    DropLeadingPlus(tokens);
    if (tokens.empty())
        tokens = SymbolToken(u'#', u"0");
    if (bracket)
        BracketIfCompound(tokens);
}

void SolverObj::BracketIfCompound(std::u16string& tokens)
{
    // One unsigned operand takes two characters and stays bare; longer strings get brackets.
    if (tokens.size() > 2 || (!tokens.empty() && tokens[0] == u'-'))
        tokens = u"(" + tokens + u")";
}
