// SPDX-License-Identifier: GPL-3.0-or-later
// Evaluation through the compiled form of the entry texts (EntryCompiler):
// each node does what the reading evaluator does at that point of the text,
// in the same order, and fails with the same code, position and entry.
#include "eval/FpuGuard.h"
#include "eval/FunctionTable.h"
#include "eval/ParserBaseObj.h"

#include <numbers>

template <typename T>
bool ParserBaseObj<T>::FitsLevels(const CompiledEntry& compiled, int depth, int factorDepth) const
{
    return compiled.m_usable && depth + compiled.m_maxDepth < kMaxDepth &&
        factorDepth + compiled.m_maxFactorDepth <= kMaxFactorDepth;
}

template <typename T>
void ParserBaseObj<T>::RaiseMathErrorAt(int position)
{
    if (RecordedMathError() == MathError::None)
        return;
    m_pos = position;
    RaiseMathError();
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::EvaluateEntry(CpxObj& entry, int index, int depth, int factorDepth)
{
    const int savedDepth = m_depth;
    const int savedFactorDepth = m_factorDepth;
    const int savedBracket = m_bracket;
    m_depth = depth;
    m_factorDepth = factorDepth;
    m_entry = &entry;
    Value v;
    CompiledEntry* compiled = m_compile ? CompiledFor(index, entry, m_keepText) : nullptr;
    if (compiled && FitsLevels(*compiled, depth, factorDepth)) {
        v = RunEntry(*compiled, depth, factorDepth);
    } else {
        m_pos = 0;
        m_bracket = 0;
        v = ParseExpression();
    }
    if (m_bracket != 0 || Text()[m_pos] != 0)
        Fail(kEvalParenthesis);
    m_depth = savedDepth;
    m_factorDepth = savedFactorDepth;
    m_bracket = savedBracket;
    return v;
}

namespace {

// Marks a compiled entry as running, so that it is not rebuilt under its
// own feet by a reference back to it.
class Running {
public:
    explicit Running(CompiledEntry& compiled)
        : m_compiled(compiled)
    {
        ++m_compiled.m_running;
    }
    ~Running() { --m_compiled.m_running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    CompiledEntry& m_compiled;
};

} // namespace

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunEntry(CompiledEntry& compiled, int depth, int factorDepth)
{
    const Running running(compiled);
    const int runDepth = m_runDepth;
    const int runFactorDepth = m_runFactorDepth;
    m_runDepth = depth;
    m_runFactorDepth = factorDepth;
    const Value v = Run(compiled, compiled.m_root);
    m_runDepth = runDepth;
    m_runFactorDepth = runFactorDepth;
    m_pos = compiled.m_endPos;
    m_bracket = compiled.m_endBracket;
    return v;
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::Run(const CompiledEntry& compiled, int index)
{
    const CompiledNode& n = compiled.m_nodes[static_cast<size_t>(index)];
    switch (n.m_kind) {
    case CompiledNode::Constant:
        return Value(n.m_value);
    case CompiledNode::Variable:
        MarkCurrentDependsOnVariables();
        switch (n.m_row) {
        case kRowW:
            return Value(2.0 * std::numbers::pi * m_x);
        case kRowY:
            return m_y;
        case kRowHI:
            return Value(m_helper);
        default:
            return Value(m_x);
        }
    case CompiledNode::Negate:
        return -Run(compiled, n.m_a);
    case CompiledNode::Sum: {
        const Value a = Run(compiled, n.m_a);
        return n.m_op == u'-' ? Value{} - a : Value{} + a;
    }
    case CompiledNode::Add: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        return n.m_op == u'-' ? a - b : a + b;
    }
    case CompiledNode::Multiply: {
        const Value a = Run(compiled, n.m_a);
        return a * Run(compiled, n.m_b);
    }
    case CompiledNode::Divide: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        if (evaldetail::IsZeroValue(b)) {
            m_pos = n.m_pos;
            Fail(kEvalDivisionByZero);
        }
        return a / b;
    }
    case CompiledNode::Compare: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        return Compare(a, b, static_cast<Comparison>(n.m_op)) ? Value(1.0) : Value(0.0);
    }
    case CompiledNode::Power: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        const Value r = Pow(a, b);
        RaiseMathErrorAt(n.m_pos);
        return r;
    }
    case CompiledNode::Parallel: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        const Value sum = a + b;
        if (evaldetail::IsZeroValue(sum)) {
            m_pos = n.m_pos;
            Fail(kEvalOverflow);
        }
        return a * b / sum;
    }
    case CompiledNode::Row: {
        const Value a = n.m_a >= 0 ? Run(compiled, n.m_a) : Value{};
        m_pos = n.m_pos;
        const Value r = Compute(n.m_row, a, 0);
        RaiseMathErrorAt(n.m_pos2);
        return r;
    }
    case CompiledNode::RowTwo: {
        const Value a = Run(compiled, n.m_a);
        const Value b = Run(compiled, n.m_b);
        m_pos = n.m_pos;
        const Value r = CombineTwo(n.m_row, a, b);
        RaiseMathErrorAt(n.m_pos2);
        return r;
    }
    case CompiledNode::If: {
        const Value a = Run(compiled, n.m_a);
        double re;
        double im;
        SplitParts(a, re, im);
        if (im != 0.0) {
            m_pos = n.m_pos;
            Fail(kEvalValueInvalid);
        }
        Value r;
        if (re > 0.0) {
            r = Run(compiled, n.m_b);
        } else {
            if (n.m_c < 0) {
                m_pos = n.m_op;
                Fail(kEvalValueInvalid);
            }
            r = Run(compiled, n.m_c);
        }
        RaiseMathErrorAt(n.m_pos2);
        return r;
    }
    case CompiledNode::Label:
        return RunLabel(compiled, n);
    }
    Fail(kEvalUnknownFunction);
}

