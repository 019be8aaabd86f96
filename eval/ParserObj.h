// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/EvalCode.h"
#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/ParamsObj.h"
#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "eval/CompiledEntry.h"
#include "eval/GrammarSkipper.h"
#include "eval/MarkerObj.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

/// Whether the function name at start of text stays text where texts are
/// rewritten. Straight after '<' or '>' its '=' reference would make the
/// comparison read as "<=" or ">=". Behind a ')' (blanks between) it begins
/// an argument read after a call's brackets; a skipped branch steps over
/// that place as after a complete term, where the '=' would read as an
/// equality.
inline bool NameStaysText(const char16_t* text, int start)
{
    if (start > 0 && (text[start - 1] == u'<' || text[start - 1] == u'>'))
        return true;
    int before = start - 1;
    while (before >= 0 && text[before] == u' ')
        --before;
    return before >= 0 && text[before] == u')';
}

/// Whether two texts hold the same units. Every evaluation compares its
/// entry's text with the one its compiled form was built from, and calls
/// between entries compare parameter names: the units are compared eight
/// bytes at a time (the last, partial word overlapping the one before), with
/// neither a loop per unit nor the call of memcmp.
inline bool SameUnits(std::u16string_view a, std::u16string_view b)
{
    const size_t n = a.size();
    if (n != b.size())
        return false;
    const char* p = reinterpret_cast<const char*>(a.data());
    const char* q = reinterpret_cast<const char*>(b.data());
    const size_t bytes = n * sizeof(char16_t);
    const auto word = [](const char* at) {
        uint64_t w;
        std::memcpy(&w, at, sizeof w);
        return w;
    };
    if (bytes >= 8) {
        size_t i = 0;
        for (; bytes - i > 16; i += 16)
            if (((word(p + i) ^ word(q + i)) | (word(p + i + 8) ^ word(q + i + 8))) != 0)
                return false;
        // At most 16 bytes left: the word at i when more than 8, and the
        // last word, which reaches back over the bytes already compared.
        if (bytes - i > 8 && word(p + i) != word(q + i))
            return false;
        return word(p + bytes - 8) == word(q + bytes - 8);
    }
    if (bytes >= 4) {
        const auto half = [](const char* at) {
            uint32_t w;
            std::memcpy(&w, at, sizeof w);
            return w;
        };
        return ((half(p) ^ half(q)) | (half(p + bytes - 4) ^ half(q + bytes - 4))) == 0;
    }
    return n == 0 || a[0] == b[0];
}

/// On the reader's steps (and the other per-step functions of the
/// evaluator): they leave out UBSan's vptr check. With -fsanitize=vptr
/// every access to a member checks the dynamic type of the object again (a
/// hash of its vtable pointer and a cache lookup, in the fuzz build also a
/// traced compare), and nearly every step of the reading is such an access
/// (the text, the position, the depths, the flags): a quarter to a third
/// of what the evaluator's fuzz target spent. Within one evaluation the evaluator's
/// type cannot change; it is checked where each evaluation enters (the
/// public entry points keep their checks), and AddressSanitizer still
/// catches a use of a destroyed evaluator.
#define KV_NO_VPTR_RECHECK __attribute__((no_sanitize("vptr")))

/// ParserObj ("Parser": evaluator). Base of the real and the complex evaluator
/// (ParserBaseObj<double>, ParserBaseObj<Cpx>). It evaluates entries of a bound
/// function list by reading their expression texts directly, and rewrites the
/// texts in place (numbers, names and labels become two-unit references) so
/// repeated evaluation over many x values skips the scanning. As a
/// ZahlFormatObj it is also the number format its owner reads and writes
/// numbers with: the list separator separates arguments.
class ParserObj : public ZahlFormatObj, public MarkerObj {
public:
    /// FehlerRec ("Fehler": error). An evaluation failure: the code (EvalCode,
    /// kEvalNone for none), the position in the entry's text as it stood at the
    /// failure, the index of that entry in the list, and the x at which an
    /// integration failed. Also the exception object inside the evaluator; it
    /// never leaves an evaluation call.
    struct FehlerRec {
        FehlerRec() = default;
        FehlerRec(int code, int position, int function, bool hasLastX, double lastX)
            : m_code(code)
            , m_position(position)
            , m_function(function)
            , m_hasLastX(hasLastX)
            , m_lastX(lastX)
        {
        }
        int m_code = 0;
        int m_position = 0;
        int m_function = 0;
        bool m_hasLastX = false;
        double m_lastX = 0.0;
        /// Set with kEvalOverflow when the evaluation ran out of its step
        /// budget (ParserBaseObj::kStepBudget).
        bool m_stepLimit = false;
    };

