// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "base/RVStrListObj.h"
#include "eval/ParserObj.h"

#include <wx/string.h>

#include <vector>

class TKVEdit;

/// KVPanelHost: what the side panels need of the document they serve. The
/// document's view implements it, so the panels know nothing of the view or
/// the document classes; a test implements it over a plain editor.
class KVPanelHost {
public:
    virtual ~KVPanelHost() = default;

    /// The formula editor that last had the focus, else the main editor;
    /// null only while the document has no editor.
    virtual TKVEdit* TargetEditor() = 0;
    /// Rebuilds list from all lines of editor (entry n = line n-1, entry 0
    /// the empty placeholder); its cursor ends on the entry of the editor's
    /// caret line.
    virtual void CollectFunctions(FunctionArrObj& list, TKVEdit& editor) = 0;
    /// Inserts text into the formula being edited and selects [from, to)
    /// of it (positions relative to the text's start).
    virtual void InsertTextAtCursor(const RVPStr& text, int from, int to) = 0;
    /// Tells the user about an evaluation error; with offer, and when the
    /// failing entry is a line of editor, offers to put the caret there.
    virtual void ReportParserError(const ParserObj::FehlerRec& error, bool offer, TKVEdit* editor) = 0;
    virtual void MarkModified() = 0;

    /// The number format the document's numbers are shown in.
    virtual NumListFormat NumberFormat() const = 0;

    /// The document's history of the single-value panel's formula box (see
    /// ValueHistory), and its replacement.
    virtual std::vector<RVPStr> ValueHistory() const = 0;
    virtual void SetValueHistory(const std::vector<RVPStr>& texts) = 0;

    /// The document's submodule paths, changed in place by the submodules
    /// panel (which then calls MarkModified).
    virtual RVStrListObj& SubmodulePaths() = 0;
    /// Opens path as a document of its own, without asking.
    virtual void OpenDocument(const wxString& path) = 0;
};