template <typename T>
typename ParserBaseObj<T>::Value ParserBaseObj<T>::RunLabel(const CompiledEntry& compiled, const CompiledNode& n)
{
    const int calling = CursorIndex();
    CpxObj& caller = m_functions->Current();
    m_pos = n.m_pos;
    if (!n.m_name.empty() && caller.m_params && !caller.m_params->m_texts.empty()) {
        const std::vector<RVPStr>& names = caller.m_params->m_texts;
        for (size_t i = 0; i < names.size(); ++i) {
            if (names[i].View() != n.m_name)
                continue;
            if (i >= caller.m_params->m_values.size())
                Fail(kEvalArgumentCount);
            return FromCpx(caller.m_params->m_values[i]);
        }
    }
    if (n.m_row == 0)
        Fail(kEvalUnknownLabel);
    if (n.m_row == calling)
        FailAt(kEvalRecursion, 0, calling);
    std::unique_ptr<ParamsObj> arguments;
    if (n.m_hasArgs) {
        arguments = std::make_unique<ParamsObj>();
        for (int arg : n.m_args)
            arguments->m_values.push_back(ToCpx(Run(compiled, arg)));
    }
    m_pos = n.m_pos2;
    m_functions->Goto(n.m_row);
    CpxObj& target = m_functions->Current();
    if (arguments) {
        target.m_flags &= ~CpxObj::FlagValueCurrent;
        const size_t count = arguments->m_values.size();
        target.m_params = std::move(arguments);
        const bool closed =
            SplitParameterList(target.m_paramText.Buffer() ? target.m_paramText.Buffer() : u"", target.m_params.get());
        if (closed && target.m_params->m_texts.size() != count)
            FailAt(kEvalArgumentCount, n.m_pos2, calling);
    }
    Value v;
    if (!m_inIntegration && (target.m_flags & CpxObj::FlagValueCurrent)) {
        v = FromCpx(target.m_value);
    } else {
        CountStep(calling);
        v = EvaluateEntry(target, n.m_row, m_runDepth + n.m_depth, m_runFactorDepth + n.m_factorDepth);
        m_pos = n.m_pos2;
        target.m_flags |= CpxObj::FlagValueCurrent;
        target.m_value = ToCpx(v);
    }
    return ReturnToCaller(target, caller, calling, v);
}

#define KV_INSTANTIATE(T)                                                                                              \
    template bool ParserBaseObj<T>::FitsLevels(const CompiledEntry&, int, int) const;                                  \
    template void ParserBaseObj<T>::RaiseMathErrorAt(int);                                                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::EvaluateEntry(CpxObj&, int, int, int);                          \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunEntry(CompiledEntry&, int, int);                             \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::Run(const CompiledEntry&, int);                                 \
    template ParserBaseObj<T>::Value ParserBaseObj<T>::RunLabel(const CompiledEntry&, const CompiledNode&);

KV_INSTANTIATE(double)
KV_INSTANTIATE(Cpx)
