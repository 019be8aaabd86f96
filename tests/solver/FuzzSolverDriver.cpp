// SPDX-License-Identifier: GPL-3.0-or-later
// Runs random systems of equations through a whole solve request: the
// preparation, every elimination step and the final solve, then the
// operation on both sides. No crash, no sanitizer report, every failure a
// solver code, and every run ends.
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

// One line per equation, "left = right".
FunctionArrObj ReadSystem(const std::u16string& text)
{
    FunctionArrObj list;
    size_t start = 0;
    while (start <= text.size() && list.Count() < 5) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        const std::u16string line = text.substr(start, end - start);
        const int separator = FindTermSeparator(line.c_str());
        list.Add();
        if (separator >= 0) {
            list.Current().SetLabel(RVPStr(line.substr(0, static_cast<size_t>(separator)).c_str()));
            list.Current().m_expression = RVPStr(line.substr(static_cast<size_t>(separator) + 1).c_str());
        } else {
            list.Current().SetLabel(RVPStr(line.c_str()));
        }
        start = end + 1;
    }
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 300)
        return 0;
    const std::u16string text = TextAfterOptions(data, size);
    const int flags = data[0] & 0x0F;
    RVPStr trace;
    RVPStr protocol;
    FunctionArrObj list = ReadSystem(text);
    SolverObj solver(&list, RVPStr(u"x"), RVPStr(u"a,b"), RVPStr(u"c"), flags, DefaultNumListFormat, &trace, &protocol);
    solver.PrepareSolver();
    // Each step eliminates a label or moves on by one equation; far more
    // steps than equations means the run does not end.
    int steps = 0;
    while (solver.EliminationStep()) {
        CheckCode(solver);
        if (solver.Failed())
            break;
        if (++steps > 64)
            std::abort();
    }
    CheckCode(solver);

    FunctionArrObj again = ReadSystem(text);
    SolverObj panel(&again, RVPStr(), RVPStr(), RVPStr(), 0, DefaultNumListFormat, nullptr, nullptr);
    const char16_t ops[] = {u'*', u'/', u'+', u'-', u'='};
    panel.ApplyToBothSides(data[0] & 0x80 ? u"[x]" : u"(2)", ops[(data[0] >> 4) % 5]);
    CheckCode(panel);
    return 0;
}
