// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/QuietProgram.h"

#include "eval/FunctionTable.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Rows computed from their argument alone: a body may compute them with
// nothing of the called entry at hand.
bool PureRow(int row)
{
    switch (row) {
    case kRowX:
    case kRowF:
    case kRowT:
    case kRowW:
    case kRowJ:
    case kRowY:
    case kRowE:
    case kRowPI:
    case kRowHI:
    case kRowXC:
    case kRowCXC:
    case kRowXL:
    case kRowCXL:
    case kRowXCF:
    case kRowXLF:
    case kRowD:
    case kRowS:
    case kRowDIFF:
    case kRowAVG:
    case kRowVAL:
    case kRowIF:
        return false;
    default:
        return true;
    }
}

// Whether op may stand in a quiet program, in the body of a written-out
// call or in the caller's own part. What the caller's part does to the
// caller it does again, to the same effect, when the evaluation runs once
// more; a body must not touch the called entry, which it no longer stands
// on. Nothing may keep a history, read text or branch.
bool Quiet(const ProgramOp& op, bool body)
{
    switch (op.m_code) {
    case ProgramOp::Constant:
    case ProgramOp::Negate:
    case ProgramOp::ZeroPlus:
    case ProgramOp::ZeroMinus:
    case ProgramOp::Add:
    case ProgramOp::Subtract:
    case ProgramOp::Multiply:
    case ProgramOp::AddConstant:
    case ProgramOp::SubtractConstant:
    case ProgramOp::MultiplyConstant:
    case ProgramOp::ConstantMultiply:
    case ProgramOp::Divide:
    case ProgramOp::DivideConstant:
    case ProgramOp::ConstantDivide:
    case ProgramOp::Compare:
    case ProgramOp::Power:
    case ProgramOp::PowerConstant:
    case ProgramOp::Square:
    case ProgramOp::Cube:
    case ProgramOp::Parallel:
    case ProgramOp::Cpa:
    case ProgramOp::RaiseAt:
        return true;
    case ProgramOp::Call:
        return !body || PureRow(op.m_sub);
    case ProgramOp::Variable:
    case ProgramOp::VariableX:
    case ProgramOp::SquareX:
    case ProgramOp::CubeX:
    case ProgramOp::AddX:
    case ProgramOp::SubtractX:
    case ProgramOp::MultiplyX:
        return true; // in a body made a QuietVariable (ReadingVariable)
    case ProgramOp::Row:
        return body ? PureRow(op.m_sub) : op.m_sub != kRowD && op.m_sub != kRowVAL && op.m_sub != kRowIF;
    case ProgramOp::RowTwo:
        return !body || PureRow(op.m_sub);
    case ProgramOp::ParameterAt:
        return body;
    default:
        return false;
    }
}

// The ops that take x with them, and the ops they do with it.
struct WithX {
    ProgramOp::Code plain;
    ProgramOp::Code withX;
};
constexpr WithX kWithX[] = {{ProgramOp::Square, ProgramOp::SquareX},
                            {ProgramOp::Cube, ProgramOp::CubeX},
                            {ProgramOp::Add, ProgramOp::AddX},
                            {ProgramOp::Subtract, ProgramOp::SubtractX},
                            {ProgramOp::Multiply, ProgramOp::MultiplyX}};

// Appends op to program, joined with the op before it where one op does
// the same: a positive zero made of a value squared, x squared, cubed or
// taken with the value on top. Positions no longer matter: a quiet program
// that fails is run again as it was compiled.
void Append(std::vector<ProgramOp>& program, ProgramOp op, bool complex)
{
    // (0 + a)^2 is a^2 for every real a; a complex square keeps the sign
    // of a zero part.
    if (op.m_code == ProgramOp::Square && !complex && !program.empty() && program.back().m_code == ProgramOp::ZeroPlus)
        program.pop_back();
    if (!program.empty() && program.back().m_code == ProgramOp::VariableX) {
        for (const WithX& pair : kWithX) {
            if (pair.plain == op.m_code) {
                op.m_code = pair.withX;
                program.back() = op;
                return;
            }
        }
    }
    program.push_back(op);
}

// Whether op reads a variable (and gives the entry it runs on flag 4).
bool ReadingVariable(const ProgramOp& op)
{
    return op.m_code == ProgramOp::Variable || op.m_code == ProgramOp::VariableX ||
        std::any_of(std::begin(kWithX), std::end(kWithX), [&op](const WithX& pair) { return pair.withX == op.m_code; });
}

// Appends the ops of op read in a body: the variable pushed without flag 4,
// then what op does with it.
void AppendInBody(std::vector<ProgramOp>& program, const ProgramOp& op, bool complex)
{
    ProgramOp variable;
    variable.m_code = ProgramOp::QuietVariable;
    variable.m_sub = op.m_code == ProgramOp::Variable ? op.m_sub : static_cast<uint8_t>(kRowX);
    Append(program, variable, complex);
    for (const WithX& pair : kWithX) {
        if (pair.withX == op.m_code) {
            ProgramOp then = op;
            then.m_code = pair.plain;
            Append(program, then, complex);
        }
    }
}

