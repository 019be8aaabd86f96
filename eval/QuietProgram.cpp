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

// Whether op jumps (or may): the ops of IF.
bool Branch(const ProgramOp& op)
{
    return op.m_code == ProgramOp::If || op.m_code == ProgramOp::IfCompare ||
        op.m_code == ProgramOp::IfCompareConstant || op.m_code == ProgramOp::IfCompareXConstant ||
        op.m_code == ProgramOp::IfCompareArgumentConstant || op.m_code == ProgramOp::Jump;
}

// Where op may jump to (a Jump always, an IF where its condition fails, or
// where it has no jump of its own); -1 where it does not jump.
int JumpTarget(const ProgramOp& op)
{
    if (op.m_code == ProgramOp::Jump)
        return op.m_a;
    const bool ifOp = Branch(op) || op.m_code == ProgramOp::KeepZeroPlusXIfCompare ||
        op.m_code == ProgramOp::RecordZeroPlusXIfCompare;
    return ifOp ? op.m_b : -1;
}

// Whether a jump of ops[0, end) lands on each op up to end.
std::vector<bool> Landings(const std::vector<ProgramOp>& ops, size_t end)
{
    std::vector<bool> landing(end + 1, false);
    for (size_t i = 0; i < end; ++i)
        if (const int target = JumpTarget(ops[i]); target >= 0)
            landing[static_cast<size_t>(target)] = true;
    return landing;
}

// The jumps of ops moved to where the ops they land on went (newAt: the
// place of each op of the program they were made from).
void MoveJumps(std::vector<ProgramOp>& ops, const std::vector<int>& newAt)
{
    for (ProgramOp& op : ops) {
        const int target = JumpTarget(op);
        if (target >= 0)
            (op.m_code == ProgramOp::Jump ? op.m_a : op.m_b) = newAt[static_cast<size_t>(target)];
    }
}

// Whether op may stand in a quiet program, in the body of a written-out
// call or in the caller's own part. What the caller's part does to the
// caller it does again, to the same effect, when the evaluation runs once
// more; a body must not touch the called entry, which it no longer stands
// on. Nothing may keep a history or read text.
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
    case ProgramOp::SquareRoot:
        return !body || PureRow(op.m_sub);
    case ProgramOp::Variable:
    case ProgramOp::VariableX:
    case ProgramOp::SquareX:
    case ProgramOp::CubeX:
    case ProgramOp::AddX:
    case ProgramOp::SubtractX:
    case ProgramOp::MultiplyX:
    case ProgramOp::ZeroPlusX:
    case ProgramOp::ZeroMinusX:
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
                            {ProgramOp::Multiply, ProgramOp::MultiplyX},
                            {ProgramOp::ZeroPlus, ProgramOp::ZeroPlusX},
                            {ProgramOp::ZeroMinus, ProgramOp::ZeroMinusX},
                            {ProgramOp::IfCompareConstant, ProgramOp::IfCompareXConstant}};

// The ops that take the ZeroPlus after them with them.
constexpr WithX kThenZeroPlus[] = {{ProgramOp::Add, ProgramOp::AddZeroPlus},
                                   {ProgramOp::Subtract, ProgramOp::SubtractZeroPlus},
                                   {ProgramOp::AddTermArgument, ProgramOp::AddTermArgumentZeroPlus},
                                   {ProgramOp::SubtractTermArgument, ProgramOp::SubtractTermArgumentZeroPlus}};

// The sums that take the product of a constant and the kept argument on
// top (ProgramOp::ConstantMultiplyArgument) with them.
constexpr WithX kTermOfArgument[] = {{ProgramOp::Add, ProgramOp::AddTermArgument},
                                     {ProgramOp::Subtract, ProgramOp::SubtractTermArgument}};