    /// The message of an evaluation code (EvalCodeText).
    static const char16_t* ErrorText(int code) { return EvalCodeText(code); }
    /// The message of a failure: the code's text, or for a failure that ran
    /// out of the step budget a text that says so.
    static const char16_t* ErrorText(const FehlerRec& error);

    ParserObj();
    explicit ParserObj(const NumListFormat& format);
    /// With a format made for it: its separators are taken, not copied.
    explicit ParserObj(NumListFormat&& format);
    ~ParserObj() override = default;

    /// Evaluates the entry at the bound list's cursor. Never throws. False
    /// after a failure (the record holds it); after a success, whether the
    /// entry has flag 8 (a bracket problem at the end is still reported as 107
    /// with the value delivered). The caller passes a zeroed record.
    /// The bound list and the formats may be changed between evaluations,
    /// by any thread whose change is ordered before the next one begins,
    /// but not while one runs.
    virtual bool Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                          std::vector<bool>* used);
    /// Evaluates the entry at the cursor at xs[0], xs[1], ... in turn, as
    /// that many calls of Evaluate would (used given to the first only),
    /// results[i] the value at xs[i]. Stops after the first point that
    /// fails (the record holds the failure), and may stop earlier, where
    /// the next point would not take the quick way: the number of points
    /// evaluated, at least one of count > 0. The flag Evaluate returns is
    /// not given: a caller that needs it evaluates point by point.
    virtual int EvaluateRun(const double* xs, int count, Cpx* results, Cpx y, FehlerRec* error, double helper,
                            bool keepText, std::vector<bool>* used);
    /// EvaluateRun of the first keep points of xs that goes on past them,
    /// up to count points, only while the points after them show nothing
    /// but their values: each made the quick way by a program that keeps no
    /// history, rewrites no text and leaves the entries as that point alone
    /// leaves them (it calls the same entries at every point), so that
    /// making an earlier point once more puts the entries back where that
    /// point left them. None of the points past keep fails; the run ends
    /// before a point that would, or that would go another way. The number
    /// of points made (at least one of keep > 0). A caller that needs only
    /// the first keep points now makes the others ahead of their time.
    virtual int EvaluateRunAhead(const double* xs, int keep, int count, Cpx* results, Cpx y, FehlerRec* error,
                                 double helper, bool keepText, std::vector<bool>* used);
    /// EvaluateRun where each point has a y and a helper value of its own
    /// (ys[i], helpers[i]): sums and Fourier coefficients over the helper
    /// values, graphs made from another graph's points.
    virtual int EvaluateRunOf(const double* xs, const Cpx* ys, const double* helpers, int count, Cpx* results,
                              FehlerRec* error, bool keepText, std::vector<bool>* used);
    /// Evaluate with a local record; true when no error occurred.
    virtual bool EvaluateChecked(double x, Cpx y, Cpx* result);
    /// The real part of a temporary one-entry evaluation of text, 0.0 on failure.
    virtual double EvaluateText(const char16_t* text, double x);

    /// Binds a list (not owned): frees the literal table, clears flags 1, 2 and
    /// 4 of every entry and keeps the cursor. Texts rewritten under an earlier
    /// binding refer to the discarded table: bind only freshly collected texts.
    void SetFunctionList(FunctionArrObj* list);
    FunctionArrObj* GetFunctionList() const { return m_functions; }
    /// Clears flag 2 of every entry, so S, DIFF, AVG and D start a new run.
    void ResetHistory();

    /// At a '[' of text at pos: reads the name to ']' (or the end), steps over
    /// the ']' and returns the highest entry index (1 to n-1) whose label is
    /// the name or "[" name "]"; 0 when none. The cursor does not move.
    int FindLabel(const char16_t* text, int& pos) const;
    /// FindLabel of a name (brackets added when missing).
    int FindFunctionIndex(const char16_t* name) const;
    /// Splits a parenthesised parameter list ("(x, [y], 'z')") into parameter
    /// texts (plain names as "[x]"). By default the current entry's parameter
    /// text into its own ParamsObj. True when ')' closes the list. An unclosed
    /// bracketed or quoted name empties the texts (and drops the current
    /// entry's ParamsObj when that was the target).
    bool SplitParameterList(const char16_t* paramText = nullptr, ParamsObj* target = nullptr);

    /// Whether entries are evaluated through their compiled form (the
    /// default; built on
    /// first use, rebuilt whenever the text changed) instead of reading
    /// their texts. Both give the same values, codes, positions, flags and
    /// texts.
    void SetCompiled(bool on)
    {
        m_compile = on;
        m_quickForm = nullptr; // the quick way looks only at what moves between points
    }
    bool IsCompiled() const { return m_compile; }
    /// Whether the last compiled form built for entry index (in that
    /// keep-text mode) serves, i.e. its text did not need reading.
    bool HasCompiledForm(int index, bool keepText) const
    {
        const size_t slot = static_cast<size_t>(index) * 2 + (keepText ? 1 : 0);
        return index >= 0 && slot < m_compiled.size() && m_compiled[slot] && m_compiled[slot]->m_usable;
    }

    /// Whether text at pos begins with the list separator.
    bool AtListSeparator(const char16_t* text, int pos) const;
    int ListSeparatorLength() const { return static_cast<int>(m_Format.m_ListSeparator.Length()); }
    char16_t ListSeparatorChar() const;

