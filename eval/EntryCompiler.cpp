// SPDX-License-Identifier: GPL-3.0-or-later
#include "eval/EntryCompiler.h"

#include "eval/BatchProgram.h"
#include "eval/FunctionTable.h"
#include "eval/GrammarSkipper.h"
#include "eval/LibraryFunctions.h"
#include "eval/OperandReader.h"
#include "eval/ParserBaseObj.h"
#include "eval/QuietProgram.h"
#include "eval/RoundedPower.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>
#include <string_view>

namespace {

// The evaluator's nesting limits (the same for both kinds).
constexpr int kMaxDepth = ParserBaseObj<double>::kMaxDepth;
constexpr int kMaxFactorDepth = ParserBaseObj<double>::kMaxFactorDepth;

// Whether a program neither follows another entry but by calls written out
// nor keeps a history (D, S, DIFF, AVG) nor reads a VAL; with restarts
// false, neither may it restart the reading.
bool WithoutEffects(const std::vector<ProgramOp>& program, bool restarts)
{
    if (program.empty() || program.back().m_code != ProgramOp::End)
        return false;
    for (size_t i = 0; i + 1 < program.size(); ++i) {
        switch (program[i].m_code) {
        case ProgramOp::Restart:
            if (!restarts)
                return false;
            break;
        case ProgramOp::Label:
        case ProgramOp::Integrate:
        case ProgramOp::Val:
        case ProgramOp::End:
            return false;
        case ProgramOp::Row:
            if (program[i].m_sub == kRowD)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Whether a program can be written out into a caller's: without effects,
// restarts or a text left behind, and short enough to copy.
bool Inlinable(const CompiledEntry& form)
{
    return form.m_runsThrough && form.m_program.size() <= 64 && WithoutEffects(form.m_program, false);
}

// The nodes of the form being built: one buffer for all builds of a
// thread, whatever evaluator makes them, so its room is made once (an
// evaluator made for a while, as a dialog's or a test's, needs no room of
// its own).
std::vector<CompiledNode>& NodeBuffer()
{
    thread_local std::vector<CompiledNode> buffer;
    return buffer;
}

} // namespace

EntryCompiler::EntryCompiler(ParserObj& parser, const CpxObj& entry, int index, bool keepText, bool complex)
    : m_parser(parser)
    , m_entry(entry)
    , m_index(index)
    , m_keepText(keepText)
    , m_complex(complex)
{
}

bool EntryCompiler::Compile(CompiledEntry& out)
{
    // A form built again (its text rewritten or edited) keeps the room of
    // its text and program: each allocation costs more than the reading of
    // a short text in the instrumented builds.
    std::u16string text = std::move(out.m_text);
    std::vector<ProgramOp> program = std::move(out.m_program);
    std::vector<int> stackAt = std::move(out.m_stackAt);
    out = CompiledEntry();
    text.assign(m_entry.m_expression.View());
    program.clear();
    stackAt.clear();
    out.m_text = std::move(text);
    out.m_program = std::move(program);
    out.m_stackAt = std::move(stackAt);
    out.m_built = true;
    out.m_listCount = m_parser.m_functions ? m_parser.m_functions->Count() : 0;
    out.m_literalsFull = m_parser.m_literalCounter >= 255;
    out.m_mayBeParameter = m_entry.ParamText().Length() > 0;
    m_out = &out;
    m_text = out.m_text.c_str();
    m_gaveUp = false;
    // The nodes are read into the thread's buffer, which keeps its room
    // from build to build: a text not covered costs no allocation, a
    // covered one a single one of its own size (KeepNodes). The first
    // build makes room for the nodes of most texts at once, not by
    // doubling from one (a build inside another's finds the buffer taken
    // and does the same with one of its own).
    if (NodeBuffer().capacity() < kNodesAtOnce)
        NodeBuffer().reserve(kNodesAtOnce);
    out.m_nodes.swap(NodeBuffer());
    out.m_root = Expression();
    if (m_gaveUp) {
        ReturnNodes();
        return false;
    }
    // A restart reads the entry again from the start: only where nothing
    // run before it can have had an effect that shows twice (a call of
    // another entry, a history of D, S, DIFF or AVG). A name that no entry
    // bears but a parameter may (a called entry's parameter) has none: it
    // gives the parameter's value or fails. A VAL restarts when the entry
    // it names cannot run compiled: so it must be the only such node, and
    // no branch may restart after it ran.
    int effects = 0;
    bool val = false;
    for (const CompiledNode& node : out.m_nodes) {
        const bool parameterOnly = node.m_kind == CompiledNode::Label && node.m_name >= 0 && node.m_row == 0;
        if ((node.m_kind == CompiledNode::Label && !parameterOnly) || node.m_kind == CompiledNode::Integrate ||
            node.m_kind == CompiledNode::Val || (node.m_kind == CompiledNode::Row && node.m_row == kRowD))
            ++effects;
        val = val || node.m_kind == CompiledNode::Val;
    }
    if ((out.m_restarts && effects > 0) || (val && effects > 1)) {
        ReturnNodes();
        return false;
    }
    out.m_restarts = out.m_restarts || val;
    out.m_endPos = m_pos;
    out.m_endBracket = m_bracket;
    out.m_endsText = m_bracket == 0 && m_text[m_pos] == 0;
    m_stack = 0;
    m_integrands.clear();
    m_bodyNodes.clear();
    // About an op a node, and the End: room for most programs at once.
    out.m_program.reserve(out.m_nodes.size() + 1);
    out.m_stackAt.reserve(out.m_nodes.size() + 1);
    m_terms = !m_complex && !out.m_mayBeParameter && !Contains(out.m_root, CompiledNode::Label);
    Emit(out.m_root);
    ProgramOp end;
    end.m_code = ProgramOp::End;
    EmitOp(end, 0, 0);
    // The integrands behind, each run on a stack of its own (an integrand
    // may hold integrals: their ops fail when run, but are emitted too).
    for (size_t i = 0; i < m_integrands.size(); ++i) {
        const auto [op, node] = m_integrands[i];
        out.m_program[static_cast<size_t>(op)].m_b = static_cast<int>(out.m_program.size());
        m_stack = 0;
        Emit(out.m_nodes[static_cast<size_t>(node)].m_b);
        EmitOp(end, 0, 0);
    }
    out.m_nodes.insert(out.m_nodes.end(), m_bodyNodes.begin(), m_bodyNodes.end());
    KeepNodes();
    out.m_usable = true;
    out.m_fitsOutermost = out.m_maxDepth < kMaxDepth && out.m_maxFactorDepth <= kMaxFactorDepth;
    out.m_runsThrough = !out.m_restarts && out.m_endBracket == 0 && m_text[out.m_endPos] == 0;
    out.m_index = m_index;
    out.m_inlinable = Inlinable(out);
    out.m_runsAgain = WithoutEffects(out.m_program, true);
    out.m_runsInBatches = !m_complex && out.m_runsAgain && !out.m_callsEntries && batchprogram::Runs(out.m_program);
    if (out.m_fitsOutermost)
        BuildQuietProgram(out, m_complex);
    if (out.m_quiet)
        out.m_quiet->m_runsInBatches =
            !m_complex && !out.m_quiet->m_quietBranches && batchprogram::Runs(out.m_quiet->m_program);
    return true;
}

namespace {

using namespace libraryfunctions;

// The library function row computes of a real argument (nullptr when the
// row computes otherwise), and the arguments from low to high where it
// raises none of the flags an evaluation records: invalid (the functions
// of angles at infinities, ASIN and ACOS beyond 1, logarithms below 0,
// roots of negative values), divide-by-zero (logarithms of 0) and overflow
// (EXP beyond ln(DBL_MAX) = 709.78, SINH and COSH beyond 710.47; TAN stays
// below 1e17 for every double). Rows whose complex value of a real argument
// is no library call of it (LN, LOG, SQRT: complex logarithm and root) only
// serve the real evaluator.
using LibraryFunction = double (*)(double);
struct LibraryCall {
    LibraryFunction function = nullptr;
    double low = 0.0;
    double high = 0.0;
};
LibraryCall LibraryCallOf(int row, bool complex)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kLargest = std::numeric_limits<double>::max();
    constexpr double kSmallest = std::numeric_limits<double>::denorm_min();
    switch (row) {
    case kRowSIN:
        return {Sin, -kLargest, kLargest};
    case kRowCOS:
        return {Cos, -kLargest, kLargest};
    case kRowTAN:
        return {Tan, -kLargest, kLargest};
    case kRowEXP:
    case kRowCEX:
        return {Exp, -kInfinity, 709.0};
    case kRowASIN:
        return {Asin, -1.0, 1.0};
    case kRowACOS:
        return {Acos, -1.0, 1.0};
    case kRowATAN:
        return {Atan, -kInfinity, kInfinity};
    case kRowSINH:
        return {Sinh, -709.0, 709.0};
    case kRowCOSH:
        return {Cosh, -709.0, 709.0};
    case kRowTANH:
        return {Tanh, -kInfinity, kInfinity};
    case kRowLN:
        return complex ? LibraryCall{} : LibraryCall{Log, kSmallest, kInfinity};
    case kRowLOG:
        return complex ? LibraryCall{} : LibraryCall{Log10, kSmallest, kInfinity};
    case kRowSQT:
    case kRowSQRT:
        return complex ? LibraryCall{} : LibraryCall{Sqrt, 0.0, kInfinity};
    default:
        return {};
    }
}

// Rows whose real value, and error, is the same of -0 as of +0, and never
// -0 itself: EXP, COS, COSH, LN, LOG, ACOS, ABS.
bool EvenInZeroSign(int row)
{
    switch (row) {
    case kRowEXP:
    case kRowCEX:
    case kRowCOS:
    case kRowCOSH:
    case kRowLN:
    case kRowLOG:
    case kRowACOS:
    case kRowABS:
        return true;
    default:
        return false;
    }
}

ProgramOp Op(ProgramOp::Code code, int a = 0, int b = 0, int c = 0)
{
    ProgramOp op;
    op.m_code = code;
    op.m_a = a;
    op.m_b = b;
    op.m_c = c;
    return op;
}

// A reference to x itself (X, F, T): ops can take it from the evaluator
// instead of the stack.
bool IsPlainX(const CompiledNode& n)
{
    return n.m_kind == CompiledNode::Variable && (n.m_row == kRowX || n.m_row == kRowF || n.m_row == kRowT);
}

// Whether a real a / c is a * reciprocal for every a (in every rounding
// mode, with the same flags): where 1 / c is exact, both are the same real
// number rounded once. So it is for a power of two whose reciprocal is
// normal (a subnormal factor would be read as 0 where the caller has
// denormal inputs taken for zero).
bool ExactReciprocal(double c, double& reciprocal)
{
    int exponent = 0;
    if (!std::isfinite(c) || std::fabs(std::frexp(c, &exponent)) != 0.5)
        return false;
    reciprocal = 1.0 / c;
    return std::isnormal(reciprocal);
}

} // namespace

void EntryCompiler::EmitOperandsAndOp(const CompiledNode& n, ProgramOp::Code code)
{
    Emit(n.m_a);
    Emit(n.m_b);
    EmitOp(Op(code, n.m_pos), 1, 2);
}

bool EntryCompiler::NeverNegativeZero(int index) const
{
    // A sum is -0 only when both terms are, a difference a - b only when a
    // is -0 and b is +0 (in each part of a complex value).
    const CompiledNode& n = m_out->m_nodes[static_cast<size_t>(index)];
    switch (n.m_kind) {
    case CompiledNode::Constant:
        return !(n.m_value == 0.0 && std::signbit(n.m_value));
    case CompiledNode::Sum:
    case CompiledNode::Compare:
        return true;
    case CompiledNode::Add:
        return NeverNegativeZero(n.m_a) || (n.m_op != u'-' && NeverNegativeZero(n.m_b));
    case CompiledNode::If:
        return NeverNegativeZero(n.m_b) && (n.m_c < 0 || NeverNegativeZero(n.m_c));
    case CompiledNode::Row:
        // A real exponential, cosine or cosine hyperbolic is never zero, a
        // real logarithm or arc cosine zero only of 1 and a magnitude only
        // of a zero, each +0 then; a real root is -0 only of -0.
        if (m_complex || n.m_a < 0)
            return false;
        if (EvenInZeroSign(n.m_row))
            return true;
        return (n.m_row == kRowSQRT || n.m_row == kRowSQT) && NeverNegativeZero(n.m_a);
    default:
        return false;
    }
}

bool EntryCompiler::TermOfX(int index, bool factor, ProgramOp& op) const
{
    if (!m_terms)
        return false;
    const CompiledNode& n = m_out->m_nodes[static_cast<size_t>(index)];
    auto node = [this](int i) -> const CompiledNode& { return m_out->m_nodes[static_cast<size_t>(i)]; };
    int power = index;
    double factorValue = 1.0;
    if (n.m_kind == CompiledNode::Multiply || n.m_kind == CompiledNode::Divide) {
        // A real product does not depend on the order of its factors.
        const bool constantFirst = n.m_kind == CompiledNode::Multiply && node(n.m_a).m_kind == CompiledNode::Constant;
        const CompiledNode& constant = node(constantFirst ? n.m_a : n.m_b);
        if (constant.m_kind != CompiledNode::Constant || !std::isfinite(constant.m_value))
            return false;
        factorValue = constant.m_value;
        if (n.m_kind == CompiledNode::Divide && !ExactReciprocal(constant.m_value, factorValue))
            return false;
        power = constantFirst ? n.m_b : n.m_a;
    } else if (!factor) {
        return false;
    }
    const CompiledNode& p = node(power);
    op = ProgramOp();
    op.m_high = factorValue;
    if (IsPlainX(p)) {
        if (power == index)
            return false; // x alone
        op.m_code = ProgramOp::TermX;
        return true;
    }
    if (p.m_kind != CompiledNode::Power || !IsPlainX(node(p.m_a)) || node(p.m_b).m_kind != CompiledNode::Constant)
        return false;
    // The power's fields as its own op has them.
    const double exponent = node(p.m_b).m_value;
    int whole = 0;
    if (exponent == 2.0) {
        op.m_code = ProgramOp::TermSquareX;
    } else if (exponent == 3.0) {
        op.m_code = ProgramOp::TermCubeX;
        op.m_function = RoundedPowerFunction(3);
    } else if (SmallIntegerExponent(exponent, whole)) {
        op.m_code = ProgramOp::TermPowerX;
        op.m_sub = static_cast<uint8_t>(whole + ProgramOp::kExponentBias);
        op.m_function = RoundedPowerFunction(whole);
    } else {
        return false;
    }
    op.m_value = exponent;
    op.m_a = p.m_pos;
    return true;
}

bool EntryCompiler::Contains(int index, CompiledNode::Kind kind) const
{
    const CompiledNode& n = m_out->m_nodes[static_cast<size_t>(index)];
    if (n.m_kind == kind)
        return true;
    for (int operand : {n.m_a, n.m_b, n.m_c})
        if (operand >= 0 && Contains(operand, kind))
            return true;
    for (int argument : m_out->ArgumentsOf(n))
        if (Contains(argument, kind))
            return true;
    return false;
}

bool EntryCompiler::EmitDeferringZero(int index)
{
    // 0 + a is a with a negative zero made positive. Along a chain of terms
    // the step can wait for the end: (0 + a) + b and (0 + a) - b equal
    // (a + b) + 0 and (a - b) + 0 for every a and b, so a sum of terms costs
    // one step at most, and none where its last term shows that the result
    // cannot be a negative zero.
    const CompiledNode& n = m_out->m_nodes[static_cast<size_t>(index)];
    if (n.m_kind == CompiledNode::Sum) {
        if (n.m_op == u'-' && IsPlainX(m_out->m_nodes[static_cast<size_t>(n.m_a)])) {
            EmitOp(Op(ProgramOp::ZeroMinusX), 1, 0);
            return false;
        }
        Emit(n.m_a);
        if (n.m_op == u'-') {
            EmitOp(Op(ProgramOp::ZeroMinus), 1, 1);
            return false;
        }
        return !NeverNegativeZero(n.m_a);
    }
    if (n.m_kind != CompiledNode::Add) {
        Emit(index);
        return false;
    }
    const bool subtract = n.m_op == u'-';
    const CompiledNode& right = m_out->m_nodes[static_cast<size_t>(n.m_b)];
    bool pending;
    if (right.m_kind == CompiledNode::Constant) {
        pending = EmitDeferringZero(n.m_a);
        ProgramOp op = Op(subtract ? ProgramOp::SubtractConstant : ProgramOp::AddConstant);
        op.m_value = right.m_value;
        EmitOp(op, 1, 1);
        // a + c is -0 only for c = -0, a - c only for c = +0; the complex
        // c has the imaginary part +0, which a difference can leave at -0.
        const double c = right.m_value;
        if (subtract ? (!m_complex && !(c == 0.0 && !std::signbit(c))) : !(c == 0.0 && std::signbit(c)))
            pending = false;
        return pending;
    }
    if (IsPlainX(right)) {
        pending = EmitDeferringZero(n.m_a);
        EmitOp(Op(subtract ? ProgramOp::SubtractX : ProgramOp::AddX), 1, 1);
        return pending;
    }
    if (ProgramOp term; TermOfX(n.m_b, true, term)) {
        pending = EmitDeferringZero(n.m_a);
        // The push's code, and the same op adding or subtracting: each
        // follows it in ProgramOp's codes.
        term.m_code = static_cast<ProgramOp::Code>(term.m_code + (subtract ? 2 : 1));
        EmitOp(term, 1, 1);
        return pending && (subtract || !NeverNegativeZero(n.m_b));
    }
    pending = EmitDeferringZero(n.m_a);
    Emit(n.m_b);
    EmitOp(Op(subtract ? ProgramOp::Subtract : ProgramOp::Add), 1, 2);
    return pending && (subtract || !NeverNegativeZero(n.m_b));
}

void EntryCompiler::EmitIgnoringZeroSign(int index)
{
    // Comparisons and conditions do not tell -0 from +0.
    (void)EmitDeferringZero(index);
}

int EntryCompiler::EmitOp(const ProgramOp& op, int pushed, int popped)
{
    std::vector<ProgramOp>& program = m_out->m_program;
    program.push_back(op);
    m_out->m_stackAt.push_back(m_stack);
    m_stack += pushed - popped;
    m_out->m_stackSize = std::max(m_out->m_stackSize, m_stack);
    return static_cast<int>(program.size()) - 1;
}

void EntryCompiler::Emit(int index)
{
    // Emitting adds no nodes to the form (a call's body nodes wait in
    // m_bodyNodes), so the reference stays valid.
    const CompiledNode& n = m_out->m_nodes[static_cast<size_t>(index)];
    switch (n.m_kind) {
    case CompiledNode::Constant: {
        ProgramOp op = Op(ProgramOp::Constant);
        op.m_value = n.m_value;
        EmitOp(op, 1, 0);
        return;
    }
    case CompiledNode::Variable: {
        ProgramOp op = Op(IsPlainX(n) ? ProgramOp::VariableX : ProgramOp::Variable);
        op.m_sub = static_cast<uint8_t>(n.m_row);
        EmitOp(op, 1, 0);
        return;
    }
    case CompiledNode::Negate:
        Emit(n.m_a);
        EmitOp(Op(ProgramOp::Negate), 1, 1);
        return;
    case CompiledNode::Sum:
        if (IsPlainX(m_out->m_nodes[static_cast<size_t>(n.m_a)])) {
            EmitOp(Op(n.m_op == u'-' ? ProgramOp::ZeroMinusX : ProgramOp::ZeroPlusX), 1, 0);
            return;
        }
        [[fallthrough]];
    case CompiledNode::Add:
        if (EmitDeferringZero(index))
            EmitOp(Op(ProgramOp::ZeroPlus), 1, 1);
        return;
    case CompiledNode::Multiply: {
        if (ProgramOp term; TermOfX(index, false, term)) {
            EmitOp(term, 1, 0);
            return;
        }
        // A constant operand is taken from the op itself (in its place:
        // the operands keep their order).
        const CompiledNode& left = m_out->m_nodes[static_cast<size_t>(n.m_a)];
        const CompiledNode& right = m_out->m_nodes[static_cast<size_t>(n.m_b)];
        if (right.m_kind == CompiledNode::Constant) {
            Emit(n.m_a);
            ProgramOp op = Op(ProgramOp::MultiplyConstant);
            op.m_value = right.m_value;
            EmitOp(op, 1, 1);
        } else if (IsPlainX(right)) {
            Emit(n.m_a);
            EmitOp(Op(ProgramOp::MultiplyX), 1, 1);
        } else if (left.m_kind == CompiledNode::Constant) {
            Emit(n.m_b);
            ProgramOp op = Op(ProgramOp::ConstantMultiply);
            op.m_value = left.m_value;
            EmitOp(op, 1, 1);
        } else {
            Emit(n.m_a);
            Emit(n.m_b);
            EmitOp(Op(ProgramOp::Multiply), 1, 2);
        }
        return;
    }
    case CompiledNode::Divide: {
        // A constant operand is taken from the op itself, as for products
        // (a constant divisor other than 0 cannot fail).
        if (ProgramOp term; TermOfX(index, false, term)) {
            EmitOp(term, 1, 0);
            return;
        }
        const CompiledNode& left = m_out->m_nodes[static_cast<size_t>(n.m_a)];
        const CompiledNode& right = m_out->m_nodes[static_cast<size_t>(n.m_b)];
        double reciprocal = 0.0;
        if (!m_complex && right.m_kind == CompiledNode::Constant && ExactReciprocal(right.m_value, reciprocal)) {
            // The same real quotient, without the division's wait.
            Emit(n.m_a);
            ProgramOp op = Op(ProgramOp::MultiplyConstant);
            op.m_value = reciprocal;
            EmitOp(op, 1, 1);
        } else if (right.m_kind == CompiledNode::Constant && right.m_value != 0.0) {
            Emit(n.m_a);
            ProgramOp op = Op(ProgramOp::DivideConstant);
            op.m_value = right.m_value;
            EmitOp(op, 1, 1);
        } else if (left.m_kind == CompiledNode::Constant) {
            Emit(n.m_b);
            ProgramOp op = Op(ProgramOp::ConstantDivide, n.m_pos);
            op.m_value = left.m_value;
            EmitOp(op, 1, 1);
        } else {
            EmitOperandsAndOp(n, ProgramOp::Divide);
        }
        return;
    }
    case CompiledNode::Compare: {
        EmitIgnoringZeroSign(n.m_a);
        EmitIgnoringZeroSign(n.m_b);
        ProgramOp op = Op(ProgramOp::Compare);
        op.m_sub = static_cast<uint8_t>(n.m_op);
        EmitOp(op, 1, 2);
        return;
    }
    case CompiledNode::Power: {
        const CompiledNode& exponent = m_out->m_nodes[static_cast<size_t>(n.m_b)];
        const bool square = exponent.m_kind == CompiledNode::Constant && exponent.m_value == 2.0;
        const bool cube = exponent.m_kind == CompiledNode::Constant && exponent.m_value == 3.0;
        if ((square || cube) && IsPlainX(m_out->m_nodes[static_cast<size_t>(n.m_a)])) {
            ProgramOp op = Op(square ? ProgramOp::SquareX : ProgramOp::CubeX, n.m_pos);
            op.m_value = exponent.m_value;
            if (cube)
                op.m_function = RoundedPowerFunction(3);
            EmitOp(op, 1, 0);
            return;
        }
        Emit(n.m_a);
        if (exponent.m_kind == CompiledNode::Constant) {
            ProgramOp op =
                Op(square ? ProgramOp::Square : (cube ? ProgramOp::Cube : ProgramOp::PowerConstant), n.m_pos);
            op.m_value = exponent.m_value;
            int whole = 0;
            if (op.m_code == ProgramOp::PowerConstant && SmallIntegerExponent(op.m_value, whole))
                op.m_sub = static_cast<uint8_t>(whole + ProgramOp::kExponentBias);
            if (cube || op.m_sub != 0)
                op.m_function = RoundedPowerFunction(cube ? 3 : whole);
            EmitOp(op, 1, 1);
            return;
        }
        Emit(n.m_b);
        EmitOp(Op(ProgramOp::Power, n.m_pos), 1, 2);
        return;
    }
    case CompiledNode::Parallel:
        EmitOperandsAndOp(n, ProgramOp::Parallel);
        return;
    case CompiledNode::Row: {
        if (n.m_a < 0 && (n.m_row == kRowE || n.m_row == kRowPI)) {
            ProgramOp op = Op(ProgramOp::Constant);
            op.m_value = n.m_row == kRowE ? 2.718281828459045 : 3.141592653589793;
            EmitOp(op, 1, 0);
            return;
        }
        // A real function that gives -0 what it gives +0 (value and
        // error) takes its argument with the sign of a zero left as it is.
        if (n.m_a >= 0 && !m_complex && EvenInZeroSign(n.m_row))
            EmitIgnoringZeroSign(n.m_a);
        else if (n.m_a >= 0)
            Emit(n.m_a);
        const LibraryCall call = n.m_a >= 0 ? LibraryCallOf(n.m_row, m_complex) : LibraryCall{};
        const bool root = call.function && (n.m_row == kRowSQRT || n.m_row == kRowSQT);
        ProgramOp op = Op(root ? ProgramOp::SquareRoot : (call.function ? ProgramOp::Call : ProgramOp::Row), n.m_pos,
                          n.m_pos2, n.m_a >= 0 ? 1 : 0);
        op.m_sub = static_cast<uint8_t>(n.m_row);
        op.m_function = call.function;
        op.m_value = call.low;
        op.m_high = call.high;
        EmitOp(op, 1, n.m_a >= 0 ? 1 : 0);
        return;
    }
    case CompiledNode::RowTwo: {
        Emit(n.m_a);
        Emit(n.m_b);
        ProgramOp op = Op(ProgramOp::RowTwo, n.m_pos, n.m_pos2);
        op.m_sub = static_cast<uint8_t>(n.m_row);
        EmitOp(op, 1, 2);
        return;
    }
    case CompiledNode::If: {
        // A comparison as the condition branches at once: its 1 or 0 is
        // real and positive exactly when the comparison holds.
        const CompiledNode& condition = m_out->m_nodes[static_cast<size_t>(n.m_a)];
        int branch;
        if (condition.m_kind == CompiledNode::Compare) {
            const CompiledNode& right = m_out->m_nodes[static_cast<size_t>(condition.m_b)];
            const bool constant = right.m_kind == CompiledNode::Constant;
            // x compared with a constant, the zero sign ignored: X or +X.
            const CompiledNode& left = m_out->m_nodes[static_cast<size_t>(condition.m_a)];
            const bool ofX = constant &&
                (IsPlainX(left) ||
                 (left.m_kind == CompiledNode::Sum && left.m_op != u'-' &&
                  IsPlainX(m_out->m_nodes[static_cast<size_t>(left.m_a)])));
            if (!ofX)
                EmitIgnoringZeroSign(condition.m_a);
            if (!constant)
                EmitIgnoringZeroSign(condition.m_b);
            ProgramOp op = Op(ofX            ? ProgramOp::IfCompareXConstant
                                  : constant ? ProgramOp::IfCompareConstant
                                             : ProgramOp::IfCompare,
                              n.m_pos, -1, n.m_op);
            op.m_sub = static_cast<uint8_t>(condition.m_op);
            op.m_value = right.m_value;
            branch = EmitOp(op, 0, ofX ? 0 : (constant ? 1 : 2));
        } else {
            EmitIgnoringZeroSign(n.m_a);
            branch = EmitOp(Op(ProgramOp::If, n.m_pos, -1, n.m_op), 0, 1);
        }
        const int before = m_stack;
        Emit(n.m_b);
        if (n.m_c >= 0) {
            const int jump = EmitOp(Op(ProgramOp::Jump), 0, 0);
            m_out->m_program[static_cast<size_t>(branch)].m_b = static_cast<int>(m_out->m_program.size());
            m_stack = before;
            Emit(n.m_c);
            m_out->m_program[static_cast<size_t>(jump)].m_a = static_cast<int>(m_out->m_program.size());
        }
        // Every op raises what it records at once; only an entry read for
        // a reference, a VAL or an integral may leave a record for the end
        // of the IF.
        if (Contains(index, CompiledNode::Label) || Contains(index, CompiledNode::Val) ||
            Contains(index, CompiledNode::Integrate))
            EmitOp(Op(ProgramOp::RaiseAt, n.m_pos2), 0, 0);
        return;
    }
    case CompiledNode::Restart:
        EmitOp(Op(ProgramOp::Restart), 1, 0);
        return;
    case CompiledNode::Val:
        Emit(n.m_a);
        EmitOp(Op(ProgramOp::Val, index), 1, 1);
        return;
    case CompiledNode::Cpa:
        EmitOperandsAndOp(n, ProgramOp::Cpa);
        return;
    case CompiledNode::Integrate: {
        Emit(n.m_a);
        ProgramOp op = Op(ProgramOp::Integrate, index);
        op.m_sub = static_cast<uint8_t>(n.m_row);
        m_integrands.emplace_back(EmitOp(op, 1, 1), index);
        return;
    }
    case CompiledNode::Label: {
        // The arguments are computed before the reference is followed; a
        // reference to the entry itself fails before its arguments are read.
        const bool withArguments = n.m_hasArgs && n.m_row != m_index;
        // By index: a call written out on the way adds to the list.
        const CompiledNode::Arguments arguments = n.m_args;
        if (withArguments)
            for (int k = 0; k < arguments.m_count; ++k)
                Emit(m_out->m_argumentNodes[static_cast<size_t>(arguments.m_first + k)]);
        const int count = withArguments ? arguments.m_count : 0;
        if (n.m_row != m_index && n.m_row != 0)
            m_out->m_callsEntries = true;
        if (count > 0 && n.m_row != m_index && n.m_row != 0 && EmitInlineCall(index, n, count))
            return;
        // A name that may be a parameter never has arguments.
        EmitOp(Op(n.m_name < 0 ? ProgramOp::Label : ProgramOp::Parameter, index, 0, count), 1, count);
        return;
    }
    }
}

bool EntryCompiler::EmitInlineCall(int index, const CompiledNode& n, int count)
{
    std::vector<std::u16string> names;
    const CompiledEntry* called = m_parser.InlinableCallee(n.m_row, m_keepText, m_complex, names);
    if (!called) {
        m_out->m_awaitsCallees = true; // the callee's form may be written out once built again
        return false;
    }
    if (called->m_inlineDepth >= CompiledEntry::kMaxInlineDepth ||
        m_out->m_inlineSites.size() + called->m_inlineSites.size() >= 256)
        return false;
    // The calls in the body are calls while the parameter texts stay these.
    for (const std::u16string& name : called->m_callNames)
        if (std::find(names.begin(), names.end(), name) != names.end())
            return false;
    // Each parameter is the argument of the first parameter text that is
    // its name, as the Parameter op finds it once the call gave the texts.
    const std::vector<ProgramOp>& body = called->m_program;
    std::vector<int> argument(body.size(), -1);
    for (size_t j = 0; j < body.size(); ++j) {
        if (body[j].m_code != ProgramOp::Parameter)
            continue;
        const std::u16string_view name = called->NameOf(called->m_nodes[static_cast<size_t>(body[j].m_a)]);
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end() || found - names.begin() >= count)
            return false; // a reference after all, or an argument missing (113)
        argument[j] = static_cast<int>(found - names.begin());
    }
    // Calls written out in the body are made from the called entry: the
    // cursor moves there for this call.
    const bool moving = !called->m_inlineSites.empty();
    const int site = AddInlineSite(n.m_row, m_index, called, called->m_build, std::move(names), count);
    ProgramOp call = Op(moving ? ProgramOp::InlineCallMoving : ProgramOp::InlineCall, index, n.m_pos2, count);
    call.m_sub = static_cast<uint8_t>(site);
    EmitOp(call, 0, 0);
    // The body: all ops but the End, jumps moved along, parameters read
    // from the arguments below the body's values, the calls in it with
    // their nodes and sites made this program's.
    std::vector<ProgramOp>& program = m_out->m_program;
    const int base = static_cast<int>(program.size());
    std::vector<int> innerSites(called->m_inlineSites.size(), -1);
    for (size_t j = 0; j + 1 < body.size(); ++j) {
        ProgramOp op = body[j];
        const int depth = called->m_stackAt[j];
        switch (op.m_code) {
        case ProgramOp::If:
        case ProgramOp::IfCompare:
        case ProgramOp::IfCompareConstant:
        case ProgramOp::IfCompareXConstant:
            if (op.m_b >= 0)
                op.m_b += base;
            break;
        case ProgramOp::Jump:
            op.m_a += base;
            break;
        case ProgramOp::Parameter:
            if (moving) {
                // The calls in the body may give the entry other arguments
                // (a call not written out after all may call it back): the
                // parameter is read from them, as in the entry's own form.
                op.m_a = AddNodeOf(*called, op.m_a, n);
                break;
            }
            op = Op(ProgramOp::ParameterAt, called->m_nodes[static_cast<size_t>(op.m_a)].m_pos, 0,
                    depth + count - 1 - argument[j]);
            break;
        case ProgramOp::InlineCall:
        case ProgramOp::InlineCallMoving:
        case ProgramOp::InlineReturn:
        case ProgramOp::InlineReturnMoving: {
            op.m_a = AddNodeOf(*called, op.m_a, n);
            int& moved = innerSites[op.m_sub];
            if (moved < 0) {
                const CompiledEntry::InlineSite& from = called->m_inlineSites[op.m_sub];
                const CompiledEntry::InlineTarget& target = called->m_inlineTargets[static_cast<size_t>(from.m_target)];
                moved = AddInlineSite(target.m_row, target.m_calling, target.m_form, target.m_build, target.m_names,
                                      target.m_count);
                m_out->m_inlineSites[static_cast<size_t>(moved)].m_return = base + from.m_return;
            }
            op.m_sub = static_cast<uint8_t>(moved);
            break;
        }
        default:
            break;
        }
        program.push_back(op);
        m_out->m_stackAt.push_back(m_stack + depth);
    }
    m_out->m_stackSize = std::max(m_out->m_stackSize, m_stack + called->m_stackSize);
    ++m_stack; // the call's value, above the arguments
    ProgramOp back = Op(moving ? ProgramOp::InlineReturnMoving : ProgramOp::InlineReturn, index, n.m_pos2, count);
    back.m_sub = static_cast<uint8_t>(site);
    m_out->m_inlineSites[static_cast<size_t>(site)].m_return = EmitOp(back, 0, count);
    m_out->m_inlineDepth = std::max(m_out->m_inlineDepth, called->m_inlineDepth + 1);
    // The levels the called entry opens count as this one's: where they
    // do not fit, this entry is not run compiled (a call would read the
    // called one).
    m_out->m_maxDepth = std::max(m_out->m_maxDepth, n.m_depth + called->m_maxDepth);
    m_out->m_maxFactorDepth = std::max(m_out->m_maxFactorDepth, n.m_factorDepth + called->m_maxFactorDepth);
    return true;
}

int EntryCompiler::AddNodeOf(const CompiledEntry& called, int node, const CompiledNode& call)
{
    // Its levels counted from this entry's. Kept aside while emitting (the
    // emitter holds references into the nodes), and placed behind them.
    const CompiledNode& source = called.m_nodes[static_cast<size_t>(node)];
    CompiledNode& copy = m_bodyNodes.emplace_back(source);
    // Its name and arguments into this form's lists.
    if (source.m_name >= 0) {
        copy.m_name = static_cast<int>(m_out->m_nodeNames.size());
        m_out->m_nodeNames.emplace_back(called.NameOf(source));
    }
    if (source.m_args.m_count > 0) {
        const std::span<const int> arguments = called.ArgumentsOf(source);
        copy.m_args.m_first = static_cast<int>(m_out->m_argumentNodes.size());
        m_out->m_argumentNodes.insert(m_out->m_argumentNodes.end(), arguments.begin(), arguments.end());
    }
    copy.m_depth += call.m_depth;
    copy.m_factorDepth += call.m_factorDepth;
    return static_cast<int>(m_out->m_nodes.size() + m_bodyNodes.size()) - 1;
}

int EntryCompiler::AddInlineSite(int row, int calling, const CompiledEntry* called, uint64_t build,
                                 std::vector<std::u16string> names, int count)
{
    // The calls of one entry from one entry with as many arguments share
    // what their checks find (whether the arguments fit the parameters is
    // checked with the target).
    std::vector<CompiledEntry::InlineTarget>& targets = m_out->m_inlineTargets;
    auto shared = std::find_if(targets.begin(), targets.end(), [&](const CompiledEntry::InlineTarget& t) {
        return t.m_row == row && t.m_calling == calling && t.m_form == called && t.m_build == build &&
            t.m_names == names && t.m_count == count;
    });
    CompiledEntry::InlineSite site;
    site.m_target = static_cast<int>(shared - targets.begin());
    if (shared == targets.end()) {
        CompiledEntry::InlineTarget& target = targets.emplace_back();
        target.m_form = called;
        target.m_build = build;
        target.m_row = row;
        target.m_calling = calling;
        target.m_names = std::move(names);
        target.m_count = count;
    }
    m_out->m_inlineSites.push_back(site);
    return static_cast<int>(m_out->m_inlineSites.size()) - 1;
}

void EntryCompiler::ReturnNodes()
{
    m_out->m_nodes.clear();
    m_out->m_nodes.swap(NodeBuffer());
}

void EntryCompiler::KeepNodes()
{
    std::vector<CompiledNode> kept(std::make_move_iterator(m_out->m_nodes.begin()),
                                   std::make_move_iterator(m_out->m_nodes.end()));
    ReturnNodes();
    m_out->m_nodes = std::move(kept);
}

int EntryCompiler::Add(const CompiledNode& node)
{
    m_out->m_nodes.push_back(node);
    return static_cast<int>(m_out->m_nodes.size()) - 1;
}

void EntryCompiler::Blanks()
{
    SkipBlanksAndComments(m_text, m_pos);
}

bool EntryCompiler::AtSeparator() const
{
    return m_parser.AtListSeparator(m_text, m_pos);
}

namespace {

CompiledNode Node(CompiledNode::Kind kind, int a = -1, int b = -1)
{
    CompiledNode node;
    node.m_kind = kind;
    node.m_a = a;
    node.m_b = b;
    return node;
}

} // namespace

int EntryCompiler::Expression()
{
    if (m_depth >= kMaxDepth)
        return GiveUp();
    m_out->m_maxDepth = std::max(m_out->m_maxDepth, m_depth);
    ++m_depth;
    int sum = -1;
    for (;;) {
        Blanks();
        char16_t sign = u'+';
        if (At() == u'+') {
            ++m_pos;
        } else if (At() == u'-') {
            ++m_pos;
            sign = u'-';
        }
        int term = PowerOperand();
        if (m_gaveUp)
            return -1;
        for (;;) {
            const char16_t op = At();
            if (op != u'*' && op != u'/' && op != u'\\')
                break;
            ++m_pos;
            const int operand = PowerOperand();
            if (m_gaveUp)
                return -1;
            CompiledNode node = Node(op == u'*' ? CompiledNode::Multiply : CompiledNode::Divide, term, operand);
            node.m_pos = m_pos;
            term = Add(node);
        }
        CompiledNode add = Node(sum < 0 ? CompiledNode::Sum : CompiledNode::Add, sum < 0 ? term : sum, term);
        add.m_op = sign;
        sum = Add(add);

        const char16_t c = At();
        if (c == u'+' || c == u'-')
            continue;
        const Comparison op = ReadComparison(m_text, m_pos);
        if (op != Comparison::None) {
            const int right = PowerOperand();
            if (m_gaveUp)
                return -1;
            CompiledNode node = Node(CompiledNode::Compare, sum, right);
            node.m_op = static_cast<int>(op);
            sum = Add(node);
        } else if (c != 0 && c != u')' && !AtSeparator()) {
            return GiveUp(); // 104: a syntax error the evaluator reports itself
        }
        const char16_t next = At();
        if (next == 0 || AtSeparator()) {
            --m_depth;
            return sum;
        }
        if (next == u')') {
            ++m_pos;
            --m_bracket;
            --m_depth;
            return sum;
        }
    }
}

int EntryCompiler::PowerOperand()
{
    if (m_factorDepth >= kMaxFactorDepth)
        return GiveUp();
    ++m_factorDepth;
    m_out->m_maxFactorDepth = std::max(m_out->m_maxFactorDepth, m_factorDepth);
    bool negative = false;
    for (int i = 0; i < 2; ++i) {
        Blanks();
        const char16_t c = At();
        if (c == u'-' || c == u'+')
            ++m_pos;
        if (c == u'-')
            negative = !negative;
    }
    int v = Power();
    if (m_gaveUp)
        return -1;
    if (negative)
        v = Add(Node(CompiledNode::Negate, v));
    --m_factorDepth;
    return v;
}

int EntryCompiler::Power()
{
    int a = Factor(false);
    if (m_gaveUp)
        return -1;
    for (;;) {
        const char16_t c = At();
        if (c == u'^') {
            ++m_pos;
            const int b = PowerOperand();
            if (m_gaveUp)
                return -1;
            CompiledNode node = Node(CompiledNode::Power, a, b);
            node.m_pos = m_pos;
            a = Add(node);
        } else if (c == u'|') {
            while (At() == u'|')
                ++m_pos;
            const int b = PowerOperand();
            if (m_gaveUp)
                return -1;
            CompiledNode node = Node(CompiledNode::Parallel, a, b);
            node.m_pos = m_pos;
            a = Add(node);
        } else {
            break;
        }
        Blanks();
    }
    return a;
}

int EntryCompiler::Factor(bool readSign)
{
    if (m_factorDepth >= kMaxFactorDepth)
        return GiveUp();
    ++m_factorDepth;
    m_out->m_maxFactorDepth = std::max(m_out->m_maxFactorDepth, m_factorDepth);
    bool negative = false;
    if (readSign) {
        Blanks();
        const char16_t c = At();
        if (c == u'-' || c == u'+')
            ++m_pos;
        negative = c == u'-';
    }
    Blanks();
    const char16_t c = At();
    const ZahlFormatObj& format = m_parser;
    int v = -1;
    if (c == u'=') {
        if (At(1) == 0)
            return GiveUp();
        const int row = At(1) & 0xFF;
        m_pos += 2;
        v = CallRow(row);
    } else if (IsAsciiLetter(c)) {
        const int start = m_pos;
        const int row = LookupFunctionName(m_pos, m_text);
        if (row == kNoFunction)
            return GiveUp();
        if (!m_keepText && !NameStaysText(m_text, start))
            return GiveUp(); // still to be rewritten
        v = CallRow(row);
    } else if (IsAsciiDigit(c) || c == u'-' ||
               (format.m_Format.m_DecimalSeparator.Length() && c == format.m_Format.m_DecimalSeparator.Buffer()[0])) {
        int error = 0;
        CompiledNode node;
        node.m_value = ScanFormulaNumber(format, m_text, m_pos, error);
        if (error != 0 || (!m_keepText && m_parser.m_literalCounter < 255))
            return GiveUp();
        v = Add(node);
    } else if (c == u'(') {
        ++m_pos;
        const int before = m_bracket;
        ++m_bracket;
        v = Expression();
        if (m_gaveUp || (m_bracket != before && !AtSeparator()))
            return GiveUp();
    } else if (c == u'#') {
        const int index = At(1) & 0xFF;
        if (At(1) == 0 || index == 0 || static_cast<size_t>(index) >= m_parser.m_literals.size())
            return GiveUp();
        CompiledNode node;
        node.m_value = m_parser.m_literals[static_cast<size_t>(index)];
        m_pos += 2;
        v = Add(node);
    } else if (c == u'%' || c == u'[') {
        v = Label();
    } else {
        return GiveUp();
    }
    if (m_gaveUp)
        return -1;
    const int core = v;
    if (negative)
        v = Add(Node(CompiledNode::Negate, v));
    Blanks();
    CompiledNode& last = m_out->m_nodes[static_cast<size_t>(core)];
    if (last.m_kind == CompiledNode::Row || last.m_kind == CompiledNode::RowTwo || last.m_kind == CompiledNode::If)
        last.m_pos2 = m_pos; // the factor's end, where a math error is raised
    --m_factorDepth;
    return v;
}

int EntryCompiler::CallRow(int row)
{
    if (row < 1 || row > kRowLastFunction)
        return GiveUp();
    switch (row) {
    case kRowS:
    case kRowDIFF:
    case kRowAVG:
        return Integral(row);
    default:
        break;
    }
    if (FunctionArgCount(row) == 0) {
        CompiledNode node;
        node.m_kind = CompiledNode::Row;
        node.m_row = row;
        switch (row) {
        case kRowX:
        case kRowF:
        case kRowT:
        case kRowW:
        case kRowY:
        case kRowHI:
            node.m_kind = CompiledNode::Variable;
            break;
        default:
            break;
        }
        node.m_pos = m_pos;
        return Add(node);
    }
    const bool hadParen = At() == u'(';
    const int inside = m_bracket + 1; // the count inside the call's brackets
    int a;
    if (hadParen) {
        ++m_pos;
        ++m_bracket;
        a = Expression();
    } else {
        a = Factor(true);
    }
    if (m_gaveUp)
        return -1;
    if (row == kRowIF) {
        if (!hadParen)
            return GiveUp();
        return IfCall(a);
    }
    if (row == kRowVAL) {
        CompiledNode node = Node(CompiledNode::Val, a);
        node.m_pos = m_pos;
        node.m_depth = m_depth;
        node.m_factorDepth = m_factorDepth;
        return Add(node);
    }
    if (row == kRowCPA) {
        // The evaluator reads further arguments while the call's brackets
        // are open and a list separator follows; always at least one.
        if (!hadParen)
            return GiveUp();
        int value = a;
        do {
            if (AtSeparator())
                m_pos += m_parser.ListSeparatorLength();
            const int b = Expression();
            if (m_gaveUp)
                return -1;
            CompiledNode node = Node(CompiledNode::Cpa, value, b);
            node.m_pos = m_pos;
            value = Add(node);
            Blanks();
        } while (m_bracket >= inside && AtSeparator());
        return value;
    }
    if (row == kRowXCF || row == kRowXLF || row == kRowCPX || row == kRowCDV || row == kRowMAX || row == kRowMIN) {
        // The frequency of XCF and XLF must follow a list separator.
        if (!hadParen || ((row == kRowXCF || row == kRowXLF) && !AtSeparator()))
            return GiveUp();
        if (AtSeparator())
            m_pos += m_parser.ListSeparatorLength();
        const int b = Expression();
        if (m_gaveUp)
            return -1;
        CompiledNode node = Node(CompiledNode::RowTwo, a, b);
        node.m_row = row;
        node.m_pos = m_pos;
        return Add(node);
    }
    CompiledNode node = Node(CompiledNode::Row, a);
    node.m_row = row;
    node.m_pos = m_pos;
    return Add(node);
}

int EntryCompiler::Integral(int row)
{
    // Only the bracketed forms S(a, f) and S(f); the integrand is read at
    // the levels of the first argument, as the evaluator reads it.
    if (At() != u'(')
        return GiveUp();
    const int bracketBefore = m_bracket;
    ++m_pos;
    ++m_bracket;
    CompiledNode node = Node(CompiledNode::Integrate, Expression());
    if (m_gaveUp)
        return -1;
    node.m_row = row;
    node.m_pos = m_pos;
    Blanks();
    node.m_hasArgs = AtSeparator();
    if (node.m_hasArgs)
        m_pos += m_parser.ListSeparatorLength();
    Blanks();
    node.m_pos2 = m_pos;
    if (node.m_hasArgs) {
        // The first point steps over the integrand, later ones read it:
        // both must go on at the same place.
        if (m_bracket != bracketBefore + 1)
            return GiveUp();
        int skipped = m_pos;
        GrammarSkipper skipper(m_parser);
        if (skipper.SkipToClose(m_text, skipped) != GrammarSkipper::End::Closed)
            return GiveUp();
        node.m_b = Expression();
        if (m_gaveUp || m_bracket != bracketBefore || m_pos != skipped)
            return GiveUp();
        node.m_op = m_pos;
    } else {
        // The argument is the integrand, read up to and over its ')'.
        if (m_bracket != bracketBefore)
            return GiveUp();
        node.m_b = node.m_a;
        node.m_op = node.m_pos;
    }
    return Add(node);
}

int EntryCompiler::IfCall(int condition)
{
    CompiledNode node = Node(CompiledNode::If, condition);
    node.m_pos = m_pos;
    if (!AtSeparator())
        return GiveUp();
    m_pos += m_parser.ListSeparatorLength();
    const int branchStart = m_pos;
    const int inside = m_bracket;
    const int depth = m_depth;
    const int factorDepth = m_factorDepth;

    // A branch the form cannot cover (text still to be rewritten, a syntax
    // error, ...) becomes a restart: taking it reads the entry from its
    // text. The other branch then says where reading goes on.
    const auto restart = [&] {
        m_depth = depth;
        m_factorDepth = factorDepth;
        m_out->m_restarts = true;
        return Add(Node(CompiledNode::Restart));
    };

    // The second argument, taken when the condition is positive; then the
    // third is stepped over as the evaluator steps over it.
    bool thenCovered = true;
    node.m_b = Expression();
    if (!m_gaveUp && m_bracket >= inside) {
        if (AtSeparator())
            m_pos += m_parser.ListSeparatorLength();
        GrammarSkipper skipper(m_parser);
        const GrammarSkipper::End end = skipper.SkipToClose(m_text, m_pos);
        if (end == GrammarSkipper::End::TooDeep)
            GiveUp();
        else if (end == GrammarSkipper::End::Closed)
            --m_bracket;
    }
    if (m_gaveUp) {
        m_gaveUp = false;
        thenCovered = false;
        node.m_b = restart();
    }
    const int thenPos = m_pos;
    const int thenBracket = m_bracket;

    // The third argument, after the second was stepped over.
    m_pos = branchStart;
    m_bracket = inside;
    GrammarSkipper skipper(m_parser);
    const GrammarSkipper::End end = skipper.SkipExpression(m_text, m_pos);
    if (end == GrammarSkipper::End::TooDeep)
        return GiveUp();
    if (end != GrammarSkipper::End::Separator) {
        if (!thenCovered)
            return GiveUp();
        node.m_c = -1; // no third argument: 102 where the skip ended
        node.m_op = m_pos;
    } else {
        m_pos += m_parser.ListSeparatorLength();
        bool elseCovered = true;
        node.m_c = Expression();
        if (m_gaveUp) {
            if (!thenCovered)
                return -1;
            m_gaveUp = false;
            elseCovered = false;
            node.m_c = restart();
        }
        // Both ways must go on at the same place for one form to serve.
        if (thenCovered && elseCovered && (m_pos != thenPos || m_bracket != thenBracket))
            return GiveUp();
        if (!thenCovered)
            return Add(node); // reading goes on where the third argument ends
    }
    m_pos = thenPos;
    m_bracket = thenBracket;
    return Add(node);
}

int EntryCompiler::Label()
{
    CompiledNode node;
    node.m_kind = CompiledNode::Label;
    const bool mayBeParameter = m_out->m_mayBeParameter;
    std::u16string_view name; // in the form's copy of the text
    int referred = 0;
    if (At() == u'%') {
        referred = At(1) & 0xFF;
        if (At(1) == 0 || referred == 0 || referred >= m_out->m_listCount)
            return GiveUp();
        m_pos += 2;
    } else {
        int close = m_pos;
        while (m_text[close] != 0 && m_text[close] != u']')
            ++close;
        if (mayBeParameter && m_text[close] == u']')
            name = std::u16string_view(m_text + m_pos, static_cast<size_t>(close - m_pos + 1));
        referred = m_parser.FindLabel(m_text, m_pos);
        m_parser.NoteLabelsReferredTo();
        if (referred != 0 && !m_keepText && referred < 256)
            return GiveUp(); // still to be rewritten
    }
    // A reference that can only fail where it is reached: to no entry, or
    // to the entry itself, where no parameter may bear the name. The
    // evaluator reports it as it reads the text, without the throw the
    // program would make.
    if (referred == 0 || referred == m_index) {
        if (name.empty())
            return GiveUp();
        m_out->m_readsParameters = true;
    }
    node.m_row = referred;
    node.m_pos = m_pos;
    // Arguments, read only when the name is no parameter; a parameter's
    // value ends the factor, so a '(' behind it reads differently.
    Blanks();
    if (At() == u'(') {
        if (referred == 0)
            return GiveUp();
        if (!name.empty()) {
            // A call, while no parameter bears the name (CallNamesAllow).
            m_out->m_callNames.emplace_back(name);
            name = {};
        }
        const int remembered = m_bracket;
        ++m_bracket;
        bool first = true;
        // The arguments' nodes go onto the parser's stack while they are
        // read (the calls inside them put theirs into the form's list
        // first), and into the form's list together once the call is read.
        std::vector<int>& pending = m_parser.m_compilerArguments;
        const size_t mark = pending.size();
        for (;;) {
            m_pos += first ? 1 : m_parser.ListSeparatorLength();
            first = false;
            pending.push_back(Expression());
            if (m_gaveUp) {
                pending.resize(mark);
                return -1;
            }
            Blanks();
            if (At() == 0 || m_bracket == remembered || !AtSeparator())
                break;
        }
        if (m_bracket != remembered) {
            pending.resize(mark);
            return GiveUp(); // unclosed: the evaluator reports it
        }
        std::vector<int>& list = m_out->m_argumentNodes;
        node.m_args.m_first = static_cast<int>(list.size());
        node.m_args.m_count = static_cast<int>(pending.size() - mark);
        list.insert(list.end(), pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
        pending.resize(mark);
        node.m_hasArgs = true;
    }
    if (!name.empty()) {
        node.m_name = static_cast<int>(m_out->m_nodeNames.size());
        m_out->m_nodeNames.emplace_back(name);
    }
    node.m_pos2 = m_pos;
    node.m_depth = m_depth;
    node.m_factorDepth = m_factorDepth;
    return Add(node);
}