ProgramOp RecordOp(int record)
{
    ProgramOp op;
    op.m_code = ProgramOp::Record;
    op.m_a = record;
    return op;
}

} // namespace

void BuildQuietProgram(CompiledEntry& compiled, bool complex)
{
    compiled.m_quiet.reset();
    const std::vector<ProgramOp>& program = compiled.m_program;
    if (compiled.m_inlineSites.empty() || program.empty())
        return;
    size_t end = 0;
    while (end < program.size() && program[end].m_code != ProgramOp::End)
        ++end;
    if (end == program.size())
        return;
    auto rowOf = [&](const ProgramOp& op) {
        const CompiledEntry::InlineSite& site = compiled.m_inlineSites[op.m_sub];
        return compiled.m_inlineTargets[static_cast<size_t>(site.m_target)].m_row;
    };
    // Straight through, and the op of the last call of each entry.
    std::vector<std::pair<int, size_t>> lastReturns; // row, op
    std::vector<int> readingRows; // rows whose body reads a variable
    bool inBody = false;
    bool bodyReads = false;
    for (size_t i = 0; i < end; ++i) {
        const ProgramOp& op = program[i];
        if (op.m_code == ProgramOp::InlineCall) {
            if (inBody)
                return;
            inBody = true;
            bodyReads = false;
        } else if (op.m_code == ProgramOp::InlineReturn) {
            if (!inBody)
                return;
            inBody = false;
            const int row = rowOf(op);
            if (bodyReads)
                readingRows.push_back(row);
            auto last = std::find_if(lastReturns.begin(), lastReturns.end(),
                                     [row](const std::pair<int, size_t>& r) { return r.first == row; });
            if (last == lastReturns.end())
                lastReturns.emplace_back(row, i);
            else
                last->second = i;
        } else if (!Quiet(op, inBody)) {
            return;
        } else {
            bodyReads = bodyReads || (inBody && ReadingVariable(op));
        }
    }
    // The records of each last call: its arguments, then its value.
    auto quiet = std::make_unique<CompiledEntry>();
    std::vector<int> recordAt(end, -1);
    int records = 0;
    for (const auto& [row, at] : lastReturns) {
        const ProgramOp& back = program[at];
        CompiledEntry::QuietCall call;
        call.m_target = compiled.m_inlineSites[back.m_sub].m_target;
        call.m_count = back.m_c;
        call.m_record = records;
        call.m_readsVariables = std::find(readingRows.begin(), readingRows.end(), row) != readingRows.end();
        records += back.m_c + 1;
        if (records > CompiledEntry::kQuietRecords)
            return;
        recordAt[at] = call.m_record;
        quiet->m_quietCalls.push_back(call);
    }
    std::vector<ProgramOp>& out = quiet->m_program;
    std::vector<bool> inPlace(end, false);
    int steps = 0;
    inBody = false;
    for (size_t i = 0; i < end; ++i) {
        const ProgramOp& op = program[i];
        if (op.m_code == ProgramOp::InlineCall) {
            ++steps;
            inBody = true;
            const size_t back = static_cast<size_t>(compiled.m_inlineSites[op.m_sub].m_return);
            // A lone argument read once, first thing: the body computes on
            // it where it lies.
            bool lone = op.m_c == 1 && program[i + 1].m_code == ProgramOp::ParameterAt && program[i + 1].m_c == 0;
            for (size_t j = i + 2; lone && j < back; ++j)
                lone = program[j].m_code != ProgramOp::ParameterAt;
            if (lone) {
                inPlace[back] = true;
                if (recordAt[back] >= 0)
                    Append(out, RecordOp(recordAt[back]), complex);
                ++i; // past the parameter
            }
            continue;
        }
        if (op.m_code == ProgramOp::InlineReturn) {
            inBody = false;
            if (inPlace[i]) {
                if (recordAt[i] >= 0)
                    Append(out, RecordOp(recordAt[i] + 1), complex);
            } else {
                ProgramOp quietReturn;
                quietReturn.m_code = ProgramOp::QuietReturn;
                quietReturn.m_a = recordAt[i];
                quietReturn.m_c = op.m_c;
                out.push_back(quietReturn);
            }
            continue;
        }
        if (inBody && ReadingVariable(op))
            AppendInBody(out, op, complex);
        else
            Append(out, op, complex);
    }
    out.push_back(program[end]);
    quiet->m_built = true;
    quiet->m_usable = true;
    quiet->m_stackSize = compiled.m_stackSize + 1; // a variable taken with the value on top is pushed first
    quiet->m_index = compiled.m_index;
    quiet->m_loud = &compiled;
    quiet->m_quietSteps = steps;
    compiled.m_quiet = std::move(quiet);
}
