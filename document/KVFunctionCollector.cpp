// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVFunctionCollector.h"

#include "base/CpxObj.h"
#include "document/KVDaten.h"
#include "document/KVEditorLines.h"
#include "document/KVModuleSource.h"
#include "eval/TextScanners.h"
#include "typeset/StyleCodes.h"

#include <algorithm>

namespace {

// Builds function lists out of editor lines and out of the stored function lists of submodule
// documents. Each line is split into label, parameter text and expression; CollectFunctions does
// this for the editor, and AddSubmoduleFunctions appends the entries of further documents behind
// them, calling itself for their own submodules. ResolveSubmodules runs the two in that order and
// keeps the set of visited keys, which is empty between calls. The helpers that bracket and
// unbracket labels work on a finished list and its cursor.
bool IsTextLine(const RVPStr& line)
{
    // One leading blank is enough: " f=1" is text as a whole and is never split at its "=". An
    // empty line is not text.
    return line.Length() > 0 && line.View()[0] >= 1 && line.View()[0] <= 32;
}

RVPStr Units(std::u16string_view units)
{
    RVPStr text;
    text.Assign(units.data(), static_cast<uint32_t>(units.size()));
    return text;
}

} // namespace

// For "f = 2" the separator is at 2, the blank at 3 is skipped and the result is 4. With nothing
// but blanks after the "=" the result is the line's length.
int KVFunctionCollector::ExpressionStart(const RVPStr& line)
{
    if (IsTextLine(line))
        return -1;
    const int separator = FindTermSeparator(line.Buffer() ? line.Buffer() : u"");
    if (separator < 0)
        return 0;
    const std::u16string_view units = line.View();
    size_t start = static_cast<size_t>(separator) + 1;
    while (start < units.size() && units[start] == u' ')
        ++start;
    return static_cast<int>(start);
}

int KVFunctionCollector::ExpressionColumn(const RVPStr& line, int position)
{
    // The -1 of a text line and a negative position both count as 0. For "f = 2x" and position 1
    // the raw index is 4 + 1 = 5; the prefix up to there is then measured without its style codes.
    const int raw =
        std::clamp(std::max(ExpressionStart(line), 0) + std::max(position, 0), 0, static_cast<int>(line.Length()));
    RVPStr prefix = line;
    prefix.Truncate(static_cast<uint32_t>(raw));
    return StyleCodes::VisibleLength(prefix);
}

// "f(x) = x+1" with splitParameters gives the label "f", the parameter text "(x)" and the
// expression "x+1"; without it the label is "f(x)". Label, parameter text and expression are set
// or cleared on every path, so an entry can be parsed again without keeping old parts.
void KVFunctionCollector::ParseEntryLine(const RVPStr& line, CpxObj& entry, bool splitParameters)
{
    const RVPStr copy = line; // line may be one of entry's own texts
    entry.SetParamText(RVPStr());
    if (IsTextLine(copy)) {
        entry.SetLabel(copy);
        entry.m_expression.Clear();
        return;
    }
    const std::u16string_view units = copy.View();
    const int separator = FindTermSeparator(copy.Buffer() ? copy.Buffer() : u"");
    if (separator < 0) {
        entry.m_expression = copy;
        entry.SetLabel(RVPStr());
        return;
    }
    // Text lines have returned above, so the start is not -1 here, and it is at most the line's
    // length, which substr accepts.
    entry.m_expression = Units(units.substr(static_cast<size_t>(ExpressionStart(copy))));
    size_t leftEnd = static_cast<size_t>(separator);
    while (leftEnd > 0 && units[leftEnd - 1] == u' ')
        --leftEnd;
    RVPStr left = Units(units.substr(0, leftEnd));
    if (splitParameters) {
        const int open = FindArgumentListStart(left.Buffer() ? left.Buffer() : u"");
        // A list that starts at index 0 is not cut off, since that would leave an empty label.
        if (open > 0) {
            entry.SetParamText(Units(left.View().substr(static_cast<size_t>(open))));
            left.Truncate(static_cast<uint32_t>(open));
        }
    }
    entry.SetLabel(left);
}

