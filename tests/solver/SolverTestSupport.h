// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "solver/SolverObj.h"

#include <string>
#include <string_view>

namespace solvertest {

/// A token string with every operand written as its kind and its symbol
/// text: "%[a]*#2" for the label [a] times the number 2.
inline std::u16string Readable(const SolverTools& tools, std::u16string_view tokens)
{
    std::u16string out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        out += tokens[i];
        if (IsOperandKind(tokens[i]) && i + 1 < tokens.size())
            out += tools.Symbol(tokens[++i] & 0xFF);
    }
    return out;
}

/// Formula text read into tokens with a fresh symbol table.
inline std::u16string Read(SolverObj& solver, std::u16string_view text, bool reset = true)
{
    std::u16string tokens(text);
    solver.TextToTokens(tokens, reset);
    return tokens;
}

/// Formula text read and written back.
inline std::u16string RoundTrip(SolverObj& solver, std::u16string_view text)
{
    return solver.TokensToText(Read(solver, text));
}

/// A leading "+" is no part of what the user sees: the normal form drops it.
inline std::u16string Shown(std::u16string text)
{
    if (!text.empty() && text[0] == u'+')
        text.erase(0, 1);
    return text;
}

/// For messages: a UTF-16 text as bytes (the tests use ASCII).
inline std::string Narrow(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace solvertest
