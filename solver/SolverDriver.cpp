// SPDX-License-Identifier: GPL-3.0-or-later
// The driver: a solve request run as preparation, elimination steps and the
// final solve, or one operation applied to both sides of every equation.
#include "solver/SolverObj.h"

#include "eval/OperandReader.h"

#include <utility>

namespace {

// The cast sets a limit: the piece appended must have a length that fits in 32 bits.
void Append(RVPStr& out, std::u16string_view text)
{
    out.Append(text.data(), static_cast<uint32_t>(text.size()));
}

// An entry holds an equation when its left side starts with a printable
// character.
bool HoldsEquation(const RVPStr& label)
{
    // An empty label, or one starting with a space or a control character, counts as no equation.
    return label.Length() > 0 && label.At(0) > u' ';
}

} // namespace

// Writes one "left=right" line per equation, each ended by CR LF, and adds to out without clearing
// it. Without an equation list, out stays as it is.
void SolverObj::AppendListing(RVPStr& out)
{
    if (!m_equations)
        return;
    bool first = true;
    for (const CpxObj& entry : *m_equations) {
        if (first) {
            first = false; // the placeholder
            continue;
        }
        if (!HoldsEquation(entry.Label()))
            continue;
        Append(out, entry.Label().View());
        Append(out, u"=");
        Append(out, entry.m_expression.View());
        Append(out, u"\r\n");
    }
}

// Clears just the result bit, so the other flags of an entry survive. EliminationStep and
// SolveForSearchedLabel set the bit again on the entries they solve.
void SolverObj::ClearResultMarks()
{
    if (!m_equations)
        return;
    for (CpxObj& entry : *m_equations)
        entry.m_flags &= ~kResultMark;
}

// Splits text at the list separator and inserts each item in bracketed form: with a comma as
// separator, "a,[b]" gives [a] and [b]. Items are not trimmed, and two separators in a row yield
// the item "[]". The set is added to, not cleared.
void SolverObj::ParseLabelList(RVPStrSet& set, std::u16string_view text)
{
    // The view separator points into separatorText, so this string has to live as long as the
    // loop.
    const RVPStr separatorText(m_format.ListSeparator());
    const std::u16string_view separator = separatorText.View();
    size_t pos = 0;
    while (pos < text.size() && !Failed()) {
        size_t end = separator.empty() ? text.size() : text.find(separator, pos);
        if (end == std::u16string_view::npos)
            end = text.size();
        // A closing bracket also ends an item, so labels may follow each other without a
        // separator: in "[a][b]" the first bracket closes at 2, end becomes 3, and the next round
        // starts at "[b]".
        const size_t close = text.find(u']', pos);
        if (close != std::u16string_view::npos && close + 1 < end)
            end = close + 1;
        std::u16string item(text.substr(pos, end - pos));
        if (item.empty() || item[0] != u'[')
            item = u"[" + item + u"]";
        set.insert(RVPStr(item.c_str()));
        pos = end;
        // The separator is skipped only if it is really there, as an item ended by its bracket may
        // have none behind it. When an item is empty, this skip is what moves pos on and lets the
        // loop end.
        if (!separator.empty() && text.substr(pos, separator.size()) == separator)
            pos += separator.size();
    }
}

// Brings the solver to its starting state: results and errors of an earlier run are dropped,
// entries without an equation are removed, and the label sets are rebuilt. It has to run before
// the first EliminationStep, which relies on m_currentIndex, m_finished and m_searchedLabel as set
// here.
void SolverObj::PrepareSolver()
{
    m_conditions = RVPStr();
    ResetTraceClock();
    ClearError();
    m_solved = false;
    m_finished = false;
    m_stepResult = true;
    m_knownLabels.clear();
    m_keepTogetherLabels.clear();
    m_currentIndex = 1;
    if (m_equations) {
        int i = 1;
        while (i < m_equations->Count() && !Failed()) {
            m_equations->Goto(i);
            CpxObj& entry = m_equations->Current();
            if (!HoldsEquation(entry.Label())) {
                // The index stays put after a deletion, because the following entry moves up to
                // position i.
                m_equations->DeleteCurrent();
                continue;
            }
            if (entry.ParamText().Length() > 0) {
                // A left side the line reader split into name and parameters.
                entry.EditLabel().Append(entry.ParamText().Buffer(), entry.ParamText().Length());
                // The parameters are now part of the label; left in place, they would be appended
                // a second time by the next preparation.
                entry.SetParamText(RVPStr());
            }
            ++i;
        }
    }
    ClearResultMarks();
    m_helperCounter = 0;
    if (m_singleStep)
        AppendListing(m_resultText);
    m_searchedLabel = BracketedSearchedLabel();
    // A known label is one that elimination must not isolate. The searched label belongs to them
    // so that it remains in the equations until the final solve, and the keep list adds the user's
    // own.
    if (m_searchedLabel.Length() > 0)
        m_knownLabels.insert(m_searchedLabel);
    ParseLabelList(m_knownLabels, m_keepList.View());
    ParseLabelList(m_keepTogetherLabels, m_keepTogetherList.View());
    m_currentIndex = 1;
}