// The ops that take a body's kept argument with them (ProgramOp::Argument).
constexpr WithX kWithArgument[] = {{ProgramOp::Square, ProgramOp::SquareArgument},
                                   {ProgramOp::Cube, ProgramOp::CubeArgument},
                                   {ProgramOp::Add, ProgramOp::AddArgument},
                                   {ProgramOp::Subtract, ProgramOp::SubtractArgument},
                                   {ProgramOp::Multiply, ProgramOp::MultiplyArgument},
                                   {ProgramOp::ZeroPlus, ProgramOp::ZeroPlusArgument},
                                   {ProgramOp::ZeroMinus, ProgramOp::ZeroMinusArgument},
                                   {ProgramOp::ConstantMultiply, ProgramOp::ConstantMultiplyArgument},
                                   {ProgramOp::IfCompareConstant, ProgramOp::IfCompareArgumentConstant}};

// Whether op reads a variable (and gives the entry it runs on flag 4).
bool ReadingVariable(const ProgramOp& op)
{
    return op.m_code == ProgramOp::Variable || op.m_code == ProgramOp::VariableX ||
        std::any_of(std::begin(kWithX), std::end(kWithX), [&op](const WithX& pair) { return pair.withX == op.m_code; });
}

// The ops of a quiet program as they are made, and which of them jumps
// land on. Positions no longer matter in them: a quiet program that fails
// is run again as it was compiled.
class QuietOps {
public:
    QuietOps(std::vector<ProgramOp>& ops, bool complex)
        : m_ops(ops)
        , m_complex(complex)
    {
    }
    int Size() const { return static_cast<int>(m_ops.size()); }
    /// A Record op, joined with an AddConstant before it.
    void PushRecord(const ProgramOp& record, bool landing)
    {
        if (!landing && BackIs(ProgramOp::AddConstant)) {
            m_ops.back().m_code = ProgramOp::AddConstantRecord;
            m_ops.back().m_a = record.m_a;
            return;
        }
        Push(record, landing);
    }
    void Push(const ProgramOp& op, bool landing)
    {
        m_ops.push_back(op);
        m_landing.push_back(landing);
    }
    /// A KeepArgument, RecordArgument or TakeArgument op, joined with the
    /// 0 + x (ZeroPlusX) of an argument that is x before it.
    void PushKeep(const ProgramOp& keep, bool landing)
    {
        if (!landing && BackIs(ProgramOp::ZeroPlusX) && keep.m_code != ProgramOp::TakeArgument) {
            m_ops.back().m_code =
                keep.m_code == ProgramOp::KeepArgument ? ProgramOp::KeepZeroPlusX : ProgramOp::RecordZeroPlusX;
            m_ops.back().m_a = keep.m_a;
            return;
        }
        Push(keep, landing);
    }
    /// op, joined with the op before it where one op does the same: a
    /// positive zero made of a value squared, x squared, cubed or taken
    /// with the value on top; never across where a jump lands.
    void Append(ProgramOp op, bool landing)
    {
        // (0 + a)^2 is a^2 for every real a; a complex square keeps the
        // sign of a zero part, and so only where a is x (its imaginary
        // part +0, and the sign of a real zero squared away).
        if (!landing && !m_complex && op.m_code == ProgramOp::Square) {
            // As below, where the sum or difference took its ZeroPlus with it.
            for (const WithX& pair : kThenZeroPlus)
                if (BackIs(pair.withX))
                    m_ops.back().m_code = pair.plain;
        }
        if (!landing && op.m_code == ProgramOp::Square && BackIs(ProgramOp::ZeroPlus) && !m_landing.back() &&
            (!m_complex || (m_ops.size() >= 2 && m_ops[m_ops.size() - 2].m_code == ProgramOp::VariableX))) {
            m_ops.pop_back();
            m_landing.pop_back();
        }
        if (!landing && op.m_code == ProgramOp::Square && BackIs(ProgramOp::ZeroPlusX)) {
            op.m_code = ProgramOp::SquareX; // as the square of VariableX, ZeroPlus above
            m_ops.back() = op;
            return;
        }
        if (!landing && !m_complex && op.m_code == ProgramOp::Square && BackIs(ProgramOp::ZeroPlusArgument)) {
            op.m_code = ProgramOp::SquareArgument; // a real argument: as for ZeroPlus above
            m_ops.back() = op;
            return;
        }
        if (!landing && (Join(op, ProgramOp::VariableX, kWithX) || Join(op, ProgramOp::Argument, kWithArgument)))
            return;
        if (!landing && BackIs(ProgramOp::ConstantMultiplyArgument)) {
            // The product's constant stays in the op (m_value).
            for (const WithX& pair : kTermOfArgument) {
                if (pair.plain == op.m_code) {
                    m_ops.back().m_code = pair.withX;
                    return;
                }
            }
        }
        if (!landing && op.m_code == ProgramOp::ZeroPlus) {
            // A real square is never a negative zero: 0 + a^2 is a^2.
            if (!m_complex &&
                (BackIs(ProgramOp::Square) || BackIs(ProgramOp::SquareX) || BackIs(ProgramOp::SquareArgument)))
                return;
            for (const WithX& pair : kThenZeroPlus) {
                if (BackIs(pair.plain)) {
                    m_ops.back().m_code = pair.withX;
                    return;
                }
            }
        }
        Push(op, landing);
    }
    /// op of a body: the variable it reads pushed without flag 4 (noted
    /// for QuietCall call - 1 where call > 0), then what op does with it.
    void AppendInBody(const ProgramOp& op, bool landing, int call)
    {
        ProgramOp variable;
        variable.m_code = ProgramOp::QuietVariable;
        variable.m_sub = op.m_code == ProgramOp::Variable ? op.m_sub : static_cast<uint8_t>(kRowX);
        variable.m_b = call;
        Append(variable, landing);
        for (const WithX& pair : kWithX) {
            if (pair.withX == op.m_code) {
                ProgramOp then = op;
                then.m_code = pair.plain;
                Append(then, false);
            }
        }
    }

private:
    bool BackIs(ProgramOp::Code code) const { return !m_ops.empty() && m_ops.back().m_code == code; }
    /// Where the op on top pushes what op then takes (code) and pairs have
    /// one op for both: that op in its place.
    template <size_t kCount>
    bool Join(ProgramOp op, ProgramOp::Code code, const WithX (&pairs)[kCount])
    {
        if (!BackIs(code))
            return false;
        for (const WithX& pair : pairs) {
            if (pair.plain == op.m_code) {
                op.m_code = pair.withX;
                m_ops.back() = op;
                return true;
            }
        }
        return false;
    }
    std::vector<ProgramOp>& m_ops;
    std::vector<bool> m_landing;
    bool m_complex;
};

