// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// One node of a compiled entry text. Operands are indexes of other nodes
/// of the same CompiledEntry; positions are indexes into the entry's text
/// where the reading evaluator would stand when the node fails, so a failure
/// of the compiled form reports what the reading evaluator reports.
struct CompiledNode {
    enum Kind : uint8_t {
        Constant, ///< m_value
        Variable, ///< row m_row (X, F, T, W, Y, HI); sets flag 4
        Negate, ///< -a
        Sum, ///< the first term of an expression: 0 + a, or 0 - a when m_op is '-'
        Add, ///< a + b, or a - b when m_op is '-'
        Multiply, ///< a * b
        Divide, ///< a / b; fails with 103 at m_pos when b is 0
        Compare, ///< a compared with b (m_op: a Comparison), 1 or 0
        Power, ///< a ^ b; a math error is raised at m_pos
        Parallel, ///< a | b; fails with 101 at m_pos when a + b is 0
        Row, ///< table row m_row of a (when m_a >= 0): computed at m_pos, math error raised at m_pos2
        RowTwo, ///< CPX, CDV, MAX, MIN, XCF, XLF of a and b: computed at m_pos, math error raised at m_pos2
        If, ///< IF(a, b, c): condition checked at m_pos; c < 0: the third branch fails with 102 at m_op
        Label, ///< a reference to entry m_row (0: none), arguments m_args; see ParserBaseObj::RunLabel
        Restart, ///< a branch not covered: the entry is read from its text
        /// S, DIFF or AVG (m_row) of the start value a over the integrand b.
        /// m_pos: after the first argument (112 there); m_pos2: where the
        /// first reading of the integrand begins; m_op: where every reading
        /// ends; m_hasArgs: a start value was given (else a is the integrand).
        Integrate,
        Cpa, ///< one step of CPA: a | b (a the steps before); 101 at m_pos when a + b is 0
        /// VAL(a): m_pos after the argument, m_depth and m_factorDepth the
        /// levels open there (as for Label).
        Val,
    };
    /// A Label's argument nodes: m_count of them from m_first on in the
    /// form's list of them (CompiledEntry::ArgumentsOf).
    struct Arguments {
        int m_first = 0;
        int m_count = 0;
        size_t size() const { return static_cast<size_t>(m_count); }
    };

    // 64 bytes, with nothing on the heap: a text has a node for nearly
    // every other unit, and a build reads them into one buffer and keeps
    // a copy.
    Kind m_kind = Constant;
    bool m_hasArgs = false;
    int m_op = 0;
    int m_row = 0;
    int m_a = -1;
    int m_b = -1;
    int m_c = -1;
    int m_pos = 0;
    int m_pos2 = 0;
    // Label: the bracketed name when a parameter of the same name may stand
    // for it (an index into the form's names, CompiledEntry::NameOf; -1 for
    // none); the position after the name (106, 113 of a parameter), the
    // position after the arguments (113 of the call, the caller's position
    // while the referred entry is read) and the levels open at the reference.
    int m_name = -1;
    int m_depth = 0;
    int m_factorDepth = 0;
    Arguments m_args;
    double m_value = 0.0;
};
static_assert(sizeof(CompiledNode) <= 64);

