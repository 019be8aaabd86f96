// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

/// KVEditorLines: what the function collection reads of a formula editor.
/// Lines are counted from 0; positions are the editor's flat positions (each
/// line counts its visible units plus 2 for its line break). The view hands
/// in its editors through this; tests hand in tables of lines.
class KVEditorLines {
public:
    virtual ~KVEditorLines() = default;

    /// Number of lines; at least 1.
    virtual int LineCount() = 0;
    /// The source text of a line, style codes included.
    virtual RVPStr LineText(int line) = 0;
    /// Whether the line changed since its value was last used.
    virtual bool IsLineChanged(int line) = 0;
    /// Flat position of the line's first column.
    virtual int LineStart(int line) = 0;
    /// The line that holds a flat position (the last line beyond the text).
    virtual int LineOfPosition(int position) = 0;
    /// The selection as two ordered flat positions.
    virtual void GetSelection(int& from, int& to) = 0;
    /// The line of the caret.
    virtual int CaretLine() = 0;
    /// True for a document's main editor: its labels are bracketed and its
    /// parameter lists split off; an equations window's lines stay whole.
    virtual bool IsDocumentEditor() = 0;
};