// Performs one step: isolates a label in the first equation that allows it, substitutes it into
// all the others and drops the solved equation. When no equation is left to try, or after an
// error, the call closes the run, with SolveForSearchedLabel if there was no error. That call
// still returns true; the one after it returns false, so a caller can loop until false.
bool SolverObj::EliminationStep()
{
    m_stepResult = false;
    m_resultText = RVPStr();
    // The count includes the placeholder at 0, so equations have the indices 1 to count - 1.
    // Without a list it is 0, which leads straight to the closing branch.
    const int count = m_equations ? m_equations->Count() : 0;
    if (m_currentIndex >= count || m_finished || Failed()) {
        if (m_finished)
            return false;
        if (!Failed())
            SolveForSearchedLabel();
        m_solved = !Failed();
        m_finished = true;
        m_stepResult = true;
        return true;
    }
    if (m_trace)
        *m_trace = RVPStr();

    RVPStr x;
    RVPStr left;
    RVPStr right;
    // The length test keeps an empty left side from matching an empty searched label.
    const auto isSearched = [this](const RVPStr& label) { return label.Length() > 0 && label == m_searchedLabel; };
    const int start = m_currentIndex;
    // The first equation passed over because its isolation would divide by
    // a factor holding an unsolved label.
    int firstDeferred = 0;
    // First without dividing by such a factor, then, when no equation allows
    // that, as it comes.
    for (const bool avoid : {true, false}) {
        m_avoidLabelDivisors = avoid;
        m_currentIndex = start;
        do {
            x = m_searchedLabel;
            m_equations->Goto(m_currentIndex);
            if (!CheckBrackets(*m_equations)) {
                SetError(kSolverParenthesis);
                break;
            }
            CpxObj& entry = m_equations->Current();
            if (entry.m_expression.Length() == 0) {
                x = RVPStr();
            } else {
                left = entry.Label();
                right = entry.m_expression;
                if (!HoldsEquation(left)) {
                    x = RVPStr();
                } else {
                    // Set just for this one call, in the second pass, and only if no other
                    // equation mentions the searched label.
                    m_keepZeroOfSearched = !avoid && !OthersHoldSearchedLabel(m_currentIndex);
                    SolveForLabel(left, right, x, true, m_extractConstants, false);
                    m_keepZeroOfSearched = false;
                }
                if (avoid && x.Length() == 0 && m_avoidedLabelDivisor && firstDeferred == 0)
                    firstDeferred = m_currentIndex;
                // Reset after each equation, so that a divisor avoided here is not charged to the
                // next one.
                m_avoidedLabelDivisor = false;
                if (x.Length() > 0)
                    m_equations->Current().m_flags |= kResultMark;
            }
            // Advances past the solved equation too, which is why it is found at m_currentIndex -
            // 1 below.
            ++m_currentIndex;
        } while (m_currentIndex < m_equations->Count() && x.Length() == 0 && !isSearched(left) && !Failed());
        if (x.Length() > 0 || isSearched(left) || Failed())
            break;
        // The second pass takes equations as they come, so nothing is to be reordered after it.
        firstDeferred = 0;
    }
    m_avoidLabelDivisors = false;
    if (!Failed() && firstDeferred > 0 && m_currentIndex - 1 > firstDeferred) {
        // The equations passed over wait behind the one solved, which takes
        // the place of the first of them, so the next step tries them again.
        for (int i = m_currentIndex - 1; i > firstDeferred; --i) {
            // Neighbour swaps carry the solved entry forward and keep the order of the rest: with
            // 1 deferred and 3 solved, the order 1, 2, 3 becomes 3, 1, 2 and m_currentIndex
            // becomes 2. Whole entries are exchanged, so the result mark travels along.
            m_equations->Goto(i);
            CpxObj& later = m_equations->Current();
            m_equations->Goto(i - 1);
            std::swap(later, m_equations->Current());
        }
        m_currentIndex = firstDeferred + 1;
    }

    bool substituted = false;
    if (!Failed()) {
        const int solvedIndex = m_currentIndex - 1;
        if (x.Length() > 0 && !isSearched(left)) {
            for (int i = 1; i < m_equations->Count() && !Failed(); ++i) {
                if (i == solvedIndex)
                    continue;
                m_equations->Goto(i);
                RVPStr l2 = m_equations->Current().Label();
                RVPStr e2 = m_equations->Current().m_expression;
                if (!HoldsEquation(l2))
                    continue;
                // The call stands left of the || on purpose: the other way round, the first
                // success would short-circuit it and the remaining equations would keep the label.
                substituted = SubstituteLabel(left, right, l2, e2, m_extractConstants) || substituted;
                if (Failed())
                    break;
                m_equations->Goto(i);
                m_equations->Current().SetLabel(l2);
                m_equations->Current().m_expression = e2;
            }
            m_knownLabels.insert(left);
        } else if (isSearched(left)) {
            m_equations->Goto(solvedIndex);
            m_equations->Current().SetLabel(left);
            m_equations->Current().m_expression = right;
            // With the searched label isolated, no elimination is needed any more; this index
            // makes the next call go to the final solve.
            m_currentIndex = m_equations->Count();
        }
        if (substituted && !isSearched(left)) {
            // The solved equation now lives on in the others.
            m_equations->Goto(solvedIndex);
            m_equations->DeleteCurrent();
            // The entries behind the deleted one moved up by one: solved at 2, the index was 3,
            // and the next equation to try is now at 2.
            if (m_currentIndex > 0)
                --m_currentIndex;
        } else if (x.Length() > 0) {
            // No other equation held the label, so the solved equation is kept in the list in its
            // isolated form.
            m_equations->Goto(solvedIndex);
            m_equations->Current().SetLabel(left);
            m_equations->Current().m_expression = right;
        }
    }
    SortLines(m_conditions);
    if (m_protocol)
        SortLines(*m_protocol);

    // Without single steps the text names just the isolated label; with them it shows the whole
    // list, after a substitution or an error.
    if (!m_singleStep) {
        if (x.Length() > 0) {
            Append(m_resultText, left.View());
            Append(m_resultText, u"\r\n");
        }
    } else if ((substituted && x.Length() > 0) || Failed()) {
        Append(m_resultText, x.View());
        Append(m_resultText, Failed() ? u" !\r\n" : u" :\r\n");
        AppendListing(m_resultText);
    }
    m_stepResult = true;
    return true;
}