/// One instruction of the flat program a CompiledEntry runs: operands are
/// taken from and results put on a value stack, in the order the reading
/// evaluator computes them. Positions are as in CompiledNode.
struct ProgramOp {
    enum Code : uint8_t {
        Constant, ///< push m_value
        Variable, ///< push row m_sub (X, F, T, W, Y, HI); sets flag 4
        Negate, ///< -a
        ZeroPlus, ///< 0 + a (a negative zero becomes a positive one)
        ZeroMinus, ///< 0 - a
        Add, ///< a + b
        Subtract, ///< a - b
        Multiply, ///< a * b
        AddConstant, ///< a + m_value
        SubtractConstant, ///< a - m_value
        MultiplyConstant, ///< a * m_value
        ConstantMultiply, ///< m_value * a
        Divide, ///< a / b; 103 at m_a when b is 0
        Compare, ///< a compared with b (m_sub: a Comparison), 1 or 0
        Power, ///< a ^ b; a math error is raised at m_a
        PowerConstant, ///< a ^ m_value; a math error is raised at m_a; m_sub: see kExponentBias, m_function
        Square, ///< a ^ 2 (as Power computes it, inline where no error can arise); errors at m_a
        Cube, ///< a ^ 3, as Square; m_function: as for PowerConstant
        Parallel, ///< a | b; 101 at m_a when a + b is 0
        /// Row m_sub of a through the math library (m_function) when a is
        /// real, else as Row; from m_value to m_high (where m_function
        /// raises no error flag) without looking at the flags.
        Call,
        Row, ///< table row m_sub of a (m_c: 1 with an argument): computed at m_a, math error raised at m_b
        RowTwo, ///< CPX, CDV, MAX, MIN, XCF, XLF of a and b: computed at m_a, math error raised at m_b
        If, ///< pops the condition, checked at m_a; not positive: jump to m_b, or 102 at m_c when m_b < 0
        Jump, ///< continue at m_a
        RaiseAt, ///< raise a recorded math error at m_a
        Label, ///< reference to entry node m_a of the tree (CompiledNode::Label), m_c arguments on the stack
        Restart, ///< text still to be rewritten: the whole entry is read again from its text
        VariableX, ///< push x (rows X, F, T); sets flag 4
        IfCompare, ///< If of the Compare (m_sub) of the two values on top, without putting it on the stack
        IfCompareConstant, ///< IfCompare of the value on top with m_value
        SquareX, ///< push x ^ 2 (VariableX, then Square)
        CubeX, ///< push x ^ 3 (VariableX, then Cube)
        AddX, ///< a + x (VariableX, then Add)
        SubtractX, ///< a - x
        MultiplyX, ///< a * x
        /// S, DIFF or AVG (m_sub) of the start value on top (CompiledNode
        /// m_a): the integrand is the program from op m_b to its End.
        Integrate,
        Cpa, ///< one step of CPA: a * b / (a + b); 101 at m_a when a + b is 0
        Val, ///< VAL of the value on top (CompiledNode m_a); see ParserBaseObj::RunVal
        Parameter, ///< Label node m_a whose name a parameter may be: its value when the running entry has it
        DivideConstant, ///< a / m_value (not 0)
        ConstantDivide, ///< m_value / a; 103 at m_a when a is 0
        /// Label node m_a, a call with m_c arguments of an entry whose
        /// program follows, written out up to the InlineReturn op of site
        /// m_sub (CompiledEntry::InlineSite): the arguments stay on the
        /// stack below its values; m_b the position after them. Where the
        /// site no longer fits, the call is made as a Label op's.
        InlineCall,
        /// The end of an InlineCall of node m_a (m_b, m_c, m_sub as there):
        /// the value on top is the call's, the arguments below it go.
        InlineReturn,
        /// A parameter of an entry written out by InlineCall: the argument
        /// m_c places below the top; m_a the position after its name.
        ParameterAt,
        /// InlineCall and InlineReturn of an entry whose written-out program
        /// holds calls written out itself: the cursor moves to the entry
        /// for the call and back, so that those calls are made from it.
        InlineCallMoving,
        InlineReturnMoving,
        /// Only in a quiet program (CompiledEntry::m_quiet): the value on
        /// top kept in record m_a of the parser, where the calls' effects
        /// are made from at the end.
        Record,
        /// Only in a quiet program: the end of a written-out call with m_c
        /// arguments below the value on top, which go; with m_a >= 0 they
        /// are kept in the records from m_a on, and the value behind them;
        /// with m_b > 0 the call is noted as made, of QuietCall m_b - 1.
        QuietReturn,
        /// Only in a quiet program that branches, where a call begins:
        /// where what the last call of InlineTarget m_a found no longer
        /// stands, the quiet run is declined.
        QuietHold,
        /// Only in a quiet program, in the body of a call: Variable without
        /// flag 4 for the entry run on (the called entry gets it at the end).
        QuietVariable,
        ZeroPlusX, ///< push 0 + x (VariableX, then ZeroPlus)
        ZeroMinusX, ///< push 0 - x (VariableX, then ZeroMinus)
        IfCompareXConstant, ///< IfCompareConstant of x (VariableX, then IfCompareConstant)
        /// Call of the real square root (m_a, m_b as there): computed in
        /// place where a is not negative (no error can arise then).
        SquareRoot,
        /// Only in a quiet program: AddConstant (m_value), then Record (m_a).
        AddConstantRecord,
        /// Only in a quiet program, where the body of a call with one
        /// argument reads it more than once: the argument on top kept in
        /// the run's argument register, where the body's later reads take
        /// it from; the reading stays on the stack as the body's first.
        KeepArgument,
        /// KeepArgument, the argument kept in record m_a as well (Record).
        RecordArgument,
        /// As KeepArgument, the argument taken off the stack (the body's
        /// first op reads something else).
        TakeArgument,
        /// Only in a quiet program: push the argument register (the
        /// ParameterAt of a body whose argument was kept), or push it and
        /// do with it what the op named does.
        Argument,
        SquareArgument, ///< push argument ^ 2 (Argument, then Square)
        CubeArgument, ///< push argument ^ 3 (Argument, then Cube)
        AddArgument, ///< a + argument
        SubtractArgument, ///< a - argument
        MultiplyArgument, ///< a * argument
        ZeroPlusArgument, ///< push 0 + argument
        ZeroMinusArgument, ///< push 0 - argument
        ConstantMultiplyArgument, ///< push m_value * argument
        IfCompareArgumentConstant, ///< IfCompareConstant of the argument
        /// Only in a quiet program: 0 + (a + b), 0 + (a - b) (Add or
        /// Subtract, then ZeroPlus).
        AddZeroPlus,
        SubtractZeroPlus,
        /// Only in a real program that refers to no entry: a term of x,
        /// the factor m_high times x (TermX), x ^ 2 (as SquareX), x ^ 3 (as
        /// CubeX) or x ^ m_value (as VariableX, then PowerConstant; m_sub,
        /// m_function as there), errors at m_a, pushed, or added to or
        /// subtracted from the value on top. (A real product is the same
        /// in either order, and a quotient by a power of two the product
        /// by its reciprocal: the factor may stand on either side of the
        /// power in the text, or divide it.)
        TermX,
        AddTermX,
        SubtractTermX,
        TermSquareX,
        AddTermSquareX,
        SubtractTermSquareX,
        TermCubeX,
        AddTermCubeX,
        SubtractTermCubeX,
        TermPowerX,
        AddTermPowerX,
        SubtractTermPowerX,
        /// Only in a quiet program: a + m_value * argument, a - m_value *
        /// argument (ConstantMultiplyArgument, then Add or Subtract), and
        /// each with the ZeroPlus after it (as AddZeroPlus).
        AddTermArgument,
        SubtractTermArgument,
        AddTermArgumentZeroPlus,
        SubtractTermArgumentZeroPlus,
        /// Only in a quiet program: ZeroPlusX, then KeepArgument or
        /// RecordArgument (m_a), where a call's argument is x.
        KeepZeroPlusX,
        RecordZeroPlusX,
        /// Only in a quiet point's program (CompiledEntry::m_pointProgram) of
        /// the real evaluator: VariableX or Argument, then Call of it.
        CallX,
        CallArgument,
        /// Only there: KeepZeroPlusX or RecordZeroPlusX, then the
        /// IfCompareConstant of the argument (m_sub, m_b, m_c and m_value
        /// as there; m_a the record), which takes it off again.
        KeepZeroPlusXIfCompare,
        RecordZeroPlusXIfCompare,
        End, ///< the last op of every program: its value is on top of the stack
    };
    /// Of a PowerConstant op whose exponent is a whole number that
    /// RoundedIntegerPower takes: m_sub is it plus kExponentBias (else 0).
    static constexpr int kExponentBias = 16;
    Code m_code = Constant;
    uint8_t m_sub = 0;
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    double m_value = 0.0;
    double m_high = 0.0; ///< of Call: see there; of the Term ops: the factor
    /// Of Call: the library function. Of PowerConstant with m_sub, Cube and
    /// the ops that take a Cube with them: the power where
    /// RoundedIntegerPower gives it, else NaN (RoundedPowerFunction).
    double (*m_function)(double) = nullptr;
};