ProgramOp RecordOp(int record)
{
    ProgramOp op;
    op.m_code = ProgramOp::Record;
    op.m_a = record;
    return op;
}

// The quiet program of compiled made of program, compiled's program or its
// ops in another order (returns: where the InlineReturn op of each site
// lies in it; end: where its End lies); null where none serves.
std::unique_ptr<CompiledEntry> MakeQuiet(const CompiledEntry& compiled, const std::vector<ProgramOp>& program,
                                         const std::vector<int>& returns, size_t end, bool complex)
{
    auto targetOf = [&](const ProgramOp& op) { return compiled.m_inlineSites[op.m_sub].m_target; };
    // The entries called (one target each), the last call of each and
    // whether their bodies read a variable; whether the program branches.
    // A branch inside a body changes neither which calls are made nor the
    // steps; it counts only where the body reads a variable, as whether
    // the called entry gets flag 4 then shows as the body runs.
    struct Use {
        int target;
        size_t lastReturn;
        bool reads;
    };
    std::vector<Use> uses;
    bool branches = false;
    bool inBody = false;
    bool bodyReads = false;
    bool bodyBranches = false;
    for (size_t i = 0; i < end; ++i) {
        const ProgramOp& op = program[i];
        if (op.m_code == ProgramOp::InlineCall) {
            if (inBody)
                return nullptr;
            inBody = true;
            bodyReads = false;
            bodyBranches = false;
        } else if (op.m_code == ProgramOp::InlineReturn) {
            if (!inBody)
                return nullptr;
            inBody = false;
            branches = branches || (bodyBranches && bodyReads);
            const int target = targetOf(op);
            const int row = compiled.m_inlineTargets[static_cast<size_t>(target)].m_row;
            auto use = std::find_if(uses.begin(), uses.end(), [target](const Use& u) { return u.target == target; });
            if (use == uses.end()) {
                // Calls of one entry in two ways (with other argument
                // counts): which one shows last is left to the calls.
                for (const Use& other : uses)
                    if (compiled.m_inlineTargets[static_cast<size_t>(other.target)].m_row == row)
                        return nullptr;
                uses.push_back({target, i, bodyReads});
            } else {
                use->lastReturn = i;
                use->reads = use->reads || bodyReads;
            }
        } else if (Branch(op)) {
            if (inBody)
                bodyBranches = true;
            else
                branches = true;
            bodyReads = bodyReads || (inBody && ReadingVariable(op));
        } else if (!Quiet(op, inBody)) {
            return nullptr;
        } else {
            bodyReads = bodyReads || (inBody && ReadingVariable(op));
        }
    }
    if (uses.size() > 32)
        return nullptr;
    // A program that runs straight through checks the entries of its calls
    // before it runs (ParserBaseObj::QuietCallsHold), through its calls:
    // each entry its calls are written out for is called.
    if (!branches && uses.size() != compiled.m_inlineTargets.size())
        return nullptr;
    // The records of each entry called: its arguments, then its value. A
    // program that runs straight through fills them at the last call of
    // each; one that branches at every call, noting which entries it called.
    auto quiet = std::make_unique<CompiledEntry>();
    quiet->m_quietBranches = branches;
    std::vector<int> recordAt(end, -1);
    int records = 0;
    for (const Use& use : uses) {
        CompiledEntry::QuietCall call;
        call.m_target = use.target;
        call.m_held = &compiled.m_inlineTargets[static_cast<size_t>(use.target)];
        call.m_count = program[use.lastReturn].m_c;
        call.m_record = records;
        call.m_gives = CpxObj::FlagValueCurrent | (use.reads ? CpxObj::FlagDependsOnVariables : 0);
        records += call.m_count + 1;
        if (records > CompiledEntry::kQuietRecords)
            return nullptr;
        recordAt[use.lastReturn] = call.m_record;
        quiet->m_quietCalls.push_back(call);
    }
    auto callOf = [&](const ProgramOp& op) {
        const int target = targetOf(op);
        return static_cast<int>(
            std::find_if(quiet->m_quietCalls.begin(), quiet->m_quietCalls.end(),
                         [target](const CompiledEntry::QuietCall& c) { return c.m_target == target; }) -
            quiet->m_quietCalls.begin());
    };
    // Where the jumps of the program land: nothing is joined across them.
    const std::vector<bool> landing = Landings(program, end);
    QuietOps out(quiet->m_program, complex);
    std::vector<int> newAt(end + 1, 0);
    std::vector<bool> inPlace(end, false);
    int steps = 0;
    inBody = false;
    int bodyCall = 0; // where the program branches: the QuietCall of the body, from 1
    // A jump may land on an op that leaves nothing in the quiet program
    // (the end of a body that computes in place, where a branch of the
    // body ends): the next op made stands where it lands.
    bool carried = false;
    bool keptArgument = false; // in a body whose argument went to the argument register
    for (size_t i = 0; i < end; ++i) {
        const ProgramOp& op = program[i];
        newAt[i] = out.Size();
        const bool lands = landing[i] || carried;
        carried = false;
        if (op.m_code == ProgramOp::InlineCall) {
            ++steps;
            inBody = true;
            bodyCall = branches ? callOf(op) + 1 : 0;
            if (branches) {
                // The entry called is checked where the call is made.
                ProgramOp hold;
                hold.m_code = ProgramOp::QuietHold;
                hold.m_a = targetOf(op);
                out.Push(hold, lands);
                continue;
            }
            const size_t back = static_cast<size_t>(returns[op.m_sub]);
            // A lone argument read once, first thing: the body computes on
            // it where it lies.
            bool lone = op.m_c == 1 && program[i + 1].m_code == ProgramOp::ParameterAt && program[i + 1].m_c == 0;
            for (size_t j = i + 2; lone && j < back; ++j)
                lone = program[j].m_code != ProgramOp::ParameterAt;
            carried = lands;
            if (lone) {
                inPlace[back] = true;
                if (recordAt[back] >= 0) {
                    out.PushRecord(RecordOp(recordAt[back]), lands);
                    carried = false;
                }
                ++i; // past the parameter
            } else if (op.m_c == 1) {
                // One argument read more than once (or not at all): the
                // body reads it from the argument register, its value
                // takes the argument's place. A reading first thing stays
                // where the argument lies.
                inPlace[back] = true;
                keptArgument = true;
                const bool first = program[i + 1].m_code == ProgramOp::ParameterAt && !landing[i + 1];
                ProgramOp keep;
                keep.m_code = first ? ProgramOp::KeepArgument : ProgramOp::TakeArgument;
                bool keepLands = lands;
                if (recordAt[back] >= 0 && first) {
                    keep.m_code = ProgramOp::RecordArgument;
                    keep.m_a = recordAt[back];
                } else if (recordAt[back] >= 0) {
                    out.PushRecord(RecordOp(recordAt[back]), lands);
                    keepLands = false;
                }
                out.PushKeep(keep, keepLands);
                carried = false;
                if (first)
                    ++i; // past the parameter
            }
            continue;
        }
        if (op.m_code == ProgramOp::InlineReturn) {
            inBody = false;
            keptArgument = false;
            if (inPlace[i]) {
                if (recordAt[i] >= 0)
                    out.PushRecord(RecordOp(recordAt[i] + 1), lands);
                else
                    carried = lands;
            } else {
                ProgramOp quietReturn;
                quietReturn.m_code = ProgramOp::QuietReturn;
                quietReturn.m_c = op.m_c;
                if (branches) {
                    const int call = callOf(op);
                    quietReturn.m_a = quiet->m_quietCalls[static_cast<size_t>(call)].m_record;
                    quietReturn.m_b = call + 1;
                } else {
                    quietReturn.m_a = recordAt[i];
                }
                out.Push(quietReturn, lands);
            }
            continue;
        }
        if (op.m_code == ProgramOp::RaiseAt) {
            // Nothing in a quiet program leaves an error recorded for later
            // (it reads no entry for a reference, no VAL, no integral):
            // there is nothing to raise.
            carried = lands;
            continue;
        }
        if (keptArgument && op.m_code == ProgramOp::ParameterAt) {
            ProgramOp argument;
            argument.m_code = ProgramOp::Argument;
            out.Append(argument, lands);
        } else if (inBody && ReadingVariable(op)) {
            out.AppendInBody(op, lands, bodyCall);
        } else {
            out.Append(op, lands);
        }
    }
    newAt[end] = out.Size();
    out.Push(program[end], landing[end] || carried);
    MoveJumps(quiet->m_program, newAt);
    quiet->m_built = true;
    quiet->m_usable = true;
    quiet->m_stackSize = compiled.m_stackSize + 1; // a variable taken with the value on top is pushed first
    quiet->m_index = compiled.m_index;
    quiet->m_loud = &compiled;
    quiet->m_quietSteps = steps;
    quiet->m_quietOneArgument = !branches && quiet->m_quietCalls.size() == 1 && quiet->m_quietCalls[0].m_count == 1;
    return quiet;
}