// Searches the text of both sides of every equation but the one at index. The brackets make it a
// match of whole names: [a] is not found in [ab]. The list must exist; EliminationStep calls this
// only after checking its count.
bool SolverObj::OthersHoldSearchedLabel(int index) const
{
    const RVPStr label = BracketedSearchedLabel();
    int i = -1; // entry 0 is the list's placeholder
    for (const CpxObj& entry : *m_equations) {
        if (++i == 0 || i == index || !HoldsEquation(entry.Label()))
            continue;
        if (entry.Label().View().find(label.View()) != std::u16string_view::npos ||
            entry.m_expression.View().find(label.View()) != std::u16string_view::npos)
            return true;
    }
    return false;
}

// Solves each remaining equation for the searched label and writes the listing. One non-circular
// solution is enough for success; with none, kSolverNotSolved is set, also when there is no list.
void SolverObj::SolveForSearchedLabel()
{
    AddTraceTag(u" EUF");
    bool found = false;
    m_finalSolve = true;
    for (int i = 1; m_equations && i < m_equations->Count() && !Failed(); ++i) {
        // The final solve may isolate any label, the eliminated ones too.
        m_knownLabels.clear();
        m_equations->Goto(i);
        if (m_equations->Current().m_expression.Length() == 0)
            continue;
        RVPStr left = m_equations->Current().Label();
        RVPStr right = m_equations->Current().m_expression;
        RVPStr x = m_searchedLabel;
        SolveForLabel(left, right, x, false, m_extractConstants, false);
        m_equations->Goto(i);
        CpxObj& entry = m_equations->Current();
        // A solution that still holds the searched label (x = 1/SIN(x), the
        // label seen inside a function or a power as a constant) is an
        // equation, not a result.
        const bool circular = left.Length() > 0 && left == m_searchedLabel &&
            right.View().find(m_searchedLabel.View()) != std::u16string_view::npos;
        if (x.Length() > 0 && x == m_searchedLabel && !circular)
            entry.m_flags |= kResultMark;
        found = found || (left.Length() > 0 && left == m_searchedLabel && !circular);
        // Only a left side that starts with a bracketed label is stored; otherwise the entry keeps
        // its former text. A circular solution is stored as well, but without the result mark.
        if (left.Length() > 0 && left.At(0) == u'[') {
            entry.SetLabel(left);
            entry.m_expression = right;
        }
    }
    m_finalSolve = false;
    // Comes after the last solve, since it rewrites the numbers for display.
    MakeListReadable();
    SortLines(m_conditions);
    if (m_protocol)
        SortLines(*m_protocol);
    if (!Failed() && !found)
        SetError(kSolverNotSolved);
    Append(m_resultText, u"-> ");
    Append(m_resultText, m_searchedLabel.View());
    Append(m_resultText, Failed() ? u" !\r\n" : u" :\r\n");
    AppendListing(m_resultText);
}