/// The compiled form of one entry's text, for one keep-text mode: built from
/// the text as it stands, valid while the text, the length of the list and
/// the state of the literal table stay as they were. An entry whose text
/// holds anything the compiled form does not cover (text still to be
/// rewritten, a syntax error, a VAL beside another call or history) is
/// marked unusable and read by the evaluator as always.
struct CompiledEntry {
    bool m_built = false;
    /// Runs of it under way; a running form is never rebuilt (it stays
    /// right: its text holds nothing left to rewrite).
    int m_running = 0;
    /// ParserObj's count of evaluations begun and texts rewritten at the
    /// last check that the form still fits its text: while it stands no text
    /// can have changed.
    uint64_t m_checkedEpoch = 0;
    bool m_usable = false;
    /// Usable, and within the nesting limits when run as the evaluated entry.
    bool m_fitsOutermost = false;
    std::u16string m_text;
    /// The string m_text was last found equal to, and its version then
    /// (FastString::Version): while both stand the text needs no comparing.
    const void* m_textOwner = nullptr;
    uint64_t m_textVersion = 0;
    /// Whether the entry had a parameter text (a name in brackets may then
    /// be a parameter), and the version of that text when last checked.
    bool m_mayBeParameter = false;
    uint64_t m_paramVersion = 0;
    int m_listCount = 0;
    bool m_literalsFull = false;
    std::vector<CompiledNode> m_nodes;
    /// The nodes' argument lists and names, out of line (most nodes have
    /// neither).
    std::vector<int> m_argumentNodes;
    std::vector<std::u16string> m_nodeNames;
    std::span<const int> ArgumentsOf(const CompiledNode& node) const
    {
        return std::span<const int>(m_argumentNodes)
            .subspan(static_cast<size_t>(node.m_args.m_first), node.m_args.size());
    }
    std::u16string_view NameOf(const CompiledNode& node) const
    {
        return node.m_name < 0 ? std::u16string_view()
                               : std::u16string_view(m_nodeNames[static_cast<size_t>(node.m_name)]);
    }
    int m_root = -1;
    /// The nodes from m_root on as one flat program, and the most values
    /// it holds on its stack at once. Behind its End follow the integrands
    /// of S, DIFF and AVG, each a program of its own ending with End.
    std::vector<ProgramOp> m_program;
    int m_stackSize = 0;
    /// Where reading the whole text ends, and the open brackets then.
    int m_endPos = 0;
    int m_endBracket = 0;
    /// The brackets are closed there and the text ends.
    bool m_endsText = false;
    /// Deepest expression level and factor nesting the text opens, counted
    /// from 0 at the start of the text.
    int m_maxDepth = 0;
    int m_maxFactorDepth = 0;
    /// Some branch or a VAL restarts the reading.
    bool m_restarts = false;
    /// The program refers to another entry (with arguments or without).
    bool m_callsEntries = false;
    /// Usable, never restarts the reading and ends where its text ends with
    /// its brackets closed: run for a call, nothing of a reading can follow.
    bool m_runsThrough = false;

