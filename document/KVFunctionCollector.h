// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"

#include <set>
#include <string>

class CpxObj;
class KVDaten;
class KVEditorLines;
class KVModuleSource;

/// KVFunctionCollector: builds function lists from editor lines, one entry per
/// line (entry 0 an empty placeholder, entry n line n - 1), and appends the
/// functions of the submodule documents a document names, so that their
/// functions can be used by name.
///
/// Submodules: the document itself is level 1; submodules nest at most nine
/// levels below it. A submodule met a second time (also one that names the
/// document or an earlier submodule) is skipped. A submodule that cannot be
/// read, or one level too deep, ends the collection; the entries appended
/// until then stay.
class KVFunctionCollector {
public:
    static constexpr int kMaxDepth = 10;
    /// Flag word of an entry whose editor line changed (CpxObj::FlagLineChanged).
    static constexpr int kChangedFlag = 8;

    /// Splits one line into entry's label, parameter text and expression. A
    /// line beginning with a character 1..32 is text: all of it becomes the
    /// label. Without an "=" at bracket depth 0 the line is an expression.
    /// splitParameters (document editors and stored lines) cuts the
    /// parameter list "(...)" off the left side.
    static void ParseEntryLine(const RVPStr& line, CpxObj& entry, bool splitParameters);

    /// Where the expression of line begins (raw index), as ParseEntryLine
    /// splits it: 0 for a line without "=", -1 for a text line.
    static int ExpressionStart(const RVPStr& line);

    /// The editor column (visible units, style codes not counted) of a
    /// position in the expression of line, as an evaluation error gives it:
    /// from the line itself, whatever blanks and brackets the user typed
    /// around "=". Clamped to the line's end.
    static int ExpressionColumn(const RVPStr& line, int position);

    /// Rebuilds list from all lines, or from the selected ones (a selection
    /// ending at the very start of a line leaves that line out; an empty one
    /// is the caret line). An empty last line is left out. In a document
    /// editor labels are bracketed ("f" -> "[f]") when the line has an
    /// expression. The cursor ends on the caret line's entry when the list
    /// has it, else on the last entry. Always true.
    static bool CollectFunctions(FunctionArrObj& list, bool allLines, KVEditorLines& lines);

    explicit KVFunctionCollector(KVModuleSource& modules);

    /// What ResolveSubmodules did.
    struct Result {
        bool m_Collected = false; ///< what CollectFunctions returned
        bool m_SubmodulesRead = false; ///< false: a submodule failed or nested too deep
        int m_EditorEntries = 0; ///< entries 1..this came from the editor's lines
    };

    /// CollectFunctions, then the functions of document's submodules
    /// (document is the data of the editor's document, documentKey its own
    /// file as the source names it, empty for a document never saved,
    /// folder where its submodule paths are taken from). The cursor goes
    /// back where CollectFunctions left it.
    Result ResolveSubmodules(FunctionArrObj& list, bool allLines, KVEditorLines& lines, const KVDaten& document,
                             const std::string& documentKey, const std::string& folder);

    /// The label of list's current entry without its square brackets.
    static RVPStr CurrentFunctionName(FunctionArrObj& list);

    /// Puts brackets around the labels of entries first..last (last 0: the
    /// last entry) that have a label, no "[" and no text-line start; the
    /// cursor stays on last.
    static void BracketLabels(FunctionArrObj& list, int first, int last);

private:
    /// One level: the document's entries (not for level 1, the editor's
    /// own), then its submodules depth first. False on a failure.
    bool AddSubmoduleFunctions(const KVDaten& document, const std::string& folder, FunctionArrObj& list, int& depth);

    KVModuleSource& m_Modules;
    std::set<std::string> m_Visited;
};