// For '=' the operand is the label to solve each equation for; '*' and '/' multiply or divide both
// sides by it, and any other operator appends it with its sign. It starts with PrepareSolver, so
// conditions, marks and errors of an earlier run are gone.
bool SolverObj::ApplyToBothSides(std::u16string_view operand, char16_t op)
{
    PrepareSolver();
    if (!m_equations)
        return !Failed();
    // Every equation is read below: an unbalanced one stops the operation
    // before any is changed.
    for (int i = 1; i < m_equations->Count() && !Failed(); ++i) {
        m_equations->Goto(i);
        if (!CheckBrackets(*m_equations))
            SetError(kSolverParenthesis);
    }
    for (int i = 1; i < m_equations->Count() && !Failed(); ++i) {
        m_equations->Goto(i);
        RVPStr left = m_equations->Current().Label();
        RVPStr right = m_equations->Current().m_expression;
        if (!HoldsEquation(left))
            continue;
        if (op == u'=') {
            RVPStr x(std::u16string(operand).c_str());
            SolveForLabel(left, right, x, false, false, false);
        } else {
            if (right.Length() == 0)
                continue;
            std::u16string l(left.View());
            std::u16string r(right.View());
            std::u16string o(operand);
            TokeniseSides(l, r, true);
            TextToTokens(o, false);
            SimplifyProducts(l);
            SimplifyProducts(r);
            // Works on both sides at once, so it has to come before the loop that treats each side
            // by itself.
            ClearFractions(l, r);
            if (Failed())
                return false;
            for (std::u16string* side : {&l, &r}) {
                if (op == u'*' || op == u'/')
                    MultiplyBy(*side, op, o);
                else
                    AppendWithSign(*side, op, o);
                SimplifyExpression(*side, true);
                *side = TokensToText(*side);
            }
            left = RVPStr(l.c_str());
            right = RVPStr(r.c_str());
        }
        if (Failed())
            break;
        m_equations->Goto(i);
        m_equations->Current().SetLabel(left);
        m_equations->Current().m_expression = right;
    }
    MakeListReadable();
    return !Failed();
}

// Rewrites each text that holds a run of more than kReadableDigits digits, in labels, expressions
// and conditions; other texts stay untouched.
void SolverObj::MakeListReadable()
{
    if (!m_equations)
        return;
    const std::u16string_view separator = m_format.m_Format.m_DecimalSeparator.View();
    const auto readable = [separator](RVPStr& text) {
        const std::u16string_view view = text.View();
        for (size_t i = 0, run = 0; i < view.size(); ++i) {
            // Any other character restarts the count, the decimal separator included: "1234.5" has
            // runs of 4 and 1, not one of 5.
            run = view[i] >= u'0' && view[i] <= u'9' ? run + 1 : 0;
            if (run > kReadableDigits) {
                const std::u16string rewritten = ReadableText(view, separator);
                text = RVPStr(rewritten.c_str());
                // ReadableText has handled the whole text, and view still refers to the content
                // just replaced, so the scan must not go on.
                return;
            }
        }
    };
    int i = -1; // entry 0 is the list's placeholder
    for (CpxObj& entry : *m_equations) {
        if (++i == 0)
            continue;
        if (!entry.Label().IsEmpty())
            readable(entry.EditLabel());
        readable(entry.m_expression);
    }
    readable(m_conditions);
}