// Whether op may begin a quiet point's program run in another order: it
// reads a variable of the caller (and so gives it flag 4) and cannot fail
// before it has.
bool MarksCallerFirst(const ProgramOp& op)
{
    return ReadingVariable(op);
}

// The ops of compiled's program up to its End (at end) for a quiet point,
// where another order serves (CompiledEntry::m_pointProgram): the right
// operand of a real sum or product outside the calls' bodies, ops without
// a jump or a call of an entry that make a library call, moved before the
// left operand where that holds a library call too (a call's body, say).
// Both operands compute on values of their own only, so the sum or product
// (the same either way round for real numbers that are no NaN, and a NaN
// makes the point in full) is the same. False where no op serves so.
bool PointOrder(const CompiledEntry& compiled, size_t end, std::vector<ProgramOp>& ops, std::vector<int>& returns)
{
    const std::vector<ProgramOp>& program = compiled.m_program;
    const std::vector<int>& depth = compiled.m_stackAt; // values before each op
    if (depth.size() <= end || !MarksCallerFirst(program[0]))
        return false;
    // Where a branch begins (after its IF, or where its IF jumps): the
    // condition taken off may leave fewer values there than at the start
    // of the operand around it.
    std::vector<bool> branchStart(end + 1, false);
    for (size_t m = 0; m < end; ++m) {
        const ProgramOp& op = program[m];
        if (!Branch(op))
            continue;
        branchStart[m + 1] = true;
        if (const int target = JumpTarget(op); target >= 0)
            branchStart[static_cast<size_t>(target)] = true;
    }
    auto lastAt = [&depth](size_t before, int values, size_t& found) {
        for (size_t m = before; m-- > 0;) {
            if (depth[m] == values) {
                found = m;
                return true;
            }
        }
        return false;
    };
    auto callsLibrary = [](const ProgramOp& op) {
        return op.m_code == ProgramOp::Call || op.m_code == ProgramOp::SquareRoot;
    };
    // The last sum or product outside the bodies whose operands serve.
    size_t left = 0;
    size_t right = 0;
    size_t at = 0;
    bool inBody = false;
    for (size_t i = 0; i < end; ++i) {
        const ProgramOp& op = program[i];
        if (op.m_code == ProgramOp::InlineCall)
            inBody = true;
        else if (op.m_code == ProgramOp::InlineReturn)
            inBody = false;
        if (inBody || (op.m_code != ProgramOp::Add && op.m_code != ProgramOp::Multiply))
            continue;
        // An operand begins where the stack holds the values below it;
        // every later op of it finds more (it takes no value it did not
        // push), but where a branch of it begins. So the right operand,
        // which has no branch, begins where the stack last held one value
        // fewer than before the op, and the left one where it last held
        // two fewer before that, unless that is where a branch begins.
        size_t j = 0;
        size_t k = 0;
        if (!lastAt(i, depth[i] - 1, j) || !lastAt(j, depth[i] - 2, k) || branchStart[k])
            continue;
        bool rightServes = false;
        for (size_t m = j; m < i; ++m) {
            const ProgramOp& r = program[m];
            if (r.m_code == ProgramOp::InlineCall || r.m_code == ProgramOp::InlineReturn || Branch(r)) {
                rightServes = false;
                break;
            }
            rightServes = rightServes || callsLibrary(r);
        }
        bool leftServes = false;
        for (size_t m = k; m < j; ++m)
            leftServes = leftServes || callsLibrary(program[m]);
        if (rightServes && leftServes) {
            left = k;
            right = j;
            at = i;
        }
    }
    if (at == 0)
        return false;
    // No jump may land where the order changes, but for those inside the
    // left operand, which land inside it.
    for (size_t m = 0; m < end; ++m) {
        const int target = JumpTarget(program[m]);
        if (target < 0)
            continue;
        const size_t t = static_cast<size_t>(target);
        const bool inside = m >= left && m < right;
        if (t >= left && t <= at && !(inside && t > left && t < right))
            return false;
    }
    std::vector<size_t> order;
    order.reserve(end + 1);
    for (size_t m = 0; m < left; ++m)
        order.push_back(m);
    for (size_t m = right; m < at; ++m)
        order.push_back(m);
    for (size_t m = left; m < right; ++m)
        order.push_back(m);
    for (size_t m = at; m <= end; ++m)
        order.push_back(m);
    if (!MarksCallerFirst(program[order[0]]))
        return false;
    std::vector<int> newAt(end + 1, 0);
    for (size_t m = 0; m < order.size(); ++m)
        newAt[order[m]] = static_cast<int>(m);
    ops.clear();
    for (size_t from : order)
        ops.push_back(program[from]);
    MoveJumps(ops, newAt);
    returns.clear();
    for (const CompiledEntry::InlineSite& site : compiled.m_inlineSites) {
        if (site.m_return < 0 || static_cast<size_t>(site.m_return) >= end)
            return false;
        returns.push_back(newAt[static_cast<size_t>(site.m_return)]);
    }
    return true;
}