    /// The entry it was built for, and a number no other build of the
    /// parser carries (set by the parser).
    int m_index = 0;
    uint64_t m_build = 0;
    /// Values on the stack before each op of m_program.
    std::vector<int> m_stackAt;
    /// Runs through with arithmetic, its own parameters and calls written
    /// out only (no other entry, no history, no VAL): its program can be
    /// written out into a caller's (ProgramOp::InlineCall).
    bool m_inlinable = false;
    /// Keeps no history, reads no VAL and refers to no entry but by calls
    /// written out, though a branch may still restart the reading: a point
    /// may run it again at once (ParserBaseObj::FormToRunAgain). Cleared
    /// where such a run met a restart, until the form is built anew.
    bool m_runsAgain = false;
    /// Of the real evaluator's program: it does the same ops at every point
    /// and they show nothing but their values, so that a run may compute
    /// its points in batches (batchprogram::Run).
    bool m_runsInBatches = false;
    /// The names its program calls with arguments that a parameter of the
    /// running entry might bear (its text has parameters): with one that
    /// does, the text reads the parameter there, and the form serves not.
    std::vector<std::u16string> m_callNames;
    /// Its text reads a name that names no other entry, so that only a
    /// parameter of the running entry can give it a value: without a value
    /// for each of the entry's parameter texts the run may fail there, and
    /// as the evaluated entry's form it serves not (ParametersServe).
    bool m_readsParameters = false;
    /// A call with arguments is made as a Label op because the called
    /// entry's form could not be written out when this one was built (its
    /// text still to be rewritten, say): once a form built since can be
    /// (ParserObj::m_inlinableBuilds moved on from m_inlinableBuildsSeen,
    /// its value when this build began), this form is built again, so that
    /// the call is written out as a form built then would write it.
    bool m_awaitsCallees = false;
    uint64_t m_inlinableBuildsSeen = 0;
    /// How deep written-out calls nest in its program (0: none); a caller
    /// writes it out while that stays below kMaxInlineDepth.
    int m_inlineDepth = 0;
    static constexpr int kMaxInlineDepth = 3;
    /// What the calls written out by InlineCall of one entry share: the
    /// form written out (compared, never followed), its build and the
    /// parameter texts its parameters were found in.
    struct InlineTarget {
        const CompiledEntry* m_form = nullptr;
        uint64_t m_build = 0;
        int m_row = 0;
        int m_calling = 0; // the entry the calls are made from
        int m_count = 0; // the arguments each call gives
        std::vector<std::u16string> m_names;
        /// What the last call of the entry found, and the versions and
        /// places it depends on: while they stand the next call needs no
        /// checks (ParserBaseObj::InlineTargetHolds), and none at all in
        /// the evaluation that found them (m_heldEpoch).
        bool m_holds = false;
        uint64_t m_heldEpoch = 0;
        uint64_t m_layout = 0;
        CpxObj* m_target = nullptr;
        FunctionArrObj::Position m_targetAt;
        CpxObj* m_caller = nullptr;
        FunctionArrObj::Position m_callerAt;
        uint64_t m_textVersion = 0;
        uint64_t m_paramVersion = 0;
        ParamsObj* m_params = nullptr; // the target's (its last call gave it the arguments)
        std::vector<uint64_t> m_textVersions;
        bool m_literalsFull = false;
    };
    mutable std::vector<InlineTarget> m_inlineTargets;
    /// One InlineCall op: its entry's InlineTarget and its InlineReturn op.
    struct InlineSite {
        int m_target = 0;
        int m_return = 0;
    };
    std::vector<InlineSite> m_inlineSites;