protected:
    /// Turns this thread's recorded math-library error into a failure.
    void RaiseMathError();
    [[noreturn]] void Fail(int code) const;
    [[noreturn]] void FailAt(int code, int position, int function) const;
    /// Fail, or where the caller takes the failure as returned (soft) the
    /// same record noted in m_softFailure and m_softFailed set: every frame
    /// back to the evaluation's start then returns at once, leaving what a
    /// throw leaves. Most evaluations of mistyped texts fail in their own
    /// reading, where a throw cost more than the rest of the evaluation.
    void FailSoftly(int code, bool soft);
    void FailSoftlyAt(int code, int position, int function, bool soft);
    /// RaiseMathError, softly where soft.
    void RaiseMathErrorSoftly(bool soft);
    // Inline, always: the grammar reads the text through this at nearly
    // every step (instrumented builds would call it otherwise).
    [[gnu::always_inline]] KV_NO_VPTR_RECHECK const char16_t* Text() const
    {
        const char16_t* buffer = m_entry ? m_entry->m_expression.Buffer() : nullptr;
        return buffer ? buffer : u"";
    }
    KV_NO_VPTR_RECHECK int CursorIndex() const { return m_functions ? m_functions->Index() : 0; }
    /// Goto(row) of the bound list in one step, from where NoteListLayout
    /// found the entries (a call moves the cursor there and back, however
    /// far apart the entries are).
    void GotoEntry(int row)
    {
        if (row > 0 && static_cast<size_t>(row) < m_entriesAt.size() && m_listLayout == m_functions->Layout())
            m_functions->Restore(m_entriesAt[static_cast<size_t>(row)]);
        else
            m_functions->Goto(row);
    }
    /// Replaces text[start, end) of the current entry by marker and index unit.
    void Rewrite(int start, int end, char16_t marker, int index);
    /// GrammarSkipper's SkipToClose (toClose) or SkipExpression of the text
    /// being read, from m_pos. An IF's branch not taken is stepped over
    /// again at every point, and at every reading of an integrand: the last
    /// few skips are kept with the version of the text they stepped over and
    /// the number format they read it with, all a skip depends on.
    GrammarSkipper::End SkipInText(bool toClose);
    /// Gives target the arguments of a call (count values): clears its
    /// flag 1, makes them its parsed argument list and splits its parameter
    /// text into that list's parameter texts. True when the parameter list
    /// is closed and holds another number of parameters than there are
    /// arguments (113).
    bool GiveArguments(CpxObj& target, const Cpx* values, size_t count);
    /// GiveArguments without the values: the target's argument list sized
    /// to count, for the caller to fill (countDiffers: the 113 case).
    std::vector<Cpx>& ArgumentSlots(CpxObj& target, size_t count, bool& countDiffers);
    /// Sets flag 4 of entry and notes it in m_variableEntries.
    void MarkDependsOnVariables(CpxObj& entry)
    {
        if (!(entry.m_flags & CpxObj::FlagDependsOnVariables)) {
            entry.m_flags |= CpxObj::FlagDependsOnVariables;
            m_variableEntries.push_back(&entry);
        }
    }
    /// MarkDependsOnVariables of the entry being read, where an op reads a
    /// variable (the note out of the way of the ops once it is made).
    /// Inlined into every op that reads one: a call would cost more than
    /// the check.
    [[gnu::always_inline]] void MarkReadingVariable()
    {
        if (!(m_entry->m_flags & CpxObj::FlagDependsOnVariables))
            MarkDependsOnVariables(*m_entry);
    }

    /// A call written out into the running program (ProgramOp::InlineCall)
    /// leaves the cursor on the caller and gives its target the arguments
    /// and flag 1 only at its end. A failure inside it shows all of that
    /// first (ShowDeferredCall), so it leaves what a call made step by
    /// step leaves. target is null while no such call runs.
    struct DeferredCall {
        CpxObj* target = nullptr;
        FunctionArrObj::Position at;
        const void* arguments = nullptr; // the program's stack values
        size_t count = 0;
    };
    void ShowDeferredCall() const;
    /// The deferred call's arguments given to its target, as the call
    /// gives them.
    virtual void GiveDeferredArguments(CpxObj& target, const void* arguments, size_t count) const;

    FunctionArrObj* m_functions = nullptr;
    CpxObj* m_entry = nullptr; // entry whose text is being read
    /// SkipInText's skips, kept under the format as noted beside them.
    struct KeptSkip {
        uint64_t textVersion = 0;
        int from = -1; // none
        int to = 0;
        bool toClose = false;
        GrammarSkipper::End end = GrammarSkipper::End::TextEnd;
    };
    static constexpr int kKeptSkips = 4;
    KeptSkip m_keptSkips[kKeptSkips];
    int m_nextKeptSkip = 0;
    uint64_t m_skipsListSeparator = 0;
    uint64_t m_skipsDecimalSeparator = 0;
    int m_skipsLeadingZeroMode = -1;
    int m_skipsSuffixBlank = -1;
    mutable DeferredCall m_deferred;
    FehlerRec m_softFailure;
    bool m_softFailed = false;
    /// The literal table of rewritten texts: index 0 stays unused, and
    /// while no text of the binding was rewritten it is empty.
    std::vector<double> m_literals;
    static constexpr size_t kLiteralsAtOnce = 16;
    uint8_t m_literalCounter = 1;
    int m_pos = 0;
    RVPStr m_rewrite;
    /// The entries of the bound list that have flag 4 (set only through
    /// MarkDependsOnVariables), so an evaluation clears their flag 1 without
    /// walking the whole list.
    std::vector<CpxObj*> m_variableEntries;
    /// Where each entry of the bound list stands, by index (for GotoEntry).
    std::vector<FunctionArrObj::Position> m_entriesAt;
    /// The list's layout m_variableEntries and m_entriesAt were noted under
    /// (NoteListLayout): an entry deleted since may be among them, so an
    /// evaluation notes them anew when the layout moved.
    uint64_t m_listLayout = 0;
    void NoteListLayout();

    /// The compiled form of entry index for the current keep-text mode,
    /// built or rebuilt when its text, the list or the literal table moved
    /// on. Null when nothing is bound. complex: for the complex evaluator.
    /// Inline: every evaluation and every call between entries asks; the
    /// form checked already in this evaluation, or one whose text, list
    /// length and literal table stand as they were, is taken at once.
    CompiledEntry* CompiledFor(int index, const CpxObj& entry, bool keepText, bool complex)
    {
        const size_t slot = static_cast<size_t>(index) * 2 + (keepText ? 1 : 0);
        if (index >= 0 && slot < m_compiled.size()) {
            CompiledEntry* compiled = m_compiled[slot].get();
            if (compiled) {
                if (compiled->m_checkedEpoch == m_epoch || compiled->m_running > 0)
                    return compiled;
                // The same string in the same version holds the text the
                // form was last found to fit (BuildCompiled compares texts).
                if (compiled->m_textOwner == &entry.m_expression &&
                    compiled->m_textVersion == entry.m_expression.Version() &&
                    compiled->m_paramVersion == entry.ParamText().Version() && m_functions &&
                    compiled->m_listCount == m_functions->Count() &&
                    compiled->m_literalsFull == (m_literalCounter >= 255)) {
                    compiled->m_checkedEpoch = m_epoch;
                    return compiled;
                }
            }
        }
        return BuildCompiled(index, entry, keepText, complex);
    }
    /// CompiledFor at the start of an evaluation: no form runs then, and
    /// none was checked in this evaluation yet.
    CompiledEntry* CompiledForOutermost(int index, const CpxObj& entry, bool keepText, bool complex)
    {
        // Mostly the last evaluation's form: taken without the way through
        // the slots, which would begin every run with two loads more.
        const size_t slot = static_cast<size_t>(index) * 2 + (keepText ? 1 : 0);
        CompiledEntry* compiled = m_outermost;
        if (m_outermostSlot != slot)
            compiled = slot < m_compiled.size() ? m_compiled[slot].get() : nullptr;
        if (compiled && compiled->m_textOwner == &entry.m_expression && compiled->m_listCount == m_functions->Count() &&
            compiled->m_literalsFull == (m_literalCounter >= 255) && !CalleesMoved(*compiled, keepText) &&
            (StringsStoodSince(compiled->m_checkedEpoch) ||
             (compiled->m_textVersion == entry.m_expression.Version() &&
              compiled->m_paramVersion == entry.ParamText().Version()))) {
            compiled->m_checkedEpoch = m_epoch;
        } else {
            compiled = BuildCompiled(index, entry, keepText, complex);
        }
        m_outermost = compiled;
        m_outermostSlot = slot;
        return compiled;
    }
    /// The form CompiledForOutermost gave last, and its slot (a form stays
    /// where it is until the forms are dropped).
    CompiledEntry* m_outermost = nullptr;
    size_t m_outermostSlot = ~size_t{0};
    /// The form whose checks for running it again at once last held in
    /// full (ParserBaseObj::FormToRunAgain), for the entry at m_quickIndex
    /// in layout m_quickLayout and keep-text mode m_quickKeepText: while
    /// those and the string versions stand, the same checks hold again, as
    /// everything else they look at changes only where an evaluation does
    /// not take the quick way (which drops this first) or where the forms
    /// are dropped. Null: to be checked in full.
    CompiledEntry* m_quickForm = nullptr;
    CpxObj* m_quickEntry = nullptr;
    uint64_t m_quickLayout = 0;
    int m_quickIndex = 0;
    bool m_quickKeepText = false;
    /// The grammar reads texts with the list and decimal separators: forms
    /// built under others are dropped when an evaluation begins.
    void DropFormsOfOtherSeparators()
    {
        if (!SeparatorsStand())
            DropCompiledForms();
    }
    bool SeparatorsStand() const
    {
        return m_Format.m_ListSeparator.Version() == m_formsListSeparator &&
            m_Format.m_DecimalSeparator.Version() == m_formsDecimalSeparator;
    }
    void DropCompiledForms();
    /// A form that found an entry by its label (or none by it) holds while
    /// every label stands as it was then: a label renamed between
    /// evaluations, the list bound all along, gets all forms built again
    /// at the next evaluation. Noted by the compiler at each label it
    /// looks up; one compare per evaluation while no form looked one up.
    void NoteLabelsReferredTo()
    {
        if (!m_formsReferToLabels)
            NoteLabels();
    }
    void DropFormsOfOtherLabels()
    {
        if (!LabelsStand())
            DropCompiledForms();
    }
    bool LabelsStand() const { return !m_formsReferToLabels || LabelsAsNoted(); }
    /// Both at the start of an evaluation. While no string changed since
    /// they were last checked, only the list's layout is looked at.
    void DropFormsOfOtherNames()
    {
        if (!StringsStoodSince(m_namesCheckedEpoch)) [[unlikely]] {
            DropFormsOfOtherSeparators();
            DropFormsOfOtherLabels();
            m_namesCheckedEpoch = m_epoch;
        } else if (m_formsReferToLabels && m_functions->Layout() != m_labelsLayout) [[unlikely]] {
            DropCompiledForms();
        }
    }
    uint64_t m_namesCheckedEpoch = 0;
    void NoteLabels();
    bool LabelsAsNoted() const
    {
        // The entries stand where they stood while the layout does.
        if (!m_functions || m_functions->Layout() != m_labelsLayout)
            return false;
        bool same = true;
        for (const auto& [entry, version] : m_labelVersions)
            same &= entry->Label().Version() == version; // no branch per entry
        return same;
    }
    bool m_formsReferToLabels = false;
    uint64_t m_labelsLayout = 0;
    /// Each entry with its label's version (the entry, not the label: an
    /// entry without a label reads the shared empty text).
    std::vector<std::pair<const CpxObj*, uint64_t>> m_labelVersions;
    uint64_t m_formsListSeparator = 0; // the separators' versions the forms were built under
    uint64_t m_formsDecimalSeparator = 0;
    /// CompiledFor when the form is still to be made or built again.
    CompiledEntry* BuildCompiled(int index, const CpxObj& entry, bool keepText, bool complex);
    /// A form that makes a call as a Label op for want of a callee's form
    /// to write out, where a form that can be written out was built since
    /// (CompiledEntry::m_awaitsCallees): built again at the start of an
    /// evaluation of its entry and where a caller being built asks for it.
    bool CalleesMayBeWrittenOut(const CompiledEntry& compiled) const
    {
        return compiled.m_awaitsCallees && compiled.m_inlinableBuildsSeen != m_inlinableBuilds;
    }
    /// A form whose program writes out a form built again since (its
    /// entry's text edited, say): its calls of that entry would be made as
    /// Label ops' from then on, right but slow. Built again as
    /// CalleesMayBeWrittenOut has it, so that the calls are written out as
    /// a form built now writes them.
    bool WritesOutOlderForms(const CompiledEntry& compiled, bool keepText) const
    {
        for (const CompiledEntry::InlineTarget& target : compiled.m_inlineTargets) {
            const size_t slot = static_cast<size_t>(target.m_row) * 2 + (keepText ? 1 : 0);
            const CompiledEntry* now = slot < m_compiled.size() ? m_compiled[slot].get() : nullptr;
            if (now != target.m_form || now->m_build != target.m_build)
                return true;
        }
        return false;
    }
    /// Either: the form is to be built again for its callees' sake.
    bool CalleesMoved(const CompiledEntry& compiled, bool keepText) const
    {
        return CalleesMayBeWrittenOut(compiled) || WritesOutOlderForms(compiled, keepText);
    }
    uint64_t m_inlinableBuilds = 0; // forms built so far that can be written out (CompiledEntry::m_inlinable)
    /// For a caller being built: the form of entry index when its program
    /// can be written out into the caller's (CompiledEntry::m_inlinable),
    /// with the parameter texts a call gives it; null otherwise, and for
    /// callers built while another form is built.
    const CompiledEntry* InlinableCallee(int index, bool keepText, bool complex, std::vector<std::u16string>& names);
    uint64_t m_builds = 0; // forms built so far (CompiledEntry::m_build)
    std::vector<int> m_building; // the entries whose forms are being built, the outermost first
    /// The argument nodes of the calls being read by the builds under way
    /// (EntryCompiler::Label), each build's above the one it is inside.
    std::vector<int> m_compilerArguments;
    bool m_compile = true;
    /// Evaluations begun plus texts rewritten (inside an evaluation only the
    /// evaluator changes texts, and only by rewriting them).
    uint64_t m_epoch = 0;
    /// Where an evaluation begins: whether any string changed since the last
    /// one began (LastStringVersion). The list and the formats are not
    /// changed while an evaluation runs.
    void NoteStringChanges()
    {
        const uint64_t last = LastStringVersion();
        if (last != m_stringVersionSeen) [[unlikely]] {
            m_stringVersionSeen = last;
            m_stringsStandSince = m_epoch;
        }
    }
    /// Whether a check of string versions made in evaluation epoch (after
    /// it began) still holds where this evaluation begins: no string changed
    /// since. Asked only there, before the program runs: inside a run the
    /// evaluator may change strings (parameter lists split anew) before the
    /// next evaluation notes it.
    bool StringsStoodSince(uint64_t epoch) const { return epoch >= m_stringsStandSince; }
    uint64_t m_stringVersionSeen = ~uint64_t{0};
    uint64_t m_stringsStandSince = ~uint64_t{0};
    // Two slots per entry (texts rewritten, texts kept), each made on first
    // use; a form stays where it is while the list grows (a running form is
    // referred to).
    std::vector<std::unique_ptr<CompiledEntry>> m_compiled;

    /// The split of the last parameter text seen, so that a call does not
    /// split the same text again: text, parameter texts, closed.
    std::u16string m_splitText;
    std::vector<RVPStr> m_splitNames;
    bool m_splitClosed = false;
    bool m_splitValid = false;
    /// Renewed whenever the split above is made again or dropped: a check
    /// made against it holds while this stays.
    uint64_t m_splitGeneration = 0;

    friend class EntryCompiler;
};