bool KVFunctionCollector::CollectFunctions(FunctionArrObj& list, bool allLines, KVEditorLines& lines)
{
    int from = 0;
    int to = 0;
    lines.GetSelection(from, to);
    const int first = lines.LineOfPosition(from);
    const int last = lines.LineOfPosition(to);
    // A selection that ends at the very start of a line leaves that line out.
    const int end = last == first || lines.LineStart(last) < to ? last + 1 : last;
    const int caretIndex = lines.CaretLine() + 1;
    const bool documentEditor = lines.IsDocumentEditor();

    list.Clear();
    list.Add(); // the placeholder, entry 0
    const int count = lines.LineCount();
    for (int i = 0; i < count; ++i) {
        if (!allLines && (i < first || i >= end))
            continue;
        const RVPStr text = lines.LineText(i);
        if (i == count - 1 && text.Length() == 0)
            continue;
        list.Add();
        CpxObj& entry = list.Current();
        entry.m_flags = lines.IsLineChanged(i) ? kChangedFlag : 0;
        ParseEntryLine(text, entry, documentEditor);
        // A text line has an empty expression and so keeps its label without brackets. A label
        // that already starts with "[" is not bracketed twice.
        if (documentEditor && entry.Label().Length() > 0 && entry.m_expression.Length() > 0 &&
            entry.Label().View()[0] != u'[') {
            entry.EditLabel().Insert(0, u"[");
            entry.EditLabel().AppendChar(u']');
        }
    }
    if (caretIndex == 0 || caretIndex < list.Count())
        list.Goto(caretIndex);
    return true;
}

KVFunctionCollector::KVFunctionCollector(KVModuleSource& modules)
    : m_Modules(modules)
{
}

KVFunctionCollector::Result KVFunctionCollector::ResolveSubmodules(FunctionArrObj& list, bool allLines,
                                                                   KVEditorLines& lines, const KVDaten& document,
                                                                   const std::string& documentKey,
                                                                   const std::string& folder)
{
    Result result;
    result.m_Collected = CollectFunctions(list, allLines, lines);
    // Cursor and entry count are taken before the submodules are added, because each added entry
    // moves the cursor and raises the count.
    const int cursor = list.Index();
    result.m_EditorEntries = list.Count() - 1;
    m_Visited.clear();
    // With its own key in the set, the document is skipped when a submodule names it again.
    if (!documentKey.empty())
        m_Visited.insert(documentKey);
    int depth = 0;
    result.m_SubmodulesRead = AddSubmoduleFunctions(document, folder, list, depth);
    m_Visited.clear();
    list.Goto(cursor);
    return result;
}

bool KVFunctionCollector::AddSubmoduleFunctions(const KVDaten& document, const std::string& folder,
                                                FunctionArrObj& list, int& depth)
{
    // The document is level 1, so level 10 is the last one read and level 11 fails. The depth is
    // lowered only on success; after a failure every level returns at once and it is not used
    // again.
    if (++depth > kMaxDepth)
        return false;
    // The entries of level 1 are already in the list, taken from the editor's lines, which may be
    // newer than the document's stored list.
    if (depth > 1) {
        // Each submodule adds its placeholder entry too.
        for (const CpxObj& source : *document.m_FunctionList) {
            list.Add();
            CpxObj& entry = list.Current();
            entry.m_flags = 0;
            // An entry with a label is already split and is copied. Without one, the expression
            // may still hold a whole line such as "f(x)=x", so it is parsed here.
            if (source.Label().Length() > 0) {
                entry.m_expression = source.m_expression;
                entry.SetLabel(source.Label());
                entry.SetParamText(source.ParamText());
            } else {
                ParseEntryLine(source.m_expression, entry, true);
            }
        }
    }
    for (const RVPStr& path : document.m_Submodules) {
        if (path.Length() == 0)
            continue;
        const std::string key = m_Modules.Resolve(path, folder);
        // The key goes in before the submodule is loaded, so two documents that name each other do
        // not recurse without end. It stays in for the rest of the run, and a submodule named by
        // two documents is added once.
        if (!m_Visited.insert(key).second)
            continue;
        const KVDaten* submodule = m_Modules.Load(key);
        if (!submodule || !AddSubmoduleFunctions(*submodule, m_Modules.FolderOfKey(key), list, depth))
            return false;
    }
    --depth;
    return true;
}

// "[f]" gives "f" and "[]" gives an empty name; a label without both brackets comes back
// unchanged, as does a lone "[".
RVPStr KVFunctionCollector::CurrentFunctionName(FunctionArrObj& list)
{
    if (!list.HasCurrent())
        return {};
    RVPStr name = list.Current().Label();
    const std::u16string_view units = name.View();
    if (units.size() >= 2 && units.front() == u'[' && units.back() == u']')
        return Units(units.substr(1, units.size() - 2));
    return name;
}

void KVFunctionCollector::BracketLabels(FunctionArrObj& list, int first, int last)
{
    if (last == 0)
        last = list.Count() - 1;
    for (int i = first; i <= last && i < list.Count(); ++i) {
        list.Goto(i);
        CpxObj& entry = list.Current();
        const RVPStr& label = entry.Label();
        // The expression is not looked at here, unlike in CollectFunctions, so the test for a
        // first character above 32 is what keeps text lines out.
        if (label.Length() > 0 && label.View()[0] != u'[' && label.View()[0] > 32) {
            entry.EditLabel().Insert(0, u"[");
            entry.EditLabel().AppendChar(u']');
        }
    }
}
