// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/CompiledEntry.h"

#include <utility>
#include <vector>

class CpxObj;
class ParserObj;

/// Builds the CompiledEntry of one entry's text by reading it exactly as
/// the evaluator's grammar does (the same positions, brackets and levels),
/// without evaluating or rewriting anything. Anything it does not cover, or
/// any text the grammar rejects, leaves the entry unusable: the evaluator
/// then reads it itself, so every failure shows as it always did.
class EntryCompiler {
public:
    /// complex: the program is for the complex evaluator. The parser gives
    /// the forms of called entries whose programs are written out into this
    /// one (ParserObj::InlinableCallee).
    EntryCompiler(ParserObj& parser, const CpxObj& entry, int index, bool keepText, bool complex);
    /// Fills out (which is cleared first); true when it is usable.
    bool Compile(CompiledEntry& out);

private:
    /// The nodes the thread's node buffer gets room for at its first build.
    static constexpr size_t kNodesAtOnce = 16;
    int Add(const CompiledNode& node);
    /// The thread's node buffer (read into while a text is read) given
    /// back, emptied; KeepNodes first leaves the form a copy of its nodes.
    void ReturnNodes();
    void KeepNodes();
    int Expression();
    int PowerOperand();
    int Power();
    int Factor(bool readSign);
    int CallRow(int row);
    int IfCall(int condition);
    int Integral(int row);
    int Label();
    void Blanks();
    // The flat program (CompiledEntry::m_program) of node and its operands.
    void Emit(int node);
    /// Emits node, leaving out its final 0 + (a negative zero made
    /// positive) where that can be; true when it is still to be taken.
    bool EmitDeferringZero(int node);
    /// Both operands of n, then the op code failing at n's position.
    void EmitOperandsAndOp(const CompiledNode& n, ProgramOp::Code code);
    void EmitIgnoringZeroSign(int node);
    bool NeverNegativeZero(int node) const;
    /// Whether node is a term of x that one Term op computes (m_terms):
    /// x, or a whole power of it, times a constant or divided by one whose
    /// reciprocal is exact, or such a power alone (factor 1 where factor
    /// is true); op is then that op, pushing the term.
    bool TermOfX(int node, bool factor, ProgramOp& op) const;
    bool Contains(int node, CompiledNode::Kind kind) const;
    int EmitOp(const ProgramOp& op, int pushed, int popped);
    /// The call of Label node n (its arguments emitted) with the called
    /// entry's program written out; false when that entry's form does not
    /// serve (nothing emitted then).
    bool EmitInlineCall(int node, const CompiledNode& n, int count);
    /// Node node of called's program made this program's, for the body of
    /// call written out here.
    int AddNodeOf(const CompiledEntry& called, int node, const CompiledNode& call);
    /// A site of this program calling row from calling with count
    /// arguments, the form written out being called in its build; its index.
    int AddInlineSite(int row, int calling, const CompiledEntry* called, uint64_t build,
                      std::vector<std::u16string> names, int count);
    bool AtSeparator() const;
    char16_t At(int offset = 0) const { return m_text[m_pos + offset]; }
    /// Where the text is not covered: m_gaveUp set, and every reading
    /// function returns -1 at once up to Compile (a throw cost more than
    /// the reading of a short text).
    int GiveUp()
    {
        m_gaveUp = true;
        return -1;
    }
    bool m_gaveUp = false;

    ParserObj& m_parser;
    const CpxObj& m_entry;
    int m_index;
    bool m_keepText;
    bool m_complex;
    const char16_t* m_text = u"";
    CompiledEntry* m_out = nullptr;
    int m_pos = 0;
    int m_bracket = 0;
    int m_depth = 0;
    int m_factorDepth = 0;
    int m_stack = 0; // values on the program's stack at the op being emitted
    /// Terms of x may be emitted as Term ops: a real program calling no
    /// entry, of an entry without parameters (so that no program writes
    /// it out into its own, whose quiet program would not take them).
    bool m_terms = false;
    // Integrate ops whose integrand is still to be emitted: op, node.
    std::vector<std::pair<int, int>> m_integrands;
    /// Nodes of the calls written out, placed behind the others once all
    /// is emitted (AddNodeOf).
    std::vector<CompiledNode> m_bodyNodes;
};
