// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/ParserBaseObj.h"
#include "tests/support/TextSupport.h"

#include <initializer_list>
#include <string>

namespace evaltest {

struct Line {
    const char16_t* label;
    const char16_t* params;
    const char16_t* expression;
    int flags = 0;
};

/// A function list with the placeholder entry 0 and one entry per line.
inline void Fill(FunctionArrObj& list, std::initializer_list<Line> lines)
{
    for (const Line& line : lines) {
        list.Add();
        CpxObj& entry = list.Current();
        entry.SetLabel(RVPStr(line.label));
        entry.SetParamText(RVPStr(line.params));
        entry.m_expression.Assign(line.expression);
        entry.m_flags = line.flags;
    }
}

struct Outcome {
    Cpx value;
    ParserObj::FehlerRec error;
    bool returned = false;
};

inline Outcome EvalEntry(ParserObj& parser, FunctionArrObj& list, int entry, double x, bool keepText = true,
                         Cpx y = Cpx(), std::vector<bool>* used = nullptr)
{
    Outcome out;
    list.Goto(entry);
    out.returned = parser.Evaluate(&out.value, x, y, &out.error, 0.0, keepText, used);
    return out;
}

/// One expression as entry 1 of a fresh list, evaluated with the text kept,
/// so that error positions index the text as written; compiled false reads
/// the text instead of running its compiled form.
template <typename P>
Outcome RunText(const char16_t* text, double x = 0.0, bool keepText = true, bool compiled = true)
{
    P parser;
    parser.SetCompiled(compiled);
    FunctionArrObj list;
    Fill(list, {{u"[t]", u"", text}});
    parser.SetFunctionList(&list);
    return EvalEntry(parser, list, 1, x, keepText);
}

} // namespace evaltest
