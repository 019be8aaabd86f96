// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/BatchProgram.h"

#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/ParserBaseObj.h"
#include "eval/RoundedPower.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace batchprogram {

namespace {

// How many values an op takes from the stack and puts on it; -1 for the
// ops no batch program holds.
bool StackEffect(const ProgramOp& op, int& taken, int& put)
{
    // The defaults suit an op that only pushes one value; the cases below change just what differs
    // from that.
    taken = 0;
    put = 1;
    switch (op.m_code) {
    case ProgramOp::Constant:
    case ProgramOp::Variable:
    case ProgramOp::QuietVariable:
    case ProgramOp::VariableX:
    case ProgramOp::ZeroPlusX:
    case ProgramOp::ZeroMinusX:
    case ProgramOp::SquareX:
    case ProgramOp::CubeX:
    case ProgramOp::Argument:
    case ProgramOp::SquareArgument:
    case ProgramOp::CubeArgument:
    case ProgramOp::ZeroPlusArgument:
    case ProgramOp::ZeroMinusArgument:
    case ProgramOp::ConstantMultiplyArgument:
    case ProgramOp::KeepZeroPlusX:
    case ProgramOp::RecordZeroPlusX:
    case ProgramOp::TermX:
    case ProgramOp::TermSquareX:
    case ProgramOp::TermCubeX:
    case ProgramOp::TermPowerX:
    case ProgramOp::Restart: // its branch, where the batch goes there, is made one by one
        return true;
    case ProgramOp::Negate:
    case ProgramOp::ZeroPlus:
    case ProgramOp::ZeroMinus:
    case ProgramOp::AddConstant:
    case ProgramOp::SubtractConstant:
    case ProgramOp::MultiplyConstant:
    case ProgramOp::ConstantMultiply:
    case ProgramOp::DivideConstant:
    case ProgramOp::ConstantDivide:
    case ProgramOp::AddX:
    case ProgramOp::SubtractX:
    case ProgramOp::MultiplyX:
    case ProgramOp::Square:
    case ProgramOp::Cube:
    case ProgramOp::PowerConstant:
    case ProgramOp::SquareRoot:
    case ProgramOp::Call:
    case ProgramOp::Record:
    case ProgramOp::AddConstantRecord:
    case ProgramOp::KeepArgument:
    case ProgramOp::RecordArgument:
    case ProgramOp::AddArgument:
    case ProgramOp::SubtractArgument:
    case ProgramOp::MultiplyArgument:
    case ProgramOp::AddTermArgument:
    case ProgramOp::SubtractTermArgument:
    case ProgramOp::AddTermArgumentZeroPlus:
    case ProgramOp::SubtractTermArgumentZeroPlus:
    case ProgramOp::AddTermX:
    case ProgramOp::SubtractTermX:
    case ProgramOp::AddTermSquareX:
    case ProgramOp::SubtractTermSquareX:
    case ProgramOp::AddTermCubeX:
    case ProgramOp::SubtractTermCubeX:
    case ProgramOp::AddTermPowerX:
    case ProgramOp::SubtractTermPowerX:
        taken = 1;
        return true;
    case ProgramOp::TakeArgument:
        taken = 1;
        put = 0;
        return true;
    case ProgramOp::Row:
        // The magnitude of a real argument: what Compute gives, without effect.
        taken = 1;
        // Run turns Row into a plain fabs whatever its m_sub says, so other rows, and an m_c of 0,
        // must be refused here.
        return op.m_c != 0 && (op.m_sub == kRowABS || op.m_sub == kRowCAB);
    case ProgramOp::Add:
    case ProgramOp::Subtract:
    case ProgramOp::Multiply:
    case ProgramOp::Divide:
    case ProgramOp::AddZeroPlus:
    case ProgramOp::SubtractZeroPlus:
        taken = 2;
        return true;
    case ProgramOp::ParameterAt:
        // The op reads a value m_c places below the top and pushes a copy. Counting the values it
        // reaches over as taken and put back makes Runs check that they exist: with m_c at 1 it
        // takes 2 and puts 3, so the depth grows by one.
        taken = op.m_c + 1;
        put = op.m_c + 2;
        return true;
    case ProgramOp::IfCompareXConstant:
    case ProgramOp::IfCompareArgumentConstant:
    case ProgramOp::Jump:
    case ProgramOp::RaiseAt:
        put = 0;
        return true;
    case ProgramOp::If:
    case ProgramOp::IfCompareConstant:
        taken = 1;
        put = 0;
        return true;
    case ProgramOp::IfCompare:
        taken = 2;
        put = 0;
        return true;
    case ProgramOp::QuietReturn:
        // Only of a program that runs straight through: its records are
        // the last point's, made by that point run on its own.
        taken = op.m_c + 1;
        // The m_c arguments and the value above them are taken, and the value alone is put back:
        // with m_c at 2 the depth falls by 2.
        return op.m_b == 0;
    default:
        return false;
    }
}

bool IsBranch(ProgramOp::Code code)
{
    // Conditional branches only, whose target is m_b. Jump keeps its target in m_a and has no way
    // on to the next op, so Runs and Run treat it apart.
    return code == ProgramOp::If || code == ProgramOp::IfCompare || code == ProgramOp::IfCompareConstant ||
        code == ProgramOp::IfCompareXConstant || code == ProgramOp::IfCompareArgumentConstant;
}

// The value of variable row at point i, as the program's Variable op gives it.
inline double VariableAt(int row, const Inputs& in, int i)
{
    // A row other than the three named here reads as x.
    switch (row) {
    case kRowW:
        return 2.0 * std::numbers::pi * in.xs[i];
    case kRowY:
        // With ys given, the point has a y of its own; without it one y serves the whole batch.
        // The helper value below follows the same rule.
        return in.ys ? in.ys[i] : in.y;
    case kRowHI:
        return in.helpers ? in.helpers[i] : in.helper;
    default:
        return in.xs[i];
    }
}

// What an op that pushes the value of row (x, or a body's argument) and
// then does op plain with it (ZeroPlus, ZeroMinus, Square, Cube; any other
// code: nothing) puts in t at each point.
[[gnu::always_inline]] inline void PushOf(ProgramOp::Code plain, const double* row, double* t, int n)
{
    // The callers pass a constant code, so once this is inlined the switch can fall away and leave
    // one plain loop over the points.
    switch (plain) {
    case ProgramOp::ZeroPlus:
        // Not a mere copy: 0.0 + -0.0 is +0.0, so adding zero removes the sign of a negative zero.
        for (int i = 0; i < n; ++i)
            t[i] = 0.0 + row[i];
        break;
    case ProgramOp::ZeroMinus:
        // Differs from negation at zero: 0.0 - 0.0 is +0.0, while -(0.0) is -0.0. That is why
        // ZeroMinus and Negate are separate ops.
        for (int i = 0; i < n; ++i)
            t[i] = 0.0 - row[i];
        break;
    case ProgramOp::Square:
        for (int i = 0; i < n; ++i)
            t[i] = row[i] * row[i];
        break;
    case ProgramOp::Cube:
        RoundedCubes(row, n, t);
        break;
    default:
        for (int i = 0; i < n; ++i)
            t[i] = row[i];
        break;
    }
}

// The same for an op that takes the value on top with row (Add, Subtract,
// Multiply: top op row).
[[gnu::always_inline]] inline void TakeOf(ProgramOp::Code plain, const double* row, double* top, int n)
{
    if (plain == ProgramOp::Add) {
        for (int i = 0; i < n; ++i)
            top[i] = top[i] + row[i];
    } else if (plain == ProgramOp::Subtract) {
        for (int i = 0; i < n; ++i)
            top[i] = top[i] - row[i];
    } else {
        // A code other than Add and Subtract multiplies, so a new kind needs a branch of its own
        // here.
        for (int i = 0; i < n; ++i)
            top[i] = top[i] * row[i];
    }
}

// The ops of quiet programs that join two or more ops of the program they
// were made of (a body's argument kept in its row of its own), out of Run's
// loop, which the programs without them run.
// Gives the depth after op.
[[gnu::noinline]] int JoinedOp(const ProgramOp& op, double** slots, int depth, double* argument, const double* xs,
                               int n)
{
    // Null only on an empty stack. The ops below that read top count one or two values as taken in
    // StackEffect, so Runs refuses a program that would reach them with too few.
    double* top = depth > 0 ? slots[depth - 1] : nullptr;
    switch (op.m_code) {
    case ProgramOp::KeepZeroPlusX:
    case ProgramOp::RecordZeroPlusX: {
        // The value goes to two places, a new row on the stack and the argument row, so later ops
        // can read the argument after the stack value has been used up.
        double* t = slots[depth++];
        PushOf(ProgramOp::ZeroPlus, xs, t, n);
        for (int i = 0; i < n; ++i)
            argument[i] = t[i];
        break;
    }
    case ProgramOp::KeepArgument:
    case ProgramOp::RecordArgument:
    case ProgramOp::TakeArgument:
        // The keeping and recording ops leave the value on the stack as well; TakeArgument moves
        // it, so the depth drops by one.
        for (int i = 0; i < n; ++i)
            argument[i] = top[i];
        if (op.m_code == ProgramOp::TakeArgument)
            --depth;
        break;
    case ProgramOp::Argument:
        PushOf(ProgramOp::Argument, argument, slots[depth++], n);
        break;
    case ProgramOp::SquareArgument:
        PushOf(ProgramOp::Square, argument, slots[depth++], n);
        break;
    case ProgramOp::CubeArgument:
        PushOf(ProgramOp::Cube, argument, slots[depth++], n);
        break;
    case ProgramOp::ZeroPlusArgument:
        PushOf(ProgramOp::ZeroPlus, argument, slots[depth++], n);
        break;
    case ProgramOp::ZeroMinusArgument:
        PushOf(ProgramOp::ZeroMinus, argument, slots[depth++], n);
        break;
    case ProgramOp::ConstantMultiplyArgument: {
        double* t = slots[depth++];
        for (int i = 0; i < n; ++i)
            t[i] = op.m_value * argument[i];
        break;
    }
    case ProgramOp::AddArgument:
        TakeOf(ProgramOp::Add, argument, top, n);
        break;
    case ProgramOp::SubtractArgument:
        TakeOf(ProgramOp::Subtract, argument, top, n);
        break;
    case ProgramOp::MultiplyArgument:
        TakeOf(ProgramOp::Multiply, argument, top, n);
        break;
    case ProgramOp::AddTermArgument:
        for (int i = 0; i < n; ++i)
            top[i] = top[i] + op.m_value * argument[i];
        break;
    case ProgramOp::SubtractTermArgument:
        for (int i = 0; i < n; ++i)
            top[i] = top[i] - op.m_value * argument[i];
        break;
    case ProgramOp::AddTermArgumentZeroPlus:
        // The zero is added after the sum is made, as a separate ZeroPlus op would do it; it
        // changes only a sum of -0.0, which becomes +0.0.
        for (int i = 0; i < n; ++i)
            top[i] = 0.0 + (top[i] + op.m_value * argument[i]);
        break;
    case ProgramOp::SubtractTermArgumentZeroPlus:
        for (int i = 0; i < n; ++i)
            top[i] = 0.0 + (top[i] - op.m_value * argument[i]);
        break;
    case ProgramOp::AddZeroPlus:
    case ProgramOp::SubtractZeroPlus: {
        // The lower row is the left operand and receives the result, so subtraction is lower minus
        // top. The upper row is merely given up by the smaller depth and stays readable through b.
        double* a = slots[depth - 2];
        const double* b = top;
        --depth;
        if (op.m_code == ProgramOp::AddZeroPlus) {
            for (int i = 0; i < n; ++i)
                a[i] = 0.0 + (a[i] + b[i]);
        } else {
            for (int i = 0; i < n; ++i)
                a[i] = 0.0 + (a[i] - b[i]);
        }
        break;
    }
    default:
        break; // not reached: Run hands only these ops here
    }
    return depth;
}

// The Term ops (a factor times x or a power of x, pushed, added or
// subtracted), out of Run's loop as the joined ops are. Gives the depth
// after op.
[[gnu::noinline]] int TermOp(const ProgramOp& op, double** slots, int depth, const double* xs, int n)
{
    // Scratch for the power of x, one value per point, so n must not exceed kPoints.
    alignas(32) double power[kPoints];
    // The arithmetic needs the Term codes to follow one another in the enum in threes: push, add,
    // subtract. A code 5 past TermX has remainder 2, so first is 3 past TermX, the push of the
    // second kind, and the distance of 2 means subtract. Inserting or reordering codes there
    // breaks this.
    const int first = op.m_code - (op.m_code - ProgramOp::TermX) % 3; // the push of its kind
    switch (first) {
    case ProgramOp::TermX:
        PushOf(ProgramOp::VariableX, xs, power, n);
        break;
    case ProgramOp::TermSquareX:
        PushOf(ProgramOp::Square, xs, power, n);
        break;
    case ProgramOp::TermCubeX:
        PushOf(ProgramOp::Cube, xs, power, n);
        break;
    default:
        // The exponent is stored in m_sub with kExponentBias added; taking the bias off gives back
        // the signed exponent.
        RoundedIntegerPowers(xs, n, static_cast<int>(op.m_sub) - ProgramOp::kExponentBias, power);
        break;
    }
    // The factor of these ops lies in m_high, not in m_value as for the ops with a constant.
    const double factor = op.m_high;
    // The distance from the push code picks the action: 0 pushes a new row, 1 adds to the top, 2
    // subtracts from it.
    if (op.m_code == first) {
        double* t = slots[depth++];
        for (int i = 0; i < n; ++i)
            t[i] = factor * power[i];
    } else if (op.m_code == first + 1) {
        double* top = slots[depth - 1];
        for (int i = 0; i < n; ++i)
            top[i] = top[i] + factor * power[i];
    } else {
        double* top = slots[depth - 1];
        for (int i = 0; i < n; ++i)
            top[i] = top[i] - factor * power[i];
    }
    return depth;
}

} // namespace

