// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a random equation "left = right" into token strings and brings both
// sides through the normal-form rules: no crash, no sanitizer report, every
// failure is a solver code, and every operation ends (the rules bound the
// terms they build).
#include "eval/TextScanners.h"
#include "solver/SolverObj.h"
#include "tests/solver/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using solverfuzz::CheckCode;
using solverfuzz::TextAfterOptions;

namespace {

void Normalise(const std::u16string& text, bool german)
{
    RVPStr trace;
    RVPStr protocol;
    const NumListFormat format = german ? NumListFormat(u";", u",", 2) : DefaultNumListFormat;
    SolverObj solver(format, &trace, &protocol);
    const int separator = FindTermSeparator(text.c_str());
    std::u16string left = separator < 0 ? std::u16string() : text.substr(0, static_cast<size_t>(separator));
    std::u16string right = separator < 0 ? text : text.substr(static_cast<size_t>(separator) + 1);
    solver.TokeniseSides(left, right, true);
    CheckCode(solver);
    if (solver.Failed())
        return;
    solver.SimplifyProducts(left);
    solver.SimplifyProducts(right);
    solver.ClearFractions(left, right);
    solver.CollectPowers(left);
    std::u16string expression = right;
    solver.SimplifyExpression(expression, true);
    solver.FactorOut(left);
    CheckCode(solver);
    if (solver.Failed())
        return;
    // The written text reads again.
    std::u16string written = solver.TokensToText(expression);
    solver.TextToTokens(written, false);
    CheckCode(solver);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 200)
        return 0;
    const std::u16string text = TextAfterOptions(data, size);
    Normalise(text, data[0] & 1);
    return 0;
}
