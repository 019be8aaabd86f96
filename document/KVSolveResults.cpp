// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVSolveResults.h"

#include "document/KVEditorLines.h"

#include <iterator>
#include <string>

namespace KVSolveResults {

namespace {

// Formats solved equations as text, finds the stretch of editor text they replace, and carries one
// equation into the others by plain text substitution. Entry 0 of an equation list is a
// placeholder, which FirstEquation steps over for the loops here. For a substitution,
// TakeCurrentEquation first yields the label and the bracketed right side;
// SubstituteCurrentEquation then hands both to ReplaceAll for each complete entry. The range
// functions work on flat positions in the editor's text and take its length from the caller.
void AppendView(RVPStr& out, std::u16string_view text)
{
    out.AppendUnits(text.data(), static_cast<uint32_t>(text.size()));
}

// Start of the line after line, or textLength after the last one.
int StartAfter(KVEditorLines& lines, int line, int textLength)
{
    // The last line has no following start to ask for, so the text's end closes its range.
    return line + 1 < lines.LineCount() ? lines.LineStart(line + 1) : textLength;
}

// The first entry after the placeholder (end when there is none).
template <typename List>
auto FirstEquation(List& equations)
{
    auto it = equations.begin();
    // An empty list lacks even the placeholder, and its end iterator must not be advanced.
    if (it != equations.end())
        ++it;
    return it;
}

} // namespace

RVPStr ResultText(const FunctionArrObj& equations, bool onlyMarked)
{
    RVPStr text;
    for (auto it = FirstEquation(equations); it != equations.end(); ++it) {
        if (onlyMarked && !(it->m_flags & CpxObj::FlagValueCurrent))
            continue;
        AppendView(text, it->Label().View());
        text.Append(u" = ");
        AppendView(text, it->m_expression.View());
        text.Append(u"\r\n");
    }
    return text;
}

RVPStr EquationsText(const FunctionArrObj& equations)
{
    RVPStr text;
    for (auto it = FirstEquation(equations); it != equations.end(); ++it) {
        AppendView(text, it->Label().View());
        // An entry with only one side gives that side alone, without a dangling " = "; one with
        // neither still gives an empty line.
        if (!it->Label().IsEmpty() && !it->m_expression.IsEmpty())
            text.Append(u" = ");
        AppendView(text, it->m_expression.View());
        text.Append(u"\r\n");
    }
    return text;
}

void SolvedLinesRange(KVEditorLines& lines, bool useSelection, int textLength, int& from, int& to)
{
    int selFrom = 0;
    int selTo = 0;
    lines.GetSelection(selFrom, selTo);
    // The caret line is the default and stands unless a non-empty selection is to be used.
    int first = lines.CaretLine();
    int last = first;
    if (useSelection && selFrom != selTo) {
        first = lines.LineOfPosition(selFrom);
        last = lines.LineOfPosition(selTo);
        if (last > first && lines.LineStart(last) == selTo)
            --last; // ends at the very start of a line: that line is not solved
    }
    from = lines.LineStart(first);
    to = StartAfter(lines, last, textLength);
}

void WidenToLines(KVEditorLines& lines, int textLength, int& from, int& to)
{
    const int first = lines.LineOfPosition(from);
    const int last = lines.LineOfPosition(to);
    const int lastStart = lines.LineStart(last);
    // A bare caret at a line's start has to count as being inside that line, or the range would
    // come out empty.
    const bool emptyAtStart = from == to && first == last && to == lastStart;
    const int start = lines.LineStart(first);
    // With lines starting at 0, 10 and 20: 3 to 14 widens to 0 to 20, 3 to 10 becomes 0 to 10, and
    // a caret at 10 gives 10 to 20.
    to = (to > lastStart || emptyAtStart) ? StartAfter(lines, last, textLength) : lastStart;
    from = start;
}

RVPStr InteractiveOperand(char16_t op, const RVPStr& expression)
{
    // The other operations need the operand as one unit: for '*' the expression a+b is passed as
    // (a+b), since otherwise only a would be multiplied.
    const bool bare = op == u'=' || op == u'+';
    RVPStr operand;
    if (!bare)
        operand.AppendChar(u'(');
    AppendView(operand, expression.View());
    if (!bare)
        operand.AppendChar(u')');
    return operand;
}

bool TakeCurrentEquation(const FunctionArrObj& equations, RVPStr& label, RVPStr& replacement, RVPStr& shown)
{
    // The count includes the placeholder, so entry 1 exists only from a count of 2 on.
    if (equations.Count() < 2)
        return false;
    const CpxObj& entry = *std::next(equations.begin());
    if (entry.Label().IsEmpty() || entry.m_expression.IsEmpty())
        return false;
    label = entry.Label();
    // The brackets keep the right side together wherever it lands: with x = a+1, the text 2*x
    // becomes 2*(a+1).
    replacement = RVPStr(u"(");
    AppendView(replacement, entry.m_expression.View());
    replacement.AppendChar(u')');
    shown = entry.Label();
    shown.Append(u" = ");
    AppendView(shown, entry.m_expression.View());
    return true;
}

void ReplaceAll(RVPStr& text, std::u16string_view pattern, std::u16string_view replacement)
{
    if (pattern.empty())
        return;
    // A view into text itself, so text must stay untouched until the whole result has been
    // gathered in out.
    const std::u16string_view source = text.View();
    std::u16string out;
    size_t pos = 0;
    for (size_t hit = source.find(pattern); hit != std::u16string_view::npos; hit = source.find(pattern, pos)) {
        out.append(source.substr(pos, hit - pos));
        out.append(replacement);
        // Searching goes on behind the hit in the source, so matches do not overlap: "aa" is found
        // once in "aaa", and the last "a" is copied as it is.
        pos = hit + pattern.size();
    }
    // The pattern is not empty, so a hit would have moved pos above 0; here there was none and
    // text keeps its contents.
    if (pos == 0)
        return;
    out.append(source.substr(pos));
    RVPStr replaced;
    AppendView(replaced, out);
    text = std::move(replaced);
}

void SubstituteCurrentEquation(FunctionArrObj& equations, const RVPStr& label, const RVPStr& replacement)
{
    if (label.IsEmpty() || replacement.IsEmpty())
        return;
    for (auto it = FirstEquation(equations); it != equations.end(); ++it) {
        if (it->Label().IsEmpty() || it->m_expression.IsEmpty())
            continue;
        // Both arguments are read again for the second call, so label and replacement must be
        // strings of their own and not references into equations: this first call would otherwise
        // change what the next one looks for.
        ReplaceAll(it->EditLabel(), label.View(), replacement.View());
        ReplaceAll(it->m_expression, label.View(), replacement.View());
    }
}

} // namespace KVSolveResults