    /// The program once more with its written-out calls made quietly,
    /// where nothing in it but those calls shows outside (no history, no
    /// reading of texts): the bodies run on the caller's values
    /// without touching the called entries, and what the calls leave
    /// behind (the last call's arguments, value and flags of each entry
    /// called, the steps) is made in one go at the end
    /// (ParserBaseObj::EndQuietCalls).
    /// A failure on the way shows nothing: the evaluation runs m_program
    /// instead, which fails as the calls made one by one fail. Null where
    /// it would not serve.
    std::unique_ptr<CompiledEntry> m_quiet;
    /// Evaluations to go before m_quiet is tried again after one failed
    /// (which costs a second run) or was declined.
    int m_quietPause = 0;
    /// Of a quiet program: the form it was made of (which holds the
    /// InlineTargets of its calls), the last call of each entry called
    /// (its InlineTarget, its argument count and the first of its records;
    /// the value follows them; whether its body reads a variable) and the
    /// calls it makes, each a step.
    const CompiledEntry* m_loud = nullptr;
    struct QuietCall {
        int m_target = 0;
        InlineTarget* m_held = nullptr; // m_loud's InlineTarget m_target
        int m_count = 0;
        int m_record = 0;
        /// The flags the call gives the called entry: FlagValueCurrent, and
        /// FlagDependsOnVariables where its body reads a variable.
        int m_gives = 0;
    };
    std::vector<QuietCall> m_quietCalls;
    int m_quietSteps = 0; // the most it makes where it branches
    /// It branches where that shows (outside the bodies of its calls, or in
    /// a body that reads a variable): which calls it makes, and which of
    /// them read one, shows as it runs (each checks its entry, and notes
    /// that it was made), and their records hold the last one made of each
    /// entry. A branch inside a body that reads none changes neither.
    bool m_quietBranches = false;
    /// It runs straight through and makes one call, of one argument (most
    /// quiet programs): that call's records are the first two.
    bool m_quietOneArgument = false;
    /// Of a quiet program that runs straight through: the program a point
    /// of Evaluate's quick way runs instead (the program loop's kQuiet
    /// instance, inside a caller's HeldFpuGuard or a guard of its own):
    /// m_program, where it serves in another order that
    /// gives the same value (a library call of the caller's own that is an
    /// operand of a real sum or product begun before the other operand, a
    /// call whose body makes a library call: a library call made after the
    /// other waits for it, still in flight, where it reads the control
    /// register), and with the ops only it runs joined in (CallX and the
    /// others). Where a run fails the point is made in full, in the order
    /// of the text; before anything can fail, both orders have given the
    /// caller flag 4 (their first ops read a variable), so nothing else of
    /// a failed run shows. Its calls and records are m_program's.
    std::vector<ProgramOp> m_pointProgram;
    static constexpr int kQuietRecords = 16;
};