// A quiet point's program with the ops that only it runs joined in (CallX,
// CallArgument, KeepZeroPlusXIfCompare, RecordZeroPlusXIfCompare): each
// pair does what its two ops do, never across where a jump lands.
std::vector<ProgramOp> JoinedForPoints(const std::vector<ProgramOp>& ops)
{
    const std::vector<bool> landing = Landings(ops, ops.size());
    std::vector<ProgramOp> joined;
    std::vector<int> newAt(ops.size(), 0);
    for (size_t i = 0; i < ops.size(); ++i) {
        newAt[i] = static_cast<int>(joined.size());
        ProgramOp op = ops[i];
        if (i + 1 < ops.size() && !landing[i + 1]) {
            const ProgramOp& next = ops[i + 1];
            ProgramOp::Code code = op.m_code;
            if (next.m_code == ProgramOp::Call && op.m_code == ProgramOp::VariableX)
                code = ProgramOp::CallX;
            else if (next.m_code == ProgramOp::Call && op.m_code == ProgramOp::Argument)
                code = ProgramOp::CallArgument;
            else if (next.m_code == ProgramOp::IfCompareConstant && op.m_code == ProgramOp::KeepZeroPlusX)
                code = ProgramOp::KeepZeroPlusXIfCompare;
            else if (next.m_code == ProgramOp::IfCompareConstant && op.m_code == ProgramOp::RecordZeroPlusX)
                code = ProgramOp::RecordZeroPlusXIfCompare;
            if (code != op.m_code) {
                const int record = op.m_a;
                op = next;
                op.m_code = code;
                if (code == ProgramOp::KeepZeroPlusXIfCompare || code == ProgramOp::RecordZeroPlusXIfCompare)
                    op.m_a = record;
                ++i;
                newAt[i] = newAt[i - 1];
            }
        }
        joined.push_back(op);
    }
    MoveJumps(joined, newAt);
    return joined;
}