// Walks the program once in order and follows only the stack depth, not values. Run relies on what
// is settled here: it checks neither the depth nor branch targets itself. Take 0 VariableX, 1 If
// to 4, 2 Constant, 3 Jump to 5, 4 Constant, 5 End. If leaves depth 0 and notes it for op 4, Jump
// notes 1 for op 5, op 4 starts again from 0 and reaches 1, and both ways meet at End with one
// value.
bool Runs(const std::vector<ProgramOp>& program)
{
    // The values on the stack before each op, the same on every way to it;
    // branches only lead forward.
    const int size = static_cast<int>(program.size());
    // -1 stands for an op that no branch seen so far leads to.
    std::vector<int> depthAt(program.size(), -1);
    int depth = 0; // -1: no way leads on from the op before
    for (int i = 0; i < size; ++i) {
        const ProgramOp& op = program[static_cast<size_t>(i)];
        // A branch leads here. If the op before also leads here, both must bring the same depth;
        // after a Jump only the noted depth counts.
        if (depthAt[static_cast<size_t>(i)] >= 0) {
            if (depth >= 0 && depth != depthAt[static_cast<size_t>(i)])
                return false;
            depth = depthAt[static_cast<size_t>(i)];
        }
        // Neither the op before nor a branch leads here, so the depth is unknown and the program
        // is refused.
        if (depth < 0)
            return false;
        // Exactly one value may be left, the one Run copies to out.
        if (op.m_code == ProgramOp::End)
            return depth == 1;
        int taken;
        int put;
        // An op that takes more than the stack holds would make Run read below its first row.
        if (!StackEffect(op, taken, put) || taken > depth)
            return false;
        depth += put - taken;
        // Run has kStack rows for the stack, so a deeper one would write past them.
        if (depth > kStack)
            return false;
        // A condition with a negative m_b has no target to check: Run gives the batch up when such
        // a condition fails.
        int target = -1;
        if (op.m_code == ProgramOp::Jump)
            target = op.m_a;
        else if (IsBranch(op.m_code) && op.m_b >= 0)
            target = op.m_b;
        if (op.m_code == ProgramOp::Jump || target >= 0) {
            // Only forward targets pass. So the depths noted for an op are complete when the walk
            // gets to it, one pass is enough, and Run can't loop.
            if (target <= i || target >= size)
                return false;
            int& known = depthAt[static_cast<size_t>(target)];
            if (known >= 0 && known != depth)
                return false;
            // The depth noted is the one after the condition has taken its operands, which is what
            // the target op finds.
            known = depth;
        }
        // The op after a Jump is reached only by a branch, so it must find its depth in depthAt.
        if (op.m_code == ProgramOp::Jump)
            depth = -1;
    }
    // The ops ran out without an End. Run has no bound on its loop, so it would read past the
    // program.
    return false;
}