// Whether two quiet programs make the same calls into the same records.
bool SameCalls(const CompiledEntry& a, const CompiledEntry& b)
{
    if (a.m_quietCalls.size() != b.m_quietCalls.size() || a.m_quietSteps != b.m_quietSteps ||
        a.m_quietBranches != b.m_quietBranches)
        return false;
    for (size_t i = 0; i < a.m_quietCalls.size(); ++i) {
        const CompiledEntry::QuietCall& x = a.m_quietCalls[i];
        const CompiledEntry::QuietCall& y = b.m_quietCalls[i];
        if (x.m_target != y.m_target || x.m_count != y.m_count || x.m_record != y.m_record || x.m_gives != y.m_gives)
            return false;
    }
    return true;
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
    std::vector<int> returns;
    for (const CompiledEntry::InlineSite& site : compiled.m_inlineSites)
        returns.push_back(site.m_return);
    std::unique_ptr<CompiledEntry> quiet = MakeQuiet(compiled, program, returns, end, complex);
    if (!quiet)
        return;
    quiet->m_pointProgram = quiet->m_program;
    std::vector<ProgramOp> ops;
    if (!complex && !quiet->m_quietBranches && PointOrder(compiled, end, ops, returns)) {
        const std::unique_ptr<CompiledEntry> reordered = MakeQuiet(compiled, ops, returns, end, complex);
        if (reordered && SameCalls(*quiet, *reordered)) {
            quiet->m_pointProgram = reordered->m_program;
            // The left operand's values lie above the right one's.
            quiet->m_stackSize += 1;
        }
    }
    if (!complex && !quiet->m_quietBranches)
        quiet->m_pointProgram = JoinedForPoints(quiet->m_pointProgram);
    compiled.m_quiet = std::move(quiet);
}