// Evaluates the program for count points at once, op by op over whole rows. It needs a program
// that Runs accepts and a count of at most kPoints. True means out holds a finite value for each
// point. False means the batch can't answer as a whole, and out may already have been written, so
// its contents must not be used.
[[gnu::aligned(64)]] bool Run(const std::vector<ProgramOp>& program, const Inputs& in, int count, double* out)
{
    // Each slot a row of values, one per point; the rows are moved rather
    // than copied where values leave the stack from below the top.
    // The argument register of a body is a row of its own.
    alignas(32) double storage[kStack + 1][kPoints];
    // Ops reach the rows through these pointers, so QuietReturn can exchange two rows without
    // copying their values.
    double* slots[kStack];
    for (int i = 0; i < kStack; ++i)
        slots[i] = storage[i];
    double* const argument = storage[kStack];
    int depth = 0;
    // Gathers zero divisors over all points and ops and is looked at once at the end, which keeps
    // the loops free of early exits.
    bool zeroDivisor = false;
    // Flags raised before belong to no point of this batch.
    if (MathFlagsRaised())
        BeginMathCall();
    const int n = count;
    const double* xs = in.xs;
    // No end test here: End leaves the loop, and so do the returns that give the batch up.
    for (const ProgramOp* op = program.data();; ++op) {
        // Read afresh for each op, since the depth changes and QuietReturn moves the row pointers.
        double* top = depth > 0 ? slots[depth - 1] : nullptr;
        switch (op->m_code) {
        case ProgramOp::Constant: {
            double* t = slots[depth++];
            for (int i = 0; i < n; ++i)
                t[i] = op->m_value;
            break;
        }
        case ProgramOp::Variable:
        case ProgramOp::QuietVariable: {
            double* t = slots[depth++];
            for (int i = 0; i < n; ++i)
                t[i] = VariableAt(op->m_sub, in, i);
            break;
        }
        case ProgramOp::VariableX:
            PushOf(ProgramOp::VariableX, xs, slots[depth++], n);
            break;
        case ProgramOp::ZeroPlusX:
            PushOf(ProgramOp::ZeroPlus, xs, slots[depth++], n);
            break;
        case ProgramOp::ZeroMinusX:
            PushOf(ProgramOp::ZeroMinus, xs, slots[depth++], n);
            break;
        case ProgramOp::SquareX:
            PushOf(ProgramOp::Square, xs, slots[depth++], n);
            break;
        case ProgramOp::CubeX:
            PushOf(ProgramOp::Cube, xs, slots[depth++], n);
            break;
        case ProgramOp::KeepArgument:
        case ProgramOp::RecordArgument:
        case ProgramOp::TakeArgument:
        case ProgramOp::Argument:
        case ProgramOp::SquareArgument:
        case ProgramOp::CubeArgument:
        case ProgramOp::ZeroPlusArgument:
        case ProgramOp::ZeroMinusArgument:
        case ProgramOp::ConstantMultiplyArgument:
        case ProgramOp::AddArgument:
        case ProgramOp::SubtractArgument:
        case ProgramOp::MultiplyArgument:
        case ProgramOp::AddZeroPlus:
        case ProgramOp::SubtractZeroPlus:
        case ProgramOp::AddTermArgument:
        case ProgramOp::SubtractTermArgument:
        case ProgramOp::AddTermArgumentZeroPlus:
        case ProgramOp::SubtractTermArgumentZeroPlus:
        case ProgramOp::KeepZeroPlusX:
        case ProgramOp::RecordZeroPlusX:
            depth = JoinedOp(*op, slots, depth, argument, xs, n);
            break;
        case ProgramOp::Negate:
            for (int i = 0; i < n; ++i)
                top[i] = -top[i];
            break;
        case ProgramOp::ZeroPlus:
            for (int i = 0; i < n; ++i)
                top[i] = 0.0 + top[i];
            break;
        case ProgramOp::ZeroMinus:
            for (int i = 0; i < n; ++i)
                top[i] = 0.0 - top[i];
            break;
        case ProgramOp::AddConstant:
        case ProgramOp::AddConstantRecord:
            for (int i = 0; i < n; ++i)
                top[i] = top[i] + op->m_value;
            break;
        case ProgramOp::SubtractConstant:
            for (int i = 0; i < n; ++i)
                top[i] = top[i] - op->m_value;
            break;
        case ProgramOp::MultiplyConstant:
            for (int i = 0; i < n; ++i)
                top[i] = top[i] * op->m_value;
            break;
        case ProgramOp::ConstantMultiply:
            for (int i = 0; i < n; ++i)
                top[i] = op->m_value * top[i];
            break;
        case ProgramOp::DivideConstant:
            for (int i = 0; i < n; ++i)
                top[i] = top[i] / op->m_value;
            break;
        case ProgramOp::ConstantDivide:
            for (int i = 0; i < n; ++i) {
                // The finite test at the end would not notice this alone: for 1/(1/x) at x = 0 the
                // inner quotient is infinite, but the outer one is 0 and looks like a good result.
                zeroDivisor |= top[i] == 0.0;
                top[i] = op->m_value / top[i];
            }
            break;
        case ProgramOp::AddX:
            TakeOf(ProgramOp::Add, xs, top, n);
            break;
        case ProgramOp::SubtractX:
            TakeOf(ProgramOp::Subtract, xs, top, n);
            break;
        case ProgramOp::MultiplyX:
            TakeOf(ProgramOp::Multiply, xs, top, n);
            break;
        case ProgramOp::Square:
            for (int i = 0; i < n; ++i)
                top[i] = top[i] * top[i];
            break;
        case ProgramOp::Cube:
            RoundedCubes(top, n, top);
            break;
        case ProgramOp::PowerConstant:
            // A nonzero m_sub carries a whole exponent, biased as in TermOp. The exponents 2 and 3
            // are kept out of this branch so that they take the same multiplication and
            // RoundedCubes as the Square and Cube ops; what remains goes to the library's pow.
            if (op->m_sub != 0 && op->m_value != 2.0 && op->m_value != 3.0) {
                RoundedIntegerPowers(top, n, static_cast<int>(op->m_sub) - ProgramOp::kExponentBias, top);
            } else if (op->m_value == 2.0) {
                for (int i = 0; i < n; ++i)
                    top[i] = top[i] * top[i];
            } else if (op->m_value == 3.0) {
                RoundedCubes(top, n, top);
            } else {
                for (int i = 0; i < n; ++i)
                    top[i] = powerdetail::LibraryPow(top[i], op->m_value);
            }
            break;
        case ProgramOp::SquareRoot:
            // Negative values and NaN fail the comparison and go to the op's own function, which
            // decides what they give.
            for (int i = 0; i < n; ++i)
                top[i] = top[i] >= 0.0 ? std::sqrt(top[i]) : op->m_function(top[i]);
            break;
        case ProgramOp::Call: {
            const auto function = op->m_function;
            for (int i = 0; i < n; ++i)
                top[i] = function(top[i]);
            break;
        }
        case ProgramOp::Row:
            for (int i = 0; i < n; ++i)
                top[i] = std::fabs(top[i]);
            break;
        case ProgramOp::Record:
            break; // the last point's records are made by that point
        case ProgramOp::RaiseAt:
            break; // an error recorded shows as its flag
        case ProgramOp::Jump:
            // One before the target, because the loop's ++op follows the break: with m_a at 7, op
            // is set to 6 and the next round runs 7.
            op = program.data() + op->m_a - 1;
            break;
        case ProgramOp::If:
        case ProgramOp::IfCompare:
        case ProgramOp::IfCompareConstant:
        case ProgramOp::IfCompareXConstant:
        case ProgramOp::IfCompareArgumentConstant: {
            // The batch goes on where all its points go; where they part,
            // or the condition fails, they are made one by one.
            int holding = 0;
            const auto comparison = static_cast<Comparison>(op->m_sub);
            if (op->m_code == ProgramOp::If) {
                // A NaN is not greater than 0 and so counts as not holding.
                for (int i = 0; i < n; ++i)
                    holding += top[i] > 0.0;
                // Lowering the depth gives the condition's row up. The count has to be complete by
                // then, as the next push reuses that row.
                --depth;
            } else if (op->m_code == ProgramOp::IfCompare) {
                // The lower value is the left side of the comparison and the top the right side;
                // exchanging them would turn an order comparison round.
                const double* a = slots[depth - 2];
                for (int i = 0; i < n; ++i)
                    holding += CompareReal(a[i], top[i], comparison);
                depth -= 2;
            } else {
                const double* a = op->m_code == ProgramOp::IfCompareConstant ? top
                    : op->m_code == ProgramOp::IfCompareXConstant            ? xs
                                                                             : argument;
                for (int i = 0; i < n; ++i)
                    holding += CompareReal(a[i], op->m_value, comparison);
                // Only this form took its left side from the stack; x and the argument row stay
                // where they are.
                if (op->m_code == ProgramOp::IfCompareConstant)
                    --depth;
            }
            if (holding == n)
                break;
            // A failed condition without a target also ends the batch, even when the points agree.
            if (holding != 0 || op->m_b < 0)
                return false;
            // One before the target, as for Jump.
            op = program.data() + op->m_b - 1;
            break;
        }
        case ProgramOp::Add:
        case ProgramOp::Subtract:
        case ProgramOp::Multiply:
        case ProgramOp::Divide: {
            // The left operand's row takes the result, and the row above it becomes free for the
            // next push.
            double* a = slots[depth - 2];
            const double* b = top;
            --depth;
            if (op->m_code == ProgramOp::Add) {
                for (int i = 0; i < n; ++i)
                    a[i] = a[i] + b[i];
            } else if (op->m_code == ProgramOp::Subtract) {
                for (int i = 0; i < n; ++i)
                    a[i] = a[i] - b[i];

            } else if (op->m_code == ProgramOp::Multiply) {
                for (int i = 0; i < n; ++i)
                    a[i] = a[i] * b[i];
            } else {
                for (int i = 0; i < n; ++i) {
                    // A quotient by zero can vanish again in a later division, as with
                    // ConstantDivide, so it is noted here.
                    zeroDivisor |= b[i] == 0.0;
                    a[i] = a[i] / b[i];
                }
            }
            break;
        }
        case ProgramOp::ParameterAt: {
            // Counts down from the top: at depth 3 with m_c at 1 this is slot 1, copied into slot
            // 3. It is a copy because the parameter may be read again. This local hides the
            // argument row of the same name, which the op does not use.
            const double* argument = slots[depth - 1 - op->m_c];
            double* t = slots[depth++];
            for (int i = 0; i < n; ++i)
                t[i] = argument[i];
            break;
        }
        case ProgramOp::QuietReturn:
            // The value takes the place of the first argument.
            std::swap(slots[depth - 1 - op->m_c], slots[depth - 1]);
            // With depth 4 and m_c at 2, rows 1 and 3 are exchanged and the depth becomes 2, so
            // the value is on top in slot 1. Exchanging instead of overwriting keeps each storage
            // row in exactly one slot; two slots sharing a row would overwrite each other's
            // values.
            depth -= op->m_c;
            break;
        case ProgramOp::Restart:
            return false; // a text still to be read
        case ProgramOp::TermX:
        case ProgramOp::AddTermX:
        case ProgramOp::SubtractTermX:
        case ProgramOp::TermSquareX:
        case ProgramOp::AddTermSquareX:
        case ProgramOp::SubtractTermSquareX:
        case ProgramOp::TermCubeX:
        case ProgramOp::AddTermCubeX:
        case ProgramOp::SubtractTermCubeX:
        case ProgramOp::TermPowerX:
        case ProgramOp::AddTermPowerX:
        case ProgramOp::SubtractTermPowerX:
            // These ops multiply by a factor and then push, add or subtract, so the depth either
            // grows by one or stays.
            depth = TermOp(*op, slots, depth, xs, n);
            break;
        case ProgramOp::End:
            // Runs has made sure that one value is left here, so top is the program's result.
            for (int i = 0; i < n; ++i)
                out[i] = top[i];
            goto ran;
        default:
            return false; // not reached: Runs holds
        }
    }
ran:
    // The flags do not say which point raised them, so one bad point makes the whole batch fail.
    if (zeroDivisor || MathFlagsRaised())
        return false;
    // Catches an infinity or NaN that came without a flag or a zero divisor, for instance from a
    // sum that overflowed.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(out[i]))
            return false;
    return true;
}

} // namespace batchprogram
